#include <jex/files/lock_file.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace jex::files {

namespace {

// How often a waiting lock looks again.
constexpr int kRetryMs = 100;
// The time a QLockFile is given between the making of its file and its first write (it takes
// microseconds).
constexpr qint64 kMakingNs = qint64(500) * 1000 * 1000;

// The beginning of an open file's text: the first lines are all there is to read.
QByteArray textOf(int handle) {
    char buffer[512];
    const ssize_t count = ::pread(handle, buffer, sizeof buffer, 0);
    return count > 0 ? QByteArray(buffer, int(count)) : QByteArray();
}

bool running(qint64 process) { return ::kill(pid_t(process), 0) == 0 || errno == EPERM; }

LockText readText(const QByteArray& text) {
    if (text.isEmpty())
        return {0, QStringLiteral("it is empty")};
    bool number = false;
    const qint64 process = text.split('\n').value(0).trimmed().toLongLong(&number);
    if (!number || process <= 0)
        return {0, QStringLiteral("it names no process")};
    return {process, running(process)
                         ? QStringLiteral("process %1, which it names, does not hold it").arg(process)
                         : QStringLiteral("process %1, which it names, has ended").arg(process)};
}

// Whether the open file is the one the path names now: a holder removes its file as it lets go,
// and a file opened just before that bears no name any longer.
bool named(int handle, const QByteArray& path) {
    struct stat opened, now;
    return ::fstat(handle, &opened) == 0 && ::lstat(path.constData(), &now) == 0 && opened.st_dev == now.st_dev &&
           opened.st_ino == now.st_ino;
}

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What QLockFile writes: the process, the program, the host, the machine and its start.
QByteArray ownText() {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

qint64 ageNs(const struct stat& info) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (qint64(now.tv_sec) - info.st_mtim.tv_sec) * 1000000000 + (now.tv_nsec - info.st_mtim.tv_nsec);
}


// How many things that are no lock one attempt clears away before it gives up: another process
// that keeps putting them there must not keep it going round.
constexpr int kMostCleared = 8;

QString userName(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry && entry->pw_name && *entry->pw_name ? QStringLiteral("user %1").arg(QString::fromLocal8Bit(entry->pw_name))
                                                      : QStringLiteral("user %1").arg(user);
}

QString modeText(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(3, QLatin1Char('0')); }

// What a thing that is no plain file is, as the object of "it is ..." and "it was ...".
QString kindOf(const struct stat& info, const QByteArray& path) {
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("an empty folder");
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
        const QString to = length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
        struct stat pointed;
        const bool dangling = ::stat(path.constData(), &pointed) != 0;
        return QStringLiteral("a symbolic link to \"%1\"%2").arg(to, dangling ? QStringLiteral(", which does not exist") : QString());
    }
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device file");
}

// Why `what` (such as "a named pipe"), at the path, may not be removed by this user, and what to
// do, after the removal failed with `error`: the folder that holds it is what keeps it where the
// user may not write that folder (whoever owns the thing); in a folder whose sticky bit keeps
// other users' files, its owner.
// Whom to ask to remove what this user may not, where `user` may: that user when it is
// another, and an administrator.
QString removerOf(uid_t user, const QString& named) {
    return user == ::geteuid() ? QStringLiteral("an administrator") : named + QStringLiteral(" or an administrator");
}

QString unremovable(const QString& what, const QByteArray& path, uid_t owner, int error) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    struct stat holding;
    if (error == EACCES && ::stat(folder.constData(), &holding) == 0) {
        const QString start = QStringLiteral("it is %1 in the folder \"%2\", which this user may not write (%3), so "
                                             "this user may not remove it: ")
                                  .arg(what, QFile::decodeName(folder), reason(error));
        if (holding.st_uid == ::geteuid())
            return start + QStringLiteral("let this user write the folder, which is its own, or remove it as an "
                                          "administrator, then try again");
        return start + QStringLiteral("remove it as %1, or let this user write the folder, then try again")
                           .arg(removerOf(holding.st_uid, userName(holding.st_uid)));
    }
    return QStringLiteral("it is %1 of %2 that this user may not remove (%3): remove it as %4, then try again")
        .arg(what, owner == ::geteuid() ? QStringLiteral("this user's own") : userName(owner), reason(error),
             removerOf(owner, QStringLiteral("its owner")));
}

