#pragma once

// The runtime's last line of defence: `std::terminate` (an exception nobody caught, a throw
// from a destructor, a broken noexcept) and a crash signal nobody handled (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL) both become one fatal log entry, which the fatal-log sink turns into the
// error dialog before the process ends.

#include <jex/types/non_copy_move.h>

#include <csignal>
#include <exception>

namespace jex {

class DefaultTerminateHandler : public non_copy_move {
public:
    // Installs the terminate handler, and once per process the crash-signal handler. Only
    // one instance may exist at a time.
    DefaultTerminateHandler();
    // Puts the earlier terminate handler back; the crash-signal handler stays.
    ~DefaultTerminateHandler();

    // Puts the earlier terminate handler back.
    void reset();

    // Tells a crash signal's handler that its report is on stderr: from here on it may wait
    // (for the user to close its box). Until then the report has a few seconds, after which
    // the handler's own first line and frames are written and the process ends, so that a
    // failure that left a lock held (malloc's) never leaves a hung process. Nothing without
    // a crash signal being reported.
    static void reportWritten() noexcept;

protected:
    // True when no debugger is attached.
    static bool isLoggingEnabled();
    static void terminate_handler();
    // The crash-signal handler (sigaction with SA_SIGINFO); `context` is the ucontext_t.
    static void unhandled_se_handler(int signo, siginfo_t* info, void* context);

private:
    std::terminate_handler mTermHandler = nullptr;
    static inline DefaultTerminateHandler* s_current_terminate_handler = nullptr;
};

} // namespace jex
