// The main window's menu as a person sees it, on a real X display (Xvfb, started by the test):
// popped up by the corner button, it is drawn right under the button's left edge.

#include "context_support.h"
#include "xvfb_app_support.h"

#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

TEST(MainMenuOnScreen, TheButtonOpensTheMenuUnderItsLeftEdge) {
    if (!XvfbApp::available())
        GTEST_SKIP() << "no Xvfb";
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal));
    window->addTab(QStringLiteral("tab"), QIcon());
    window->setGeometry(60, 50, 500, 300);
    window->show();
    const QDeadlineTimer shownBy(5000);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && !shownBy.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(window->windowHandle()->isExposed());

    QToolButton* button = window->menuButton();
    QMenu* menu = window->mainMenu();
    // The menu's corner on the button's bottom-left pixel.
    const QPoint expected = button->mapToGlobal(QPoint(0, button->height() - 1));
    button->click();

    // Drawn once it is mapped and painted: the screen then shows what the menu paints.
    const QDeadlineTimer deadline(5000);
    QImage shown;
    QImage painted;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!menu->isVisible())
            continue;
        painted = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown = screenArea(QRect(menu->geometry().topLeft(), painted.size()));
    } while (shown != painted && !deadline.hasExpired());
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry().topLeft(), expected);
    EXPECT_EQ(shown, painted) << "the screen shows the menu's own pixels at its place";
    // Above the menu's top edge the window is seen, not the menu.
    const QImage above = screenArea(QRect(expected - QPoint(0, 2), QSize(painted.width(), 1)));
    EXPECT_NE(above, painted.copy(0, 0, painted.width(), 1));
    menu->hide();
}

} // namespace
} // namespace jex::test
