// Silent runs of the installer that carries the product, and of the maintenance tool it
// installs, in a private world: what a person's desktop then knows of the product (xdg-mime,
// GIO, desktop-file-validate), the registry entries, and that a removal leaves nothing of
// the product and everything of the person's own.

#include "application.h"
#include "install_world.h"
#include "manifest.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace norvane::installer {
namespace {

using registry::Root;
using test::contents;
using test::InstallWorld;
using test::ProgramRun;

const QString kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{46090D42-12F5-457B-8729-9684B1A1917C}";
const QStringList kSchemes{"x-scheme-handler/norvane", "x-scheme-handler/jex", "x-scheme-handler/jex-http",
                           "x-scheme-handler/jex-https"};

// Waits (20 seconds at most) until a program started elsewhere has written the file.
bool awaitFile(const QString& path) {
    QFileSystemWatcher watcher({QFileInfo(path).path()});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(path))
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!QFileInfo::exists(path))
        loop.exec();
    return QFileInfo::exists(path);
}

class Installation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }
    void TearDown() override { registry::setMachineFolder(QString()); }

    // The arguments the launcher gets when a file is opened through the desktop entry: GIO
    // starts it as a desktop does, and a stand-in records what it was given.
    QStringList openedThrough(const QString& prefix, const QString& entry, const QString& file) {
        const QString launcher = prefix + "/norvane";
        // A record of its own for each opening, so one opening never reads another's.
        const QString record = mWorld.path(QStringLiteral("opened/arguments-%1").arg(++mOpenings));
        QDir().mkpath(mWorld.path("opened"));
        if (!QFile::rename(launcher, launcher + ".real"))
            return {"(the launcher could not be moved aside)"};
        mWorld.write("stand-in", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + ".new'\nmv '" +
                                     QFile::encodeName(record) + ".new' '" + QFile::encodeName(record) + "'\n");
        QFile::copy(mWorld.path("stand-in"), launcher);
        QFile::setPermissions(launcher, QFile::permissions(mWorld.path("stand-in")) | QFileDevice::ExeOwner);
        const ProgramRun launch = mWorld.run("gio", {"launch", mWorld.path("data/applications/" + entry), file});
        QStringList arguments;
        if (launch.exitCode == 0 && awaitFile(record))
            arguments = QString::fromUtf8(contents(record)).split('\n', Qt::SkipEmptyParts);
        QFile::remove(launcher);
        QFile::rename(launcher + ".real", launcher);
        return arguments;
    }

    InstallWorld mWorld;
    int mOpenings = 0;
};

// The points at which an installer is cut off: the programs it runs in the middle of its
// work, and after it wrote its manifest.
const struct CutOff {
    const char* program;
    const char* when;
    bool allUsersOnly;
} kCutOffs[] = {
    {"update-mime-database", "after the files and desktop entries, before the file types", true},
    {"xdg-mime", "while the default programs are set, before the registry is written", false},
    {"update-desktop-database", "after the manifest, before the end", false},
};

