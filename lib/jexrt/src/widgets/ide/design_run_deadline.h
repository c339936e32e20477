#pragma once

// A time limit on one run of script code on the GUI thread: a watcher thread raises the
// actor's abort bit when the time is up, which the interpreter finds at its next instruction
// check. The run cannot be stopped from its own thread, as it does not return to the event
// loop while it runs.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace jex {

class SlowRoad;

class DesignRunDeadline {
public:
    DesignRunDeadline(SlowRoad& slowRoad, int milliseconds);
    // Ends the watcher; a run that ended in time is not aborted afterwards.
    ~DesignRunDeadline();
    DesignRunDeadline(const DesignRunDeadline&) = delete;
    DesignRunDeadline& operator=(const DesignRunDeadline&) = delete;

    bool expired() const;

private:
    mutable std::mutex mMutex;
    std::condition_variable mDone;
    bool mFinished = false;
    bool mExpired = false;
    std::thread mWatcher;
};

} // namespace jex
