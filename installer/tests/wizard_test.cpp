// The wizard as the packaged scripts drive it: the association page appears only when jex
// files open with another product that is there, the target page takes the command line's
// folder and the rights of the user, and the maintenance tool offers only the removal.

#include "application.h"
#include "cut_off.h"
#include "installer_run.h"
#include "manifest.h"
#include "message_boxes.h"
#include "private_registry.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace norvane::installer {
namespace {

using registry::Root;

const QString kProduct = "{46090D42-12F5-457B-8729-9684B1A1917C}";
const QString kNorvaneV = "{66E805B6-3AB9-45D6-832A-F5C2785FA8C9}";
const QString kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kProduct;

StartRequest request(QHash<QString, QString> values, bool uninstaller = false) {
    StartRequest made;
    made.ok = true;
    made.uninstaller = uninstaller;
    values.insert("SilentInstall", "false");
    made.values = values;
    return made;
}

template <typename Widget = QAbstractButton>
Widget* child(Wizard& wizard, const char* page, const char* name) {
    QWizardPage* found = wizard.pageNamed(QString::fromLatin1(page));
    return found ? found->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
}

class WizardTest : public test::PrivateRegistry {};

TEST_F(WizardTest, TheAssociationPageAppearsOnlyForAnotherProductThatIsThere) {
    const struct {
        const char* name;
        QString clsid;
        QString command;
        bool page;
    } cases[] = {
        {"nothing registered", QString(), QString(), false},
        {"this product", kProduct.toLower(), "\"/bin/sh\" \"%1\"", false},
        {"Norvane V, quoted program", kNorvaneV, "\"/bin/sh\" \"%1\"", true},
        {"Norvane V, plain program", kNorvaneV, "/bin/sh %1", true},
        {"Norvane V, program gone", kNorvaneV, "\"/nonexistent/norvane\" \"%1\"", false},
        {"Norvane V, no command", kNorvaneV, "", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir config;
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
        // The case's registry writes reach its folder before the folder goes.
        const struct Flushed {
            ~Flushed() { registry::flush(); }
        } flushed;
        if (!c.clsid.isEmpty()) {
            registry::setValue(Root::CurrentUser, "Software\\Classes\\JEXFile\\CLSID", QString(), c.clsid);
            registry::setValue(Root::CurrentUser, "Software\\Classes\\JEXFile\\shell\\open\\command", QString(),
                               c.command);
        }
        Session session(request({}), INSTALLER);
        ASSERT_EQ(session.prepare(), QString()) << c.name;
        QWizardPage* page = session.wizard().pageNamed("DynamicExtensionAssociationPage");
        EXPECT_EQ(page != nullptr, c.page) << c.name;
        if (!page)
            continue;
        EXPECT_EQ(child(session.wizard(), "DynamicExtensionAssociationPage", "curVerRadio")->text(), "Norvane V");
        EXPECT_EQ(child(session.wizard(), "DynamicExtensionAssociationPage", "newVerRadio")->text(), "Norvane KQ");
        EXPECT_TRUE(child(session.wizard(), "DynamicExtensionAssociationPage", "newVerRadio")->isChecked());
        EXPECT_EQ(page->subTitle(), "The installer detected Norvane V of another version related to JEX file.  "
                                    "Please select Norvane that opens JEX file.");
        EXPECT_EQ(session.core().value("AssociatedNorvane"), kNorvaneV);
    }
}

TEST_F(WizardTest, TheTargetPageTakesTheCommandLinesFolderAndTheUsersRights) {
    Session session(request({{"CustomTargetDir", "/srv/norvane"}}), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    EXPECT_EQ(wizard.currentPage()->objectName(), "IntroductionPage");
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "DynamicInstallModePage");
    EXPECT_EQ(child(wizard, "DynamicInstallModePage", "standardModeLabel")->text(), "Install Norvane KQ.");
    EXPECT_TRUE(child(wizard, "DynamicInstallModePage", "standardModeButton")->isChecked());
    EXPECT_FALSE(child(wizard, "DynamicInstallModePage", "internalDebugModeButton")->isVisible());
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
    auto* field = child<QLineEdit>(wizard, "TargetDirectoryPage", "TargetDirectoryLineEdit");
    auto* allUsers = child(wizard, "TargetDirectoryPage", "allUserRadio");
    auto* perUser = child(wizard, "TargetDirectoryPage", "perUserRadio");
    EXPECT_EQ(field->text(), "/srv/norvane");
    const bool admin = ::geteuid() == 0;
    EXPECT_EQ(allUsers->isEnabled(), admin);
    EXPECT_EQ(allUsers->isChecked(), admin);
    EXPECT_TRUE(perUser->isEnabled());
    EXPECT_EQ(session.core().value("AllUsers"), admin ? "true" : "false");
    perUser->click();
    EXPECT_EQ(field->text(), QDir::homePath() + "/.local/opt/norvane");
    EXPECT_EQ(session.core().value("AllUsers"), "false");
    if (admin) {
        allUsers->click();
        EXPECT_EQ(field->text(), "/opt/norvane");
        EXPECT_EQ(session.core().value("AllUsers"), "true");
    }
    wizard.reject();
}

TEST_F(WizardTest, AnEarlierInstallationForOneUserFixesTheModeAndTheFolder) {
    registry::setValue(Root::CurrentUser, kUninstall, "InstallLocation", "/home/someone/.local/opt/norvane");
    Session session(request({}), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    session.wizard().next();
    session.wizard().next();
    EXPECT_FALSE(child(session.wizard(), "TargetDirectoryPage", "allUserRadio")->isEnabled());
    EXPECT_FALSE(child(session.wizard(), "TargetDirectoryPage", "perUserRadio")->isEnabled());
    EXPECT_TRUE(child(session.wizard(), "TargetDirectoryPage", "perUserRadio")->isChecked());
    EXPECT_EQ(session.core().value("AllUsers"), "false");
    EXPECT_EQ(child<QLineEdit>(session.wizard(), "TargetDirectoryPage", "TargetDirectoryLineEdit")->text(),
              "/home/someone/.local/opt/norvane");
    session.wizard().reject();
}

TEST_F(WizardTest, InAJapaneseLocaleTheFormsAndScriptsSpeakJapanese) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    {
        Session session(request({}), INSTALLER);
        ASSERT_EQ(session.prepare(), QString());
        QWizardPage* page = session.wizard().pageNamed("DynamicInstallModePage");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), QString::fromUtf8("インストールモードの選択"));
        EXPECT_EQ(child(session.wizard(), "DynamicInstallModePage", "standardModeButton")->text(),
                  QString::fromUtf8("標準 (推奨)"));
        session.start();
        session.wizard().next();
        // The control script's text, with the product's name put in.
        EXPECT_EQ(child(session.wizard(), "DynamicInstallModePage", "standardModeLabel")->text(),
                  QString::fromUtf8("Norvane KQ をインストールします。"));
        session.wizard().reject();
    }
    QLocale::setDefault(QLocale::c());
    // Without the translations installed any more, the texts are the forms' own again.
    Session session(request({}), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    EXPECT_EQ(session.wizard().pageNamed("DynamicInstallModePage")->title(), "Select installation mode");
}

TEST_F(WizardTest, TheMaintenanceToolOffersOnlyTheRemoval) {
    Manifest installed;
    QFile script(PACKAGE_CONFIG "/control_script_qs.qs");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    installed.controlScript = QString::fromUtf8(script.readAll());
    ASSERT_TRUE(installed.save(mRoot.filePath(Manifest::fileName())));
    Session session(request({}, true), mRoot.filePath("maintenancetool"));
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    EXPECT_EQ(wizard.currentPage()->objectName(), "IntroductionPage");
    EXPECT_TRUE(child(wizard, "IntroductionPage", "UninstallerRadioButton")->isChecked());
    EXPECT_FALSE(child(wizard, "IntroductionPage", "PackageManagerRadioButton")->isEnabled());
    EXPECT_FALSE(child(wizard, "IntroductionPage", "UpdaterRadioButton")->isEnabled());
    EXPECT_EQ(wizard.pageNamed("TargetDirectoryPage"), nullptr);
    wizard.reject();
}

// Cancel in the maintenance tool ends it with a status of 1 and says that the removal was
// cancelled, and the installation stays. (Before, it said "the installation was ended".)
TEST_F(WizardTest, CancelInTheMaintenanceToolSaysTheRemovalWasCancelled) {
    Manifest installed;
    QFile script(PACKAGE_CONFIG "/control_script_qs.qs");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    installed.controlScript = QString::fromUtf8(script.readAll());
    ASSERT_TRUE(installed.save(mRoot.filePath(Manifest::fileName())));
    Session session(request({}, true), mRoot.filePath("maintenancetool"));
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    QTimer::singleShot(0, &session.wizard(), [&session] { session.wizard().reject(); });
    // What the run writes on its error output, read back from a file of its own.
    QTemporaryFile said;
    ASSERT_TRUE(said.open());
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(said.handle(), STDERR_FILENO);
    const int status = session.exec();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    EXPECT_EQ(status, 1);
    said.seek(0);
    EXPECT_EQ(QString::fromUtf8(said.readAll()).trimmed(), "installer: the removal was cancelled");
    EXPECT_TRUE(QFileInfo::exists(mRoot.filePath(Manifest::fileName())));
}

// Runs the wizard from its Perform page, which goes on by itself, and finishes it there.
int finishFromPerformPage(Session& session) {
    Wizard& wizard = session.wizard();
    EXPECT_EQ(wizard.currentPage()->objectName(), "PerformInstallationPage");
    QTimer::singleShot(0, &wizard, [&wizard] {
        EXPECT_EQ(wizard.currentPage()->objectName(), "FinishedPage");
        wizard.accept();
    });
    return session.exec();
}

// A person goes from the wizard's start to the target folder page.
void goToTheTargetPage(Session& session) {
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    session.wizard().next();
    session.wizard().next();
    ASSERT_EQ(session.wizard().currentPage()->objectName(), "TargetDirectoryPage");
}

// A folder the desktop could not start the product from keeps Next off, and the page says why
// under the field; one that it can start from says nothing.
TEST_F(WizardTest, AFolderTheDesktopCannotStartFromKeepsNextOffAndSaysWhy) {
    Session session(request({}), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    auto* field = child<QLineEdit>(wizard, "TargetDirectoryPage", "TargetDirectoryLineEdit");
    auto* reason = child<QLabel>(wizard, "TargetDirectoryPage", "TargetDirectoryReason");
    ASSERT_TRUE(field && reason);
    const struct {
        QString folder;
        const char* says; // empty when the page goes on
    } cases[] = {
        {"/opt/100% done", "The installation folder \"/opt/100% done\" holds a percent sign, which a desktop entry "
                           "must write \"%%\", and the desktop's launchers (GLib's, KDE's) look for the program by "
                           "that spelling: the desktop could not start Norvane KQ from there; choose a folder of "
                           "another name."},
        {"/opt/two\nlines", "The installation folder \"/opt/two\\nlines\" holds a line break,"},
        {"/opt/n\u00f6r \"v\" $a `n` 'e'", ""},
        {"relative", "The installation folder \"relative\" is not an absolute path."},
        // Emptied, the box says why Next went off.
        {"", "No installation folder is given."},
    };
    for (const auto& c : cases) {
        field->setText(c.folder);
        EXPECT_EQ(wizard.currentPage()->isComplete(), *c.says == 0 && !c.folder.isEmpty()) << c.says;
        EXPECT_EQ(reason->isVisibleTo(wizard.currentPage()), *c.says != 0) << c.says;
        const QString says = QString::fromUtf8(c.says);
        EXPECT_EQ(reason->text().left(says.size()), says) << field->text().toStdString();
    }
    wizard.reject();
}

// Presses Next and answers No to the question that the wizard asks then; the question's text.
QString nextAnsweringNo(Wizard& wizard) {
    QString asked;
    QTimer::singleShot(0, &wizard, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    wizard.next();
    return asked;
}

// A person removes the installation in `prefix` with its maintenance tool's wizard.
void removeThroughTheMaintenanceTool(const QString& prefix) {
    Session removal(request({}, true), prefix + "/maintenancetool");
    ASSERT_EQ(removal.prepare(), QString());
    removal.start();
    removal.wizard().next();
    removal.wizard().next();
    EXPECT_EQ(finishFromPerformPage(removal), 0);
    EXPECT_FALSE(QFileInfo::exists(prefix));
}

TEST_F(WizardTest, KeepingTheCurrentProductOnTheAssociationPageLeavesItsIdentifiersAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "file types are registered for all users only, which needs administrator rights";
    usePrivateDesktop();
    registry::setValue(Root::CurrentUser, "Software\\Classes\\JEXFile\\CLSID", QString(), kNorvaneV);
    registry::setValue(Root::CurrentUser, "Software\\Classes\\JEXFile\\shell\\open\\command", QString(),
                       "\"/bin/sh\" \"%1\"");
    const QString prefix = mRoot.filePath("opt/norvane");
    Session session(request({{"CustomTargetDir", prefix}}), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    for (int page = 0; page < 3; ++page)
        wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "DynamicExtensionAssociationPage");
    child(wizard, "DynamicExtensionAssociationPage", "curVerRadio")->click();
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
    wizard.next();
    ASSERT_EQ(finishFromPerformPage(session), 0) << session.core().logLines().join('\n').toStdString();
    useMachineRegistryOf(prefix);
    EXPECT_FALSE(registry::keyExists(Root::LocalMachine, "Software\\Classes\\JEXFile"));
    EXPECT_EQ(registry::value(Root::ClassesRoot, "JEXFile\\CLSID"), QVariant(kNorvaneV));
    EXPECT_EQ(registry::value(Root::LocalMachine, "Software\\Classes\\JEX60File\\CLSID"), QVariant(kProduct));
    EXPECT_TRUE(session.core().logLines().contains("progId 'JEXFile' is not updated."));
    EXPECT_TRUE(session.core().logLines().contains("creating progId 'JEX60File'"));
}

TEST_F(WizardTest, APersonClickingThroughInstallsAndTheMaintenanceToolRemoves) {
    usePrivateDesktop();
    const QString prefix = mRoot.filePath("opt/norvane");
    {
        Session session(request({{"CustomTargetDir", prefix}}), INSTALLER);
        ASSERT_EQ(session.prepare(), QString());
        session.start();
        Wizard& wizard = session.wizard();
        for (const char* page : {"IntroductionPage", "DynamicInstallModePage", "TargetDirectoryPage",
                                 "ReadyForInstallationPage"}) {
            ASSERT_EQ(wizard.currentPage()->objectName(), page);
            wizard.next();
        }
        // The installation runs once its page is shown, then the wizard goes on by itself.
        EXPECT_EQ(finishFromPerformPage(session), 0) << session.core().logLines().join('\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo(prefix + "/norvane").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(mRoot.filePath("data/applications/norvane.desktop")));
    {
        Session removal(request({}, true), prefix + "/maintenancetool");
        ASSERT_EQ(removal.prepare(), QString());
        removal.start();
        Wizard& wizard = removal.wizard();
        wizard.next();
        ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
        // The removal's page says what comes: a removal, not an installation.
        EXPECT_EQ(wizard.currentPage()->title(), "Ready to Uninstall");
        wizard.next();
        EXPECT_EQ(finishFromPerformPage(removal), 0) << removal.core().logLines().join('\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(prefix));
    EXPECT_FALSE(QFileInfo::exists(mRoot.filePath("data/applications/norvane.desktop")));
}

// A person installing again over an edited settings file reads on the last page that it is
// kept, and where the package's own went.
TEST_F(WizardTest, TheLastPageSaysThatAnEditedSettingsFileIsKept) {
    usePrivateDesktop();
    const QString prefix = mRoot.filePath("opt/norvane");
    for (int run = 0; run < 2; ++run) {
        Session session(request({{"CustomTargetDir", prefix}}), INSTALLER);
        ASSERT_EQ(session.prepare(), QString());
        session.start();
        Wizard& wizard = session.wizard();
        for (int page = 0; page < 3; ++page)
            wizard.next();
        ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
        wizard.next();
        QString shown;
        QTimer::singleShot(0, &wizard, [&wizard, &shown] {
            if (auto* label = wizard.currentPage()->findChild<QLabel*>("MessageLabel"))
                shown = label->text();
            wizard.accept();
        });
        ASSERT_EQ(session.exec(), 0) << session.core().logLines().join('\n').toStdString();
        if (run == 0) {
            EXPECT_FALSE(shown.contains("has been edited")) << shown.toStdString();
            QFile settings(prefix + "/settings.jexconf");
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("app.settings.debug_enabled = true\n");
            continue;
        }
        EXPECT_TRUE(shown.contains("\"" + prefix + "/settings.jexconf\" has been edited: it is kept, and the package's "
                                   "new one is written beside it as \"" + prefix + "/settings.jexconf.new\""))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains("Click Finish")) << shown.toStdString();
    }
    removeThroughTheMaintenanceTool(prefix);
}

// The product has one installation per user: before one in another folder goes on, the
// person is told that the first one's files go, and may stay on the page.
TEST_F(WizardTest, AnInstallationInAnotherFolderSaysThatTheFirstOneGoes) {
    usePrivateDesktop();
    const QString first = mRoot.filePath("opt/first");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(mRoot.filePath("data/applications")));
    ASSERT_TRUE(Manifest().save(first + "/installation.json"));
    QFile entry(mRoot.filePath("data/applications/norvane.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QFile::encodeName("[Desktop Entry]\nType=Application\nName=Norvane KQ\nExec=" + first +
                                  "/norvane -- %u\n"));
    entry.close();

    Session session(request({{"CustomTargetDir", mRoot.filePath("opt/second")}}), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    const QString asked = nextAnsweringNo(wizard);
    EXPECT_TRUE(asked.contains("Norvane KQ is installed in \"" + first + "\": this installation replaces it"))
        << asked.toStdString();
    EXPECT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
    EXPECT_TRUE(QFileInfo::exists(first + "/installation.json"));
    wizard.reject();
}

// After an installer into another folder was cut off once it had taken the desktop entries over,
// the person who installs into a third folder is asked about both that one and the complete
// installation it was replacing, which the desktop no longer names.
TEST_F(WizardTest, AnInstallationAfterACutOffOneAsksAboutAllThatItReplaces) {
    usePrivateDesktop();
    const QString first = mRoot.filePath("opt/first one");
    const QString second = mRoot.filePath("opt/second one");
    QProcess install;
    install.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    install.start(INSTALLER, {"--silent", "-D", first});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0);
    ASSERT_TRUE(test::cutOffAt("xdg-mime", INSTALLER, {"--silent", "-D", second}, QProcessEnvironment::systemEnvironment()));

    Session session(request({{"CustomTargetDir", mRoot.filePath("opt/third one")}}), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    const QString asked = nextAnsweringNo(wizard);
    EXPECT_EQ(asked, "An installation of Norvane KQ into \"" + second + "\" was cut off before it ended: this one "
                     "replaces it, and removes what it wrote once it is complete.\nNorvane KQ is installed in \"" +
                         first + "\": this installation replaces it, and removes its files once it is complete (one "
                         "installation per user).");
    EXPECT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
    EXPECT_TRUE(QFileInfo::exists(first + "/installation.json"));
    wizard.reject();
}

// A person who comes to a folder where an installation was cut off chooses: finish it, or
// clear away what it wrote and stay on the page, where the folder is now free.
TEST_F(WizardTest, AtACutOffInstallationAPersonFinishesItOrClearsItAway) {
    usePrivateDesktop();
    const QString prefix = mRoot.filePath("opt/norvane");
    const QString asked = "An installation of Norvane KQ into \"" + prefix +
                          "\" was cut off before it ended. Finish it, or clear away what it wrote?";
    // Cut off in the midst of its work, and as it began its first record in the folder.
    const test::KillPoint cuts[] = {{"exec", "before", 1, "/xdg-mime"},
                                    {"open", "after", 1, "/norvane/installation.unfinished.json.writing"}};
    for (const auto& [cut, choice] : {std::pair{cuts[0], "ClearButton"}, std::pair{cuts[0], "FinishButton"},
                                      std::pair{cuts[1], "ClearButton"}, std::pair{cuts[1], "FinishButton"}}) {
        SCOPED_TRACE(choice);
        SCOPED_TRACE(cut.ending.toStdString());
        ASSERT_TRUE(test::killedAt(cut, INSTALLER, {"--silent", "-D", prefix}, QProcessEnvironment::systemEnvironment()));
        Session session(request({{"CustomTargetDir", prefix}}), INSTALLER);
        ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
        Wizard& wizard = session.wizard();
        test::MessageBoxes boxes({[choice](QMessageBox& box) {
                                      if (auto* button = box.findChild<QAbstractButton*>(QString::fromLatin1(choice)))
                                          button->click();
                                      else
                                          box.reject();
                                  },
                                  [](QMessageBox& box) { box.accept(); }});
        // The boxes wait in the application's loop, as they do for a person.
        QTimer::singleShot(0, &wizard, [&wizard] {
            wizard.next();
            QCoreApplication::quit();
        });
        QApplication::exec();
        ASSERT_FALSE(boxes.texts.isEmpty());
        EXPECT_EQ(boxes.texts.first(), asked);
        if (QLatin1String(choice) == QLatin1String("ClearButton")) {
            EXPECT_EQ(boxes.texts.value(1), "What the cut-off installation of Norvane KQ wrote into \"" + prefix +
                                                 "\" is removed.");
            EXPECT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
            EXPECT_FALSE(QFileInfo::exists(prefix));
            EXPECT_FALSE(QFileInfo::exists(mRoot.filePath("data/applications")));
            continue;
        }
        EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
        ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
        wizard.next();
        EXPECT_EQ(finishFromPerformPage(session), 0) << session.core().logLines().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(prefix + "/norvane").isExecutable());
        EXPECT_TRUE(QFileInfo::exists(prefix + "/installation.json"));
        EXPECT_FALSE(QFileInfo::exists(prefix + "/installation.unfinished.json"));
        removeThroughTheMaintenanceTool(prefix);
    }
}

} // namespace
} // namespace norvane::installer
