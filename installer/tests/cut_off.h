#pragma once

// An installer cut off in the middle of its work, as a kill or a power cut leaves it: the
// first time it starts `program`, a stand-in of that name first on its PATH kills it
// (SIGKILL) from within, so the run ends at a known point without a wait.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace norvane::installer::test {

// Whether the installer was killed so; `standIns` is a folder of the test's own.
inline bool cutOffAt(const QString& program, const QString& installer, const QStringList& arguments,
                     QProcessEnvironment environment, const QString& standIns) {
    QDir().mkpath(standIns);
    const QString standIn = QDir(standIns).filePath(program);
    QFile script(standIn);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\nkill -KILL $PPID\n") < 0)
        return false;
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("PATH"), standIns + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(installer, arguments);
    const bool killed = process.waitForFinished(60000) && process.exitStatus() == QProcess::CrashExit;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    QFile::remove(standIn);
    return killed;
}

} // namespace norvane::installer::test
