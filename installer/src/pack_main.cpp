// Makes the installer that carries its packages: the installer program followed by one
// archive of the configuration, the scripts and translations, and each package's files.
//   installer_pack PROGRAM OUTPUT [FOLDER | PACKAGE=FOLDER]...
// A FOLDER's files go in as they lie in it (config.json, the control script, and each
// package's script and translation below packages/<name>/); PACKAGE=FOLDER gives the files
// that the package installs.

#include "payload.h"

#include <jex/archive/zip_package.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

int failed(const QString& message) {
    QTextStream(stderr) << "installer_pack: " << message << Qt::endl;
    return 1;
}

bool readFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return failed(QStringLiteral("usage: installer_pack PROGRAM OUTPUT [FOLDER | PACKAGE=FOLDER]..."));
    QByteArray program;
    if (!readFile(arguments[1], program))
        return failed(QStringLiteral("\"%1\" cannot be read").arg(arguments[1]));
    QBuffer archive;
    archive.open(QIODevice::WriteOnly);
    jex::archive::ZipWriter zip(archive);
    bool ok = true;
    for (int i = 3; ok && i < arguments.size(); ++i) {
        const int equals = arguments[i].indexOf(QLatin1Char('='));
        if (equals < 0) {
            const QDir folder(arguments[i]);
            for (QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories); ok && it.hasNext();) {
                const QString path = it.next();
                QByteArray bytes;
                ok = readFile(path, bytes) && zip.add(folder.relativeFilePath(path), jex::binary_t(bytes));
            }
            continue;
        }
        const QString package = arguments[i].left(equals);
        const QDir data(arguments[i].mid(equals + 1));
        QJsonArray files;
        QStringList paths;
        for (QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            paths << it.next();
        paths.sort();
        for (const QString& path : paths) {
            QByteArray bytes;
            const QString relative = data.relativeFilePath(path);
            ok = ok && readFile(path, bytes) &&
                 zip.add(QStringLiteral("packages/%1/data/%2").arg(package, relative), jex::binary_t(bytes));
            files.append(QJsonObject{{"path", relative}, {"executable", QFileInfo(path).isExecutable()}});
        }
        ok = ok && zip.add(QStringLiteral("packages/%1/files.json").arg(package),
                           jex::binary_t(QJsonDocument(files).toJson(QJsonDocument::Compact)));
    }
    if (!ok || !zip.finish())
        return failed(QStringLiteral("the archive could not be made"));
    if (!norvane::installer::writeWithPayload(program, archive.data(), arguments[2]))
        return failed(QStringLiteral("\"%1\" could not be written").arg(arguments[2]));
    return 0;
}
