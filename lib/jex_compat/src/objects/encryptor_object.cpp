#include <jex_compat/objects/encryptor_object.h>

#include "base/member_declarations.h"
#include "objects/stream_errors.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::signature;

namespace {

constexpr const char16_t* kCoreEncryptor = u"JEX::Common::Convert::Encryptor";

void encipher(ActorContext& context, binary_t& data, constants::CipherAlgorithm algorithm,
              const std::string& password) {
    EncryptorObject::doConvert(context, data, algorithm, password);
}

} // namespace

EncryptorObject::EncryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : CipherObject(context, cls, name, kCoreEncryptor, &encipher) {}

EncryptorObject::~EncryptorObject() = default;

const ClassSpec& EncryptorObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec = declaration(
        u"JEX::Compatible::V51::Security::Encryptor",
        declaredMethod(7, u"EncryptString", MM::Constant,
                       {signature(u"native_str (native_str data, native_str password, int calg)")},
                       enumCandidates(u"calg", u"enum:CryptoAlgorithmCompat")),
        {declaredMethod(7, u"Write", MM::None, {signature(u"void (? data)")}),
         declaredMethod(7, u"WriteString", MM::None, {signature(u"void (native_str data)")})});
    return spec;
}

std::unique_ptr<Class> EncryptorObject::makeClass(ActorContext& context) {
    return makeCipherClass(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<EncryptorObject>::make(c, k, name));
        },
        u"EncryptString", &EncryptorObject::fncEncryptString,
        {{u"Write", [](CipherObject& o, std::vector<Variant>&& a) { return static_cast<EncryptorObject&>(o).fncWrite(std::move(a)); }},
         {u"WriteString", [](CipherObject& o, std::vector<Variant>&& a) {
              return static_cast<EncryptorObject&>(o).fncWriteString(std::move(a));
          }}});
}

crypto::EncryptStatus EncryptorObject::doConvert(ActorContext& context, binary_t& data,
                                                 constants::EncryptorAlgorithm algorithm, const std::string& password) {
    // The previous generation wrote the code as a signed decimal.
    providerConvert(context, data, algorithm, password, true, 10,
                    [](std::uint32_t c) { return QString::number(static_cast<std::int32_t>(c)); });
    return crypto::EncryptStatus::Success;
}

Variant EncryptorObject::fncWriteString(std::vector<Variant>&& args) {
    std::string native = args.front().toNativeString();
    args.front() = Variant(Primitive::NativeString(std::move(native)));
    return fncWrite(std::move(args));
}

Variant EncryptorObject::fncEncryptString(ActorContext& context, std::vector<Variant>&& args) {
    const constants::CipherAlgorithm algorithm = checkedAlgorithm(context, args[2]);
    binary_t cipher;
    if (isBlowfish(algorithm)) {
        std::vector<Variant> convert;
        convert.push_back(std::move(args[0]));
        convert.push_back(std::move(args[1]));
        convert.emplace_back(Primitive::String(string_t(blowfishSettings(algorithm))));
        cipher = coreConvert(context, kCoreEncryptor, std::move(convert)).toBinary();
    } else {
        if (args[0].isNull())
            raiseCompatError(context, u"SEC", 1);
        cipher = args[0].toBinary();
        doConvert(context, cipher, algorithm, checkedPassword(context, args[1]));
    }
    return Variant(Primitive::NativeString(cipher->toBase64().toStdString()));
}

} // namespace jex::objects::compatible
