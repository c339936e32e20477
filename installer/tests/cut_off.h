#pragma once

// An installer or maintenance tool cut off in the middle of its work, as a kill or a power cut
// leaves it: the kill-point library (kill_point.cpp), loaded into the program, kills it
// (SIGKILL) from within at a known point, so the run ends there without a wait.

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>

namespace norvane::installer::test {

// The nth time the program makes (`mkdir`), writes (`open`), renames to (`rename`), links to
// (`link`) or removes (`unlink`, `rmdir`) a file whose path ends in `ending` ("?" stands for any
// one character), just `before` or `after` the call; or the nth time it starts a program
// (`exec`) whose path ends so.
struct KillPoint {
    const char* call;
    const char* when;
    int nth;
    QString ending;
};

// Whether the path ends in `ending` as the library reads it, "?" standing for any character.
inline bool endsLike(const QString& path, const QString& ending) {
    if (path.size() < ending.size())
        return false;
    const int from = path.size() - ending.size();
    for (int at = 0; at < ending.size(); ++at)
        if (ending[at] != QLatin1Char('?') && ending[at] != path[from + at])
            return false;
    return true;
}

// The environment that loads the library into `program`.
inline QProcessEnvironment withLibrary(QProcessEnvironment environment, const QString& program) {
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_POINT_LIBRARY));
    environment.insert(QStringLiteral("NORVANE_KILL_PROGRAM"), QFileInfo(program).fileName());
    // A program built with the address sanitizer accepts a library loaded ahead of it.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

// The environment that loads the library into `program` and kills it at the point.
inline QProcessEnvironment withKillPoint(const QProcessEnvironment& environment, const KillPoint& point,
                                         const QString& program) {
    QProcessEnvironment armed = withLibrary(environment, program);
    armed.insert(QStringLiteral("NORVANE_KILL_POINT"), QStringLiteral("%1 %2 %3 %4")
                                                           .arg(QString::fromLatin1(point.call))
                                                           .arg(QString::fromLatin1(point.when))
                                                           .arg(point.nth)
                                                           .arg(point.ending));
    return armed;
}

// The environment that loads the library into `program` to list each point it passes into the
// file `trace`, a line "CALL PATH" each.
inline QProcessEnvironment withTrace(const QProcessEnvironment& environment, const QString& program,
                                     const QString& trace) {
    QProcessEnvironment listing = withLibrary(environment, program);
    listing.insert(QStringLiteral("NORVANE_KILL_TRACE"), trace);
    return listing;
}

// Whether the program was killed at the point; what it wrote until then goes to `output`. The
// program may be started through another (`through`, such as setpriv, with its arguments first).
inline bool killedAt(const KillPoint& point, const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, QString* output = nullptr,
                     const QStringList& through = {}) {
    QProcess process;
    process.setProcessEnvironment(withKillPoint(environment, point, program));
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (through.isEmpty())
        process.start(program, arguments);
    else
        process.start(through.first(), through.mid(1) + QStringList{program} + arguments);
    // Killed by the library: a program that crashed on its own (ended by another signal) did not
    // reach the point. (A crash's exit code is the signal that ended the program.)
    const bool killed = process.waitForFinished(60000) && process.exitStatus() == QProcess::CrashExit &&
                        process.exitCode() == SIGKILL;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return killed;
}

// The installer killed the first time it starts `program`.
inline bool cutOffAt(const QString& program, const QString& installer, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    return killedAt({"exec", "before", 1, QStringLiteral("/") + program}, installer, arguments, environment);
}

} // namespace norvane::installer::test
