// The IDE's panes come back as the last closed IDE window left them: its own panes as it opens
// (the Debug pane closed stays closed), a pane that its scripts make later where it was (the
// Properties pane floating), and a pane the kept layout does not know goes where its maker puts
// it.

#include "context_support.h"
#include "widgets_app_support.h"

#include <jexrt/runtime/app_settings.h>
#include <jexrt/widgets/debug_pane.h>
#include <jexrt/widgets/main_window.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

const QString kLayoutKey = QStringLiteral("settings/mainwindow/layout/ide");

// A pane as the IDE's scripts make one, named as they name it.
QDockWidget* scriptPane(MainWindow& window, const char* name) {
    auto* pane = new QDockWidget(QString::fromLatin1(name), &window);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setWidget(new QLabel(QStringLiteral("view"), pane));
    return pane;
}

std::unique_ptr<MainWindow> ideWindow() {
    std::unique_ptr<MainWindow> window(MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Ide));
    window->show();
    QApplication::processEvents();
    return window;
}

TEST(IdePaneLayout, ComesBackAsTheLastClosedIdeWindowLeftIt) {
    AppSettings().remove(kLayoutKey);
    {
        std::unique_ptr<MainWindow> first = ideWindow();
        QDockWidget* properties = scriptPane(*first, "propertyViewFrame-JEX-IDE-DockingFrame");
        EXPECT_FALSE(first->placeKeptPane(properties)) << "nothing kept yet";
        first->addDockWidget(Qt::RightDockWidgetArea, properties);
        properties->show();
        properties->setFloating(true);
        properties->move(200, 150);
        first->debugPane()->close();
        QApplication::processEvents();
        first->close();
    }
    EXPECT_FALSE(AppSettings().value(kLayoutKey).toByteArray().isEmpty());

    std::unique_ptr<MainWindow> second = ideWindow();
    EXPECT_TRUE(second->debugPane()->isHidden()) << "the Debug pane closed stays closed";
    QDockWidget* properties = scriptPane(*second, "propertyViewFrame-JEX-IDE-DockingFrame");
    EXPECT_TRUE(second->placeKeptPane(properties));
    QApplication::processEvents();
    EXPECT_TRUE(properties->isFloating());
    EXPECT_FALSE(properties->isHidden());
    EXPECT_EQ(properties->parentWidget(), second.get());
    QDockWidget* unknown = scriptPane(*second, "newFrame-JEX-IDE-DockingFrame");
    EXPECT_FALSE(second->placeKeptPane(unknown)) << "its maker places it";
    second->close();
    AppSettings().remove(kLayoutKey);
}

} // namespace
} // namespace jex::test
