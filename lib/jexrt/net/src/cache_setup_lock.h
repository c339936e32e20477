#pragma once

#include <QByteArray>
#include <QString>

namespace jex {

// The lock that serialises the response cache's set-up across processes: an advisory lock on a
// file, which the kernel drops with a holder that crashes, and which a waiter breaks once the
// holder has kept it for the stale time. The file is removed when the lock is released. Its
// content (process id, application name, host name) only tells people who holds it, so it is
// not flushed to disk.
class CacheSetupLock {
public:
    CacheSetupLock(const QString& fileName, int staleMs);
    ~CacheSetupLock();
    CacheSetupLock(const CacheSetupLock&) = delete;
    CacheSetupLock& operator=(const CacheSetupLock&) = delete;

    bool isLocked() const noexcept { return mFd >= 0; }

private:
    const QByteArray mName;
    int mFd = -1;
};

} // namespace jex
