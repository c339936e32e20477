// The declaration of "JEX::Common::Core::NativeString" and its runtime class.

#include <jex_core/objects/native_string_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstddef>
#include <utility>

namespace jex::objects::core {

namespace {

template <std::size_t N, std::size_t T>
PropertySpec declareNativeProperty(const char16_t (&name)[N], PropertyModifier modifiers, const char16_t (&type)[T]) {
    return PropertySpec(ApiInfo(4), sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), Validator(),
                        std::vector<CandidateInfo>());
}

} // namespace

const ClassSpec& NativeStringObject::spec() {
    using MM = MethodModifier;
    using PM = PropertyModifier;
    constexpr MM C = MM::Constant;
    const ApiInfo v4(4);
    const ApiInfo hidden = ApiInfo::hidden(4);
    static const ClassSpec spec(
        v4, qname_t::fromString(string_t(u"JEX::Common::Core::NativeString")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {},
        {
            declareMethod(v4, u"fromCharCode", C, signature(u"native_str (int code_1[, int code_2, ... code_N])")),
            declareMethod(hidden, u"_find", C, signature(u"int (native_str src, native_str find, int pos[, bool mode])")),
            declareMethod(hidden, u"_mid", C,
                          signature(u"native_str (native_str src, int start, int length[, bool mode])")),
            declareMethod(hidden, u"_replace", C,
                          signature(u"native_str (native_str src, int start, int length, native_str insert[, bool mode])")),
            declareMethod(hidden, u"_length", C, signature(u"int (native_str src[, bool mode])")),
            declareMethod(hidden, u"_trim", C, signature(u"native_str (native_str src)")),
        },
        {
            declareNativeProperty(u"value", PM::Readable | PM::Writable, u"native_str"),
            declareNativeProperty(u"length", PM::Readable, u"int"),
        },
        {
            declareMethod(v4, u"<init>", MM::None, signature(u"void (... args)")),
            declareMethod(v4, u"charAt", C, signature(u"native_str (int index)")),
            declareMethod(v4, u"charCodeAt", C, signature(u"int (int index)")),
            declareMethod(v4, u"concat", MM::None,
                          signature(u"native_str (native_str text_1[, native_str text_2, ... text_N])")),
            declareMethod(v4, u"indexOf", C, signature(u"int (native_str find[, int pos])")),
            declareMethod(v4, u"lastIndexOf", C, signature(u"int (native_str find[, int pos])")),
            declareMethod(v4, u"localeCompare", C, signature(u"int (native_str compare)")),
            declareMethod(v4, u"replace", MM::None, signature(u"native_str (native_str search, native_str replace)")),
            declareMethod(v4, u"slice", C, signature(u"native_str (int start[, int end])")),
            declareMethod(v4, u"split", C, signature(u"NativeString[] (native_str separator[, int limit])")),
            declareMethod(v4, u"substring", C, signature(u"native_str (int start, int end)")),
            declareMethod(v4, u"toLowerCase", MM::None, signature(u"native_str ()")),
            declareMethod(v4, u"toLocaleLowerCase", MM::None, signature(u"native_str ()")),
            declareMethod(v4, u"toUpperCase", MM::None, signature(u"native_str ()")),
            declareMethod(v4, u"toLocaleUpperCase", MM::None, signature(u"native_str ()")),
            declareMethod(v4, u"equalsIgnoreCase", C, signature(u"bool (native_str compare)")),
            declareMethod(v4, u"trim", MM::None, signature(u"native_str ([native_str chars])")),
            declareMethod(v4, u"fullp", MM::None, signature(u"native_str ([bool flag])")),
            declareMethod(v4, u"halfp", MM::None, signature(u"native_str ([bool flag[, bool ignoreHira]])")),
            declareMethod(v4, u"left", C, signature(u"native_str (int len[, bool mode])")),
            declareMethod(v4, u"right", C, signature(u"native_str (int len[, bool mode])")),
            declareMethod(v4, u"mid", C, signature(u"native_str (int pos, int len[, bool mode])")),
            declareMethod(v4, u"toNativeString", C, signature(u"native_str ([native_str format])")),
            declareMethod(v4, u"isLeadByte", C, signature(u"bool (int index)")),
            declareMethod(ApiInfo(5), u"toString", C, signature(u"str ([str format])")),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> NativeStringObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            Reference::Local<NativeStringObject> object = Reference::Local<NativeStringObject>::make(c, k, subType);
            return Reference::Local<IJEXObject>(std::move(object));
        },
        {});

    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 4,
        [](IJEXObject* o) { return Variant(Primitive::NativeString(static_cast<NativeStringObject*>(o)->mValue)); },
        [](IJEXObject* o, Variant&& value) {
            static_cast<NativeStringObject*>(o)->changedTo(std::move(value).toNativeString());
        },
        TypeInfo::NativeString(), N);
    cls->registerMemberProperty(
        sym(u"length"), 4,
        [](IJEXObject* o) {
            return Variant(
                Primitive::Integer(static_cast<std::int64_t>(static_cast<NativeStringObject*>(o)->mValue.size())));
        },
        {}, TypeInfo::Integer(false), N);

    cls->registerStaticMethod(sym(u"fromCharCode"), 4, &NativeStringObject::fncFromCharCode);
    cls->registerStaticMethod(sym(u"_find"), 4, &NativeStringObject::fnc_find);
    cls->registerStaticMethod(sym(u"_mid"), 4, &NativeStringObject::fnc_mid);
    cls->registerStaticMethod(sym(u"_replace"), 4, &NativeStringObject::fnc_replace);
    cls->registerStaticMethod(sym(u"_length"), 4, &NativeStringObject::fnc_length);
    cls->registerStaticMethod(sym(u"_trim"), 4, &NativeStringObject::fnc_trim);

    using Handler = Variant (NativeStringObject::*)(std::vector<Variant>&&);
    using ConstHandler = Variant (NativeStringObject::*)(std::vector<Variant>&&) const;
    const auto bind = [&cls](const symbol_t& name, auto handler, ApiVersion version = 4) {
        cls->registerMemberMethod(
            name, version,
            [handler](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<NativeStringObject*>(o)->*handler)(std::move(args));
            },
            NodeType::Normal);
    };
    bind(sym(u"<init>"), Handler(&NativeStringObject::constructor));
    bind(sym(u"charAt"), ConstHandler(&NativeStringObject::fncCharAt));
    bind(sym(u"charCodeAt"), ConstHandler(&NativeStringObject::fncCharCodeAt));
    bind(sym(u"concat"), Handler(&NativeStringObject::fncConcat));
    bind(sym(u"indexOf"), ConstHandler(&NativeStringObject::fncIndexOf));
    bind(sym(u"lastIndexOf"), ConstHandler(&NativeStringObject::fncLastIndexOf));
    bind(sym(u"localeCompare"), ConstHandler(&NativeStringObject::fncLocaleCompare));
    bind(sym(u"replace"), Handler(&NativeStringObject::fncReplace));
    bind(sym(u"slice"), ConstHandler(&NativeStringObject::fncSlice));
    bind(sym(u"split"), ConstHandler(&NativeStringObject::fncSplit));
    bind(sym(u"substring"), ConstHandler(&NativeStringObject::fncSubstring));
    bind(sym(u"toLowerCase"), Handler(&NativeStringObject::fncToLowerCase));
    bind(sym(u"toLocaleLowerCase"), Handler(&NativeStringObject::fncToLowerCase));
    bind(sym(u"toUpperCase"), Handler(&NativeStringObject::fncToUpperCase));
    bind(sym(u"toLocaleUpperCase"), Handler(&NativeStringObject::fncToUpperCase));
    bind(sym(u"equalsIgnoreCase"), ConstHandler(&NativeStringObject::fncEqualsIgnoreCase));
    bind(sym(u"trim"), Handler(&NativeStringObject::fncTrim));
    bind(sym(u"fullp"), Handler(&NativeStringObject::fncFullp));
    bind(sym(u"halfp"), Handler(&NativeStringObject::fncHalfp));
    bind(sym(u"left"), ConstHandler(&NativeStringObject::fncLeft));
    bind(sym(u"right"), ConstHandler(&NativeStringObject::fncRight));
    bind(sym(u"mid"), ConstHandler(&NativeStringObject::fncMid));
    bind(sym(u"toNativeString"), ConstHandler(&NativeStringObject::fncToNativeString));
    bind(sym(u"isLeadByte"), ConstHandler(&NativeStringObject::fncIsLeadByte));
    bind(sym(u"toString"), ConstHandler(&NativeStringObject::fncToString), 5);
    return cls;
}

} // namespace jex::objects::core
