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

} // namespace

FileLock::FileLock(QString path) : mPath(std::move(path)) {}

FileLock::~FileLock() { unlock(); }

FileLock::Attempt FileLock::tryLock() {
    if (mHandle >= 0)
        return Attempt::Taken;
    const QByteArray path = QFile::encodeName(mPath);
    for (;;) {
        // Made here, or there before: then its holder either holds its lock or was cut off.
        bool made = true;
        int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (handle < 0 && errno == EEXIST) {
            made = false;
            handle = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (handle < 0 && errno == ENOENT)
                continue; // let go of and removed meanwhile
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
    for (;;) {
        // Read only: a look that makes nothing, and a lock all the same.
        const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (handle < 0)
            return {};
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
            const LeftLock held{errno == EWOULDBLOCK ? LeftLock::Held : LeftLock::None, readText(text)};
            ::close(handle);
            return held;
        }
        if (!named(handle, name)) {
            ::close(handle);
            continue;
        }
        // Removed while this holds its lock, so that no other remover takes a new holder's file.
        const LeftLock left{LeftLock::TakenOver, readText(text)};
        if (leftWith)
            leftWith();
        ::unlink(name.constData());
        ::close(handle);
        return left;
    }
}

} // namespace jex::files
