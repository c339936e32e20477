#include <jex_compat/objects/cipher_object.h>

#include "base/member_declarations.h"
#include "objects/stream_errors.h"

#include <jex_compat/globals.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>

#include <jex/crypto/provider_cipher.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/actor_context.h>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

CipherObject& cipherOf(IJEXObject* object) { return *static_cast<CipherObject*>(object); }

} // namespace

CipherObject::CipherObject(ActorContext& context, const Class& cls, const symbol_t& name, const char16_t* coreClass,
                           Convert convert)
    : core::StreamObject(context, cls, name), mCoreClass(coreClass), mConvert(convert) {}

CipherObject::~CipherObject() = default;

constants::CipherAlgorithm CipherObject::checkedAlgorithm(const ActorContext& context, const Variant& argument) {
    const auto number = static_cast<std::uint32_t>(argument.toInteger());
    if (number > constants::CALG_BLOWFISH3)
        raiseCompatError(context, u"SEC", 2);
    return static_cast<constants::CipherAlgorithm>(number);
}

bool CipherObject::isBlowfish(constants::CipherAlgorithm algorithm) {
    return algorithm == constants::CALG_BLOWFISH || algorithm == constants::CALG_BLOWFISH2 ||
           algorithm == constants::CALG_BLOWFISH3;
}

const char16_t* CipherObject::blowfishSettings(constants::CipherAlgorithm algorithm) {
    switch (algorithm) {
    case constants::CALG_BLOWFISH2: return u"[CALG_BLOWFISH][CPAD_RAW][CMODE_ECB]";
    case constants::CALG_BLOWFISH3: return u"[CALG_BLOWFISH][CPAD_PKCS5][CMODE_ECB]";
    default: return u"[CALG_BLOWFISH][CPAD_TAMBER_COMPAT][CMODE_ECB]";
    }
}

std::string CipherObject::checkedPassword(const ActorContext& context, const Variant& argument) {
    std::string password = argument.toNativeString();
    if (password.size() < 4)
        raiseCompatError(context, u"SEC", 3);
    return password;
}

Variant CipherObject::coreConvert(ActorContext& context, const char16_t* coreClass, std::vector<Variant>&& args) {
    try {
        return IJEXObject::staticMethod(context, qname_t::fromString(string_t(coreClass)), sym(u"convert"), -1)
            .invoke(std::move(args), false);
    } catch (const jex_exception& error) {
        if (isCloseError(error) || exceptions::Convert::Security::is_General_InvalidPassword(error))
            rethrowStreamError(context, error);
        throw;
    }
}

void CipherObject::providerConvert(const ActorContext& context, binary_t& data, constants::CipherAlgorithm algorithm,
                                   const std::string& password, bool encrypt, std::int64_t badData,
                                   QString (*code)(std::uint32_t)) {
    if (algorithm < constants::CALG_DES || algorithm > constants::CALG_RC2)
        raiseCompatError(context, u"SEC", 2);
    const auto kind = static_cast<crypto::ProviderAlgorithm>(algorithm);
    const crypto::ProviderStatus status = encrypt ? crypto::ProviderCipher::encrypt(kind, password, data)
                                                  : crypto::ProviderCipher::decrypt(kind, password, data);
    if (status == crypto::ProviderStatus::BadData)
        raiseCompatError(context, u"SEC", badData);
    if (status != crypto::ProviderStatus::Success)
        raiseCompatError(context, u"SEC", 13, string_t(code(static_cast<std::uint32_t>(status))));
}

ClassSpec CipherObject::declaration(const char16_t* name, MethodSpec&& stringFunction,
                                    std::vector<MethodSpec>&& members) {
    using MM = MethodModifier;
    std::vector<MethodSpec> methods = {
        declaredMethod(7, u"<init>", MM::None,
                       {signature(u"void (ByteArray b_arr, str password, int calg)"),
                        signature(u"void (readable r_obj,  str password, int calg)"),
                        signature(u"void (writable w_obj,  str password, int calg)")},
                       enumCandidates(u"calg", u"enum:CryptoAlgorithmCompat")),
        declaredMethod(7, u"Close", MM::None, {signature(u"void ([bool deepClose])")}),
        declaredMethod(7, u"Read", MM::None, {signature(u"ByteArray? ([int size])")}),
    };
    for (MethodSpec& member : members)
        methods.push_back(std::move(member));
    using namespace constants;
    return ClassSpec(
        ApiInfo::hidden(7), qname_t::fromString(string_t(name)),
        qname_t::fromString(string_t(u"JEX::Common::Convert::Stream")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::None,
        {EnumSpec(ApiInfo(7), sym(u"CryptoAlgorithmCompat"), EnumType::Enum,
                  {declaredConstant(7, u"CALG_BLOWFISH", CALG_BLOWFISH), declaredConstant(7, u"CALG_DES", CALG_DES),
                   declaredConstant(7, u"CALG_3DES_EEE", CALG_3DES_EEE),
                   declaredConstant(7, u"CALG_3DES_EDE", CALG_3DES_EDE), declaredConstant(7, u"CALG_RC2", CALG_RC2),
                   declaredConstant(7, u"CALG_BLOWFISH2", CALG_BLOWFISH2),
                   declaredConstant(7, u"CALG_BLOWFISH3", CALG_BLOWFISH3)})},
        {}, {std::move(stringFunction)},
        {core::declareProperty(ApiInfo(7), u"Algorithm", PropertyModifier::Readable, u"int"),
         core::declareProperty(ApiInfo(7), u"FileName", PropertyModifier::Readable, u"native_str"),
         core::declareProperty(ApiInfo(7), u"PathName", PropertyModifier::Readable, u"native_str")},
        std::move(methods), {}, symbol_t(), {});
}

std::unique_ptr<Class> CipherObject::makeCipherClass(ActorContext& context, const ClassSpec& spec, Factory factory,
                                                     const char16_t* stringFunction, StaticMember function,
                                                     const std::vector<std::pair<const char16_t*, Member>>& members) {
    std::unique_ptr<Class> cls = Class::make(context, spec, factory, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerStaticMethod(symbol_t(string_t(stringFunction)), 7, function, -1);
    cls->registerMemberProperty(
        sym(u"Algorithm"), 7, [](IJEXObject* o) { return Variant(Primitive::Integer(cipherOf(o).mAlgorithm)); }, {},
        TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"FileName"), 7, [](IJEXObject* o) { return Variant(Primitive::NativeString(cipherOf(o).mFileName)); },
        {}, TypeInfo::NativeString(false), N, -1);
    cls->registerMemberProperty(
        sym(u"PathName"), 7, [](IJEXObject* o) { return Variant(Primitive::NativeString(cipherOf(o).mPathName)); },
        {}, TypeInfo::NativeString(false), N, -1);
    std::vector<std::pair<const char16_t*, Member>> all = {
        {u"<init>", [](CipherObject& c, std::vector<Variant>&& a) { return c.constructor(std::move(a)); }},
        {u"Close", [](CipherObject& c, std::vector<Variant>&& a) { return c.fncClose(std::move(a)); }},
        {u"Read", [](CipherObject& c, std::vector<Variant>&& a) { return c.fncRead(std::move(a)); }},
    };
    all.insert(all.end(), members.begin(), members.end());
    for (const auto& [name, member] : all) {
        const Member call = member;
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 7,
            [call](IJEXObject* o, std::vector<Variant>&& a) { return call(cipherOf(o), std::move(a)); }, N, -1);
    }
    return cls;
}

