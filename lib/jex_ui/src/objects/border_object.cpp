// The border value: its declaration, the script constructor and the four script properties
// over the border value it holds.

#include <jex_ui/objects/border_object.h>

#include <jex_ui/objects/color_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <cstdint>

namespace jex::objects::ui {

BorderObject::BorderObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ValueObject(context, cls, subType) {}

BorderObject::~BorderObject() = default;

const ClassSpec& BorderObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec = [] {
        const char16_t* const names[] = {u"NONE",       u"DOTTED", u"DASHED", u"SOLID", u"DOUBLE", u"DOTDASH",
                                         u"DOTDOTDASH", u"GROOVE", u"RIDGE",  u"INSET", u"OUTSET"};
        std::vector<ConstantSpec> styles;
        for (std::int64_t i = 0; i < 11; ++i)
            styles.emplace_back(ApiInfo(1), symbol_t(string_t(names[i])), Primitive::Integer(i));
        return ClassSpec(
            ApiInfo(1), className(u"JEX::Common::UI::Border"), className(u"JEX::Common::Core::Object"), {},
            ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::EmbeddedValue,
            {EnumSpec(ApiInfo(1), sym(u"StyleType"), EnumType::Enum, std::move(styles))}, {}, {},
            {
                declareProperty(ApiInfo(1), u"style", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(10)),
                                u"enum:StyleType"),
                declareProperty(ApiInfo(1), u"width", RW, u"int"),
                declareProperty(ApiInfo(1), u"color", RW | PropertyModifier::DisableSetterTypeCast, u"Color"),
                declareProperty(ApiInfo(1), u"radius", RW, u"int"),
            },
            {declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                           {signature(u"void ([int style[, int width[, Color color[, int radius]]]])")})},
            {}, sym(u"style"), {});
    }();
    return spec;
}

std::unique_ptr<Class> BorderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<BorderObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> BorderInfo& { return static_cast<BorderObject*>(o)->mValue; };
    cls->registerMemberProperty(
        sym(u"style"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(std::int64_t(of(o).style))); },
        [of](IJEXObject* o, Variant&& v) { of(o).style = BorderStyle(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"width"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).width)); },
        [of](IJEXObject* o, Variant&& v) { of(o).width = v.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"color"), 1, [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).color)); },
        [of](IJEXObject* o, Variant&& v) { of(o).color = ColorObject::convertToQColor(v); }, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"radius"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).radius)); },
        [of](IJEXObject* o, Variant&& v) { of(o).radius = v.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return static_cast<BorderObject*>(o)->constructor(std::move(args)); },
        N);
    return cls;
}

Variant BorderObject::constructor(std::vector<Variant>&& args) {
    if (args.size() > 0) {
        // Compared unsigned: negative styles fail too.
        const std::uint64_t style = std::uint64_t(args[0].toPrimitive().toInteger());
        if (style > 10)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        mValue.style = BorderStyle(style);
    }
    if (args.size() > 1)
        mValue.width = args[1].toInteger();
    if (args.size() > 2)
        mValue.color = ColorObject::convertToQColor(args[2]);
    if (args.size() > 3)
        mValue.radius = args[3].toInteger();
    return Variant();
}

Reference::Local<IJEXObject> BorderObject::fromBorderInfo(ActorContext& context, const BorderInfo& border) {
    return make(context, spec(), border);
}

} // namespace jex::objects::ui
