// Whether two paths name one file: spelt alike once absolute and clean, or one file behind a
// link; files that do not exist are never taken for each other, nor is an empty path.

#include "support/files.h"

#include <jex/files/same_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace jex::test {
namespace {

TEST(SameFile, TellsOneFileFromAnother) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTree(dir.path(), {{QStringLiteral("a.jex"), QByteArray("a")}, {QStringLiteral("sub/b.jex"), QByteArray("b")}});
    const QString a = dir.filePath(QStringLiteral("a.jex"));
    const QString link = dir.filePath(QStringLiteral("link.jex"));
    ASSERT_TRUE(QFile::link(a, link));
    struct Case {
        const char* name;
        QString first, second;
        bool same;
    };
    const Case cases[] = {
        {"one spelling", a, a, true},
        {"a roundabout spelling", a, dir.filePath(QStringLiteral("sub/../a.jex")), true},
        {"behind a link", a, link, true},
        {"another file", a, dir.filePath(QStringLiteral("sub/b.jex")), false},
        {"two missing files", dir.filePath(QStringLiteral("new1.jex")), dir.filePath(QStringLiteral("new2.jex")), false},
        {"a missing file and a file", dir.filePath(QStringLiteral("new1.jex")), a, false},
        {"one missing file", dir.filePath(QStringLiteral("new1.jex")), dir.filePath(QStringLiteral("./new1.jex")), true},
        {"an empty path", QString(), QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::isSameFile(c.first, c.second), c.same) << c.name;
        EXPECT_EQ(files::isSameFile(c.second, c.first), c.same) << c.name;
    }
}

} // namespace
} // namespace jex::test
