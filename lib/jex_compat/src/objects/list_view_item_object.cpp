// The list view's item: its declaration and bindings, the setters with their notify and sync
// flags, and joining, leaving and cloning. Script writes store and tell the list view without
// a change notification; the list view writes the user's changes back with the notification.

#include <jex_compat/objects/list_view_item_object.h>

#include <jex_compat/objects/list_view_object.h>

#include "objects/list_view_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <utility>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

ListViewItemObject::ListViewItemObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
    updateText();
    storeBgColor(0);
    notifyDataChanged();
    storeFgColor(0);
    notifyDataChanged();
}

ListViewItemObject::~ListViewItemObject() = default;

const ClassSpec& ListViewItemObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo::hidden(lv::kApi), lv::className(u"JEX::Compatible::V51::Extension4::ListViewItem"),
        lv::className(u"JEX::Common::Core::Object"), {lv::className(u"JEX::Compatible::V51::System::NetObject")},
        ClassFeature::Cloneable,
        {ParentRuleSet(Condition(), Rule(lv::className(u"JEX::Compatible::V51::Extension4::ListView")))}, {}, {}, {}, {},
        {lv::property(u"bgColor", u"int", lv::range(0, 116)), lv::property(u"bold", u"bool"), lv::property(u"checked", u"bool"),
         lv::property(u"fgColor", u"int", lv::range(0, 116)), lv::property(u"format", u"native_str"), lv::property(u"icon", u"int"),
         lv::property(u"selected", u"bool"), lv::property(u"value", u"_prim")},
        {}, {lv::event(u"Clicked"), lv::event(u"DoubleClicked"), lv::event(u"RClicked"), lv::event(u"Touch")}, sym(u"value"), {});
    return spec;
}

struct ListViewItemBinding {
    static ListViewItemObject& of(IJEXObject* o) { return *static_cast<ListViewItemObject*>(o); }
};

std::unique_ptr<Class> ListViewItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ListViewItemObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    using B = ListViewItemBinding;
    cls->registerMemberProperty(
        sym(u"bgColor"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mBgColor); },
        [](IJEXObject* o, Variant&& v) {
            B::of(o).storeBgColor(v.toInteger());
            B::of(o).notifyDataChanged();
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"bold"), lv::kApi, [](IJEXObject* o) { return lv::boolean(B::of(o).mBold); },
        [](IJEXObject* o, Variant&& v) {
            B::of(o).mBold = v.toBoolean();
            B::of(o).notifyDataChanged();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"checked"), lv::kApi, [](IJEXObject* o) { return lv::boolean(B::of(o).mChecked); },
        [](IJEXObject* o, Variant&& v) {
            B::of(o).mChecked = v.toBoolean();
            B::of(o).notifyDataChanged();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"fgColor"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mFgColor); },
        [](IJEXObject* o, Variant&& v) {
            B::of(o).storeFgColor(v.toInteger());
            B::of(o).notifyDataChanged();
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"format"), lv::kApi, [](IJEXObject* o) { return Variant(Primitive::NativeString(B::of(o).format())); },
        [](IJEXObject* o, Variant&& v) { B::of(o).setFormat(v.toNativeString(), false, true); },
        TypeInfo::NativeString(false), N);
    cls->registerMemberProperty(
        sym(u"icon"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mIcon); },
        [](IJEXObject* o, Variant&& v) {
            B::of(o).mIcon = v.toInteger();
            B::of(o).mIconNamed = true;
            B::of(o).notifyDataChanged();
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"selected"), lv::kApi, [](IJEXObject* o) { return lv::boolean(B::of(o).mSelected); },
        [](IJEXObject* o, Variant&& v) {
            const bool selected = v.toBoolean();
            if (std::exchange(B::of(o).mSelected, selected) != selected)
                B::of(o).notifySelectedChanged();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"value"), lv::kApi, [](IJEXObject* o) { return Variant(B::of(o).mValue); },
        [](IJEXObject* o, Variant&& v) {
            ListViewItemObject& item = B::of(o);
            item.mValue = item.variantToSubtype(v);
            item.updateText();
            item.notifyDataChanged();
        },
        TypeInfo::Unspecified(), N);
    return cls;
}

ListViewObject* ListViewItemObject::listView() const {
    const LocalReference parent = getParent();
    return dynamic_cast<ListViewObject*>(parent.get());
}

