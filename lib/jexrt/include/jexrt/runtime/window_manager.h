#pragma once

// The process-wide list of the runtime's main windows, the most recently activated first,
// and the one hidden main window that lives, once asked for, as long as the application.
// Owned by the application context; everything but `findActorAddress` and `toWindowState`
// runs on the main thread only.

#include <jexrt/runtime/actor_address.h>

#include <jex/types/non_copy_move.h>

#include <QPointer>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace jex {

class AppContext;
class MainWindow;

// A window's state as scripts see it, and what happened to the window.
enum class WindowState : std::int32_t {
    Minimized = 1,
    Maximized = 2,
    Normal = 3,
    Activated = 8,
    Deactivated = 16,
    FullScreen = 32,
    Resized = 64,
};

class WindowManager : public non_copy_move {
public:
    using MainWindowList = std::vector<QPointer<MainWindow>>;

    explicit WindowManager(AppContext& context);
    ~WindowManager();

    // Lets the hidden main window be made on its first request; a process without a widget
    // application has none.
    void setup();
    // Destroys every registered main window and the hidden one.
    void dispose();

    // Moves a registered window to the front; nothing for one that is not registered.
    void updateLastActivatedMainWindow(MainWindow* window);
    // The first window of the list that still exists; null when none.
    MainWindow* lastActiveMainWindow() const;
    // Most recently activated first; entries read null once their window is gone.
    const MainWindowList& mainWindows() const;
    // The registered window made last that still exists and shows; null when none.
    MainWindow* newestShownMainWindow() const;
    MainWindow* hiddenMainWindow() const;
    // Destroys every registered main window that hosts nothing (no tab, no IDE core).
    void closeUnnecessaryWindow();
    // The actor that the widget with this actor-holder id hosts, asked of each registered
    // window in list order; the null address when none knows the holder.
    ActorAddress findActorAddress(const QUuid& holderId) const;

    // Exactly minimized, maximized or full screen give those; anything else is normal.
    static WindowState toWindowState(Qt::WindowStates states) noexcept;

    AppContext& context() const noexcept { return mContext; }

protected:
    friend class MainWindow;
    // A main window registers itself when it is made in a visible mode, and unregisters
    // itself when it is destroyed; the input guards watch the registered windows.
    void registerMainWindow(MainWindow* window);
    void unregisterMainWindow(MainWindow* window);

private:
    AppContext& mContext;
    MainWindowList mMainWindows;
    MainWindowList mMadeOrder; // the registered windows, oldest first
    mutable QPointer<MainWindow> mHiddenMainWindow;
    mutable bool mHiddenMainWindowDue = false;
};

} // namespace jex
