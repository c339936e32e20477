// The focus highlight as a person sees it: on a virtual X display (xvfb-run) a click on a
// button whose highlight is a 3 pixel solid red border gives it the focus, and a screen dump
// read with Pillow shows red just outside the button on every side, and no red before.

#include "launcher_world.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QRect box(const QString& text) {
    const QStringList v = text.split(QLatin1Char(' '));
    if (v.size() != 4)
        return QRect();
    return QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt()));
}

TEST(FocusHighlight, AThreePixelRedFrameLiesOutsideTheFocusedButton) {
    for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing: scripts/setup installs it";
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    QProcess run;
    world.prepareProcess(run);
    run.setProcessChannelMode(QProcess::SeparateChannels);
    // The middle of the second button (30, 20, 100, 30) from the mark at the form's corner.
    run.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
               QStringLiteral(SCREEN_FOLDER "/focus_highlight.sh"), QStringLiteral(NORVANE_EXECUTABLE),
               QStringLiteral(SCREEN_FOLDER "/focus_highlight.jex"), out.path(), QStringLiteral("80"),
               QStringLiteral("35")});
    ASSERT_TRUE(run.waitForFinished(60000)) << "still running";
    QMap<QString, QString> seen;
    for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const int blank = line.indexOf(QLatin1Char(' '));
        if (blank > 0)
            seen.insert(line.left(blank), line.mid(blank + 1));
    }
    QFile log(out.filePath(QStringLiteral("run.log")));
    const QString printed = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    const std::string context = (QString::fromUtf8(run.readAllStandardError()) + printed).toStdString();

    ASSERT_NE(seen.value(QStringLiteral("window"), QStringLiteral("none")), QStringLiteral("none")) << context;
    EXPECT_EQ(seen.value(QStringLiteral("before")), QStringLiteral("none")) << context;
    // The button's 100 x 30 and 3 pixels on each side.
    EXPECT_EQ(box(seen.value(QStringLiteral("after"))).size(), QSize(106, 36)) << context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
