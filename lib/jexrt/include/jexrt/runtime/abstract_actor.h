#pragma once

#include <jexrt/runtime/actor.h>

#include <jex/threading/event_signal.h>
#include <jex/types/parcel.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace jex {

// The mailbox and life cycle every concrete actor shares. Messages wait in a queue with due
// times and are handed out by delivery tasks on the actor's looper, only while the actor runs
// and is idle; a timer thread wakes the delivery for delayed messages. The stop request is
// the one message handled at once on the sender's thread: it marks the actor finishing and
// queues the finish, which runs the stop sequence on the looper and removes the actor from
// the actor manager.
//
// Concrete actors fill the hooks:
//   onInitializing   once by `start`, on the looper, before the context is entered;
//   onStarting       once by `start`, in the context, state Starting;
//   onStarted        once, state Running, unless a stop came before the start completed;
//   onReceivePong    per pong received;
//   onReceiveMessage per ordinary message, in queue order, while running, idle and not finishing;
//   onStopping       once, on the thread that asked for the stop (any thread);
//   onFinishing      once, on the looper, state Finishing, before the actor leaves the manager;
//   isBusy           polled on the looper; while true no queued message is delivered: a
//                    delivery waits (without polling) for a call into the actor on the
//                    looper's stack to return, or else is polled ever less often (up to
//                    every 50 ms) the longer the actor stays busy.
class AbstractActor : public Actor {
public:
    AbstractActor(AppContext& appContext, Looper& looper, const ActorAddress& group, const ActorAddress& address);
    ~AbstractActor() override;

    ActorState state() const override { return mState.load(); }
    // Any thread. The delay (milliseconds) holds the message back; 0 or less is due at once.
    void post(const ActorAddress& sender, Parcel&& parcel, std::int32_t delayMs) override;
    // Whether the newest message waiting in the queue is a sync reservation due at once. Posting
    // another one then changes nothing: only the newest reservation counts and the new one would
    // take the same place, with a delivery already on its way. Any thread; a message that another
    // thread posts meanwhile lands before or after it, as it would have either way.
    bool syncReservationIsNewest() const noexcept { return mSyncReservationNewest.load(std::memory_order_acquire); }
    bool isFinishing() const override { return mFinishFlag->load(); }
    FinishFlag finishFlag() const override { return mFinishFlag; }
    // On the looper, once.
    void start() override;
    // The stop sequence, on the looper.
    void stop() override;
    void dispatch(const ActorAddress& sender, Parcel&& parcel) override;
    // The outermost call into the actor of that address on this thread has returned: a
    // delivery that found the actor busy or not yet started is taken up again.
    static void resumeHeldDelivery(const ActorAddress& address);

protected:
    virtual void onInitializing() = 0;
    virtual void onStarting() = 0;
    virtual void onStarted() = 0;
    virtual void onReceivePong(const ActorAddress& sender);
    virtual void onReceiveMessage(const ActorAddress& sender, Parcel&& parcel) = 0;
    virtual void onStopping() = 0;
    virtual void onFinishing() = 0;
    virtual bool isBusy() const = 0;
    // A message that the actor drops unhandled: it came once the actor was finishing, or waited
    // in the queue until the actor went (takeUndelivered). Any thread.
    virtual void onUndelivered(Parcel&&) {}
    // The messages still waiting in the queue, taken out of it: for a derived actor's
    // destruction, which hands each to onUndelivered.
    std::vector<Parcel> takeUndelivered();

private:
    using Flag = std::shared_ptr<std::atomic<bool>>;
    // Steady-clock nanoseconds.
    static constexpr std::int64_t kDueAtOnce = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kNoWakeTime = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int32_t kMaxRetryPauseMs = 50;

    struct QueueEntry {
        std::int64_t dueTime;
        Parcel parcel;
        ActorAddress sender;
    };

    // The work of one delivery task on the looper.
    static void deliver(AbstractActor* actor, const Flag& finish, const Flag& finished, std::uint32_t header,
                        std::thread::id thid);
    void deliveryPass(const Flag& finished);
    // Until resumeHeldDelivery for this actor on this thread, no delivery task is posted.
    void holdDelivery(const Flag& finished);
    // A delivery that found the actor busy, with nothing of it on this stack, comes back
    // after a pause.
    void retryDelivery();
    // The first entry that is due; `earliestNotDue` is lowered to every entry passed over.
    std::optional<QueueEntry> popDueEntry(std::int64_t& earliestNotDue);
    void scheduleWakeUp(std::int64_t dueTime);
    void timerLoop();
    void assertLooperThread() const;
    // The context is entered only while it is sure to exist: from the start's end of
    // `onInitializing` until the stop sequence.
    bool hasLiveContext() const;
    void startHooks();

    std::atomic<ActorState> mState;
    // Set when `start` broke off with an exception before the actor ran: such an actor never
    // runs, but its finish must still be delivered to end it.
    std::atomic<bool> mStartFailed{false};
    const Flag mFinishFlag;
    const Flag mFinishedFlag;
    std::mutex mQueueMutex;
    std::list<QueueEntry> mQueue;
    // Written under mQueueMutex whenever the queue's newest entry changes.
    std::atomic<bool> mSyncReservationNewest{false};
    std::thread mTimerThread;
    EventSignal mTimerSignal;
    std::mutex mTimerMutex;
    std::int64_t mNextWakeTime = kNoWakeTime;
    // The pause before the next retry of a held delivery; 0 once a delivery got through.
    std::atomic<std::int32_t> mRetryPauseMs{0};
};

} // namespace jex