Variant CipherObject::constructor(std::vector<Variant>&& args) {
    mAlgorithm = checkedAlgorithm(context(), args.size() > 2 ? args[2] : Variant());
    mUseCoreCipher = isBlowfish(mAlgorithm);
    if (args.empty() || !args[0].isReference() || !args[0].object())
        raiseCompatError(context(), u"SEC", 1);
    IJEXObject* wrapped = args[0].object();
    if (const Property::Accessor fileName = wrapped->property(sym(u"FileName"), -1))
        mFileName = fileName.get().toNativeString();
    if (const Property::Accessor pathName = wrapped->property(sym(u"PathName"), -1))
        mPathName = pathName.get().toNativeString();
    try {
        if (mUseCoreCipher) {
            std::vector<Variant> inner;
            inner.push_back(args[0]);
            inner.push_back(args.size() > 1 ? args[1] : Variant());
            inner.emplace_back(Primitive::String(string_t(blowfishSettings(mAlgorithm))));
            const Reference::Local<IJEXObject> cipher =
                context()
                    .classManager()
                    .get(qname_t::fromString(string_t(mCoreClass)))
                    .instantiation(std::move(inner), symbol_t(), symbol_t(), false);
            mCoreCipher.assign(handleId(), cipher.handleId());
        } else {
            bindTarget(args);
            mPassword = checkedPassword(context(), args.size() > 1 ? args[1] : Variant());
        }
    } catch (const jex_exception& error) {
        if (isCloseError(error) || exceptions::Convert::Security::is_General_InvalidPassword(error))
            rethrowStreamError(context(), error);
        throw;
    }
    return Variant();
}

Variant CipherObject::callInner(const char16_t* member, std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> inner = mCoreCipher.toLocal();
    if (!inner)
        raiseCompatError(context(), u"SEC", 7);
    return inner->method(symbol_t(string_t(member)), -1).invoke(std::move(args), false);
}

bool CipherObject::readBuffer() {
    core::StreamObject::readBuffer();
    mConvert(context(), mBuffer, mAlgorithm, mPassword);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
    return true;
}

bool CipherObject::flushBuffer() {
    mConvert(context(), mBuffer, mAlgorithm, mPassword);
    mDataLength = static_cast<std::int64_t>(mBuffer.size());
    return core::StreamObject::flushBuffer();
}

Variant CipherObject::fncClose(std::vector<Variant>&& args) {
    try {
        if (!mUseCoreCipher)
            return core::StreamObject::fncClose(std::move(args));
        // A closed Blowfish stream has no inner stream left: closing it again does nothing.
        if (!mCoreCipher.toLocal())
            return Variant();
        Variant result = callInner(u"close", std::move(args));
        mCoreCipher.reset();
        return result;
    } catch (const jex_exception& error) {
        if (isCloseError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

Variant CipherObject::readRaw(std::vector<Variant>&& args) {
    try {
        return mUseCoreCipher ? callInner(u"read", std::move(args)) : core::StreamObject::fncRead(std::move(args));
    } catch (const jex_exception& error) {
        if (isTransferError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

Variant CipherObject::fncRead(std::vector<Variant>&& args) {
    const Variant bytes = readRaw(std::move(args));
    return Variant(makeByteArrayObject(context(), bytes.isVoid() || bytes.isNull() ? binary_t() : bytes.toBinary()));
}

Variant CipherObject::fncWrite(std::vector<Variant>&& args) {
    try {
        return mUseCoreCipher ? callInner(u"write", std::move(args)) : core::StreamObject::fncWrite(std::move(args));
    } catch (const jex_exception& error) {
        if (exceptions::Core::Stream::is_General_OperationError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

} // namespace jex::objects::compatible
