// The CheckItem: its declaration, its check box widget and the handling of every change of
// the widget's check state.

#include <jex_ui/objects/check_item_object.h>

#include <jex_ui/objects/check_box_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

CheckItemObject::CheckItemObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ChoiceItemObject(context, cls, subType), mItem(new QCheckBox()) {
    setButton(mItem);
}

CheckItemObject::~CheckItemObject() = default;

const ClassSpec& CheckItemObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::CheckItem"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::CheckBox"))})}, {}, {},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"selected", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2))),
        },
        {}, {EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send)}, sym(u"selected"),
        designerHints(u"JEX::Common::UI::CheckBox"));
    return spec;
}

std::unique_ptr<Class> CheckItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CheckItemObject>::make(c, k, subType));
        },
        {});
    registerValueProperty(*cls);
    cls->registerMemberProperty(
        sym(u"selected"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(static_cast<CheckItemObject*>(o)->selected())); },
        [](IJEXObject* o, Variant&& v) { static_cast<CheckItemObject*>(o)->setSelected(v.toInteger()); },
        TypeInfo::Integer(false), NodeType::Normal);
    return cls;
}

void CheckItemObject::onInstancing() {
    ChoiceItemObject::onInstancing();
    // A gone object or an actor that cannot be entered records nothing; the widget keeps
    // its new state.
    const Handle::Id id = handleId();
    QObject::connect(
        mItem, &QCheckBox::stateChanged, mItem,
        inContext<CheckItemObject>(id, [](CheckItemObject& o, int state) { o.performOnSelected(state); }),
        Qt::DirectConnection);
}

void CheckItemObject::setSelected(std::int64_t state) {
    if (!mItem)
        return;
    mItem->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckItemObject::performOnSelected(int state) {
    const std::int64_t s = state == Qt::PartiallyChecked ? 2 : state == Qt::Checked ? 1 : 0;
    if (s == mSelected)
        return;
    mSelected = s;
    mItem->update();
    const LocalReference parent = getParent();
    if (auto* group = parent ? dynamic_cast<CheckBoxObject*>(parent.get()) : nullptr)
        group->setSelect(mItem, s);
    notifyChange(sym(u"selected"));
}

void CheckItemObject::onLinked() {
    ChoiceItemObject::onLinked();
    mLeaving = false;
    const LocalReference parent = getParent();
    if (auto* group = parent ? dynamic_cast<CheckBoxObject*>(parent.get()) : nullptr) {
        group->invalidateIndex();
        setFont(group->font());
    }
}

void CheckItemObject::onUnlinking() {
    const LocalReference parent = getParent();
    if (auto* group = parent ? dynamic_cast<CheckBoxObject*>(parent.get()) : nullptr) {
        mLeaving = true;
        group->invalidateIndex();
    }
    ChoiceItemObject::onUnlinking();
}

} // namespace jex::objects::ui