TEST_F(Installation, ForAllUsersRegistersSchemesFileTypesAndTheModuleAndTheRemovalUndoesIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation for all users needs administrator rights";
    const QString prefix = mWorld.path("opt/nor vane");
    // A settings file beside the installer is not the package's and is never installed.
    ASSERT_TRUE(QDir().mkpath(mWorld.path("media")));
    ASSERT_TRUE(QFile::copy(INSTALLER, mWorld.path("media/installer")));
    ASSERT_TRUE(mWorld.write("media/settings.jexconf", "app.settings.debug_enabled = true\n"));
    const ProgramRun install = mWorld.run(mWorld.path("media/installer"), {"--silent", "--destination", prefix});
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    for (const QString& scheme : kSchemes)
        EXPECT_EQ(mWorld.defaultFor(scheme), "norvane.desktop") << scheme.toStdString();
    ASSERT_TRUE(mWorld.write("a.jexkqc", "print(\"compatible\");\n"));
    ASSERT_TRUE(mWorld.write("b.jex", "print(\"native\");\n"));
    EXPECT_EQ(mWorld.xdgMime({"query", "filetype", mWorld.path("a.jexkqc")}), "application/jexkqc");
    EXPECT_EQ(mWorld.xdgMime({"query", "filetype", mWorld.path("b.jex")}), "application/jex");
    EXPECT_EQ(mWorld.defaultFor("application/jexkqc"), "norvane-compat.desktop");
    EXPECT_EQ(mWorld.defaultFor("application/jex"), "norvane.desktop");
    // "Open with" lists know the entries: their cache was made anew.
    EXPECT_TRUE(contents(mWorld.path("data/applications/mimeinfo.cache")).contains("application/jexkqc=norvane-compat.desktop"));
    for (const char* entry : {"norvane.desktop", "norvane-compat.desktop"}) {
        const ProgramRun validate = mWorld.run("desktop-file-validate", {mWorld.path("data/applications/") + entry});
        EXPECT_EQ(validate.exitCode, 0) << entry << ": " << validate.output.toStdString();
        EXPECT_TRUE(validate.output.isEmpty()) << validate.output.toStdString();
    }

    // The installed launcher runs on its own libraries.
    const ProgramRun check = mWorld.run(prefix + "/norvane", {"--unitTest", EXIT0_FIXTURE});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains("App is product release build. Test was skipped.")) << check.output.toStdString();
    EXPECT_EQ(contents(prefix + "/settings.jexconf"), contents(PACKAGE_SETTINGS));

    // A file opened through the compatible entry reaches the launcher in that mode, and
    // nothing given to an entry is ever taken as an option.
    EXPECT_EQ(openedThrough(prefix, "norvane-compat.desktop", mWorld.path("a.jexkqc")),
              (QStringList{"-compatNorvaneV", "--", mWorld.path("a.jexkqc")}));
    EXPECT_EQ(openedThrough(prefix, "norvane.desktop", "norvane:-d"), (QStringList{"--", "norvane:-d"}));

    mWorld.readMachineRegistryOf(prefix);
    EXPECT_EQ(registry::value(Root::ClassesRoot, "JEXFileKQC\\shell\\open\\command"),
              QVariant("\"" + prefix + "/norvane\" -compatNorvaneV \"%1\""));
    EXPECT_EQ(registry::value(Root::ClassesRoot, ".jexkqc", "Content Type"), QVariant("application/jexkqc"));
    EXPECT_EQ(registry::value(Root::ClassesRoot, "norvane"), QVariant("URL:Norvane Protocol"));
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, "Merrow.TamberEventListener\\CLSID"));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "InstallMode"), QVariant("standard"));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "StartMenuPath"), QVariant(mWorld.path("data/applications")));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "InstallLocation"), QVariant(prefix));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "DisplayName"), QVariant("Tamber-Collections Norvane KQ"));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "DisplayIcon"), QVariant(prefix + "/norvane"));
    EXPECT_EQ(registry::value(Root::LocalMachine, kUninstall, "UninstallString"), QVariant(prefix + "/maintenancetool"));
    Manifest manifest;
    ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
    EXPECT_EQ(manifest.values.value("InstallMode"), "standard");
    EXPECT_EQ(manifest.values.value("StartMenuPath"), mWorld.path("data/applications"));
    EXPECT_TRUE(manifest.files.contains(prefix + "/norvane"));

    // A handler the person chose afterwards stays theirs (it names no types of its own, so
    // only the person's choice makes it the handler).
    ASSERT_TRUE(mWorld.write("data/applications/other.desktop",
                             "[Desktop Entry]\nType=Application\nName=Other\nExec=true %u\n"));
    ASSERT_EQ(mWorld.run("xdg-mime", {"default", "other.desktop", "x-scheme-handler/jex"}).exitCode, 0);

    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
    ASSERT_TRUE(removal.finished);
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications/norvane.desktop")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications/norvane-compat.desktop")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/mime/packages/norvane.xml")));
    // Nothing made for the product stays: the file types' database, the machine's registry
    // and its folders, the entries' cache, an emptied list of default programs.
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/mime")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/etc")));
    EXPECT_FALSE(contents(mWorld.path("data/applications/mimeinfo.cache")).contains("norvane"));
    EXPECT_FALSE(contents(mWorld.path("config/mimeapps.list")).contains("x-scheme-handler/norvane"));
    EXPECT_NE(mWorld.xdgMime({"query", "filetype", mWorld.path("a.jexkqc")}), "application/jexkqc");
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "");
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/jex"), "other.desktop");
    EXPECT_EQ(contents(mWorld.path("media/settings.jexconf")), "app.settings.debug_enabled = true\n");
    // Every key it wrote is gone, the event link module's among them.
    EXPECT_EQ(registry::subkeys(Root::LocalMachine, ""), QStringList());
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, ""), QStringList());
}

// A folder whose name holds what the desktop entry format reserves or escapes (blanks, quotes,
// backslashes, characters beyond ASCII) is written as the format escapes it: the entries are
// valid, the desktop starts the launcher of that folder, and the removal takes back every
// entry the installation made.
TEST_F(Installation, AFolderOfAnyNameAnEntryCanHoldIsStartedFromItsEntriesAndRemovedWhole) {
    for (const char* name : {"a \"b\" $c `d` 'e' ;f #g", "back\\slash \\s\\n", "\u682a \U0001F600 \u00fc \u00e9"}) {
        SCOPED_TRACE(name);
        const QString prefix = mWorld.path("opt/" + QString::fromUtf8(name));
        const ProgramRun install = mWorld.run(INSTALLER, {"--silent", "--destination", prefix});
        ASSERT_TRUE(install.finished);
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
        for (const char* entry : {"norvane.desktop", "norvane-compat.desktop"}) {
            const ProgramRun validate =
                mWorld.run("desktop-file-validate", {mWorld.path("data/applications/") + entry});
            EXPECT_EQ(validate.exitCode, 0) << entry << ": " << validate.output.toStdString();
            EXPECT_TRUE(validate.output.isEmpty()) << validate.output.toStdString();
        }
        EXPECT_EQ(openedThrough(prefix, "norvane.desktop", "norvane:x"), (QStringList{"--", "norvane:x"}));
        EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
        const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent", "--verbose"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
        EXPECT_FALSE(removal.output.contains("left alone")) << removal.output.toStdString();
        mWorld.expectNothingLeftOf(prefix);
        EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "");
        QDir(mWorld.path("opt")).removeRecursively();
    }
}

TEST_F(Installation, ForOneUserWritesNoFileTypeClassOrEventLinkRegistration) {
    // Run by a user without administrator rights: the installation is for that user alone.
    if (::geteuid() == 0) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    const ProgramRun install = mWorld.run(INSTALLER, {"-s"});
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString prefix = mWorld.path("home/.local/opt/norvane");
    EXPECT_TRUE(QFileInfo(prefix + "/norvane").isExecutable());
    for (const QString& scheme : kSchemes)
        EXPECT_EQ(mWorld.defaultFor(scheme), "norvane.desktop") << scheme.toStdString();
    ASSERT_TRUE(mWorld.write("a.jexkqc", "print(\"compatible\");\n"));
    EXPECT_NE(mWorld.xdgMime({"query", "filetype", mWorld.path("a.jexkqc")}), "application/jexkqc");
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/mime/packages/norvane.xml")));
    EXPECT_EQ(mWorld.defaultFor("application/jex"), "");
    // No machine registry at all; the schemes and the uninstall entry are the user's.
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("home/.local/opt/etc")));
    EXPECT_EQ(registry::value(Root::CurrentUser, "Software\\Classes\\norvane"), QVariant("URL:Norvane Protocol"));
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, "Software\\Classes"),
              (QStringList{"jex", "jex-http", "jex-https", "norvane"}));
    EXPECT_EQ(registry::value(Root::CurrentUser, kUninstall, "InstallMode"), QVariant("standard"));

    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "");
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, ""), QStringList());
    // Nothing made for the product stays in the person's folders: the user's registry and its
    // folders, the list of default programs, the entries' folder.
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/norvane")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/mimeapps.list")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications")));
}

