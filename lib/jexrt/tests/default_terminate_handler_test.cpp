// The last line of defence: std::terminate and crash signals end in one fatal entry, which the
// fatal-log sink reports (on stderr where no dialog can be shown) before the process ends.

#include <jexrt/runtime/default_terminate_handler.h>
#include <jexrt/runtime/fatal_log_handler.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <csignal>
#include <cstdint>
#include <exception>

namespace jex::test {
namespace {

using ::testing::ExitedWithCode;

// The sink and the levels a runtime process has, for the statement of a death test.
void armFatalLog() {
    static FatalLogHandler sink;
    Log::addLogger(&sink);
    Log::setLogLevel(LogLevel::Debug);
}

// Volatile, so that the compiler neither sees the bad addresses nor the end of the recursion.
volatile std::uintptr_t gReadAddress = 0x10;
volatile std::uintptr_t gWriteAddress = 0x18;
volatile int gDepthLimit = -1;
void (*volatile gThrower)() = [] { throw 1; };

__attribute__((noinline)) void readBadAddress() {
    (void)*reinterpret_cast<volatile int*>(gReadAddress);
}

__attribute__((noinline)) void writeBadAddress() {
    *reinterpret_cast<volatile int*>(gWriteAddress) = 1;
}

__attribute__((noinline)) void executeData() {
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    reinterpret_cast<void (*)()>(page)();
}

volatile int gZero = 0;
volatile int gQuotient = 0;

// The processor's own fault is wanted: the sanitizer build would report the division first.
__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) void divideByZero() {
    gQuotient = 7 / gZero;
}

__attribute__((noinline)) int recurseForever(int depth) {
    if (depth == gDepthLimit)
        return 0;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return recurseForever(depth + 1) + frame[0];
}

TEST(DefaultTerminateHandlerDeathTest, TerminateBecomesTheFatalEntry) {
    EXPECT_EXIT(
        {
            armFatalLog();
            DefaultTerminateHandler handler;
            std::terminate();
        },
        ExitedWithCode(1), "Application Error\n.*Process has been terminated\\.\n.*C\\+\\+ Stack Trace :");
}

TEST(DefaultTerminateHandlerDeathTest, AnExceptionNobodyCatchesIsTerminated) {
    EXPECT_EXIT(
        {
            armFatalLog();
            DefaultTerminateHandler handler;
            []() noexcept { gThrower(); }();
        },
        ExitedWithCode(1), "Process has been terminated\\.");
}

TEST(DefaultTerminateHandlerDeathTest, CrashSignalsNameTheirCauseByTheWindowsCode) {
    struct Case {
        const char* what;
        void (*crash)();
        const char* message;
    };
    const Case cases[] = {
        {"read", [] { readBadAddress(); },
         "unhandled structured exception:0xC0000005 - Access violation at reading 0x10\\."},
        {"write", [] { writeBadAddress(); },
         "unhandled structured exception:0xC0000005 - Access violation at writing 0x18\\."},
        {"execute a data page", [] { executeData(); },
         "unhandled structured exception:0xC0000005 - Access violation at DEP 0x[0-9a-f]+\\."},
        {"main-thread stack overflow", [] { recurseForever(0); },
         "unhandled structured exception:0xC0000005 - Access violation at writing 0x[0-9a-f]+\\."},
        {"integer division by zero", [] { divideByZero(); },
         "unhandled structured exception:0xC0000094 - Floating point exception\n"},
        {"illegal instruction", [] { __builtin_trap(); },
         "unhandled structured exception:0xC000001D - Illegal instruction\n"},
        {"bus error sent by another process", [] { std::raise(SIGBUS); },
         "unhandled structured exception:0xC0000005 - Access violation\\.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                armFatalLog();
                DefaultTerminateHandler handler;
                c.crash();
            },
            ExitedWithCode(1), c.message)
            << c.what;
    }
}

TEST(DefaultTerminateHandlerDeathTest, OnlyOneMayExist) {
    EXPECT_EXIT(
        {
            armFatalLog();
            DefaultTerminateHandler first;
            DefaultTerminateHandler second;
        },
        ExitedWithCode(1), "assert\\(s_current_terminate_handler == nullptr\\) failed");
}

TEST(DefaultTerminateHandlerDeathTest, AfterTheReportAFurtherTerminateGoesToTheEarlierHandler) {
    // The sink returns (as after a kept dump) and the log calls std::terminate: that reaches
    // the handler from before, not this one again.
    EXPECT_EXIT(
        {
            std::set_terminate([] { std::_Exit(42); });
            Log::setLogLevel(LogLevel::Debug);
            DefaultTerminateHandler handler;
            std::terminate();
        },
        ExitedWithCode(42), "");
}

TEST(DefaultTerminateHandler, PutsTheEarlierHandlerBackWhenItGoes) {
    const std::terminate_handler before = std::get_terminate();
    {
        DefaultTerminateHandler handler;
        EXPECT_NE(std::get_terminate(), before);
        handler.reset();
        EXPECT_EQ(std::get_terminate(), before) << "reset puts it back early";
    }
    EXPECT_EQ(std::get_terminate(), before);
    DefaultTerminateHandler again;
    EXPECT_NE(std::get_terminate(), before) << "a new one may follow the old";
}

TEST(FatalLogHandler, TakesOnlyFatalAndSilentEntriesOfEveryCategory) {
    const FatalLogHandler sink;
    for (int type = int(LogType::_LogTypeFirst); type <= int(LogType::_LogTypeLast); ++type)
        for (int level = int(LogLevel::Verbose); level <= int(LogLevel::Silent); ++level)
            EXPECT_EQ(sink.isWritable(LogLevel(level), LogType(type)), level >= int(LogLevel::Fatal))
                << "level " << level << " type " << type;
    EXPECT_TRUE(sink.canOutputCriticalLog());
}

TEST(FatalLogHandlerDeathTest, ReportsTheEntryAndItsStackAndExitsWithOne) {
    EXPECT_EXIT(
        {
            armFatalLog();
            Log::f(LogType::Runtime, u"broken invariant");
        },
        ExitedWithCode(1),
        "Application Error\nAn application error occurred\\. Exit .*\\.\nbroken invariant\n\n\nC\\+\\+ Stack Trace :");
}

} // namespace
} // namespace jex::test
