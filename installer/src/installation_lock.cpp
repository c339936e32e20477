#include "installation_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace norvane::installer {

using jex::files::FileLock;

QString InstallationLock::path() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("norvane-installer.lock"));
}

bool InstallationLock::heldElsewhere() {
    // Looked at, never made: a lock is held only while its file is open and locked. Without
    // waiting: a pipe in its place would wait for a writer.
    const int handle =
        ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return false;
    const bool held = ::flock(handle, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return held;
}

InstallationLock::InstallationLock(const std::function<void(const QString&)>& tell) : mLock(path()) {
    QDir().mkpath(QFileInfo(path()).path());
    FileLock::Attempt attempt = mLock.tryLock();
    if (attempt == FileLock::Attempt::Held) {
        const qint64 process = mLock.holder().process;
        const QString other = process > 0 ? QStringLiteral("another installer (process %1)").arg(process)
                                          : QStringLiteral("another installer");
        tell(QStringLiteral("%1 is installing or removing Norvane KQ: waiting until it has ended").arg(other));
        attempt = mLock.tryLock(kWaitMs);
        if (attempt == FileLock::Attempt::Held) {
            mRefusal = QStringLiteral("%1 has not ended within %2 minutes; nothing was changed: run this one again "
                                      "once it has ended")
                           .arg(other)
                           .arg(kWaitMs / 60000);
            return;
        }
    }
    if (attempt == FileLock::Attempt::Refused) {
        mRefusal = QStringLiteral("the lock \"%1\" that keeps two installers apart cannot be taken: %2; nothing was "
                                  "changed")
                       .arg(path(), mLock.failure());
        return;
    }
    if (attempt == FileLock::Attempt::Failed) {
        mRefusal = QStringLiteral("the lock \"%1\" that keeps two installers apart cannot be made (%2); nothing was "
                                  "changed")
                       .arg(path(), mLock.failure());
        return;
    }
    if (!mLock.cleared().isEmpty())
        tell(QStringLiteral("The lock \"%1\" that keeps two installers apart was held by no one (%2): this one takes "
                            "it over.")
                 .arg(path(), mLock.cleared() + (mLock.leftBehind().isEmpty() ? QString()
                                                                               : QStringLiteral("; ") + mLock.leftBehind())));
    else if (!mLock.leftBehind().isEmpty())
        tell(QStringLiteral("The lock \"%1\" that keeps two installers apart was left by one that was cut off (%2): "
                            "this one takes it over.")
                 .arg(path(), mLock.leftBehind()));
}

} // namespace norvane::installer