// The installed product runs an application of the previous generation: the compatibility
// scripts and the spreadsheet control's library lie beside the launcher.
TEST_F(Installation, TheInstalledLauncherRunsACompatibilityApplication) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    ASSERT_TRUE(mWorld.write("app.jex",
                             "var out = JEX::Common::Core::Functions;\n"
                             "JEX::Common::UI::Form f { width = 300; height = 200;\n"
                             "  JEX::Compatible::V51::Extension5::SSpreadBase s { width = 300; height = 100; }\n"
                             "  JEX::Compatible::V51::Extension3::NumberEdit n { y = 100; width = 100; height = 24; }\n"
                             "  JEX::Compatible::V51::Extension4::ImageLabel l { y = 130; width = 100; height = 24; }\n"
                             "}\n"
                             "f.s.SetText(1, 1, \"cell\");\n"
                             "f.n.value = 12;\n"
                             "out.print(\"compatible \", f.n.value, \" \", f.n.verticalAlign);\n"
                             "out._quit();\n"));
    const ProgramRun run = mWorld.run(prefix + "/norvane", {"--compatNorvaneV", mWorld.path("app.jex")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("compatible 12 1")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("unhandled exception")) << run.output.toStdString();
    ASSERT_EQ(mWorld.run(prefix + "/maintenancetool", {"--silent"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

TEST_F(Installation, InstallingAgainReplacesTheEarlierInstallation) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    ASSERT_TRUE(QFile::remove(prefix + "/vesk"));
    const ProgramRun again = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/vesk").isExecutable());
    Manifest manifest;
    ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
    EXPECT_EQ(manifest.files.count(prefix + "/norvane"), 1);
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
    ASSERT_EQ(mWorld.run(prefix + "/maintenancetool", {"--silent"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(prefix));
    mWorld.readMachineRegistryOf(prefix);
    EXPECT_EQ(registry::subkeys(Root::LocalMachine, ""), QStringList());
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, ""), QStringList());
    EXPECT_EQ(QDir(mWorld.path("data/applications")).entryList(QDir::Files), QStringList());
}

// The administrator's settings file outlives a reinstallation and a move to another folder
// when it has been edited: the package's new one goes beside it, and the installer says so.
// An unedited one is the package's, and is replaced without a word.
TEST_F(Installation, AnEditedSettingsFileIsKeptAndThePackagesOneGoesBesideIt) {
    const QString prefix = mWorld.path("opt/norvane");
    const QByteArray edited = "app.settings.debug_enabled = true\n";
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    const ProgramRun unedited = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
    ASSERT_EQ(unedited.exitCode, 0) << unedited.output.toStdString();
    EXPECT_FALSE(unedited.output.contains("has been edited")) << unedited.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix + "/settings.jexconf.new"));
    ASSERT_EQ(contents(prefix + "/settings.jexconf"), contents(PACKAGE_SETTINGS));

    ASSERT_TRUE(mWorld.write("opt/norvane/settings.jexconf", edited));
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again ? "reinstalled twice" : "reinstalled");
        const ProgramRun run = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("\"" + prefix + "/settings.jexconf\" has been edited: it is kept, and the "
                                        "package's new one is written beside it as \"" + prefix +
                                        "/settings.jexconf.new\""))
            << run.output.toStdString();
        EXPECT_EQ(contents(prefix + "/settings.jexconf"), edited);
        EXPECT_EQ(contents(prefix + "/settings.jexconf.new"), contents(PACKAGE_SETTINGS));
    }

    // A move to another folder takes the edited file along.
    const QString moved = mWorld.path("opt/moved");
    const ProgramRun move = mWorld.run(INSTALLER, {"--silent", "-D", moved});
    ASSERT_EQ(move.exitCode, 0) << move.output.toStdString();
    EXPECT_TRUE(move.output.contains("\"" + prefix + "/settings.jexconf\" has been edited: it is kept as \"" + moved +
                                     "/settings.jexconf\", and the package's new one is written beside it as \"" +
                                     moved + "/settings.jexconf.new\""))
        << move.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_EQ(contents(moved + "/settings.jexconf"), edited);
    EXPECT_EQ(contents(moved + "/settings.jexconf.new"), contents(PACKAGE_SETTINGS));

    // The administrator takes the package's file over: it is the package's again, and the next
    // installation replaces it as its own.
    ASSERT_TRUE(QFile::remove(moved + "/settings.jexconf"));
    ASSERT_TRUE(QFile::rename(moved + "/settings.jexconf.new", moved + "/settings.jexconf"));
    const ProgramRun adopted = mWorld.run(INSTALLER, {"--silent", "-D", moved});
    ASSERT_EQ(adopted.exitCode, 0) << adopted.output.toStdString();
    EXPECT_FALSE(adopted.output.contains("has been edited")) << adopted.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(moved + "/settings.jexconf.new"));

    ASSERT_EQ(mWorld.run(moved + "/maintenancetool", {"--silent"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(moved));
}

// While one installer installs or removes, another one waits for it and says so, then does its
// own work: the lock that keeps them apart is held here as a running installer holds it.
TEST_F(Installation, ASecondInstallerWaitsForTheFirstAndSaysSo) {
    const QString prefix = mWorld.path("opt/norvane");
    QLockFile first(mWorld.path("config/norvane-installer.lock"));
    ASSERT_TRUE(first.tryLock(0));
    QProcess second;
    second.setProcessEnvironment(mWorld.environment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QEventLoop loop;
    QObject::connect(&second, &QProcess::readyRead, &loop, [&] {
        output += second.readAll();
        if (output.contains("is installing or removing Norvane KQ: waiting until it has ended"))
            loop.quit();
    });
    QObject::connect(&second, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    second.start(INSTALLER, {"--silent", "-D", prefix});
    loop.exec();
    ASSERT_TRUE(output.contains("another installer (process " + QByteArray::number(QCoreApplication::applicationPid()) +
                                ") is installing or removing Norvane KQ: waiting until it has ended"))
        << output.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(prefix + "/norvane")) << "nothing is installed while the first one runs";
    first.unlock();
    ASSERT_TRUE(second.waitForFinished(60000));
    output += second.readAll();
    EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/norvane").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/norvane-installer.lock")));
    ASSERT_EQ(mWorld.run(prefix + "/maintenancetool", {"--silent"}).exitCode, 0);
}