void ListViewItemObject::storeBgColor(std::int64_t color) {
    mBgColor = color;
    mBgQColor = lv::tableColor(context(), color);
}

void ListViewItemObject::storeFgColor(std::int64_t color) {
    mFgColor = color;
    mFgQColor = lv::tableColor(context(), color);
}

void ListViewItemObject::report(bool changed, const char16_t* property, bool notify, bool sync) {
    if (notify && changed)
        notifyChange(symbol_t(string_t(property)));
    if (sync)
        notifyDataChanged();
}

void ListViewItemObject::setBgColor(std::int64_t color, bool notify, bool sync) {
    const bool changed = color != mBgColor;
    storeBgColor(color);
    report(changed, u"bgColor", notify, sync);
}

void ListViewItemObject::setFgColor(std::int64_t color, bool notify, bool sync) {
    const bool changed = color != mFgColor;
    storeFgColor(color);
    report(changed, u"fgColor", notify, sync);
}

void ListViewItemObject::setBold(bool bold, bool notify, bool sync) {
    report(std::exchange(mBold, bold) != bold, u"bold", notify, sync);
}

void ListViewItemObject::setChecked(bool checked, bool notify, bool sync) {
    report(std::exchange(mChecked, checked) != checked, u"checked", notify, sync);
}

void ListViewItemObject::setIcon(std::int64_t icon, bool notify, bool sync) {
    mIconNamed = true;
    report(std::exchange(mIcon, icon) != icon, u"icon", notify, sync);
}

void ListViewItemObject::setFormat(const std::string& format, bool notify, bool sync) {
    const bool changed = format != mFormat;
    mFormat = format;
    updateText();
    report(changed, u"format", notify, sync);
}

void ListViewItemObject::setValue(Primitive value, bool notify, bool sync) {
    const bool changed = value != mValue;
    mValue = std::move(value);
    updateText();
    report(changed, u"value", notify, sync);
}

void ListViewItemObject::setSelected(bool selected, bool notify, bool sync) {
    if (std::exchange(mSelected, selected) == selected)
        return;
    if (notify)
        notifyChange(sym(u"selected"));
    if (sync)
        notifySelectedChanged();
}

void ListViewItemObject::updateText() {
    mText = ListViewObject::formatText(context(), subType(), mValue, mFormat);
}

void ListViewItemObject::notifyDataChanged() {
    if (ListViewObject* view = listView())
        view->regSyncDataChange();
}

// An array element goes through the list view's setSelected, which applies the selection
// itself; asking for a selected change on top of it, as the list view's own summary of this
// member has it, would only apply it twice. Other items wait for the sync pass.
void ListViewItemObject::notifySelectedChanged() {
    if (ListViewObject* view = listView()) {
        if (isArrayElement()) {
            view->setSelected(getArrayElementIndex(), mSelected);
        } else {
            view->regSyncDataChange();
            view->regSyncSelectedChange(false);
        }
    }
    IJEXObject::sendEvent(LocalReference(self()), sym(u"Touch"), {}, nullptr);
}

void ListViewItemObject::onLinked() {
    core::Object::onLinked();
    if (ListViewObject* view = listView()) {
        if (isArrayElement() && mSelected)
            view->setSelected(getArrayElementIndex(), true);
        view->needUpdateItems();
        view->needUpdateSubItems();
    }
}

void ListViewItemObject::onUnlinking() {
    if (ListViewObject* view = listView()) {
        view->needUpdateItems();
        view->needUpdateSubItems();
    }
    builtin::SimpleObject::onUnlinking();
}

void ListViewItemObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = static_cast<ListViewItemObject&>(clone);
    target.storeBgColor(mBgColor);
    target.notifyDataChanged();
    target.mBold = mBold;
    target.notifyDataChanged();
    target.mChecked = mChecked;
    target.notifyDataChanged();
    target.storeFgColor(mFgColor);
    target.notifyDataChanged();
    target.setFormat(mFormat, false, true);
    target.mIcon = mIcon;
    target.mIconNamed = mIconNamed;
    target.notifyDataChanged();
    if (std::exchange(target.mSelected, mSelected) != mSelected)
        target.notifySelectedChanged();
    target.mValue = mValue;
    target.updateText();
    target.notifyDataChanged();
}

} // namespace jex::objects::compatible
