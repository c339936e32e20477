// Printed texts read as the screen writes them: on an Xvfb display, a page holding a Hebrew and
// an Arabic word, each a text of its own at its place as a print form writes it, shows in the
// preview at 100 % and 50 % and prints to a PDF (read back by pdftoppm at 96 dots per inch, at
// 100 % and at half size) with the Hebrew from right to left, its final letter at the left end,
// and the Arabic letters joined: each word's ink matches Qt's own drawing of the same word in
// the same font far better than the drawing of its letters in stored order, one by one.

#include <printwell/qsvg_page_view.h>

#include "qwebengine_svg_view.h"
#include "support/process.h"
#include "support/xvfb_rerun.h"
#include "test_application.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

const auto* const webApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

const QString kHebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd");  // shalom, its last letter a final mem
const QString kArabic = QString::fromUtf8("\u0628\u064a\u062a");        // bayt: three letters that join
constexpr int kFontPixels = 48;
constexpr int kHebrewY = 150;
constexpr int kArabicY = 300;

// An A4 page at 96 dots per inch as a print form writes it: each word one text at its place.
QString wordsPage()
{
    const auto text = [](int y, const QString& word) {
        return QStringLiteral("<text fill=\"#000000\" stroke=\"none\" xml:space=\"preserve\" x=\"100\" y=\"%1\" "
                              "font-family=\"DejaVu Sans\" font-size=\"%2\">%3</text>")
            .arg(y)
            .arg(kFontPixels)
            .arg(word);
    };
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                          "viewBox=\"0 0 794 1123\"><rect width=\"794\" height=\"1123\" fill=\"#ffffff\"/>") +
        text(kHebrewY, kHebrew) + text(kArabicY, kArabic) + QStringLiteral("</svg>");
}

// How dark each column of the picture is, its ink trimmed at both ends and stretched over 64
// columns; empty when there is no ink.
std::vector<double> columnInk(const QImage& picture)
{
    std::vector<double> ink(picture.width(), 0);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            ink[x] += 255 - qGray(picture.pixel(x, y));
    const auto first = std::find_if(ink.begin(), ink.end(), [](double v) { return v > 200; });
    const auto last = std::find_if(ink.rbegin(), ink.rend(), [](double v) { return v > 200; });
    if (first == ink.end())
        return {};
    const std::vector<double> trimmed(first, last.base());
    std::vector<double> stretched(64, 0);
    for (int i = 0; i < 64; ++i)
        stretched[i] = trimmed[std::min(trimmed.size() - 1, std::size_t(i * trimmed.size() / 64))];
    return stretched;
}

// The width of the picture's ink, 0 without any.
int inkWidth(const QImage& picture)
{
    int left = picture.width(), right = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / b.size();
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

// The word as Qt draws it on the screen, at the pixel size; with `oneByOne` its letters
// instead, each alone, in stored order from the left: what a page drawn glyph by glyph shows.
QImage qtDrawn(const QString& word, double pixels, bool oneByOne)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixels));
    QImage picture(qRound(pixels * 8), qRound(pixels * 2), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QPointF origin(pixels, pixels * 1.4);
    if (!oneByOne) {
        painter.drawText(origin, word);
    } else {
        const QFontMetricsF metrics(font);
        double x = origin.x();
        for (const QChar letter : word) {
            painter.drawText(QPointF(x, origin.y()), QString(letter));
            x += metrics.horizontalAdvance(letter);
        }
    }
    return picture;
}

// The printed word in its band of the rendered page reads as Qt draws it: about as wide, and
// its ink from left to right far more like Qt's word than like its letters one by one.
void expectReadsAsOnScreen(const QImage& band, const QString& word, double pixels)
{
    ASSERT_FALSE(band.isNull());
    const std::vector<double> printed = columnInk(band);
    ASSERT_FALSE(printed.empty()) << "no ink";
    const double asShaped = correlation(printed, columnInk(qtDrawn(word, pixels, false)));
    const double asStored = correlation(printed, columnInk(qtDrawn(word, pixels, true)));
    EXPECT_GT(asShaped, 0.8) << "like Qt's word " << asShaped << ", like its letters one by one " << asStored;
    EXPECT_GT(asShaped, asStored + 0.15) << "like Qt's word " << asShaped << ", like its letters one by one " << asStored;
    const int width = inkWidth(band), expected = inkWidth(qtDrawn(word, pixels, false));
    EXPECT_NEAR(width, expected, expected * 0.15) << "ink " << width << " pixels wide, Qt's " << expected;
}

