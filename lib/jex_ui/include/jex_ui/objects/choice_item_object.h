#pragma once

// What the items of the choice groups (check items, option items) share: the free "value"
// kept in the object's subtype, the title shown on the item's button, an optimal layout of
// their arrays (each element as wide as its content, its widget no longer scaled
// horizontally) laid out again after a change of text or font, a right-button drag kept
// from the button, and the title of a clone. Mouse and key events stop at the item.

#include <jex_ui/objects/focus_object.h>

#include <jexrt/runtime/class_spec.h>

#include <QAbstractButton>
#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class ChoiceItemObject : public FocusObject {
public:
    ChoiceItemObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ChoiceItemObject() override;

    // The title is the button's text.
    void setTitle(const QString& title) override;
    // On an array's prototype: every element's widget is marked for the optimal layout, or
    // the mark is removed.
    void setLayoutType(std::int64_t type) override;

    Variant value() const { return Variant(mValue); }
    void setValue(const Variant& value) { mValue = variantToSubtype(value); }

    // Registers "value" on an item class.
    static void registerValueProperty(Class& cls);
    // The designer's hints of an item class that lives under the named group class.
    static ClassSpec::Metadata designerHints(const char16_t* groupClass);

protected:
    // The derived class's constructor hands its button over, which becomes the widget.
    void setButton(QAbstractButton* button);
    void updateFont() override;
    void onCloning(IJEXObject& clone) const override;
    // A right-button drag is consumed; the button gets every other move.
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;
    // The items' arrays keep the optimal layout: each element as wide as its content.
    std::int64_t arrayLayoutTypeFor(std::int64_t type) const override { return type; }

private:
    // The prototype of this element's array lays the array out again when it is optimal.
    void relayoutOptimalArray();

    QPointer<QAbstractButton> mButton;
    Primitive mValue;
};

} // namespace jex::objects::ui
