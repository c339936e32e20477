#include <jexrt/runtime/abstract_actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <jex/threading/looper.h>
#include <jex/types/assert.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace jex {

namespace {

std::int64_t steadyNowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The actors of this thread whose delivery waits for a call into them to return. The flag
// tells whether the actor is gone meanwhile.
struct HeldDelivery {
    ActorAddress address;
    AbstractActor* actor;
    std::shared_ptr<std::atomic<bool>> finished;
};

std::vector<HeldDelivery>& heldDeliveries() {
    thread_local std::vector<HeldDelivery> held;
    return held;
}

} // namespace

void AbstractActor::post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) {
    const std::uint32_t header = parcel.header();
    if (header == PH_Actor_Stop) {
        // Handled at once on this thread. The context exists only between the start's boot and
        // the stop sequence; a request outside that window is handled without it.
        if (!mFinishFlag->load() && hasLiveContext()) {
            ActorContextScope scope(context());
            dispatch(sender, std::move(parcel));
        } else {
            dispatch(sender, std::move(parcel));
        }
        return;
    }

    const std::int64_t due =
        delayMs <= 0 ? kDueAtOnce : steadyNowNs() + static_cast<std::int64_t>(delayMs) * 1'000'000;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        const auto sameHeader = [header](const QueueEntry& e) { return e.parcel.header() == header; };
        switch (header) {
        case PH_RT_EventPosted:
        case PH_RT_ReserveReflect:
            // One pending notice is enough: its handling covers every later one.
            if (std::any_of(mQueue.begin(), mQueue.end(), sameHeader))
                return;
            mQueue.push_back({due, std::move(parcel), sender});
            mSyncReservationNewest.store(false, std::memory_order_release);
            break;
        case PH_RT_ReserveGC:
        case PH_RT_ReserveSync:
            // Only the newest reservation counts.
            mQueue.remove_if(sameHeader);
            mQueue.push_back({due, std::move(parcel), sender});
            mSyncReservationNewest.store(header == PH_RT_ReserveSync && due == kDueAtOnce, std::memory_order_release);
            break;
        case PH_RT_Awaken:
            break;
        default:
            mQueue.push_back({due, std::move(parcel), sender});
            mSyncReservationNewest.store(false, std::memory_order_release);
            break;
        }
    }
    mLooper.post([actor = this, finish = mFinishFlag, finished = mFinishedFlag, header,
                  thid = mLooper.thread_id()] { deliver(actor, finish, finished, header, thid); });
}

void AbstractActor::deliver(AbstractActor* actor, const Flag& finish, const Flag& finished, std::uint32_t header,
                            std::thread::id thid) {
    // The actor may be gone: only the shared flags can be read.
    if (finished->load())
        return;
    if (finish->load() && header != PH_Actor_Fin && header != PH_RT_Awaken)
        return;
    JEX_ASSERT(std::this_thread::get_id() == thid);

    const ActorState state = actor->mState.load();
    if (state == ActorState::Running) {
        {
            ActorContextScope scope(actor->context());
            if (!actor->isBusy()) {
                actor->deliveryPass(finished);
                return;
            }
        }
        // A call into the actor further down this stack (a script waiting in a nested event
        // loop) makes it busy: delivery waits until that call has returned, without a turn of
        // the looper until then.
        if (AppContext::isCallingActorContextAvailable(actor->address()) != 0) {
            actor->holdDelivery(finished);
            return;
        }
    } else if (actor->mStartFailed.load()) {
        // The start broke off and will not be retried, so waiting for it would spin for ever.
        // Only the finish gets through (`dispatch` drops everything else once the actor is
        // finishing), without the half-made context.
        if (finish->load() && state != ActorState::Finishing)
            actor->deliveryPass(finished);
        return;
    } else if (state == ActorState::Initializing || state == ActorState::Starting) {
        // The start takes delivery up when it has ended.
        actor->holdDelivery(finished);
        return;
    } else {
        // Finishing: the stop sequence is on this thread's stack; nothing is delivered any more.
        return;
    }
    // Busy with nothing of it on this stack: try again a little later.
    actor->retryDelivery();
}

