// The placement value: its declaration and the twelve properties, each read and written as
// a number, a text with its unit, or null.

#include <jex_ui/objects/placement_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ui {

namespace {

using Field = PlacementValueWithUnit PlacementInfo::*;

constexpr std::pair<const char16_t*, Field> kFields[] = {
    {u"left", &PlacementInfo::left},
    {u"right", &PlacementInfo::right},
    {u"horizontalCenter", &PlacementInfo::horizontalCenter},
    {u"width", &PlacementInfo::width},
    {u"minWidth", &PlacementInfo::minWidth},
    {u"maxWidth", &PlacementInfo::maxWidth},
    {u"top", &PlacementInfo::top},
    {u"bottom", &PlacementInfo::bottom},
    {u"verticalCenter", &PlacementInfo::verticalCenter},
    {u"height", &PlacementInfo::height},
    {u"minHeight", &PlacementInfo::minHeight},
    {u"maxHeight", &PlacementInfo::maxHeight},
};

} // namespace

PlacementObject::PlacementObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ValueObject(context, cls, subType) {}

PlacementObject::~PlacementObject() = default;

const ClassSpec& PlacementObject::spec() {
    static const ClassSpec spec = [] {
        std::vector<PropertySpec> properties;
        for (const auto& [name, field] : kFields)
            properties.emplace_back(ApiInfo(4), symbol_t(string_t(name)),
                                    PropertyModifier::Readable | PropertyModifier::Writable,
                                    TypeInfo::fromStringLiteral(u"_any", 4), Validator(), std::vector<CandidateInfo>());
        return ClassSpec(ApiInfo(4), className(u"JEX::Common::UI::Placement"), className(u"JEX::Common::Core::Object"),
                         {}, ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue, {}, {}, {}, std::move(properties), {},
                         {}, sym(u"left"), {});
    }();
    return spec;
}

std::unique_ptr<Class> PlacementObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<PlacementObject>::make(c, k, subType));
        },
        {});
    for (const auto& [name, field] : kFields) {
        const Field member = field;
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 4,
            [member](IJEXObject* o) { return Variant((static_cast<PlacementObject*>(o)->mValue.*member).toPrimitive()); },
            [member](IJEXObject* o, Variant&& v) {
                (static_cast<PlacementObject*>(o)->mValue.*member).fromPrimitive(v.toPrimitive());
            },
            TypeInfo::Unspecified(), NodeType::Normal);
    }
    return cls;
}

Reference::Local<IJEXObject> PlacementObject::fromPlacementInfo(ActorContext& context, const PlacementInfo& placement) {
    const Reference::Local<IJEXObject> object = Reference::Local<IJEXObject>(
        Reference::Local<PlacementObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t()));
    static_cast<PlacementObject*>(object.get())->mValue = placement;
    return object;
}

} // namespace jex::objects::ui
