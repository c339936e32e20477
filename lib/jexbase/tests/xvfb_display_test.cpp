// The virtual displays of the screen tests: servers started at the same moment (as parallel
// test programs start them) each get a display of their own, and each answers a client as
// soon as it is reported up; a program there reaches no session bus and launches none.

#include "support/process.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>

namespace {

using jex::test::XvfbDisplay;

TEST(XvfbDisplay, ServersStartedTogetherEachAnswerOnADisplayOfTheirOwn) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    std::array<XvfbDisplay, 4> displays;
    for (XvfbDisplay& display : displays) {
        if (!display.launch(QStringLiteral("640x480x24")))
            GTEST_SKIP() << "no Xvfb";
    }
    QSet<QString> names;
    for (XvfbDisplay& display : displays) {
        ASSERT_TRUE(display.waitUntilUp());
        names.insert(display.name());
        QProcess client;
        client.setProcessEnvironment(display.environment());
        const jex::test::ProgramRun run =
            jex::test::runProgram(client, QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        EXPECT_EQ(run.code, 0) << display.name().toStdString() << " " << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), QStringLiteral("640 480")) << display.name().toStdString();
    }
    EXPECT_EQ(names.size(), 4);
}

// Without a bus address D-Bus launches a session bus for the X display: a fork of the program,
// whose child, under the address sanitizer, may wait for ever on a lock another thread held at
// the fork, leaving the program without its window and the child spinning. A program on the
// test's display is told of a bus that is not there and fails to connect at once.
TEST(XvfbDisplay, AProgramThereReachesNoSessionBusAndLaunchesNone) {
    if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
        GTEST_SKIP() << "no gdbus";
    XvfbDisplay display;
    if (!display.start(QStringLiteral("640x480x24")))
        GTEST_SKIP() << "no Xvfb";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess client;
    client.setProcessEnvironment(display.environment(environment));
    const jex::test::ProgramRun run = jex::test::runProgram(
        client, QStringLiteral("gdbus"),
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
         QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
         QStringLiteral("org.freedesktop.DBus.GetId")});
    EXPECT_NE(run.code, 0) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No such file or directory"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("dbus-launch"))) << run.err.toStdString();
}

// The window manager's home folder, where it writes its cache as it starts, is gone once it
// manages the screen: a test program killed at its time-out leaves none behind.
TEST(XvfbDisplay, AWindowManagerThereLeavesNoHomeFolderOnceItIsUp) {
    if (!XvfbDisplay::windowManagerMissing(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no openbox";
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    XvfbDisplay display;
    if (!display.start(QStringLiteral("640x480x24")))
        GTEST_SKIP() << "no Xvfb";
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const bool up = display.startWindowManager(QStringLiteral("openbox"));
    const QStringList left = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    ASSERT_TRUE(up) << "the window manager did not come up";
    EXPECT_EQ(left, QStringList()) << left.join(QLatin1Char(' ')).toStdString();
}

} // namespace
