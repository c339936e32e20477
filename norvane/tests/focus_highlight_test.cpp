// The focus highlight as a person sees it: on a virtual X display a click on a
// button whose highlight is a 3 pixel solid red border gives it the focus, and a screen dump
// read with Pillow shows red just outside the button on every side, and no red before, while
// the button beside it has the focus.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class FocusHighlight : public ScreenTest {};

TEST_F(FocusHighlight, AThreePixelRedFrameLiesOutsideTheFocusedButton) {
    // The middle of the second button (90, 20, 100, 30) from the mark at the form's corner; the
    // first had the focus since the window showed and took the keyboard.
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/focus_highlight.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/focus_highlight.jex"), "140", "35");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("before")), QStringLiteral("none")) << run.context;
    // The button's 100 x 30 and 3 pixels on each side.
    EXPECT_EQ(run.box(QStringLiteral("after")).size(), QSize(106, 36)) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
