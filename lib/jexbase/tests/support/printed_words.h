#pragma once

// Printed words read as the screen shows them: a box of a printed page (a PDF read back by
// pdftoppm at 96 dots per inch, a pixel a screen pixel) holds the ink the screen shows in the
// same box, as wide, at the same place, and spread from left to right alike.

#include "support/ink_profile.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace jex::test {

// Words that a printed page has to read as the screen does: right-to-left runs alone, after a
// number, among Latin words and beside each other, aligned at the start and at the end.
struct PrintedWords {
    const char* name;
    const char* text;
    int align; // the control's horizontalAlign: 0 as its kind aligns, 1 left, 3 right
};
inline constexpr PrintedWords kPrintedWords[] = {
    {"Arabic", "\u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"ANumberAndArabic", "2 \u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"LatinAroundArabic", "Sales \u2014 \u0645\u0628\u064a\u0639\u0627\u062a \u2014 total", 0},
    {"HebrewThenArabic", "\u05e9\u05dc\u05d5\u05dd \u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"Hebrew", "\u05e9\u05dc\u05d5\u05dd", 0},
    {"RightAlignedArabic", "\u0645\u0628\u064a\u0639\u0627\u062a", 3},
    {"RightAlignedMixed", "\u0645\u0628\u064a\u0639\u0627\u062a 2", 3},
    {"LeftAlignedArabic", "\u0645\u0628\u064a\u0639\u0627\u062a", 1},
};
inline constexpr int kPrintedWordsCount = int(sizeof kPrintedWords / sizeof kPrintedWords[0]);

// The box of the words of that index, on the screen's form and on the printed page alike: one
// under the other, all on an 800 by 600 screen.
inline QRect printedWordsBox(int i) { return QRect(20, 20 + i * 70, 700, 64); }

// Which columns of the picture hold ink (dark pixels), and how much.
inline std::vector<double> columnInk(const QImage& picture) {
    std::vector<double> ink(std::size_t(picture.width()), 0);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            ink[std::size_t(x)] += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// The first and last inked column, (-1, -1) without ink.
inline std::pair<int, int> inkExtent(const std::vector<double>& ink) {
    int first = -1, last = -1;
    for (int x = 0; x < int(ink.size()); ++x)
        if (ink[std::size_t(x)] > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    return {first, last};
}

// How alike two ink profiles are, each column taken with its three neighbours on either side,
// so that the screen's hinting and the PDF reader's smoothing do not count.
inline double smoothedCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const auto smooth = [](const std::vector<double>& v) {
        std::vector<double> s(v.size(), 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i < 3 ? 0 : i - 3; j <= i + 3 && j < v.size(); ++j)
                s[i] += v[j];
        return s;
    };
    return profileCorrelation(smooth(a), smooth(b));
}

// The box's words as printed read as the box's words on the screen.
inline void expectReadsAsOnScreen(const QImage& printed, const QImage& screen, const char* road) {
    SCOPED_TRACE(road);
    ASSERT_EQ(printed.size(), screen.size());
    const std::vector<double> p = columnInk(printed), s = columnInk(screen);
    const auto [pFirst, pLast] = inkExtent(p);
    const auto [sFirst, sLast] = inkExtent(s);
    ASSERT_GE(sFirst, 0) << "the screen shows no ink";
    ASSERT_GE(pFirst, 0) << "no ink";
    EXPECT_NEAR(pFirst, sFirst, 4) << "the ink starts at " << pFirst << ", on the screen at " << sFirst;
    EXPECT_NEAR(pLast, sLast, 4) << "the ink ends at " << pLast << ", on the screen at " << sLast;
    EXPECT_GT(smoothedCorrelation(p, s), 0.9);
}

// Words aligned left or right stand at that edge of their box, whatever their direction.
inline void expectAtTheEdgeAlignedTo(const QImage& box, int align) {
    const auto [first, last] = inkExtent(columnInk(box));
    ASSERT_GE(first, 0) << "no ink";
    if (align == 1) {
        EXPECT_LT(first, 12) << "the ink starts at " << first;
    } else if (align == 3) {
        EXPECT_GT(last, box.width() - 12) << "the ink ends at " << last << " of " << box.width();
    }
}

// The first page of a PDF file as poppler draws it at 96 dots per inch; null when it cannot.
inline QImage pdfPageAt96Dpi(const QString& pdf) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    if (runProgram(pdftoppm, QStringLiteral("/usr/bin/pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                    pdf, png})
            .code != 0)
        return QImage();
    return QImage(png + QStringLiteral(".png"));
}

// The first page of what a page view prints into a PDF file, at 96 dots per inch; null when the
// printing or the reading fails.
template <class PageView>
QImage printedPdfPage(PageView& view) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    view.printer()->setOutputFormat(QPrinter::PdfFormat);
    view.printer()->setOutputFileName(pdf);
    return view.print() ? pdfPageAt96Dpi(pdf) : QImage();
}

} // namespace jex::test
