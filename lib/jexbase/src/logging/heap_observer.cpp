#include <jex/logging/heap_observer.h>

#include <jex/logging/log.h>

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace jex {

HeapObserverThread::HeapObserverThread(std::size_t limit, const string_t& message) : limit(limit), message(message) {
    start(QThread::TimeCriticalPriority);
}

HeapObserverThread::~HeapObserverThread() {
    dispose();
}

void HeapObserverThread::dispose() {
    if (isFinished())
        return;
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stopRequested = true;
    }
    stopCondition.notify_all();
    wait();
}

void HeapObserverThread::run() {
    const int statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (statm < 0)
        return;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(stopMutex);
            if (stopCondition.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopRequested; }))
                break;
        }
        timeout(statm);
    }
    ::close(statm);
}

void HeapObserverThread::timeout(int statm) {
    // statm: total and resident sizes in pages, then further counters.
    char buf[128];
    const ssize_t n = ::pread(statm, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return;
    buf[n] = '\0';
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    if (std::sscanf(buf, "%llu %llu", &pages, &resident) != 2)
        return;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize > 0 && resident * static_cast<unsigned long long>(pageSize) >= limit)
        Log::f(LogType::App, message);
}

} // namespace jex
