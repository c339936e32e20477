#pragma once

// A virtual X display of the test's own, for every test of what a person sees. The server
// picks a free display number itself and writes it to us once it accepts clients
// (-displayfd), so two tests starting at once never meet on one number and nobody connects
// before the server is up. It never resets: a reset when one program's last window closes
// refuses the next program that connects in that moment. Its programs reach no session bus:
// see kNoSessionBus.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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
        if (mServer.state() == QProcess::NotRunning)
            return;
        mServer.kill();
        mServer.waitForFinished(5000);
        mName.clear();
    }

private:
    QProcess mServer;
    QString mName;
};

} // namespace jex::test
