// A list-only combo box as a person sees it under the standard look: on a virtual X display
// the closed box of 150 x 28 at (20, 40) shows a face that is lighter at its top than
// at its bottom (the light gradient of raised controls); a click opens its list right below
// the box, as wide as the box and as high as its three rows.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QRect>

#include <cstdlib>
#include <vector>

namespace {

class ComboBoxScreen : public ScreenTest {};

std::vector<QColor> coloursOf(const QString& column) {
    std::vector<QColor> colours;
    for (const QString& pixel : column.split(QLatin1Char(','))) {
        const QStringList rgb = pixel.split(QLatin1Char(' '));
        if (rgb.size() == 3)
            colours.emplace_back(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
    }
    return colours;
}

TEST_F(ComboBoxScreen, AListOnlyBoxHasAGradientFaceAndItsListHangsBelowIt) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/combo_box.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/combo_box.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const std::vector<QColor> face = coloursOf(run.seen.value(QStringLiteral("face")));
    ASSERT_EQ(face.size(), 28u) << run.context;
    // Inside the border: near (254, 254, 254) at the top, near (239, 237, 235) at the bottom,
    // never lighter further down.
    const QColor top = face[3];
    const QColor bottom = face[24];
    EXPECT_GE(top.red(), 246) << run.context;
    EXPECT_GE(top.blue(), 246) << run.context;
    EXPECT_LE(bottom.red(), 246) << run.context;
    EXPECT_GE(bottom.red(), 230) << run.context;
    EXPECT_LT(bottom.blue(), bottom.red()) << "a warm grey" << run.context;
    for (std::size_t y = 4; y <= 24; ++y)
        EXPECT_LE(face[y].red(), face[y - 1].red()) << y << "\n" << run.context;

    const QPoint corner = run.box(QStringLiteral("green")).topLeft();
    const QRect list = run.box(QStringLiteral("list")).translated(-corner);
    ASSERT_FALSE(list.isEmpty()) << run.context;
    const QRect field(20, 40, 150, 28);
    // Its light rows are read from a few pixels below the box on (above lies the window's edge).
    EXPECT_LE(std::abs(list.left() - field.left()), 3) << run.context;
    EXPECT_LE(std::abs(list.right() - field.right()), 3) << run.context;
    // Three rows of one line each, below the box's lower edge.
    EXPECT_GE(list.bottom() - field.bottom(), 3 * 14) << run.context;
    EXPECT_LE(list.bottom() - field.bottom(), 3 * 30 + 3) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
