// The part check items and option items share: value, title, optimal array layout, the
// right-button drag, cloning and the designer's hints.

#include <jex_ui/objects/choice_item_object.h>

#include "base/ui_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>

#include <any>

namespace jex::objects::ui {

using namespace constants;

ChoiceItemObject::ChoiceItemObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
    setPreventMouseEventPropagation(true);
    setPreventKeyEventPropagation(true);
}

ChoiceItemObject::~ChoiceItemObject() = default;

void ChoiceItemObject::setButton(QAbstractButton* button) {
    mButton = button;
    setWidget(button);
}

void ChoiceItemObject::registerValueProperty(Class& cls) {
    cls.registerMemberProperty(
        sym(u"value"), 1, [](IJEXObject* o) { return static_cast<ChoiceItemObject*>(o)->value(); },
        [](IJEXObject* o, Variant&& v) { static_cast<ChoiceItemObject*>(o)->setValue(v); }, TypeInfo::Unspecified(),
        NodeType::Normal);
}

ClassSpec::Metadata ChoiceItemObject::designerHints(const char16_t* groupClass) {
    return {
        {className(u"ide.parent.allow"), std::any(className(groupClass))},
        {className(u"ide.directedit.allow"), std::any(true)},
        {className(u"ide.directedit.property"), std::any(string_t(u"title"))},
        {className(u"ide.directedit.multiline"), std::any(true)},
        {className(u"ide.naming.allow"), std::any(true)},
        {className(u"ide.hassubtype"), std::any(true)},
    };
}

void ChoiceItemObject::setTitle(const QString& title) {
    FocusObject::setTitle(title);
    if (mButton)
        mButton->setText(title);
    relayoutOptimalArray();
}

void ChoiceItemObject::updateFont() {
    FocusObject::updateFont();
    relayoutOptimalArray();
}

void ChoiceItemObject::relayoutOptimalArray() {
    if (!isArrayElement())
        return;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    const LocalReference prototype = holder ? holder->getArrayPrototype() : LocalReference();
    auto* display = prototype ? dynamic_cast<DisplayObject*>(prototype.get()) : nullptr;
    if (display && display->layoutType() == LAYOUT_OPTIMAL)
        display->invalidateGeometry();
}

// The display object's part marks the frame dirty: the next sync lays the array out.
void ChoiceItemObject::setLayoutType(std::int64_t type) {
    FocusObject::setLayoutType(type);
    JEX_ASSERT(!dynamic_cast<IJEXArrayHolder*>(this));
    if (const Reference::Local<IJEXArrayHolder> holder = getArrayHolder()) {
        const QVariant mark = type == LAYOUT_OPTIMAL ? QVariant(true) : QVariant();
        for (std::uint64_t i = 0, n = holder->getArraySize(); i < n; ++i) {
            const LocalReference element = holder->getArrayItemAt(i);
            auto* display = element ? dynamic_cast<DisplayObject*>(element.get()) : nullptr;
            if (display && display->widget())
                display->widget()->setProperty("jex_ignore_horizontal_scaling", mark);
        }
    }
}

bool ChoiceItemObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    FocusObject::performOnMouseMove(pos, mods, buttons);
    return buttons.testFlag(Qt::RightButton) && !buttons.testFlag(Qt::LeftButton);
}

void ChoiceItemObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& item = dynamic_cast<ChoiceItemObject&>(clone);
    item.setTitle(title());
}

} // namespace jex::objects::ui
