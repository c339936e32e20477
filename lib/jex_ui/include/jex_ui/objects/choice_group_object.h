#pragma once

// What the check box and the option button share: a scroll area whose transparent content
// widget carries the container layout of the items, sized to the items at the sync after a
// layout; and the declaration parts that every group of items (the list box too) shares:
// which children it takes and the designer's hints for a new group with one item array.

#include <jex_ui/objects/layout_container_object.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <QPointer>
#include <QScrollArea>

namespace jex::objects::ui {

class ChoiceGroupObject : public LayoutContainerObject {
public:
    // The content widget gets the object name, which style sheets and tests see.
    ChoiceGroupObject(ActorContext& context, const Class& cls, const symbol_t& subType, const QString& contentName);
    ~ChoiceGroupObject() override;

    QWidget* containerWidget() const override { return mContentWidget.data(); }

    // The item class, windows and anything that is no display object.
    static ConnectionRule::ChildrenRuleSet itemChildrenRules(const char16_t* itemClass);
    // A placeable group that the designer makes with one array "item" of one item.
    static ClassSpec::Metadata itemGroupDesignerHints(const char16_t* itemClass);

protected:
    void recalcSize(bool now) override;

private:
    QPointer<QScrollArea> mRootWidget;
    QPointer<QWidget> mContentWidget;
};

} // namespace jex::objects::ui
