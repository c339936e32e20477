// A file written anew takes the old one's place only when committed: until then, and after a
// failed or cancelled write, the old file stays as it was; its permissions go over to the new
// one, a link is followed, and nothing is left beside it. Its copy is named so that it fits
// wherever the file's own name does.

#include "support/files.h"

#include <jex/files/file_names.h>
#include <jex/files/replacing_file.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace jex::test {
namespace {

using files::ReplacingFile;

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ReplacingFile, TheOldFileStaysUntilTheNewOneIsCommitted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTree(dir.path(), {{QStringLiteral("f"), QByteArray("old")}});
    const QString path = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link"))));
    {
        ReplacingFile file(dir.filePath(QStringLiteral("link")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_FALSE(file.writesInPlace());
        EXPECT_EQ(file.write("new"), 3);
        ASSERT_TRUE(file.flush());
        EXPECT_EQ(readBytes(path), QByteArray("old")) << "until the commit";
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link"))).isSymLink()) << "the file it names is replaced";
    EXPECT_EQ(QFile::permissions(path),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("f"), QStringLiteral("link")}));

    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "dropped without a commit");
        ReplacingFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("lost");
        if (cancelled) {
            file.cancelWriting();
            EXPECT_FALSE(file.commit());
        }
    }
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("f"), QStringLiteral("link")}));
    ReplacingFile folder(dir.path());
    EXPECT_FALSE(folder.open(QIODevice::WriteOnly)) << "a folder is never replaced";
    ReplacingFile reading(path);
    EXPECT_FALSE(reading.open(QIODevice::ReadWrite));
}

// Root writes in any folder: run as root, the writer is a child process of the user nobody.
TEST(ReplacingFile, InAFolderThatTakesNoNewFileOnlyTheFallbackWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeTree(dir.path(), {{QStringLiteral("f"), QByteArray("old")}});
    const QString path = dir.filePath(QStringLiteral("f"));
    const uid_t nobody = 65534;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    // 0 when both opens behave, else the step that did not.
    const auto write = [&path]() -> int {
        ReplacingFile refused(path);
        if (refused.open(QIODevice::WriteOnly))
            return 1;
        ReplacingFile inPlace(path);
        inPlace.setDirectWriteFallback(true);
        if (!inPlace.open(QIODevice::WriteOnly) || !inPlace.writesInPlace())
            return 2;
        inPlace.write("in place");
        return inPlace.commit() ? 0 : 3;
    };
    int result = -1;
    if (asRoot) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 ? write() : 4);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        result = write();
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readBytes(path), QByteArray("in place"));
}

TEST(SideName, FitsWhereverTheNameDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    for (const QString& name : {QStringLiteral("a"), QString(248, QLatin1Char('b')), QString(255, QLatin1Char('c')),
                                emoji.repeated(63) + QStringLiteral("abc")}) {
        const QString side = files::sideName(dir.filePath(name));
        const QString sideOwn = QFileInfo(side).fileName();
        SCOPED_TRACE(sideOwn.toStdString());
        EXPECT_EQ(QFileInfo(side).path(), dir.path());
        EXPECT_LE(QFile::encodeName(sideOwn).size(), 255);
        EXPECT_TRUE(sideOwn.left(sideOwn.size() - 7) == name.left(sideOwn.size() - 7)) << "named after the file";
        EXPECT_FALSE(sideOwn.at(sideOwn.size() - 8).isHighSurrogate()) << "a character is never cut in two";
        QFile made(side);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << "the disk takes it";
    }
    EXPECT_FALSE(files::overlongName(dir.filePath(QString(255, QLatin1Char('d')))));
    const auto overlong = files::overlongName(dir.filePath(QString(256, QLatin1Char('d')) + QStringLiteral("/x")));
    ASSERT_TRUE(overlong);
    EXPECT_EQ(overlong->bytes, 256);
    EXPECT_EQ(overlong->limit, 255);
}

} // namespace
} // namespace jex::test
