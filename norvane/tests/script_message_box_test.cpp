// A script's own message box as a person meets it: on a virtual X display it shows over the
// application's window with its icon and text and waits; closed without a choice, it answers
// Cancel, also for Yes and No. Off screen, where nobody could close it, the same script is
// answered at once in the same way, the box's text goes to the log, and the run ends instead of
// waiting.

#include "console_run.h"
#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

const QString kScript = QStringLiteral(SCREEN_FOLDER "/script_message_box.jex");

class ScriptMessageBox : public ScreenTest {};

TEST_F(ScriptMessageBox, ShowsOnAScreenAndIsAnsweredWhenClosed) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/box_walk.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE), kScript, out.path()});
    ASSERT_TRUE(run.finished) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.box(QStringLiteral("green")).size(), QSize(60, 40)) << run.context;
    expectBoxShownAndClosed(run);
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("answered 1")), 1) << run.context;
}

TEST(ScriptMessageBoxOffScreen, IsLoggedAndAnsweredAsClosed) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const Outcome run = runLauncher(world, QStringLiteral(NORVANE_EXECUTABLE), {kScript});
    ASSERT_TRUE(run.finished) << "still waiting for the box: " << run.output.toStdString();
    EXPECT_FALSE(run.crashed) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedLines(run.output), QStringList{QStringLiteral("answered 1")}) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Save the changes?"))) << run.output.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
