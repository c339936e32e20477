#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace jex {

// An auto-reset signal for hand-overs between threads. `set` releases one waiter and
// the signal resets as that waiter wakes; signals do not count, so two `set` calls
// before a wait release only one wait. `dispose` releases every waiter for good:
// from then on each wait returns at once and reports that it was not signalled.
class EventSignal {
public:
    EventSignal() = default;
    ~EventSignal() = default;
    EventSignal(const EventSignal&) = delete;
    EventSignal& operator=(const EventSignal&) = delete;

    void set();
    void dispose();

    // Waits until signalled or disposed, then clears the signal.
    void wait();
    // Waits until signalled, disposed or the time is up, then clears the signal.
    // True only when the signal was set and the object is not disposed.
    bool wait_for(std::chrono::milliseconds ms);
    bool try_wait() { return wait_for(std::chrono::milliseconds::zero()); }

    bool valid() const;

private:
    std::condition_variable mCond;
    mutable std::mutex mMutex;
    bool mSignalled = false;
    bool mDisposed = false;
};

} // namespace jex