void AbstractActor::retryDelivery() {
    // The pause doubles while the actor stays busy, so that a long busy spell sleeps instead
    // of keeping the looper turning.
    const std::int32_t pauseMs = std::min(kMaxRetryPauseMs, std::max<std::int32_t>(1, mRetryPauseMs.load() * 2));
    mRetryPauseMs.store(pauseMs);
    scheduleWakeUp(steadyNowNs() + static_cast<std::int64_t>(pauseMs) * 1'000'000);
}

void AbstractActor::holdDelivery(const Flag& finished) {
    std::vector<HeldDelivery>& held = heldDeliveries();
    const ActorAddress own = address();
    const bool waiting = std::any_of(held.begin(), held.end(), [&own](const HeldDelivery& h) { return h.address == own; });
    if (!waiting)
        held.push_back({own, this, finished});
}

void AbstractActor::resumeHeldDelivery(const ActorAddress& address) {
    std::vector<HeldDelivery>& held = heldDeliveries();
    const auto found =
        std::find_if(held.begin(), held.end(), [&address](const HeldDelivery& h) { return h.address == address; });
    if (found == held.end())
        return;
    const HeldDelivery resumed = std::move(*found);
    held.erase(found);
    if (!resumed.finished->load())
        resumed.actor->AbstractActor::post(address, Parcel(PH_RT_Awaken), 0);
}

void AbstractActor::deliveryPass(const Flag& finished) {
    mRetryPauseMs.store(0);
    std::int64_t earliestNotDue = kNoWakeTime;
    for (;;) {
        earliestNotDue = kNoWakeTime;
        std::optional<QueueEntry> entry = popDueEntry(earliestNotDue);
        if (!entry)
            break;
        AbstractActor::dispatch(entry->sender, std::move(entry->parcel));
        // The finish may have destroyed the actor.
        if (finished->load())
            return;
    }
    if (earliestNotDue != kNoWakeTime)
        scheduleWakeUp(earliestNotDue);
}

std::optional<AbstractActor::QueueEntry> AbstractActor::popDueEntry(std::int64_t& earliestNotDue) {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    const std::int64_t now = steadyNowNs();
    for (auto it = mQueue.begin(); it != mQueue.end(); ++it) {
        if (it->dueTime <= now) {
            std::optional<QueueEntry> entry(std::move(*it));
            mQueue.erase(it);
            // The queue holds one sync reservation at most.
            if (entry->parcel.header() == PH_RT_ReserveSync)
                mSyncReservationNewest.store(false, std::memory_order_release);
            return entry;
        }
        earliestNotDue = std::min(earliestNotDue, it->dueTime);
    }
    return std::nullopt;
}

std::vector<Parcel> AbstractActor::takeUndelivered() {
    std::vector<Parcel> taken;
    const std::lock_guard<std::mutex> lock(mQueueMutex);
    taken.reserve(mQueue.size());
    for (QueueEntry& entry : mQueue)
        taken.push_back(std::move(entry.parcel));
    mQueue.clear();
    return taken;
}

void AbstractActor::scheduleWakeUp(std::int64_t dueTime) {
    {
        std::lock_guard<std::mutex> lock(mTimerMutex);
        if (dueTime < mNextWakeTime)
            mNextWakeTime = dueTime;
    }
    mTimerSignal.set();
}

void AbstractActor::timerLoop() {
    while (mTimerSignal.valid()) {
        std::unique_lock<std::mutex> lock(mTimerMutex);
        const std::int64_t now = steadyNowNs();
        const std::int64_t next = mNextWakeTime;
        if (now >= next) {
            mNextWakeTime = kNoWakeTime;
            lock.unlock();
            AbstractActor::post(address(), Parcel(PH_RT_Awaken), 0);
            mTimerSignal.wait();
        } else {
            lock.unlock();
            if (next == kNoWakeTime)
                mTimerSignal.wait();
            else
                // Rounded up: a wait cut short would only turn the loop again.
                mTimerSignal.wait_for(std::chrono::milliseconds((next - now + 999'999) / 1'000'000));
        }
    }
}

} // namespace jex
