#pragma once

// Console runs of the launcher for tests: a copy of the launcher beside the core library alone
// in a private world (with the UI library beside it the launcher would run window actors),
// the run's outcome, and the lines the script printed.

#include "launcher_world.h"
#include "printed_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

// Every run ends well within this; one that does not is killed and fails.
inline constexpr int kRunLimitMs = 60000;

struct Outcome {
    bool finished = false;
    bool crashed = true;
    int exitCode = -1;
    QString output; // the terminal's text: the log lines, as Qt's message handler writes them
};

// `screen` replaces the world's environment (one drawing on a display, say) when given; the
// launcher starts in `workingFolder` when one is given.
inline Outcome runLauncher(const LauncherWorld& world, const QString& program, const QStringList& args,
                           const std::function<QProcessEnvironment(QProcessEnvironment)>& screen = {},
                           const QString& workingFolder = QString()) {
    QProcess process;
    world.prepareProcess(process);
    if (screen)
        process.setProcessEnvironment(screen(process.processEnvironment()));
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Outcome run;
    if (!process.waitForStarted(kRunLimitMs))
        return run;
    run.finished = process.waitForFinished(kRunLimitMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.output = QString::fromUtf8(process.readAll());
    if (run.finished) {
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.exitCode = process.exitCode();
    }
    return run;
}

// A copy of the launcher in the world's program folder with the core library beside it (and its
// network part, where the test names it); the log folder is made there too, not in the build.
// Empty when the copy fails.
inline QString consoleProgram(const LauncherWorld& world) {
    const QString program = world.path(QStringLiteral("bin/norvane"));
    const QString library =
        world.path(QStringLiteral("bin/")) + QFileInfo(QStringLiteral(CORE_LIBRARY)).fileName();
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program))
        return QString();
    if (!QFile::exists(library) && !QFile::copy(QStringLiteral(CORE_LIBRARY), library))
        return QString();
#ifdef CORE_NET_LIBRARY
    // The core library's network part, which it opens from beside itself.
    const QString net =
        world.path(QStringLiteral("bin/")) + QFileInfo(QStringLiteral(CORE_NET_LIBRARY)).fileName();
    if (!QFile::exists(net) && !QFile::copy(QStringLiteral(CORE_NET_LIBRARY), net))
        return QString();
#endif
    return program;
}

