#pragma once

// A screen script of tests/screen run under xvfb-run on a virtual X display of its own: the
// "key value" lines it prints, and what the program and the script wrote, for messages.

#include "launcher_world.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

struct ScreenRun {
    bool finished = false;
    QMap<QString, QString> seen;
    // What the launcher printed into OUT_DIR/run.log.
    QString printed;
    std::string context;

    // Runs SCREEN_FOLDER/script with the launcher, the script, the output folder and the
    // arguments; waits a minute at most.
    static ScreenRun start(const LauncherWorld& world, const QTemporaryDir& out, const QString& script,
                           const QStringList& arguments) {
        ScreenRun result;
        QProcess run;
        world.prepareProcess(run);
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QStringLiteral("xvfb-run"), QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                                          QStringLiteral("-screen 0 1024x768x24"), script}
                                                  << arguments);
        result.finished = run.waitForFinished(60000);
        for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const int blank = line.indexOf(QLatin1Char(' '));
            if (blank > 0)
                result.seen.insert(line.left(blank), line.mid(blank + 1));
        }
        QFile log(out.filePath(QStringLiteral("run.log")));
        result.printed = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        result.context = (QString::fromUtf8(run.readAllStandardError()) + result.printed).toStdString();
        return result;
    }

    // The box "x0 y0 x1 y1" the script printed under the key; empty when it printed none.
    QRect box(const QString& key) const {
        const QStringList v = seen.value(key).split(QLatin1Char(' '));
        if (v.size() != 4)
            return QRect();
        return QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt()));
    }
};
