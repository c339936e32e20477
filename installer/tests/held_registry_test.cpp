// Runs of the maintenance tool and of the installer while another program keeps the registry's
// files locked for longer than a run waits for it: each gives up within its minute, says that the
// registry is not written, and leaves what was installed whole (the installation that the
// installer was to replace keeps its desktop entry, its default programs and its uninstall entry)
// or the records with which the next run finishes. Nothing of a run waits without a limit.

#include "application.h"
#include "install_world.h"
#include "manifest.h"
#include "operations.h"
#include "run_record.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

#include <memory>
#include <unistd.h>
#include <vector>

namespace norvane::installer {
namespace {

using registry::Root;
using test::InstallWorld;
using test::ProgramRun;

const QString kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{46090D42-12F5-457B-8729-9684B1A1917C}";
// A run waits a minute at most for a writer; one that waits twice, or without end, is still
// running well after.
constexpr int kWaitMs = 60000;
constexpr int kGivenUpMs = kWaitMs + 20000;
constexpr int kBoundMs = 2 * kWaitMs + 30000;

class HeldRegistry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mWorld.valid()); }
    void TearDown() override {
        letGo();
        registry::setMachineFolder(QString());
    }

    QString folder(const QString& name) const { return mWorld.path("opt/" + name); }
    Root uninstallRoot() const { return ::geteuid() == 0 ? Root::LocalMachine : Root::CurrentUser; }

    // This program holds the lock of the user's registry and of the machine's beside the
    // installations, as a writer that never ends its write would.
    void hold() {
        for (const QString& file : {mWorld.path("config/norvane/registry/HKCU.ini"),
                                    registry::machineStoreFile(folder("etc/norvane/registry"))}) {
            const QString at = QFileInfo(file).path();
            for (QString made = at; !QFileInfo::exists(made); made = QFileInfo(made).path())
                mMade.prepend(made);
            ASSERT_TRUE(QDir().mkpath(at));
            mLocks.push_back(std::make_unique<QLockFile>(file + ".lock"));
            ASSERT_TRUE(mLocks.back()->tryLock(0)) << file.toStdString();
        }
    }
    void letGo() {
        mLocks.clear();
        for (auto it = mMade.crbegin(); it != mMade.crend(); ++it)
            QDir().rmdir(*it);
        mMade.clear();
    }

    ProgramRun timed(const QString& program, const QStringList& arguments, qint64* took) {
        QElapsedTimer timer;
        timer.start();
        const ProgramRun run = mWorld.runWithin(program, arguments, kBoundMs);
        *took = timer.elapsed();
        return run;
    }

    // What a run says as it gives up on the writer.
    QString gaveUp() const {
        return QStringLiteral("is still being written by another program (process %1) after 60 s: it is not written")
            .arg(QCoreApplication::applicationPid());
    }
    // The run says once of each file that it waits for the writer.
    void expectWaitingSaidOnce(const ProgramRun& run) const {
        const QString waiting = QStringLiteral("is being written by another program (process %1): waiting until it has "
                                               "done.")
                                    .arg(QCoreApplication::applicationPid());
        for (const QString& file :
             {mWorld.path("config/norvane/registry/HKCU.ini"), registry::machineStoreFile(folder("etc/norvane/registry"))})
            EXPECT_EQ(run.output.count("\"" + file + "\" " + waiting), 1) << run.output.toStdString();
    }
    // The run's last line.
    static QString lastLine(const ProgramRun& run) {
        return run.output.trimmed().split(QLatin1Char('\n')).last();
    }

    InstallWorld mWorld;
    std::vector<std::unique_ptr<QLockFile>> mLocks;
    QStringList mMade;
};

