#pragma once

// A top-level window of the runtime: a tab per hosted window actor. Tabs are made and removed
// on the main thread only.

#include <jexrt/runtime/actor_address.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <unordered_map>

class QColor;
class QMenu;
class QTabWidget;
class QToolButton;

namespace jex {

class AppContext;
class BaseWidget;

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

    // A new tab at the index (-1 or out of range: at the end), made the current one; its
    // content widget hosts no actor yet.
    BaseWidget* addTab(const QString& title, const QIcon& icon, int index = -1);
    // Makes the tab that hosts the actor the current one; false when no tab hosts it.
    bool setCurrentTab(const ActorAddress& address);
    // Removes the tab of the page without deleting the page; false when the page is no tab
    // of this window. Fatal for a null page.
    bool removeTab(QWidget* page);

    // The actor of the current tab; the null address without tabs or actor.
    ActorAddress currentActorAddress() const;
    // The actor hosted by the tab whose widget has this actor-holder id; the null address
    // when no tab has it.
    ActorAddress findActorAddress(const QUuid& holderId) const;
    // The text colour of the tab that shows the actor; nothing when no tab shows it.
    void setTabFgColor(const ActorAddress& address, const QColor& color);
    // The IDE document widget of the actor. This runtime has no IDE document widgets, so
    // there never is one.
    QWidget* findIdeActorWidget(const ActorAddress& address) const;
    // Runs a previous-generation application in the window's host of that runtime; this
    // system has no such runtime, so it throws Internal_NotImplemented.
    void loginNorvaneV(const QUrl& url, const std::unordered_map<qname_t, Primitive>& properties);

    // The window's main menu, popped up right under the "Menu" button in the tab bar's corner.
    // Whether the window may show several tabs; switching it off while two or more tabs are
    // open leaves it on.
    bool isTabMulti() const noexcept { return mTabMulti; }
    void setTabMulti(bool multi);
    // Whether the tab bar hides itself while one tab is shown.
    bool isTabAutoHide() const;
    void setTabAutoHide(bool autoHide);

    // Whether resizing keeps the window's width-to-height ratio; applications of the previous
    // generation ask for it. The window system's own resizing here has no hook for it, so
    // the flag is only kept.
    bool keepsAspectRatio() const noexcept { return mKeepAspectRatio; }
    void setKeepAspectRatio(bool keep) noexcept { mKeepAspectRatio = keep; }

    // While a debugger holds the process paused: true covers the window's content with a
    // mask that takes the mouse and the keyboard; false takes it away and gives the focus back.
    void enableInputMask(bool on);
    bool isInputMasked() const;

    QMenu* mainMenu() const noexcept { return mMainMenu; }
    QToolButton* menuButton() const noexcept { return mMenuButton; }
    void popupMainMenu();

public slots:
    // Opens another normal window and shows it.
    void onMenuFileNewWindow();
    // The window became active: it moves to the front of the window manager's list.
    void onWindowActivete();
    // Gives the widget the focus with a Qt focus reason; queued by focus requests made while
    // a focus change is being handled.
    void setFocusWithReason(QWidget* widget, int reason);

protected:
    bool event(QEvent* event) override;

private:
    // The debug log line of a step of the window's life, naming the window by its address.
    void logLifeStep(const char16_t* step) const;
    MainWindow(AppContext& context, WindowMode mode);
    // The main menu and the corner button that opens it.
    void buildMainMenu();
    void stopTabActors();

    AppContext& mContext;
    const WindowMode mMode;
    QTabWidget* mTabs;
    QMenu* mMainMenu = nullptr;
    QToolButton* mMenuButton = nullptr;
    bool mTabMulti = true;
    bool mKeepAspectRatio = false;
    QWidget* mInputMask = nullptr;
    QPointer<QWidget> mFocusBeforeMask;
};

} // namespace jex
