#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/threading/looper.h>
#include <jex/types/assert.h>

namespace jex {

AbstractActor::AbstractActor(AppContext& appContext, Looper& looper, const ActorAddress& group,
                             const ActorAddress& address)
    : Actor(appContext, looper, group, address), mState(ActorState::Initializing),
      mFinishFlag(std::make_shared<std::atomic<bool>>(false)),
      mFinishedFlag(std::make_shared<std::atomic<bool>>(false)) {
    mTimerThread = std::thread([this] { timerLoop(); });
}

AbstractActor::~AbstractActor() {
    // Delivery tasks still queued on the looper must not touch the actor, even when it goes
    // without its stop sequence (never started, or dropped by the registry at the end).
    mFinishedFlag->store(true);
    mTimerSignal.dispose();
    if (mTimerThread.joinable())
        mTimerThread.join();
}

bool AbstractActor::hasLiveContext() const {
    const ActorState s = mState.load();
    return s == ActorState::Starting || s == ActorState::Running;
}

void AbstractActor::assertLooperThread() const {
    JEX_ASSERT(std::this_thread::get_id() == mLooper.thread_id());
}

void AbstractActor::start() {
    JEX_ASSERT(mState == ActorState::Initializing);
    try {
        startHooks();
    } catch (...) {
        if (mState.load() != ActorState::Running)
            mStartFailed.store(true);
        throw;
    }
    // Messages that came while the actor started are delivered now, not at their next retry.
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        queued = !mQueue.empty();
    }
    if (queued)
        AbstractActor::post(address(), Parcel(PH_RT_Awaken), 0);
}

void AbstractActor::startHooks() {
    onInitializing();
    ActorContextScope scope(context());
    mState.exchange(ActorState::Starting);
    Log::d(LogType::Runtime, [this](QTextStream& s) {
        s << "Actor : starting at Looper[" << static_cast<qulonglong>(mLooper.id().id()) << "]";
    });
    onStarting();
    mState.exchange(ActorState::Running);
    Log::d(LogType::Runtime, u"Actor : running");
    AbstractActor::dispatch(address(), Parcel(PH_Actor_Init));
}

void AbstractActor::stop() {
    assertLooperThread();
    mState.exchange(ActorState::Finishing);
    Log::d(LogType::Runtime, u"Actor : finishing");
    onFinishing();
    mFinishedFlag->exchange(true);
    // The registry usually holds the last owning reference: nothing of this object may be
    // touched after the call.
    mAppContext.actorManager().unregisterActor(this);
    Log::d(LogType::Runtime, u"Actor : finished");
}

void AbstractActor::dispatch(const ActorAddress& sender, Parcel&& parcel) {
    const std::uint32_t header = parcel.header();
    Log::v(LogType::Runtime, [header](QTextStream& s) {
        s << "Actor : msg " << QString::number(header, 16).rightJustified(8, QLatin1Char('0'));
    });
    if (header != PH_Actor_Fin && mFinishFlag->load()) {
        onUndelivered(std::move(parcel));
        return;
    }
    switch (header) {
    case PH_Actor_Ping:
        assertLooperThread();
        mAppContext.actorManager().unicast(address(), sender, Parcel(PH_Actor_Pong));
        break;
    case PH_Actor_Pong:
        assertLooperThread();
        onReceivePong(sender);
        break;
    case PH_Actor_Init:
        assertLooperThread();
        Log::d(LogType::Runtime, u"Actor : started");
        onStarted();
        break;
    case PH_Actor_Stop:
        Log::d(LogType::Runtime, u"Actor : is stopping now");
        // Two threads may ask at the same moment: only the first one stops the actor.
        if (mFinishFlag->exchange(true))
            return;
        mSlowRoad.raise(SlowRoad::kFinishing);
        onStopping();
        AbstractActor::post(address(), Parcel(PH_Actor_Fin), 0);
        break;
    case PH_Actor_Fin:
        assertLooperThread();
        stop();
        break;
    default:
        assertLooperThread();
        onReceiveMessage(sender, std::move(parcel));
        break;
    }
}

void AbstractActor::onReceivePong(const ActorAddress&) {}

} // namespace jex
