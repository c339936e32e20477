#include <jex_compat/objects/generic_mixin.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

template <typename Mixin>
Mixin& partOf(IJEXObject* host) {
    return static_cast<Mixin&>(Class::getMixinObjectFromSpec(*host, Mixin::spec()));
}

template <typename Mixin>
std::unique_ptr<Class> makeMixinClass(ActorContext& context) {
    return Class::makeMixin(
        context, Mixin::spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<Mixin>(host, Class::getClassFromSpec(host, Mixin::spec()));
        },
        {});
}

// The host's kind of value, whatever was assigned.
Primitive byHostKind(const IJEXObject& host, const Variant& value) {
    switch (host.subType()) {
    case Primitive::Type::Number:
        return Primitive::Number(value.toNumber());
    case Primitive::Type::Date:
        return Primitive::Date(value.toDate());
    case Primitive::Type::Fixed:
        return Primitive::Fixed(value.toFixed());
    case Primitive::Type::String:
        return Primitive::String(value.toString());
    default:
        return Primitive::NativeString(value.toNativeString());
    }
}

} // namespace

const ClassSpec& GenericValue::spec() {
    static const ClassSpec spec(ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericValue")),
                                qname_t(), {}, ClassFeature::Mixin, {}, {}, {},
                                {core::declareProperty(ApiInfo::hidden(5), u"value", kReadWrite, u"_prim")}, {}, {},
                                sym(u"Value"), {});
    return spec;
}

std::unique_ptr<Class> GenericValue::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeMixinClass<GenericValue>(context);
    cls->registerMemberProperty(
        sym(u"value"), 5, [](IJEXObject* o) { return Variant(partOf<GenericValue>(o).mValue); },
        [](IJEXObject* o, Variant&& value) { partOf<GenericValue>(o).mValue = byHostKind(*o, value); }, TypeInfo(),
        NodeType::Normal, -1);
    return cls;
}

const ClassSpec& GenericVerticalAlign::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericVerticalAlign")),
        qname_t(), {}, ClassFeature::Mixin, {}, {}, {},
        {PropertySpec(ApiInfo::hidden(5), sym(u"verticalAlign"), kReadWrite, TypeInfo::Integer(false),
                      Validator::Range(Primitive::Integer(0), Primitive::Integer(3)), {})},
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> GenericVerticalAlign::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeMixinClass<GenericVerticalAlign>(context);
    cls->registerMemberProperty(
        sym(u"verticalAlign"), 5,
        [](IJEXObject* o) { return Variant(Primitive::Integer(partOf<GenericVerticalAlign>(o).mVerticalAlign)); },
        [](IJEXObject* o, Variant&& value) { partOf<GenericVerticalAlign>(o).mVerticalAlign = value.toInteger(); },
        TypeInfo::Integer(false), NodeType::Normal, -1);
    return cls;
}

} // namespace jex::objects::compatible
