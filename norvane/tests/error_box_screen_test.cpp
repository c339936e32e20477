// An error that no script handles, as a person sees it on a virtual X display. In a window of
// many controls the error's box comes up over the window at once, with its text drawn, while
// the log holds the error line and no dump has started; the actor's core dump follows once the
// box is closed, and the window stays for its user to close, which ends the run failed; so with
// an error that the root's onException raises again. A script that shows no window has only the
// box: closing it ends the run failed; one that takes up the error shows nothing. A crash signal
// gets the "Application Error" box, and a second one while it is open ends the run at once.

#include "screen_run.h"
#include "support/refusing_port.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

namespace {

class ErrorBoxScreen : public ScreenTest {};

// The box came while the error was reported and the dump waited for it; the dump followed its
// closing, the window stayed, and closing it too ended the run failed.
void expectReportedThenDumpedAndTheWindowStays(const ScreenRun& run) {
    EXPECT_EQ(run.seen.value(QStringLiteral("reported")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("dumping")), QStringLiteral("no")) << "the dump waits: " << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("dumped")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("stays")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
}

// The root's onException ran once, and the error it let out was reported once, by no assertion.
void expectOnExceptionRanAndItsErrorCameOnce(const ScreenRun& run) {
    EXPECT_EQ(run.printed.count(QStringLiteral("onException: ")), 1) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("unhandled exception[")), 1) << run.context;
    EXPECT_FALSE(run.printed.contains(QStringLiteral("assert("))) << run.context;
}

TEST_F(ErrorBoxScreen, TheBoxComesFirstAndTheDumpFollowsItsClosing) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/error_box.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/error_box.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("errorwindow"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    const QRect window = run.box(QStringLiteral("mainbox"));
    const QRect box = run.box(QStringLiteral("errorbox"));
    ASSERT_FALSE(box.isEmpty()) << run.context;
    // A message box of a line of text and one button, centred on the window it belongs to.
    EXPECT_GE(box.width(), 150) << run.context;
    EXPECT_GE(box.height(), 60) << run.context;
    EXPECT_LE(box.width(), 800) << run.context;
    EXPECT_LE(std::abs(box.center().x() - window.center().x()), 30) << run.context;
    EXPECT_LE(std::abs(box.center().y() - window.center().y()), 60) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("errortext")).toInt(), 50) << "its text is drawn: " << run.context;
    expectReportedThenDumpedAndTheWindowStays(run);
}

// A crash signal opens the "Application Error" box over the window; a second one, on the thread
// that reads the box's input from the X server, ends the run at once with the first report kept,
// where that thread waited for the log that the box's report held, and the box froze for ever.
TEST_F(ErrorBoxScreen, ASecondCrashSignalWhileTheBoxIsOpenEndsTheRunAtOnce) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/fatal_twice.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/fatal_twice.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("errorwindow"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    const QRect box = run.box(QStringLiteral("errorbox"));
    EXPECT_GE(box.width(), 150) << run.context;
    EXPECT_GE(box.height(), 60) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("errortext")).toInt(), 50) << "its text is drawn: " << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("reader"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("ended")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.printed.count(QStringLiteral("unhandled structured exception:0xC0000005")), 1) << run.context;
    EXPECT_TRUE(run.printed.contains(
        QStringLiteral("SIGSEGV: a further fatal failure while the first one was being reported; the process ends now, "
                       "the first report stands")))
        << run.context;
}

// A handler's error that the root's onException raises again is the one no script handles: its
// box, the dump once the box is closed, and the window stays for its user to close. The timer
// that keeps firing raises nothing more.
TEST_F(ErrorBoxScreen, AnErrorRaisedAgainByOnExceptionGetsTheBoxAndTheWindowStays) {
    const ScreenRun run = start(QStringLiteral(SCREEN_FOLDER "/error_box.sh"), QStringLiteral(NORVANE_EXECUTABLE),
                                QStringLiteral(SCREEN_FOLDER "/error_again.jex"), "0", "0");
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("errorwindow"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("errortext")).toInt(), 50) << "its text is drawn: " << run.context;
    expectReportedThenDumpedAndTheWindowStays(run);
    expectOnExceptionRanAndItsErrorCameOnce(run);
}

