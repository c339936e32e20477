// A crash signal that comes while its thread holds malloc's lock (a stack overflow inside
// malloc, say): the handler's report would wait for that lock for ever, so the handler writes
// the first line and frames it prepared without allocating, and the process ends within seconds
// with status 1 instead of hanging.
//
// The lock is modelled here: this program's own malloc and free hand on to the C library's
// until the test holds the lock, and from then on wait, as every caller of a held lock does.
// The sanitizer builds bring their own allocator, so the model (and the test) are left out there.

#include <jexrt/runtime/default_terminate_handler.h>
#include <jexrt/runtime/fatal_log_handler.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JEX_OWN_ALLOCATOR 1
#endif

#ifndef JEX_OWN_ALLOCATOR
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> gMallocLockHeld{false};

// What a caller of a held lock does: it waits (a signal's handler may still run meanwhile).
void waitWhileHeld() {
    while (gMallocLockHeld.load())
        ::pause();
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    waitWhileHeld();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    waitWhileHeld();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    waitWhileHeld();
    return __libc_realloc(block, size);
}
void free(void* block) {
    waitWhileHeld();
    __libc_free(block);
}
}
#endif

namespace jex::test {
namespace {

constexpr char kChildRun[] = "JEX_TEST_CRASH_WITH_MALLOC_HELD_CHILD";

#ifndef JEX_OWN_ALLOCATOR
// The crash itself, for the child that holds malloc's lock: without that lock of ours (the
// sanitizers' own allocator) there is no child to crash.
volatile std::uintptr_t gReadAddress = 0x10;

__attribute__((noinline)) void readBadAddress() {
    (void)*reinterpret_cast<volatile int*>(gReadAddress);
}
#endif

// Run only by the test below, in a process of its own.
TEST(CrashWithMallocHeldChild, CrashesHoldingTheLock) {
    if (!qEnvironmentVariableIsSet(kChildRun))
        GTEST_SKIP() << "run by the test of a crash while malloc's lock is held";
#ifndef JEX_OWN_ALLOCATOR
    static FatalLogHandler sink;
    Log::addLogger(&sink);
    Log::setLogLevel(LogLevel::Debug);
    DefaultTerminateHandler handler;
    gMallocLockHeld = true;
    readBadAddress();
#endif
}

TEST(CrashWithMallocHeld, TheProcessEndsWithTheFirstLineAndItsFrames) {
#ifdef JEX_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#else
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildRun), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=CrashWithMallocHeldChild.*")});
    // The report is given five seconds before the handler's own words end the process.
    const bool ended = run.waitForFinished(30000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    const QString output = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << "the crashed process hangs: " << output.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral(
        "\nunhandled structured exception:0xC0000005 - Access violation at reading 0x10.\n"
        "No report could be made in time (a lock the failure held?): the process ends now.\n"
        "C++ Stack Trace (return addresses) :\n0x")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\nStack Trace End\n"))) << output.toStdString();
#endif
}

} // namespace
} // namespace jex::test
