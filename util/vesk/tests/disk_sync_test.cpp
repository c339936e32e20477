// Extraction and export write files plainly: forcing each one to disk made extracting a large
// project several times slower than other tools. Counts the sync calls of in-process runs.

#include "archiver.h"
#include "archiver_params.h"

#include "support/files.h"
#include "support/log_capture.h"
#include "support/qt_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int> gSyncCalls{0};

template <typename Function>
int forward(const char* name, int fd) {
    static auto* next = reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
    ++gSyncCalls;
    return next ? next(fd) : 0;
}

} // namespace

// The program's own definitions come first for every library, Qt's included.
extern "C" int fsync(int fd) { return forward<int(int)>("fsync", fd); }
extern "C" int fdatasync(int fd) { return forward<int(int)>("fdatasync", fd); }

namespace jex::vesk {
namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

TEST(VeskDiskSync, ExtractAndExportForceNoFileToDisk) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    jex::test::Tree project;
    for (int i = 0; i < 20; ++i)
        project[QStringLiteral("sub%1/file%2.%3").arg(i % 3).arg(i).arg(i % 2 ? "txt" : "jex")] = QByteArray("body ") + QByteArray::number(i);
    const QString source = temp.filePath(QStringLiteral("p"));
    jex::test::writeTree(source, project);
    const QString archive = temp.filePath(QStringLiteral("p.vesk"));
    jex::test::LogRecorder log;
    const QString program = QStringLiteral("vesk");
    ASSERT_EQ(runArchiver({program, QStringLiteral("-o"), archive, source}), ExitSuccess);

    const struct {
        const char* name;
        QStringList args;
    } runs[] = {
        {"extract", {QStringLiteral("-x"), QStringLiteral("-o"), temp.filePath(QStringLiteral("x")), archive}},
        {"export", {QStringLiteral("-c"), QStringLiteral("-e"), QStringLiteral("-o"), temp.filePath(QStringLiteral("e")), source}},
    };
    for (const auto& run : runs) {
        gSyncCalls = 0;
        ASSERT_EQ(runArchiver(QStringList{program} + run.args), ExitSuccess) << run.name;
        EXPECT_EQ(gSyncCalls.load(), 0) << run.name;
    }
    EXPECT_EQ(jex::test::readTree(temp.filePath(QStringLiteral("x"))), project);
    EXPECT_EQ(jex::test::readTree(temp.filePath(QStringLiteral("e"))), project);
}

} // namespace
} // namespace jex::vesk
