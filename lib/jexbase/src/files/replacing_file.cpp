#include <jex/files/replacing_file.h>

#include <jex/files/file_names.h>
#include <jex/files/regular_file.h>

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex::files {

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The file a link names, through links of links; the path itself when it is no link.
QString linkedFile(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

ReplacingFile::ReplacingFile(const QString& path) : QFile(path) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open(OpenMode mode) {
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append | NewOnly | ExistingOnly))) {
        setErrorString(QStringLiteral("Unsupported open mode"));
        return false;
    }
    mFailed = false;
    mNamed.clear();
    mTarget = linkedFile(fileName());
    const QByteArray target = QFile::encodeName(mTarget);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        setErrorString(QStringLiteral("Filename refers to a directory"));
        return false;
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        setErrorString(QStringLiteral("Existing file %1 is not writable").arg(mTarget));
        return false;
    }
    // A new file of the folder that has no name until it is whole, where the file system
    // makes one: a process killed while it writes leaves nothing behind.
    const QString folder = QFileInfo(mTarget).absolutePath();
    const mode_t permissions = exists ? 0600 : 0666;
    int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    if (fd < 0 && errno != EACCES && errno != ENOENT && errno != ENOTDIR) {
        do {
            mNamed = QFile::encodeName(sideName(mTarget));
            fd = ::open(mNamed.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, permissions);
        } while (fd < 0 && errno == EEXIST);
        if (fd < 0)
            mNamed.clear();
    }
    if (fd < 0) {
        const int code = errno;
        // In a folder that takes no new file, the file is written in place, as QSaveFile's
        // fallback does.
        if (code == EACCES && mDirectFallback && openRegularFile(*this, mode)) {
            mReplaces = false;
            return true;
        }
        setErrorString(systemError(code));
        return false;
    }
    // The new file takes the old one's permissions (its owner stays the writer's).
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    if (!QFile::open(fd, mode, AutoCloseHandle)) {
        ::close(fd);
        if (!mNamed.isEmpty())
            ::unlink(mNamed.constData());
        mNamed.clear();
        return false;
    }
    mReplaces = true;
    return true;
}

qint64 ReplacingFile::writeData(const char* data, qint64 length) {
    if (mFailed)
        return -1;
    const qint64 written = QFile::writeData(data, length);
    if (written != length)
        mFailed = true;
    return written;
}

void ReplacingFile::cancelWriting() {
    if (isOpen())
        mFailed = true;
}

bool ReplacingFile::commit() {
    if (!isOpen())
        return false;
    const bool flushed = flush();
    if (!mReplaces) {
        QFile::close();
        return flushed && !mFailed;
    }
    if (!flushed || mFailed || ::fsync(handle()) != 0) {
        discard();
        return false;
    }
    QByteArray named = mNamed;
    if (named.isEmpty()) {
        // The unnamed file gets a name beside the file, which the rename then takes over.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle());
        int linked = -1;
        do {
            named = QFile::encodeName(sideName(mTarget));
            linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW);
        } while (linked != 0 && errno == EEXIST);
        if (linked != 0) {
            setErrorString(systemError(errno));
            discard();
            return false;
        }
    }
    QFile::close();
    mNamed.clear();
    if (std::rename(named.constData(), QFile::encodeName(mTarget).constData()) != 0) {
        setErrorString(systemError(errno));
        ::unlink(named.constData());
        return false;
    }
    return true;
}

void ReplacingFile::close() { discard(); }

void ReplacingFile::discard() {
    if (isOpen())
        QFile::close();
    if (!mNamed.isEmpty())
        ::unlink(mNamed.constData());
    mNamed.clear();
}

} // namespace jex::files
