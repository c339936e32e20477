// The Button: its declaration, its push-button widget and the script events of its signals.

#include <jex_ui/objects/button_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QPushButton>

namespace jex::objects::ui {

ButtonObject::ButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType), mButton(new QPushButton) {
    // Enter never clicks a button outside dialogs; Space does.
    mButton->setAutoDefault(false);
    setWidget(mButton);
}

ButtonObject::~ButtonObject() = default;

const ClassSpec& ButtonObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Button"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"ButtonMode"), EnumType::Enum,
                  {ConstantSpec(ApiInfo(1), sym(u"BUTTON_STD"), Primitive::Integer(0)),
                   ConstantSpec(ApiInfo(1), sym(u"BUTTON_TOGGLE"), Primitive::Integer(1))})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"mode", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(1))),
            declareProperty(ApiInfo(1), u"toggle", RW, u"bool"),
        },
        {},
        {
            EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Pressed"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Released"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Toggled"), EventModel::Send),
        },
        sym(u"title"), {});
    return spec;
}

std::unique_ptr<Class> ButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ButtonObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ButtonObject& { return *static_cast<ButtonObject*>(object); };
    cls->registerMemberProperty(
        sym(u"mode"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).isToggleMode() ? 1 : 0)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToggleMode(v.toPrimitive().toInteger() == 1); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"toggle"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isToggled())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToggled(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    return cls;
}

bool ButtonObject::isToggleMode() const {
    return mButton && mButton->isCheckable();
}

void ButtonObject::setToggleMode(bool toggle) {
    if (mButton)
        mButton->setCheckable(toggle);
}

bool ButtonObject::isToggled() const {
    return mButton && mButton->isChecked();
}

void ButtonObject::setToggled(bool toggled) {
    if (mButton)
        mButton->setChecked(toggled);
}

void ButtonObject::onInstancing() {
    FocusObject::onInstancing();
    // Each signal enters the actor's context; an object that is gone, or a context that
    // cannot be entered, does nothing.
    const Handle::Id id = handleId();
    const auto call = [id](void (ButtonObject::*handler)()) {
        return [id, handler] {
            const Reference::Local<ButtonObject> object(id);
            if (!object)
                return;
            const ActorContextScope scope = object->context().enter();
            (object.get()->*handler)();
        };
    };
    QObject::connect(mButton, &QPushButton::pressed, mButton, call(&ButtonObject::performOnPressed));
    QObject::connect(mButton, &QPushButton::released, mButton, call(&ButtonObject::performOnReleased));
    QObject::connect(mButton, &QPushButton::clicked, mButton, call(&ButtonObject::performOnTouch));
    QObject::connect(mButton, &QPushButton::toggled, mButton, [id](bool checked) {
        const Reference::Local<ButtonObject> object(id);
        if (!object)
            return;
        const ActorContextScope scope = object->context().enter();
        object->notifyChange(sym(u"toggle"));
        object->performOnToggled(checked);
    });
}

void ButtonObject::applyTitle() {
    // "&&" shows one "&"; a single "&" marks the access key.
    if (mButton)
        mButton->setText(title());
}

void ButtonObject::performOnPressed() {
    raiseEvent(u"Pressed", {});
}

void ButtonObject::performOnReleased() {
    raiseEvent(u"Released", {});
}

void ButtonObject::performOnToggled(bool) {
    raiseEvent(u"Toggled", {});
}

// The handler may drop the last reference to this button (unlink or destroy it): the counted
// reference keeps the object alive until the event is done, and a click from inside the
// handler does not raise "Touch" again.
void ButtonObject::performOnTouch() {
    const Reference::Local<ButtonObject> keep = self();
    if (!keep || mTouching)
        return;
    mTouching = true;
    raiseEvent(u"Touch", {});
    mTouching = false;
}

} // namespace jex::objects::ui
