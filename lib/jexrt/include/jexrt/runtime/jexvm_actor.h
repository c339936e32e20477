#pragma once

#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/loader_response.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>

#include <QCoreApplication>
#include <QPointer>

#include <QUrl>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace jex {

class ActorContext;
class AppContext;
class BaseWidget;
class Looper;
class Shell;
class StartLoad;

// The actor that runs scripts: it boots its own actor context, logs in to its start script
// and turns the messages it receives into script events. Console actors live on a worker
// looper, window actors on the main looper in a tab of the main window.
//
// A window actor whose start script, or an archive imported before it, comes over the
// network does not wait for it on the GUI thread: its start returns with the load under way
// and its tab saying so, and the start goes on when the response is there. Messages that
// arrive meanwhile wait until the start script has run.
class JEXvmActor : public AbstractActor {
    Q_DECLARE_TR_FUNCTIONS(jex::JEXvmActor)

public:
    // An invocation from another actor (PH_RT_Invoke) runs a function in this actor's context
    // and answers with a marshalled value: a primitive, or a parcel for a script object. The
    // parcel carries either a packaged task (its one value; held by a shared pointer because
    // parcel values must be copyable), or a function, the reply promise in a shared holder
    // and optionally the task to notify.
    using InvokeResult = std::variant<Parcel, Primitive>;
    using InvokeFunction = std::function<InvokeResult(ActorContext&)>;
    using InvokePromise = std::promise<InvokeResult>;
    using InvokeTask = std::shared_ptr<std::packaged_task<InvokeResult(ActorContext&)>>;

    // Answers an invocation that will never run, its actor gone or going: the promise and the
    // task's subscriber get the error.
    static void refuseInvocation(Parcel&& parcel, const std::exception_ptr& error);

    // The actor manager hands over the start parameters before it starts the actor.
    JEXvmActor(AppContext& appContext, Looper& looper, const ActorAddress& group, const ActorAddress& address,
               ContextMode mode);
    // Only after the actor has finished.
    ~JEXvmActor() override;

    void setInitParams(InitParams&& params) { mInitParams = std::move(params); }
    // A window actor's tab; it learns the actor's address when the actor boots.
    void setInitialBaseWidget(const QPointer<BaseWidget>& widget);
    // Or the maker of a window actor's tab, called when the actor first needs its widgets.
    void setTabMaker(std::function<BaseWidget*()>&& makeTab) { mMakeTab = std::move(makeTab); }
    // Who hears how the start ended; without one a failed start is reported as an unhandled
    // exception. Given before the start.
    void setStartObserver(ActorManager::StartObserver&& observer) { mStartObserver = std::move(observer); }

    // The start, and the end of the start where it does not wait for its script.
    void start() override;
    // Hands the message to the script at once, as InterContextMessage, on the actor's own
    // thread: for a sender that must have it heard before the actor ends. Nothing once the
    // actor is finishing.
    void sendContextMessage(const ActorManager::ContextMessage& message);

    // Whether the start script, or an archive imported before it, is still on its way.
    bool isLoadingStartScript() const noexcept { return mStartLoad != nullptr; }

    // Fatal before the context is booted and after the actor has finished.
    const ActorContext& context() const override;
    ActorContext& context() override;
    const Shell& shell() const override;
    Shell& shell() override;
    bool isIdeDesignMode() const override;
    void onUnhandledExceptionReported(bool ends) override;

protected:
    void onInitializing() override;
    void onStarting() override {}
    void onStarted() override;
    // Tells the IDE that the actor starts and, in a process started to be debugged, waits
    // until the IDE has set its breakpoints.
    void waitForDebugger();
    void onReceivePong(const ActorAddress&) override {}
    void onReceiveMessage(const ActorAddress& sender, Parcel&& parcel) override;
    void onStopping() override;
    void onFinishing() override;
    bool isBusy() const override;
    // An invocation that never runs is answered: with the start's failure when the start failed,
    // else with Task_Aborted.
    void onUndelivered(Parcel&& parcel) override;

    // One handler per message kind, on the looper inside the context.
    void onEventPosted(Parcel& parcel);
    void onReservedGC(Parcel& parcel);
    void onReservedReflect(Parcel& parcel);
    void onReservedSyncObject(Parcel& parcel);
    void onWindowStateChanged(Parcel& parcel);
    void onContextMessageReceived(Parcel& parcel);
    void onDesignerUpStreamMessageReceived(Parcel& parcel);
    void onDesignerDownStreamMessageReceived(Parcel& parcel);
    void onMenuSelected(Parcel& parcel);
    void onInvokeReceived(Parcel& parcel);
    void onTaskProgressReceived(Parcel& parcel);
    void onTaskResultReceived(Parcel& parcel);

private:
    // What the start loads, in order: the compatibility archive, the command line's archives,
    // then the start script.
    struct StartStep {
        enum class Kind { CompatArchive, Import, Login };
        Kind kind;
        QUrl url;
    };
    // Takes the start's steps in order; returns early with mStartLoad set where one waits for
    // its resource over the network.
    void runStartSteps();
    // The step with its resource, loaded (none: the step loads it itself, at once).
    void finishStartStep(const StartStep& step, std::optional<loader::Response>&& response);
    // The response of the step that waited is there, or its transfer ended without one.
    void onStartLoadSettled();
    // Notes on the failure which archive of the start it was: the user opened the start script.
    static void noteStep(jex_exception& failure, const StartStep& step);
    // Runs `work`; a failure it throws is noted with the step.
    template <typename Work>
    static auto noting(const StartStep& step, Work&& work);
    // The one place where a start ends, once: a failure stops the actor and goes to the
    // observer, else to the unhandled-exception report (a start the user cancelled only to the
    // log); a success goes to the observer.
    void settleStart(const jex_exception* failure, bool cancelled);

    static constexpr std::int64_t kNoGCReservation = std::numeric_limits<std::int64_t>::max();

    std::unique_ptr<ActorContext> mCtx;
    std::unique_ptr<Shell> mShell;
    const ContextMode mContextMode;
    InitParams mInitParams;
    // Empty for console actors; empties itself when the tab is deleted.
    QPointer<BaseWidget> mInitialBaseWidget;
    std::function<BaseWidget*()> mMakeTab;
    ActorManager::StartObserver mStartObserver;
    bool mStartSettled = false;
    // How the start failed, when it did.
    std::exception_ptr mStartFailure;
    // The steps not yet done, the first one waiting while mStartLoad is set.
    std::deque<StartStep> mStartSteps;
    std::unique_ptr<StartLoad> mStartLoad;
    // What came while the start script was on its way, in order.
    std::vector<std::pair<ActorAddress, Parcel>> mHeldMessages;
    // Steady-clock nanoseconds: when the reserved collection in progress began, and when its
    // next fast step looks at every object instead of the recent ones.
    std::int64_t mGCReservationStart = kNoGCReservation;
    std::int64_t mGCNextFullScan = 0;
};

} // namespace jex
