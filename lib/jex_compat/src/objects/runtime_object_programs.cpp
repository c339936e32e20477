// The programs of file types for the compatibility runtime object: which types are programs
// or scripts, and the program the desktop's entries (the MIME database, "mimeapps.list" and
// the ".desktop" files of freedesktop.org desktops) associate with a type.

#include <jex_compat/objects/runtime_object.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace jex::objects::compatible {

namespace {

// The letters and digits of the type: nothing else reaches a file name or a look-up.
QString cleanType(const QString& type) {
    return QString(type).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
}

QMimeType mimeOfType(const QString& type) {
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + cleanType(type), QMimeDatabase::MatchExtension);
}

// The keys of one group of a desktop-entry file.
QHash<QString, QString> readGroup(const QString& path, const QString& group) {
    QHash<QString, QString> keys;
    QFile file(path);
    // The user may put anything in place of these files: a FIFO must not stop the look-up.
    if (!files::openRegularFile(file, QIODevice::ReadOnly | QIODevice::Text)) {
        if (QFileInfo::exists(path))
            Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "RuntimeObject : not a regular file, skipped - " << path; });
        return keys;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The program an application entry starts: the first word of its "Exec" key, found on the
// search path; empty for an entry that is hidden or no application.
QString programOfEntry(const QHash<QString, QString>& entry) {
    if (entry.value(QStringLiteral("Type"), QStringLiteral("Application")) != QLatin1String("Application") ||
        entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return QString();
    const QString exec = entry.value(QStringLiteral("Exec"));
    QString word;
    if (exec.startsWith(QLatin1Char('"')))
        word = exec.mid(1, exec.indexOf(QLatin1Char('"'), 1) - 1);
    else
        word = exec.section(QLatin1Char(' '), 0, 0);
    return word.isEmpty() ? QString() : QStandardPaths::findExecutable(word);
}

// The entry of a desktop-file id ("vendor-app.desktop" may live as "vendor/app.desktop").
QString entryPath(const QStringList& folders, const QString& id) {
    for (const QString& folder : folders) {
        const QString direct = folder + QLatin1Char('/') + id;
        if (QFile::exists(direct))
            return direct;
        const QString nested = folder + QLatin1Char('/') + QString(id).replace(QLatin1Char('-'), QLatin1Char('/'));
        if (QFile::exists(nested))
            return nested;
    }
    return QString();
}

} // namespace

bool RuntimeObject::isExecutableType(const QString& type) {
    static const QStringList kPrograms = {
        QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("com"),
        QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"),  QStringLiteral("ps1"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),   QStringLiteral("jse"),
        QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("sh"),   QStringLiteral("bash"),
        QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("zsh"),  QStringLiteral("py"),
        QStringLiteral("pl"),  QStringLiteral("rb"),  QStringLiteral("php"),  QStringLiteral("jar"),
        QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"), QStringLiteral("desktop"),
    };
    if (kPrograms.contains(cleanType(type).toLower()))
        return true;
    const QMimeType mime = mimeOfType(type);
    for (const char* kind : {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
                             "application/x-desktop", "application/x-msdownload", "application/x-ms-dos-executable"})
        if (mime.inherits(QLatin1String(kind)))
            return true;
    return false;
}

QString RuntimeObject::associatedProgram(const QString& type) {
    if (cleanType(type).isEmpty())
        return QString();
    const QMimeType mime = mimeOfType(type);
    if (!mime.isValid() || mime.isDefault())
        return QString();
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << config + QStringLiteral("/mimeapps.list");
    for (const QString& folder : folders)
        lists << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list");
    // The installed entries, read once for the look-up, in a fixed order.
    QList<QHash<QString, QString>> entries;
    for (const QString& folder : folders) {
        QStringList paths;
        for (QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            paths << it.next();
        paths.sort();
        for (const QString& path : paths)
            entries << readGroup(path, QStringLiteral("Desktop Entry"));
    }
    const QStringList kinds = QStringList{mime.name()} + mime.allAncestors();
    for (const QString& kind : kinds) {
        // The chosen defaults first, then any entry that declares the type.
        for (const QString& list : lists) {
            const QString ids = readGroup(list, QStringLiteral("Default Applications")).value(kind);
            for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString path = entryPath(folders, id);
                const QString program =
                    path.isEmpty() ? QString() : programOfEntry(readGroup(path, QStringLiteral("Desktop Entry")));
                if (!program.isEmpty())
                    return program;
            }
        }
        for (const QHash<QString, QString>& entry : entries)
            if (entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(kind))
                if (const QString program = programOfEntry(entry); !program.isEmpty())
                    return program;
    }
    return QString();
}

} // namespace jex::objects::compatible
