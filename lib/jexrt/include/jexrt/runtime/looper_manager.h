#pragma once

#include <jex/threading/looper.h>
#include <jex/threading/thread_looper.h>
#include <jex/types/non_copy_move.h>

#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace jex {

// The process-wide owner of the worker loopers: console actors run on thread loopers that
// it creates by thread priority, hands out again once their users released them, and
// retires after they have been idle for a while. The main looper belongs to the
// application context, not to this manager.
class LooperManager : public non_copy_move {
public:
    static constexpr std::chrono::milliseconds kSweepInterval{15000};
    // A released looper is retired once it has been idle longer than this.
    static constexpr std::chrono::nanoseconds kIdleTime{5000000000};
    // The sweep runs on the GUI thread: it waits at most this long for one looper's thread
    // to stop, so work that never returns cannot freeze the user interface.
    static constexpr std::chrono::milliseconds kJoinTimeout{2000};

    // On the main thread only. `joinTimeout` bounds every wait for a looper's thread.
    explicit LooperManager(std::chrono::milliseconds joinTimeout = kJoinTimeout);
    ~LooperManager();

    // Starts the periodic sweep of idle thread loopers.
    void setup();
    // Stops the sweep and every thread looper (each waited for at most the join timeout);
    // the loopers stay known. A second call does nothing more.
    void dispose();

    // The main looper, acquired for the caller.
    static Looper& queryMainLooper();
    // An idle thread looper of that priority, or a new one; acquired for the caller, who
    // gives it back with `Looper::release`. Safe from any thread. std::system_error when no
    // thread can be started for it.
    Looper& queryThreadLooper(QThread::Priority priority);
    // The same within a bound: while `limit` loopers of that priority are all in use, or when no
    // further thread can be started, the least used of them is shared, so work queued on it waits
    // for the work before it.
    Looper& queryThreadLooper(QThread::Priority priority, std::size_t limit);
    // The calling thread's looper, not acquired; a thread without one is fatal.
    Looper& getCurrentLooper();
    // The main looper or the thread looper with that id, not acquired; an unknown id is fatal.
    Looper& getLooper(Looper::id_t id);

protected:
    // The timer's sweep.
    void disposeUnusedThreadLooper();
    // Retires every thread looper that is unused and was last used more than the idle time
    // before `now`. A looper whose thread does not stop within the join timeout is logged and
    // left to end on its own; it is deleted by a later sweep or by `dispose` once finished.
    void disposeUnusedThreadLooper(Looper::time_point now);

private:
    void deleteFinishedStragglers();

    const std::chrono::milliseconds mJoinTimeout;
    std::recursive_mutex mMutex;
    std::unordered_map<Looper::id_t, std::unique_ptr<ThreadLooper>> mThreadLoopers;
    // Retired loopers whose threads were still running when the sweep gave up waiting.
    std::vector<std::unique_ptr<ThreadLooper>> mStragglers;
    QTimer mSweepTimer;
};

} // namespace jex
