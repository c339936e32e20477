#include "manifest.h"

#include "file_writes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace norvane::installer {

namespace {

const QString kKind = QStringLiteral("Norvane KQ installation");

QString rootName(registry::Root root) {
    switch (root) {
    case registry::Root::LocalMachine:
        return QStringLiteral("HKLM");
    case registry::Root::CurrentUser:
        return QStringLiteral("HKCU");
    case registry::Root::ClassesRoot:
        break;
    }
    return QStringLiteral("HKCR");
}

registry::Root rootOf(const QString& name) {
    if (name == QLatin1String("HKLM"))
        return registry::Root::LocalMachine;
    if (name == QLatin1String("HKCU"))
        return registry::Root::CurrentUser;
    return registry::Root::ClassesRoot;
}

QJsonArray entries(const std::vector<RegistryEntry>& list) {
    QJsonArray array;
    for (const RegistryEntry& entry : list)
        array.append(QJsonObject{{"root", rootName(entry.root)}, {"key", entry.key}, {"name", entry.name}});
    return array;
}

std::vector<RegistryEntry> entriesOf(const QJsonArray& array) {
    std::vector<RegistryEntry> list;
    for (const QJsonValue& item : array) {
        const QJsonObject object = item.toObject();
        list.push_back({rootOf(object.value("root").toString()), object.value("key").toString(),
                        object.value("name").toString()});
    }
    return list;
}

} // namespace

bool Manifest::save(const QString& path) const {
    QJsonArray operationList;
    for (const RecordedOperation& operation : operations)
        operationList.append(QJsonObject{{"name", operation.name},
                                         {"arguments", QJsonArray::fromStringList(operation.arguments)}});
    const QJsonObject object{{"kind", kKind},
                             {"values", QJsonObject::fromVariantMap(values)},
                             {"files", QJsonArray::fromStringList(files)},
                             {"folders", QJsonArray::fromStringList(folders)},
                             {"keys", entries(keys)},
                             {"registryValues", entries(registryValues)},
                             {"operations", operationList},
                             {"packageDigests", QJsonObject::fromVariantMap(packageDigests)},
                             {"configuration", QJsonObject::fromVariantMap(configuration)},
                             {"controlScript", controlScript}};
    return replaceFile(path, QJsonDocument(object).toJson());
}

bool Manifest::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.value("kind").toString() != kKind)
        return false;
    values = object.value("values").toObject().toVariantMap();
    files.clear();
    for (const QJsonValue& item : object.value("files").toArray())
        files << item.toString();
    folders.clear();
    for (const QJsonValue& item : object.value("folders").toArray())
        folders << item.toString();
    keys = entriesOf(object.value("keys").toArray());
    registryValues = entriesOf(object.value("registryValues").toArray());
    operations.clear();
    for (const QJsonValue& item : object.value("operations").toArray()) {
        const QJsonObject operation = item.toObject();
        QStringList arguments;
        for (const QJsonValue& argument : operation.value("arguments").toArray())
            arguments << argument.toString();
        operations.push_back({operation.value("name").toString(), arguments});
    }
    packageDigests = object.value("packageDigests").toObject().toVariantMap();
    configuration = object.value("configuration").toObject().toVariantMap();
    controlScript = object.value("controlScript").toString();
    return true;
}

} // namespace norvane::installer
