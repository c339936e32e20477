// The ComboItem: its declaration, its row in the box that it finds anew as its parent, and
// the title, value and selection it shares with that row.

#include <jex_ui/objects/combo_item_object.h>

#include <jex_ui/objects/combo_box_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <jex/types/assert.h>

#include <QSignalBlocker>

#include <any>

namespace jex::objects::ui {

ComboItemObject::ComboItemObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
}

ComboItemObject::~ComboItemObject() = default;

const ClassSpec& ComboItemObject::spec() {
    using ConnectionRule::Condition;
    using ConnectionRule::ParentRuleSet;
    using ConnectionRule::Rule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ComboItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), Rule(className(u"JEX::Common::UI::ComboBox")))}, {}, {},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"title", RW, u"str"),
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
        },
        {}, {EventSpec(ApiInfo(1), sym(u"Select"), EventModel::Send)}, sym(u"title"),
        {
            {className(u"ide.parent.allow"), std::any(className(u"JEX::Common::UI::ComboBox"))},
            {className(u"ide.naming.allow"), std::any(true)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> ComboItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ComboItemObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ComboItemObject& { return *dynamic_cast<ComboItemObject*>(o); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(of(o).mValue); },
        [of](IJEXObject* o, Variant&& v) { of(o).mValue = of(o).variantToSubtype(v); }, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"selected"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isSelected())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelected(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"title"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).mTitle)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTitle(v.toString()); }, TypeInfo::String(false), N);
    return cls;
}

ComboBoxObject* ComboItemObject::box() const {
    const Reference::Local<IJEXObject> parent = getParent();
    return parent ? dynamic_cast<ComboBoxObject*>(parent.get()) : nullptr;
}

void ComboItemObject::setTitle(const string_t& title) {
    mTitle = title;
    if (ComboBoxObject* owner = box(); owner && mItemId >= 0)
        owner->replaceItem(int(mItemId), title.q_str());
}

bool ComboItemObject::isSelected() const {
    const ComboBoxObject* owner = box();
    return owner && owner->comboBox() && mItemId >= 0 && owner->comboBox()->currentIndex() == mItemId;
}

// Deselecting takes the box's current entry away, whichever it is.
void ComboItemObject::setSelected(bool selected) {
    ComboBoxObject* owner = box();
    if (!owner || mItemId < 0)
        return;
    if (selected)
        owner->selectItem(int(mItemId));
    else
        owner->deselectItem();
}

// The new row takes the item's place among the box's items and its title.
void ComboItemObject::onLinked() {
    core::Object::onLinked();
    ComboBoxObject* owner = box();
    JEX_ASSERT_X(owner, "parent");
    if (!owner || !owner->comboBox())
        return;
    const Handle::Id own = handleId();
    std::int64_t position = owner->comboBox()->count();
    std::int64_t index = 0;
    std::int64_t items = 0;
    owner->enumChildren(
        [&](LocalReference&& child) {
            if (!dynamic_cast<ComboItemObject*>(child.get()))
                return;
            if (child.handleId() == own)
                position = index;
            ++index;
            ++items;
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    if (position >= 0 && position < items)
        owner->insertItem(int(position), mTitle.q_str());
}

void ComboItemObject::onUnlinking() {
    mDeleted = true;
    if (ComboBoxObject* owner = box())
        owner->deleteItem(int(mItemId));
    core::Object::onUnlinking();
}

Variant ComboItemObject::fncTruncateAP(std::vector<Variant>&& args) {
    ComboBoxObject* owner = box();
    JEX_ASSERT_X(owner, "parent");
    const QSignalBlocker blocker(owner->comboBox());
    return core::Object::fncTruncateAP(std::move(args));
}

void ComboItemObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    JEX_ASSERT(dynamic_cast<ComboItemObject*>(&clone));
}

} // namespace jex::objects::ui
