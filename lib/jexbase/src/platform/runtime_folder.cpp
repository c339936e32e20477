#include <jex/platform/runtime_folder.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex {

namespace {

QByteArray userName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_name && *entry->pw_name ? QByteArray(entry->pw_name) : QByteArray::number(::geteuid());
}

// Whether `path` is a folder of this user's own, not a link, with mode 0700 (given it when it
// had another).
bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

} // namespace

QString provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QByteArray shared = QFile::encodeName(QDir::tempPath()) + "/runtime-" + userName();
    QByteArray folder = shared;
    if ((::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) || !isPrivateFolder(folder)) {
        // Someone else's, or no folder: one of this process's own, beside it.
        folder = shared + "-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return QString();
    }
    ::setenv("XDG_RUNTIME_DIR", folder.constData(), 1);
    return QFile::decodeName(folder);
}

} // namespace jex
