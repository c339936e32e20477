// Printed rows of columns and right-to-left lines with spans stand where they are written: on an
// Xvfb display, a page read from a print stream as the print-stream page reads it, whose lines
// are written as producers write rows of a table (the line's y on the text, each column's x on
// its span, and the mirror of it), a span that goes on where the text before it ended, Arabic
// lines with a red span anchored at their start and at their end, a line drawn closer by a
// negative letter-spacing and a line of more than a thousand spans, shows in the preview at
// 100 % and 50 % and prints to a PDF (read back by pdftoppm at 96 dots per inch) as rsvg-convert
// draws the same page: each line's black and red ink where rsvg's is. rsvg lays each span of a
// line out apart, in stored order, so for the right-to-left lines it draws the words of the line
// as one text: the line reads as one, its red span the leftmost word, where rsvg draws that word.

#include <printwell/qsvg_page_view.h>
#include <printwell/svg_page.h>

#include "page_pictures.h"
#include "test_application.h"
#include "thumbnails.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const auto* const webApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

const QString kRtlLine = QStringLiteral("\u0627\u0644\u0645\u062c\u0645\u0648\u0639 <tspan fill=\"#ff0000\">\u0645\u0626\u0629</tspan>");
const QString kRtlWords = QStringLiteral("\u0627\u0644\u0645\u062c\u0645\u0648\u0639 \u0645\u0626\u0629");

// One line of the page: as the producer writes it, as rsvg is given it (the same unless said),
// and the band of the page it stands in.
struct Line
{
    const char* name;
    QString markup;
    QString forRsvg;
    QRect band;
    bool rightToLeft = false;
};

// A line of 1,100 spans side by side, black and red by turns: longer than any line the page's
// texts are placed for, it is the engine's to lay out whole.
QString manySpans()
{
    QString text = QStringLiteral("<text x=\"20\" y=\"520\" font-size=\"16\">");
    for (int i = 0; i < 1100; ++i)
        text += QStringLiteral("<tspan%1>w%2</tspan>").arg(QLatin1String(i % 2 ? " fill=\"#ff0000\"" : "")).arg(i % 10);
    return text + QStringLiteral("</text>");
}

// The page's lines stand within what the preview shows of the page at 100 % on the display.
const std::vector<Line>& lines()
{
    const auto band = [](int baseline) { return QRect(10, baseline - 45, 560, 60); };
    static const std::vector<Line> all = {
        {"ColumnsOnTheSpans",
         "<text y=\"80\"><tspan x=\"40\">Item</tspan><tspan x=\"250\" fill=\"#ff0000\">Qty</tspan>"
         "<tspan x=\"430\">Price</tspan></text>",
         {}, band(80)},
        {"LineOnTheSpan", "<text x=\"240\"><tspan y=\"150\">Mirror</tspan></text>", {}, band(150)},
        {"SpanAfterTheText",
         "<text y=\"220\"><tspan x=\"40\">Name:</tspan> <tspan fill=\"#ff0000\">Jane Doe</tspan></text>", {},
         band(220)},
        {"RightToLeftFromItsStart", "<text x=\"60\" y=\"300\">" + kRtlLine + "</text>",
         "<text x=\"60\" y=\"300\">" + kRtlWords + "</text>", band(300), true},
        {"RightToLeftToItsEnd", "<text x=\"540\" y=\"380\" text-anchor=\"end\">" + kRtlLine + "</text>",
         "<text x=\"540\" y=\"380\" text-anchor=\"end\">" + kRtlWords + "</text>", band(380), true},
        {"MoreThanAThousandSpans", manySpans(), {}, QRect(10, 495, 560, 35)},
        {"NegativeLetterSpacing", "<text x=\"100\" y=\"460\" letter-spacing=\"-24\">Abcd</text>", {}, band(460)},
    };
    return all;
}

QString pageOf(bool forRsvg)
{
    QString page = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                                  "viewBox=\"0 0 794 1123\"><rect width=\"794\" height=\"1123\" fill=\"#ffffff\"/>"
                                  "<g fill=\"#000000\" font-family=\"DejaVu Sans\" font-size=\"32\">");
    for (const Line& line : lines())
        page += forRsvg && !line.forRsvg.isEmpty() ? line.forRsvg : line.markup;
    return page + QStringLiteral("</g></svg>");
}

// The page as its producer writes it into the stream, read as the print-stream page reads it.
QString streamPage()
{
    const QByteArray svg = pageOf(false).toUtf8();
    return QString::fromUtf8(SvgPage(svg, {}, SvgPage::Svg, svg).flatData());
}

// rsvg-convert's drawing of the page at the scale, 96 dots per inch at 1; null when it fails.
QImage rsvgDrawing(const QTemporaryDir& dir, double scale)
{
    const QString in = dir.filePath(QStringLiteral("rsvg.svg"));
    const QString out = dir.filePath(QStringLiteral("rsvg%1.png").arg(qRound(scale * 100)));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(pageOf(true).toUtf8()) < 0)
        return QImage();
    file.close();
    QProcess rsvg;
    if (jex::test::runProgram(rsvg, QStringLiteral("/usr/bin/rsvg-convert"),
                              {QStringLiteral("-z"), QString::number(scale), QStringLiteral("-b"),
                               QStringLiteral("white"), QStringLiteral("-o"), out, in})
            .code
        != 0)
        return QImage();
    return QImage(out);
}

