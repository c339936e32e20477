// An application handed over by a second start, as a person sees it: with one launcher
// running, a "norvane://login" address (what a web page's link starts) makes the second start
// end at once and the running one open the application in a new tab of its window, or in a
// window of its own for the target "window", placed as every new window is.

#include "screen_run.h"
#include "support/address_sanitizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class HandedOverLogin : public ScreenTest {
protected:
    // The hand-overs to a launcher whose address space has `limit` bytes, or no limit.
    void expectOpenedInANewTabAndAWindow(const QString& limit = QString());
};

TEST_F(HandedOverLogin, OpensInANewTabOrWindowOfTheRunningLauncher) { expectOpenedInANewTabAndAWindow(); }

// The same under an address space of four gigabytes, as `ulimit -v` gives it: each tab's and
// window's engine costs what its stacks reach. (Before, each reserved 768 MiB as it started: the
// window of a launcher drawing with the system's software renderer held 3.6 GB, and the new
// tab's engine could not start.)
TEST_F(HandedOverLogin, OpensInANewTabAndWindowUnderAnAddressSpaceOfFourGigabytes) {
    if (jex::test::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow alone takes terabytes of address space";
    expectOpenedInANewTabAndAWindow(QStringLiteral("4294967296"));
}

void HandedOverLogin::expectOpenedInANewTabAndAWindow(const QString& limit) {
    QStringList arguments{QStringLiteral(NORVANE_EXECUTABLE), QStringLiteral(SCREEN_FOLDER "/progress_bar.jex"),
                          QStringLiteral(SCREEN_FOLDER "/handed_over.jex"), out.path()};
    if (!limit.isEmpty())
        arguments << limit;
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/handed_over_login.sh"),
                                           arguments, QStringLiteral("1024x768x24"), 180000);
    ASSERT_TRUE(run.finished) << "still running";
    const QRect mark = run.box(QStringLiteral("green"));
    ASSERT_FALSE(mark.isEmpty()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("windows")), QStringLiteral("1")) << run.context;

    // The second start handed the address over and ended; the running window shows the
    // application's 40 x 30 block where its tab's content starts, over the first tab's mark.
    EXPECT_EQ(run.seen.value(QStringLiteral("second_exit")), QStringLiteral("0")) << run.context;
    const QRect block = run.box(QStringLiteral("blue"));
    ASSERT_FALSE(block.isEmpty()) << run.context;
    EXPECT_EQ(block.size(), QSize(40, 30)) << run.context;
    EXPECT_EQ(block.topLeft(), mark.topLeft()) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("green_after")), QStringLiteral("none")) << run.context;

    EXPECT_EQ(run.seen.value(QStringLiteral("third_exit")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("windows_after")), QStringLiteral("2")) << run.context;
    // Without a window manager the new window stands offset from the first, within the screen,
    // as a New Window does; before, it stood exactly over the first at the screen's corner.
    const QRect first = run.box(QStringLiteral("first")), shown = run.box(QStringLiteral("new_window"));
    ASSERT_FALSE(first.isEmpty()) << run.context;
    ASSERT_FALSE(shown.isEmpty()) << run.context;
    const QPoint offset = shown.topLeft() - first.topLeft();
    EXPECT_GE(offset.x(), 10) << run.context;
    EXPECT_LE(offset.x(), 60) << run.context;
    EXPECT_GE(offset.y(), 10) << run.context;
    EXPECT_LE(offset.y(), 60) << run.context;
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(shown)) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("not implemented"), Qt::CaseInsensitive)) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("NotImplemented"))) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("0")) << run.context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
