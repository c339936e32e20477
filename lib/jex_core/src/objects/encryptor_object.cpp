// The declaration of "JEX::Common::Convert::Encryptor", its runtime class and its direction of
// the cipher.

#include <jex_core/objects/encryptor_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::core {

EncryptorObject::EncryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : CipherStreamObject(context, cls, name, &EncryptorObject::run, &exceptions::Convert::Security::General_FailureEncrypt) {}

EncryptorObject::~EncryptorObject() = default;

const ClassSpec& EncryptorObject::spec() {
    static const ClassSpec spec = declaration(u"JEX::Common::Convert::Encryptor");
    return spec;
}

std::unique_ptr<Class> EncryptorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<EncryptorObject>::make(c, k, name));
        },
        {});
    registerMembers(*cls, &EncryptorObject::run, &exceptions::Convert::Security::General_FailureEncrypt);
    return cls;
}

crypto::EncryptStatus EncryptorObject::doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                                crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    binary_t result;
    const crypto::EncryptStatus status = crypto::Cipher::encryptData(data, result, password, type, padding, mode);
    data = std::move(result);
    return status;
}

bool EncryptorObject::run(binary_t& data, crypto::CryptType type, const string_t& password,
                        crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    return doConvert(data, type, password, padding, mode) == crypto::EncryptStatus::Success;
}

bool EncryptorObject::flushBuffer() {
    // A failed run hands nothing to the target.
    if (!convertBuffer())
        raiseFailure();
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
