// The library that kills an installer at a known point of its work, and how the tests read its
// kill: only a program the library killed ended at the point, whatever else ends it.

#include "install_world.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace norvane::installer {
namespace {

using test::InstallWorld;
using test::killedAt;
using test::ProgramRun;
using test::withTrace;

// A program that ends by a fault of its own before it reaches the point was not killed there.
TEST(KillPoint, AProgramThatCrashesOnItsOwnIsNotTakenForOneKilledAtThePoint) {
    InstallWorld world;
    ASSERT_TRUE(world.valid());
    for (const char* signal : {"SEGV", "ABRT"}) {
        const QStringList crashing{"-c", "kill -" + QString::fromLatin1(signal) + " $$"};
        QString output;
        EXPECT_FALSE(killedAt({"exec", "before", 1, "/never-started"}, "/bin/sh", crashing, world.environment(), &output))
            << signal << ": " << output.toStdString();
    }
}

// In the sanitizer tree the sanitizer starts ahead of the program and makes the folders of its
// reports (log_path) through the library's mkdir; the installer still runs to the point, having
// done what comes before it. (Elsewhere the option is nobody's.)
TEST(KillPoint, AnInstallerWhoseSanitizerWritesItsReportsToAFolderIsKilledAtThePoint) {
    InstallWorld world;
    ASSERT_TRUE(world.valid());
    QProcessEnvironment environment = world.environment();
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), options + (options.isEmpty() ? "" : ":") + "log_path=" +
                                                           world.path("reports/installer"));
    QString output;
    ASSERT_TRUE(killedAt({"rename", "after", 1, "/norvane-installer.unfinished.json"}, INSTALLER,
                         {"--silent", "-D", world.path("opt/norvane")}, environment, &output))
        << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(world.path("config/norvane-installer.unfinished.json")));
}

// The library lists each point the program passes, in its order, and kills at a point whose
// ending stands for a name made by chance.
TEST(KillPoint, ThePointsAProgramPassesAreListedAndAnEndingMayStandForANameOfChance) {
    InstallWorld world;
    ASSERT_TRUE(world.valid());
    ASSERT_TRUE(QDir().mkpath(world.path("made")));
    const QString script = ": > '" + world.path("made/file.Ab12Cd") + "' && : > '" + world.path("made/other") + "'";
    const ProgramRun run = world.run("/bin/sh", {"-c", script},
                                     withTrace(world.environment(), "/bin/sh", world.path("points")));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QFile points(world.path("points"));
    ASSERT_TRUE(points.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(points.readAll()),
              "open " + world.path("made/file.Ab12Cd") + "\nopen " + world.path("made/other") + "\n");
    ASSERT_TRUE(QFile::remove(world.path("made/file.Ab12Cd")) && QFile::remove(world.path("made/other")));
    QString output;
    ASSERT_TRUE(killedAt({"open", "after", 1, "/file.??????"}, "/bin/sh", {"-c", script}, world.environment(), &output))
        << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(world.path("made/file.Ab12Cd")));
    EXPECT_FALSE(QFileInfo::exists(world.path("made/other")));
}

} // namespace
} // namespace norvane::installer
