// The first window as a person sees it: the launcher runs examples/first_window.jex on a
// virtual X display (xvfb-run), a screen dump read with Pillow shows the red label where the
// form puts it, a real click on the button turns it green and prints "touched", and closing
// the window ends the process.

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

// The label's box as the screen shows it, from "x0 y0 x1 y1".
QRect box(const QString& text) {
    const QStringList v = text.split(QLatin1Char(' '));
    if (v.size() != 4)
        return QRect();
    return QRect(QPoint(v[0].toInt(), v[1].toInt()), QPoint(v[2].toInt(), v[3].toInt()));
}

TEST(FirstWindow, ShowsItsLabelAndButtonAndEndsWhenClosed) {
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
    // The button's middle, from the label's corner: label (10, 10), button (10, 50, 100, 30).
    run.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
               QStringLiteral(SCREEN_FOLDER "/first_window.sh"), QStringLiteral(NORVANE_EXECUTABLE),
               QStringLiteral(EXAMPLES_FOLDER "/first_window.jex"), out.path(), QStringLiteral("50"),
               QStringLiteral("55")});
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
    const QRect red = box(seen.value(QStringLiteral("red")));
    EXPECT_EQ(red.size(), QSize(120, 24)) << context;
    EXPECT_EQ(box(seen.value(QStringLiteral("green"))), red) << context;
    EXPECT_EQ(printed.count(QStringLiteral("touched")), 1) << context;
    EXPECT_EQ(seen.value(QStringLiteral("exit")), QStringLiteral("0")) << context;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
