#pragma once

// An input method of the test's own: an ibus daemon on the test's X display, with its bus, its
// settings and its caches in a folder of its own, so that nothing of the machine's session is
// read or changed and two tests starting at once never share one. Qt's ibus plugin finds the
// daemon by the file that the daemon writes for its display below the settings folder
// (XDG_CONFIG_HOME), not by IBUS_ADDRESS: an application composes through it when it starts with
// that folder as its own. Its engine is the keyboard's
// plain one, whose Control+Shift+U composes a character from its hexadecimal code as a person
// composes with an input method: each key shows in the preedit ("u65e5"), and Space or Return
// commits the character.

#include "xvfb_display.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace jex::test {

class IbusDaemon {
public:
    // The engine of the composing: the plain US keyboard of ibus's own simple engine.
    static constexpr const char* kEngine = "xkb:us::eng";

    IbusDaemon() = default;
    IbusDaemon(const IbusDaemon&) = delete;
    IbusDaemon& operator=(const IbusDaemon&) = delete;
    ~IbusDaemon() { stop(); }

    static bool installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("ibus-daemon")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("ibus")).isEmpty();
    }

    // Starts the daemon for the display (":N") and waits (20 seconds at most) until it composes
    // with its engine. False when ibus is not installed or did not come up.
    bool start(const QString& display) {
        if (!installed() || !mHome.isValid())
            return false;
        mAddress = QStringLiteral("unix:path=") + mHome.path() + QStringLiteral("/bus");
        mDaemon.setProcessEnvironment(environment(display));
        mDaemon.setStandardOutputFile(QProcess::nullDevice());
        mDaemon.setStandardErrorFile(QProcess::nullDevice());
        // No panel, emoji window or settings service: nothing but the engines.
        mDaemon.start(QStringLiteral("ibus-daemon"),
                      {QStringLiteral("--panel=disable"), QStringLiteral("--emoji-extension=disable"),
                       QStringLiteral("--config=disable"), QStringLiteral("--address=") + mAddress});
        if (!mDaemon.waitForStarted(10000))
            return false;
        mDisplayName = display;
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && mDaemon.state() == QProcess::Running) {
            if (setEngine(QString::fromLatin1(kEngine)))
                return true;
            QThread::msleep(100);
        }
        stop();
        return false;
    }

    // Switches the input method to another engine, as a person does between languages; true once
    // the daemon says it is that engine.
    bool setEngine(const QString& engine) {
        ibus({QStringLiteral("engine"), engine});
        return ibus({QStringLiteral("engine")}).trimmed() == engine.toLatin1();
    }

    // The settings folder whose file names the daemon's bus, for XDG_CONFIG_HOME.
    QString configHome() const { return mHome.path() + QStringLiteral("/config"); }

    void stop() {
        if (mDaemon.state() == QProcess::NotRunning)
            return;
        mDaemon.terminate();
        if (!mDaemon.waitForFinished(5000)) {
            mDaemon.kill();
            mDaemon.waitForFinished(5000);
        }
    }

private:
    QProcessEnvironment environment(const QString& display) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("IBUS_ADDRESS"), mAddress);
        env.insert(QStringLiteral("IBUS_ENABLE_CTRL_SHIFT_U"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), mHome.path() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(XvfbDisplay::kNoSessionBus));
        return env;
    }

    // What the ibus tool printed (ten seconds at most).
    QByteArray ibus(const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment(mDisplayName));
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(QStringLiteral("ibus"), arguments);
        if (!tool.waitForFinished(10000)) {
            tool.kill();
            tool.waitForFinished(5000);
            return {};
        }
        return tool.readAllStandardOutput();
    }

    QTemporaryDir mHome;
    QString mDisplayName;
    QString mAddress;
    QProcess mDaemon;
};

} // namespace jex::test