void addClause(QString& clauses, const QString& clause) {
    if (!clause.isEmpty())
        clauses += (clauses.isEmpty() ? QString() : QStringLiteral("; ")) + clause;
}

// What stands at a lock's path, opened to be judged by its lock: a plain file, open for reading
// and writing where this user may (`write` asked), else for reading alone. What is no such file
// is cleared away (then looked at again) or refused.
struct Judged {
    int handle = -1;
    bool writable = false;
    bool gone = false;   // nothing stands there (any more)
    QString cleared;     // what was cleared away, clauses
    QString refusal;     // what stands there that may not be, and what to do
    int error = 0;       // another failure (errno)
};

Judged openExisting(const QByteArray& path, bool write) {
    Judged judged;
    for (int cleared = 0; cleared <= kMostCleared; ++cleared) {
        // Without waiting: a pipe opened for reading alone would wait for a writer.
        const int handle = ::open(path.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        const int opening = errno;
        struct stat info;
        if (handle >= 0) {
            if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode)) {
                judged.handle = handle;
                judged.writable = write;
                return judged;
            }
            ::close(handle);
        } else if (opening == ENOENT) {
            judged.gone = true;
            return judged;
        }
        if (::lstat(path.constData(), &info) != 0) {
            judged.gone = errno == ENOENT;
            judged.error = errno;
            return judged;
        }
        if (!S_ISREG(info.st_mode)) {
            // No process holds a lock of anything else: it is removed where this user may.
            const QString kind = kindOf(info, path);
            if (S_ISDIR(info.st_mode) ? ::rmdir(path.constData()) == 0 : ::unlink(path.constData()) == 0) {
                addClause(judged.cleared, QStringLiteral("it was %1").arg(kind));
                continue;
            }
            const int error = errno;
            if (S_ISDIR(info.st_mode) && (error == ENOTEMPTY || error == EEXIST))
                judged.refusal = QStringLiteral("it is a folder that holds files, which is never removed here: move "
                                                "it away or remove it, then try again");
            else
                judged.refusal = unremovable(S_ISDIR(info.st_mode) ? QStringLiteral("a folder") : kind, path,
                                             info.st_uid, error);
            return judged;
        }
        // A plain file that this user may not open so: the user's own is made readable and
        // writable again (its holder, if it runs, keeps its lock all the same).
        if (info.st_uid == ::geteuid() && (info.st_mode & 0600) != 0600 &&
            ::chmod(path.constData(), (info.st_mode & 07777) | 0600) == 0) {
            addClause(judged.cleared, QStringLiteral("it was a file that this user could not %1 (mode %2), which is "
                                                     "made %3 again")
                                          .arg(info.st_mode & 0400 ? QStringLiteral("write") : QStringLiteral("read"),
                                               modeText(info.st_mode), modeText(info.st_mode | 0600)));
            continue;
        }
        // Another user's: judged by its lock, read alone.
        if (write && opening == EACCES) {
            write = false;
            continue;
        }
        if (opening == EACCES || opening == EPERM) {
            judged.refusal = QStringLiteral("it is a file of %1 that this user can neither read nor write (mode %2), "
                                            "so whether its holder still runs cannot be told: if none runs, remove "
                                            "it, then try again")
                                 .arg(userName(info.st_uid), modeText(info.st_mode));
            return judged;
        }
        judged.error = opening;
        return judged;
    }
    judged.refusal = QStringLiteral("what stands there keeps changing: %1").arg(judged.cleared);
    return judged;
}

} // namespace

FileLock::FileLock(QString path) : mPath(std::move(path)) {}

FileLock::~FileLock() { unlock(); }

