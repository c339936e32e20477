// What a person sees of the wizard, on a virtual X display of the test's own: the pages the
// packaged scripts set up, read back as the display's pixels.

#include "installer_run.h"
#include "private_registry.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QtTest/QTest>

#include <cstdlib>
#include <memory>

namespace norvane::installer {
namespace {

// The display comes up before the application, which then draws there.
class Display : public ::testing::Environment {
public:
    void SetUp() override {
        up = mDisplay.start(QStringLiteral("1280x1024x24"));
        if (!up)
            return;
        ::setenv("DISPLAY", mDisplay.name().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "installer_wizard_screen_test";
        static char* argv[] = {name, nullptr};
        mApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        mApp.reset();
        mDisplay.stop();
    }
    static inline bool up = false;

private:
    jex::test::XvfbDisplay mDisplay;
    std::unique_ptr<QApplication> mApp;
};

::testing::Environment* const kDisplay = ::testing::AddGlobalTestEnvironment(new Display);

// The display's pixels once everything the wizard drew has reached it.
QImage screen(QWidget& window) {
    QCoreApplication::processEvents();
    window.repaint();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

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

class WizardScreen : public test::PrivateRegistry {
protected:
    void SetUp() override {
        if (!Display::up)
            GTEST_SKIP() << "no Xvfb";
        PrivateRegistry::SetUp();
    }
};

TEST_F(WizardScreen, ThePagesShowWhatTheScriptsSetUp) {
    StartRequest request;
    request.ok = true;
    request.values = {{"SilentInstall", "false"}, {"CustomTargetDir", "/srv/norvane"}};
    Session session(request, NORVANE_SETUP);
    ASSERT_EQ(session.prepare(), QString());
    session.start();
    Wizard& wizard = session.wizard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    EXPECT_GE(wizard.width(), 820);
    EXPECT_GE(wizard.height(), 440);

    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "DynamicInstallModePage");
    QImage shot = screen(wizard);
    const QWidget* label = wizard.currentPage()->findChild<QWidget*>("standardModeLabel");
    const QWidget* form = wizard.currentPage()->findChild<QWidget*>("InstallModePage");
    ASSERT_TRUE(label && form);
    // The label's text is drawn; below it, where the hidden debugging choice would be, nothing is.
    EXPECT_GT(count(shot, onScreen(label), dark), 20);
    const QRect below(onScreen(form).left(), onScreen(label).bottom() + 1, form->width(),
                      onScreen(form).bottom() - onScreen(label).bottom());
    EXPECT_EQ(count(shot, below, dark), 0);

    wizard.next();
    ASSERT_EQ(wizard.currentPage()->objectName(), "TargetDirectoryPage");
    shot = screen(wizard);
    const QLabel* note = nullptr;
    for (const QLabel* candidate : wizard.currentPage()->findChildren<QLabel*>())
        if (candidate->text().contains("Note: There is no extension association in this mode."))
            note = candidate;
    ASSERT_TRUE(note);
    // The per-user choice's note is red, and nothing else on the page is.
    EXPECT_GT(count(shot, onScreen(note), red), 30);
    const int everywhere = count(shot, onScreen(&wizard), red);
    EXPECT_EQ(everywhere, count(shot, onScreen(note), red));
    const QWidget* field = wizard.currentPage()->findChild<QWidget*>("TargetDirectoryLineEdit");
    EXPECT_GT(count(shot, onScreen(field), dark), 20);
    wizard.reject();
}

} // namespace
} // namespace norvane::installer