// Two installers started at once, into one folder and into two: both end well, one after the
// other, and what the user's desktop knows is whole; the removal leaves nothing behind.
TEST_F(Installation, TwoInstallersAtOnceLeaveOneWholeInstallation) {
    const struct {
        const char* name;
        QString first, second;
    } cases[] = {
        {"one folder", mWorld.path("opt/norvane"), mWorld.path("opt/norvane")},
        {"two folders", mWorld.path("opt/a"), mWorld.path("opt/b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& prefix : {c.first, c.second}) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(mWorld.environment());
            runs.back()->setProcessChannelMode(QProcess::MergedChannels);
            runs.back()->start(INSTALLER, {"--silent", "-D", prefix});
        }
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(120000));
            EXPECT_EQ(run->exitCode(), 0) << run->readAll().toStdString();
        }
        const QString program = QString::fromUtf8(contents(mWorld.path("data/applications/norvane.desktop")))
                                    .section("Exec=", 1)
                                    .section(' ', 0, 0)
                                    .remove('"');
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
        const QString installed = QFileInfo(program).absolutePath();
        const ProgramRun removal = mWorld.run(installed + "/maintenancetool", {"--silent"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
        for (const QString& prefix : {c.first, c.second})
            EXPECT_FALSE(QFileInfo::exists(prefix)) << prefix.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications")));
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/mimeapps.list")));
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/norvane")));
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/etc")));
        EXPECT_EQ(registry::subkeys(Root::CurrentUser, ""), QStringList());
    }
}

// The product has one installation per user: a second one in another folder takes the first
// one's place, and its removal leaves nothing of either.
TEST_F(Installation, AnInstallationInAnotherFolderReplacesTheEarlierOne) {
    const QString first = mWorld.path("opt/first");
    const QString second = mWorld.path("opt/second");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", first}).exitCode, 0);
    const ProgramRun again = mWorld.run(INSTALLER, {"--silent", "-D", second, "--verbose"});
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_TRUE(again.output.contains("The installation in \"" + first + "\" is replaced by this one"))
        << again.output.toStdString();
    // The terminal says so without --verbose too: what will happen first, and that the files
    // are removed once they are.
    const QString third = mWorld.path("opt/third");
    const ProgramRun onceMore = mWorld.run(INSTALLER, {"--silent", "-D", third});
    ASSERT_EQ(onceMore.exitCode, 0) << onceMore.output.toStdString();
    EXPECT_TRUE(onceMore.output.contains("Norvane KQ is installed in \"" + second +
                                          "\": this installation replaces it, and removes its files once it is "
                                          "complete (one installation per user)."))
        << onceMore.output.toStdString();
    EXPECT_TRUE(onceMore.output.contains("The installation in \"" + second +
                                          "\" is replaced by this one: its files are removed."))
        << onceMore.output.toStdString();
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", second}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(third));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo(second + "/norvane").isExecutable());
    EXPECT_TRUE(contents(mWorld.path("data/applications/norvane.desktop")).contains(QFile::encodeName(second)));
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");

    ASSERT_EQ(mWorld.run(second + "/maintenancetool", {"--silent"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "");
    EXPECT_EQ(QDir(mWorld.path("data/applications")).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(contents(mWorld.path("config/mimeapps.list")).contains("[Default Applications]"));
    // The list of default programs and the entries' folder were made for the product: they go.
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/mimeapps.list")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications")));
    for (const QString& prefix : {first, second}) {
        mWorld.readMachineRegistryOf(prefix);
        EXPECT_EQ(registry::subkeys(Root::LocalMachine, ""), QStringList()) << prefix.toStdString();
    }
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, ""), QStringList());
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/etc")));
}

// The replacement says that the replaced installation's files are removed only once they are:
// a file that cannot be removed is named instead.
TEST_F(Installation, AReplacementSaysWhichFilesOfTheReplacedOneCouldNotBeRemoved) {
    const QString first = mWorld.path("opt/first");
    const QString second = mWorld.path("opt/second");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", first}).exitCode, 0);
    // A file of the installation that a removal cannot take: a folder with a file in it.
    ASSERT_TRUE(QFile::remove(first + "/vesk"));
    ASSERT_TRUE(mWorld.write("opt/first/vesk/kept", "kept\n"));
    const ProgramRun replacing = mWorld.run(INSTALLER, {"--silent", "-D", second});
    ASSERT_EQ(replacing.exitCode, 0) << replacing.output.toStdString();
    EXPECT_FALSE(replacing.output.contains("its files are removed")) << replacing.output.toStdString();
    EXPECT_TRUE(replacing.output.contains("The installation in \"" + first + "\" is replaced by this one, but these "
                                          "of its files could not be removed: " + first + "/vesk."))
        << replacing.output.toStdString();
    EXPECT_EQ(contents(first + "/vesk/kept"), "kept\n");
    EXPECT_FALSE(QFileInfo::exists(first + "/norvane"));
    ASSERT_EQ(mWorld.run(second + "/maintenancetool", {"--silent"}).exitCode, 0);
}