// A handler's error while another handler waits in a message box is held for the waiting
// one, which meets it once its box is closed: the root's onException raises it again, and it
// gets the box, the dump and the window stays, as any error no script handles.
TEST_F(ErrorBoxScreen, AnErrorWhileAHandlerWaitsInABoxComesOnceTheBoxIsClosed) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/error_nested.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/error_nested.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("waitbox"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("fired")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("reportedwaiting")), QStringLiteral("no")) << run.context;
    ASSERT_NE(run.seen.value(QStringLiteral("errorwindow"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    expectReportedThenDumpedAndTheWindowStays(run);
    expectOnExceptionRanAndItsErrorCameOnce(run);
    EXPECT_FALSE(run.printed.contains(QStringLiteral("never after the error"))) << run.context;
}

TEST_F(ErrorBoxScreen, AWindowlessRunEndsFailedOnceItsBoxIsClosed) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/windowless_error.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/windowless_error.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("box"), QStringLiteral("none")), QStringLiteral("none")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("reported")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("waiting")), QStringLiteral("yes")) << "the box waits: " << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("Dump : coreDump start"))) << run.context;
}

// A script that shows no window and takes up its handler's error with onException shows
// nothing then either: the error's dump reads the actor without making its window, and the
// run goes on.
TEST_F(ErrorBoxScreen, AnErrorTakenUpOpensNoWindow) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/taken_up.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/taken_up.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    EXPECT_EQ(run.seen.value(QStringLiteral("wenton")), QStringLiteral("yes")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("windows")), QStringLiteral("none")) << run.context;
    EXPECT_TRUE(run.printed.contains(QStringLiteral("taken up: a failed handler"))) << run.context;
}

// A binding's error during the layout that a small window makes (a label's height bound to its
// pane's less 60, negative in a low pane) is one that no script handles, reported as such an
// error at the start is: once, with the binding's place in the script, in a box whose details
// show it; and it ends the script's work, so the script's timer says nothing more.
TEST_F(ErrorBoxScreen, ABindingsErrorInALayoutIsReportedOnceWithItsPlaceAndEndsTheScriptsWork) {
    const ScreenRun run = ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/binding_layout.sh"),
                                           {QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/binding_layout.jex"), out.path()});
    ASSERT_TRUE(run.finished) << "still running";
    ASSERT_NE(run.seen.value(QStringLiteral("errorwindow"), QStringLiteral("none")), QStringLiteral("none"))
        << run.context;
    // OK alone darkens some 160 pixels of the box's button row, OK and Show Details... twice that.
    EXPECT_GT(run.seen.value(QStringLiteral("buttons")).toInt(), 250) << "no Show Details...: " << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("reported")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("place")), QStringLiteral("1")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("ticksafter")), QStringLiteral("0")) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << run.context;
}

// A start whose address cannot be opened says so in a box that names the address: one of
// thousands of letters without a blank, of characters outside the BMP or written right to left
// is named by its ends, so that the box is as wide as for a short address and within the screen,
// and the reason follows the address inside it; the log has the address whole.
TEST_F(ErrorBoxScreen, ALongAddressThatCannotBeOpenedIsNamedByItsEndsInABoxOnTheScreen) {
    const jex::test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const QString server = QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port());
    const auto shownFor = [this](const QString& address) {
        return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/long_address_box.sh"),
                                {QStringLiteral(NORVANE_EXECUTABLE), out.path(), address});
    };
    const ScreenRun plain = shownFor(server + QStringLiteral("a.jex"));
    ASSERT_TRUE(plain.finished) << "still running";
    const QRect usual = plain.box(QStringLiteral("box"));
    ASSERT_FALSE(usual.isEmpty()) << plain.context;
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"letters", QString(5000, QLatin1Char('a'))},
        {"beyond the BMP", QString::fromUtf16(u"\U0001F600").repeated(2500)},
        {"right to left", QString(5000, QChar(0x05D0))},
    };
    for (const auto& c : cases) {
        const QString address = server + c.name + QStringLiteral(".jex");
        const ScreenRun run = shownFor(address);
        ASSERT_TRUE(run.finished) << c.what << ": still running";
        const QRect box = run.box(QStringLiteral("box"));
        ASSERT_FALSE(box.isEmpty()) << c.what << "\n" << run.context;
        EXPECT_TRUE(screen.contains(box)) << c.what << "\n" << run.context;
        EXPECT_EQ(box.width(), usual.width()) << c.what << "\n" << run.context;
        // Two lines more at most: the address's ends.
        EXPECT_LE(box.height(), usual.height() + 2 * 18) << c.what << "\n" << run.context;
        EXPECT_GT(run.seen.value(QStringLiteral("text")).toInt(), 100) << c.what << "\n" << run.context;
        EXPECT_EQ(run.seen.value(QStringLiteral("exit")), QStringLiteral("1")) << c.what << "\n" << run.context;
        EXPECT_TRUE(run.printed.contains(QStringLiteral("Could not open ") + address +
                                         QStringLiteral(": the server refused the connection.")))
            << c.what << "\n" << run.context;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