// The band of the page picture around a word's base line at y, the page scaled by `scale`
// from its top left corner at `origin`.
QImage band(const QImage& page, const QPoint& origin, double scale, int y)
{
    return page.copy(QRect(origin + QPoint(qRound(60 * scale), qRound((y - kFontPixels * 1.3) * scale)),
                           QSize(qRound(400 * scale), qRound(kFontPixels * 1.8 * scale))));
}

class PrintedTextShaping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!jex::test::onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of PrintedTextShapingOnScreen";
        ASSERT_TRUE(dir.isValid());
        view.resize(1000, 900);
        view.addSvg(wordsPage());
    }

    QTemporaryDir dir;
    QSvgPageView view;
};

TEST_F(PrintedTextShaping, ThePreviewShowsTheWordsAsTheScreenDoes)
{
    auto* web = view.findChild<QWebEngineSvgView*>();
    ASSERT_NE(web, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        view.setScaleFactor(scale);
        // The page's white paper stands on the view's darker ground: its top left corner is
        // the first white pixel from the view's corner once the engine has drawn the page and
        // both words.
        QImage shown;
        QPoint corner;
        const auto drawn = [&] {
            shown = QGuiApplication::primaryScreen()
                        ->grabWindow(0, web->mapToGlobal(QPoint()).x(), web->mapToGlobal(QPoint()).y(), web->width(),
                                     web->height())
                        .toImage();
            for (int d = 0; d < std::min(shown.width(), shown.height()); ++d)
                if (shown.pixel(d, d) == qRgb(255, 255, 255)) {
                    corner = QPoint(d, d);
                    while (corner.x() > 0 && shown.pixel(corner.x() - 1, corner.y()) == qRgb(255, 255, 255))
                        corner.rx()--;
                    while (corner.y() > 0 && shown.pixel(corner.x(), corner.y() - 1) == qRgb(255, 255, 255))
                        corner.ry()--;
                    return inkWidth(band(shown, corner, scale, kHebrewY)) > 0 &&
                        inkWidth(band(shown, corner, scale, kArabicY)) > 0;
                }
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(drawn, 20000)) << "the preview never showed the page";
        // A page drawn once may still be drawn again at the new scale: wait until it stays.
        QImage previous;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            previous = shown;
            QTest::qWait(100);
            return drawn() && shown == previous;
        }, 20000));
        expectReadsAsOnScreen(band(shown, corner, scale, kHebrewY), kHebrew, kFontPixels * scale);
        expectReadsAsOnScreen(band(shown, corner, scale, kArabicY), kArabic, kFontPixels * scale);
    }
}

TEST_F(PrintedTextShaping, ThePrintedPdfShowsTheWordsAsTheScreenDoes)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    // At 100 % and at half size: the page's width and height less half the paper's.
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        view.setDoesFitToPaper(false);
        view.setZoomWidth(scale == 1 ? 0 : -105);
        view.setZoomHeight(scale == 1 ? 0 : -148.5);
        const QString pdf = dir.filePath(QStringLiteral("words%1.pdf").arg(qRound(scale * 100)));
        view.printer()->setOutputFormat(QPrinter::PdfFormat);
        view.printer()->setOutputFileName(pdf);
        ASSERT_TRUE(view.print());
        const QString png = dir.filePath(QStringLiteral("page%1").arg(qRound(scale * 100)));
        QProcess pdftoppm;
        ASSERT_EQ(jex::test::runProgram(pdftoppm, QStringLiteral("/usr/bin/pdftoppm"),
                                        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png})
                      .code,
                  0);
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        expectReadsAsOnScreen(band(page, QPoint(), scale, kHebrewY), kHebrew, kFontPixels * scale);
        expectReadsAsOnScreen(band(page, QPoint(), scale, kArabicY), kArabic, kFontPixels * scale);
    }
}

TEST(PrintedTextShapingOnScreen, RunsOnAnXvfbDisplay)
{
    if (jex::test::onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    jex::test::runOnXvfb(QStringLiteral("PrintedTextShaping.*"), 2, jex::test::webEngineVariables());
}

} // namespace