// An installation whose registrations another one has taken over removes its own files only.
TEST_F(Installation, TheRemovalLeavesRegistrationsThatAnotherInstallationOwns) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    const QString entry = mWorld.path("data/applications/norvane.desktop");
    QByteArray other = contents(entry);
    other.replace(QFile::encodeName(prefix + "/norvane"), QFile::encodeName(mWorld.path("elsewhere/norvane")));
    ASSERT_TRUE(mWorld.write("data/applications/norvane.desktop", other));
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent", "--verbose"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_TRUE(removal.output.contains("they belong to the installation in \"" + mWorld.path("elsewhere") + "\""))
        << removal.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_EQ(contents(entry), other);
    EXPECT_TRUE(QFileInfo::exists(mWorld.path("data/applications/norvane-compat.desktop")));
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
}

// Started in a shell whose environment names no runtime folder, the installer and the
// maintenance tool say nothing of it on the terminal: they use the user's private folder in the
// temporary folder.
TEST_F(Installation, WithoutARuntimeFolderTheInstallerAndTheMaintenanceToolSayNothingOfIt) {
    QProcessEnvironment env = mWorld.environment();
    env.remove("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(mWorld.path("tmp")));
    env.insert("TMPDIR", mWorld.path("tmp"));
    const QString prefix = mWorld.path("opt/norvane");
    const ProgramRun install = mWorld.run(INSTALLER, {"--silent", "-D", prefix}, env);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"}, env);
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    for (const ProgramRun* run : {&install, &removal}) {
        EXPECT_FALSE(run->output.contains("XDG_RUNTIME_DIR")) << run->output.toStdString();
        EXPECT_FALSE(run->output.contains("QStandardPaths")) << run->output.toStdString();
    }
    const QStringList made = QDir(mWorld.path("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
    EXPECT_TRUE(made.first().startsWith("runtime-")) << made.first().toStdString();
    EXPECT_EQ(QFileInfo(mWorld.path("tmp/" + made.first())).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST_F(Installation, WithoutAScreenTheHelpIsShownAndTheWizardSaysWhatItNeeds) {
    const ProgramRun help = mWorld.runWithoutScreen(INSTALLER, {"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains("--silent")) << help.output.toStdString();
    const ProgramRun wizard = mWorld.runWithoutScreen(INSTALLER, {});
    ASSERT_TRUE(wizard.finished);
    EXPECT_EQ(wizard.exitCode, 1) << wizard.output.toStdString();
    EXPECT_TRUE(wizard.output.contains("installer: the installation wizard needs a display; --silent installs without one"))
        << wizard.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("home/.local/opt/norvane")));
}

// The launcher writes its log files into "logs" beside itself: the removal takes them with the
// folder, and what else a person put there stays, with the folder, and is named on the terminal.
TEST_F(Installation, TheRemovalTakesTheLaunchersLogsAndNamesWhatElseStaysThere) {
    const QString prefix = mWorld.path("opt/nor vane");
    const struct {
        const char* name;
        QByteArray own; // a file of the person's own in the logs folder, or none
    } cases[] = {{"only the launcher's logs", {}}, {"a file of the person's own beside them", "mine\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
        const ProgramRun launcher = mWorld.run(prefix + "/norvane", {"-logLevel", "d", EXIT0_FIXTURE});
        ASSERT_EQ(launcher.exitCode, 0) << launcher.output.toStdString();
        const QStringList logs = QDir(prefix + "/logs").entryList({"debug_*.log"}, QDir::Files);
        ASSERT_EQ(logs.size(), 1) << logs.join(' ').toStdString();
        if (!c.own.isNull()) {
            ASSERT_TRUE(mWorld.write("opt/nor vane/logs/notes on a run.txt", c.own));
        }
        const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(prefix + "/logs/" + logs.first()));
        if (c.own.isNull()) {
            mWorld.expectNothingLeftOf(prefix);
            continue;
        }
        EXPECT_TRUE(removal.output.contains("\"" + prefix + "/logs\" stays: it holds files that Norvane KQ did not write "
                                            "(notes on a run.txt)."))
            << removal.output.toStdString();
        EXPECT_EQ(contents(prefix + "/logs/notes on a run.txt"), c.own);
        EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"logs"});
        ASSERT_TRUE(QDir(prefix).removeRecursively());
    }
}

// The folders the installer made above its own go with the removal; those it found stay.
// (For one user: the machine's registry of an installation for all users lies beside it.)
TEST_F(Installation, TheRemovalTakesTheFoldersMadeAboveTheInstallationsFolder) {
    ASSERT_TRUE(QDir().mkpath(mWorld.path("opt")));
    if (::geteuid() == 0) {
        ASSERT_TRUE(mWorld.handToNobody());
    }
    const QString prefix = mWorld.path("opt/new/dir with spaces/x");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    ASSERT_TRUE(QFileInfo(prefix + "/maintenancetool").isExecutable());
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/new")));
    EXPECT_TRUE(QFileInfo(mWorld.path("opt")).isDir());
}

// After a reinstallation or a move that kept an edited settings file, or a move within a
// folder that an earlier installation made, the removal leaves none of the folders that the
// installer made, and those it found stay.
TEST_F(Installation, TheRemovalLeavesNoEmptyFolderThatAnyInstallationMade) {
    const QByteArray edited = "app.settings.debug_enabled = true\n";
    const struct {
        const char* name;
        const char* first;
        const char* second;
        bool edit;
    } cases[] = {
        {"reinstalled over an edited settings file", "opt/made/a", "opt/made/a", true},
        {"moved with an edited settings file", "opt/made/a", "opt/made/b", true},
        {"moved within a folder made for the first", "opt/made/a", "opt/made/b", false},
    };
    ASSERT_TRUE(QDir().mkpath(mWorld.path("opt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", mWorld.path(c.first)}).exitCode, 0);
        if (c.edit) {
            ASSERT_TRUE(mWorld.write(QString::fromLatin1(c.first) + "/settings.jexconf", edited));
        }
        const ProgramRun again = mWorld.run(INSTALLER, {"--silent", "-D", mWorld.path(c.second)});
        ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
        EXPECT_EQ(again.output.contains("has been edited"), c.edit) << again.output.toStdString();
        const ProgramRun removal = mWorld.run(mWorld.path(c.second) + "/maintenancetool", {"--silent"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/made")));
        EXPECT_TRUE(QFileInfo(mWorld.path("opt")).isDir());
        QDir(mWorld.path("opt/made")).removeRecursively();
    }
}

// A destination the installer cannot take ends the run with the reason.
TEST_F(Installation, ADestinationThatIsNoFolderToInstallIntoIsRefusedWithTheReason) {
    ASSERT_TRUE(mWorld.write("home/plain", "mine\n"));
    const QString plain = mWorld.path("home/plain");
    const QByteArray isAFile = "\"" + plain.toUtf8() + "\" is a file, not a folder";
    const struct {
        QString destination;
        QByteArray says;
    } cases[] = {
        {plain, "the installation folder " + isAFile},
        {plain + "/norvane", "the installation folder \"" + plain.toUtf8() + "/norvane\" cannot be made: " + isAFile},
        {"relative/dest", "the installation folder \"relative/dest\" is not an absolute path"},
        {"", "installer: the destination is empty; give the folder to install into"},
        // No value of a desktop entry holds a control character, a line break least of all; and
        // the desktop's launchers look for a program by a name whose "%" is still written "%%".
        {mWorld.path("opt/two\nlines"), "two\\nlines\" holds a line break, which no value of a desktop entry can "
                                        "hold: the desktop could not start Norvane KQ from there; choose a folder of "
                                        "another name"},
        {mWorld.path("opt/ends in a line break\n"), "ends in a line break\\n\" holds a line break,"},
        {mWorld.path("opt/a\rb"), "a\\rb\" holds a line break,"},
        {mWorld.path("opt/a\tb"), "a\\tb\" holds a tab,"},
        {mWorld.path("opt/a\x1b[31mb"), "a\\x1b[31mb\" holds the control character U+001B,"},
        {mWorld.path("opt/100%u done"), "100%u done\" holds a percent sign, which a desktop entry must write \"%%\", "
                                       "and the desktop's launchers (GLib's, KDE's) look for the program by that "
                                       "spelling: the desktop could not start Norvane KQ from there"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = mWorld.run(INSTALLER, {"--silent", "--destination", c.destination});
        EXPECT_EQ(run.exitCode, 1) << c.says.constData();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.says))) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("ended by the script")) << run.output.toStdString();
    }
    // Nothing was written: no folder, no entry, no record, and the file is as it was.
    EXPECT_EQ(QFileInfo(plain).size(), 5);
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications")));
    EXPECT_EQ(QDir(mWorld.path("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Installation, TheRemovalTouchesNothingOutsideWhatTheInstallationMayWrite) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    // A manifest that names a file of the person's own.
    ASSERT_TRUE(mWorld.write("home/notes.txt", "mine\n"));
    Manifest manifest;
    ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
    manifest.files << mWorld.path("home/notes.txt") << prefix + "/../../home/notes.txt";
    manifest.operations.push_back({"CreateShortcut", {mWorld.path("home/notes.txt")}});
    ASSERT_TRUE(manifest.save(prefix + "/installation.json"));
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent", "--verbose"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_EQ(contents(mWorld.path("home/notes.txt")), "mine\n");
    EXPECT_TRUE(removal.output.contains("*** left alone, not of this installation: " + mWorld.path("home/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

// A link that a person put in place of one of the installation's folders leads out of it:
// what lies behind it is the person's, and stays with the link.
TEST_F(Installation, TheRemovalFollowsNoLinkOutOfTheInstallationsFolder) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    ASSERT_TRUE(mWorld.write("home/pages/viewer.html", "mine\n"));
    ASSERT_TRUE(QDir(prefix + "/pdfjs/web").removeRecursively());
    ASSERT_TRUE(QFile::link(mWorld.path("home/pages"), prefix + "/pdfjs/web"));
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent", "--verbose"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_EQ(contents(mWorld.path("home/pages/viewer.html")), "mine\n");
    EXPECT_TRUE(removal.output.contains("*** left alone, not of this installation: " + prefix + "/pdfjs/web/viewer.html"))
        << removal.output.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "/pdfjs/web").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(prefix + "/norvane"));
}

TEST_F(Installation, TheProgramWithoutPackagesAndTheOptionsItDoesNotCarryOutSaySo) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--silent"}, 1, "installer: this program carries no packages to install"},
        {{"--version"}, 0, "Norvane KQ 1.4.2"},
        {{"--start-updater"}, 1, "\"start-updater\" is not implemented by this installer"},
        {{"-D"}, 1, "Missing value after '-D'."},
    };
    ASSERT_TRUE(QFile::copy(PROGRAM_WITHOUT_PACKAGES, mWorld.path("installer")));
    for (const auto& c : cases) {
        const ProgramRun run = mWorld.run(mWorld.path("installer"), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.says))) << run.output.toStdString();
    }
    // A maintenance tool beside no installation removes nothing, and says so under its own name.
    ASSERT_TRUE(QFile::copy(PROGRAM_WITHOUT_PACKAGES, mWorld.path("maintenancetool")));
    const ProgramRun removal = mWorld.run(mWorld.path("maintenancetool"), {"--silent"});
    EXPECT_EQ(removal.exitCode, 1);
    const QString beside = QFileInfo(mWorld.path("maintenancetool")).absolutePath();
    EXPECT_TRUE(removal.output.contains("maintenancetool: \"" + beside + "\" holds no installation of Norvane KQ"))
        << removal.output.toStdString();
    EXPECT_FALSE(removal.output.contains("installer:")) << removal.output.toStdString();
}

TEST_F(Installation, APackageFileNamedOutsideTheFolderFailsTheInstallation) {
    // An installer whose package names a file above the installation's folder.
    const QString config = mWorld.path("config-made");
    for (const char* file : {"control_script_qs.qs", "packages/tamber.kq/installscript.qs"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(config + "/" + file).path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PACKAGE_CONFIG "/") + file, config + "/" + file));
    }
    ASSERT_TRUE(mWorld.write("config-made/config.json",
                             "{\"Name\": \"Norvane KQ\", \"Version\": \"1.4.2\", \"TargetDir\": \"@ApplicationsDir@/norvane\","
                             " \"ControlScript\": \"control_script_qs.qs\", \"packages\": ["
                             "{\"name\": \"tamber.kq\", \"default\": true, \"script\": \"installscript.qs\"},"
                             "{\"name\": \"escape\", \"default\": true, \"forced\": true}]}"));
    ASSERT_TRUE(mWorld.write("config-made/packages/escape/files.json", "[{\"path\": \"../escaped\"}]"));
    ASSERT_TRUE(mWorld.write("config-made/packages/escape/data/escaped", "outside\n"));
    const QString made = mWorld.path("made_setup");
    ASSERT_EQ(mWorld.run(INSTALLER_PACK, {PROGRAM_WITHOUT_PACKAGES, made, config}).exitCode, 0);
    const QString prefix = mWorld.path("opt/norvane");
    const ProgramRun install = mWorld.run(made, {"--silent", "-D", prefix});
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_TRUE(install.output.contains("lies outside the installation's folder")) << install.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/escaped")));
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

