#include <jex/threading/event_signal.h>

namespace jex {

void EventSignal::set() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSignalled = true;
    }
    mCond.notify_one();
}

void EventSignal::dispose() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDisposed = true;
    }
    mCond.notify_all();
}

void EventSignal::wait() {
    std::unique_lock<std::mutex> lock(mMutex);
    mCond.wait(lock, [this] { return mSignalled || mDisposed; });
    mSignalled = false;
}

bool EventSignal::wait_for(std::chrono::milliseconds ms) {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    // Saturate instead of overflowing: a huge timeout means "as long as the clock goes".
    clock::time_point deadline = now;
    if (ms > std::chrono::milliseconds::zero()) {
        const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(clock::time_point::max() - now);
        deadline = ms >= room ? clock::time_point::max() : now + ms;
    }

    std::unique_lock<std::mutex> lock(mMutex);
    const bool woken = mCond.wait_until(lock, deadline, [this] { return mSignalled || mDisposed; });
    const bool signalled = mSignalled;
    mSignalled = false;
    return woken && signalled && !mDisposed;
}

bool EventSignal::valid() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return !mDisposed;
}

} // namespace jex
