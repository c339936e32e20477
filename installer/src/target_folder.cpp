#include "target_folder.h"

#include <jex/types/text_excerpt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <unistd.h>

namespace norvane::installer {

namespace {

// What the file system takes at the folder, or the usual limits where it does not say.
long nameLimit(const QString& existing) {
    const long limit = ::pathconf(QFile::encodeName(existing).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

// A folder too long to read whole (thousands of bytes) is named by its ends: the reason after it
// must still show on the wizard's page, and a terminal's line stays readable.
QString cannot(const QString& folder, const QString& why) {
    return QStringLiteral("the installation folder \"%1\" cannot be made: %2").arg(jex::textByItsEnds(folder, 100), why);
}

} // namespace

QString folderRefusal(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(clean))
        return QString();
    const qsizetype pathBytes = QFile::encodeName(clean).size();
    if (pathBytes >= PATH_MAX)
        return cannot(clean, QStringLiteral("a path may take at most %1 bytes, and it takes %2").arg(PATH_MAX - 1).arg(pathBytes));
    // From the root down: each step either exists as a folder or is to be made.
    const QStringList names = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString existing = QStringLiteral("/");
    QString path;
    bool made = false;
    for (const QString& name : names) {
        path += QLatin1Char('/') + name;
        const QFileInfo step(path);
        if (!made && step.isSymLink() && !step.exists())
            return cannot(clean, QStringLiteral("\"%1\" is a link to nothing").arg(path));
        if (!made && step.exists()) {
            if (!step.isDir())
                return path == clean ? QStringLiteral("the installation folder \"%1\" is a file, not a folder").arg(clean)
                                     : cannot(clean, QStringLiteral("\"%1\" is a file, not a folder").arg(path));
            existing = path;
            continue;
        }
        made = true;
        const qsizetype bytes = QFile::encodeName(name).size();
        const long limit = nameLimit(existing);
        if (bytes > limit)
            return cannot(clean, QStringLiteral("a folder's name may take at most %1 bytes, and \"%2\" takes %3")
                                     .arg(limit)
                                     .arg(name)
                                     .arg(bytes));
    }
    // The folder itself when it is there, else the one it would be made in.
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0)
        return existing == clean ? QStringLiteral("this user may not write into the installation folder \"%1\"").arg(clean)
                                 : cannot(clean, QStringLiteral("this user may not write into \"%1\"").arg(existing));
    return QString();
}

} // namespace norvane::installer