// An installation that cannot write a file whole (a disk that fills up; here a limit on the
// size of the files that the installer writes) is undone, the file it began with the rest, so
// the next installation into the folder goes through.
TEST_F(Installation, AFileThatCannotBeWrittenWholeGoesWithTheUndoneInstallation) {
    const QString prefix = mWorld.path("opt/norvane");
    const ProgramRun install = mWorld.run(
        "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 400; exec \"$0\" \"$@\"", INSTALLER, "--silent", "-D", prefix});
    ASSERT_TRUE(install.finished);
    EXPECT_EQ(install.exitCode, 1) << install.output.toStdString();
    EXPECT_TRUE(install.output.contains("could not be written")) << install.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt")))
        << QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    const ProgramRun next = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    ASSERT_EQ(mWorld.run(prefix + "/maintenancetool", {"--silent"}).exitCode, 0);
    mWorld.expectNothingLeftOf(prefix);
}

TEST_F(Installation, NeverInstallsIntoAFolderOfSomeoneElsesFiles) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_TRUE(mWorld.write("opt/norvane/mine.txt", "mine\n"));
    const ProgramRun install = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
    ASSERT_TRUE(install.finished);
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_TRUE(install.output.contains("is not empty and holds no installation of Norvane KQ"))
        << install.output.toStdString();
    EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"mine.txt"});
    EXPECT_EQ(contents(prefix + "/mine.txt"), "mine\n");
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("data/applications")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/mimeapps.list")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("config/norvane")));
    EXPECT_FALSE(QFileInfo::exists(mWorld.path("opt/etc")));
}

