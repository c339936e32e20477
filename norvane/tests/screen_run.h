#pragma once

// A screen script of tests/screen run on a virtual X display of its own: the
// "key value" lines it prints, and what the program and the script wrote, for messages.

#include "launcher_world.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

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
    // arguments on a screen of that size, with the window manager given running there (none
    // when empty); waits `limitMs` (a minute) at most.
    static ScreenRun start(const LauncherWorld& world, const QTemporaryDir& out, const QString& script,
                           const QStringList& arguments, const QString& screen = QStringLiteral("1024x768x24"),
                           int limitMs = 60000, const QString& windowManager = QString()) {
        ScreenRun result;
        jex::test::XvfbDisplay display;
        if (!display.start(screen)) {
            result.context = "Xvfb did not come up";
            return result;
        }
        if (!windowManager.isEmpty() && !display.startWindowManager(windowManager)) {
            result.context = windowManager.toStdString() + " did not come up";
            return result;
        }
        QProcess run;
        world.prepareProcess(run);
        run.setProcessEnvironment(display.environment(run.processEnvironment()));
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(script, arguments);
        result.finished = run.waitForFinished(limitMs);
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

// What box_walk.sh saw of the box a run opened, as a person sees it: over the application's
// window, with its icon's red and its text drawn inside it, and gone once closed.
inline void expectBoxShownAndClosed(const ScreenRun& run) {
    const QRect main = run.box(QStringLiteral("main"));
    const QRect box = run.box(QStringLiteral("box"));
    ASSERT_FALSE(box.isEmpty()) << "no box: " << run.context;
    EXPECT_TRUE(main.contains(box.center())) << run.context;
    const QRect icon = run.box(QStringLiteral("icon"));
    EXPECT_FALSE(icon.isEmpty()) << run.context;
    EXPECT_TRUE(box.contains(icon)) << run.context;
    EXPECT_GT(run.seen.value(QStringLiteral("text")).toInt(), 20) << run.context;
    EXPECT_EQ(run.seen.value(QStringLiteral("boxopen")), QStringLiteral("0")) << run.context;
}

// A test of what a person sees: the tools present, a launcher world and an output folder.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " is missing: scripts/setup installs it";
        ASSERT_TRUE(world.make());
        ASSERT_TRUE(out.isValid());
    }
    ScreenRun start(const QString& script, const QString& program, const QString& source, const char* dx,
                    const char* dy) {
        return ScreenRun::start(world, out, script,
                                {program, source, out.path(), QString::fromLatin1(dx), QString::fromLatin1(dy)});
    }

    // The launcher on SCREEN_FOLDER/script under form_boxes.sh: the boxes of the colours
    // ("R G B,R G B,...") counted over the WIDTH x HEIGHT form from its green mark.
    ScreenRun formBoxes(const char* script, const char* width, const char* height, const char* colours) {
        return ScreenRun::start(world, out, QStringLiteral(SCREEN_FOLDER "/form_boxes.sh"),
                                QStringList{QStringLiteral(NORVANE_EXECUTABLE),
                                            QStringLiteral(SCREEN_FOLDER "/") + QString::fromLatin1(script),
                                            out.path(), QString::fromLatin1(width), QString::fromLatin1(height),
                                            QString::fromLatin1(colours)});
    }
    static QRect boxOf(const ScreenRun& run, const char* key) { return run.box(QString::fromLatin1(key)); }

    LauncherWorld world;
    QTemporaryDir out;
};
