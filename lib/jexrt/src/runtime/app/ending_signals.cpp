#include "ending_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace jex {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes the signal's number to this pipe, which the main thread reads.
int sPipe[2] = {-1, -1};
volatile std::sig_atomic_t sPending = 0;

std::function<void()>& work() {
    static std::function<void()> work;
    return work;
}

void endAsIfUnhandled(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (sPending || ::write(sPipe[1], &number, 1) != 1)
        endAsIfUnhandled(signal);
    sPending = 1;
    errno = savedErrno;
}

void onSignalTaken() {
    unsigned char number = 0;
    if (::read(sPipe[0], &number, 1) != 1)
        return;
    if (work())
        work()();
    endAsIfUnhandled(number);
}

} // namespace

void cleanUpOnEndingSignals(std::function<void()> cleanUp) {
    work() = std::move(cleanUp);
    if (sPipe[0] >= 0 || ::pipe2(sPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The main thread's event loop serves it; it goes with the application.
    auto* taken = new QSocketNotifier(sPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(taken, &QSocketNotifier::activated, [] { onSignalTaken(); });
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

} // namespace jex