// An installer killed in the middle of its work leaves the record of what it wrote; the next
// one into the folder says so and finishes the installation, which is then whole and goes as
// a whole.
TEST_F(Installation, TheNextInstallerFinishesACutOffInstallation) {
    for (const CutOff& cut : kCutOffs) {
        SCOPED_TRACE(cut.when);
        if (cut.allUsersOnly && ::geteuid() != 0)
            continue;
        const QString prefix = mWorld.path("opt/norvane");
        ASSERT_TRUE(mWorld.runCutOffAt(cut.program, INSTALLER, {"--silent", "-D", prefix}));
        ASSERT_TRUE(QFileInfo::exists(prefix + "/installation.unfinished.json"));
        const ProgramRun next = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
        ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
        EXPECT_TRUE(next.output.contains("An installation of Norvane KQ into \"" + prefix +
                                         "\" was cut off before it ended: this one finishes it."))
            << next.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(prefix + "/installation.unfinished.json"));
        Manifest manifest;
        ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
        for (const QString& file : manifest.files)
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(manifest.files.count(prefix + "/norvane"), 1);
        EXPECT_TRUE(QFileInfo(prefix + "/norvane").isExecutable());
        EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), "norvane.desktop");
        mWorld.readMachineRegistryOf(prefix);
        EXPECT_TRUE(registry::keyExists(::geteuid() == 0 ? Root::LocalMachine : Root::CurrentUser, kUninstall));

        const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
        ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
        mWorld.expectNothingLeftOf(prefix);
    }
}

