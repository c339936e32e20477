// The calculator popup as a person sees it: on a virtual X display a script opens
// it at (400, 100), 300 by 300; a screen dump read with Pillow shows its white display line
// across the top of the popup, and Return pressed in the popup hands 12.5 back to the script,
// which turns its form red.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class CalculatorPopup : public ScreenTest {};

TEST_F(CalculatorPopup, OpensWhereAndAsLargeAsAskedAndReturnsItsValue) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/calculator_popup.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/calculator_popup.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("popup"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("geometry")), QStringLiteral("400 100 300 300")) << run.context;
    // The popup's white pixels (its display line and the lit tops of its keys) lie across
    // nearly all its width.
    const QRect white = run.box(QStringLiteral("white"));
    ASSERT_FALSE(white.isNull()) << run.context;
    EXPECT_TRUE(QRect(0, 0, 300, 300).contains(white));
    EXPECT_GT(white.width(), 250);
    // Down the column x = 30 the first white run is the display line: near the top, one line
    // of the enlarged font high, with key faces below it.
    const QStringList column = run.seen.value(QStringLiteral("column")).split(QLatin1Char(','));
    ASSERT_EQ(column.size(), 300) << run.context;
    const QString kWhite = QStringLiteral("255 255 255");
    const int top = int(column.indexOf(kWhite));
    int end = top;
    while (end < 300 && column[end] == kWhite)
        ++end;
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 20);
    EXPECT_GT(end - top, 15);
    EXPECT_LT(end - top, 60);
    // Equals at once reports the starting value; the script turns its form red.
    // The form begins at the mark's corner; the launcher's first window shows part of it.
    const QRect red = run.box(QStringLiteral("red"));
    ASSERT_FALSE(red.isNull()) << run.context;
    EXPECT_EQ(QStringLiteral("%1 %2").arg(red.left()).arg(red.top()), run.seen.value(QStringLiteral("mark")));
    EXPECT_GT(red.width(), 100);
    EXPECT_FALSE(red.intersects(QRect(400, 100, 300, 300))) << "the popup is gone";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
