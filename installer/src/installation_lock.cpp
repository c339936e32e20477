#include "installation_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace norvane::installer {

QString InstallationLock::path() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("norvane-installer.lock"));
}

bool InstallationLock::heldElsewhere() {
    QLockFile lock(path());
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return false;
    return lock.error() == QLockFile::LockFailedError;
}

InstallationLock::InstallationLock(const std::function<void(const QString&)>& tell) : mLock(path()) {
    // Held for as long as an installation runs, which may be minutes: only a lock whose
    // process has ended is taken over.
    mLock.setStaleLockTime(0);
    QDir().mkpath(QFileInfo(path()).path());
    if (mLock.tryLock(0))
        return;
    qint64 pid = 0;
    QString host, application;
    const QString other = mLock.getLockInfo(&pid, &host, &application)
                              ? QStringLiteral("another installer (process %1)").arg(pid)
                              : QStringLiteral("another installer");
    if (mLock.error() == QLockFile::LockFailedError) {
        tell(QStringLiteral("%1 is installing or removing Norvane KQ: waiting until it has ended").arg(other));
        if (mLock.tryLock(kWaitMs))
            return;
    }
    mRefusal = mLock.error() == QLockFile::LockFailedError
                   ? QStringLiteral("%1 has not ended within %2 minutes; nothing was changed: run this one again once "
                                    "it has ended")
                         .arg(other)
                         .arg(kWaitMs / 60000)
                   : QStringLiteral("the lock \"%1\" that keeps two installers apart cannot be made; nothing was changed")
                         .arg(path());
}

} // namespace norvane::installer
