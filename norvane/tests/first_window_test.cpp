// The first window as a person sees it: the launcher runs examples/first_window.jex on a
// virtual X display, a screen dump read with Pillow shows the red label where the
// form puts it, a real click on the button turns it green and prints "touched", and closing
// the window ends the process.

#include "screen_run.h"
#include "support/address_sanitizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRect>

namespace {

class FirstWindow : public ScreenTest {
protected:
    // The window as a person sees it, the launcher run as `program`.
    void expectShownTouchedAndEnded(const QString& program);
};

TEST_F(FirstWindow, ShowsItsLabelAndButtonAndEndsWhenClosed) {
    expectShownTouchedAndEnded(QStringLiteral(NORVANE_EXECUTABLE));
}

// The same under an address space of two gigabytes, as `ulimit -v` gives it: the heap's arenas
// are bounded as the runtime loads. (Before, each of the window's forty-odd threads mapped an
// arena of 64 MB it hardly touched: the launcher ended at its start, or stayed up with its script
// never started.)
TEST_F(FirstWindow, ShowsItsLabelAndButtonUnderAnAddressSpaceOfTwoGigabytes) {
    if (jex::test::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow alone takes terabytes of address space";
    // prlimit sets the limit and becomes the launcher, whose process the screen script watches.
    const QString limited = out.filePath(QStringLiteral("limited_launcher"));
    QFile wrapper(limited);
    ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
    wrapper.write("#!/bin/sh\nexec /usr/bin/prlimit --as=2147483648 " NORVANE_EXECUTABLE " \"$@\"\n");
    wrapper.close();
    ASSERT_TRUE(wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    expectShownTouchedAndEnded(limited);
}

void FirstWindow::expectShownTouchedAndEnded(const QString& program) {
    // The button's middle, from the label's corner: label (10, 10), button (10, 50, 100, 30).
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/first_window.sh"), program,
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
