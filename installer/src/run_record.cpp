#include "run_record.h"

#include "file_writes.h"
#include "installation_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace norvane::installer {

namespace {

const QString kKind = QStringLiteral("Norvane KQ installer run");

QStringList texts(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

} // namespace

QString RunRecord::path() {
    return QDir(QFileInfo(InstallationLock::path()).path()).filePath(QStringLiteral("norvane-installer.unfinished.json"));
}

bool RunRecord::load() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.value("kind").toString() != kKind)
        return false;
    action = object.value("action").toString() == QLatin1String("remove") ? Remove : Install;
    folder = object.value("folder").toString();
    made = texts(object.value("made"));
    replaced = texts(object.value("replaced"));
    return true;
}

bool RunRecord::save() const {
    const QJsonObject object{{"kind", kKind},
                             {"action", action == Remove ? QStringLiteral("remove") : QStringLiteral("install")},
                             {"folder", folder},
                             {"made", QJsonArray::fromStringList(made)},
                             {"replaced", QJsonArray::fromStringList(replaced)}};
    QDir().mkpath(QFileInfo(path()).path());
    return replaceFile(path(), QJsonDocument(object).toJson());
}

bool RunRecord::remove() { return removeWritten(path()); }

QStringList RunRecord::leftBesides(const QString& own) const {
    QStringList left;
    for (const QString& other : QStringList{folder} + replaced) {
        const QString clean = QDir::cleanPath(other);
        if (!other.isEmpty() && clean != QDir::cleanPath(own) && !left.contains(clean))
            left << clean;
    }
    return left;
}

} // namespace norvane::installer
