#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace jex::compiler::jexexp {

WriteResult writeIfChanged(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.isDir())
        return WriteResult::CannotOpen;
    const bool existed = info.exists();
    if (existed) {
        QFile current(path);
        if (!current.open(QIODevice::ReadOnly))
            return WriteResult::CannotOpen;
        // Sizes first: a file of another length is not read at all.
        if (current.size() == bytes.size() && current.readAll() == bytes)
            return WriteResult::Unchanged;
    }

    QSaveFile file(path);
    // A folder that takes no temporary file still lets a writable output be rewritten.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::CannotOpen;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return WriteResult::CannotWrite;
    return existed || !bytes.isEmpty() ? WriteResult::Updated : WriteResult::Created;
}

bool startsWith(const QString& path, const QByteArray& marker) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(marker.size()) == marker;
}

} // namespace jex::compiler::jexexp
