#pragma once

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>

#include <jex/types/id_base.h>

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class QMenuBar;
class QResizeEvent;
class QThread;
class QWidget;

namespace jex {

class ActorContext;
class BaseWidget;
class MainWindow;
class RootWidget;

// What an actor is busy with; the highest pushed status is the one shown.
enum class ContextStatus : std::int32_t {
    Idle = 0,
    Busy = 1,        // a script runs or objects synchronise
    FileAccess = 2,  // a script file object reads or writes
    NetworkUp = 3,   // a resource request is sent
    NetworkDown = 4, // a response is awaited or a file resource is read
    Paused = 5,      // at a breakpoint
    Aborted = 6,     // the engine was aborted; final
};

// Where the status indicator shows (low 16 bits) and which statuses it shows (the bits above).
enum IndicatorMode : std::uint32_t {
    TabIcon = 0,
    StatusBarIcon = 1,
    LargeOverlay = 2,
    ShowBusy = 0x10000,    // Busy and Paused
    ShowFile = 0x20000,    // FileAccess
    ShowNetwork = 0x40000, // NetworkUp and NetworkDown
    DefaultIndicatorMode = 0xF0000,
};

// The actor's link to the window that shows it: its stack of activity statuses, and the
// forced repaints that keep windows alive while a script runs long on the GUI thread.
class Shell : public QObject {
    Q_OBJECT

public:
    struct _status_id_tag;
    struct _force_repaint_callback_id_tag;
    using StatusId = issuable_id_base_t<_status_id_tag, std::uint64_t>;
    using CallbackId = issuable_id_base_t<_force_repaint_callback_id_tag, std::uint64_t>;

    // The tick of the repaint interval thread, in milliseconds.
    static constexpr std::int64_t REPAINT_TIMER_INTERVAL = 50;

    // Starts the repaint interval thread.
    explicit Shell(const ActorAddress& address);
    ~Shell() override;

    // A window actor's shell is attached to the tab widget that shows it: it makes the
    // context's root widget and puts it into that tab (a window context without a tab is a
    // broken invariant). A console actor's shell is attached to none.
    void setup(ActorContext& context, BaseWidget* baseWidget = nullptr);
    // Makes the tab a window actor is shown in; called once, on the GUI thread.
    using TabMaker = std::function<BaseWidget*()>;
    // A window actor's shell whose tab and root widget are made at the first request for one
    // of them (the accessors below), so that an actor that shows nothing makes no widget.
    void setup(ActorContext& context, TabMaker makeTab);
    // Runs the handler once the window actor's widgets exist, at once when they already do,
    // so that whoever first needs them, the handler's owner sees them as soon as they are made.
    void whenWidgetsMade(std::function<void()>&& handler);
    // Stops the repaint interval thread, deletes the root widget and forgets the context; a
    // second call does nothing.
    void dispose();
    // The actor ends, and its widgets with it: what Qt still has queued for them is settled
    // (once, see prepareForDeletion), before the events queued earlier would show, polish and
    // update them for nothing.
    void prepareWidgetsForDeletion();

    ActorContext* context() const noexcept { return mContext; }
    // The widget accessors make a deferred tab and root widget first (see setup).
    // The tab widget the shell is attached to; null for a console actor or once the tab is gone.
    BaseWidget* baseWidget() const;
    // The main window that shows the tab; null without one.
    MainWindow* mainWindow() const;
    // The base widget's design-mode flag; false without one. Makes no deferred widget.
    bool isIdeDesignMode() const;
    // Whether the actor's tab is in a window shown on a screen, where its user can close it.
    // Makes no deferred widget: an actor that showed nothing has no window.
    bool isShownOnScreen() const;
    // The window actor's root widget; fatal for a shell without one.
    RootWidget* rootWidget() const;
    // The menu bar of the tab that hosts the root widget (window actors only).
    QMenuBar* rootMenu() const;
    const QString& title() const noexcept { return mTitle; }
    const QIcon& icon() const noexcept { return mIcon; }
    IndicatorMode indicatorMode() const noexcept { return mIndicatorMode; }
    // The highest pushed status; Idle when none.
    ContextStatus status() const;
    // The status last chosen for display.
    ContextStatus shownStatus() const noexcept { return mShownStatus; }

    void setTitle(const QString& title) { mTitle = title; }
    // Puts the actor's title on its tab: the title the application gave, else the name of
    // the script, folder or archive it started from (the runtime's own pages keep the
    // product's name). Nothing while the shell has no tab in a main window.
    void showTabTitle() const;
    void setIcon(const QIcon& icon) { mIcon = icon; }
    void setIndicatorMode(IndicatorMode mode);
    void stopIndicator() { changeStatus(ContextStatus::Idle); }
    // Shows Aborted for good.
    void setAbortStatus();

