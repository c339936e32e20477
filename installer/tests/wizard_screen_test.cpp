// What a person sees of the wizard, on a virtual X display of the test's own: the pages the
// packaged scripts set up, read back as the display's pixels.

#include "cut_off.h"
#include "installer_run.h"
#include "manifest.h"
#include "message_boxes.h"
#include "private_registry.h"
#include "xvfb_app_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>


namespace norvane::installer {
namespace {

// A display large enough for the wizard, with the application drawing there.
const auto* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new jex::test::XvfbApp(QStringLiteral("1280x1024x24")));

// The wizard's pixels on the display, and where a widget of it lies in them.
QImage shown(Wizard& wizard) { return jex::test::shownAsPainted(wizard); }
QRect placeOf(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Pixels of the area that match: text is drawn dark, the note red.
template <typename Match>
int count(const QImage& image, const QRect& area, Match match) {
    int found = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            found += match(QColor(image.pixel(x, y))) ? 1 : 0;
    return found;
}

bool dark(const QColor& c) { return qGray(c.rgb()) < 110; }
bool red(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// The start of a wizard that a person goes through, with the folder given on the command line.
StartRequest personsRequest(const QString& target) {
    StartRequest request;
    request.ok = true;
    request.values = {{"SilentInstall", "false"}, {"CustomTargetDir", target}};
    return request;
}

// A person's way from the wizard's start to the target folder page, the wizard on the display.
void goToTheTargetPage(Session& session) {
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&session.wizard()));
    session.wizard().next();
    session.wizard().next();
    ASSERT_EQ(session.wizard().currentPage()->objectName(), "TargetDirectoryPage");
}

class WizardScreen : public test::PrivateRegistry {
protected:
    void SetUp() override {
        if (!jex::test::XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        PrivateRegistry::SetUp();
    }
};

TEST_F(WizardScreen, ThePagesShowWhatTheScriptsSetUp) {
    Session session(personsRequest("/srv/norvane"), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    EXPECT_GE(wizard.width(), 820);
    EXPECT_GE(wizard.height(), 440);

    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "DynamicInstallModePage");
    QImage shot = shown(wizard);
    ASSERT_FALSE(shot.isNull());
    const QWidget* label = wizard.currentPage()->findChild<QWidget*>("standardModeLabel");
    const QWidget* form = wizard.currentPage()->findChild<QWidget*>("InstallModePage");
    ASSERT_TRUE(label && form);
    // The label's text is drawn; below it, where the hidden debugging choice would be, nothing is.
    EXPECT_GT(count(shot, placeOf(label, &wizard), dark), 20);
    const QRect below(placeOf(form, &wizard).left(), placeOf(label, &wizard).bottom() + 1, form->width(),
                      placeOf(form, &wizard).bottom() - placeOf(label, &wizard).bottom());
    EXPECT_EQ(count(shot, below, dark), 0);

    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
    shot = shown(wizard);
    ASSERT_FALSE(shot.isNull());
    const QLabel* note = nullptr;
    for (const QLabel* candidate : wizard.currentPage()->findChildren<QLabel*>())
        if (candidate->text().contains("Note: There is no extension association in this mode."))
            note = candidate;
    ASSERT_TRUE(note);
    // The per-user choice's note is red, and nothing else on the page is.
    EXPECT_GT(count(shot, placeOf(note, &wizard), red), 30);
    const int everywhere = count(shot, shot.rect(), red);
    EXPECT_EQ(everywhere, count(shot, placeOf(note, &wizard), red));
    const QWidget* field = wizard.currentPage()->findChild<QWidget*>("TargetDirectoryLineEdit");
    EXPECT_GT(count(shot, placeOf(field, &wizard), dark), 20);
    wizard.reject();
}

// The wizard takes the keyboard when it shows, also where no window manager runs (this display
// has none): a person's first keys reach it without a click. (Before, it had no keyboard until it
// was clicked.)
TEST_F(WizardScreen, TheWizardTakesTheKeyboardWhenItShows) {
    Session session(personsRequest("/srv/norvane"), INSTALLER);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    EXPECT_TRUE(QTest::qWaitFor([&wizard] { return QGuiApplication::focusWindow() == wizard.windowHandle(); }, 10000));
    wizard.reject();
}

// The same under openbox, which gives a new window the keyboard itself.
TEST(WizardUnderAWindowManager, TheWizardTakesTheKeyboardWhenItShowsThere) {
    jex::test::rerunUnderWindowManager(QStringLiteral("openbox"),
                                       QStringLiteral("WizardScreen.TheWizardTakesTheKeyboardWhenItShows"), 1);
}

// A person who types a folder the desktop could not start the product from sees why under the
// field, the whole text wrapped within the page, and Next stays off.
TEST_F(WizardScreen, AFolderTheDesktopCannotStartFromIsRefusedInWordsUnderTheField) {
    Session session(personsRequest("/srv/norvane"), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    auto* field = wizard.currentPage()->findChild<QLineEdit*>("TargetDirectoryLineEdit");
    const auto* reason = wizard.currentPage()->findChild<QLabel*>("TargetDirectoryReason");
    ASSERT_TRUE(field && reason);
    EXPECT_FALSE(reason->isVisible());
    field->clear();
    QTest::keyClicks(field, "/opt/100% done");
    const QImage shot = shown(wizard);
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(reason->isVisible());
    EXPECT_TRUE(reason->text().contains("holds a percent sign")) << reason->text().toStdString();
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    const QRect place = placeOf(reason, &wizard);
    EXPECT_TRUE(placeOf(wizard.currentPage(), &wizard).contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    EXPECT_GE(place.height(), 2 * reason->fontMetrics().height()) << "wrapped";
    EXPECT_GT(count(shot, place, dark), 300);
    const QRect lastLine(place.left(), place.bottom() - reason->fontMetrics().height(), place.width(),
                         reason->fontMetrics().height());
    EXPECT_GT(count(shot, lastLine, dark), 20) << "the last line is drawn";
    // Under the field, above what the page shows next.
    EXPECT_GT(place.top(), placeOf(field, &wizard).bottom());
    field->setText("/opt/norvane");
    EXPECT_FALSE(reason->isVisible());
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.reject();
}

// Installed again over an edited settings file, the last page shows what the installation
// told above its own line: the whole text drawn within the page, wrapped, nothing cut off.
TEST_F(WizardScreen, TheLastPageShowsThatAnEditedSettingsFileIsKept) {
    const QString prefix = mRoot.filePath("opt/norvane");
    usePrivateDesktop();
    for (int run = 0; run < 2; ++run) {
        Session session(personsRequest(prefix), INSTALLER);
        ASSERT_EQ(session.prepare(), QString());
        session.start();
        Wizard& wizard = session.wizard();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        for (int page = 0; page < 4; ++page)
            wizard.next();
        QImage shot;
        const QLabel* message = nullptr;
        QTimer::singleShot(0, &wizard, [&] {
            if (wizard.currentPage()->objectName() == "FinishedPage") {
                message = wizard.currentPage()->findChild<QLabel*>("MessageLabel");
                shot = shown(wizard);
            }
            wizard.accept();
        });
        ASSERT_EQ(session.exec(), 0) << session.core().logLines().join('\n').toStdString();
        if (run == 0) {
            QFile settings(prefix + "/settings.jexconf");
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("app.settings.debug_enabled = true\n");
            continue;
        }
        ASSERT_TRUE(message);
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(message->text().contains("has been edited: it is kept")) << message->text().toStdString();
        const QRect place = placeOf(message, message->window());
        // The told line wraps onto lines of its own above "Click Finish ...", and all of them
        // lie inside the wizard.
        EXPECT_GE(place.height(), 3 * message->fontMetrics().height());
        EXPECT_TRUE(shot.rect().contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                                 << place.height();
        EXPECT_GT(count(shot, place, dark), 300);
        const QRect lastLine(place.left(), place.bottom() - message->fontMetrics().height(), place.width(),
                             message->fontMetrics().height());
        EXPECT_GT(count(shot, lastLine, dark), 20) << "the last line is drawn";
    }
}

// At a folder where an installation was cut off, the person sees the question whole on a box
// over the wizard, with both choices drawn.
TEST_F(WizardScreen, TheQuestionAtACutOffInstallationShowsBothChoices) {
    const QString prefix = mRoot.filePath("opt/norvane");
    usePrivateDesktop();
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    offscreen.remove("DISPLAY");
    ASSERT_TRUE(test::cutOffAt("xdg-mime", INSTALLER, {"--silent", "-D", prefix}, offscreen));
    Session session(personsRequest(prefix), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    QImage shot;
    QString asked;
    QRect text, finish, clear;
    test::MessageBoxes boxes({[&](QMessageBox& box) {
                                  shot = jex::test::shownAsPainted(box);
                                  const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
                                  const auto* finishButton = box.findChild<QAbstractButton*>("FinishButton");
                                  auto* clearButton = box.findChild<QAbstractButton*>("ClearButton");
                                  if (!label || !finishButton || !clearButton)
                                      return box.reject();
                                  asked = label->text();
                                  text = placeOf(label, &box);
                                  finish = placeOf(finishButton, &box);
                                  clear = placeOf(clearButton, &box);
                                  clearButton->click();
                              },
                              [](QMessageBox& box) { box.accept(); }});
    QTimer::singleShot(0, &wizard, [&wizard] {
        wizard.next();
        QCoreApplication::quit();
    });
    QApplication::exec();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(asked.contains("was cut off before it ended. Finish it, or clear away what it wrote?"))
        << asked.toStdString();
    for (const QRect& place : {text, finish, clear}) {
        EXPECT_TRUE(shot.rect().contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                                 << place.height();
        EXPECT_GT(count(shot, place, dark), 20);
    }
    EXPECT_FALSE(QFileInfo::exists(prefix));
}


// What a silent run of the installer prints when it ends, and its status: the words it ends with.
struct SilentRun {
    int status = -1;
    QString said;
};
SilentRun silentRun(const QString& folder) {
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");
    run.setProcessEnvironment(environment);
    run.start(INSTALLER, {"--silent", "-D", folder});
    if (!run.waitForFinished(120000))
        return {};
    SilentRun ended{run.exitCode(), QString()};
    for (const QString& line : QString::fromUtf8(run.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("installer: ")))
            ended.said = line.mid(11);
    return ended;
}

// The reason under the field as the page shows it: the silent run's words, begun with a capital
// and ended with a full stop.
QString shownAs(const QString& words) { return words.left(1).toUpper() + words.mid(1) + QLatin1Char('.'); }

// A folder that no installation can make, typed on the target page, is refused there before
// anything is written, in the words a silent run ends with: a file in the folder's place, a
// file on its way, a name longer than the file system takes. The words are drawn whole within
// the page, and Next stays off until a folder that can be made is typed.
TEST_F(WizardScreen, AFolderThatCannotBeMadeIsRefusedOnItsPageInTheWordsOfASilentRun) {
    usePrivateDesktop();
    QFile file(mRoot.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A path of 4,234 bytes: named by its ends, so that the reason shows on the page (before, the
    // whole path wrapped into nine lines and the page cut the reason off).
    QString longPath = mRoot.filePath("opt");
    while (QFile::encodeName(longPath).size() + 201 + 50 <= 4234)
        longPath += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    longPath += QLatin1Char('/') + QString(4234 - QFile::encodeName(longPath).size() - 1, QLatin1Char('e'));
    ASSERT_EQ(QFile::encodeName(longPath).size(), 4234);
    const struct {
        QString folder;
        QString says;
        int lines = 0; // the most lines the reason takes; 0: any
    } cases[] = {
        {longPath, "\u2026" + longPath.right(100) + "\" cannot be made: a path may take at most 4095 bytes, and it takes 4234.",
         5},
        {file.fileName(), "The installation folder \"" + file.fileName() + "\" is a file, not a folder."},
        {file.fileName() + "/norvane", "cannot be made: \"" + file.fileName() + "\" is a file, not a folder."},
        {mRoot.filePath("opt/") + QString(260, QLatin1Char('n')),
         "cannot be made: a folder's name may take at most 255 bytes, and \"" + QString(260, QLatin1Char('n')) +
             "\" takes 260."},
    };
    Session session(personsRequest(mRoot.filePath("opt/norvane")), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    auto* field = wizard.currentPage()->findChild<QLineEdit*>("TargetDirectoryLineEdit");
    const auto* reason = wizard.currentPage()->findChild<QLabel*>("TargetDirectoryReason");
    ASSERT_TRUE(field && reason);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        field->clear();
        QTest::keyClicks(field, c.folder);
        const QImage shot = shown(wizard);
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(reason->isVisible());
        EXPECT_TRUE(reason->text().contains(c.says)) << reason->text().toStdString();
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
        const QRect place = placeOf(reason, &wizard);
        EXPECT_TRUE(placeOf(wizard.currentPage(), &wizard).contains(place));
        const QRect lastLine(place.left(), place.bottom() - reason->fontMetrics().height(), place.width(),
                             reason->fontMetrics().height());
        EXPECT_GT(count(shot, lastLine, dark), 20) << "the last line is drawn";
        if (c.lines > 0) {
            EXPECT_LE(place.height(), c.lines * reason->fontMetrics().lineSpacing()) << "a few lines";
        }
        // A silent run ends with the same words, and writes nothing.
        const SilentRun silent = silentRun(c.folder);
        EXPECT_EQ(silent.status, 1);
        EXPECT_EQ(shownAs(silent.said), reason->text());
        EXPECT_FALSE(QFileInfo::exists(mRoot.filePath("opt"))) << "nothing was made";
    }
    field->setText(mRoot.filePath("opt/norvane"));
    EXPECT_FALSE(reason->isVisible());
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.reject();
}

// An installation that fails at Commit (its folder's parent became a file after the target page)
// says why in a box over the wizard and brings the person back to the target page, which says
// it too; another folder typed there then installs as if it came first.
TEST_F(WizardScreen, AFailureAtCommitLeavesAWayBackToAnotherFolder) {
    usePrivateDesktop();
    const QString first = mRoot.filePath("first/norvane");
    const QString second = mRoot.filePath("second/norvane");
    Session session(personsRequest(first), INSTALLER);
    ASSERT_NO_FATAL_FAILURE(goToTheTargetPage(session));
    Wizard& wizard = session.wizard();
    auto* field = wizard.currentPage()->findChild<QLineEdit*>("TargetDirectoryLineEdit");
    const auto* reason = wizard.currentPage()->findChild<QLabel*>("TargetDirectoryReason");
    ASSERT_TRUE(field && reason);
    ASSERT_EQ(field->text(), first);
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
    // Meanwhile the folder it would be made in became a file.
    QFile blocking(mRoot.filePath("first"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();

    QImage boxShot;
    QRect boxText;
    test::MessageBoxes boxes({[&](QMessageBox& box) {
        boxShot = jex::test::shownAsPainted(box);
        if (const auto* label = box.findChild<QLabel*>("qt_msgbox_label"))
            boxText = placeOf(label, &box);
        box.accept();
    }});
    // Commit, as a person presses it; the run goes on once the box is closed.
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.next(); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return wizard.currentPage()->objectName() == "TargetDirectoryPage" && !boxes.texts.isEmpty(); }, 120000));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("cannot be made: \"" + mRoot.filePath("first") + "\" is a file, not a folder"))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("Choose another installation folder")) << boxes.texts[0].toStdString();
    ASSERT_FALSE(boxShot.isNull());
    EXPECT_GT(count(boxShot, boxText, dark), 300) << "the box's words are drawn";
    ASSERT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage") << "the way back";
    const QImage page = shown(wizard);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(reason->isVisible()) << "the page says it as well";
    EXPECT_GT(count(page, placeOf(reason, &wizard), dark), 100);
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isEnabled());

    field->clear();
    QTest::keyClicks(field, second);
    ASSERT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "ReadyForInstallationPage");
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.next(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.currentPage()->objectName() == "FinishedPage"; }, 120000))
        << session.core().logLines().join('\n').toStdString();
    const QString last = wizard.currentPage()->findChild<QLabel*>("MessageLabel")->text();
    wizard.accept();
    EXPECT_EQ(session.exec(), 0) << session.core().logLines().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(second + "/norvane").isExecutable());
    EXPECT_TRUE(QFileInfo(mRoot.filePath("first")).isFile()) << "the file stays as it was";
    Manifest installed;
    ASSERT_TRUE(installed.load(second + "/" + Manifest::fileName()));
    for (const QString& written : installed.files)
        EXPECT_TRUE(written.startsWith(second)) << written.toStdString();
    EXPECT_EQ(installed.values.value("TargetDir").toString(), second);
    EXPECT_FALSE(last.contains(first)) << last.toStdString();
}

} // namespace
} // namespace norvane::installer
