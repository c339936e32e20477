#pragma once

// Console runs of the launcher for tests: a copy of the launcher beside the core library alone
// in a private world (with the UI library beside it the launcher would run window actors),
// the run's outcome, and the lines the script printed.

#include "launcher_world.h"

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

// `screen` replaces the world's environment (one drawing on a display, say) when given.
inline Outcome runLauncher(const LauncherWorld& world, const QString& program, const QStringList& args,
                           const std::function<QProcessEnvironment(QProcessEnvironment)>& screen = {}) {
    QProcess process;
    world.prepareProcess(process);
    if (screen)
        process.setProcessEnvironment(screen(process.processEnvironment()));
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

// The texts that print wrote: the debug entries of the DbgLog category, without the colours,
// time, thread and actor that the terminal's line form puts around them.
inline QStringList printedLines(const QString& output) {
    static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
    static const QRegularExpression entry(
        QStringLiteral("^\\d{2,}:\\d{2}\\.\\d{3}'\\d{3} D DbgL [0-9a-f]{4} \\[[0-9a-f]{6}\\] (.*)$"));
    QStringList lines;
    for (QString line : output.split(QLatin1Char('\n'))) {
        line.remove(colour);
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            lines << m.captured(1);
    }
    return lines;
}

// A copy of the launcher in the world's program folder with the core library beside it; the
// log folder is made there too, not in the build. Empty when the copy fails.
inline QString consoleProgram(const LauncherWorld& world) {
    const QString program = world.path(QStringLiteral("bin/norvane"));
    const QString library =
        world.path(QStringLiteral("bin/")) + QFileInfo(QStringLiteral(CORE_LIBRARY)).fileName();
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(NORVANE_EXECUTABLE), program))
        return QString();
    if (!QFile::exists(library) && !QFile::copy(QStringLiteral(CORE_LIBRARY), library))
        return QString();
    return program;
}

