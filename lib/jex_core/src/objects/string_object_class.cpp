// The declaration of "JEX::Common::Core::String" and its runtime class.

#include <jex_core/objects/string_object.h>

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

const ClassSpec& StringObject::spec() {
    using MM = MethodModifier;
    using PM = PropertyModifier;
    constexpr MM C = MM::Constant;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::String")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {},
        {
            declareMethod(ApiInfo(1), u"fromCharCode", C, signature(u"str (int code_1[, int code_2, ... code_N])")),
            declareMethod(ApiInfo(1), u"suuji", C, signature(u"str (num val[, int display_type])")),
            declareMethod(ApiInfo(1), u"format", C, signature(u"str (str format, ... params)")),
            declareMethod(ApiInfo(1, 2), u"encodeUrl", C, signature(u"str (str original_str)")),
            MethodSpec(ApiInfo(2), sym(u"encodeUrl"), C,
                       std::vector<SignatureText>{signature(u"str (bin original_bin)"),
                                                  signature(u"str (str original_str, str charset)")},
                       MethodSpec::ParamCandidates()),
            declareMethod(ApiInfo(1, 2), u"decodeUrl", C, signature(u"str (str encoded_str)")),
            declareMethod(ApiInfo(2), u"decodeUrl", C, signature(u"str (str encoded_str[, str charset])")),
        },
        {
            declareProperty(u"value", PM::Readable | PM::Writable, u"str"),
            declareProperty(u"length", PM::Readable, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MM::None, signature(u"void (... args)")),
            declareMethod(ApiInfo(1), u"charAt", C, signature(u"str (int index)")),
            declareMethod(ApiInfo(1), u"charCodeAt", C, signature(u"int (int index)")),
            declareMethod(ApiInfo(1), u"concat", MM::None, signature(u"str (str text_1[, str text_2, ... text_N])")),
            declareMethod(ApiInfo(1), u"indexOf", C, signature(u"int (str find[, int pos])")),
            declareMethod(ApiInfo(1), u"lastIndexOf", C, signature(u"int (str find[, int pos])")),
            declareMethod(ApiInfo(1), u"localeCompare", C, signature(u"int (str compare)")),
            declareMethod(ApiInfo(1), u"replace", MM::None, signature(u"str (str search, str replace)")),
            declareMethod(ApiInfo(1), u"slice", C, signature(u"str (int start[, int end])")),
            declareMethod(ApiInfo(1), u"split", C, signature(u"String[] (str separator[, int limit])")),
            declareMethod(ApiInfo(1), u"substring", C, signature(u"str (int start, int end)")),
            declareMethod(ApiInfo(1), u"toLowerCase", MM::None, signature(u"str ()")),
            declareMethod(ApiInfo(1), u"toLocaleLowerCase", MM::None, signature(u"str ()")),
            declareMethod(ApiInfo(1), u"toUpperCase", MM::None, signature(u"str ()")),
            declareMethod(ApiInfo(1), u"toLocaleUpperCase", MM::None, signature(u"str ()")),
            declareMethod(ApiInfo(1), u"equalsIgnoreCase", C, signature(u"bool (str compare)")),
            declareMethod(ApiInfo(1), u"trim", MM::None, signature(u"str ([str chars])")),
            declareMethod(ApiInfo(1), u"fullp", MM::None, signature(u"str ([bool flag])")),
            declareMethod(ApiInfo(1), u"halfp", MM::None, signature(u"str ([bool flag[, bool ignoreHira]])")),
            declareMethod(ApiInfo(1), u"left", C, signature(u"str (int len)")),
            declareMethod(ApiInfo(1), u"right", C, signature(u"str (int len)")),
            declareMethod(ApiInfo(1), u"toString", C, signature(u"str ([str format])")),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> StringObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            Reference::Local<StringObject> object = Reference::Local<StringObject>::make(c, k, subType);
            return Reference::Local<IJEXObject>(std::move(object));
        },
        {});

    cls->registerStaticMethod(sym(u"fromCharCode"), 1, &StringObject::fncFromCharCode);
    cls->registerStaticMethod(sym(u"suuji"), 1, &StringObject::fncSuuji);
    cls->registerStaticMethod(sym(u"format"), 1, &StringObject::fncFormat);
    // A script sees the first encodeUrl and decodeUrl below API version 2, the second from it.
    cls->registerStaticMethod(sym(u"encodeUrl"), 1, &StringObject::fncEncodeUrl_v1);
    cls->registerStaticMethod(sym(u"encodeUrl"), 2, &StringObject::fncEncodeUrl_v2);
    cls->registerStaticMethod(sym(u"decodeUrl"), 1, &StringObject::fncDecodeUrl_v1);
    cls->registerStaticMethod(sym(u"decodeUrl"), 2, &StringObject::fncDecodeUrl_v2);

    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<StringObject*>(o)->mValue)); },
        [](IJEXObject* o, Variant&& value) { static_cast<StringObject*>(o)->changedTo(std::move(value).toString()); },
        TypeInfo::fromStringLiteral(u"str", 3), N);
    cls->registerMemberProperty(
        sym(u"length"), 1,
        [](IJEXObject* o) {
            return Variant(Primitive::Integer(static_cast<std::int64_t>(static_cast<StringObject*>(o)->mValue.size())));
        },
        {}, TypeInfo::Integer(false), N);

    using Handler = Variant (StringObject::*)(std::vector<Variant>&&);
    using ConstHandler = Variant (StringObject::*)(std::vector<Variant>&&) const;
    const auto bind = [&cls](const symbol_t& name, auto handler) {
        cls->registerMemberMethod(
            name, 1,
            [handler](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<StringObject*>(o)->*handler)(std::move(args));
            },
            NodeType::Normal);
    };
    bind(sym(u"<init>"), Handler(&StringObject::constructor));
    bind(sym(u"charAt"), ConstHandler(&StringObject::fncCharAt));
    bind(sym(u"charCodeAt"), ConstHandler(&StringObject::fncCharCodeAt));
    bind(sym(u"concat"), Handler(&StringObject::fncConcat));
    bind(sym(u"indexOf"), ConstHandler(&StringObject::fncIndexOf));
    bind(sym(u"lastIndexOf"), ConstHandler(&StringObject::fncLastIndexOf));
    bind(sym(u"localeCompare"), ConstHandler(&StringObject::fncLocaleCompare));
    bind(sym(u"replace"), Handler(&StringObject::fncReplace));
    bind(sym(u"slice"), ConstHandler(&StringObject::fncSlice));
    bind(sym(u"split"), ConstHandler(&StringObject::fncSplit));
    bind(sym(u"substring"), ConstHandler(&StringObject::fncSubstring));
    bind(sym(u"toLowerCase"), Handler(&StringObject::fncToLowerCase));
    bind(sym(u"toLocaleLowerCase"), Handler(&StringObject::fncToLocaleLowerCase));
    bind(sym(u"toUpperCase"), Handler(&StringObject::fncToUpperCase));
    bind(sym(u"toLocaleUpperCase"), Handler(&StringObject::fncToLocaleUpperCase));
    bind(sym(u"equalsIgnoreCase"), ConstHandler(&StringObject::fncEqualsIgnoreCase));
    bind(sym(u"trim"), Handler(&StringObject::fncTrim));
    bind(sym(u"fullp"), Handler(&StringObject::fncFullp));
    bind(sym(u"halfp"), Handler(&StringObject::fncHalfp));
    bind(sym(u"left"), ConstHandler(&StringObject::fncLeft));
    bind(sym(u"right"), ConstHandler(&StringObject::fncRight));
    bind(sym(u"toString"), ConstHandler(&StringObject::fncToString));
    return cls;
}

} // namespace jex::objects::core
