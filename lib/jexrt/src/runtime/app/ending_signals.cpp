#include "ending_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace jex {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the main thread's event loop has to take a signal before the watching thread does.
constexpr int kGraceMs = 2000;

// The handler only writes the signal's number to these pipes: one the main thread's event loop
// reads, one the watching thread waits on.
int sLoopPipe[2] = {-1, -1};
int sWatchPipe[2] = {-1, -1};
std::atomic<int> sReceived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler counts without a lock");

struct EndingWork {
    std::string name;
    std::function<void()> run;
};

std::mutex& endingWorksMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<EndingWork>& endingWorks() {
    static std::vector<EndingWork> works;
    return works;
}

void endAsIfUnhandled(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSignal(int signal) {
    const int savedErrno = errno;
    const int earlier = sReceived.fetch_add(1);
    const unsigned char number = static_cast<unsigned char>(signal);
    // Without the watching thread's byte nothing would end the process.
    if (earlier >= 2 || (::write(sWatchPipe[1], &number, 1) != 1 && earlier == 0))
        endAsIfUnhandled(signal);
    if (earlier == 0)
        (void)!::write(sLoopPipe[1], &number, 1);
    errno = savedErrno;
}

// Runs the works once, on whichever thread comes first; false on the later one.
bool runEndingWorks() {
    static std::atomic<bool> done{false};
    if (done.exchange(true))
        return false;
    std::vector<EndingWork> copy;
    {
        const std::lock_guard<std::mutex> lock(endingWorksMutex());
        copy = endingWorks();
    }
    for (const EndingWork& work : copy)
        work.run();
    return true;
}

void onSignalTaken() {
    unsigned char number = 0;
    if (::read(sLoopPipe[0], &number, 1) != 1)
        return;
    runEndingWorks();
    endAsIfUnhandled(number);
}

// Waits at most the grace for another byte on the watching pipe.
void waitEndingGrace() {
    pollfd watched{sWatchPipe[0], POLLIN, 0};
    while (::poll(&watched, 1, kGraceMs) < 0 && errno == EINTR) {
    }
}

void watchEndingSignals() {
    unsigned char number = 0;
    ssize_t count = 0;
    while ((count = ::read(sWatchPipe[0], &number, 1)) < 0 && errno == EINTR) {
    }
    if (count != 1)
        return;
    waitEndingGrace();
    // The main thread took the signal meanwhile: it ends the process once its clean-up is
    // done; one that gets stuck there is ended after another grace all the same.
    if (!runEndingWorks())
        waitEndingGrace();
    endAsIfUnhandled(number);
}

bool makeEndingPipe(int (&ends)[2], int readFlags) {
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    return ::fcntl(ends[0], F_SETFL, readFlags) == 0 && ::fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0;
}

void installEndingHandlers() {
    if (!makeEndingPipe(sLoopPipe, O_NONBLOCK) || !makeEndingPipe(sWatchPipe, 0))
        return;
    // The pipes live as long as the process; the notifier is served by the main thread's event
    // loop and goes with the application.
    if (QCoreApplication* application = QCoreApplication::instance();
        application && application->thread() == QThread::currentThread()) {
        auto* taken = new QSocketNotifier(sLoopPipe[0], QSocketNotifier::Read, application);
        QObject::connect(taken, &QSocketNotifier::activated, [] { onSignalTaken(); });
    }
    std::thread(watchEndingSignals).detach();
    for (const int signal : kEndingSignals) {
        struct sigaction action {};
        struct sigaction before {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

void cleanUpOnEndingSignals(const std::string& name, std::function<void()> work) {
    {
        const std::lock_guard<std::mutex> lock(endingWorksMutex());
        std::vector<EndingWork>& all = endingWorks();
        auto found = all.begin();
        while (found != all.end() && found->name != name)
            ++found;
        if (found != all.end())
            found->run = std::move(work);
        else
            all.push_back({name, std::move(work)});
    }
    static std::once_flag installed;
    std::call_once(installed, installEndingHandlers);
}

} // namespace jex
