// Printed texts read as the screen writes them: on an Xvfb display, a page holding Hebrew,
// Arabic and mixed lines, each a text of its own at its place as a print form or a print
// stream writes it, and lines anchored at their end or middle (Latin and Japanese, in an
// attribute or in the text's own style), shows in the
// preview at 100 % and 50 % and prints to a PDF (read back by pdftoppm at 96 dots per inch, at
// 100 % and at half size) as Qt draws the same lines: each line's ink stands where Qt's does,
// as wide, and a right-to-left line's ink reads far more like Qt's than like its letters drawn
// in stored order, one by one.

#include <printwell/qsvg_page_view.h>

#include "page_pictures.h"
#include "support/ink_profile.h"
#include "test_application.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const auto* const webApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// One line of the page: its text in a font, where it is anchored and how.
struct Line
{
    const char* name;
    QString text;
    const char* family;
    int pixels;
    int x;
    int y;
    const char* anchor;
    bool rightToLeft; // drawn letter by letter in stored order it would read otherwise
    bool anchoredInStyle = false; // in the text's own style, as editors write it
};

const Line kLines[] = {
    {"Hebrew", QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd"), "DejaVu Sans", 48, 100, 150, "start", true},
    {"ArabicJoined", QString::fromUtf8("\u0628\u064a\u062a"), "DejaVu Sans", 48, 100, 300, "start", true},
    // The alef joins the letter before it and none after: the word is two joined groups.
    {"ArabicInGroups", QString::fromUtf8("\u0645\u0628\u064a\u0639\u0627\u062a"), "DejaVu Sans", 48, 100, 420, "start",
     true},
    {"LatinAroundArabic", QString::fromUtf8("Sales \u2014 \u0645\u0628\u064a\u0639\u0627\u062a \u2014 total"),
     "DejaVu Sans", 32, 100, 500, "start", false},
    {"JapaneseAtItsEnd", QString::fromUtf8("\u5408\u8a08\u91d1\u984d 1,234\u5186"), "IPAGothic", 32, 540, 150, "end",
     false},
    {"JapaneseAtItsMiddle", QString::fromUtf8("\u5408\u8a08\u91d1\u984d 1,234\u5186"), "IPAGothic", 32, 410, 220,
     "middle", false},
    {"LatinAtItsEnd", QStringLiteral("Total 1,234.50"), "DejaVu Sans", 32, 540, 300, "end", false},
    {"LatinAtItsMiddleInStyle", QStringLiteral("Total 1,234.50"), "DejaVu Sans", 32, 400, 360, "middle", false, true},
};

QFont fontOf(const Line& line, double pixels)
{
    QFont font(QString::fromLatin1(line.family));
    font.setPixelSize(qRound(pixels));
    return font;
}

// An A4 page at 96 dots per inch as a print form writes it: each line one text at its place.
QString linesPage()
{
    QString page = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                                  "viewBox=\"0 0 794 1123\"><rect width=\"794\" height=\"1123\" fill=\"#ffffff\"/>");
    for (const Line& line : kLines)
        page += QStringLiteral("<text fill=\"#000000\" stroke=\"none\" xml:space=\"preserve\" x=\"%1\" y=\"%2\" "
                               "font-family=\"%3\" font-size=\"%4\" %5>%6</text>")
                    .arg(line.x)
                    .arg(line.y)
                    .arg(QLatin1String(line.family))
                    .arg(line.pixels)
                    .arg(QString::fromLatin1(line.anchoredInStyle ? "style=\"fill:#000000;text-anchor:%1\""
                                                                 : "text-anchor=\"%1\"")
                             .arg(QLatin1String(line.anchor)),
                         line.text);
    return page + QStringLiteral("</svg>");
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

// The line as Qt draws it on the screen, at the pixel size, starting one size from the left;
// with `oneByOne` its letters instead, each alone, in stored order from the left: what a page
// drawn glyph by glyph shows.
QImage qtDrawn(const Line& line, double pixels, bool oneByOne)
{
    const QFont font = fontOf(line, pixels);
    const QString& word = line.text;
    QImage picture(qRound(pixels * 2 + QFontMetricsF(font).horizontalAdvance(word)), qRound(pixels * 2),
                   QImage::Format_RGB32);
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

// The first inked column of the picture, -1 without ink.
int inkLeft(const QImage& picture)
{
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                return x;
    return -1;
}

// The part of the page picture that the line takes with a margin of 20 pixels, the page
// scaled by `scale` from its top left corner at `origin`.
constexpr int kMargin = 20;
QRect bandOf(const Line& line, const QPoint& origin, double scale)
{
    const double width = QFontMetricsF(fontOf(line, line.pixels)).horizontalAdvance(line.text);
    const double factor = qstrcmp(line.anchor, "end") == 0 ? 1 : qstrcmp(line.anchor, "middle") == 0 ? 0.5 : 0;
    const double left = line.x - width * factor - kMargin;
    return QRect(origin + QPoint(qRound(left * scale), qRound((line.y - line.pixels * 1.3) * scale)),
                 QSize(qRound((width + 2 * kMargin) * scale), qRound(line.pixels * 1.8 * scale)));
}

// The printed line in its band of the rendered page reads as Qt draws it: as wide, where Qt
// puts it, its ink from left to right like Qt's and, for right-to-left lines, far more like
// Qt's than like its letters one by one.
void expectReadsAsOnScreen(const QImage& band, const Line& line, double scale)
{
    SCOPED_TRACE(line.name);
    const double pixels = line.pixels * scale;
    ASSERT_FALSE(band.isNull());
    const std::vector<double> printed = columnInk(band);
    ASSERT_FALSE(printed.empty()) << "no ink";
    const QImage qt = qtDrawn(line, pixels, false);
    const double asShaped = jex::test::profileCorrelation(printed, columnInk(qt));
    const double asStored = jex::test::profileCorrelation(printed, columnInk(qtDrawn(line, pixels, true)));
    EXPECT_GT(asShaped, 0.8) << "like Qt's line " << asShaped << ", like its letters one by one " << asStored;
    if (line.rightToLeft) {
        EXPECT_GT(asShaped, asStored + 0.15) << "like Qt's line " << asShaped << ", like its letters one by one " << asStored;
    }
    const int width = inkWidth(band), expected = inkWidth(qt);
    EXPECT_NEAR(width, expected, expected * 0.1) << "ink " << width << " pixels wide, Qt's " << expected;
    // Qt's line starts one size from its picture's left, the band's a margin from its own.
    const int left = inkLeft(band), expectedLeft = inkLeft(qt) - qRound(pixels) + qRound(kMargin * scale);
    EXPECT_NEAR(left, expectedLeft, 4) << "ink from " << left << ", Qt's from " << expectedLeft;
}

class PrintedTextShaping : public OnePagePreview
{
protected:
    QString page() const override { return linesPage(); }
};

TEST_F(PrintedTextShaping, ThePreviewShowsTheWordsAsTheScreenDoes)
{
    // Drawn once the engine has drawn every line.
    checkShown(
        [](const QImage& picture, const QPoint& at, double scale) {
            return std::all_of(std::begin(kLines), std::end(kLines), [&](const Line& line) {
                return inkWidth(picture.copy(bandOf(line, at, scale))) > 0;
            });
        },
        [](const QImage& shown, const QPoint& corner, double scale) {
            for (const Line& line : kLines)
                expectReadsAsOnScreen(shown.copy(bandOf(line, corner, scale)), line, scale);
        });
}

TEST_F(PrintedTextShaping, ThePrintedPdfShowsTheWordsAsTheScreenDoes)
{
    checkPrinted([](const QImage& page, double scale) {
        for (const Line& line : kLines)
            expectReadsAsOnScreen(page.copy(bandOf(line, QPoint(), scale)), line, scale);
    });
}

TEST(PrintedTextShapingOnScreen, RunsOnAnXvfbDisplay)
{
    if (jex::test::onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    jex::test::runOnXvfb(QStringLiteral("PrintedTextShaping.*"), 2, jex::test::webEngineVariables());
}

} // namespace
