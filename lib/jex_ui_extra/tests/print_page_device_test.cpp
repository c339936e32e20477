// Pages written straight in their final form against Qt's SVG generator followed by the page
// rewrite: for a table of painter programs (text cells between their markers, shapes, pens,
// brushes, fonts, pictures, texts that need escapes) the bytes and the clip numbering are the
// same; what only the generator writes leaves the page to it.

#include "ui_script_support.h"

#include "objects/print_page_device.h"
#include "objects/print_page_rewrite.h"

#include <jex_ui_extra/objects/print_form_object.h>

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <functional>

namespace jex::test {
namespace {

using objects::printing::PrintFormObject;
using objects::printing::PrintPageDevice;
using objects::printing::rewritePageSvg;

void settle(QSvgGenerator& generator, const char* title) {
    generator.setSize(QSize(794, 1123));
    generator.setViewBox(QRectF(0, 0, 800, 1131.43));
    generator.setResolution(96);
    generator.setTitle(QString::fromUtf8(title));
    generator.setDescription(QString::fromUtf8(title));
}

// A text field's cell: its text eight times enlarged between the clip and scale markers.
void cell(QPainter& p, int x, int y, const QString& text) {
    using M = PrintFormObject;
    p.drawRect(M::magicMarkerBeginTextClipRectX, M::magicMarkerBeginTextClipRectY, 1120, 160);
    p.drawRect(M::magicMarkerBeginTextScaleX, M::magicMarkerBeginTextScaleY, 8, 8);
    const QTransform kept = p.transform();
    p.translate(x, y);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(96);
    p.setFont(font);
    p.drawText(QRect(0, 0, 1120, 160), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setTransform(kept);
    p.drawRect(M::magicMarkerEndTextClipRectX, M::magicMarkerEndTextClipRectY, 1120, 160);
    p.drawRect(M::magicMarkerEndTextScaleX, M::magicMarkerEndTextScaleY, 8, 8);
}

struct Program {
    const char* name;
    std::function<void(QPainter&)> paint;
    bool written = true;
    const char* title = "T";
};

class PageDevice : public UiScript, public ::testing::WithParamInterface<Program> {
protected:
    PageDevice() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

TEST_P(PageDevice, WritesTheRewrittenPageOfTheGenerator) {
    const Program& program = GetParam();
    QSvgGenerator generator;
    QByteArray raw;
    QBuffer buffer(&raw);
    buffer.open(QIODevice::WriteOnly);
    generator.setOutputDevice(&buffer);
    settle(generator, program.title);
    QPainter painter(&generator);
    program.paint(painter);
    painter.end();
    PrintFormObject::PrintInfo rewritten{4, 7, false};
    const QByteArray expected = rewritePageSvg(raw, rewritten);

    QSvgGenerator settings;
    settle(settings, program.title);
    PrintFormObject::PrintInfo written{4, 7, false};
    PrintPageDevice page(settings, written);
    painter.begin(&page);
    program.paint(painter);
    painter.end();
    ASSERT_EQ(page.isWritten(), program.written);
    if (!program.written) {
        EXPECT_EQ(written.textClipId, 4) << "a page left to the generator numbers no clips";
        return;
    }
    EXPECT_EQ(QString::fromUtf8(page.bytes()), QString::fromUtf8(expected));
    EXPECT_EQ(written.textClipId, rewritten.textClipId);
    EXPECT_EQ(written.groupClipId, rewritten.groupClipId);
}

QImage picture() {
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(20, 90, 200, 180));
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PageDevice,
    ::testing::Values(
        Program{"Nothing", [](QPainter&) {}},
        Program{"TextCells",
                [](QPainter& p) {
                    cell(p, 20, 30, QStringLiteral("r1c1"));
                    cell(p, 160, 30, QStringLiteral("r1c2"));
                    p.setPen(QPen(Qt::black));
                    p.drawLine(QPointF(20.5, 20.5), QPointF(720.5, 20.5));
                }},
        Program{"ShapesBeforeAnyState",
                [](QPainter& p) {
                    p.drawRect(1, 2, 3, 4);
                    p.drawLine(0, 0, 10, 10);
                }},
        Program{"Shapes",
                [](QPainter& p) {
                    p.setPen(QPen(Qt::red, 0));
                    p.drawRect(QRectF(1.25, 2.5, 30, 40));
                    p.drawPolyline(QPolygonF({QPointF(0, 0), QPointF(5, 1), QPointF(7, 9)}));
                    p.setBrush(QColor(10, 20, 30));
                    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}));
                    p.drawEllipse(QRectF(0, 0, 10, 20));
                    p.drawEllipse(QRectF(5, 5, 8, 8));
                    QPainterPath path;
                    path.moveTo(1, 1);
                    path.cubicTo(10, 0, 20, 30, 40, 40);
                    path.lineTo(3, 3);
                    path.setFillRule(Qt::WindingFill);
                    p.drawPath(path);
                    p.fillRect(QRect(5, 5, 5, 5), Qt::blue);
                    p.drawPoint(3, 4);
                }},
        Program{"PensBrushesAndOpacity",
                [](QPainter& p) {
                    p.setPen(QPen(QColor(1, 2, 3, 100), 2.5, Qt::DashLine, Qt::RoundCap, Qt::MiterJoin));
                    p.drawRect(QRectF(1, 2, 3, 4));
                    p.setPen(QPen(Qt::green, 1.5, Qt::DotLine, Qt::FlatCap, Qt::RoundJoin));
                    p.drawLine(QPointF(0, 0), QPointF(100, 0.333333));
                    QPen custom(Qt::blue, 3);
                    custom.setDashPattern({1, 2.5, 3, 4});
                    custom.setDashOffset(1.5);
                    p.setPen(custom);
                    p.drawLine(0, 5, 50, 5);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(200, 100, 0, 128));
                    p.drawRect(10, 10, 20, 20);
                    p.setOpacity(0.5);
                    p.setBrush(Qt::NoBrush);
                    p.setPen(Qt::black);
                    p.rotate(12.5);
                    p.drawRect(QRectF(0, 0, 1234567, 0.00001));
                }},
        Program{"Fonts",
                [](QPainter& p) {
                    QFont font(QStringLiteral("DejaVu Serif"));
                    font.setPointSizeF(9.5);
                    font.setBold(true);
                    font.setItalic(true);
                    p.setFont(font);
                    p.drawText(10, 10, QStringLiteral("bold italic"));
                    font.setWeight(QFont::Light);
                    font.setItalic(false);
                    font.setPixelSize(13);
                    p.setFont(font);
                    p.drawText(10, 30, QStringLiteral("light"));
                    font.setWeight(QFont::DemiBold);
                    p.setFont(font);
                    p.drawText(10, 50, QStringLiteral("demi bold"));
                    p.setFont(QFont());
                    p.drawText(10, 70, QStringLiteral("default"));
                    p.setPen(Qt::NoPen);
                    p.drawText(10, 90, QStringLiteral("no pen, no text"));
                }},
        Program{"TextsThatNeedEscapes",
                [](QPainter& p) {
                    cell(p, 0, 0, QStringLiteral("a & b <c> \"q\" 'x' \xe9"));
                    p.drawText(10, 10, QStringLiteral("   "));
                    p.drawText(10, 20, QStringLiteral("tab\tin"));
                    p.drawText(10, 30, QString::fromUtf8("\xf0\x9f\x98\x80 emoji"));
                    p.drawText(10, 40, QStringLiteral("line\rreturn"));
                }},
        // Pens, brushes and fonts that come back after others, three of each in turn.
        Program{"StatesThatComeBack",
                [](QPainter& p) {
                    const QPen pens[] = {QPen(Qt::red), QPen(Qt::blue, 2), QPen(Qt::NoPen)};
                    const QBrush brushes[] = {QBrush(Qt::green), QBrush(Qt::NoBrush), QBrush(QColor(1, 2, 3, 4))};
                    QFont fonts[] = {QFont(QStringLiteral("DejaVu Sans")), QFont(QStringLiteral("DejaVu Serif")),
                                     QFont(QStringLiteral("DejaVu Sans"))};
                    fonts[2].setPixelSize(40);
                    for (const int i : {0, 1, 0, 2, 0, 1, 2, 2, 1, 0}) {
                        p.setPen(pens[i]);
                        p.setBrush(brushes[(i + 1) % 3]);
                        p.setFont(fonts[(i + 2) % 3]);
                        p.drawRect(i, i, 10, 10);
                        p.drawText(i, 20 + i, QStringLiteral("t%1").arg(i));
                    }
                }},
        Program{"TextsBetweenEscapes",
                [](QPainter& p) {
                    p.drawText(10, 10, QStringLiteral(" & < "));
                    p.drawText(10, 20, QStringLiteral("x &  > y"));
                    p.drawText(10, 30, QStringLiteral(" \"q\" "));
                }},
        Program{"APartOfAPicture", [](QPainter& p) { p.drawImage(QRectF(0, 0, 3, 2), picture(), QRectF(1, 1, 3, 2)); }},
        Program{"Pictures",
                [](QPainter& p) {
                    p.drawImage(QRectF(0, 0, 12, 8), picture());
                    p.drawPixmap(QRect(20, 20, 6, 4), QPixmap::fromImage(picture()));
                    p.setOpacity(0.25);
                    p.drawImage(QPointF(40, 40), picture());
                }},
        Program{"ATitleOfTheDocument", [](QPainter& p) { cell(p, 1, 1, QStringLiteral("x")); }, true,
                "Report \xe2\x80\x94 \"Q1\" > Q0"},
        Program{"ATitleWithMarkup", [](QPainter& p) { cell(p, 1, 1, QStringLiteral("x")); }, false, "a <b>bold</b> & c"},
        Program{"AGradient",
                [](QPainter& p) {
                    QLinearGradient gradient(0, 0, 100, 0);
                    gradient.setColorAt(0, Qt::red);
                    gradient.setColorAt(1, Qt::blue);
                    p.fillRect(QRect(0, 0, 100, 100), gradient);
                },
                false},
        Program{"AControlCharacter", [](QPainter& p) { p.drawText(1, 1, QStringLiteral("bell\x07")); }, false}),
    [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
