// The declaration of "JEX::Common::Core::Number" and its runtime class.

#include <jex_core/objects/number_object.h>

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
#include <limits>
#include <utility>

namespace jex::objects::core {

namespace {

template <std::size_t N>
MethodSpec declareNumberMethod(const char16_t (&name)[N], MethodModifier modifiers,
                         std::vector<SignatureText> signatures) {
    return MethodSpec(ApiInfo(1), sym(name), modifiers, std::move(signatures), MethodSpec::ParamCandidates());
}

ConstantSpec numberConstant(const symbol_t& name, double value) {
    return ConstantSpec(ApiInfo(1), name, Primitive::Number(value));
}

} // namespace

const ClassSpec& NumberObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Number")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        // MIN_VALUE is the smallest normal double, not the smallest subnormal one.
        {EnumSpec(ApiInfo(1), sym(u"Limits"), EnumType::Value,
                  {numberConstant(sym(u"MAX_VALUE"), std::numeric_limits<double>::max()),
                   numberConstant(sym(u"MIN_VALUE"), std::numeric_limits<double>::min())})},
        {}, {},
        {PropertySpec(ApiInfo(1), sym(u"value"), PropertyModifier::Readable | PropertyModifier::Writable,
                      TypeInfo::fromStringLiteral(u"num", 3), Validator(), std::vector<CandidateInfo>())},
        {
            declareNumberMethod(u"<init>", MM::None, {signature(u"void ([num value])")}),
            declareNumberMethod(u"toLocaleString", MM::Constant, {signature(u"str  ()")}),
            declareNumberMethod(u"toExponential", MM::Constant, {signature(u"str  ([int fractionDigits])")}),
            declareNumberMethod(u"toPrecision", MM::Constant, {signature(u"str  ([int fractionDigits])")}),
            declareNumberMethod(u"toString", MM::Constant, {signature(u"str  ([int base])"), signature(u"str  ([str format])")}),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> NumberObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<NumberObject>::make(c, k, subType, 0.0));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Number(static_cast<NumberObject*>(o)->mValue)); },
        [](IJEXObject* o, Variant&& value) { static_cast<NumberObject*>(o)->mValue = value.toNumber(); },
        TypeInfo::Number(false), N, -1);

    const auto bind = [&cls](const symbol_t& name, auto handler) {
        cls->registerMemberMethod(
            name, 1,
            [handler](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<NumberObject*>(o)->*handler)(std::move(args));
            },
            N, -1);
    };
    bind(sym(u"<init>"), &NumberObject::constructor);
    bind(sym(u"toLocaleString"), &NumberObject::fncToLocaleString);
    bind(sym(u"toExponential"), &NumberObject::fncToExponential);
    bind(sym(u"toPrecision"), &NumberObject::fncToPrecision);
    bind(sym(u"toString"), &NumberObject::fncToString);
    return cls;
}

} // namespace jex::objects::core
