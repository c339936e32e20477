// The OptionItem: its declaration, its radio button, the toggle handling and the Tab focus
// rules of a selected item.

#include <jex_ui/objects/option_item_object.h>

#include <jex_ui/objects/option_button_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QButtonGroup>

namespace jex::objects::ui {

namespace {

OptionButtonObject* optionGroupOf(const IJEXObject& item) {
    const IJEXObject::LocalReference parent = item.getParent();
    return parent ? dynamic_cast<OptionButtonObject*>(parent.get()) : nullptr;
}

} // namespace

OptionItemObject::OptionItemObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ChoiceItemObject(context, cls, subType), mItem(new QJEXRadioButton()) {
    setTabFocus(*mItem, false);
    setButton(mItem);
}

OptionItemObject::~OptionItemObject() = default;

const ClassSpec& OptionItemObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::OptionItem"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::OptionButton"))})},
        {}, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
        },
        {}, {EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send)}, sym(u"selected"),
        designerHints(u"JEX::Common::UI::OptionButton"));
    return spec;
}

std::unique_ptr<Class> OptionItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<OptionItemObject>::make(c, k, subType));
        },
        {});
    registerValueProperty(*cls);
    cls->registerMemberProperty(
        sym(u"selected"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<OptionItemObject*>(o)->isSelected())); },
        [](IJEXObject* o, Variant&& v) { static_cast<OptionItemObject*>(o)->requestSelected(v.toBoolean()); },
        TypeInfo::Boolean(false), NodeType::Normal);
    return cls;
}

void OptionItemObject::onInstancing() {
    ChoiceItemObject::onInstancing();
    const Handle::Id id = handleId();
    QObject::connect(
        mItem, &QAbstractButton::toggled, mItem,
        inContext<OptionItemObject>(id, [](OptionItemObject& o, bool checked) { o.setSelectedInternal(checked); }),
        Qt::DirectConnection);
}

void OptionItemObject::requestSelected(bool selected) {
    OptionButtonObject* group = optionGroupOf(*this);
    if (!group || !mItem)
        return;
    const std::int64_t id = group->getItemId(mItem);
    if (id != -1)
        group->setSelect(id, selected);
}

void OptionItemObject::setSelected(bool selected) {
    if (!mItem)
        return;
    if (selected) {
        mSelected = true;
        mItem->setChecked(true);
        if (!skipTabFocus())
            setTabFocus(*mItem, true);
        return;
    }
    // The checked button of an exclusive group can be unchecked only with the exclusivity off.
    QButtonGroup* group = mItem->group();
    if (group)
        group->setExclusive(false);
    mSelected = false;
    mItem->setChecked(false);
    if (group)
        group->setExclusive(true);
    setTabFocus(*mItem, false);
}

// A deselection by Qt's exclusivity or by the group's value setter is recorded on this item
// only; a selection runs the group's routine.
void OptionItemObject::setSelectedInternal(bool checked) {
    if (checked == mSelected)
        return;
    if (checked) {
        if (OptionButtonObject* group = optionGroupOf(*this)) {
            const std::int64_t id = group->getItemId(mItem);
            if (id != -1)
                group->setSelect(id, mItem->isChecked());
        }
    }
    mSelected = checked;
    notifyChange(sym(u"selected"));
}

// Tabbing into an unselected item selects it, without the group's routine.
void OptionItemObject::performOnGetFocus(std::int64_t reason) {
    ChoiceItemObject::performOnGetFocus(reason);
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && mItem && !mItem->isChecked())
        setSelected(true);
}

void OptionItemObject::onLinked() {
    ChoiceItemObject::onLinked();
    if (OptionButtonObject* group = optionGroupOf(*this)) {
        group->registerItem(mItem);
        setFont(group->font());
    }
}

void OptionItemObject::onUnlinking() {
    if (OptionButtonObject* group = optionGroupOf(*this))
        group->unregisterItem(mItem);
    ChoiceItemObject::onUnlinking();
}

} // namespace jex::objects::ui
