// The OptionButton: its declaration, its scroll area, the button group and index of its
// items, the selection routine and the Tab focus of the first sync.

#include <jex_ui/objects/option_button_object.h>

#include <jex_ui/objects/option_item_object.h>

#include "base/ui_declaration.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <limits>

namespace jex::objects::ui {

OptionButtonObject::OptionButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ChoiceGroupObject(context, cls, subType, QStringLiteral("jex-optionbutton-content")) {}

OptionButtonObject::~OptionButtonObject() = default;

const ClassSpec& OptionButtonObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::OptionButton"), className(u"JEX::Common::UI::LayoutContainerObject"),
        {}, ClassFeature::Cloneable, {},
        {itemChildrenRules(u"JEX::Common::UI::OptionItem")},
        {}, {}, {}, {declareProperty(ApiInfo(1), u"value", RW, u"int")}, {}, {}, sym(u"value"),
        itemGroupDesignerHints(u"JEX::Common::UI::OptionItem"));
    return spec;
}

std::unique_ptr<Class> OptionButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<OptionButtonObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* o) -> OptionButtonObject& { return *static_cast<OptionButtonObject*>(o); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).value())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger()); }, TypeInfo::Integer(false),
        NodeType::Normal);
    return cls;
}

void OptionButtonObject::registerItem(QAbstractButton* button) {
    const std::int64_t id = mNextItemId;
    mNextItemId = mNextItemId == std::numeric_limits<int>::max() ? 0 : mNextItemId + 1;
    mButtonGroup.addButton(button, int(id));
    mIndexValid = false;
}

void OptionButtonObject::unregisterItem(QAbstractButton* button) {
    mButtonGroup.removeButton(button);
    mIndexValid = false;
}

std::vector<Reference::Local<OptionItemObject>> OptionButtonObject::items() const {
    std::vector<Reference::Local<OptionItemObject>> found;
    enumChildren(
        [this, &found](LocalReference&& child) {
            auto* item = dynamic_cast<OptionItemObject*>(child.get());
            if (item && item->radioButton() && mButtonGroup.id(item->radioButton()) != -1)
                found.emplace_back(item->handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return found;
}

void OptionButtonObject::ensureIndex() {
    if (mIndexValid)
        return;
    mIndexValid = true;
    ++mIndexBuilds;
    mIdToIndex.clear();
    mIndexToId.clear();
    std::int64_t n = 0;
    for (const Reference::Local<OptionItemObject>& item : items()) {
        const std::int64_t id = mButtonGroup.id(item->radioButton());
        mIdToIndex.insert(id, n);
        mIndexToId.insert(n, id);
        ++n;
    }
}

std::int64_t OptionButtonObject::value() {
    const int id = mButtonGroup.checkedId();
    if (id == -1)
        return -1;
    ensureIndex();
    return mIdToIndex.value(id, -1);
}

void OptionButtonObject::setValue(std::int64_t value) {
    if (value < -1)
        throw exceptions::Core::General_InvalidValue();
    ensureIndex();
    const std::int64_t id = mIndexToId.value(value, -1);
    if (id != -1) {
        QAbstractButton* button = mButtonGroup.button(int(id));
        JEX_ASSERT(button);
        button->setChecked(true);
        return;
    }
    QAbstractButton* checked = mButtonGroup.checkedButton();
    if (!checked)
        return;
    // Exclusivity comes back also when an item's handler throws.
    struct Exclusive {
        QButtonGroup& group;
        ~Exclusive() { group.setExclusive(true); }
    } restore{mButtonGroup};
    mButtonGroup.setExclusive(false);
    checked->setChecked(false);
}

bool OptionButtonObject::setSelect(std::int64_t id, bool select) {
    ensureIndex();
    const std::int64_t target = mIdToIndex.value(id, -1);
    bool targetDeselected = false;
    bool becameSelected = false;
    bool anotherSelected = false;
    Reference::Local<OptionItemObject> touched;
    std::int64_t i = 0;
    for (const Reference::Local<OptionItemObject>& item : items()) {
        const bool selected = item->isSelected();
        if (i != target) {
            item->setSelected(false);
            if (!select && selected)
                anotherSelected = true;
        } else if (select) {
            if (!selected) {
                item->setSelected(true);
                becameSelected = true;
                touched = item;
            }
        } else if (selected) {
            targetDeselected = true;
            item->setSelected(false);
        }
        ++i;
    }
    if (targetDeselected ? !anotherSelected : becameSelected)
        notifyChange(sym(u"value"));
    if (touched)
        IJEXObject::sendEvent(LocalReference(touched), sym(u"Touch"), {}, nullptr);
    return true;
}

void OptionButtonObject::setFont(const QFont& font) {
    ChoiceGroupObject::setFont(font);
    for (const Reference::Local<OptionItemObject>& item : items())
        item->setFont(font);
}

// Before any selection, the first item that does not skip Tab focus can be reached by Tab.
void OptionButtonObject::onSyncing(bool& heavy) {
    const bool first = isBeforeFirstSync();
    ChoiceGroupObject::onSyncing(heavy);
    if (!first || mButtonGroup.checkedButton())
        return;
    QHash<QAbstractButton*, Reference::Local<OptionItemObject>> itemOf;
    for (const Reference::Local<OptionItemObject>& item : items())
        itemOf.insert(item->radioButton(), item);
    for (QAbstractButton* button : mButtonGroup.buttons()) {
        const Reference::Local<OptionItemObject> item = itemOf.value(button);
        if (item && !item->skipTabFocus()) {
            OptionItemObject::setTabFocus(*button, true);
            break;
        }
    }
}

void OptionButtonObject::onCloning(IJEXObject& clone) const {
    ChoiceGroupObject::onCloning(clone);
    JEX_ASSERT(dynamic_cast<OptionButtonObject*>(&clone));
}


} // namespace jex::objects::ui
