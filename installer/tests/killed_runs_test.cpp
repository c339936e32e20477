// Installers and maintenance tools killed at each step of their work, and what the next run of
// an installer or maintenance tool makes of what they left: exactly one complete installation
// that the desktop and the uninstall entry know, or none after a removal; no other folder of the
// product left on the disk; and the next run says what it finished. Folder names hold blanks.

#include "application.h"
#include "install_world.h"
#include "manifest.h"
#include "operations.h"
#include "run_record.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace norvane::installer {
namespace {

using registry::Root;
using test::contents;
using test::InstallWorld;
using test::KillPoint;
using test::ProgramRun;

const QString kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{46090D42-12F5-457B-8729-9684B1A1917C}";
const QStringList kFolders{"first one", "second one", "third one", "fourth one"};
// How many times in a row a run opens a lock that it takes at once, at the most: judged, made
// again once what stood in its place is cleared away (see runCountingLockOpenings).
constexpr int kLockOpeningsAtOnce = 4;

// A step of a run, where it is killed, and who takes it: an installation for all users, for
// one user (one without administrator rights), or either.
struct Step {
    enum Who { Anyone, AllUsers, OneUser };
    const char* name;
    KillPoint point;
    Who who = Anyone;
};

// Every step of an installation into "second one" while "first one" holds a complete
// installation, which it replaces, in the order the installer takes them: each opening of a file
// for writing (the moment between its making and its first write), each move into place, each
// removal, folder and program started, and the locks. Files of one kind stand for all of it (a
// package's file, library or folder, the maintenance tool, a desktop entry, the MIME database's
// files); `Coverage` checks that no point of a run is missing here.
const Step kInstallSteps[] = {
    {"ConfigurationFolder", {"mkdir", "after", 1, "/config"}},
    {"LockMade", {"open", "after", 1, "/norvane-installer.lock"}},
    {"RecordOfTheRunOpened", {"open", "after", 1, "/norvane-installer.unfinished.json.writing"}},
    {"RecordOfTheRun", {"rename", "after", 1, "/norvane-installer.unfinished.json"}},
    {"FolderMade", {"mkdir", "after", 1, "/second one"}},
    {"FirstRecordInTheFolderOpened", {"open", "after", 1, "/second one/installation.unfinished.json.writing"}},
    {"FirstRecordInTheFolder", {"rename", "after", 1, "/second one/installation.unfinished.json"}},
    {"MachineRegistryFolder", {"mkdir", "after", 1, "/etc/norvane/registry"}, Step::AllUsers},
    {"UserRegistryFolder", {"mkdir", "after", 1, "/config/norvane/registry"}, Step::OneUser},
    {"FileOpened", {"open", "after", 1, "/second one/jex_compat.vesk.writing"}},
    {"FileInPlace", {"rename", "after", 1, "/second one/jex_compat.vesk"}},
    {"LibraryOpened", {"open", "after", 1, "/second one/libjexrt.so.writing"}},
    {"LibraryInPlace", {"rename", "after", 1, "/second one/libjexrt.so"}},
    {"ToolOpened", {"open", "after", 1, "/second one/maintenancetool.writing"}},
    {"ToolInPlace", {"rename", "after", 1, "/second one/maintenancetool"}},
    {"PackageFolderMade", {"mkdir", "after", 1, "/second one/pdfjs"}},
    {"SettingsFileOpened", {"open", "after", 1, "/second one/settings.jexconf.writing"}},
    {"SettingsFileInPlace", {"rename", "after", 1, "/second one/settings.jexconf"}},
    {"ApplicationsFolder", {"mkdir", "after", 1, "/data/applications"}},
    {"DesktopEntryOpened", {"open", "after", 1, "/applications/norvane.desktop.writing"}},
    {"DesktopEntryWritten", {"rename", "after", 1, "/applications/norvane.desktop"}},
    {"MimePackagesFolder", {"mkdir", "after", 1, "/mime/packages"}, Step::AllUsers},
    {"MimePackageOpened", {"open", "after", 1, "/mime/packages/norvane.xml.writing"}, Step::AllUsers},
    {"MimePackageWritten", {"rename", "after", 1, "/mime/packages/norvane.xml"}, Step::AllUsers},
    {"FileTypes", {"exec", "before", 1, "/update-mime-database"}, Step::AllUsers},
    {"DefaultPrograms", {"exec", "before", 1, "/xdg-mime"}},
    {"MachineRegistryOpened", {"open", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryLocked", {"open", "after", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"MachineRegistryBeingWritten", {"open", "after", 1, "/etc/norvane/registry"}, Step::AllUsers},
    {"MachineRegistryNamedInPlace", {"link", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryNamedBeside", {"link", "after", 1, "/registry/HKLM.ini.??????"}, Step::AllUsers},
    {"EventLinkModuleRegistered", {"rename", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryLockLeft", {"unlink", "before", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"MachineRegistryUnlocked", {"unlink", "after", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"MachineRegistryWritten", {"rename", "after", 2, "/registry/HKLM.ini"}, Step::AllUsers},
    {"UserRegistryOpened", {"open", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryLocked", {"open", "after", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"UserRegistryBeingWritten", {"open", "after", 1, "/config/norvane/registry"}, Step::OneUser},
    {"UserRegistryNamedInPlace", {"link", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryNamedBeside", {"link", "after", 1, "/registry/HKCU.ini.??????"}, Step::OneUser},
    {"UserRegistryWritten", {"rename", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryLockLeft", {"unlink", "before", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"UserRegistryUnlocked", {"unlink", "after", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"ManifestOpened", {"open", "after", 1, "/second one/installation.json.writing"}},
    {"ManifestWritten", {"rename", "after", 1, "/second one/installation.json"}},
    {"EntriesCache", {"exec", "before", 1, "/update-desktop-database"}},
    {"ReplacedOneMarked", {"rename", "after", 1, "/first one/installation.removal.json"}},
    {"InTheMiddleOfTheReplacedFiles", {"unlink", "after", 1, "/first one/norvane"}},
    {"ReplacedSettingsFileRemoved", {"unlink", "after", 1, "/first one/settings.jexconf"}},
    {"ReplacedToolRemoved", {"unlink", "after", 1, "/first one/maintenancetool"}},
    {"ReplacedLibraryRemoved", {"unlink", "after", 1, "/first one/libjexrt.so"}},
    {"ReplacedPackageFolderRemoved", {"rmdir", "after", 1, "/first one/pdfjs/build"}},
    {"ParentFolderKept", {"rmdir", "after", 1, "/opt"}},
    {"ReplacedRecordRemoved", {"unlink", "after", 1, "/first one/installation.removal.json"}},
    {"ReplacedFolderRemoved", {"rmdir", "after", 2, "/first one"}},
    {"OwnFolderKept", {"rmdir", "after", 1, "/second one"}},
    {"OwnRecordRemoved", {"unlink", "after", 1, "/second one/installation.unfinished.json"}},
    {"RunRecordRemoved", {"unlink", "after", 1, "/norvane-installer.unfinished.json"}},
    {"LockLeft", {"unlink", "before", 1, "/norvane-installer.lock"}},
    {"LockRemoved", {"unlink", "after", 1, "/norvane-installer.lock"}},
};

// The steps that only an installation into a world without one takes: the folders above its
// own, the registry's and the MIME database's, made anew.
const Step kFirstInstallSteps[] = {
    {"ParentFolderMade", {"mkdir", "after", 1, "/opt"}},
    {"MachineConfigurationFolderMade", {"mkdir", "after", 1, "/opt/etc"}, Step::AllUsers},
    {"MachineRegistryParentMade", {"mkdir", "after", 1, "/etc/norvane"}, Step::AllUsers},
    {"UserRegistryParentMade", {"mkdir", "after", 1, "/config/norvane"}, Step::OneUser},
    {"MimeDatabaseMade", {"mkdir", "after", 1, "/data/mime"}, Step::AllUsers},
};

// Every step of the removal of "first one" by its maintenance tool, as above. The tool goes
// after the other files of the installation but for the libraries it loads, and the steps after
// it leave none to start again.
const Step kRemovalSteps[] = {
    {"ConfigurationFolder", {"mkdir", "after", 1, "/config"}},
    {"LockMade", {"open", "after", 1, "/norvane-installer.lock"}},
    {"RecordOfTheRunOpened", {"open", "after", 1, "/norvane-installer.unfinished.json.writing"}},
    {"RecordOfTheRun", {"rename", "after", 1, "/norvane-installer.unfinished.json"}},
    {"Marked", {"rename", "after", 1, "/first one/installation.removal.json"}},
    {"LogRemoved", {"unlink", "after", 1, "/first one/logs/debug_20270102_101010_4242.log"}},
    {"LogsRemoved", {"rmdir", "after", 1, "/first one/logs"}},
    {"MachineRegistryFolder", {"mkdir", "after", 1, "/etc/norvane/registry"}, Step::AllUsers},
    {"MachineRegistryOpened", {"open", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryLocked", {"open", "after", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"MachineRegistryBeingWritten", {"open", "after", 1, "/etc/norvane/registry"}, Step::AllUsers},
    {"MachineRegistryNamedInPlace", {"link", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryNamedBeside", {"link", "after", 1, "/registry/HKLM.ini.??????"}, Step::AllUsers},
    {"EventLinkModuleUnregistered", {"rename", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryLockLeft", {"unlink", "before", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"MachineRegistryUnlocked", {"unlink", "after", 1, "/registry/HKLM.ini.lock"}, Step::AllUsers},
    {"AssociationsOpened", {"open", "after", 1, "/config/mimeapps.list.writing"}, Step::AllUsers},
    {"AssociationsWritten", {"rename", "after", 1, "/config/mimeapps.list"}, Step::AllUsers},
    {"AssociationsRemoved", {"unlink", "after", 1, "/config/mimeapps.list"}},
    {"MimePackageRemoved", {"unlink", "after", 1, "/mime/packages/norvane.xml"}, Step::AllUsers},
    {"InTheMiddleOfTheMimeDatabase", {"unlink", "after", 1, "/mime/mime.cache"}, Step::AllUsers},
    {"MimePackagesFolderRemoved", {"rmdir", "after", 1, "/mime/packages"}, Step::AllUsers},
    {"MimeDatabaseFolderRemoved", {"rmdir", "after", 1, "/mime/application"}, Step::AllUsers},
    {"MimeDatabaseRemoved", {"rmdir", "after", 1, "/data/mime"}, Step::AllUsers},
    {"DesktopEntryRemoved", {"unlink", "after", 1, "/applications/norvane.desktop"}},
    {"MachineRegistryEntriesRemoved", {"rename", "after", 2, "/registry/HKLM.ini"}, Step::AllUsers},
    {"UserRegistryFolder", {"mkdir", "after", 1, "/config/norvane/registry"}, Step::OneUser},
    {"UserRegistryOpened", {"open", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryLocked", {"open", "after", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"UserRegistryBeingWritten", {"open", "after", 1, "/config/norvane/registry"}, Step::OneUser},
    {"UserRegistryNamedInPlace", {"link", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryNamedBeside", {"link", "after", 1, "/registry/HKCU.ini.??????"}, Step::OneUser},
    {"UserRegistryEntriesRemoved", {"rename", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryLockLeft", {"unlink", "before", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"UserRegistryUnlocked", {"unlink", "after", 1, "/registry/HKCU.ini.lock"}, Step::OneUser},
    {"InTheMiddleOfTheFiles", {"unlink", "after", 1, "/first one/norvane"}},
    {"SettingsFileRemoved", {"unlink", "after", 1, "/first one/settings.jexconf"}},
    {"LibraryRemoved", {"unlink", "after", 1, "/first one/libjexrt.so"}},
    {"ToolRemoved", {"unlink", "after", 1, "/first one/maintenancetool"}},
    {"ToolsLibraryRemoved", {"unlink", "after", 1, "/first one/libjexbase.so"}},
    {"PackageFolderRemoved", {"rmdir", "after", 1, "/first one/pdfjs/build"}},
    {"ParentFolderKept", {"rmdir", "after", 1, "/opt"}},
    {"MachineRegistryRemoved", {"unlink", "after", 1, "/registry/HKLM.ini"}, Step::AllUsers},
    {"MachineRegistryFolderRemoved", {"rmdir", "after", 1, "/etc/norvane/registry"}},
    {"MachineRegistryParentRemoved", {"rmdir", "after", 1, "/etc/norvane"}, Step::AllUsers},
    {"MachineConfigurationFolderRemoved", {"rmdir", "after", 1, "/opt/etc"}, Step::AllUsers},
    {"UserRegistryRemoved", {"unlink", "after", 1, "/registry/HKCU.ini"}, Step::OneUser},
    {"UserRegistryFolderRemoved", {"rmdir", "after", 1, "/config/norvane/registry"}},
    {"UserRegistryParentRemoved", {"rmdir", "after", 1, "/config/norvane"}, Step::OneUser},
    {"RecordRemoved", {"unlink", "after", 1, "/first one/installation.removal.json"}},
    {"EntriesCacheRemoved", {"unlink", "after", 1, "/applications/mimeinfo.cache"}},
    {"ApplicationsFolderRemoved", {"rmdir", "after", 1, "/data/applications"}},
    {"FolderRemoved", {"rmdir", "after", 2, "/first one"}},
    {"RunRecordRemoved", {"unlink", "after", 1, "/norvane-installer.unfinished.json"}},
    {"LockLeft", {"unlink", "before", 1, "/norvane-installer.lock"}},
    {"LockRemoved", {"unlink", "after", 1, "/norvane-installer.lock"}},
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
    std::vector<KilledRun> killed; // after a complete installation into "first one", unless `first`
    Launch next;
    QString remains; // the one installation left, or empty for none
    bool allUsersOnly = false;
    bool perUser = false; // run by a user without administrator rights
    bool first = false;   // the killed run is the first installation, where there was none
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
    for (const Step& step : kFirstInstallSteps) {
        const KilledRun killed{installInto("second one"), step.point};
        const std::string at = std::string("FirstInstallKilledAt") + step.name;
        const bool allUsers = step.who == Step::AllUsers, oneUser = step.who == Step::OneUser;
        all.push_back({at + "ThenAnInstallerIntoAnotherFolder", {killed}, installInto("third one"), "third one",
                       allUsers, oneUser, true});
        all.push_back({at + "ThenAnInstallerIntoTheSameFolder", {killed}, installInto("second one"), "second one",
                       allUsers, oneUser, true});
    }
    bool toolLeft = true;
    for (const Step& step : kRemovalSteps) {
        const KilledRun killed{toolOf("first one"), step.point};
        const std::string at = std::string("RemovalKilledAt") + step.name;
        const bool allUsers = step.who == Step::AllUsers, oneUser = step.who == Step::OneUser;
        all.push_back({at + "ThenAnInstallerIntoTheSameFolder", {killed}, installInto("first one"), "first one", allUsers,
                       oneUser});
        all.push_back({at + "ThenAnInstallerIntoAnotherFolder", {killed}, installInto("third one"), "third one",
                       allUsers, oneUser});
        // Until the maintenance tool goes, it finishes its own removal.
        toolLeft = toolLeft && std::string(step.name) != "ToolRemoved";
        if (toolLeft)
            all.push_back({at + "ThenItsMaintenanceToolAgain", {killed}, toolOf("first one"), QString(), allUsers,
                           oneUser});
    }
    const KilledRun desktopTaken{installInto("second one"), {"rename", "after", 1, "/applications/norvane.desktop"}};
    // Two kills in a row: the second run names what the first left, and the next one takes all.
    const KilledRun cutInTheFiles{installInto("third one"), {"open", "after", 1, "/third one/norvane.writing"}};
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

// The program run in the world, and how many times in a row, at the most, it opened one
// lock (a path ending in ".lock") for writing without removing it between. A lock taken at once
// is opened a few times at most (judged, made again once what stood in its place is gone) before
// its taker removes it; QSettings, waiting without a word for one left behind, opens it again
// and again, ten times in its half minute.
// What the run waited for is seen in what it did, whatever the machine's load.
ProgramRun runCountingLockOpenings(const InstallWorld& world, const QString& program, const QStringList& arguments,
                                   int* inARow) {
    const QString list = world.path("lock-trace.txt");
    QFile::remove(list);
    const ProgramRun run = world.runTraced(program, arguments, list);
    QHash<QByteArray, int> opened;
    *inARow = 0;
    for (const QByteArray& line : contents(list).split('\n')) {
        const int blank = line.indexOf(' ');
        const QByteArray call = line.left(blank), path = line.mid(blank + 1);
        if (blank < 0 || !path.endsWith(".lock"))
            continue;
        if (call == "unlink")
            opened.remove(path);
        else if (call == "open")
            *inARow = std::max(*inARow, ++opened[path]);
    }
    QFile::remove(list);
    return run;
}

// Runs of installers and maintenance tools in a world of their own, and what they leave.
class WorldRuns {
protected:
    explicit WorldRuns(bool perUser = false) : mPerUser(perUser) {}
    ~WorldRuns() { registry::setMachineFolder(QString()); }

    QString folder(const QString& name) const { return mWorld.path("opt/" + name); }
    Root uninstallRoot() const { return ::geteuid() == 0 && !mPerUser ? Root::LocalMachine : Root::CurrentUser; }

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

    // Nothing of a write or lock of a killed run is left anywhere: no file beside the one it
    // was writing (the registry's under a name of chance), and no lock.
    void expectNoWriteLeft() {
        for (QDirIterator it(mWorld.path(""), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            static const QRegularExpression chance("\\.ini\\.[A-Za-z0-9]{6}$");
            EXPECT_FALSE(file.endsWith(".writing") || file.endsWith(".lock") || file.endsWith(".rmlock") ||
                         chance.match(file).hasMatch())
                << file.toStdString();
        }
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
    bool mPerUser;
};

class KilledRuns : public ::testing::TestWithParam<Scenario>, protected WorldRuns {
protected:
    KilledRuns() : WorldRuns(GetParam().perUser) {}
    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }

    // What the next run must say it finishes, by what the killed runs left: a removal cut off
    // while its folder still holds files, and the records of a removal or installation that
    // was cut off.
    QStringList finishingNotices(const Scenario& scenario) const {
        const auto removal = [](const QString& at) {
            return "A removal of Norvane KQ from \"" + at + "\" was cut off before it ended: this one finishes it.";
        };
        QStringList notices;
        // A removal that had begun: its record of the run was written, and its folder holds files.
        const Launch& last = scenario.killed.back().run;
        const QDir removed(folder(last.folder));
        RunRecord begun;
        if (last.kind == Launch::Remove && begun.load() && begun.action == RunRecord::Remove && removed.exists() &&
            !removed.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            notices << removal(folder(last.folder));
        for (const QString& name : kFolders) {
            const QString at = folder(name);
            if (QFileInfo::exists(at + "/installation.removal.json") && !notices.contains(removal(at)))
                notices << removal(at);
            else if ((QFileInfo::exists(at + "/installation.unfinished.json") ||
                      QFileInfo::exists(at + "/installation.unfinished.json.writing")) &&
                     !QFileInfo::exists(at + "/installation.json"))
                notices << "An installation of Norvane KQ into \"" + at + "\" was cut off before it ended";
        }
        // The locks the killed run held, taken over at once.
        const QString lock = mWorld.path("config/norvane-installer.lock");
        if (QFileInfo::exists(lock))
            notices << "The lock \"" + lock + "\" that keeps two installers apart was left by one that was cut off (";
        for (const char* registry : {"opt/etc/norvane/registry/HKLM.ini.lock", "config/norvane/registry/HKCU.ini.lock"})
            if (QFileInfo::exists(mWorld.path(registry)))
                notices << "The registry's lock \"" + mWorld.path(registry) + "\" was left by a writer that was cut off (";
        return notices;
    }

};

TEST_P(KilledRuns, TheNextRunLeavesOneWholeInstallationOrNone) {
    const Scenario& scenario = GetParam();
    if (scenario.allUsersOnly && ::geteuid() != 0)
        GTEST_SKIP() << "an installation for all users needs administrator rights";
    const bool handOver = scenario.perUser && ::geteuid() == 0;
    if (handOver) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    if (!scenario.first) {
        const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", folder("first one")});
        ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
        // A log the launcher wrote beside itself.
        ASSERT_TRUE(mWorld.write("opt/first one/logs/debug_20270102_101010_4242.log", "I started\n"));
        if (handOver) {
            ASSERT_TRUE(mWorld.handToNobody());
        }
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
    int lockOpenings = 0;
    const ProgramRun next = runCountingLockOpenings(mWorld, tool, arguments(scenario.next), &lockOpenings);
    ASSERT_TRUE(next.finished);
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    // A lock left behind holds up no one: QSettings waits half a minute without a word for one
    // it does not take for its holder's.
    EXPECT_LE(lockOpenings, kLockOpeningsAtOnce) << next.output.toStdString();
    for (const QString& notice : notices)
        EXPECT_TRUE(next.output.contains(notice)) << notice.toStdString() << "\n" << next.output.toStdString();
    expectNoWriteLeft();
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

// The administrator's file that a cut-off run was writing, left empty or cut short (as
// installers that wrote it in place left it when they were killed in its midst), is that run's
// own and no edit: the run that finishes the installation puts the package's own in its place
// and keeps nothing beside it, and so does every later one.
TEST(KilledInstallation, ASettingsFileItWasWritingIsItsOwnEmptyOrCutShort) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "cut short");
        InstallWorld world;
        ASSERT_TRUE(world.valid());
        const QString at = world.path("opt/norvane");
        const QStringList arguments{"--silent", "-D", at};
        ASSERT_TRUE(world.runKilledAt({"exec", "before", 1, "/xdg-mime"}, INSTALLER, arguments));
        QFile settings(at + "/settings.jexconf");
        ASSERT_TRUE(settings.resize(empty ? 0 : settings.size() / 2));
        for (const char* run : {"the one that finishes it", "a later one"}) {
            SCOPED_TRACE(run);
            const ProgramRun next = world.run(INSTALLER, arguments);
            ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
            EXPECT_FALSE(next.output.contains("has been edited")) << next.output.toStdString();
            EXPECT_FALSE(QFileInfo::exists(at + "/settings.jexconf.new"));
            EXPECT_EQ(contents(at + "/settings.jexconf"), contents(PACKAGE_SETTINGS));
        }
        ASSERT_EQ(world.run(at + "/maintenancetool", {"--silent"}).exitCode, 0);
        world.expectNothingLeftOf(at);
        registry::setMachineFolder(QString());
    }
}

// An edited administrator's file that a cut-off reinstallation kept, with the package's own
// beside it, is still the administrator's for the run that finishes it.
TEST(KilledInstallation, AnEditedSettingsFileThatItKeptStaysKept) {
    InstallWorld world;
    ASSERT_TRUE(world.valid());
    const QString at = world.path("opt/norvane");
    const QStringList arguments{"--silent", "-D", at};
    ASSERT_EQ(world.run(INSTALLER, arguments).exitCode, 0);
    const QByteArray edited = "app.login.startup_url = \"https://example.org/\";\n";
    ASSERT_TRUE(world.write("opt/norvane/settings.jexconf", edited));
    ASSERT_TRUE(world.runKilledAt({"open", "after", 1, "/norvane/installation.json.writing"}, INSTALLER, arguments));
    const ProgramRun next = world.run(INSTALLER, arguments);
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("\"" + at + "/settings.jexconf\" has been edited: it is kept"))
        << next.output.toStdString();
    EXPECT_EQ(contents(at + "/settings.jexconf"), edited);
    EXPECT_EQ(contents(at + "/settings.jexconf.new"), contents(PACKAGE_SETTINGS));
    ASSERT_EQ(world.run(at + "/maintenancetool", {"--silent"}).exitCode, 0);
    registry::setMachineFolder(QString());
}

// The lock table: what may stand in the place of a lock that no process holds (left by a crash,
// by a person or by another program), and what the next installer or maintenance tool makes of
// it. Where the user may remove it, it is taken over at once and said; else the run ends at once,
// before it changes anything, with words that name the path and say what to do, and once that is
// done the next run is whole. No row waits, and none is silent. A run killed just after it
// cleared such a thing away leaves the next one nothing to wait for either.
enum class LockOf { Installers, UserRegistry, MachineRegistry };

struct LockThing {
    enum Kind { EmptyFolder, FolderOfFiles, DanglingLink, LinkToAFile, UnreadableFile, NamedPipe, Socket,
                AnotherUsersFile, AnotherUsersUnreadableFile } kind;
    const char* name;
    bool takenOver;
    // What the run says of it, after the lock's path; the registry's words where they differ.
    const char* said;
    const char* saidOfRegistry = nullptr;
    // How the run clears it away (a kill point), if it does.
    const char* clearedBy = nullptr;
    // Only a run that is not the super-user's can be kept from a file.
    bool notForRoot = false;
};

const LockThing kLockThings[] = {
    {LockThing::EmptyFolder, "AnEmptyFolder", true, " was held by no one (it was an empty folder)",
     " was held by no writer (it was an empty folder)", "rmdir"},
    {LockThing::FolderOfFiles, "AFolderOfFiles", false,
     " cannot be taken: it is a folder that holds files, which is never removed here: move it away or remove it, "
     "then try again; nothing was changed"},
    {LockThing::DanglingLink, "ADanglingLink", true,
     " was held by no one (it was a symbolic link to \"nowhere/at/all\", which does not exist)",
     " was held by no writer (it was a symbolic link to \"nowhere/at/all\", which does not exist)", "unlink"},
    {LockThing::LinkToAFile, "ALinkToAFile", true, " was held by no one (it was a symbolic link to \"",
     " was held by no writer (it was a symbolic link to \"", "unlink"},
    {LockThing::UnreadableFile, "AFileOfTheUsersOwnOfMode000", true,
     " was held by no one (it was a file that this user could not read (mode 000), which is made 600 again; it is "
     "empty)",
     " was held by no writer (it was a file that this user could not read (mode 000), which is made 600 again)", nullptr,
     true},
    {LockThing::NamedPipe, "ANamedPipe", true, " was held by no one (it was a named pipe)",
     " was held by no writer (it was a named pipe)", "unlink"},
    {LockThing::Socket, "ASocket", true, " was held by no one (it was a socket)",
     " was held by no writer (it was a socket)", "unlink"},
    {LockThing::AnotherUsersFile, "AFileOfTheSuperUser", true,
     " was held by no one (it was a file of user root that this user may not write, which is removed (it is empty))",
     " was left by a writer that was cut off (it is empty)", "unlink", true},
    {LockThing::AnotherUsersUnreadableFile, "AnUnreadableFileOfTheSuperUser", false,
     " cannot be taken: it is a file of user root that this user can neither read nor write (mode 000), so whether "
     "its holder still runs cannot be told: if none runs, remove it, then try again; nothing was changed",
     nullptr, nullptr, true},
};

struct LockCase {
    std::string name;
    LockOf lock;
    const LockThing* thing;
    Launch::Kind next;
    bool killed = false; // a run is killed just after it cleared the thing away
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

std::vector<LockCase> lockCases() {
    std::vector<LockCase> all;
    const std::pair<LockOf, const char*> locks[] = {{LockOf::Installers, "TheInstallersLock"},
                                                    {LockOf::UserRegistry, "TheUsersRegistryLock"},
                                                    {LockOf::MachineRegistry, "TheMachinesRegistryLock"}};
    for (const auto& [lock, lockName] : locks)
        for (const LockThing& thing : kLockThings)
            for (const Launch::Kind next : {Launch::Install, Launch::Remove}) {
                const std::string name = std::string(lockName) + "As" + thing.name +
                                         (next == Launch::Install ? "ThenAnInstallerIntoItsFolder" : "ThenItsMaintenanceTool");
                all.push_back({name, lock, &thing, next});
                if (thing.clearedBy)
                    all.push_back({std::string(lockName) + "As" + thing.name +
                                       (next == Launch::Install ? "ClearedByAKilledInstallerThenAnother"
                                                                : "ClearedByAKilledMaintenanceToolThenItAgain"),
                                   lock, &thing, next, true});
            }
    return all;
}

class LeftLocks : public ::testing::TestWithParam<LockCase>, protected WorldRuns {
protected:
    LeftLocks() : WorldRuns(GetParam().lock != LockOf::MachineRegistry) {}
    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }

    QString lockPath() const {
        switch (GetParam().lock) {
        case LockOf::Installers:
            return mWorld.path("config/norvane-installer.lock");
        case LockOf::UserRegistry:
            return mWorld.path("config/norvane/registry/HKCU.ini.lock");
        case LockOf::MachineRegistry:
            break;
        }
        return folder("etc/norvane/registry/HKLM.ini.lock");
    }

    // Puts the thing in the lock's place, the running user's own unless it is another's.
    bool plant(const LockThing& thing, const QString& lock, bool nobodys) const {
        const QByteArray path = QFile::encodeName(lock);
        bool made = false;
        switch (thing.kind) {
        case LockThing::EmptyFolder:
            made = QDir().mkdir(lock);
            break;
        case LockThing::FolderOfFiles:
            made = QDir().mkdir(lock) && mWorld.write(QDir(mWorld.path("")).relativeFilePath(lock + "/notes.txt"), "mine");
            break;
        case LockThing::DanglingLink:
            made = ::symlink("nowhere/at/all", path.constData()) == 0;
            break;
        case LockThing::LinkToAFile:
            made = mWorld.write("home/kept.txt", "mine") &&
                   ::symlink(QFile::encodeName(mWorld.path("home/kept.txt")).constData(), path.constData()) == 0;
            break;
        case LockThing::UnreadableFile:
        case LockThing::AnotherUsersUnreadableFile:
            made = QFile(lock).open(QIODevice::WriteOnly) && ::chmod(path.constData(), 0) == 0;
            break;
        case LockThing::NamedPipe:
            made = ::mkfifo(path.constData(), 0600) == 0;
            break;
        case LockThing::Socket: {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            made = socket >= 0 && path.size() < int(sizeof address.sun_path) &&
                   (std::strcpy(address.sun_path, path.constData()),
                    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
            if (socket >= 0)
                ::close(socket);
            break;
        }
        case LockThing::AnotherUsersFile:
            made = QFile(lock).open(QIODevice::WriteOnly);
            break;
        }
        if (!made || !nobodys || thing.kind == LockThing::AnotherUsersFile ||
            thing.kind == LockThing::AnotherUsersUnreadableFile)
            return made;
        const passwd* nobody = ::getpwnam("nobody");
        return nobody && ::lchown(path.constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    }

    // What a person does when told: the thing goes.
    static void removeThing(const QString& lock) {
        if (QFileInfo(lock).isDir() && !QFileInfo(lock).isSymLink())
            QDir(lock).removeRecursively();
        else
            ::unlink(QFile::encodeName(lock).constData());
    }
};

TEST_P(LeftLocks, AreTakenOverAtOnceOrTheRunEndsAtOnceSayingWhatToDo) {
    const LockCase& c = GetParam();
    const bool machine = c.lock == LockOf::MachineRegistry;
    if (machine && ::geteuid() != 0)
        GTEST_SKIP() << "an installation for all users needs administrator rights";
    // The super-user installs for all users; one user's runs are the unprivileged user's.
    const bool nobodys = !machine && ::geteuid() == 0;
    if (machine && c.thing->notForRoot)
        GTEST_SKIP() << "the super-user may open any file";
    if (nobodys) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", folder("first one")});
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    const QString lock = lockPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock).path()));
    if (nobodys) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    ASSERT_TRUE(plant(*c.thing, lock, nobodys)) << lock.toStdString();
    const Launch next = c.next == Launch::Install ? installInto("first one") : toolOf("first one");
    if (c.killed) {
        QString output;
        ASSERT_TRUE(mWorld.runKilledAt({c.thing->clearedBy, "after", 1, "/" + QFileInfo(lock).fileName()},
                                       program(next), arguments(next), &output))
            << output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock) || QFileInfo(lock).isSymLink());
    }
    int lockOpenings = 0;
    const ProgramRun run = runCountingLockOpenings(mWorld, program(next), arguments(next), &lockOpenings);
    ASSERT_TRUE(run.finished);
    EXPECT_LE(lockOpenings, kLockOpeningsAtOnce) << run.output.toStdString();
    if (!c.killed) {
        const bool installers = c.lock == LockOf::Installers;
        const QString words = QString::fromUtf8(!installers && c.thing->saidOfRegistry ? c.thing->saidOfRegistry
                                                                                       : c.thing->said);
        const QString name = "lock \"" + lock + "\"" + (installers ? " that keeps two installers apart" : "");
        EXPECT_TRUE(run.output.contains(name + words))
            << words.toStdString() << "\n" << run.output.toStdString();
    }
    if (!c.thing->takenOver) {
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        expectOnlyInstallation("first one");
        removeThing(lock);
        const ProgramRun again = mWorld.run(program(next), arguments(next));
        ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    } else {
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
    expectNoWriteLeft();
    if (c.thing->kind == LockThing::LinkToAFile) {
        EXPECT_EQ(contents(mWorld.path("home/kept.txt")), "mine");
        QFile::remove(mWorld.path("home/kept.txt"));
    }
    if (c.next == Launch::Install) {
        expectOnlyInstallation("first one");
        const ProgramRun removal = mWorld.run(folder("first one") + "/maintenancetool", {"--silent"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    }
    expectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftLocks, ::testing::ValuesIn(lockCases()),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

// A lock that a cut-off writer left in a folder of the registry that this user may not write:
// the user's own file, which only the folder keeps where it is. The run ends at once, saying
// that the folder is what keeps it and what to do (as whom to remove the lock only where that
// is another user); once the user may write the folder again, the next run takes the lock over.
TEST(LeftLockInAFolderTheUserMayNotWrite, IsSaidToBeKeptByTheFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the super-user can give a folder of this user's to another";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The folder another user's, or the user's own but closed to writing: only another user is
    // who to remove the lock as.
    const struct {
        const char* owner;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        const char* what;
    } cases[] = {
        {"root", 0, 0, 0755, "remove it as user root or an administrator, or let this user write the folder, then try again"},
        {"the user", nobody->pw_uid, nobody->pw_gid, 0555,
         "let this user write the folder, which is its own, or remove it as an administrator, then try again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        InstallWorld world;
        ASSERT_TRUE(world.valid());
        ASSERT_TRUE(world.handToNobody());
        const QString at = world.path("opt/first one");
        const ProgramRun first = world.run(INSTALLER, {"--silent", "-D", at});
        ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
        const QString registry = world.path("config/norvane/registry");
        const QString lock = registry + "/HKCU.ini.lock";
        ASSERT_TRUE(world.write("config/norvane/registry/HKCU.ini.lock", QByteArray()));
        const QByteArray lockPath = QFile::encodeName(lock), folderPath = QFile::encodeName(registry);
        // Left long ago, by a writer of the user's own.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.constData(), times, 0), 0);
        ASSERT_EQ(::chown(lockPath.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(folderPath.constData(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(folderPath.constData(), c.mode), 0);
        int lockOpenings = 0;
        const ProgramRun refused = runCountingLockOpenings(world, at + "/maintenancetool", {"--silent"}, &lockOpenings);
        ASSERT_TRUE(refused.finished);
        EXPECT_LE(lockOpenings, kLockOpeningsAtOnce);
        EXPECT_NE(refused.exitCode, 0) << refused.output.toStdString();
        EXPECT_TRUE(refused.output.contains("the registry's lock \"" + lock + "\" cannot be taken: it is a file in the "
                                            "folder \"" + registry + "\", which this user may not write (Permission "
                                            "denied), so this user may not remove it: " + c.what + "; nothing was changed"))
            << refused.output.toStdString();
        EXPECT_TRUE(QFileInfo(at + "/maintenancetool").isExecutable());
        ASSERT_EQ(::chown(folderPath.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(folderPath.constData(), 0755), 0);
        const ProgramRun again = world.run(at + "/maintenancetool", {"--silent"});
        ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
        world.expectNothingLeftOf(at);
    }
}

// Where a run may be cut: the points that the kill-point library lists as the program passes
// them, a kind each (the same for every file of one kind, as the tables take them).
class Coverage : public ::testing::Test {
protected:
    struct Point {
        QString call;
        QString path;
    };

    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }
    void TearDown() override { registry::setMachineFolder(QString()); }

    QString folder(const QString& name) const { return mWorld.path("opt/" + name); }

    // The points that a run passes, in their order; the paths outside the world are the
    // runtime's private folder, which every program of the product makes and keeps.
    std::vector<Point> traced(const QString& program, const QStringList& arguments, const QString& name) {
        const QString list = mWorld.path(name);
        const ProgramRun run = mWorld.runTraced(program, arguments, list);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QFile file(list);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<Point> points;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int blank = line.indexOf(' ');
            if (blank < 0)
                continue;
            const Point point{QString::fromUtf8(line.left(blank)), QString::fromUtf8(line.mid(blank + 1))};
            if (point.call == "exec" || point.path.startsWith(mWorld.path("")))
                points.push_back(point);
        }
        file.remove();
        return points;
    }

    // The installation in "first one", and what its files are.
    void installFirst() {
        const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", folder("first one")});
        ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
        learnFiles("first one");
    }

    // What the files of the installation in `name` are.
    void learnFiles(const QString& name) {
        Manifest manifest;
        ASSERT_TRUE(manifest.load(folder(name) + "/installation.json"));
        for (const QString& file : manifest.files) {
            const QString relative = QDir(folder(name)).relativeFilePath(file);
            mPackageFiles << relative;
            for (QString at = QFileInfo(relative).path(); at != "."; at = QFileInfo(at).path())
                mPackageFolders << at;
        }
    }

    // The kind of a point's path: the path in the world, but for the files and folders of one
    // kind.
    QString kindOf(const Point& point) const {
        if (point.call == "exec")
            return QFileInfo(point.path).fileName();
        QString path = point.path.mid(mWorld.path("").size());
        for (const QString& name : kFolders) {
            const QString prefix = "/opt/" + name + "/";
            if (!path.startsWith(prefix))
                continue;
            QString inner = path.mid(prefix.size()), suffix;
            for (const char* ending : {".writing", ".new"})
                if (inner.endsWith(ending)) {
                    inner.chop(int(qstrlen(ending)));
                    suffix.prepend(ending);
                }
            static const QRegularExpression library("\\.so(\\.\\d+)*$");
            if (inner == "maintenancetool" || inner == "settings.jexconf")
                ;
            else if (mPackageFiles.contains(inner))
                inner = library.match(inner).hasMatch() ? "<library>" : "<file>";
            else if (mPackageFolders.contains(inner))
                inner = "<folder>";
            return prefix + inner + suffix;
        }
        // The registry's new file under a name of chance (QSaveFile's) as it is put in place.
        static const QRegularExpression chance("^(.*\\.ini)\\.[A-Za-z0-9]{6}$");
        if (chance.match(path).hasMatch())
            return path.replace(chance, "\\1.<chance>");
        static const QRegularExpression database("^/data/mime/(?!packages(/|$)).+");
        if (database.match(path).hasMatch())
            return "/data/mime/<database>";
        static const QRegularExpression entry("^/data/applications/[^/]+\\.desktop");
        return path.replace(entry, "/data/applications/<entry>");
    }

    // The points of the run where a step kills.
    std::vector<Point> killedAt(const std::vector<Point>& points, const Step& step) const {
        std::vector<Point> hit;
        int seen = 0;
        for (const Point& point : points)
            if (point.call == QLatin1String(step.point.call) && test::endsLike(point.path, step.point.ending) &&
                ++seen == step.point.nth)
                hit.push_back(point);
        return hit;
    }
    static bool onTheRoad(const Step& step, Step::Who road) { return step.who == Step::Anyone || step.who == road; }

    // Each point of the run has a step in the tables that kills there, or at a point of the same
    // kind: just after an opening (before its first write), a move, a link, a removal or a
    // folder, and just before a program starts.
    void expectCovered(const std::vector<Point>& points, const std::vector<Step>& steps, Step::Who road) {
        ASSERT_FALSE(points.empty());
        QSet<QString> killed;
        for (const Step& step : steps) {
            if (!onTheRoad(step, road))
                continue;
            for (const Point& point : killedAt(points, step))
                killed << point.call + " " + kindOf(point);
        }
        QSet<QString> missing;
        for (const Point& point : points) {
            const QString kind = point.call + " " + kindOf(point);
            if (!killed.contains(kind))
                missing << kind + "   (" + point.path + ")";
        }
        QStringList sorted = missing.values();
        sorted.sort();
        EXPECT_TRUE(sorted.isEmpty()) << "no step kills at:\n" << sorted.join("\n").toStdString();
    }

    // Each step of the road is a point of the run.
    template <std::size_t N>
    void expectMet(const std::vector<Point>& points, const Step (&steps)[N], Step::Who road) {
        for (const Step& step : steps) {
            if (onTheRoad(step, road)) {
                EXPECT_FALSE(killedAt(points, step).empty()) << step.name << " is no point of the run";
            }
        }
    }

    // The road that the runs of this user take.
    static Step::Who road() { return ::geteuid() == 0 ? Step::AllUsers : Step::OneUser; }

    InstallWorld mWorld;
    QSet<QString> mPackageFiles, mPackageFolders;
};

template <std::size_t N>
std::vector<Step> table(const Step (&steps)[N]) {
    return {std::begin(steps), std::end(steps)};
}

// Each test runs on both roads: for all users (with administrator rights) and for one user.
class CoverageOnTheRoad : public Coverage, public ::testing::WithParamInterface<Step::Who> {
protected:
    void SetUp() override {
        Coverage::SetUp();
        if (GetParam() == Step::AllUsers && ::geteuid() != 0)
            GTEST_SKIP() << "an installation for all users needs administrator rights";
        // A user without administrator rights installs for one user.
        if (GetParam() == Step::OneUser && ::geteuid() == 0) {
            ASSERT_TRUE(mWorld.handToNobody());
        }
    }
    void handOver() {
        if (GetParam() == Step::OneUser && ::geteuid() == 0) {
            ASSERT_TRUE(mWorld.handToNobody());
        }
    }
};

TEST_P(CoverageOnTheRoad, EveryPointOfAnInstallationIsInTheTable) {
    installFirst();
    const std::vector<Point> points = traced(INSTALLER, {"--silent", "-D", folder("second one")}, "points");
    expectCovered(points, table(kInstallSteps), GetParam());
    expectMet(points, kInstallSteps, GetParam());
}

// An installation where there was none makes what the others find.
TEST_P(CoverageOnTheRoad, EveryPointOfAFirstInstallationIsInTheTables) {
    const std::vector<Point> points = traced(INSTALLER, {"--silent", "-D", folder("second one")}, "points");
    learnFiles("second one");
    std::vector<Step> steps = table(kInstallSteps);
    steps.insert(steps.end(), std::begin(kFirstInstallSteps), std::end(kFirstInstallSteps));
    expectCovered(points, steps, GetParam());
    expectMet(points, kFirstInstallSteps, GetParam());
}

TEST_P(CoverageOnTheRoad, EveryPointOfARemovalIsInTheTable) {
    installFirst();
    ASSERT_TRUE(mWorld.write("opt/first one/logs/debug_20270102_101010_4242.log", "I started\n"));
    handOver();
    const std::vector<Point> points = traced(folder("first one") + "/maintenancetool", {"--silent"}, "points");
    expectCovered(points, table(kRemovalSteps), GetParam());
    expectMet(points, kRemovalSteps, GetParam());
}

// The maintenance tool is the last file that a removal takes but for the libraries that it
// loads from beside itself (as the dynamic linker finds them), so that a removal cut off at any
// other file leaves the tool that finishes it.
TEST_P(CoverageOnTheRoad, TheToolGoesLastButForTheLibrariesItLoads) {
    installFirst();
    const QString at = folder("first one");
    QProcess ldd;
    ldd.start("ldd", {at + "/maintenancetool"});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    QSet<QString> loaded;
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
        const int arrow = line.indexOf(" => ");
        const QString path = arrow < 0 ? QString() : line.mid(arrow + 4).section(" (", 0, 0);
        if (QFileInfo(path).path() == at)
            loaded << QFileInfo(path).fileName();
    }
    ASSERT_FALSE(loaded.isEmpty());
    handOver();
    const std::vector<Point> points = traced(at + "/maintenancetool", {"--silent"}, "points");
    QStringList removed;
    for (const Point& point : points) {
        const QString relative = QDir(at).relativeFilePath(point.path);
        if (point.call == "unlink" && mPackageFiles.contains(relative) && !removed.contains(relative))
            removed << relative;
    }
    const int tool = int(removed.indexOf("maintenancetool"));
    ASSERT_GE(tool, 0) << removed.join(' ').toStdString();
    for (int i = 0; i < removed.size(); ++i) {
        EXPECT_EQ(loaded.contains(removed[i]), i > tool)
            << removed[i].toStdString() << " at " << i + 1 << " of " << removed.size() << ", the tool at " << tool + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, CoverageOnTheRoad, ::testing::Values(Step::AllUsers, Step::OneUser),
                         [](const ::testing::TestParamInfo<Step::Who>& info) {
                             return info.param == Step::AllUsers ? "ForAllUsers" : "ForOneUser";
                         });

INSTANTIATE_TEST_SUITE_P(AtEachStep, KilledRuns, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
} // namespace norvane::installer
