// The declaration of "JEX::Common::Core::Fixed" and its runtime class.

#include <jex_core/objects/fixed_object.h>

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

// Signature texts are kept exactly as written, blanks included; the runtime parses them.
template <std::size_t N, std::size_t S>
MethodSpec declareFixedMethod(const char16_t (&name)[N], MethodModifier modifiers, const char16_t (&signature)[S]) {
    return MethodSpec(ApiInfo(1), sym(name), modifiers, SignatureText{signature, S - 1},
                      MethodSpec::ParamCandidates());
}

} // namespace

const ClassSpec& FixedObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Fixed")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Primitive")), {},
        ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NotifyDefaultOnInvoke |
            ClassFeature::NoNeedInitIfArgsIsEmpty,
        {}, {},
        {
            declareFixedMethod(u"round", MM::Constant, u"fx (fx value[, int digit[, bool JISZ8401Mode]])"),
            declareFixedMethod(u"roundDown", MM::Constant, u"fx (fx value[, int digit])"),
            declareFixedMethod(u"roundUp", MM::Constant, u"fx (fx value[, int digit])"),
        },
        {PropertySpec(ApiInfo(1), sym(u"value"), PropertyModifier::Readable | PropertyModifier::Writable,
                      TypeInfo::fromStringLiteral(u"fx", 2), Validator(), std::vector<CandidateInfo>())},
        {
            declareFixedMethod(u"<init>", MM::None, u"void ([fx value])"),
            declareFixedMethod(u"toString", MM::Constant, u"str  ([str format])"),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> FixedObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<FixedObject>::make(c, k, subType, fixed_t()));
        },
        {});
    cls->registerStaticMethod(sym(u"round"), 1, &FixedObject::fncRound);
    cls->registerStaticMethod(sym(u"roundDown"), 1, &FixedObject::fncRoundDown);
    cls->registerStaticMethod(sym(u"roundUp"), 1, &FixedObject::fncRoundUp);

    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Fixed(static_cast<FixedObject*>(o)->mValue)); },
        [](IJEXObject* o, Variant&& value) { static_cast<FixedObject*>(o)->mValue = value.toFixed(); },
        TypeInfo::Fixed(false), N, -1);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return static_cast<FixedObject*>(o)->constructor(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"toString"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return static_cast<FixedObject*>(o)->fncToString(std::move(args)); },
        N, -1);
    return cls;
}

} // namespace jex::objects::core
