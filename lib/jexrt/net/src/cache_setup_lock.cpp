#include "cache_setup_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex {

namespace {

// True while the open file is still the one under the name: a holder removes the file before
// it lets go, so a waiter may end up locking a file that no longer has a name.
bool isNamed(int fd, const QByteArray& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

CacheSetupLock::CacheSetupLock(const QString& fileName, int staleMs) : mName(QFile::encodeName(fileName)) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point staleAt = Clock::now() + std::chrono::milliseconds(staleMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int fd = ::open(mName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (isNamed(fd, mName)) {
                mFd = fd;
                break;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return;
        if (Clock::now() >= staleAt) {
            // The holder hangs: its file goes, and the next round makes and locks a new one.
            ::unlink(mName.constData());
            staleAt = Clock::now() + std::chrono::milliseconds(staleMs);
            continue;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    // A content that cannot be written leaves the lock as good as ever.
    if (::ftruncate(mFd, 0) != 0 || ::write(mFd, holder.constData(), std::size_t(holder.size())) != holder.size())
        return;
}

CacheSetupLock::~CacheSetupLock() {
    if (mFd < 0)
        return;
    ::unlink(mName.constData());
    ::close(mFd);
}

} // namespace jex
