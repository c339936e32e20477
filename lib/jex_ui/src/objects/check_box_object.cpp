// The CheckBox: its declaration, its scroll area, the index of its items and the rules that
// turn their state changes into "value".

#include <jex_ui/objects/check_box_object.h>

#include <jex_ui/objects/check_item_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/loader_request.h>


namespace jex::objects::ui {

CheckBoxObject::CheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ChoiceGroupObject(context, cls, subType, QStringLiteral("jex-checkbox-content")) {}

CheckBoxObject::~CheckBoxObject() = default;

const ClassSpec& CheckBoxObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::CheckBox"), className(u"JEX::Common::UI::LayoutContainerObject"), {},
        ClassFeature::Cloneable, {},
        {itemChildrenRules(u"JEX::Common::UI::CheckItem")},
        {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
            declareProperty(ApiInfo(1), u"threeState", RW, u"bool"),
        },
        {}, {}, sym(u"value"),
        itemGroupDesignerHints(u"JEX::Common::UI::CheckItem"));
    return spec;
}

std::unique_ptr<Class> CheckBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CheckBoxObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* o) -> CheckBoxObject& { return *static_cast<CheckBoxObject*>(o); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).value())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger()); }, TypeInfo::Integer(false),
        NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"threeState"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).threeState())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setThreeState(v.toBoolean()); }, TypeInfo::Boolean(false),
        NodeType::Normal);
    return cls;
}

std::vector<Reference::Local<CheckItemObject>> CheckBoxObject::items() const {
    std::vector<Reference::Local<CheckItemObject>> found;
    enumChildren(
        [&found](LocalReference&& child) {
            auto* item = dynamic_cast<CheckItemObject*>(child.get());
            if (item && !item->isLeaving())
                found.emplace_back(item->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return found;
}

void CheckBoxObject::ensureIndex() {
    if (mIndexValid)
        return;
    mIndexValid = true;
    ++mIndexBuilds;
    mWidgetToIndex.clear();
    mIndexToWidget.clear();
    std::int64_t i = 0;
    for (const Reference::Local<CheckItemObject>& item : items()) {
        mWidgetToIndex.insert(item->checkBox(), i);
        mIndexToWidget.insert(i, item->checkBox());
        ++i;
    }
}

std::int64_t CheckBoxObject::itemIndexOf(QCheckBox* widget) {
    ensureIndex();
    return mWidgetToIndex.value(widget, -1);
}

bool CheckBoxObject::setSelect(QCheckBox* widget, std::int64_t state) {
    const std::int64_t index = itemIndexOf(widget);
    if (index < 0)
        return true;
    const std::vector<Reference::Local<CheckItemObject>> all = items();
    if (std::size_t(index) >= all.size())
        return true;
    const Reference::Local<CheckItemObject>& item = all[std::size_t(index)];
    bool changed = state != 0;
    if (!changed) {
        bool anotherSelected = false;
        for (const Reference::Local<CheckItemObject>& other : all)
            anotherSelected = anotherSelected || (other.get() != item.get() && other->selected() != 0);
        changed = !anotherSelected;
    }
    if (changed) {
        mValue = state != 0 ? index : -1;
        notifyChange(sym(u"value"));
    }
    IJEXObject::sendEvent(LocalReference(item), sym(u"Touch"), {}, nullptr);
    return true;
}

void CheckBoxObject::setCheckState(std::int64_t index, Qt::CheckState state) {
    ensureIndex();
    if (QCheckBox* widget = mIndexToWidget.value(index).data())
        widget->setCheckState(state);
}

void CheckBoxObject::selectItem(std::int64_t index) {
    setCheckState(index, Qt::Checked);
}

void CheckBoxObject::deselectItem(std::int64_t index) {
    setCheckState(index, Qt::Unchecked);
}

void CheckBoxObject::clearSelectionPos() {
    ensureIndex();
    // A copy: each unchecking runs an item's report, which may change the tree.
    const QHash<std::int64_t, QPointer<QCheckBox>> widgets = mIndexToWidget;
    for (const QPointer<QCheckBox>& widget : widgets)
        if (widget)
            widget->setCheckState(Qt::Unchecked);
}

void CheckBoxObject::setValue(std::int64_t value) {
    if (value < 0) {
        clearSelectionPos();
        mValue = -1;
    } else {
        selectItem(value);
        mValue = value;
    }
}

void CheckBoxObject::setThreeState(bool threeState) {
    mThreeState = threeState;
    for (const Reference::Local<CheckItemObject>& item : items())
        if (QCheckBox* widget = item->checkBox())
            widget->setTristate(mThreeState);
}

void CheckBoxObject::setFont(const QFont& font) {
    ChoiceGroupObject::setFont(font);
    for (const Reference::Local<CheckItemObject>& item : items())
        item->setFont(font);
}

// Items declared after "threeState" was set get the switch at the first sync.
void CheckBoxObject::onSyncing(bool& heavy) {
    if (isBeforeFirstSync())
        setThreeState(mThreeState);
    ChoiceGroupObject::onSyncing(heavy);
}

void CheckBoxObject::onCloning(IJEXObject& clone) const {
    ChoiceGroupObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<CheckBoxObject*>(&clone));
}


bool CheckBoxObject::addRequestParameterCompatV(loader::Request& request, const symbol_t&) {
    for (const Reference::Local<CheckItemObject>& item : items())
        if (item->isSolidNode())
            request.addParam(name(), binary_t::fromString(item->selected() != 0 ? u"1" : u"0"));
    return true;
}

} // namespace jex::objects::ui
