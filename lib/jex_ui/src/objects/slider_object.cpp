// The Slider: its declaration and the properties that read and write the slider widget.

#include <jex_ui/objects/slider_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

SliderObject::SliderObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType), mSlider(new QSlider(Qt::Horizontal)) {
    setWidget(mSlider);
}

SliderObject::~SliderObject() = default;

const ClassSpec& SliderObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto range = [](std::int64_t low, std::int64_t high) { return Validator::Range(low, high); };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Experimental::UI::Slider"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"Orientation"), EnumType::Enum,
                     {constant(u"SLIDER_HORIZONTAL", Qt::Horizontal), constant(u"SLIDER_VERTICAL", Qt::Vertical)}),
            EnumSpec(ApiInfo(1), sym(u"TickPosition"), EnumType::Enum,
                     {constant(u"TICKS_NONE", QSlider::NoTicks), constant(u"TICKS_BOTHSIDES", QSlider::TicksBothSides),
                      constant(u"TICKS_ABOVE", QSlider::TicksAbove), constant(u"TICKS_BELOW", QSlider::TicksBelow),
                      constant(u"TICKS_LEFT", QSlider::TicksLeft), constant(u"TICKS_RIGHT", QSlider::TicksRight)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"orientation", RW, u"int", range(1, 2), u"enum:Orientation"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"int"),
            declareProperty(ApiInfo(1), u"minimum", RW, u"int"),
            declareProperty(ApiInfo(1), u"singleStep", RW, u"int"),
            declareProperty(ApiInfo(1), u"pageStep", RW, u"int"),
            declareProperty(ApiInfo(1), u"tickPosition", RW, u"int", range(0, 3), u"enum:TickPosition"),
            declareProperty(ApiInfo(1), u"tickInterval", RW, u"int"),
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
        },
        {}, {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> SliderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<SliderObject>::make(c, k, subType));
        },
        {});
    // Each property is the widget's getter and setter; the widget applies its own rules.
    const auto bind = [&](const char16_t* name, int (*get)(const QSlider&), void (*set)(QSlider&, int)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [get](IJEXObject* o) {
                return Variant(Primitive::Integer(get(*static_cast<SliderObject*>(o)->mSlider)));
            },
            [set](IJEXObject* o, Variant&& v) { set(*static_cast<SliderObject*>(o)->mSlider, int(v.toInteger())); },
            TypeInfo::Integer(false), NodeType::Normal);
    };
    bind(
        u"orientation", [](const QSlider& s) { return int(s.orientation()); },
        [](QSlider& s, int v) { s.setOrientation(Qt::Orientation(v)); });
    bind(
        u"maximum", [](const QSlider& s) { return s.maximum(); }, [](QSlider& s, int v) { s.setMaximum(v); });
    bind(
        u"minimum", [](const QSlider& s) { return s.minimum(); }, [](QSlider& s, int v) { s.setMinimum(v); });
    bind(
        u"singleStep", [](const QSlider& s) { return s.singleStep(); }, [](QSlider& s, int v) { s.setSingleStep(v); });
    bind(
        u"pageStep", [](const QSlider& s) { return s.pageStep(); }, [](QSlider& s, int v) { s.setPageStep(v); });
    bind(
        u"tickPosition", [](const QSlider& s) { return int(s.tickPosition()); },
        [](QSlider& s, int v) { s.setTickPosition(QSlider::TickPosition(v)); });
    bind(
        u"tickInterval", [](const QSlider& s) { return s.tickInterval(); },
        [](QSlider& s, int v) { s.setTickInterval(v); });
    bind(
        u"value", [](const QSlider& s) { return s.value(); }, [](QSlider& s, int v) { s.setValue(v); });
    return cls;
}

void SliderObject::onInstancing() {
    FocusObject::onInstancing();
    // A value change by the user, a script or a moved bound; a gone object or an actor that
    // cannot be entered notifies nothing.
    const Handle::Id id = handleId();
    QObject::connect(
        mSlider, &QSlider::valueChanged, mSlider,
        inContext<SliderObject>(id, [](SliderObject& o, int) { o.notifyChange(sym(u"value")); }),
        Qt::DirectConnection);
}

// The clone keeps the state of a new slider: only the focus object's settings are copied.
void SliderObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<SliderObject*>(&clone));
}

bool SliderObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

} // namespace jex::objects::ui