// An installation into another folder that was cut off after it took the desktop entries over
// still replaces the earlier one once it is finished: one installation per user.
TEST_F(Installation, AFinishedInstallationReplacesTheOneItsCutOffRunWasReplacing) {
    const QString first = mWorld.path("opt/first");
    const QString second = mWorld.path("opt/second");
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", first}).exitCode, 0);
    ASSERT_TRUE(mWorld.runCutOffAt("xdg-mime", INSTALLER, {"--silent", "-D", second}));
    ASSERT_TRUE(contents(mWorld.path("data/applications/norvane.desktop")).contains(QFile::encodeName(second)));
    ASSERT_TRUE(QFileInfo::exists(first + "/installation.json"));
    const ProgramRun next = mWorld.run(INSTALLER, {"--silent", "-D", second});
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("The installation in \"" + first + "\" is replaced by this one: its files are "
                                     "removed."))
        << next.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(first));
    ASSERT_EQ(mWorld.run(second + "/maintenancetool", {"--silent"}).exitCode, 0);
    mWorld.expectNothingLeftOf(second);
    mWorld.expectNothingLeftOf(first);
}

// The maintenance tool that a cut-off installation wrote removes what it wrote, and nothing of
// what a person put into the folder since.
TEST_F(Installation, TheMaintenanceToolClearsACutOffInstallationAndNothingElse) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_TRUE(mWorld.runCutOffAt("xdg-mime", INSTALLER, {"--silent", "-D", prefix}));
    ASSERT_TRUE(QFileInfo(prefix + "/maintenancetool").isExecutable());
    ASSERT_TRUE(mWorld.write("opt/norvane/mine.txt", "mine\n"));
    ASSERT_TRUE(QDir().mkpath(prefix + "/own folder"));
    const ProgramRun removal = mWorld.run(prefix + "/maintenancetool", {"--silent"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_TRUE(removal.output.contains("What the cut-off installation of Norvane KQ wrote into \"" + prefix +
                                        "\" is removed. The folder stays: it holds files that the installation did "
                                        "not write."))
        << removal.output.toStdString();
    EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"mine.txt", "own folder"}));
    EXPECT_EQ(contents(prefix + "/mine.txt"), "mine\n");
    ASSERT_TRUE(QFile::remove(prefix + "/mine.txt"));
    ASSERT_TRUE(QDir().rmdir(prefix + "/own folder"));
    ASSERT_TRUE(QDir().rmdir(prefix));
    mWorld.expectNothingLeftOf(prefix);
}

// Finishing a cut-off installation keeps what a person put into the folder since, and an
// edited settings file that the installation before it kept.
TEST_F(Installation, FinishingACutOffInstallationKeepsWhatItDidNotWrite) {
    const QString prefix = mWorld.path("opt/norvane");
    const QByteArray edited = "app.settings.debug_enabled = true\n";
    ASSERT_EQ(mWorld.run(INSTALLER, {"--silent", "-D", prefix}).exitCode, 0);
    ASSERT_TRUE(mWorld.write("opt/norvane/settings.jexconf", edited));
    ASSERT_TRUE(mWorld.runCutOffAt("xdg-mime", INSTALLER, {"--silent", "-D", prefix}));
    ASSERT_TRUE(mWorld.write("opt/norvane/mine.txt", "mine\n"));
    const ProgramRun next = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
    ASSERT_EQ(next.exitCode, 0) << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("was cut off before it ended: this one finishes it.")) << next.output.toStdString();
    EXPECT_EQ(contents(prefix + "/settings.jexconf"), edited);
    EXPECT_EQ(contents(prefix + "/settings.jexconf.new"), contents(PACKAGE_SETTINGS));
    EXPECT_EQ(contents(prefix + "/mine.txt"), "mine\n");
    ASSERT_EQ(mWorld.run(prefix + "/maintenancetool", {"--silent"}).exitCode, 0);
    EXPECT_EQ(QDir(prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"mine.txt"});
}

// How often the record of an unfinished installation was moved into place in the folder that
// `watch` watches for moves out and in: the kernel keeps the events of the run until they are
// read (and folds an event into the one before only when they are alike, which a move out
// between two moves in keeps apart).
int recordSaves(int watch) {
    int saves = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_MOVED_TO) && event->len &&
                Manifest::unfinishedFileName() == QString::fromUtf8(event->name))
                ++saves;
            at += sizeof(inotify_event) + event->len;
        }
    }
    return saves;
}

// The record of an unfinished installation is saved before each step, and a package's files
// are one step: once first, once for the files of each package, once before each operation
// and once before the registry is written, however many files there are; a reinstallation
// saves it as often.
TEST_F(Installation, TheRecordIsSavedOnceForEachStepNotForEachFile) {
    const QString prefix = mWorld.path("opt/norvane");
    ASSERT_TRUE(QDir().mkpath(prefix));
    const auto savesOfAnInstallation = [&] {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(prefix).constData(), IN_MOVED_FROM | IN_MOVED_TO) < 0)
            return -1;
        const ProgramRun install = mWorld.run(INSTALLER, {"--silent", "-D", prefix});
        const int saves = recordSaves(watch);
        ::close(watch);
        EXPECT_EQ(install.exitCode, 0) << install.output.toStdString();
        return saves;
    };
    const int first = savesOfAnInstallation();
    Manifest manifest;
    ASSERT_TRUE(manifest.load(prefix + "/installation.json"));
    const int packages = QDir(PACKAGE_CONFIG "/packages").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 2 + packages + int(manifest.operations.size())) << manifest.files.size() << " files";
    EXPECT_EQ(savesOfAnInstallation(), first);
}

} // namespace
} // namespace norvane::installer
