#include <jex/logging/dll_load_log.h>
#include <jex/logging/heap_observer.h>

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

#include <link.h>

using namespace jex;
using jex::test::LogRecorder;

namespace {

struct Module {
    QString path;
    std::int64_t size;
};

// The file-backed modules of the process with the span of their loadable segments.
std::vector<Module> fileModules() {
    std::vector<Module> out;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            ElfW(Addr) low = ~ElfW(Addr)(0), high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    low = std::min(low, info->dlpi_phdr[i].p_vaddr);
                    high = std::max(high, info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
                }
            QString path = *info->dlpi_name ? QFile::decodeName(info->dlpi_name)
                                            : QFileInfo("/proc/self/exe").symLinkTarget();
            if (path.startsWith('/') && low < high)
                static_cast<std::vector<Module>*>(data)->push_back({path, std::int64_t(high - low)});
            return 0;
        },
        &out);
    return out;
}

class DllLoadLogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setLogLevel(LogLevel::Verbose); }
};

TEST_F(DllLoadLogTest, ListsEveryModuleWithRunningTotals) {
    LogRecorder critical(true), plain(false);
    const std::vector<Module> modules = fileModules();
    Win32DllLoaderLogger logger(LogLevel::Info, LogType::App, true);

    const std::vector<jex::test::LogEntry> entries = critical.entries();
    ASSERT_EQ(entries.size(), modules.size());
    EXPECT_TRUE(plain.entries().empty());  // the lines are critical
    std::int64_t total = 0;
    for (size_t i = 0; i < modules.size(); ++i) {
        const Module& m = modules[i];
        total += m.size;
        const QString name = QFileInfo(m.path).fileName();
        const QString folder = m.path.left(m.path.size() - name.size() - 1);
        const QString expected = QStringLiteral("dll *** %1(%2) imgsize:%3kB, total:%4MB, %5DLLs")
                                     .arg(name, folder)
                                     .arg(m.size / 1000)
                                     .arg(total / 1000000)
                                     .arg(i + 1);
        EXPECT_EQ(entries[i].text, expected);
        EXPECT_EQ(entries[i].level, LogLevel::Info);
        EXPECT_EQ(entries[i].type, LogType::App);
        EXPECT_FALSE(entries[i].hasStack);
    }
    EXPECT_EQ(logger.moduleCount(), std::int64_t(modules.size()));
    EXPECT_EQ(logger.totalImageSize(), total);
    // The library itself is among them.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const jex::test::LogEntry& e) {
        return e.text.startsWith("dll *** libjexbase.so(");
    }));
}

TEST_F(DllLoadLogTest, LinesFollowTheLoggersLevelAndCategory) {
    LogRecorder sink;
    Log::setLogLevel(LogType::Ref, LogLevel::Error);
    Win32DllLoaderLogger filtered(LogLevel::Warning, LogType::Ref, true);
    EXPECT_TRUE(sink.entries().empty());
    EXPECT_GT(filtered.moduleCount(), 0);
}

TEST_F(DllLoadLogTest, DisabledLoggerNeverLogs) {
    LogRecorder sink;
    Win32DllLoaderLogger logger(LogLevel::Error, LogType::App, false);
    EXPECT_TRUE(sink.entries().empty());
    EXPECT_EQ(logger.moduleCount(), 0);
    EXPECT_EQ(logger.totalImageSize(), 0);
}

// ---------------------------------------------------------------- heap observer

TEST(HeapObserverDeathTest, EndsTheProcessAtTheLimit) {
    EXPECT_EXIT(
        {
            jex::test::routeLogLinesToStderr();
            HeapObserverThread observer(1, string_t(u"working set limit reached"));
            observer.wait(10000);  // the observer ends the process long before
        },
        ::testing::KilledBySignal(SIGABRT), "^[0-9:.']+ F App  [0-9a-f]{4} working set limit reached\n");
}

TEST(HeapObserver, StaysQuietBelowTheLimitAndDisposes) {
    LogRecorder sink;
    HeapObserverThread observer(std::size_t(1) << 60, string_t(u"never"));
    EXPECT_TRUE(observer.isRunning() || observer.isFinished());
    EXPECT_FALSE(observer.wait(50));  // still watching
    observer.dispose();
    EXPECT_TRUE(observer.isFinished());
    observer.dispose();  // a second dispose returns at once
    EXPECT_TRUE(sink.entries().empty());
}

TEST(HeapObserver, DisposeRightAfterStartDoesNotHang) {
    for (int i = 0; i < 20; ++i) {
        HeapObserverThread observer(std::size_t(1) << 60, string_t(u"never"));
        observer.dispose();
        EXPECT_TRUE(observer.isFinished());
    }
}

} // namespace
