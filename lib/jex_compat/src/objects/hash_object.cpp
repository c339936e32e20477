#include <jex_compat/objects/hash_object.h>

#include "base/member_declarations.h"
#include "objects/stream_errors.h"

#include <jex_compat/globals.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::compatible {

using core::signature;
using core::sym;

namespace {

HashObject& hashOf(IJEXObject* object) { return *static_cast<HashObject*>(object); }

Variant staticCall(ActorContext& context, const char16_t* cls, std::vector<Variant>&& args) {
    return IJEXObject::staticMethod(context, qname_t::fromString(string_t(cls)), sym(u"convert"), -1)
        .invoke(std::move(args), false);
}

} // namespace

HashObject::HashObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::StreamObject(context, cls, name) {}

HashObject::~HashObject() = default;

const ClassSpec& HashObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo::hidden(7), qname_t::fromString(string_t(u"JEX::Compatible::V51::Security::Hash")),
        qname_t::fromString(string_t(u"JEX::Common::Convert::Stream")),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::None,
        {EnumSpec(ApiInfo(7), sym(u"HashAlgorithmCompat"), EnumType::Enum,
                  {declaredConstant(7, u"HALG_SHA", constants::HALG_SHA),
                   declaredConstant(7, u"HALG_MD4", constants::HALG_MD4),
                   declaredConstant(7, u"HALG_MD5", constants::HALG_MD5)})},
        {},
        {declaredMethod(7, u"HashString", MM::Constant, {signature(u"native_str (native_str data, int halg)")},
                    enumCandidates(u"halg", u"enum:HashAlgorithmCompat"))},
        {core::declareProperty(ApiInfo(7), u"Algorithm", PropertyModifier::Readable, u"int"),
         core::declareProperty(ApiInfo(7), u"FileName", PropertyModifier::Readable, u"native_str"),
         core::declareProperty(ApiInfo(7), u"PathName", PropertyModifier::Readable, u"native_str")},
        {
            declaredMethod(7, u"<init>", MM::None,
                       {signature(u"void (ByteArray b_arr, int halg)"), signature(u"void (readable r_obj,  int halg)"),
                        signature(u"void (writable w_obj,  int halg)")},
                       enumCandidates(u"halg", u"enum:HashAlgorithmCompat")),
            declaredMethod(7, u"Close", MM::None, {signature(u"void ([bool deepClose])")}),
            declaredMethod(7, u"GetHashData", MM::None, {signature(u"native_str ()")}),
            declaredMethod(7, u"Read", MM::None, {signature(u"ByteArray? ([int size])")}),
            declaredMethod(7, u"ReadLine", MM::None, {signature(u"native_str? ()")}),
            declaredMethod(7, u"Write", MM::None, {signature(u"void (? data)")}),
            declaredMethod(7, u"WriteString", MM::None, {signature(u"void (native_str data)")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> HashObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<HashObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerStaticMethod(sym(u"HashString"), 7, &HashObject::fncHashString, -1);
    cls->registerMemberProperty(
        sym(u"Algorithm"), 7, [](IJEXObject* o) { return Variant(Primitive::Integer(hashOf(o).mAlgorithm)); }, {},
        TypeInfo::Integer(false), N, -1);
    cls->registerMemberProperty(
        sym(u"FileName"), 7, [](IJEXObject* o) { return Variant(Primitive::NativeString(hashOf(o).mFileName)); }, {},
        TypeInfo::NativeString(false), N, -1);
    cls->registerMemberProperty(
        sym(u"PathName"), 7, [](IJEXObject* o) { return Variant(Primitive::NativeString(hashOf(o).mPathName)); }, {},
        TypeInfo::NativeString(false), N, -1);
    using Member = Variant (*)(HashObject&, std::vector<Variant>&&);
    const std::pair<const char16_t*, Member> members[] = {
        {u"<init>", [](HashObject& h, std::vector<Variant>&& a) { return h.constructor(std::move(a)); }},
        {u"Close", [](HashObject& h, std::vector<Variant>&& a) { return h.fncClose(std::move(a)); }},
        {u"GetHashData", [](HashObject& h, std::vector<Variant>&& a) { return h.fncGetHashData(std::move(a)); }},
        {u"Read", [](HashObject& h, std::vector<Variant>&& a) { return h.fncRead(std::move(a)); }},
        {u"ReadLine", [](HashObject& h, std::vector<Variant>&& a) { return h.fncReadLine(std::move(a)); }},
        {u"Write", [](HashObject& h, std::vector<Variant>&& a) { return h.fncWrite(std::move(a)); }},
        {u"WriteString", [](HashObject& h, std::vector<Variant>&& a) { return h.fncWrite(std::move(a)); }},
    };
    for (const auto& [name, member] : members) {
        const Member call = member;
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 7,
            [call](IJEXObject* o, std::vector<Variant>&& a) { return call(hashOf(o), std::move(a)); }, N, -1);
    }
    return cls;
}

std::string HashObject::doConvert(ActorContext& context, const binary_t& bytes, std::int64_t algorithm) {
    std::vector<Variant> hashArgs;
    hashArgs.emplace_back(Primitive::Binary(bytes));
    hashArgs.emplace_back(Primitive::Integer(algorithm));
    Variant digest;
    try {
        digest = staticCall(context, u"JEX::Common::Convert::Hash", std::move(hashArgs));
    } catch (const jex_exception& error) {
        rethrowStreamError(context, error);
    }
    std::vector<Variant> encoderArgs;
    encoderArgs.push_back(std::move(digest));
    return staticCall(context, u"JEX::Common::Convert::Base64Encoder", std::move(encoderArgs)).toNativeString();
}

Variant HashObject::constructor(std::vector<Variant>&& args) {
    if (!args.front().isReference() || !args.front().object())
        raiseCompatError(context(), u"SEC", 1);
    IJEXObject* wrapped = args.front().object();
    if (const Property::Accessor fileName = wrapped->property(sym(u"FileName"), -1))
        mFileName = fileName.get().toNativeString();
    if (const Property::Accessor pathName = wrapped->property(sym(u"PathName"), -1))
        mPathName = pathName.get().toNativeString();
    mAlgorithm = args.size() > 1 ? args[1].toInteger() : 0;
    bindTarget(args);
    return Variant();
}

bool HashObject::readBuffer() {
    core::StreamObject::readBuffer();
    mHashText = doConvert(context(), mBuffer, mAlgorithm);
    return true;
}

bool HashObject::flushBuffer() {
    mHashText = doConvert(context(), mBuffer, mAlgorithm);
    return core::StreamObject::flushBuffer();
}

Variant HashObject::fncClose(std::vector<Variant>&& args) {
    try {
        return core::StreamObject::fncClose(std::move(args));
    } catch (const jex_exception& error) {
        if (isCloseError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

Variant HashObject::readBytes(std::vector<Variant>&& args) {
    try {
        return core::StreamObject::fncRead(std::move(args));
    } catch (const jex_exception& error) {
        if (isTransferError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

Variant HashObject::fncRead(std::vector<Variant>&& args) {
    const Variant bytes = readBytes(std::move(args));
    return Variant(makeByteArrayObject(context(), bytes.isVoid() ? binary_t() : bytes.toBinary()));
}

Variant HashObject::fncReadLine(std::vector<Variant>&&) {
    QByteArray line;
    for (;;) {
        std::vector<Variant> one;
        one.emplace_back(Primitive::Integer(1));
        const Variant byte = readBytes(std::move(one));
        const binary_t bytes = byte.isVoid() || byte.isNull() ? binary_t() : byte.toBinary();
        if (bytes->isEmpty()) {
            // The end of the data reads as an empty line, however often it is read.
            if (line.isEmpty())
                return Variant(Primitive::NativeString(std::string()));
            break;
        }
        line.append(*bytes);
        if (bytes->back() == '\n')
            break;
    }
    return Variant(makeByteArrayObject(context(), binary_t(std::move(line))));
}

Variant HashObject::fncWrite(std::vector<Variant>&& args) {
    try {
        return core::StreamObject::fncWrite(std::move(args));
    } catch (const jex_exception& error) {
        if (exceptions::Core::Stream::is_General_OperationError(error))
            rethrowStreamError(context(), error);
        throw;
    }
}

Variant HashObject::fncGetHashData(std::vector<Variant>&&) {
    if (mMode != MODE_CLOSE)
        raiseCompatError(context(), u"SEC", 7);
    return Variant(Primitive::NativeString(mHashText));
}

Variant HashObject::fncHashString(ActorContext& context, std::vector<Variant>&& args) {
    return Variant(Primitive::NativeString(doConvert(context, args.front().toBinary(), args[1].toInteger())));
}

} // namespace jex::objects::compatible
