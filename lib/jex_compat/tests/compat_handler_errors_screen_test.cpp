// A handler that compatibility mode runs from its queue of events fails as a person meets it:
// the launcher started with "--compatNorvaneV" on a display shows the error box over the
// application's window, the log holds the error that no script caught with its stack, and
// closing the box and then the window ends the run with the status of a failed one.

#include "compat_launch.h"
#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QString>

namespace {

// A form with a green mark at its corner whose timer handler fails at its first tick.
const char kFailingTimer[] =
    "namespace T {\n"
    "  class F extends JEX::Compatible::V51::Standard::Form mixin JEX::Compatible::V51::System::ObjectBase {\n"
    "    JEX::Compatible::V51::Standard::Label mark { x = 0; y = 0; width = 60; height = 40; BgColor = $00FF00; }\n"
    "    function OnObjectTimer(e) { JEX::Common::Core::Functions.print(\"failing\"); JEX::Compatible::V51::System::Exception.throwRangeException(\"f\", \"mark\"); }\n"
    "  }\n"
    "}\n"
    "T::F f { width = 320; height = 200; }\n"
    "f._setTimer(0.3);\n";

class CompatHandlerErrorOnScreen : public ScreenTest {};

TEST_F(CompatHandlerErrorOnScreen, ShowsTheBoxLogsTheErrorAndTheRunEndsFailed) {
    const QString program = compatProgram(world);
    ASSERT_FALSE(program.isEmpty());
    const QString script = world.writeFile(QStringLiteral("timer.jex"), kFailingTimer);
    ASSERT_FALSE(script.isEmpty());
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/box_walk.sh"),
                                           {program, script, out.path(), QStringLiteral("--compatNorvaneV")});
    ASSERT_TRUE(run.finished) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("green")).size(), QSize(60, 40)) << run.context;
    // A box of its own over the application's window, with the critical icon and its text.
    expectBoxShownAndClosed(run);
    EXPECT_GT(run.box(QStringLiteral("box")).width(), 100) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
    // The handler ran once; its error is the one no script caught, reported with its stack.
    EXPECT_EQ(run.printed.count(QStringLiteral("failing")), 1) << run.context;
    const int reported = run.printed.indexOf(QStringLiteral("unhandled exception"));
    ASSERT_GE(reported, 0) << run.context;
    EXPECT_GT(run.printed.indexOf(QStringLiteral("OnObjectTimer"), reported), reported) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("posted work threw"))) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
