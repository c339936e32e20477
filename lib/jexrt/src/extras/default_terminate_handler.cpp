#include <jexrt/runtime/default_terminate_handler.h>

#include <jexrt/runtime/input_hook.h>

#include <jex/logging/callstack.h>
#include <jex/logging/debugger.h>
#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QString>

#include <atomic>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ucontext.h>
#include <unistd.h>

namespace jex {

namespace {

const char* const kTerminateContext = "jex::DefaultTerminateHandler";

// Where a debugger's output window would show it: stderr, written without stdio or
// allocation, as this runs on the crash path.
void debuggerOutput(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// The crash report names its cause by the code Windows gives the same fault, so reports and
// the tools that read them (and users' habits) stay the same on every platform:
// SIGSEGV and SIGBUS  -> C0000005 access violation
// SIGFPE              -> C0000094 integer divide by zero, C0000095 integer overflow,
//                        C000008E / C0000091 / C0000093 / C000008F / C0000090 float divide by
//                        zero / overflow / underflow / inexact result / invalid operation,
//                        C000008C subscript out of range
// SIGILL              -> C0000096 privileged instruction, else C000001D illegal instruction
constexpr std::uint32_t kAccessViolation = 0xC0000005u;

std::uint32_t exceptionCode(int signo, const siginfo_t* info) {
    const int code = info ? info->si_code : 0;
    switch (signo) {
    case SIGSEGV:
    case SIGBUS:
        return kAccessViolation;
    case SIGFPE:
        switch (code) {
        case FPE_INTOVF:
            return 0xC0000095u;
        case FPE_FLTDIV:
            return 0xC000008Eu;
        case FPE_FLTOVF:
            return 0xC0000091u;
        case FPE_FLTUND:
            return 0xC0000093u;
        case FPE_FLTRES:
            return 0xC000008Fu;
        case FPE_FLTINV:
            return 0xC0000090u;
        case FPE_FLTSUB:
            return 0xC000008Cu;
        default:
            return 0xC0000094u;
        }
    default:
        return code == ILL_PRVOPC ? 0xC0000096u : 0xC000001Du;
    }
}

// The kind of a faulting access, as Windows words it: the source text of the message, with
// "%p" where the address goes. On x86-64 the page-fault error code in the signal context
// tells reads, writes and instruction fetches (no-execute pages) apart. Elsewhere, for faults
// that are not page faults (a non-canonical address has no faulting address at all) and for
// signals sent by a process (si_code not above 0: the context's trap fields are stale then),
// the kind is unknown and the plain text is given.
const char* accessViolationSource(const siginfo_t* info, const void* context) {
#if defined(__x86_64__)
    constexpr greg_t kPageFault = 14;
    constexpr greg_t kWriteAccess = 0x2;
    constexpr greg_t kInstructionFetch = 0x10;
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (info && info->si_code > 0 && uc && uc->uc_mcontext.gregs[REG_TRAPNO] == kPageFault) {
        const greg_t error = uc->uc_mcontext.gregs[REG_ERR];
        return (error & kInstructionFetch) ? "Access violation at DEP %p."
               : (error & kWriteAccess)    ? "Access violation at writing %p."
                                           : "Access violation at reading %p.";
    }
#else
    (void)info;
    (void)context;
#endif
    return "Access violation.";
}

QString accessViolationText(const siginfo_t* info, const void* context) {
    const char* source = accessViolationSource(info, context);
    const QString text = QCoreApplication::translate(kTerminateContext, source);
    return std::strstr(source, "%p") ? QString::asprintf(text.toUtf8().constData(), info->si_addr) : text;
}

// A text put together in a fixed buffer, for what the signal handler writes before anything
// that may allocate.
class FixedText {
public:
    FixedText(char* buffer, std::size_t size) noexcept : mAt(buffer), mEnd(buffer + size - 1) { *mAt = 0; }
    void add(const char* text) noexcept {
        while (*text && mAt < mEnd)
            *mAt++ = *text++;
        *mAt = 0;
    }
    // In lower case, as "%p" writes an address; `upper` as "%X" writes a code.
    void hex(std::uintptr_t value, int digits, bool upper = false) noexcept {
        const char* const digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char reversed[2 * sizeof value];
        int n = 0;
        do {
            reversed[n++] = digitsOf[value & 0xF];
            value >>= 4;
        } while (value != 0 || n < digits);
        while (n > 0 && mAt < mEnd)
            *mAt++ = reversed[--n];
        *mAt = 0;
    }

private:
    char* mAt;
    char* const mEnd;
};

// What the crash-signal handler prepares before its report, into memory of its own: the
// report allocates, and the failure may have come while its thread held malloc's lock (a
// stack overflow inside malloc, say), so that the report's first allocation would wait for
// ever. The report is given kReportSeconds to reach stderr; past them the alarm writes the
// first line and the frames prepared here and ends the process.
constexpr unsigned kReportSeconds = 5;
struct CrashRecord {
    void* frames[CppCallStack::kMaxFrames];
    std::size_t count = 0;
    char line[256];
};
CrashRecord gCrash;
std::atomic<bool> gReportAwaited{false};

void prepareCrashRecord(int signo, const siginfo_t* info, void* context, std::uint32_t code) noexcept {
    gCrash.count = CppCallStack::captureStackTraceSEH(context, gCrash.frames);
    FixedText line(gCrash.line, sizeof gCrash.line);
    line.add("unhandled structured exception:0x");
    line.hex(code, 8, true);
    line.add(" - ");
    if (code == kAccessViolation) {
        const char* source = accessViolationSource(info, context);
        const char* at = std::strstr(source, "%p");
        for (const char* c = source; *c && c != at; ++c) {
            const char one[2] = {*c, 0};
            line.add(one);
        }
        if (at) {
            line.add("0x");
            line.hex(reinterpret_cast<std::uintptr_t>(info->si_addr), 1);
            line.add(at + 2);
        }
    } else {
        const char* description = sigdescr_np(signo);
        line.add(description ? description : "unknown signal");
    }
}

void onReportOverdue(int) {
    debuggerOutput("\n");
    debuggerOutput(gCrash.line);
    debuggerOutput("\nNo report could be made in time (a lock the failure held?): the process ends now.\n"
                   "C++ Stack Trace (return addresses) :\n");
    for (std::size_t i = 0; i < gCrash.count; ++i) {
        char entry[32];
        FixedText text(entry, sizeof entry);
        text.add("0x");
        text.hex(reinterpret_cast<std::uintptr_t>(gCrash.frames[i]), 1);
        text.add("\n");
        debuggerOutput(entry);
    }
    debuggerOutput("Stack Trace End\n");
    ::_exit(1);
}

// Once per process; the handler runs on a stack of its own, so that a stack overflow on the
// main thread can still be reported. Other threads have no such stack: their overflow ends
// the process through the default action.
alignas(16) char gAlternateStack[2 * 1024 * 1024];

} // namespace

DefaultTerminateHandler::DefaultTerminateHandler() {
    JEX_ASSERT(s_current_terminate_handler == nullptr);
    s_current_terminate_handler = this;
    mTermHandler = std::set_terminate(&terminate_handler);
    JEX_ASSERT(mTermHandler != &terminate_handler);

    static std::once_flag installed;
    std::call_once(installed, [] {
        // What the handler calls before its report allocates nothing once this has run.
        CppCallStack::prepareCapture();
        stack_t stack{};
        stack.ss_sp = gAlternateStack;
        stack.ss_size = sizeof gAlternateStack;
        struct sigaction action {};
        action.sa_sigaction = &unhandled_se_handler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        struct sigaction overdue {};
        overdue.sa_handler = &onReportOverdue;
        overdue.sa_flags = SA_ONSTACK;
        sigemptyset(&overdue.sa_mask);
        bool ok = sigaltstack(&stack, nullptr) == 0 && sigaction(SIGALRM, &overdue, nullptr) == 0;
        for (const int signo : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ok = ok && sigaction(signo, &action, nullptr) == 0;
        if (!ok)
            std::abort();
    });
}

DefaultTerminateHandler::~DefaultTerminateHandler() {
    reset();
    s_current_terminate_handler = nullptr;
}

void DefaultTerminateHandler::reset() {
    if (mTermHandler) {
        std::set_terminate(mTermHandler);
        mTermHandler = nullptr;
    }
}

bool DefaultTerminateHandler::isLoggingEnabled() {
    return !isDebuggerAttached();
}

void DefaultTerminateHandler::terminate_handler() {
    debuggerOutput("\n!!! DefaultTerminateHandler::terminate_handler!!! \n");
    Log::claimFatal("std::terminate");
    // A further std::terminate on the way out goes to the handler that was there before.
    if (s_current_terminate_handler)
        s_current_terminate_handler->reset();
    InputHook::dispose();
    if (!isLoggingEnabled())
        std::abort();
    const QString text = QCoreApplication::translate(kTerminateContext, "Process has been terminated.");
    Log::f(LogType::App, [&text](QTextStream& s) { s << text; });
}

void DefaultTerminateHandler::unhandled_se_handler(int signo, siginfo_t* info, void* context) {
    debuggerOutput("\n!!! DefaultTerminateHandler::unhandled_se_handler!!! \n");
    // First of all, touching nothing that the first failure's report may hold: a second
    // signal ends the process here.
    Log::claimFatal(signo == SIGSEGV ? "SIGSEGV" : signo == SIGBUS ? "SIGBUS" : signo == SIGFPE ? "SIGFPE" : "SIGILL");
    // Then, without allocating, what the alarm writes when the report does not come.
    const std::uint32_t code = exceptionCode(signo, info);
    prepareCrashRecord(signo, info, context, code);
    gReportAwaited = true;
    ::alarm(kReportSeconds);
    if (s_current_terminate_handler)
        s_current_terminate_handler->reset();
    InputHook::dispose();
    if (!isLoggingEnabled()) {
        // The debugger gets the fault: the default action follows once this handler returns.
        reportWritten();
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    const std::vector<void*> stack(gCrash.frames, gCrash.frames + gCrash.count);
    QString message;
    if (code == kAccessViolation)
        message = accessViolationText(info, context);
    else
        message = QString::fromLocal8Bit(strsignal(signo)).trimmed();
    QString text = QString::asprintf(
        QCoreApplication::translate(kTerminateContext, "unhandled structured exception:0x%08X").toUtf8().constData(), code);
    if (!message.isEmpty())
        text += QStringLiteral(" - ") + message;
    Log::f(LogType::App, [&text](QTextStream& s) { s << text; }, &stack);
}

void DefaultTerminateHandler::reportWritten() noexcept {
    if (gReportAwaited.exchange(false))
        ::alarm(0);
}

} // namespace jex
