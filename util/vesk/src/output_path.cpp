#include "output_path.h"

#include <jex/archive/archive_stream.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace jex::vesk {
namespace {

bool isPresent(const QFileInfo& info) {
    // exists() follows links, so a dangling link would otherwise look absent.
    return info.exists() || info.isSymLink();
}

// The absolute, clean path with its longest existing leading part replaced by that part's
// canonical path.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

bool isSameOrInside(const QString& path, const QString& folder) {
    const QString inner = resolvedPath(path).toLower();
    QString outer = resolvedPath(folder).toLower();
    if (inner == outer)
        return true;
    if (!outer.endsWith(QLatin1Char('/')))
        outer += QLatin1Char('/');
    return inner.startsWith(outer);
}

bool isSameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

bool isReplaceableOutput(const QString& path) {
    const QFileInfo info(path);
    return !isPresent(info) || (info.isFile() && !info.isSymLink());
}

bool isArchiveFile(const QString& path) {
    QFile file(QFileInfo(path).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    archive::ArchiveReader reader(file, 0);
    return reader.open();
}

bool canReplaceOutput(const QString& path) {
    const QFileInfo info(path);
    if (!isPresent(info))
        return true;
    // It is replaced by renaming over it, which needs a new file in its folder.
    QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".vesk.XXXXXX")));
    return probe.open();
}

} // namespace jex::vesk
