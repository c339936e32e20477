#pragma once

// A private world for launcher processes: home, settings, data, cache and runtime folders in
// a temporary folder, so that no real user's settings are read or written. The table of
// running processes lives in a temporary folder of its own and its sockets in the world's
// runtime folder, so processes of other tests never meet these.

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

class LauncherWorld {
public:
    // Makes the folders; false when one cannot be made.
    bool make() {
        if (!mRoot.isValid() || !mTemp.isValid())
            return false;
        for (const char* dir : {"home", "config", "data", "cache", "runtime", "bin"})
            if (!QDir(mRoot.path()).mkpath(QString::fromLatin1(dir)))
                return false;
        return QFile::setPermissions(path(QStringLiteral("runtime")),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const QString& relative) const { return QDir(mRoot.path()).filePath(relative); }
    // Writes a file of the world (a script to run, say) and gives its path; empty when it
    // could not be written whole.
    QString writeFile(const QString& relative, const QByteArray& text) const {
        const QString where = path(relative);
        QFile file(where);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return where;
    }
    // The user's own settings file of the runtime, which the launcher reads at its start.
    QString userSettingsFile() const { return path(QStringLiteral("data/Kestrane/NorvaneKQ/ProfileStore/NorvaneKQ.ini")); }
    // The processes' temporary folder: their table's key files and their sockets.
    QString tempPath() const { return mTemp.path(); }

    // Another temporary folder for the processes (one whose path is long, say).
    void setTemporaryFolder(const QString& folder) { mTemporaryFolder = folder; }

    void prepareProcess(QProcess& process) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), mTemporaryFolder.isEmpty() ? mTemp.path() : mTemporaryFolder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        process.setProcessEnvironment(env);
    }

private:
    QTemporaryDir mRoot;
    QTemporaryDir mTemp{QDir::tempPath() + QStringLiteral("/nv-XXXXXX")};
    QString mTemporaryFolder;
};

// Runs this program's events until the process has written the text (gathered into `output`),
// at most `waitMs`.
inline bool waitForOutput(QProcess& process, QString& output, const QString& text, int waitMs) {
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        output += QString::fromUtf8(process.readAll());
        if (output.contains(text))
            return true;
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
        QTimer::singleShot(int(std::max<qint64>(deadline.remainingTime(), 1)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The processor time, user and system, that the running process has used so far, in seconds;
// negative when it cannot be read.
inline double processorSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's closing parenthesis, from the state on: utime and stime
    // are the 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The processor time the process uses while this program's events run for `ms`.
inline double processorSecondsOver(qint64 pid, int ms) {
    const double before = processorSeconds(pid);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double after = processorSeconds(pid);
    return before < 0 || after < 0 ? -1 : after - before;
}
