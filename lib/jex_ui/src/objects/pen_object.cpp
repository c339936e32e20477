// The Pen: its declaration, its four properties over the Qt pen and the line-style numbers.

#include <jex_ui/objects/pen_object.h>

#include <jex_ui/objects/color_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

PenObject::PenObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

PenObject::~PenObject() = default;

const ClassSpec& PenObject::spec() {
    const auto c = [](const char16_t* name, std::int64_t value) { return constant(name, value); };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Experimental::UI::Pen"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"PenStyle"), EnumType::Enum,
                  {c(u"SOLID", 0), c(u"DASH", 1), c(u"DOT", 2), c(u"DASHDOT", 3)})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"width", RW, u"num"),
            declareProperty(ApiInfo(1), u"lineStyle", RW, u"int"),
            declareProperty(ApiInfo(1), u"color", RW | PropertyModifier(0x20000), u"Color"),
            declareProperty(ApiInfo(1), u"dashStyle", RW, u"num"),
        },
        {declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, {signature(u"void ()")})}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> PenObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<PenObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> PenObject& { return *dynamic_cast<PenObject*>(o); };
    cls->registerMemberProperty(
        sym(u"width"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mPen.widthF())); },
        [of](IJEXObject* o, Variant&& v) { of(o).mPen.setWidthF(v.toPrimitive().toNumber()); }, TypeInfo::Number(false),
        N);
    cls->registerMemberProperty(
        sym(u"lineStyle"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mLineStyle)); },
        [of](IJEXObject* o, Variant&& v) {
            of(o).mLineStyle = v.toPrimitive().toInteger();
            of(o).setPenStyle();
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"color"), 1, [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).mPen.color())); },
        [of](IJEXObject* o, Variant&& v) { of(o).mPen.setColor(ColorObject::convertToQColor(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"dashStyle"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mPen.dashOffset())); },
        [of](IJEXObject* o, Variant&& v) { of(o).mPen.setDashOffset(v.toPrimitive().toNumber()); },
        TypeInfo::Number(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N);
    return cls;
}

Variant PenObject::constructor(std::vector<Variant>&&) { return Variant(); }

void PenObject::setPenStyle() {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine};
    if (mLineStyle >= 0 && mLineStyle < std::int64_t(std::size(styles)))
        mPen.setStyle(styles[mLineStyle]);
}

Reference::Local<IJEXObject> PenObject::fromQPen(ActorContext& context, const QPen& pen) {
    const Reference::Local<IJEXObject> object =
        context.classManager().get(spec().name()).instantiation({}, symbol_t(), symbol_t(), false);
    auto* made = dynamic_cast<PenObject*>(object.get());
    JEX_ASSERT_X(made != nullptr, "a Pen class makes Pen objects");
    made->mPen = pen;
    return object;
}

void PenObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<PenObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Pen is a Pen");
    clone->mPen = mPen;
    clone->mLineStyle = mLineStyle;
}

} // namespace jex::objects::ui
