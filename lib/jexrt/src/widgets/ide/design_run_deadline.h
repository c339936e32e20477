#pragma once

// A time limit on one run of script code on the GUI thread: a watcher thread raises the
// actor's abort bit when the time is up, which the interpreter finds at its next instruction
// check. The run cannot be stopped from its own thread, as it does not return to the event
// loop while it runs. A moment into the run the watcher asks the actor's shell for a repaint,
// so that the GUI thread, held by the run, paints what it shows meanwhile (the status line).

#include <condition_variable>
#include <mutex>
#include <thread>

namespace jex {

class Shell;
class SlowRoad;

class DesignRunDeadline {
public:
    // The repaint is asked for after `repaintAfter` milliseconds, when the run still goes.
    DesignRunDeadline(SlowRoad& slowRoad, Shell& shell, int milliseconds, int repaintAfter);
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
