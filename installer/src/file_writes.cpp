#include "file_writes.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace norvane::installer {

namespace {

QString besidePath(const QString& path) { return path + QStringLiteral(".writing"); }

bool writeAll(QFile& file, const QByteArray& bytes) {
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& bytes) {
    QFile beside(besidePath(path));
    // On the disk before it takes the old file's place, or a power cut could leave neither.
    const bool written = writeAll(beside, bytes) && ::fsync(beside.handle()) == 0;
    beside.close();
    if (written && std::rename(QFile::encodeName(beside.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    beside.remove();
    return false;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return writeAll(file, bytes);
}

bool copyFile(const QString& from, const QString& to) {
    QFile source(from);
    return source.open(QIODevice::ReadOnly) && writeFile(to, source.readAll()) && source.error() == QFileDevice::NoError;
}

bool removeWritten(const QString& path) {
    bool gone = true;
    for (const QString& file : {path, besidePath(path)}) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
            gone = false;
    }
    return gone;
}

} // namespace norvane::installer
