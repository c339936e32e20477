// Reading a file whole: only a regular file within the limit is read; a FIFO, a device, a
// folder or a missing path is refused without being read.

#include "support/fifo.h"
#include "support/files.h"

#include <jex/files/regular_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace jex::test {
namespace {

TEST(ReadRegularFile, ReadsOnlyARegularFileWithinTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTree(dir.path(), {{QStringLiteral("ten"), QByteArray("0123456789")}});
    const QString regular = dir.filePath(QStringLiteral("ten"));
    const Fifo fifo(dir.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made);
    struct Case {
        const char* name;
        QString path;
        qint64 limit;
        const char* reason; // null: read
    };
    const Case cases[] = {
        {"a regular file", regular, 10, nullptr},
        {"beyond the limit", regular, 9, "The file is larger than 9 bytes"},
        {"a FIFO", dir.filePath(QStringLiteral("fifo")), files::kReadLimit, "Not a regular file"},
        {"a device", QStringLiteral("/dev/zero"), files::kReadLimit, "Not a regular file"},
        {"a folder", dir.path(), files::kReadLimit, "Not a regular file"},
        {"nothing", dir.filePath(QStringLiteral("none")), files::kReadLimit, "No such file or directory"},
    };
    for (const Case& c : cases) {
        QByteArray bytes("before");
        QString error;
        const bool read = files::readRegularFile(c.path, bytes, error, c.limit);
        EXPECT_EQ(read, c.reason == nullptr) << c.name;
        EXPECT_EQ(error, c.reason ? QString::fromLatin1(c.reason) : QString()) << c.name;
        EXPECT_EQ(bytes, read ? QByteArray("0123456789") : QByteArray("before")) << c.name << ": untouched on failure";
    }
}

} // namespace
} // namespace jex::test
