// Locks kept in files between processes: held by a lock on the open file, which ends with its
// process however it ends, so that a file a killed holder left (empty, unreadable, naming a
// process that has ended) holds up no one; and the QLockFile files of others left so.

#include <jex/files/lock_file.h>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

::testing::Environment* const kApplication = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

using jex::files::FileLock;
using jex::files::LeftLock;
using jex::files::takeOverLeftLock;

// Well under the half minute that QLockFile waits for a file it cannot judge by its text.
constexpr qint64 kAtOnceMs = 2000;

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the file a change time long past, as a file left by a run killed a while ago has.
bool age(const QString& path) {
    const struct timespec past[2] = {{1, 0}, {1, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, 0) == 0;
}

// A process that ended: its number names no running process (until the system gives it again).
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Another process that holds the lock of the file, as a running installer or QSettings does,
// with its number in the file, until it is killed.
class Holder {
public:
    explicit Holder(const QString& path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        mProcess = ::fork();
        if (mProcess == 0) {
            const int handle = ::open(name.constData(), O_RDWR | O_CREAT, 0600);
            char text[32];
            const int length = snprintf(text, sizeof text, "%d\nholder\n", int(::getpid()));
            if (handle < 0 || ::flock(handle, LOCK_EX) != 0 || ::ftruncate(handle, 0) != 0 ||
                ::write(handle, text, size_t(length)) != length)
                ::_exit(1);
            ::write(ready[1], "!", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        mHolding = mProcess > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~Holder() { kill(); }

    bool holding() const { return mHolding; }
    pid_t process() const { return mProcess; }
    // As a kill ends it: the kernel lets go of its lock, and its file stays.
    void kill() {
        if (mProcess <= 0)
            return;
        ::kill(mProcess, SIGKILL);
        ::waitpid(mProcess, nullptr, 0);
        mProcess = -1;
    }

private:
    pid_t mProcess = -1;
    bool mHolding = false;
};

class LockFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mFolder.isValid()); }
    QString path() const { return mFolder.filePath(QStringLiteral("program.lock")); }

    QTemporaryDir mFolder;
};

// What a holder that was cut off left in its file, and what is said of it when the lock is taken.
struct Left {
    const char* what;
    QByteArray text;
    QString said;
};

TEST_F(LockFiles, AFileThatAKilledHolderLeftIsTakenAtOnceAndSaysWhatItNamed) {
    const pid_t ended = endedProcess();
    const Left cases[] = {
        {"empty, killed between the file's making and its first write", "", "it is empty"},
        {"unreadable", "\x01\x02 nothing\n", "it names no process"},
        {"naming a process that has ended", QByteArray::number(ended) + "\ninstaller\nhost\n",
         QStringLiteral("process %1, which it names, has ended").arg(ended)},
        {"naming a running process that holds no lock of it (its number given again)",
         QByteArray::number(QCoreApplication::applicationPid()) + "\ninstaller\nhost\n",
         QStringLiteral("process %1, which it names, does not hold it").arg(QCoreApplication::applicationPid())},
    };
    for (const Left& left : cases) {
        SCOPED_TRACE(left.what);
        ASSERT_TRUE(write(path(), left.text));
        FileLock lock(path());
        QElapsedTimer took;
        took.start();
        ASSERT_EQ(lock.tryLock(), FileLock::Attempt::Taken) << lock.failure().toStdString();
        EXPECT_LT(took.elapsed(), kAtOnceMs);
        EXPECT_EQ(lock.leftBehind(), left.said);
        EXPECT_TRUE(contents(path()).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        lock.unlock();
        EXPECT_FALSE(QFileInfo::exists(path()));
    }
}

TEST_F(LockFiles, ALockMadeNowSaysNothingWasLeft) {
    FileLock lock(path());
    ASSERT_EQ(lock.tryLock(), FileLock::Attempt::Taken);
    EXPECT_TRUE(lock.leftBehind().isEmpty());
}

// A running holder keeps the others out, whoever waits for it learns its number, and its end,
// a kill, lets the next one in at once.
TEST_F(LockFiles, ARunningHolderKeepsOthersOutUntilItEndsHoweverItEnds) {
    Holder holder(path());
    ASSERT_TRUE(holder.holding());
    const pid_t process = holder.process();
    FileLock lock(path());
    ASSERT_EQ(lock.tryLock(), FileLock::Attempt::Held);
    EXPECT_EQ(lock.holder().process, process);
    EXPECT_EQ(takeOverLeftLock(path()).state, LeftLock::Held);
    EXPECT_TRUE(QFileInfo::exists(path()));
    holder.kill();
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(lock.tryLock(60000), FileLock::Attempt::Taken);
    EXPECT_LT(took.elapsed(), kAtOnceMs);
    EXPECT_EQ(lock.leftBehind(), QStringLiteral("process %1, which it names, has ended").arg(process));
}

// A QLockFile and a FileLock of one file keep each other out (a QLockFile holds the same lock
// on its open file).
TEST_F(LockFiles, AQLockFileAndAFileLockKeepEachOtherOut) {
    {
        QLockFile theirs(path());
        ASSERT_TRUE(theirs.tryLock(0));
        FileLock mine(path());
        EXPECT_EQ(mine.tryLock(), FileLock::Attempt::Held);
        EXPECT_EQ(mine.holder().process, QCoreApplication::applicationPid());
        theirs.unlock();
        EXPECT_EQ(mine.tryLock(), FileLock::Attempt::Taken);
    }
    FileLock mine(path());
    ASSERT_EQ(mine.tryLock(), FileLock::Attempt::Taken);
    QLockFile theirs(path());
    theirs.setStaleLockTime(0);
    EXPECT_FALSE(theirs.tryLock(0));
    qint64 process = 0;
    QString host, program;
    ASSERT_TRUE(theirs.getLockInfo(&process, &host, &program));
    EXPECT_EQ(process, QCoreApplication::applicationPid());
}

// What stands at a lock's path that is no lock file (nothing a holder of this kind or a QLockFile
// makes) holds no lock: it is cleared away at once and said, for both kinds of lock; what may not
// be cleared away here is refused at once with what to do.
struct NoLock {
    const char* what;
    std::function<bool(const QString&)> make;
    QString cleared; // empty: refused
    QString refused;
};

TEST_F(LockFiles, WhatIsNoLockFileIsClearedAwayOrRefusedAtOnce) {
    const QByteArray elsewhere = QFile::encodeName(mFolder.filePath(QStringLiteral("kept.txt")));
    const NoLock cases[] = {
        {"an empty folder", [](const QString& p) { return QDir().mkdir(p); }, QStringLiteral("it was an empty folder"), QString()},
        {"a folder that holds files",
         [](const QString& p) { return QDir().mkdir(p) && write(p + QStringLiteral("/notes.txt"), "mine"); }, QString(),
         QStringLiteral("it is a folder that holds files, which is never removed here: move it away or remove it, "
                        "then try again")},
        {"a dangling link", [](const QString& p) { return ::symlink("nowhere", QFile::encodeName(p).constData()) == 0; },
         QStringLiteral("it was a symbolic link to \"nowhere\", which does not exist"), QString()},
        {"a link to a file",
         [&](const QString& p) {
             return write(QFile::decodeName(elsewhere), "mine") && ::symlink(elsewhere.constData(), QFile::encodeName(p).constData()) == 0;
         },
         QStringLiteral("it was a symbolic link to \"%1\"").arg(QFile::decodeName(elsewhere)), QString()},
        {"a named pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         QStringLiteral("it was a named pipe"), QString()},
    };
    for (const NoLock& c : cases) {
        for (const bool qlockfile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (qlockfile ? ", a QLockFile's" : ", a FileLock's"));
            ASSERT_TRUE(c.make(path()));
            QElapsedTimer took;
            took.start();
            if (qlockfile) {
                const LeftLock left = takeOverLeftLock(path());
                EXPECT_EQ(left.state, c.cleared.isEmpty() ? LeftLock::Refused : LeftLock::TakenOver);
                EXPECT_EQ(left.cleared, c.cleared);
                EXPECT_EQ(left.text.said, c.cleared.isEmpty() ? c.refused : QString());
            } else {
                FileLock lock(path());
                EXPECT_EQ(lock.tryLock(), c.cleared.isEmpty() ? FileLock::Attempt::Refused : FileLock::Attempt::Taken);
                EXPECT_EQ(lock.cleared(), c.cleared);
                EXPECT_EQ(lock.failure(), c.refused);
                EXPECT_TRUE(lock.leftBehind().isEmpty());
            }
            EXPECT_LT(took.elapsed(), kAtOnceMs);
            if (!c.cleared.isEmpty() && qlockfile) {
                QLockFile next(path());
                EXPECT_TRUE(next.tryLock(0));
            }
            EXPECT_EQ(contents(QFile::decodeName(elsewhere)), QFileInfo::exists(QFile::decodeName(elsewhere)) ? "mine" : "");
            QDir(path()).removeRecursively();
            QFile::remove(path());
        }
    }
}

// A file of the user's own that the user cannot open is made readable again and judged by its
// lock: taken when nobody holds it. (The super-user opens any file: there is nothing to show.)
TEST_F(LockFiles, AnUnreadableFileOfTheUsersOwnIsMadeReadableAndJudgedByItsLock) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user opens any file";
    for (const bool qlockfile : {false, true}) {
        SCOPED_TRACE(qlockfile ? "a QLockFile's" : "a FileLock's");
        ASSERT_TRUE(write(path(), ""));
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0), 0);
        const QString cleared = QStringLiteral("it was a file that this user could not read (mode 000), which is made 600 again");
        if (qlockfile) {
            ASSERT_TRUE(age(path()));
            const LeftLock left = takeOverLeftLock(path());
            EXPECT_EQ(left.state, LeftLock::TakenOver);
            EXPECT_EQ(left.cleared, cleared);
        } else {
            FileLock lock(path());
            ASSERT_EQ(lock.tryLock(), FileLock::Attempt::Taken) << lock.failure().toStdString();
            EXPECT_EQ(lock.cleared(), cleared);
            EXPECT_EQ(lock.leftBehind(), QStringLiteral("it is empty"));
        }
    }
}

