// Docking frames as a person sees them in the launcher's window, on a virtual X display: a
// screen dump read with Pillow shows the dock on the window's left edge at 300 pixels wide,
// holding one of the two tabbed forms, and the script's own form to the right of it.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class DockingScreen : public ScreenTest {};

TEST_F(DockingScreen, TheLeftDockHoldsOneOfTheTabbedFormsAtItsWidth) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/colour_boxes.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/docking.jex"),
                                            out.path(), QStringLiteral("255 0 0,0 255 255,0 0 255")});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    const QRect red = run.box(QStringLiteral("before0"));
    const QRect cyan = run.box(QStringLiteral("before1"));
    const QRect blue = run.box(QStringLiteral("before2"));
    // One form of the tab group shows, the other waits behind its tab.
    ASSERT_NE(red.isNull(), cyan.isNull()) << run.context;
    const QRect docked = red.isNull() ? cyan : red;
    ASSERT_FALSE(blue.isNull()) << run.context;
    EXPECT_GE(docked.width(), 280) << run.context;
    EXPECT_LE(docked.width(), 300) << run.context;
    EXPECT_GT(docked.height(), 200) << run.context;
    // The script's form is in the central area, right of the dock.
    EXPECT_GT(blue.left(), docked.right());
    EXPECT_LT(blue.left() - docked.left(), 330) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
