// Writing archive bytes to disk: readers see the old file or the whole new one, never a part.

#include <jex/archive/archive_file.h>

#include "support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

using namespace jex;
using namespace jex::archive;
using jex::test::readBytes;

namespace {

class ArchiveFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList folderContents() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(ArchiveFile, WritesNewAndReplacesExistingFilesWithoutLeftovers) {
    EXPECT_EQ(writeFileAtomically(path("a.vesk"), binary_t(QByteArray("first"))), FileWriteStatus::Ok);
    EXPECT_EQ(readBytes(path("a.vesk")), "first");
    EXPECT_EQ(writeFileAtomically(path("a.vesk"), binary_t(QByteArray(100000, 'x'))), FileWriteStatus::Ok);
    EXPECT_EQ(readBytes(path("a.vesk")), QByteArray(100000, 'x'));
    EXPECT_EQ(writeFileAtomically(path("empty.vesk"), binary_t()), FileWriteStatus::Ok);
    EXPECT_TRUE(QFile::exists(path("empty.vesk")));
    EXPECT_EQ(folderContents(), (QStringList{"a.vesk", "empty.vesk"}));
}

TEST_F(ArchiveFile, MissingFolderFailsToOpenAndCreatesNothing) {
    EXPECT_EQ(writeFileAtomically(path("no/such/folder/a.vesk"), binary_t(QByteArray("x"))),
              FileWriteStatus::OpenFailed);
    EXPECT_TRUE(folderContents().isEmpty());
}

// Lowers the largest file this process may write, as a full disk would stop a write midway.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        rlimit lowered = mSaved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mSaved{};
    void (*mOldHandler)(int);
};

TEST_F(ArchiveFile, WriteFailingMidwayLeavesTheOldFileWholeAndNoTemporaryFile) {
    const QString target = path("a.vesk");
    ASSERT_EQ(writeFileAtomically(target, binary_t(QByteArray("good archive"))), FileWriteStatus::Ok);
    {
        FileSizeLimit limit(4096);
        EXPECT_EQ(writeFileAtomically(target, binary_t(QByteArray(1 << 20, 'n'))), FileWriteStatus::WriteFailed);
    }
    EXPECT_EQ(readBytes(target), "good archive");
    EXPECT_EQ(folderContents(), QStringList{"a.vesk"});
}

TEST_F(ArchiveFile, FailedRenameLeavesTheTargetAndRemovesTheTemporaryFile) {
    // The target is a folder: the bytes can be written to a temporary file, but it cannot
    // take the folder's place. The folder stays, and nothing else is left behind.
    ASSERT_TRUE(QDir(dir.path()).mkpath("out.vesk/inner"));
    EXPECT_NE(writeFileAtomically(path("out.vesk"), binary_t(QByteArray("bytes"))), FileWriteStatus::Ok);
    EXPECT_TRUE(QDir(path("out.vesk/inner")).exists());
    EXPECT_EQ(folderContents(), QStringList{"out.vesk"});
}

} // namespace
