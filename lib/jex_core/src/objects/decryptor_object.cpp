// The declaration of "JEX::Common::Convert::Decryptor", its runtime class and its direction of
// the cipher.

#include <jex_core/objects/decryptor_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::core {

DecryptorObject::DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : CipherStreamObject(context, cls, name, &DecryptorObject::run, &exceptions::Convert::Security::General_FailureDecrypt) {}

DecryptorObject::~DecryptorObject() = default;

const ClassSpec& DecryptorObject::spec() {
    static const ClassSpec spec = declaration(u"JEX::Common::Convert::Decryptor");
    return spec;
}

std::unique_ptr<Class> DecryptorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DecryptorObject>::make(c, k, name));
        },
        {});
    registerMembers(*cls, &DecryptorObject::run, &exceptions::Convert::Security::General_FailureDecrypt);
    return cls;
}

crypto::DecryptStatus DecryptorObject::doConvert(binary_t& data, crypto::CryptType type, const string_t& password,
                                                crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    binary_t result;
    const crypto::DecryptStatus status = crypto::Cipher::decryptData(data, result, password, type, padding, mode);
    data = std::move(result);
    return status;
}

bool DecryptorObject::run(binary_t& data, crypto::CryptType type, const string_t& password,
                        crypto::CryptPaddingType padding, crypto::CryptMode mode) {
    return doConvert(data, type, password, padding, mode) == crypto::DecryptStatus::Success;
}

bool DecryptorObject::flushBuffer() {
    // The target receives the output before the failure is reported.
    const bool done = convertBuffer();
    StreamObject::flushBuffer();
    if (!done)
        raiseFailure();
    return true;
}

} // namespace jex::objects::core
