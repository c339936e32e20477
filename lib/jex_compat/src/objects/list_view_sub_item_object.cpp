// The list view's sub-item: its declaration and bindings, the setters that report every change
// to the list view above the parent item, and joining, leaving and cloning.

#include <jex_compat/objects/list_view_sub_item_object.h>

#include <jex_compat/objects/list_view_item_object.h>
#include <jex_compat/objects/list_view_object.h>

#include "objects/list_view_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <utility>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

ListViewSubItemObject::ListViewSubItemObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
    updateText();
    setBgColor(0);
    setFgColor(0);
}

ListViewSubItemObject::~ListViewSubItemObject() = default;

const ClassSpec& ListViewSubItemObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo::hidden(lv::kApi), lv::className(u"JEX::Compatible::V51::Extension4::ListViewSubItem"),
        lv::className(u"JEX::Common::Core::Object"), {lv::className(u"JEX::Compatible::V51::System::NetObject")},
        ClassFeature::Cloneable,
        {ParentRuleSet(Condition(), Rule(lv::className(u"JEX::Compatible::V51::Extension4::ListViewItem")))}, {}, {}, {},
        {},
        {lv::property(u"bgColor", u"int", lv::range(0, 116)), lv::property(u"fgColor", u"int", lv::range(0, 116)),
         lv::property(u"format", u"native_str"), lv::property(u"value", u"_prim")},
        {}, {lv::event(u"Clicked"), lv::event(u"DoubleClicked"), lv::event(u"RClicked")}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ListViewSubItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ListViewSubItemObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ListViewSubItemObject& { return *static_cast<ListViewSubItemObject*>(o); };
    cls->registerMemberProperty(
        sym(u"bgColor"), lv::kApi, [of](IJEXObject* o) { return lv::integer(of(o).bgColor()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setBgColor(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"fgColor"), lv::kApi, [of](IJEXObject* o) { return lv::integer(of(o).fgColor()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFgColor(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"format"), lv::kApi, [of](IJEXObject* o) { return Variant(Primitive::NativeString(of(o).format())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFormat(v.toNativeString()); }, TypeInfo::NativeString(false), N);
    cls->registerMemberProperty(
        sym(u"value"), lv::kApi, [of](IJEXObject* o) { return Variant(of(o).value()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(of(o).variantToSubtype(v)); }, TypeInfo::Unspecified(), N);
    return cls;
}

ListViewObject* ListViewSubItemObject::listView() const {
    const LocalReference parent = getParent();
    auto* item = dynamic_cast<ListViewItemObject*>(parent.get());
    if (!item)
        return nullptr;
    const LocalReference view = item->getParent();
    return dynamic_cast<ListViewObject*>(view.get());
}

void ListViewSubItemObject::setBgColor(std::int64_t color) {
    mBgColor = color;
    mBgQColor = lv::tableColor(context(), color);
    notifyDataChanged();
}

void ListViewSubItemObject::setFgColor(std::int64_t color) {
    mFgColor = color;
    mFgQColor = lv::tableColor(context(), color);
    notifyDataChanged();
}

void ListViewSubItemObject::setFormat(const std::string& format) {
    mFormat = format;
    updateText();
    notifyDataChanged();
}

void ListViewSubItemObject::setValue(Primitive value) {
    mValue = std::move(value);
    updateText();
    notifyDataChanged();
}

void ListViewSubItemObject::updateText() {
    mText = ListViewObject::formatText(context(), subType(), mValue, mFormat);
}

void ListViewSubItemObject::notifyDataChanged() {
    if (ListViewObject* view = listView())
        view->regSyncSubDataChange();
}

void ListViewSubItemObject::onLinked() {
    core::Object::onLinked();
    if (ListViewObject* view = listView())
        view->needUpdateSubItems();
}

void ListViewSubItemObject::onUnlinking() {
    if (ListViewObject* view = listView())
        view->needUpdateSubItems();
    builtin::SimpleObject::onUnlinking();
}

void ListViewSubItemObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = static_cast<ListViewSubItemObject&>(clone);
    target.setBgColor(mBgColor);
    target.setFgColor(mFgColor);
    target.setFormat(mFormat);
    target.setValue(mValue);
}

} // namespace jex::objects::compatible
