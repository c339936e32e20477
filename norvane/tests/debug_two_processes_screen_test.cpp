// A debug session between two runtime processes as a person drives it: on a virtual X display
// the IDE's script starts the debuggee through its debug browser and connects with a
// breakpoint; it stops with i = 3, F10 in the IDE's window steps to i = 4, F5 lets it run to
// its end, and the browser reports the exit code 0. A runtime started by hand, without the
// browser's token, refuses the same IDE: the IDE shows the refusal in a box of its own, and
// that runtime never runs its script.

#include "screen_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class DebugTwoProcesses : public ScreenTest {};

TEST_F(DebugTwoProcesses, TheIdeStepsAndEndsItsBrowsersDebuggeeAndIsRefusedByAnother) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty());
    const ScreenRun run = ScreenRun::start(
        world, out, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(IDE_TEST_FOLDER "/debug_two_processes.py"), QStringLiteral(NORVANE_EXECUTABLE),
         QStringLiteral(DATA_FOLDER "/ide/debug_driver.jex"), QStringLiteral(DATA_FOLDER "/debug/count.jex"),
         out.path()});
    ASSERT_TRUE(run.finished) << "still running\n" << run.context;
    const auto seen = [&run](const char* key) { return run.seen.value(QString::fromLatin1(key)).toStdString(); };
    ASSERT_EQ(seen("connected"), "yes") << run.context;
    ASSERT_EQ(seen("stopped"), "yes") << run.context;
    ASSERT_NE(seen("window"), "none") << run.context;
    ASSERT_EQ(seen("stepped"), "yes") << "F10 steps over the breakpoint's line\n" << run.context;
    EXPECT_EQ(seen("terminate"), "0") << "F5 resumes to the end\n" << run.context;

    EXPECT_EQ(seen("alone"), "connected") << run.context;
    EXPECT_EQ(seen("refusal"), "shown") << run.context;
    EXPECT_EQ(seen("refusalTitle"), "Quillon") << run.context;
    // A message box, smaller than the IDE's window, on the screen.
    const QRect window = run.box(QStringLiteral("windowBox"));
    const QRect refusal = run.box(QStringLiteral("refusalBox"));
    EXPECT_FALSE(refusal.isEmpty()) << run.context;
    EXPECT_LT(refusal.width() * refusal.height(), window.width() * window.height())
        << refusal.width() << "x" << refusal.height() << " within " << window.width() << "x" << window.height();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(refusal)) << refusal.x() << "," << refusal.y();
    EXPECT_EQ(seen("aloneWaiting"), "yes") << run.context;
    EXPECT_EQ(seen("aloneRan"), "no") << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
