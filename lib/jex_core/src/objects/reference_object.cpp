// The Reference: its declaration and runtime class, the held target and the call forwarded
// to it.

#include <jex_core/objects/reference_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <cstddef>
#include <utility>

namespace jex::objects::core {

namespace {

const symbol_t& kInvoke() { return symbol_t::fromStringLiteral(u"<invoke>", 8); }
const symbol_t& kIsStaticInvoker() { return symbol_t::fromStringLiteral(u"<is_static_invoker>", 19); }
const symbol_t& kIsConstInvoker() { return symbol_t::fromStringLiteral(u"<is_const_invoker>", 18); }

template <std::size_t T>
PropertySpec declareReferenceProperty(ApiInfo api, const symbol_t& name, PropertyModifier modifiers,
                             const char16_t (&type)[T]) {
    return PropertySpec(api, name, modifiers, TypeInfo::fromStringLiteral(type, T - 1), Validator(),
                        std::vector<CandidateInfo>());
}

template <std::size_t S>
MethodSpec declareReferenceMethod(ApiInfo api, const symbol_t& name, MethodModifier modifiers, const char16_t (&signature)[S]) {
    return MethodSpec(api, name, modifiers, SignatureText{signature, S - 1},
                      MethodSpec::ParamCandidates());
}

ReferenceObject& referenceOf(IJEXObject* object) { return *static_cast<ReferenceObject*>(object); }

} // namespace

ReferenceObject::ReferenceObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

ReferenceObject::~ReferenceObject() { mValue.reset(); }

const ClassSpec& ReferenceObject::spec() {
    using PM = PropertyModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::Reference")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {
            declareReferenceProperty(ApiInfo(1), sym(u"value"), PM::Readable | PM::Writable, u"_ref ?"),
            declareReferenceProperty(ApiInfo::hidden(1), kIsStaticInvoker(), PM::Readable, u"bool"),
            declareReferenceProperty(ApiInfo::hidden(1), kIsConstInvoker(), PM::Readable, u"bool"),
        },
        {
            declareReferenceMethod(ApiInfo(1), sym(u"<init>"), MethodModifier::None, u"void ([_ref ref])"),
            declareReferenceMethod(ApiInfo::hidden(1), kInvoke(), MethodModifier::Constant, u"? (... args)"),
        },
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ReferenceObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ReferenceObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"value"), 1, [](IJEXObject* o) { return referenceOf(o).getValue(); },
        [](IJEXObject* o, Variant&& value) { referenceOf(o).setValue(value); }, TypeInfo::Nullable(qname_t()), N);
    cls->registerMemberProperty(
        kIsStaticInvoker(), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(referenceOf(o).targetFlag(kIsStaticInvoker()))); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        kIsConstInvoker(), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(referenceOf(o).targetFlag(kIsConstInvoker()))); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return referenceOf(o).constructor(std::move(args)); }, N);
    cls->registerMemberMethod(
        kInvoke(), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return referenceOf(o).fncInvoke(std::move(args)); },
        N);
    return cls;
}

Variant ReferenceObject::getValue() const {
    // A target destroyed meanwhile reads as an empty reference, like no target at all.
    Reference::Local<IJEXObject> held = mValue.toLocal();
    return held ? Variant(std::move(held)) : Variant(Reference::Local<IJEXObject>());
}

void ReferenceObject::setValue(const Variant& value) {
    const Reference::Local<IJEXObject> object = value.toReference(context(), TypeInfo());
    // The new hold is made before the previous one is let go, so assigning the target it
    // already holds never leaves it unheld.
    Reference::Strong<IJEXObject> held;
    if (object)
        held.assign(handleId(), object.handleId());
    mValue = std::move(held);
}

bool ReferenceObject::targetFlag(const symbol_t& name) const {
    const Reference::Local<IJEXObject> held = mValue.toLocal();
    if (!held)
        return false;
    const Property::Accessor flag = held->property(name, -1);
    return flag ? flag.get().toBoolean() : false;
}

void ReferenceObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<ReferenceObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Reference is a Reference");
    Reference::Strong<IJEXObject> held;
    if (const Reference::Local<IJEXObject> object = mValue.toLocal())
        held.assign(clone->handleId(), object.handleId());
    clone->mValue = std::move(held);
}

Variant ReferenceObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty())
        setValue(args.front());
    return Variant();
}

Variant ReferenceObject::fncInvoke(std::vector<Variant>&& args) const {
    const Reference::Local<IJEXObject> held = mValue.toLocal();
    if (!held)
        throw exceptions::SYS::MethodAccess_NonCallableObject(sym(u"null"));
    const Method::Accessor invoke = held->method(kInvoke(), -1);
    if (!invoke)
        throw exceptions::SYS::MethodAccess_NonCallableObject(held->cls().name());
    return invoke.invoke(std::move(args), false);
}

} // namespace jex::objects::core
