// Fills, a border and opacity as a person sees them: on a virtual X display a
// screen dump read with Pillow shows a vertical gradient running from black to white, a
// 3 pixel solid red frame of the label's own size, and a half-transparent red label mixed
// with the blue form behind it. Points are offsets from the green mark at the form's corner,
// so they are the form's own coordinates; no label has text.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QRect>
#include <QVector>

#include <cstdlib>

namespace {

QColor colour(const QString& rgb) {
    const QStringList v = rgb.split(QLatin1Char(' '));
    return v.size() == 3 ? QColor(v[0].toInt(), v[1].toInt(), v[2].toInt()) : QColor();
}

std::string text(const QColor& c) {
    return QStringLiteral("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWhite(255, 255, 255);

// The points the script reads, in the form's coordinates, with the colour each must have.
struct Point {
    int x, y;
    QColor expected;
};

const Point kPoints[] = {
    // The frame of the label (50, 12, 60, 40): red at depth 0 and 2 on each side, its white
    // fill at depth 3, the form's blue just outside.
    {50, 32, kRed},  {52, 32, kRed},  {53, 32, kWhite},  {49, 32, kBlue},
    {109, 32, kRed}, {107, 32, kRed}, {106, 32, kWhite}, {110, 32, kBlue},
    {80, 12, kRed},  {80, 14, kRed},  {80, 15, kWhite},  {80, 11, kBlue},
    {80, 51, kRed},  {80, 49, kRed},  {80, 48, kWhite},  {80, 52, kBlue},
    {80, 32, kWhite},
    // The form's own background, away from every label.
    {120, 60, kBlue},
};
// The half-transparent label (130, 12, 40, 40): its middle and a point near its corner.
const Point kHalf[] = {{150, 32, QColor()}, {131, 13, QColor()}};

class GraphicsValues : public ScreenTest {};

TEST_F(GraphicsValues, GradientBorderAndOpacityAreDrawnOnScreen) {
    // The gradient label (20, 12, 20, 50): its middle column, one row beyond each end.
    QStringList arguments{QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/graphics_values.jex"),
                          out.path(), QStringLiteral("30"), QStringLiteral("11"), QStringLiteral("62")};
    for (const Point& p : kPoints)
        arguments << QString::number(p.x) << QString::number(p.y);
    for (const Point& p : kHalf)
        arguments << QString::number(p.x) << QString::number(p.y);
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/graphics_values.sh"), arguments);
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect mark = run.box(QStringLiteral("green"));
    ASSERT_EQ(mark.size(), QSize(10, 10)) << run.context;

    // The gradient: exactly its 50 rows between the form's blue, grey in each, from near
    // black to near white, never darker lower down and close to a straight ramp through the
    // rows' middles.
    QVector<QColor> column;
    for (const QString& rgb : run.seen.value(QStringLiteral("column")).split(QLatin1Char(',')))
        column << colour(rgb);
    ASSERT_EQ(column.size(), 52) << run.context;
    EXPECT_EQ(column.first(), kBlue) << text(column.first());
    EXPECT_EQ(column.last(), kBlue) << text(column.last());
    const QVector<QColor> ramp = column.mid(1, 50);
    EXPECT_LE(ramp.first().red(), 6) << text(ramp.first());
    EXPECT_GE(ramp.last().red(), 249) << text(ramp.last());
    for (int row = 0; row < ramp.size(); ++row) {
        const QColor& c = ramp[row];
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "row " << row << ": " << text(c);
        EXPECT_LE(std::abs(c.red() - 255 * (2 * row + 1) / 100), 3) << "row " << row << ": " << text(c);
        if (row > 0) {
            EXPECT_GE(c.red(), ramp[row - 1].red()) << "row " << row << ": " << text(c);
        }
    }

    // The frame: red only there, the label's place and size, 3 pixels on every side.
    EXPECT_EQ(run.box(QStringLiteral("red")), QRect(mark.topLeft() + QPoint(50, 12), QSize(60, 40))) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("reds")).toInt(), 60 * 40 - 54 * 34) << run.context;
    int n = 0;
    for (const Point& p : kPoints) {
        const QColor seen = colour(run.seen.value(QStringLiteral("point%1").arg(n++)));
        EXPECT_EQ(seen, p.expected) << "at " << p.x << ", " << p.y << ": " << text(seen);
    }

    // Half of the red over the blue, the same all over the label.
    for (const Point& p : kHalf) {
        const QColor seen = colour(run.seen.value(QStringLiteral("point%1").arg(n++)));
        EXPECT_LE(std::abs(seen.red() - 128), 2) << "at " << p.x << ", " << p.y << ": " << text(seen);
        EXPECT_EQ(seen.green(), 0) << "at " << p.x << ", " << p.y << ": " << text(seen);
        EXPECT_LE(std::abs(seen.blue() - 128), 2) << "at " << p.x << ", " << p.y << ": " << text(seen);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