// The QLockFile file of a writer that was killed is removed at once, so that the next QLockFile
// takes the lock at once; one whose writer runs stays.
TEST_F(LockFiles, AQLockFileLeftByAKilledWriterIsTakenOverAtOnce) {
    const pid_t ended = endedProcess();
    const struct {
        const char* what;
        QByteArray text;
        bool old;
        QString said;
    } cases[] = {
        {"empty, made a while ago", "", true, "it is empty"},
        {"empty, made just now: its maker is given half a second to lock it and write", "", false, "it is empty"},
        {"naming a process that has ended", QByteArray::number(ended) + "\nwriter\nhost\n", false,
         QStringLiteral("process %1, which it names, has ended").arg(ended)},
    };
    for (const auto& left : cases) {
        SCOPED_TRACE(left.what);
        ASSERT_TRUE(write(path(), left.text));
        if (left.old) {
            ASSERT_TRUE(age(path()));
        }
        QElapsedTimer took;
        took.start();
        // What else the writer left goes while the lock is still there, and so still this one's.
        bool lockedMeanwhile = false;
        const LeftLock taken = takeOverLeftLock(path(), [&] { lockedMeanwhile = QFileInfo::exists(path()); });
        EXPECT_LT(took.elapsed(), kAtOnceMs);
        EXPECT_TRUE(lockedMeanwhile);
        EXPECT_EQ(taken.state, LeftLock::TakenOver);
        EXPECT_EQ(taken.text.said, left.said);
        EXPECT_FALSE(QFileInfo::exists(path()));
        QLockFile next(path());
        EXPECT_TRUE(next.tryLock(0));
    }
    EXPECT_EQ(takeOverLeftLock(path()).state, LeftLock::None);
}

TEST_F(LockFiles, AQLockFileThatItsWriterHoldsStays) {
    QLockFile writer(path());
    ASSERT_TRUE(writer.tryLock(0));
    const LeftLock held = takeOverLeftLock(path());
    EXPECT_EQ(held.state, LeftLock::Held);
    EXPECT_EQ(held.text.process, QCoreApplication::applicationPid());
    EXPECT_TRUE(QFileInfo::exists(path()));
}

} // namespace
