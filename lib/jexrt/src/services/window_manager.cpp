#include <jexrt/runtime/window_manager.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/assert.h>

#include <QApplication>

#include <algorithm>

namespace jex {

namespace {

// Windows delete themselves from the list while they are destroyed: collect first.
void destroyAll(const std::vector<QPointer<MainWindow>>& windows) {
    for (const QPointer<MainWindow>& window : windows)
        delete window.data();
}

} // namespace

WindowManager::WindowManager(AppContext& context) : mContext(context) {
    JEX_ASSERT(AppContext::isMainThread());
}

WindowManager::~WindowManager() {
    JEX_ASSERT(AppContext::isMainThread());
    dispose();
}

void WindowManager::setup() {
    JEX_ASSERT(AppContext::isMainThread());
    // Made when first asked for: the first widget loads the system's font configuration, as
    // much work as all the rest of a console start.
    mHiddenMainWindowDue = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void WindowManager::dispose() {
    JEX_ASSERT(AppContext::isMainThread());
    const MainWindowList windows = mMainWindows;
    destroyAll(windows);
    mMainWindows.clear();
    delete mHiddenMainWindow.data();
    mHiddenMainWindow.clear();
    mHiddenMainWindowDue = false;
}

void WindowManager::registerMainWindow(MainWindow* window) {
    JEX_ASSERT(AppContext::isMainThread());
    mMainWindows.insert(mMainWindows.begin(), QPointer<MainWindow>(window));
    mMadeOrder.emplace_back(window);
    InputHook::addHookTargetWindow(static_cast<std::size_t>(window->winId()));
}

void WindowManager::unregisterMainWindow(MainWindow* window) {
    JEX_ASSERT(AppContext::isMainThread());
    InputHook::remove(static_cast<std::size_t>(window->internalWinId()));
    // Called from the window's destructor, before its guarded pointers read null.
    const auto found = std::find(mMainWindows.begin(), mMainWindows.end(), window);
    if (found != mMainWindows.end())
        mMainWindows.erase(found);
    const auto made = std::find(mMadeOrder.begin(), mMadeOrder.end(), window);
    if (made != mMadeOrder.end())
        mMadeOrder.erase(made);
}

MainWindow* WindowManager::newestShownMainWindow() const {
    JEX_ASSERT(AppContext::isMainThread());
    for (auto it = mMadeOrder.rbegin(); it != mMadeOrder.rend(); ++it)
        if (*it && (*it)->isVisible())
            return it->data();
    return nullptr;
}

MainWindow* WindowManager::lastActiveMainWindow() const {
    JEX_ASSERT(AppContext::isMainThread());
    for (const QPointer<MainWindow>& window : mMainWindows)
        if (window)
            return window.data();
    return nullptr;
}

void WindowManager::updateLastActivatedMainWindow(MainWindow* window) {
    JEX_ASSERT(AppContext::isMainThread());
    const auto found = std::find(mMainWindows.begin(), mMainWindows.end(), window);
    if (found == mMainWindows.end())
        return;
    std::rotate(mMainWindows.begin(), found, found + 1);
}

void WindowManager::closeUnnecessaryWindow() {
    JEX_ASSERT(AppContext::isMainThread());
    MainWindowList empty;
    for (const QPointer<MainWindow>& window : mMainWindows)
        if (window && window->hostsNothing())
            empty.push_back(window);
    destroyAll(empty);
}

MainWindow* WindowManager::hiddenMainWindow() const {
    JEX_ASSERT(AppContext::isMainThread());
    if (mHiddenMainWindowDue) {
        mHiddenMainWindowDue = false;
        if (!mHiddenMainWindow)
            mHiddenMainWindow = MainWindow::make(mContext, MainWindow::WindowMode::Hidden);
    }
    return mHiddenMainWindow.data();
}

const WindowManager::MainWindowList& WindowManager::mainWindows() const {
    JEX_ASSERT(AppContext::isMainThread());
    return mMainWindows;
}

ActorAddress WindowManager::findActorAddress(const QUuid& holderId) const {
    for (const QPointer<MainWindow>& window : mMainWindows) {
        if (!window)
            continue;
        const ActorAddress address = window->findActorAddress(holderId);
        if (!address.isNull())
            return address;
    }
    return ActorAddress();
}

WindowState WindowManager::toWindowState(Qt::WindowStates states) noexcept {
    if (states == Qt::WindowMinimized)
        return WindowState::Minimized;
    if (states == Qt::WindowMaximized)
        return WindowState::Maximized;
    if (states == Qt::WindowFullScreen)
        return WindowState::FullScreen;
    return WindowState::Normal;
}

} // namespace jex