// The columns of the area that hold ink, left of its widest run of blank columns between ink
// (its first word, read from the left).
QRect firstWordOf(const QImage& picture, const QRect& area)
{
    const QRect ink = boxOf(picture, area, isInk);
    if (ink.isEmpty())
        return ink;
    int gapStart = -1, widest = 0, cut = ink.right();
    for (int x = ink.left(); x <= ink.right(); ++x) {
        const bool blank = boxOf(picture, QRect(x, area.top(), 1, area.height()), isInk).isEmpty();
        if (blank && gapStart < 0)
            gapStart = x;
        if (!blank && gapStart >= 0) {
            if (x - gapStart > widest) {
                widest = x - gapStart;
                cut = gapStart - 1;
            }
            gapStart = -1;
        }
    }
    return boxOf(picture, QRect(QPoint(ink.left(), area.top()), QPoint(cut, area.bottom())), isInk);
}

// The picture, its paper's corner at `corner`, shows each line where rsvg's drawing does.
void expectAsRsvgDraws(const QImage& picture, const QPoint& corner, const QImage& rsvg, double scale)
{
    ASSERT_FALSE(rsvg.isNull()) << "rsvg-convert drew nothing";
    const int tolerance = qRound(3 * scale) + 1;
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.name);
        const QRect seen = scaled(line.band, scale, corner), expected = scaled(line.band, scale, QPoint());
        const auto at = [&](const QRect& r) { return r.isEmpty() ? r : r.translated(-corner); };
        expectInkNear(at(boxOf(picture, seen, isInk)), boxOf(rsvg, expected, isInk), tolerance, "the line");
        if (line.rightToLeft)
            expectInkNear(at(boxOf(picture, seen, isRed)), firstWordOf(rsvg, expected), tolerance, "the red span");
        else if (!boxOf(rsvg, expected, isRed).isEmpty())
            expectInkNear(at(boxOf(picture, seen, isRed)), boxOf(rsvg, expected, isRed), tolerance, "the red span");
    }
}

class PrintedColumns : public OnePagePreview
{
protected:
    QString page() const override { return streamPage(); }
};

TEST_F(PrintedColumns, ThePreviewShowsThemWhereRsvgDrawsThem)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "no rsvg-convert";
    // Drawn once every line's band holds ink.
    checkShown(
        [](const QImage& picture, const QPoint& at, double scale) {
            return std::all_of(lines().begin(), lines().end(), [&](const Line& line) {
                return !boxOf(picture, scaled(line.band, scale, at), isInk).isEmpty();
            });
        },
        [this](const QImage& shown, const QPoint& corner, double scale) {
            expectAsRsvgDraws(shown, corner, rsvgDrawing(dir, scale), scale);
        });
}

TEST_F(PrintedColumns, ThePrintedPdfShowsThemWhereRsvgDrawsThem)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "no rsvg-convert";
    checkPrinted([this](const QImage& page, double scale) {
        expectAsRsvgDraws(page, QPoint(), rsvgDrawing(dir, scale), scale);
    });
}

TEST(PrintedColumnsOnScreen, RunsOnAnXvfbDisplay)
{
    if (jex::test::onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    jex::test::runOnXvfb(QStringLiteral("PrintedColumns.*"), 2, jex::test::webEngineVariables());
}

// The thumbnails' renderer, and the page drawn where the web engine cannot draw, put the rows of
// columns where rsvg does too (the right-to-left lines are the web engine's: Qt's SVG renderer
// lays out each text itself).
TEST(PrintedColumnsDrawnByQt, TheRowsStandWhereRsvgDrawsThem)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "no rsvg-convert";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage rsvg = rsvgDrawing(dir, 1);
    ASSERT_FALSE(rsvg.isNull());
    const QImage drawn = renderPagePicture(streamPage(), QSizeF(210, 297), {}, 1);
    for (const Line& line : lines()) {
        if (line.rightToLeft || qstrcmp(line.name, "NegativeLetterSpacing") == 0)
            continue;
        SCOPED_TRACE(line.name);
        // Qt's renderer measures its own way: the columns start where rsvg's do.
        const QRect seen = boxOf(drawn, line.band, isInk), expected = boxOf(rsvg, line.band, isInk);
        ASSERT_FALSE(seen.isEmpty()) << "none drawn";
        EXPECT_NEAR(seen.left(), expected.left(), 4);
        EXPECT_NEAR(seen.center().y(), expected.center().y(), 4);
        const QRect red = boxOf(drawn, line.band, isRed), rsvgRed = boxOf(rsvg, line.band, isRed);
        EXPECT_EQ(red.isEmpty(), rsvgRed.isEmpty());
        if (!rsvgRed.isEmpty()) {
            EXPECT_NEAR(red.left(), rsvgRed.left(), 6);
        }
    }
}

} // namespace
