// A print stream's spans keep their look and place: on an Xvfb display, a page whose line
// holds a bold span, a blank, a red span and a span at a place of its own, and a line spaced
// out with letter-spacing, read from the stream as the print-stream page reads it, shows in
// the preview at 100 % and 50 % and prints to a PDF (read back by pdftoppm at 96 dots per inch)
// as Qt lays out the same spans: the red where Qt puts "RED" (after the bold word and the
// blank), the bold word as dark as Qt's bold and not its plain, the placed span at its place,
// and the spaced line as wide as Qt spaces it.

#include <printwell/qsvg_page_view.h>
#include <printwell/svg_page.h>

#include "page_pictures.h"
#include "test_application.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

const auto* const webApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

constexpr int kPixels = 32;
constexpr int kLeft = 40;
constexpr int kSpansY = 200;
constexpr int kFarX = 440;
constexpr int kSpacedY = 400;
constexpr int kSpacing = 8;
const QString kSpans = QStringLiteral("Start plain BOLD RED");
const QString kSpaced = QStringLiteral("Spaced out");

// The page as its producer writes it into the stream, read as the print-stream page reads it.
QString spansPage()
{
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 794 1123\">"
        "<rect width=\"794\" height=\"1123\" fill=\"#ffffff\"/>"
        "<text fill=\"#000000\" x=\"40\" y=\"200\" font-family=\"DejaVu Sans\" font-size=\"32\">Start plain "
        "<tspan font-weight=\"bold\">BOLD</tspan> <tspan fill=\"#ff0000\">RED</tspan><tspan x=\"440\">FAR</tspan>"
        "</text><text fill=\"#000000\" x=\"40\" y=\"400\" font-family=\"DejaVu Sans\" font-size=\"32\" "
        "letter-spacing=\"8\">Spaced out</text></svg>";
    return QString::fromUtf8(SvgPage(svg, {}, SvgPage::Svg, svg).flatData());
}

QFont font(bool bold, int spacing = 0)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(kPixels);
    f.setBold(bold);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// The page as Qt lays out its lines, at the scale: the spans in one layout with their fonts and
// colour, "BOLD" bold when asked (plain otherwise), and the spaced line.
QImage qtPage(double scale, bool bold)
{
    QImage page(qRound(794 * scale), qRound(1123 * scale), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    QTextLayout layout(kSpans, font(false));
    QTextCharFormat boldFormat, redFormat;
    boldFormat.setFont(font(bold));
    redFormat.setForeground(QColor(255, 0, 0));
    layout.setFormats({{12, 4, boldFormat}, {17, 3, redFormat}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    layout.draw(&painter, QPointF(kLeft, kSpansY - line.ascent()));
    painter.setFont(font(false));
    painter.drawText(QPointF(kFarX, kSpansY), QStringLiteral("FAR"));
    painter.setFont(font(false, kSpacing));
    painter.drawText(QPointF(kLeft, kSpacedY), kSpaced);
    return page;
}

// The parts of the page that the checks read, in page pixels, all within what the preview
// shows of the page at 100 % on the display: the spans' line left of the placed span, the
// placed span, the columns of the bold word, and the spaced line.
QRect spansBand()
{
    return QRect(kLeft - 30, kSpansY - 40, kFarX - 20 - (kLeft - 30), 56);
}
QRect farBand()
{
    return QRect(kFarX - 20, kSpansY - 40, 120, 56);
}
QRect boldColumns()
{
    const double start = QFontMetricsF(font(false)).horizontalAdvance(QStringLiteral("Start plain "));
    return QRect(qRound(kLeft + start), kSpansY - 40, qRound(QFontMetricsF(font(true)).horizontalAdvance("BOLD")), 56);
}
QRect spacedBand()
{
    return QRect(kLeft - 30, kSpacedY - 40, 400, 56);
}

// The page's picture, its paper's corner at `corner`, shows the spans as Qt lays them out.
void expectSpansAsQtLaysThemOut(const QImage& picture, const QPoint& corner, double scale)
{
    const QImage qt = qtPage(scale, true), plain = qtPage(scale, false);
    const auto in = [&](const QRect& r) { return scaled(r, scale, corner); };
    const auto inQt = [&](const QRect& r) { return scaled(r, scale, QPoint()); };
    const int tolerance = qRound(3 * scale) + 1;
    expectInkNear(boxOf(picture, in(spansBand()), isRed).translated(-corner), boxOf(qt, inQt(spansBand()), isRed),
                    tolerance, "the red span");
    expectInkNear(boxOf(picture, in(spansBand()), isInk).translated(-corner), boxOf(qt, inQt(spansBand()), isInk),
                    tolerance, "the line");
    expectInkNear(boxOf(picture, in(farBand()), isInk).translated(-corner), boxOf(qt, inQt(farBand()), isInk),
                    tolerance, "the placed span");
    expectInkNear(boxOf(picture, in(spacedBand()), isInk).translated(-corner), boxOf(qt, inQt(spacedBand()), isInk),
                    tolerance, "the spaced line");
    // The bold word's ink is Qt's bold's, not its plain's.
    const int seen = countOf(picture, in(boldColumns()), isDark);
    const int bold = countOf(qt, inQt(boldColumns()), isDark), light = countOf(plain, inQt(boldColumns()), isDark);
    EXPECT_LT(std::abs(seen - bold), std::abs(seen - light))
        << "bold word's ink " << seen << ", Qt's bold " << bold << ", plain " << light;
}

class PrintedSpans : public OnePagePreview
{
protected:
    QString page() const override { return spansPage(); }
};

TEST_F(PrintedSpans, ThePreviewShowsThemAsQtLaysThemOut)
{
    // Drawn once both lines and the placed span show.
    checkShown(
        [](const QImage& picture, const QPoint& at, double scale) {
            return !boxOf(picture, scaled(spansBand(), scale, at), isInk).isEmpty()
                && !boxOf(picture, scaled(farBand(), scale, at), isInk).isEmpty()
                && !boxOf(picture, scaled(spacedBand(), scale, at), isInk).isEmpty();
        },
        expectSpansAsQtLaysThemOut);
}

TEST_F(PrintedSpans, ThePrintedPdfShowsThemAsQtLaysThemOut)
{
    checkPrinted([](const QImage& page, double scale) { expectSpansAsQtLaysThemOut(page, QPoint(), scale); });
}

TEST(PrintedSpansOnScreen, RunsOnAnXvfbDisplay)
{
    if (jex::test::onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    jex::test::runOnXvfb(QStringLiteral("PrintedSpans.*"), 2, jex::test::webEngineVariables());
}

} // namespace
