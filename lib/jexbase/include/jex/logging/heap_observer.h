#pragma once

#include <jex/types/string.h>

#include <QThread>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace jex {

// Watchdog thread: every 10 ms it reads the process's resident set size and ends the
// process with a fatal App log line carrying `message` once the size reaches `limit`.
// It waits on its own condition rather than on a Qt event loop, so it also watches in
// processes without a QCoreApplication.
class HeapObserverThread : public QThread {
public:
    // Starts watching at once, at time-critical priority.
    HeapObserverThread(std::size_t limit, const string_t& message);
    ~HeapObserverThread() override;

    // Stops watching and waits for the thread to end; returns at once when it has ended.
    void dispose();

protected:
    void run() override;

private:
    void timeout(int statm);

    std::size_t limit;
    string_t message;
    std::mutex stopMutex;
    std::condition_variable stopCondition;
    bool stopRequested = false;
};

} // namespace jex