    // Forced repaints. A target is repainted through its window; callbacks run first.
    void registerForceRepaintTarget(QWidget* widget);
    void unregisterForceRepaintTarget(QWidget* widget);
    CallbackId registerForceRepaintCalback(std::function<void()>&& callback);
    void unregisterForceRepaintCallback(CallbackId id);
    // On the GUI thread only; elsewhere nothing.
    void forceRepaint();
    // Asks running script code for a forced repaint at its next check, now rather than at the
    // interval's next tick; any thread.
    void requestRepaint();
    // The actor byte whose repaint bit the timer raises with each request (none: null), so
    // that running script code finds the request by its one test of that byte.
    void signalRepaintsTo(SlowRoad* slowRoad);
    // Called when the repaint bit is up: one plain atomic read when no repaint is due (the
    // exchange would lock the bus every time).
    void repaintIfNecessary() {
        if (mRepaintRequest.load(std::memory_order_relaxed) && mRepaintRequest.exchange(false))
            forceRepaint();
    }
    std::int64_t repaintInterval() const noexcept { return mRepaintInterval.load(); }
    // 15 times the last repaint's duration, kept between 50 ms and 300 s.
    static std::int64_t repaintIntervalFor(std::int64_t elapsedMs) noexcept;

signals:
    void resized(QResizeEvent* event);

protected:
    friend class ActorStatusNotifier;
    StatusId pushStatus(ContextStatus status);
    void popStatus(StatusId id);
    void changeStatus(ContextStatus status);
    void updateStatus() { changeStatus(status()); }

private:
    void runRepaintIntervalTimer();
    // Makes the deferred tab and root widget, if any are still due.
    void makeWidgets() const;
    void attach(BaseWidget* baseWidget) const;
    // Wakes the repaint interval thread at once and waits for it to end.
    void stopRepaintIntervalTimer();

    const ActorAddress mAddress;
    ActorContext* mContext = nullptr;
    // Mutable: the accessors, const for their callers, make the deferred widgets.
    mutable TabMaker mMakeTab;
    mutable std::vector<std::function<void()>> mWidgetsMadeHandlers;
    mutable QPointer<BaseWidget> mBaseWidget;
    mutable QPointer<RootWidget> mRootWidget;
    bool mWidgetsPrepared = false;
    IndicatorMode mIndicatorMode = DefaultIndicatorMode;
    ContextStatus mShownStatus = ContextStatus::Idle;
    // In the order pushed; mostly the newest is popped first. A vector keeps its room, so a
    // status shown for a moment (every sync pass shows one) allocates nothing.
    std::vector<std::pair<StatusId, ContextStatus>> mStatusStack;
    QString mTitle;
    QIcon mIcon;
    QThread* mRepaintThread = nullptr;
    // The repaint interval thread sleeps on the signal, so stopping never waits out a tick.
    std::mutex mStopMutex;
    std::condition_variable mStopSignal;
    bool mStop = false;
    std::atomic<bool> mRepaintRequest{false};
    SlowRoad* mSlowRoad = nullptr; // under mStopMutex
    std::atomic<std::int64_t> mRepaintInterval{REPAINT_TIMER_INTERVAL};
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> mRepaintTargets;
    std::map<CallbackId, std::function<void()>> mRepaintCallbacks;
};

// Shows a status on the actor's shell for the life of the object (or until `dispose`).
// A notifier that outlives its actor leaves the shell alone.
class ActorStatusNotifier {
public:
    ActorStatusNotifier() noexcept = default;
    ActorStatusNotifier(ActorContext& context, ContextStatus status);
    ActorStatusNotifier(Shell& shell, Actor::FinishFlag finishFlag, ContextStatus status);
    ActorStatusNotifier(ActorStatusNotifier&& other) noexcept;
    ActorStatusNotifier& operator=(ActorStatusNotifier&& other);
    ActorStatusNotifier(const ActorStatusNotifier&) = delete;
    ActorStatusNotifier& operator=(const ActorStatusNotifier&) = delete;
    ~ActorStatusNotifier() { dispose(); }

    void dispose();

private:
    Shell* mShell = nullptr;
    Actor::FinishFlag mFinishFlag;
    bool mDisposed = true;
    Shell::StatusId mId;
};

} // namespace jex
