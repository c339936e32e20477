#include <jex_compat/objects/focus_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/variant.h>

namespace jex::objects::compatible {

using core::sym;

namespace {

FocusObject& focusPartOf(IJEXObject* host) {
    return static_cast<FocusObject&>(Class::getMixinObjectFromSpec(*host, FocusObject::spec()));
}

const symbol_t& hostSwitch() {
    static const symbol_t name = sym(u"<autoTabFocus>");
    return name;
}

} // namespace

FocusObject::FocusObject(IJEXObject& host, const Class& mixinClass) : MixinObject(host, mixinClass) {}

FocusObject::~FocusObject() = default;

const ClassSpec& FocusObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusObject")), qname_t(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::DisplayObject"))}, ClassFeature::Mixin, {},
        {}, {},
        {core::declareProperty(ApiInfo::hidden(5), u"autoTabFocus",
                               PropertyModifier::Readable | PropertyModifier::Writable, u"bool")},
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FocusObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::makeMixin(
        context, spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<FocusObject>(host, Class::getClassFromSpec(host, spec()));
        },
        {});
    cls->registerMemberProperty(
        sym(u"autoTabFocus"), 5, [](IJEXObject* o) { return Variant(Primitive::Boolean(focusPartOf(o).autoTabFocus())); },
        [](IJEXObject* o, Variant&& value) { focusPartOf(o).setAutoTabFocus(value.toBoolean()); },
        TypeInfo::Boolean(false), NodeType::Normal, -1);
    return cls;
}

bool FocusObject::autoTabFocus() {
    const Property::Accessor own = superProperty(hostSwitch());
    return own ? own.get().toBoolean() : true;
}

void FocusObject::setAutoTabFocus(bool on) {
    if (const Property::Accessor own = superProperty(hostSwitch()))
        own.set(Variant(Primitive::Boolean(on)), false);
}

} // namespace jex::objects::compatible
