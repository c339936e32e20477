// Installers and maintenance tools killed at each step of their work, and what the next run of
// an installer or maintenance tool makes of what they left: exactly one complete installation
// that the desktop and the uninstall entry know, or none after a removal; no other folder of the
// product left on the disk; and the next run says what it finished. Folder names hold blanks.

#include "application.h"
#include "install_world.h"
#include "manifest.h"
#include "operations.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>
#include <unistd.h>
#include <vector>

namespace norvane::installer {
namespace {

using registry::Root;
using test::InstallWorld;
using test::KillPoint;
using test::ProgramRun;

const QString kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{46090D42-12F5-457B-8729-9684B1A1917C}";
const QStringList kFolders{"first one", "second one", "third one", "fourth one"};

// A step of a run, where it is killed, and who takes it: an installation for all users, for
// one user (one without administrator rights), or either.
struct Step {
    enum Who { Anyone, AllUsers, OneUser };
    const char* name;
    KillPoint point;
    Who who = Anyone;
};

// Every step of an installation into "second one" while "first one" holds a complete
// installation, which it replaces, in the order the installer takes them.
const Step kInstallSteps[] = {
    {"RecordOfTheRun", {"rename", "after", 1, "/norvane-installer.unfinished.json"}},
    {"FolderMade", {"mkdir", "after", 1, "/second one"}},
    {"FirstRecordInTheFolder", {"rename", "after", 1, "/second one/installation.unfinished.json"}},
    {"InTheMiddleOfTheFiles", {"open", "after", 1, "/second one/maintenancetool"}},
    {"DesktopEntryWritten", {"rename", "after", 1, "/applications/norvane.desktop"}},
    {"FileTypes", {"exec", "before", 1, "/update-mime-database"}, Step::AllUsers},
    {"DefaultPrograms", {"exec", "before", 1, "/xdg-mime"}},
    {"EventLinkModuleRegistered", {"rename", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryWritten", {"rename", "after", 2, "/registry/HKLM.ini"}, Step::AllUsers},
    {"UserRegistryWritten", {"rename", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"ManifestWritten", {"rename", "after", 1, "/second one/installation.json"}},
    {"EntriesCache", {"exec", "before", 1, "/update-desktop-database"}},
    {"ReplacedOneMarked", {"rename", "after", 1, "/first one/installation.removal.json"}},
    {"InTheMiddleOfTheReplacedFiles", {"unlink", "after", 1, "/first one/norvane"}},
    {"ReplacedToolRemoved", {"unlink", "after", 1, "/first one/maintenancetool"}},
    {"ReplacedRecordRemoved", {"unlink", "after", 1, "/first one/installation.removal.json"}},
    {"OwnRecordRemoved", {"unlink", "after", 1, "/second one/installation.unfinished.json"}},
};

// Every step of the removal of "first one" by its maintenance tool.
const Step kRemovalSteps[] = {
    {"RecordOfTheRun", {"rename", "after", 1, "/norvane-installer.unfinished.json"}},
    {"Marked", {"rename", "after", 1, "/first one/installation.removal.json"}},
    {"LogsRemoved", {"rmdir", "after", 1, "/first one/logs"}},
    {"EventLinkModuleUnregistered", {"rename", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"DesktopEntryRemoved", {"unlink", "after", 1, "/applications/norvane.desktop"}},
    {"MachineRegistryEntriesRemoved", {"rename", "after", 2, "/registry/HKLM.ini"}, Step::AllUsers},
    {"UserRegistryEntriesRemoved", {"rename", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"InTheMiddleOfTheFiles", {"unlink", "after", 1, "/first one/norvane"}},
    {"ToolRemoved", {"unlink", "after", 1, "/first one/maintenancetool"}},
    {"RecordRemoved", {"unlink", "after", 1, "/first one/installation.removal.json"}},
    {"FolderRemoved", {"rmdir", "after", 2, "/first one"}},
};

// A run of an installer into a folder, or of a maintenance tool: that of a folder, or the one
// that the uninstall entry names when `folder` is empty.
struct Launch {
    enum Kind { Install, Remove } kind;
    QString folder;
};

struct KilledRun {
    Launch run;
    KillPoint point;
};

struct Scenario {
    std::string name;
    std::vector<KilledRun> killed; // after a complete installation into "first one"
    Launch next;
    QString remains; // the one installation left, or empty for none
    bool allUsersOnly = false;
    bool perUser = false; // run by a user without administrator rights
};

// The scenario's name stands for it in the test's messages.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

Launch installInto(const char* folder) { return {Launch::Install, QString::fromUtf8(folder)}; }
Launch toolOf(const char* folder) { return {Launch::Remove, QString::fromUtf8(folder)}; }
const Launch kNamedTool{Launch::Remove, QString()};

std::string identifier(const char* text) {
    std::string name;
    for (const char* c = text; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;
    for (const Step& step : kInstallSteps) {
        const KilledRun killed{installInto("second one"), step.point};
        const std::string at = std::string("InstallKilledAt") + step.name;
        const bool allUsers = step.who == Step::AllUsers, oneUser = step.who == Step::OneUser;
        all.push_back({at + "ThenAnInstallerIntoAnotherFolder", {killed}, installInto("third one"), "third one",
                       allUsers, oneUser});
        all.push_back({at + "ThenAnInstallerIntoTheSameFolder", {killed}, installInto("second one"), "second one",
                       allUsers, oneUser});
        all.push_back({at + "ThenTheMaintenanceToolTheUninstallEntryNames", {killed}, kNamedTool, QString(), allUsers,
                       oneUser});
    }
    for (const Step& step : kRemovalSteps) {
        const KilledRun killed{toolOf("first one"), step.point};
        const std::string at = std::string("RemovalKilledAt") + step.name;
        const bool allUsers = step.who == Step::AllUsers, oneUser = step.who == Step::OneUser;
        all.push_back({at + "ThenAnInstallerIntoTheSameFolder", {killed}, installInto("first one"), "first one", allUsers,
                       oneUser});
        all.push_back({at + "ThenAnInstallerIntoAnotherFolder", {killed}, installInto("third one"), "third one",
                       allUsers, oneUser});
        // The maintenance tool goes last: until then it finishes its own removal.
        if (std::string(step.name) != "ToolRemoved" && std::string(step.name) != "RecordRemoved" &&
            std::string(step.name) != "FolderRemoved")
            all.push_back({at + "ThenItsMaintenanceToolAgain", {killed}, toolOf("first one"), QString(), allUsers,
                           oneUser});
    }
    const KilledRun desktopTaken{installInto("second one"), {"rename", "after", 1, "/applications/norvane.desktop"}};
    // Two kills in a row: the second run names what the first left, and the next one takes all.
    const KilledRun cutInTheFiles{installInto("third one"), {"open", "after", 1, "/third one/norvane"}};
    all.push_back({"TwoKilledInstallersThenAnInstallerIntoAnotherFolder", {desktopTaken, cutInTheFiles},
                   installInto("fourth one"), "fourth one"});
    all.push_back({"TwoKilledInstallersThenTheMaintenanceToolTheUninstallEntryNames", {desktopTaken, cutInTheFiles},
                   kNamedTool, QString()});
    // A kill while a run finishes what a cut-off one left.
    for (const char* point : {"/second one/maintenancetool", "/first one/norvane"}) {
        const KilledRun finishing{installInto("third one"), {"unlink", "after", 1, point}};
        const std::string where = std::string("KilledWhileTakingAway") + identifier(point);
        all.push_back({where + "ThenAnInstallerIntoTheSameFolder", {desktopTaken, finishing}, installInto("third one"),
                       "third one"});
        all.push_back({where + "ThenTheMaintenanceToolTheUninstallEntryNames", {desktopTaken, finishing}, kNamedTool,
                       QString()});
    }
    // The same for one user, as a user without administrator rights installs.
    const KilledRun removedHalf{toolOf("first one"), {"unlink", "after", 1, "/first one/norvane"}};
    all.push_back({"PerUserInstallKilledAtDesktopEntryWrittenThenAnInstallerIntoAnotherFolder", {desktopTaken},
                   installInto("third one"), "third one", false, true});
    all.push_back({"PerUserInstallKilledAtDesktopEntryWrittenThenTheMaintenanceToolTheUninstallEntryNames",
                   {desktopTaken}, kNamedTool, QString(), false, true});
    all.push_back({"PerUserRemovalKilledInTheMiddleOfTheFilesThenAnInstallerIntoTheSameFolder", {removedHalf},
                   installInto("first one"), "first one", false, true});
    all.push_back({"PerUserRemovalKilledInTheMiddleOfTheFilesThenItsMaintenanceToolAgain", {removedHalf},
                   toolOf("first one"), QString(), false, true});
    const KilledRun& removalCut = removedHalf;
    const KilledRun finishingRemoval{installInto("first one"), {"unlink", "after", 1, "/first one/libjexrt.so"}};
    all.push_back({"KilledWhileFinishingACutOffRemovalThenAnInstallerIntoTheSameFolder", {removalCut, finishingRemoval},
                   installInto("first one"), "first one"});
    all.push_back({"KilledWhileFinishingACutOffRemovalThenAnInstallerIntoAnotherFolder", {removalCut, finishingRemoval},
                   installInto("second one"), "second one"});
    return all;
}

class KilledRuns : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }
    void TearDown() override { registry::setMachineFolder(QString()); }

    QString folder(const QString& name) const { return mWorld.path("opt/" + name); }
    Root uninstallRoot() const {
        return ::geteuid() == 0 && !GetParam().perUser ? Root::LocalMachine : Root::CurrentUser;
    }

    // The program a run starts, with its arguments.
    QString program(const Launch& run) const {
        if (run.kind == Launch::Install)
            return INSTALLER;
        if (!run.folder.isEmpty())
            return folder(run.folder) + "/maintenancetool";
        mWorld.readMachineRegistryOf(folder("first one"));
        return registry::value(uninstallRoot(), kUninstall, "UninstallString").toString();
    }
    QStringList arguments(const Launch& run) const {
        return run.kind == Launch::Install ? QStringList{"--silent", "-D", folder(run.folder)} : QStringList{"--silent"};
    }

    // What the next run must say it finishes, by what the killed runs left: a removal cut off
    // while its folder still holds files, and the records of a removal or installation that
    // was cut off.
    QStringList finishingNotices(const Scenario& scenario) const {
        const auto removal = [](const QString& at) {
            return "A removal of Norvane KQ from \"" + at + "\" was cut off before it ended: this one finishes it.";
        };
        QStringList notices;
        const Launch& last = scenario.killed.back().run;
        const QDir removed(folder(last.folder));
        if (last.kind == Launch::Remove && removed.exists() && !removed.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            notices << removal(folder(last.folder));
        for (const QString& name : kFolders) {
            const QString at = folder(name);
            if (QFileInfo::exists(at + "/installation.removal.json") && !notices.contains(removal(at)))
                notices << removal(at);
            else if (QFileInfo::exists(at + "/installation.unfinished.json") && !QFileInfo::exists(at + "/installation.json"))
                notices << "An installation of Norvane KQ into \"" + at + "\" was cut off before it ended";
        }
        return notices;
    }

    // The one complete installation that the desktop, the default programs and the uninstall
    // entry know is in `name`, and no other folder of the product is left.
    void expectOnlyInstallation(const QString& name) {
        const QString prefix = folder(name);
        EXPECT_EQ(programOfEntry(mWorld.path("data/applications/norvane.desktop")), prefix + "/norvane");
        EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
        mWorld.readMachineRegistryOf(prefix);
        EXPECT_EQ(registry::value(uninstallRoot(), kUninstall, "InstallLocation"), QVariant(prefix));
        Manifest manifest;
        ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
        for (const QString& file : manifest.files)
            EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_TRUE(QFileInfo(prefix + "/maintenancetool").isExecutable());
        for (const char* record : {"installation.unfinished.json", "installation.removal.json"})
            EXPECT_FALSE(QFileInfo::exists(prefix + "/" + record)) << record;
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/norvane-installer.unfinished.json")));
        for (const QString& other : kFolders) {
            if (other != name) {
                EXPECT_FALSE(QFileInfo::exists(folder(other))) << other.toStdString();
            }
        }
    }

    void expectNothingLeft() {
        for (const QString& name : kFolders)
            mWorld.expectNothingLeftOf(folder(name));
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt")));
    }

    InstallWorld mWorld;
};

TEST_P(KilledRuns, TheNextRunLeavesOneWholeInstallationOrNone) {
    const Scenario& scenario = GetParam();
    if (scenario.allUsersOnly && ::geteuid() != 0)
        GTEST_SKIP() << "an installation for all users needs administrator rights";
    const bool handOver = scenario.perUser && ::geteuid() == 0;
    if (handOver) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", folder("first one")});
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    // A log the launcher wrote beside itself.
    ASSERT_TRUE(mWorld.write("opt/first one/logs/debug_20270102_101010_4242.log", "I started\n"));
    if (handOver) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    for (const KilledRun& killed : scenario.killed) {
        QString output;
        ASSERT_TRUE(mWorld.runKilledAt(killed.point, program(killed.run), arguments(killed.run), &output))
            << killed.point.call << " " << killed.point.when << " " << killed.point.ending.toStdString() << ": "
            << output.toStdString();
    }
    const QStringList notices = finishingNotices(scenario);
    const QString tool = program(scenario.next);
    ASSERT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
    const ProgramRun next = mWorld.run(tool, arguments(scenario.next));
    ASSERT_TRUE(next.finished);
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    for (const QString& notice : notices)
        EXPECT_TRUE(next.output.contains(notice)) << notice.toStdString() << "\n" << next.output.toStdString();
    if (scenario.remains.isEmpty()) {
        expectNothingLeft();
        return;
    }
    expectOnlyInstallation(scenario.remains);
    // It is whole, and goes as a whole.
    const ProgramRun removal = mWorld.run(folder(scenario.remains) + "/maintenancetool", {"--silent"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    expectNothingLeft();
}

// A removal killed where it takes a library that the maintenance tool loads from its folder:
// a tool that is still there starts, and finishes the removal; a tool gone first leaves the
// marker for the next installer.
TEST(KilledRemoval, AMaintenanceToolLeftBehindStillStarts) {
    InstallWorld world;
    ASSERT_TRUE(world.valid());
    const QString at = world.path("opt/first one");
    const ProgramRun first = world.run(INSTALLER, {"--silent", "-D", at});
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    QString output;
    ASSERT_TRUE(world.runKilledAt({"unlink", "after", 1, "/first one/libnorvane_com.so"}, at + "/maintenancetool",
                                  {"--silent"}, &output))
        << output.toStdString();
    if (!QFileInfo::exists(at + "/maintenancetool")) {
        EXPECT_TRUE(QFileInfo::exists(at + "/installation.removal.json"));
        return;
    }
    const ProgramRun again = world.run(at + "/maintenancetool", {"--silent"});
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    world.expectNothingLeftOf(at);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, KilledRuns, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
} // namespace norvane::installer
