#include "context_support.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/window_placement.h>

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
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
    first->setGeometry(100, 100, 400, 300);
    first->show();
    first->onMenuFileNewWindow();
    ASSERT_EQ(manager().mainWindows().size(), 2u);
    MainWindow* opened = manager().mainWindows()[manager().mainWindows()[0] == first ? 1 : 0];
    mMade.push_back(opened);
    EXPECT_NE(opened, first);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowMode(), MainWindow::WindowMode::Normal);
    // It does not hide the first one exactly, and stays on the screen.
    EXPECT_NE(opened->frameGeometry().topLeft(), first->frameGeometry().topLeft());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(opened->frameGeometry()));
    // Its tab runs the start page, whose actor ends before its window goes, as at the end of a
    // run.
    app().actorManager().shutdown();
}

// A new window goes a step right of and below the one it comes from, as a window manager
// cascades windows, no larger than the screen's room: where it would leave the room in a
// direction, it starts again at the room's edge in that direction, and so never stands exactly
// over the other nor level with it.
TEST(WindowCascade, ANewWindowGoesAStepOnWithinTheScreensRoom) {
    const QRect room(0, 30, 1024, 738);
    struct Case {
        const char* name;
        QRect from;
        QSize frame;
        QRect expected;
    } cases[] = {
        {"in the middle", {100, 100, 400, 300}, {400, 300}, {124, 124, 400, 300}},
        {"of another size", {100, 100, 400, 300}, {500, 200}, {124, 124, 500, 200}},
        {"at the right edge", {700, 100, 400, 300}, {400, 300}, {0, 124, 400, 300}},
        {"at the bottom", {100, 500, 400, 300}, {400, 300}, {124, 30, 400, 300}},
        {"a pixel past the bottom", {100, 445, 400, 300}, {400, 300}, {124, 30, 400, 300}},
        {"just fitting above the bottom", {100, 444, 400, 300}, {400, 300}, {124, 468, 400, 300}},
        {"in the bottom right corner", {624, 468, 400, 300}, {400, 300}, {0, 30, 400, 300}},
        {"larger than the room", {10, 40, 400, 300}, {2000, 1000}, {0, 30, 1024, 738}},
        {"above the room", {100, 0, 400, 300}, {400, 300}, {124, 30, 400, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cascadedFrame(c.from, c.frame, room, 24), c.expected) << c.name;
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
