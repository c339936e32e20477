#include <jexrt/runtime/default_terminate_handler.h>

#include <jexrt/runtime/input_hook.h>

#include <jex/logging/callstack.h>
#include <jex/logging/debugger.h>
#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QCoreApplication>
#include <QString>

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

// The kind of a faulting access, as Windows words it. On x86-64 the page-fault error code in
// the signal context tells reads, writes and instruction fetches (no-execute pages) apart.
// Elsewhere, for faults that are not page faults (a non-canonical address has no faulting
// address at all) and for signals sent by a process (si_code not above 0: the context's
// trap fields are stale then), the kind is unknown and the plain text is given.
QString accessViolationText(const siginfo_t* info, const void* context) {
#if defined(__x86_64__)
    constexpr greg_t kPageFault = 14;
    constexpr greg_t kWriteAccess = 0x2;
    constexpr greg_t kInstructionFetch = 0x10;
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (info && info->si_code > 0 && uc && uc->uc_mcontext.gregs[REG_TRAPNO] == kPageFault) {
        const greg_t error = uc->uc_mcontext.gregs[REG_ERR];
        const char* text = (error & kInstructionFetch) ? "Access violation at DEP %p."
                           : (error & kWriteAccess)    ? "Access violation at writing %p."
                                                       : "Access violation at reading %p.";
        return QString::asprintf(QCoreApplication::translate(kTerminateContext, text).toUtf8().constData(), info->si_addr);
    }
#else
    (void)info;
    (void)context;
#endif
    return QCoreApplication::translate(kTerminateContext, "Access violation.");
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
        stack_t stack{};
        stack.ss_sp = gAlternateStack;
        stack.ss_size = sizeof gAlternateStack;
        struct sigaction action {};
        action.sa_sigaction = &unhandled_se_handler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        bool ok = sigaltstack(&stack, nullptr) == 0;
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
    if (s_current_terminate_handler)
        s_current_terminate_handler->reset();
    InputHook::dispose();
    if (!isLoggingEnabled()) {
        // The debugger gets the fault: the default action follows once this handler returns.
        std::signal(signo, SIG_DFL);
        std::raise(signo);
        return;
    }
    const std::vector<void*> stack = CppCallStack::getStackTraceSEH(nullptr, context);
    const std::uint32_t code = exceptionCode(signo, info);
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

} // namespace jex
