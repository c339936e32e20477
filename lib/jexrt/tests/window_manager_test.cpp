#include "context_support.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTabWidget>

namespace jex::test {
namespace {

// The widget application comes before the context world: the context makes widgets as it boots.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// Whether the input guards watch a window.
struct InputHookTargets : InputHook {
    using InputHook::isHookTargetWindow;
};

class WindowManagerTest : public ::testing::Test {
protected:
    AppContext& app() { return ContextWorld::app(); }
    WindowManager& manager() { return app().windowManager(); }

    MainWindow* make(MainWindow::WindowMode mode = MainWindow::WindowMode::Normal) {
        MainWindow* window = MainWindow::make(app(), mode);
        mMade.push_back(window);
        return window;
    }
    static void addTab(MainWindow* window) {
        auto* tabs = window->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        tabs->addTab(new QWidget, QStringLiteral("tab"));
    }

    void TearDown() override {
        for (const QPointer<MainWindow>& window : mMade)
            delete window.data();
        EXPECT_TRUE(manager().mainWindows().empty());
    }

    std::vector<QPointer<MainWindow>> mMade;
};

TEST_F(WindowManagerTest, WithoutWindowsOnlyTheHiddenOneExists) {
    EXPECT_EQ(manager().lastActiveMainWindow(), nullptr);
    EXPECT_TRUE(manager().findActorAddress(QUuid::createUuid()).isNull());
    MainWindow* hidden = manager().hiddenMainWindow();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->windowMode(), MainWindow::WindowMode::Hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(manager().mainWindows().empty()) << "the hidden window is not registered";
}

TEST_F(WindowManagerTest, WindowsRegisterMostRecentFirstAndLeaveWhenDestroyed) {
    MainWindow* first = make();
    MainWindow* second = make(MainWindow::WindowMode::Ide);
    ASSERT_EQ(manager().mainWindows().size(), 2u);
    EXPECT_EQ(manager().mainWindows()[0], second);
    EXPECT_EQ(manager().lastActiveMainWindow(), second);
    EXPECT_TRUE(InputHookTargets::isHookTargetWindow(static_cast<std::size_t>(first->winId())));

    const auto handle = static_cast<std::size_t>(second->winId());
    delete second;
    ASSERT_EQ(manager().mainWindows().size(), 1u);
    EXPECT_EQ(manager().lastActiveMainWindow(), first);
    EXPECT_FALSE(InputHookTargets::isHookTargetWindow(handle)) << "the input guards stop watching it";
}

TEST_F(WindowManagerTest, ActivationMovesAWindowToTheFront) {
    MainWindow* first = make();
    MainWindow* second = make();
    manager().updateLastActivatedMainWindow(first);
    EXPECT_EQ(manager().lastActiveMainWindow(), first);
    EXPECT_EQ(manager().mainWindows()[1], second);

    second->onWindowActivete(true);
    EXPECT_EQ(manager().lastActiveMainWindow(), second);

    manager().updateLastActivatedMainWindow(manager().hiddenMainWindow());
    EXPECT_EQ(manager().lastActiveMainWindow(), second) << "an unregistered window changes nothing";
    EXPECT_EQ(manager().mainWindows().size(), 2u);
}

TEST_F(WindowManagerTest, ClosingUnnecessaryWindowsKeepsThoseWithTabs) {
    MainWindow* busy = make();
    make();
    addTab(busy);
    manager().closeUnnecessaryWindow();
    ASSERT_EQ(manager().mainWindows().size(), 1u);
    EXPECT_EQ(manager().mainWindows()[0], busy);
    EXPECT_EQ(busy->tabCount(), 1);
    EXPECT_NE(manager().hiddenMainWindow(), nullptr);
}

TEST_F(WindowManagerTest, NewWindowCommandOpensAShownRegisteredWindow) {
    MainWindow* first = make();
    first->onMenuFileNewWindow();
    ASSERT_EQ(manager().mainWindows().size(), 2u);
    MainWindow* opened = manager().mainWindows()[0];
    mMade.push_back(opened);
    EXPECT_NE(opened, first);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowMode(), MainWindow::WindowMode::Normal);
    // Its tab runs the start page, whose actor ends before its window goes, as at the end of a
    // run.
    app().actorManager().shutdown();
}

TEST_F(WindowManagerTest, AnUnknownHolderHasNoActor) {
    MainWindow* window = make();
    EXPECT_TRUE(window->findActorAddress(QUuid::createUuid()).isNull()) << "no tabs: no actor";
    addTab(window);
    EXPECT_TRUE(manager().findActorAddress(QUuid::createUuid()).isNull()) << "a plain page hosts no actor";
}

TEST_F(WindowManagerTest, DisposeDestroysEveryWindowAndTheHiddenOne) {
    QPointer<MainWindow> a = make();
    QPointer<MainWindow> b = make();
    addTab(b);
    QPointer<MainWindow> hidden = manager().hiddenMainWindow();
    manager().dispose();
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(hidden.isNull());
    EXPECT_TRUE(manager().mainWindows().empty());
    EXPECT_EQ(manager().hiddenMainWindow(), nullptr);
    EXPECT_EQ(manager().lastActiveMainWindow(), nullptr);
    manager().setup(); // the other tests keep their hidden window
    EXPECT_NE(manager().hiddenMainWindow(), nullptr);
}

TEST(WindowState, OnlyExactStatesMap) {
    struct Case {
        Qt::WindowStates flags;
        WindowState expected;
    };
    const Case cases[] = {
        {Qt::WindowMinimized, WindowState::Minimized},
        {Qt::WindowMaximized, WindowState::Maximized},
        {Qt::WindowFullScreen, WindowState::FullScreen},
        {Qt::WindowNoState, WindowState::Normal},
        {Qt::WindowActive, WindowState::Normal},
        {Qt::WindowMinimized | Qt::WindowActive, WindowState::Normal},
        {Qt::WindowMaximized | Qt::WindowFullScreen, WindowState::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowManager::toWindowState(c.flags), c.expected) << int(c.flags);
    EXPECT_EQ(int(WindowState::FullScreen), 32);
}

} // namespace
} // namespace jex::test