TEST_F(HeldRegistry, TheMaintenanceToolGivesUpWithinAMinuteAndLeavesTheRemovalToTheNextRun) {
    const QString at = folder("first one");
    const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", at});
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    hold();
    qint64 took = 0;
    const ProgramRun removal = timed(at + "/maintenancetool", {"--silent"}, &took);
    ASSERT_TRUE(removal.finished) << "still running after " << kBoundMs / 1000 << " s: " << removal.output.toStdString();
    EXPECT_LT(took, kGivenUpMs) << removal.output.toStdString();
    EXPECT_NE(removal.exitCode, 0) << removal.output.toStdString();
    EXPECT_TRUE(removal.output.contains(gaveUp())) << removal.output.toStdString();
    EXPECT_TRUE(removal.output.contains("The removal of Norvane KQ from \"" + at + "\" is not finished"))
        << removal.output.toStdString();
    expectWaitingSaidOnce(removal);
    // Its lines begin with its own name.
    EXPECT_TRUE(lastLine(removal).startsWith("maintenancetool: The removal of Norvane KQ")) << removal.output.toStdString();
    // Nothing of it is gone but its record: the tool that finishes it, and the record of the run.
    EXPECT_TRUE(QFileInfo(at + "/maintenancetool").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(at + "/installation.removal.json"));
    EXPECT_TRUE(QFileInfo::exists(RunRecord::path()));
    letGo();
    const ProgramRun again = mWorld.run(at + "/maintenancetool", {"--silent"});
    ASSERT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_TRUE(again.output.contains("A removal of Norvane KQ from \"" + at + "\" was cut off before it ended"))
        << again.output.toStdString();
    mWorld.expectNothingLeftOf(at);
}

TEST_F(HeldRegistry, AnInstallerGivesUpWithinAMinuteAndTheInstallationItWasToReplaceStaysWhole) {
    const QString at = folder("first one");
    const ProgramRun first = mWorld.run(INSTALLER, {"--silent", "-D", at});
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    const QString schemeHandler = mWorld.defaultFor("x-scheme-handler/norvane");
    hold();
    qint64 took = 0;
    const ProgramRun replacing = timed(INSTALLER, {"--silent", "-D", folder("second one")}, &took);
    ASSERT_TRUE(replacing.finished) << "still running after " << kBoundMs / 1000 << " s: "
                                    << replacing.output.toStdString();
    EXPECT_LT(took, kGivenUpMs) << replacing.output.toStdString();
    EXPECT_NE(replacing.exitCode, 0) << replacing.output.toStdString();
    EXPECT_TRUE(replacing.output.contains(gaveUp())) << replacing.output.toStdString();
    expectWaitingSaidOnce(replacing);
    // Its last line blames the writer that holds the registry, not the module it registers.
    EXPECT_EQ(lastLine(replacing),
              QStringLiteral("installer: \"%1/libmerrow64.so\" is not registered: the registry's file \"%2\" is still "
                             "being written by another program (process %3): end that program, then try again")
                  .arg(folder("second one"), registry::machineStoreFile(folder("etc/norvane/registry")))
                  .arg(QCoreApplication::applicationPid()))
        << replacing.output.toStdString();
    letGo();
    // The installation in "first one" is as it was: its files, its desktop entries, its default
    // programs and its uninstall entry; nothing of the other one is left, and no record.
    EXPECT_FALSE(QFileInfo::exists(folder("second one")));
    EXPECT_FALSE(QFileInfo::exists(RunRecord::path()));
    Manifest manifest;
    ASSERT_TRUE(manifest.load(at + "/installation.json"));
    for (const QString& file : manifest.files)
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    for (const char* entry : {"norvane.desktop", "norvane-compat.desktop"})
        EXPECT_EQ(programOfEntry(mWorld.path(QStringLiteral("data/applications/") + entry)), at + "/norvane") << entry;
    EXPECT_EQ(mWorld.defaultFor("x-scheme-handler/norvane"), schemeHandler);
    mWorld.readMachineRegistryOf(at);
    EXPECT_EQ(registry::value(uninstallRoot(), kUninstall, "InstallLocation"), QVariant(at));
    const ProgramRun removal = mWorld.run(at + "/maintenancetool", {"--silent"});
    ASSERT_EQ(removal.exitCode, 0) << removal.output.toStdString();
    mWorld.expectNothingLeftOf(at);
}

} // namespace
} // namespace norvane::installer
