#pragma once

// Running another program from a test, bounded in time so that no test can hang.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace jex::test {

struct ProgramRun {
    int code = -1; // the exit code; -1 after a crash or when it had to be stopped
    QString out;
    QString err;   // empty when the caller merged the channels
};

// Runs the program on a process the caller prepared (environment, folder, channels) and
// waits for its end. One that does not start or finish within `timeout` is a test failure.
inline ProgramRun runProgram(QProcess& process, const QString& program, const QStringList& args,
                             std::chrono::milliseconds timeout = std::chrono::minutes(1)) {
    process.start(program, args);
    ProgramRun run;
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not run to its end: " << args.join(' ').toStdString();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace jex::test
