#include <jex/files/regular_file.h>

#include <jex/files/replacing_file.h>

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex::files {

namespace {

constexpr qint64 kCopyStep = 262144;

int openFlags(QIODevice::OpenMode mode) {
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & (QIODevice::WriteOnly | QIODevice::Append);
    int flags = O_NONBLOCK | O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    if (writes)
        flags |= O_CREAT;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    return flags;
}

} // namespace

bool openRegularFile(QFile& file, QIODevice::OpenMode mode) {
    const QString path = file.fileName();
    if (path.startsWith(QLatin1Char(':'))) // built into the program
        return !(mode & QIODevice::WriteOnly) && file.open(mode) && QFileInfo(path).isFile();
    if (!(mode & (QIODevice::ReadWrite | QIODevice::Append)))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags(mode), 0666);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool empties = (mode & QIODevice::WriteOnly) &&
                         (!(mode & (QIODevice::ReadOnly | QIODevice::Append)) || (mode & QIODevice::Truncate));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (empties && ::ftruncate(fd, 0) != 0) ||
        !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool readRegularFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit) {
    QFile file(path);
    if (!openRegularFile(file)) {
        const QFileInfo info(path);
        error = !info.exists() ? QStringLiteral("No such file or directory")
                : info.isFile() ? QStringLiteral("Permission denied")
                                : QStringLiteral("Not a regular file");
        return false;
    }
    const auto tooLarge = [&] {
        error = QStringLiteral("The file is larger than %1 bytes").arg(limit);
        return false;
    };
    if (file.size() > limit)
        return tooLarge();
    QByteArray read;
    QByteArray buffer(int(kCopyStep), Qt::Uninitialized);
    for (;;) {
        const qint64 count = file.read(buffer.data(), kCopyStep);
        if (count < 0) {
            error = file.errorString();
            return false;
        }
        if (count == 0)
            break;
        if (read.size() + count > limit)
            return tooLarge();
        read.append(buffer.constData(), int(count));
    }
    bytes = std::move(read);
    return true;
}

bool copyFileReplacing(const QString& from, const QString& to) {
    QFile source(from);
    if (!openRegularFile(source))
        return false;
    // Discarded unless committed, so that to stays as it was.
    ReplacingFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(int(kCopyStep), Qt::Uninitialized);
    for (;;) {
        const qint64 count = source.read(buffer.data(), kCopyStep);
        if (count < 0 || (count > 0 && target.write(buffer.constData(), count) != count))
            return false;
        if (count == 0)
            break;
    }
    return target.commit() && QFile::setPermissions(to, source.permissions());
}

} // namespace jex::files
