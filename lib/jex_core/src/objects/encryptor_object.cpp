// The declaration of "JEX::Common::Convert::Encryptor", its runtime class and the cipher run of
// its stream and of its static convert.

#include <jex_core/objects/encryptor_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "objects/cipher_settings.h"
#include "objects/converter_class.h"

#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::core {

EncryptorObject::EncryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

EncryptorObject::~EncryptorObject() = default;

const ClassSpec& EncryptorObject::spec() {
    static const ClassSpec spec = cipherStreamSpec(u"JEX::Common::Convert::Encryptor");
    return spec;
}

std::unique_ptr<Class> EncryptorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls =
        makeConverterClass<EncryptorObject>(context, &EncryptorObject::constructor, &EncryptorObject::fncConvert);
    cls->registerMemberProperty(
        sym(u"algorithm"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<EncryptorObject*>(o)->mAlgorithm)); }, {},
        TypeInfo::String(false), NodeType::Normal);
    return cls;
}

crypto::EncryptStatus EncryptorObject::doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                                crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    binary_t result;
    const crypto::EncryptStatus status = crypto::Cipher::encryptData(data, result, password, type, padding, mode);
    data = std::move(result);
    return status;
}

Variant EncryptorObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    mPassword = checkedPassword(args[1]);
    mAlgorithm = args[2].toString();
    const CipherSettings settings = cipherSettings(mAlgorithm);
    mType = settings.type;
    mPadding = settings.padding;
    mMode = settings.mode;
    return Variant();
}

Variant EncryptorObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    if (args[0].isNull())
        throw exceptions::Convert::General_InvalidObject();
    binary_t data = args[0].toBinary();
    const string_t password = checkedPassword(args[1]);
    const CipherSettings settings = cipherSettings(args[2].toString());
    if (doConvert(data, settings.type, password, settings.padding, settings.mode) != crypto::EncryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureEncrypt();
    return Variant(Primitive::Binary(std::move(data)));
}

crypto::EncryptStatus EncryptorObject::convertBuffer() {
    const crypto::EncryptStatus status = doConvert(mBuffer, mType, mPassword, mPadding, mMode);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
    return status;
}

bool EncryptorObject::readBuffer() {
    StreamObject::readBuffer();
    if (convertBuffer() != crypto::EncryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureEncrypt();
    return true;
}

bool EncryptorObject::flushBuffer() {
    // A failed run hands nothing to the target.
    if (convertBuffer() != crypto::EncryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureEncrypt();
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
