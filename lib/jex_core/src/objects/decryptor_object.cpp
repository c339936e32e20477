// The declaration of "JEX::Common::Convert::Decryptor", its runtime class and the cipher run of
// its stream and of its static convert.

#include <jex_core/objects/decryptor_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "objects/cipher_settings.h"
#include "objects/converter_class.h"

#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::core {

DecryptorObject::DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

DecryptorObject::~DecryptorObject() = default;

const ClassSpec& DecryptorObject::spec() {
    static const ClassSpec spec = cipherStreamSpec(u"JEX::Common::Convert::Decryptor");
    return spec;
}

std::unique_ptr<Class> DecryptorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls =
        makeConverterClass<DecryptorObject>(context, &DecryptorObject::constructor, &DecryptorObject::fncConvert);
    cls->registerMemberProperty(
        sym(u"algorithm"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<DecryptorObject*>(o)->mAlgorithm)); }, {},
        TypeInfo::String(false), NodeType::Normal);
    return cls;
}

crypto::DecryptStatus DecryptorObject::doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                                crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    binary_t result;
    const crypto::DecryptStatus status = crypto::Cipher::decryptData(data, result, password, type, padding, mode);
    data = std::move(result);
    return status;
}

Variant DecryptorObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    mPassword = checkedPassword(args[1]);
    mAlgorithm = args[2].toString();
    const CipherSettings settings = cipherSettings(mAlgorithm);
    mType = settings.type;
    mPadding = settings.padding;
    mMode = settings.mode;
    return Variant();
}

Variant DecryptorObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    if (args[0].isNull())
        throw exceptions::Convert::General_InvalidObject();
    binary_t data = args[0].toBinary();
    const string_t password = checkedPassword(args[1]);
    const CipherSettings settings = cipherSettings(args[2].toString());
    if (doConvert(data, settings.type, password, settings.padding, settings.mode) != crypto::DecryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureDecrypt();
    return Variant(Primitive::Binary(std::move(data)));
}

crypto::DecryptStatus DecryptorObject::convertBuffer() {
    const crypto::DecryptStatus status = doConvert(mBuffer, mType, mPassword, mPadding, mMode);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
    return status;
}

bool DecryptorObject::readBuffer() {
    StreamObject::readBuffer();
    if (convertBuffer() != crypto::DecryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureDecrypt();
    return true;
}

bool DecryptorObject::flushBuffer() {
    // The target receives the output before the failure is reported, as readers of the
    // existing format expect.
    const crypto::DecryptStatus status = convertBuffer();
    StreamObject::flushBuffer();
    if (status != crypto::DecryptStatus::Success)
        throw exceptions::Convert::Security::General_FailureDecrypt();
    return true;
}

} // namespace jex::objects::core
