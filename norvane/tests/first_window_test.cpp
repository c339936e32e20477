// The first window as a person sees it: the launcher runs examples/first_window.jex on a
// virtual X display, a screen dump read with Pillow shows the red label where the
// form puts it, a real click on the button turns it green and prints "touched", and closing
// the window ends the process.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class FirstWindow : public ScreenTest {};

TEST_F(FirstWindow, ShowsItsLabelAndButtonAndEndsWhenClosed) {
    // The button's middle, from the label's corner: label (10, 10), button (10, 50, 100, 30).
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/first_window.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(EXAMPLES_FOLDER "/first_window.jex"), "50", "55");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect red = run.box(QStringLiteral("red"));
    EXPECT_EQ(red.size(), QSize(120, 24)) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("green")), red) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("touched")), 1) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
