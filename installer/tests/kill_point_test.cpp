// The library that kills an installer at a known point of its work, and how the tests read its
// kill: only a program the library killed ended at the point, whatever else ends it.

#include "install_world.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace norvane::installer {
namespace {

using test::InstallWorld;
using test::killedAt;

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

} // namespace
} // namespace norvane::installer
