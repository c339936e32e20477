// A group box title as a person sees it: on a virtual X display a screen dump read
// with Pillow shows the box's red top line, interrupted where the title lies on it by the blue
// of the form behind the box. Points are offsets from the green mark at the form's corner,
// so they are the form's own coordinates.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// The box (20, 15, 150, 45): a column left of the title, the title's first (blank) column
// 6 + 1 pixels from the corner, and a column right of the title.
constexpr int kLeftX = 23, kTitleX = 27, kRightX = 150, kTop = 15, kBottom = 40;

class GroupBoxTitle : public ScreenTest {};

TEST_F(GroupBoxTitle, TheTitleHidesTheBorderLineWithTheFormsBackground) {
    QStringList arguments{QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/group_box_title.jex"),
                          out.path(), QString::number(kLeftX), QString::number(kTop), QString::number(kBottom)};
    for (int y = kTop; y <= kBottom; ++y)
        arguments << QString::number(kTitleX) << QString::number(y) << QString::number(kRightX) << QString::number(y);
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/graphics_values.sh"), arguments);
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QStringList column = run.seen.value(QStringLiteral("column")).split(QLatin1Char(','));
    ASSERT_EQ(column.size(), kBottom - kTop + 1) << run.context;
    const QString red = QStringLiteral("255 0 0"), blue = QStringLiteral("0 0 255");
    int lineRows = 0;
    for (int y = kTop; y <= kBottom; ++y) {
        if (column[y - kTop] != red)
            continue;
        ++lineRows;
        const int n = 2 * (y - kTop);
        EXPECT_EQ(run.seen.value(QStringLiteral("point%1").arg(n)), blue) << "title at row " << y;
        EXPECT_EQ(run.seen.value(QStringLiteral("point%1").arg(n + 1)), red) << "line at row " << y;
    }
    // The 2 pixel line lies below the box's top edge, through the middle of the title.
    EXPECT_EQ(lineRows, 2) << run.seen.value(QStringLiteral("column")).toStdString();
    EXPECT_NE(column.front(), red);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
