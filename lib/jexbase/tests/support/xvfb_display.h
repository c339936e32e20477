#pragma once

// A virtual X display of the test's own, for every test of what a person sees. The server
// picks a free display number itself and writes it to us once it accepts clients
// (-displayfd), so two tests starting at once never meet on one number and nobody connects
// before the server is up. It never resets: a reset when one program's last window closes
// refuses the next program that connects in that moment. Its programs reach no session bus:
// see kNoSessionBus. A window manager may run on it (`startWindowManager`), started and ended
// with it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace jex::test {

class XvfbDisplay {
public:
    // The session bus of the display's programs, which is not there. Without one, D-Bus (which
    // the xcb platform asks at the start for accessibility) launches a bus for the X display: a
    // fork of a program of many threads, whose child under the address sanitizer may wait for
    // ever on a lock that another thread held at the fork, before it could start the launcher,
    // and the program with it. With a bus of the machine the tests would reach outside.
    static constexpr const char* kNoSessionBus = "unix:path=/nonexistent/session-bus";

    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() { stop(); }

    // Starts the server without waiting for it; `waitUntilUp` waits. False without Xvfb.
    bool launch(const QString& screen = QStringLiteral("800x600x24")) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        mServer.setStandardErrorFile(QProcess::nullDevice());
        mServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-noreset")});
        return mServer.waitForStarted(10000);
    }

    // Waits (30 seconds at most: a loaded machine starts servers slowly) until the server
    // has told its display number, which it does once it accepts clients.
    bool waitUntilUp() {
        QByteArray number;
        while (!number.contains('\n') && mServer.state() != QProcess::NotRunning && mServer.waitForReadyRead(30000))
            number += mServer.readAllStandardOutput();
        number = number.trimmed();
        bool ok = false;
        number.toInt(&ok);
        if (!ok)
            return false;
        mName = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }

    bool start(const QString& screen = QStringLiteral("800x600x24")) { return launch(screen) && waitUntilUp(); }

    // Why a test under the window manager cannot run here: empty when its program is
    // installed.
    static QString windowManagerMissing(const QString& program) {
        return QStandardPaths::findExecutable(program).isEmpty()
                   ? program + QStringLiteral(" is not installed: scripts/setup installs it")
                   : QString();
    }

    // Starts the window manager `program` (openbox, fluxbox) on the display once it is up, in a
    // home folder of its own (removed once it is up), and waits (30 seconds at most) until it manages windows: once it
    // names its check window on the root window, as every EWMH window manager does after it
    // took the screen. False when it did not come up.
    bool startWindowManager(const QString& program) {
        if (mName.isEmpty() || !windowManagerMissing(program).isEmpty())
            return false;
        mWindowManagerHome = std::make_unique<QTemporaryDir>();
        if (!mWindowManagerHome->isValid())
            return false;
        QProcessEnvironment environment = this->environment();
        environment.insert(QStringLiteral("HOME"), mWindowManagerHome->path());
        // The system's folders of themes and settings, not those a test gave its own programs:
        // without its theme openbox ends at once.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
            environment.remove(QString::fromLatin1(variable));
        mWindowManager.setProcessEnvironment(environment);
        mWindowManager.setStandardOutputFile(QProcess::nullDevice());
        mWindowManager.setStandardErrorFile(QProcess::nullDevice());
        mWindowManager.start(program, QStringList());
        if (!mWindowManager.waitForStarted(10000))
            return false;
        const QDeadlineTimer deadline(30000);
        while (mWindowManager.state() == QProcess::Running && !deadline.hasExpired()) {
            QProcess check;
            check.setProcessEnvironment(environment);
            check.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            // It read its home as it started: removed now, a test program killed later (its time
            // out) leaves no folder behind.
            if (check.waitForFinished(10000) && check.readAllStandardOutput().contains("window id")) {
                mWindowManagerHome.reset();
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // ":N" once up; empty before.
    const QString& name() const { return mName; }

    // What a program drawing there runs with: the display, the X platform plugin and no session
    // bus.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const {
        base.insert(QStringLiteral("DISPLAY"), mName);
        base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(kNoSessionBus));
        base.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return base;
    }

    void stop() {
        if (mWindowManager.state() != QProcess::NotRunning) {
            mWindowManager.kill();
            mWindowManager.waitForFinished(5000);
        }
        if (mServer.state() == QProcess::NotRunning)
            return;
        mServer.kill();
        mServer.waitForFinished(5000);
        mName.clear();
    }

private:
    QProcess mServer;
    QString mName;
    QProcess mWindowManager;
    std::unique_ptr<QTemporaryDir> mWindowManagerHome;
};

} // namespace jex::test
