// Border lines drawn into an offscreen picture, compared pixel by pixel.

#include <jex_ui_spread/extras/spread_border_line.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::spread::borderPen;
using objects::spread::drawBorderLine;

const QRgb kBackground = qRgb(0, 0, 255);

QImage drawn(std::uint8_t index, const QColor& color, int x1, int y1, int x2, int y2) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    drawBorderLine(painter, index, color, x1, y1, x2, y2);
    painter.end();
    return image;
}

TEST(SpreadBorderLine, ADoubleLineIsTwoColouredLinesAroundAWhiteOne) {
    const QImage image = drawn(6, Qt::red, 0, 10, 50, 10);
    for (int x = 1; x < 50; ++x) {
        EXPECT_EQ(image.pixel(x, 10), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, 9), qRgb(255, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 11), qRgb(255, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 8), kBackground) << x;
        EXPECT_EQ(image.pixel(x, 12), kBackground) << x;
    }
}

TEST(SpreadBorderLine, NoBorderIsTheGridGreyAndColoursAreOpaque) {
    const QImage none = drawn(0, Qt::red, 0, 10, 50, 10);
    EXPECT_EQ(none.pixel(20, 10), qRgb(192, 192, 192));
    EXPECT_EQ(none.pixel(20, 11), kBackground);
    const QImage faint = drawn(1, QColor(255, 0, 0, 40), 0, 10, 50, 10);
    EXPECT_EQ(faint.pixel(20, 10), qRgb(255, 0, 0));
    // Outside the kinds: a plain solid line of width 1.
    const QImage unknown = drawn(14, Qt::green, 5, 0, 5, 50);
    for (int y = 1; y < 50; ++y)
        EXPECT_EQ(unknown.pixel(5, y), qRgb(0, 255, 0)) << y;
    EXPECT_EQ(unknown.pixel(6, 20), kBackground);
}

TEST(SpreadBorderLine, ThickAndMediumLinesAndDashes) {
    const QImage thick = drawn(5, Qt::black, 0, 10, 50, 10);
    int rows = 0;
    for (int y = 5; y < 16; ++y)
        rows += thick.pixel(20, y) == qRgb(0, 0, 0);
    EXPECT_EQ(rows, 3);
    const QImage dotted = drawn(4, Qt::black, 0, 10, 50, 10);
    int dark = 0;
    for (int x = 10; x < 50; ++x)
        dark += dotted.pixel(x, 10) == qRgb(0, 0, 0);
    EXPECT_EQ(dark, 20); // two on, two off
}

TEST(SpreadBorderLine, ASlantedDashDotHasTwoStrokesWithTheirOwnPatterns) {
    const QImage image = drawn(13, Qt::black, 10, 0, 10, 50);
    int left = 0, right = 0;
    for (int y = 1; y < 49; ++y) {
        left += image.pixel(10, y) == qRgb(0, 0, 0);
        right += image.pixel(11, y) == qRgb(0, 0, 0);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_NE(left, right);
    EXPECT_EQ(borderPen(13, Qt::black, 0, false).dashPattern(), (QVector<qreal>{5, 1, 11, 1}));
    EXPECT_EQ(borderPen(13, Qt::black, 0, true).dashPattern(), (QVector<qreal>{4, 2, 10, 2}));
    EXPECT_EQ(borderPen(8, Qt::black, 4, false).dashOffset(), 5);
    EXPECT_EQ(borderPen(8, Qt::black, 4, false).width(), 2);
}

} // namespace
} // namespace jex::test
