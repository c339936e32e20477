#pragma once

// A private world for runs of the installer: a home, the XDG configuration and data folders
// (the desktop entries, the associations and the file types land there), and the registry's
// files, all in a temporary folder. Programs run with the world's environment, which makes
// xdg-mime answer through GIO, and end within a minute or are killed.

#include "cut_off.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane::installer::test {

// What the file holds; nothing when it cannot be read.
inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

class InstallWorld {
public:
    InstallWorld() {
        for (const char* folder : {"home", "config", "data", "sysdata", "sysconfig"})
            QDir(mRoot.path()).mkpath(QString::fromLatin1(folder));
        // The test reads the same registry files as the programs it runs.
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")).constData(), 1);
    }

    bool valid() const { return mRoot.isValid(); }
    QString path(const QString& relative) const { return QDir(mRoot.path()).filePath(relative); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CONFIG_DIRS", path("sysconfig"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_DATA_DIRS", path("sysdata") + ":/usr/share");
        env.insert("XDG_CURRENT_DESKTOP", "GNOME");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        return env;
    }

    // Gives the world to the unprivileged user "nobody", who then runs programs in it.
    bool handToNobody() {
        mNobody = true;
        if (::chmod(QFile::encodeName(mRoot.path()).constData(), 0755) != 0)
            return false;
        QProcess chown;
        chown.start("chown", {"-R", "nobody:nogroup", mRoot.path()});
        return chown.waitForFinished(30000) && chown.exitCode() == 0;
    }

    // Without a screen: no display and no platform chosen, as on a server's terminal.
    ProgramRun runWithoutScreen(const QString& program, const QStringList& arguments) const {
        QProcessEnvironment env = environment();
        env.remove("QT_QPA_PLATFORM");
        return run(program, arguments, env);
    }

    ProgramRun run(const QString& program, const QStringList& arguments) const {
        return run(program, arguments, environment());
    }
    // A run that may wait for what others hold: killed unless it ends within `withinMs`.
    ProgramRun runWithin(const QString& program, const QStringList& arguments, int withinMs) const {
        return run(program, arguments, environment(), withinMs);
    }

    ProgramRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                   int withinMs = 60000) const {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(mRoot.path());
        const QStringList through = runner();
        if (!through.isEmpty())
            process.start(through.first(), through.mid(1) + QStringList{program} + arguments);
        else
            process.start(program, arguments);
        ProgramRun result;
        if (!process.waitForStarted(60000))
            return result;
        result.finished = process.waitForFinished(withinMs);
        if (!result.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        result.exitCode = process.exitCode();
        result.output = QString::fromUtf8(process.readAll());
        return result;
    }

    // Runs the installer in the world and kills it the first time it starts `program`.
    bool runCutOffAt(const QString& program, const QString& installer, const QStringList& arguments) const {
        return cutOffAt(program, installer, arguments, environment());
    }
    // Runs an installer or maintenance tool in the world and kills it at the point.
    bool runKilledAt(const KillPoint& point, const QString& program, const QStringList& arguments,
                     QString* output = nullptr) const {
        return killedAt(point, program, arguments, environment(), output, runner());
    }

    // Runs an installer or maintenance tool in the world, listing each point where it could be
    // killed into the file `trace`.
    ProgramRun runTraced(const QString& program, const QStringList& arguments, const QString& trace) const {
        return run(program, arguments, withTrace(environment(), program, trace));
    }

    // What xdg-mime answers, without the line's end.
    QString xdgMime(const QStringList& arguments) const {
        return run("xdg-mime", arguments).output.trimmed();
    }
    QString defaultFor(const QString& type) const { return xdgMime({"query", "default", type}); }

    // The machine's registry of a launcher installed in `prefix`.
    static void readMachineRegistryOf(const QString& prefix) {
        registry::setMachineFolder(QDir::cleanPath(prefix + "/../etc/norvane/registry"));
    }

    // Nothing of an installation into `prefix` is left: its folder, the user's desktop
    // entries, file types and default programs, the registries and their folders, the record
    // of an installer's run.
    void expectNothingLeftOf(const QString& prefix) const {
        EXPECT_FALSE(QFileInfo::exists(prefix)) << prefix.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("data/applications")));
        EXPECT_FALSE(QFileInfo::exists(path("data/mime")));
        EXPECT_FALSE(QFileInfo::exists(path("config/mimeapps.list")));
        EXPECT_FALSE(QFileInfo::exists(path("config/norvane")));
        EXPECT_FALSE(QFileInfo::exists(path("config/norvane-installer.unfinished.json")));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(prefix).path() + "/etc"));
        readMachineRegistryOf(prefix);
        EXPECT_EQ(registry::subkeys(registry::Root::LocalMachine, ""), QStringList());
        EXPECT_EQ(registry::subkeys(registry::Root::CurrentUser, ""), QStringList());
    }

    bool write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    // What starts the world's programs: setpriv once the world is the unprivileged user's.
    QStringList runner() const {
        return mNobody ? QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"}
                       : QStringList();
    }

    QTemporaryDir mRoot;
    bool mNobody = false;
};

} // namespace norvane::installer::test
