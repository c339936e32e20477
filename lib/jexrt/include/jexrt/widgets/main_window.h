#pragma once

// A top-level window of the runtime: a tab per hosted actor. What exists so far is what the
// window manager needs: making, registration, activation order and the tab count.

#include <jexrt/runtime/actor_address.h>

#include <QMainWindow>
#include <QUuid>

#include <cstdint>

class QTabWidget;

namespace jex {

class AppContext;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class WindowMode : std::int32_t {
        Browser = 0, // the normal window of applications
        Ide = 1,
        Hidden = 2, // the window manager's hidden main window: never shown nor registered
    };

    // A new window of the mode. Browser and IDE windows register with the window manager;
    // a hidden window hides itself and stays unregistered.
    static MainWindow* make(AppContext& context, WindowMode mode);
    // Unregisters the window.
    ~MainWindow() override;

    WindowMode windowMode() const noexcept { return mMode; }
    int tabCount() const;
    // The actor hosted by the tab whose widget has this actor-holder id; the null address
    // when the window has no tabs. Tabs that host actors are not built yet: with tabs this
    // throws Internal_NotImplemented.
    ActorAddress findActorAddress(const QUuid& holderId) const;

public slots:
    // Opens another normal window and shows it.
    void onMenuFileNewWindow();
    // The window became active: it moves to the front of the window manager's list.
    void onWindowActivete();

protected:
    bool event(QEvent* event) override;

private:
    MainWindow(AppContext& context, WindowMode mode);

    AppContext& mContext;
    const WindowMode mMode;
    QTabWidget* mTabs;
};

} // namespace jex
