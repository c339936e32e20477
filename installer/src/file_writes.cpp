#include "file_writes.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace norvane::installer {

namespace {

// True when nothing stands under the name any longer.
bool removeEntry(const QString& file) {
    const QFileInfo info(file);
    return (!info.exists() && !info.isSymLink()) || QFile::remove(file);
}

} // namespace

QString besidePath(const QString& path) { return path + QStringLiteral(".writing"); }

bool clearBeside(const QString& path) { return removeEntry(besidePath(path)); }

bool replaceFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
    // Made anew, never written through what stands under its name (a link put there leads
    // elsewhere): what a cut-off run left there goes first.
    clearBeside(path);
    QFile beside(besidePath(path));
    // On the disk before it takes the old file's place, or a power cut could leave neither; and
    // with its permissions, so that a program is never in place without them.
    const bool written = beside.open(QIODevice::WriteOnly | QIODevice::NewOnly) && beside.write(bytes) == bytes.size() &&
                         beside.flush() && (!permissions || beside.setPermissions(permissions)) &&
                         ::fsync(beside.handle()) == 0;
    beside.close();
    if (written && std::rename(QFile::encodeName(beside.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    beside.remove();
    return false;
}

bool copyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    return source.error() == QFileDevice::NoError && replaceFile(to, bytes);
}

bool removeWritten(const QString& path) {
    const bool file = removeEntry(path);
    return clearBeside(path) && file;
}

} // namespace norvane::installer
