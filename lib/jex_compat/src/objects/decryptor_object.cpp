#include <jex_compat/objects/decryptor_object.h>

#include "base/member_declarations.h"
#include "objects/stream_errors.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::signature;

namespace {

constexpr const char16_t* kCoreDecryptor = u"JEX::Common::Convert::Decryptor";

void decipher(ActorContext& context, binary_t& data, constants::CipherAlgorithm algorithm,
              const std::string& password) {
    DecryptorObject::doConvert(context, data, algorithm, password);
}

} // namespace

DecryptorObject::DecryptorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : CipherObject(context, cls, name, kCoreDecryptor, &decipher) {}

DecryptorObject::~DecryptorObject() = default;

const ClassSpec& DecryptorObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec = declaration(
        u"JEX::Compatible::V51::Security::Decryptor",
        declaredMethod(7, u"DecryptString", MM::Constant,
                       {signature(u"native_str (native_str data, native_str password, int calg)")},
                       enumCandidates(u"calg", u"enum:CryptoAlgorithmCompat")),
        {declaredMethod(7, u"ReadLine", MM::None, {signature(u"native_str? ()")}),
         declaredMethod(7, u"Write", MM::None, {signature(u"void (ByteArray data)")})});
    return spec;
}

std::unique_ptr<Class> DecryptorObject::makeClass(ActorContext& context) {
    return makeCipherClass(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DecryptorObject>::make(c, k, name));
        },
        u"DecryptString", &DecryptorObject::fncDecryptString,
        {{u"ReadLine",
          [](CipherObject& o, std::vector<Variant>&& a) {
              return static_cast<DecryptorObject&>(o).fncReadLine(std::move(a));
          }},
         {u"Write", [](CipherObject& o, std::vector<Variant>&& a) { return static_cast<DecryptorObject&>(o).fncWrite(std::move(a)); }}});
}

crypto::DecryptStatus DecryptorObject::doConvert(ActorContext& context, binary_t& data,
                                                 constants::DecryptorAlgorithm algorithm, const std::string& password) {
    // The previous generation wrote the code in hexadecimal.
    providerConvert(context, data, algorithm, password, false, 11, [](std::uint32_t c) { return QString::number(c, 16); });
    return crypto::DecryptStatus::Success;
}

Variant DecryptorObject::fncReadLine(std::vector<Variant>&&) {
    QByteArray line;
    for (;;) {
        std::vector<Variant> one;
        one.emplace_back(Primitive::Integer(1));
        const Variant byte = readRaw(std::move(one));
        if (byte.isVoid() || byte.isNull())
            break;
        const binary_t bytes = byte.toBinary();
        if (bytes->isEmpty())
            break;
        line.append(*bytes);
        if (bytes->back() == '\n')
            break;
    }
    if (line.isEmpty())
        return Variant();
    return Variant(Primitive::NativeString(line.toStdString()));
}

Variant DecryptorObject::fncDecryptString(ActorContext& context, std::vector<Variant>&& args) {
    const constants::CipherAlgorithm algorithm = checkedAlgorithm(context, args[2]);
    binary_t bytes(QByteArray::fromBase64(args[0].toString().q_str().toUtf8()));
    if (isBlowfish(algorithm)) {
        if (bytes->isEmpty())
            raiseCompatError(context, u"SEC", 11);
        std::vector<Variant> convert;
        convert.emplace_back(Primitive::Binary(std::move(bytes)));
        convert.push_back(std::move(args[1]));
        convert.emplace_back(Primitive::String(string_t(blowfishSettings(algorithm))));
        return Variant(Primitive::NativeString(coreConvert(context, kCoreDecryptor, std::move(convert)).toNativeString()));
    }
    doConvert(context, bytes, algorithm, checkedPassword(context, args[1]));
    return Variant(Primitive::NativeString(bytes->toStdString()));
}

} // namespace jex::objects::compatible
