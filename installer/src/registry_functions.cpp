#include "registry_functions.h"

#include <QRegularExpression>

namespace norvane::installer {

namespace {

using registry::Root;

// Windows' numbers of the value types the scripts write.
enum : quint32 { kNone = 0, kText = 1, kExpandableText = 2, kBytes = 3, kNumber32 = 4, kNumber64 = 11 };

std::optional<Root> rootNamed(const QString& name) {
    if (name == QLatin1String("HKLM") || name == QLatin1String("HKEY_LOCAL_MACHINE"))
        return Root::LocalMachine;
    if (name == QLatin1String("HKCU") || name == QLatin1String("HKEY_CURRENT_USER"))
        return Root::CurrentUser;
    if (name == QLatin1String("HKCR") || name == QLatin1String("HKEY_CLASSES_ROOT"))
        return Root::ClassesRoot;
    return std::nullopt;
}

// The layer keeps key levels apart by backslashes only: a forward slash after the root's
// separator is part of a key's name, as in the registry.
bool opens(const RegistryFunctions::Path& path) { return registry::keyExists(path.root, path.subKey); }

} // namespace

std::optional<RegistryFunctions::Path> RegistryFunctions::parse(const QString& key) {
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    const int at = key.indexOf(separator);
    if (at <= 0 || at == key.size() - 1)
        return std::nullopt;
    const std::optional<Root> root = rootNamed(key.left(at));
    if (!root)
        return std::nullopt;
    return Path{*root, key.mid(at + 1)};
}

RegistryFunctions::Path RegistryFunctions::forWriting(const Path& path) const {
    if (path.root == Root::ClassesRoot && mPerUserClasses)
        return Path{Root::CurrentUser, QStringLiteral("Software\\Classes\\") + path.subKey};
    return path;
}

bool RegistryFunctions::hasRegKey(const QString& key) const {
    const std::optional<Path> path = parse(key);
    if (!path)
        return false;
    if (!opens(*path)) {
        mLog(QStringLiteral("*** openRegKey failed 2"));
        return false;
    }
    return true;
}

bool RegistryFunctions::createRegKey(const QString& key) {
    mLog(QStringLiteral("*** createnRegKey : ") + key);
    const std::optional<Path> parsed = parse(key);
    if (!parsed) {
        mLog(QStringLiteral("*** createnRegKey : failed 1"));
        return false;
    }
    const Path path = forWriting(*parsed);
    const bool existed = opens(path);
    if (!registry::createKey(path.root, path.subKey)) {
        mLog(QStringLiteral("*** createnRegKey : failed 2"));
        return false;
    }
    if (!existed && mRecorder.createdKey)
        mRecorder.createdKey(path.root, path.subKey);
    return true;
}

bool RegistryFunctions::deleteRegKey(const QString& key) {
    mLog(QStringLiteral("*** deleteRegKey : ") + key);
    const std::optional<Path> parsed = parse(key);
    if (!parsed) {
        mLog(QStringLiteral("*** deleteRegKey failed 1"));
        return false;
    }
    const Path path = forWriting(*parsed);
    if (!opens(path) || !registry::removeKey(path.root, path.subKey)) {
        mLog(QStringLiteral("*** deleteRegKey failed 2"));
        return false;
    }
    return true;
}

QVariant RegistryFunctions::getRegValue(const QString& key, const QString& valueName) const {
    mLog(QStringLiteral("*** getRegValue"));
    mLog(QStringLiteral("*** readRegValue : ") + key + QLatin1Char('.') + valueName);
    quint32 type = kNone;
    QVariant data;
    if (const std::optional<Path> path = parse(key)) {
        if (!opens(*path)) {
            mLog(QStringLiteral("*** openRegKey failed 2"));
        } else {
            data = registry::value(path->root, path->subKey, valueName);
            if (data.isValid()) {
                type = registry::valueType(path->root, path->subKey, valueName);
                // A value that another part of the system wrote without a type is text, or
                // bytes when it holds bytes.
                if (type == kNone)
                    type = data.type() == QVariant::ByteArray ? kBytes : kText;
                mLog(QStringLiteral("*** readRegValue dataType : ") + QString::number(type));
            }
        }
    }
    if (type == kNone)
        mLog(QStringLiteral("*** readRegValue Failed"));
    mLog(QStringLiteral("*** getRegValue dataType : ") + QString::number(type));
    QVariant result;
    switch (type) {
    case kText:
    case kExpandableText:
        result = data.toString();
        break;
    case kBytes:
        result = data.toByteArray();
        break;
    case kNumber32:
        result = static_cast<qint32>(data.toLongLong());
        break;
    case kNumber64:
        result = data.toLongLong();
        break;
    default:
        break;
    }
    mLog(QStringLiteral("*** getRegValue END"));
    return result;
}

bool RegistryFunctions::hasRegValue(const QString& key, const QString& valueName) const {
    // Anything but the empty variant: an empty text or byte array is a value (its QVariant is
    // null while it is the null text a script's '' arrives as, until the file is read again).
    return getRegValue(key, valueName).isValid();
}

bool RegistryFunctions::setRegValue(const QString& key, const QString& valueName, const QString& type,
                                    const QVariant& value) {
    quint32 number = kNone;
    QVariant data;
    if (type == QLatin1String("REG_EXPAND_SZ") || type == QLatin1String("REG_SZ")) {
        number = type == QLatin1String("REG_SZ") ? kText : kExpandableText;
        data = value.toString();
    } else if (type == QLatin1String("REG_BINARY")) {
        number = kBytes;
        data = value.toByteArray();
    } else if (type == QLatin1String("REG_DWORD")) {
        number = kNumber32;
        data = static_cast<qint32>(value.toLongLong());
    } else if (type == QLatin1String("REG_QWORD")) {
        number = kNumber64;
        data = value.toLongLong();
    } else {
        // A value of no type and no data would only hide what the script meant to write.
        mLog(QStringLiteral("*** setRegValue : unsupported type ") + type);
        return false;
    }
    mLog(QStringLiteral("*** writeRegValue : ") + key + QLatin1Char('.') + valueName);
    const std::optional<Path> parsed = parse(key);
    if (parsed) {
        const Path path = forWriting(*parsed);
        if (!opens(path)) {
            mLog(QStringLiteral("*** openRegKey failed 2"));
        } else if (registry::setTypedValue(path.root, path.subKey, valueName, number, data)) {
            if (mRecorder.setValue)
                mRecorder.setValue(path.root, path.subKey, valueName);
            return true;
        }
    }
    mLog(QStringLiteral("*** writeRegValue : failed"));
    return false;
}

} // namespace norvane::installer
