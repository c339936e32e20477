// Persistent identifiers of "JEX::Common::Core::Runtime": random UUIDs kept under short names
// in the per-user settings store, in clear or, with a crypt key, enciphered and kept per
// server of the application.

#include <jex_core/objects/runtime_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_settings.h>

#include <jex/crypto/cipher.h>
#include <jex/types/host_locator.h>

#include <QRegularExpression>
#include <QUuid>

namespace jex::objects::core {

namespace {

QString freshUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Only the form freshUuid writes is read back: text deciphered with another key passes the
// padding check about once in 256 tries, and must not come back as an identifier.
bool isStoredUuid(const QString& text) {
    static const QRegularExpression kForm(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return kForm.match(text).hasMatch();
}

} // namespace

QString RuntimeObject::getUuid(ActorContext& context, const Args& args, QString& key, string_t& cryptKey) {
    static const QRegularExpression kName(QStringLiteral("^[0-9a-zA-Z]+$"));
    const QString name = args[0].toQString();
    if (name.isEmpty() || name.size() > 16 || !kName.match(name).hasMatch())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    cryptKey = args.size() > 1 ? args[1].toString() : string_t();
    key = QStringLiteral("runtime/uuid/");
    if (!cryptKey.empty())
        key += HostLocator(context.getSourceURL()).toFilePathString().q_str() + QLatin1Char('/');
    key += name;

    const QVariant stored = AppSettings().value(key);
    if (!stored.isValid())
        return QString();
    binary_t bytes(stored.toByteArray());
    if (!cryptKey.empty()) {
        binary_t plain;
        if (crypto::Cipher::decryptData(bytes, plain, cryptKey) != crypto::DecryptStatus::Success)
            throw exceptions::Core::Runtime::General_CannotRetrieveUuid();
        bytes = std::move(plain);
    }
    QString uuid = QString::fromUtf8(*bytes);
    if (!isStoredUuid(uuid))
        throw exceptions::Core::Runtime::General_CannotRetrieveUuid();
    return uuid;
}

Variant RuntimeObject::fncGetUuidV1(ActorContext& context, Args&& args) {
    QString key;
    string_t cryptKey;
    QString uuid = getUuid(context, args, key, cryptKey);
    if (uuid.isEmpty()) {
        uuid = freshUuid();
        binary_t bytes(uuid.toUtf8());
        if (!cryptKey.empty()) {
            binary_t sealed;
            if (crypto::Cipher::encryptData(bytes, sealed, cryptKey) != crypto::EncryptStatus::Success)
                throw exceptions::Core::Runtime::General_CannotRetrieveUuid();
            bytes = std::move(sealed);
        }
        AppSettings().setValue(key, QByteArray(*bytes));
    }
    return Variant(Primitive::String(string_t(uuid)));
}

Variant RuntimeObject::fncGetUuidV8(ActorContext& context, Args&& args) {
    if (args.empty())
        return Variant(Primitive::String(string_t(freshUuid())));
    return fncGetUuidV1(context, std::move(args));
}

Variant RuntimeObject::fncDeleteUuid(ActorContext& context, Args&& args) {
    QString key;
    string_t cryptKey;
    if (getUuid(context, args, key, cryptKey).isEmpty())
        return Variant(Primitive::Boolean(false));
    AppSettings().remove(key);
    return Variant(Primitive::Boolean(true));
}

} // namespace jex::objects::core