FileLock::Attempt FileLock::tryLock() {
    if (mHandle >= 0)
        return Attempt::Taken;
    mLeftBehind.clear();
    mCleared.clear();
    const QByteArray path = QFile::encodeName(mPath);
    for (int round = 0;; ++round) {
        // Made here, or there before: then its holder either holds its lock or was cut off.
        bool made = true;
        bool writable = true;
        int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (handle < 0 && errno == EEXIST) {
            made = false;
            const Judged judged = openExisting(path, true);
            addClause(mCleared, judged.cleared);
            if (!judged.refusal.isEmpty()) {
                mFailure = judged.refusal;
                return Attempt::Refused;
            }
            if (judged.gone) {
                // Let go of and removed, or cleared away, meanwhile.
                if (round < kMostCleared)
                    continue;
                mFailure = QStringLiteral("what stands there keeps changing");
                return Attempt::Failed;
            }
            handle = judged.handle;
            writable = judged.writable;
            errno = judged.error;
        }
        if (handle < 0) {
            mFailure = reason(errno);
            return Attempt::Failed;
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            mHolder = readText(textOf(handle));
            ::close(handle);
            if (error == EWOULDBLOCK)
                return Attempt::Held;
            mFailure = reason(error);
            return Attempt::Failed;
        }
        if (!named(handle, path)) {
            ::close(handle);
            continue;
        }
        if (!writable) {
            // Another user's file that no process holds: removed while this holds its lock, and
            // made anew as this user's.
            struct stat info;
            const uid_t owner = ::fstat(handle, &info) == 0 ? info.st_uid : uid_t(-1);
            const QString said = readText(textOf(handle)).said;
            if (::unlink(path.constData()) != 0) {
                const int error = errno; // before the user's name is looked up
                mFailure = QStringLiteral("it is a file of %1 that this user may neither write nor remove (%2): remove "
                                          "it as %3, then try again")
                               .arg(userName(owner), reason(error), removerOf(owner, QStringLiteral("its owner")));
                ::close(handle);
                return Attempt::Refused;
            }
            ::close(handle);
            addClause(mCleared, QStringLiteral("it was a file of %1 that this user may not write, which is removed (%2)")
                                    .arg(userName(owner), said));
            continue;
        }
        mLeftBehind = made ? QString() : readText(textOf(handle)).said;
        const QByteArray text = ownText();
        if (::ftruncate(handle, 0) != 0 || ::pwrite(handle, text.constData(), size_t(text.size()), 0) != text.size()) {
            mFailure = reason(errno);
            ::unlink(path.constData());
            ::close(handle);
            return Attempt::Failed;
        }
        mHandle = handle;
        return Attempt::Taken;
    }
}

FileLock::Attempt FileLock::tryLock(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const Attempt attempt = tryLock();
        if (attempt != Attempt::Held || deadline.hasExpired())
            return attempt;
        QThread::msleep(qMin<qint64>(kRetryMs, qMax<qint64>(1, deadline.remainingTime())));
    }
}

void FileLock::unlock() {
    if (mHandle < 0)
        return;
    // Removed while it is held: one that opened it meanwhile finds that it bears no name.
    ::unlink(QFile::encodeName(mPath).constData());
    ::close(mHandle);
    mHandle = -1;
}

LeftLock takeOverLeftLock(const QString& path, const std::function<void()>& leftWith) {
    const QByteArray name = QFile::encodeName(path);
    QString cleared;
    for (;;) {
        // Read only: a look that makes nothing, and a lock all the same.
        const Judged judged = openExisting(name, false);
        addClause(cleared, judged.cleared);
        if (!judged.refusal.isEmpty())
            return {LeftLock::Refused, {0, judged.refusal}, cleared};
        const int handle = judged.handle;
        if (handle < 0)
            return {cleared.isEmpty() ? LeftLock::None : LeftLock::TakenOver, {}, cleared};
        struct stat info;
        const QByteArray text = textOf(handle);
        const qint64 age = text.isEmpty() && ::fstat(handle, &info) == 0 ? ageNs(info) : kMakingNs;
        if (age >= 0 && age < kMakingNs) {
            // Its maker may be between the making and the lock: it is not touched until then.
            ::close(handle);
            QThread::msleep(std::uint64_t((kMakingNs - age) / 1000000 + 1));
            continue;
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            // A file system without such locks cannot tell: QLockFile judges the file itself.
            const LeftLock held{errno == EWOULDBLOCK ? LeftLock::Held : LeftLock::None, readText(text), cleared};
            ::close(handle);
            return held;
        }
        if (!named(handle, name)) {
            ::close(handle);
            continue;
        }
        // Removed while this holds its lock, so that no other remover takes a new holder's file.
        const LeftLock left{LeftLock::TakenOver, readText(text), cleared};
        if (leftWith)
            leftWith();
        if (::unlink(name.constData()) != 0 && errno != ENOENT) {
            // QLockFile could not remove it either, and would wait for it for ever.
            const int error = errno;
            const uid_t owner = ::fstat(handle, &info) == 0 ? info.st_uid : uid_t(-1);
            ::close(handle);
            return {LeftLock::Refused, {0, unremovable(QStringLiteral("a file"), name, owner, error)}, cleared};
        }
        ::close(handle);
        return left;
    }
}

} // namespace jex::files
