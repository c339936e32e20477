// The list view's column header: its declaration and bindings, the setters with their notify
// and sync flags, and cloning without the list view.

#include <jex_compat/objects/list_view_header_object.h>

#include <jex_compat/objects/list_view_object.h>

#include "objects/list_view_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::compatible {

using core::sym;
namespace lv = list_view;

ListViewHeaderObject::ListViewHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
}

ListViewHeaderObject::~ListViewHeaderObject() = default;

const ClassSpec& ListViewHeaderObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(lv::kApi), lv::className(u"JEX::Compatible::V51::Extension4::ListViewHeader"),
        lv::className(u"JEX::Common::Core::Object"), {lv::className(u"JEX::Compatible::V51::System::NetObject")},
        ClassFeature::Cloneable, {}, {}, {}, {}, {},
        {lv::property(u"colHorzAlign", u"int", lv::range(0, 3)), lv::property(u"horizontalAlign", u"int", lv::range(0, 3)),
         lv::property(u"title", u"native_str"), lv::property(u"value", u"_prim"), lv::property(u"visible", u"bool"),
         lv::property(u"width", u"int", lv::range(0, 32767))},
        {}, {}, sym(u"value"), {});
    return spec;
}

struct ListViewHeaderBinding {
    static ListViewHeaderObject& of(IJEXObject* o) { return *static_cast<ListViewHeaderObject*>(o); }

    // A script write: stored, and the list view told, without a notification.
    template <class T, class V>
    static void store(IJEXObject* o, T ListViewHeaderObject::*field, V value) {
        of(o).*field = T(std::move(value));
        of(o).notifyHeaderChanged();
    }
};

std::unique_ptr<Class> ListViewHeaderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ListViewHeaderObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    using B = ListViewHeaderBinding;
    using H = ListViewHeaderObject;
    cls->registerMemberProperty(
        sym(u"colHorzAlign"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mColHorzAlign); },
        [](IJEXObject* o, Variant&& v) { B::store(o, &H::mColHorzAlign, v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"horizontalAlign"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mHorizontalAlign); },
        [](IJEXObject* o, Variant&& v) { B::store(o, &H::mHorizontalAlign, v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"title"), lv::kApi, [](IJEXObject* o) { return Variant(Primitive::NativeString(B::of(o).title())); },
        [](IJEXObject* o, Variant&& v) { B::of(o).setTitle(v.toNativeString(), false, true); },
        TypeInfo::NativeString(false), N);
    cls->registerMemberProperty(
        sym(u"value"), lv::kApi, [](IJEXObject* o) { return Variant(B::of(o).mValue); },
        [](IJEXObject* o, Variant&& v) { B::store(o, &H::mValue, B::of(o).variantToSubtype(v)); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"visible"), lv::kApi, [](IJEXObject* o) { return lv::boolean(B::of(o).mVisible); },
        [](IJEXObject* o, Variant&& v) { B::store(o, &H::mVisible, v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"width"), lv::kApi, [](IJEXObject* o) { return lv::integer(B::of(o).mWidth); },
        [](IJEXObject* o, Variant&& v) { B::store(o, &H::mWidth, std::int64_t(v.toInteger())); },
        TypeInfo::Integer(false), N);
    return cls;
}

template <class T>
void ListViewHeaderObject::change(T& field, T value, const char16_t* property, bool notify, bool sync) {
    const bool changed = !(field == value);
    field = std::move(value);
    if (notify && changed)
        notifyChange(symbol_t(string_t(property)));
    if (sync)
        notifyHeaderChanged();
}

void ListViewHeaderObject::setColHorzAlign(constants::CompatListHAlign align, bool notify, bool sync) {
    change(mColHorzAlign, align, u"colHorzAlign", notify, sync);
}

void ListViewHeaderObject::setHorizontalAlign(constants::CompatListHAlign align, bool notify, bool sync) {
    change(mHorizontalAlign, align, u"horizontalAlign", notify, sync);
}

void ListViewHeaderObject::setTitle(const std::string& title, bool notify, bool sync) {
    mText = Primitive::NativeString(title).toQString();
    change(mTitle, title, u"title", notify, sync);
}

void ListViewHeaderObject::setValue(Primitive value, bool notify, bool sync) {
    change(mValue, std::move(value), u"value", notify, sync);
}

void ListViewHeaderObject::setVisible(bool visible, bool notify, bool sync) {
    change(mVisible, visible, u"visible", notify, sync);
}

void ListViewHeaderObject::setWidth(std::int64_t width, bool notify, bool sync) {
    change(mWidth, width, u"width", notify, sync);
}

void ListViewHeaderObject::setListView(const Reference::Local<IJEXObject>& listView) {
    mListView.assign(handleId(), listView ? listView->handleId() : Handle::Id());
}

void ListViewHeaderObject::notifyHeaderChanged() {
    const LocalReference target = mListView.toLocal();
    if (auto* view = dynamic_cast<ListViewObject*>(target.get()))
        view->regSyncHeaderChange();
}

void ListViewHeaderObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = static_cast<ListViewHeaderObject&>(clone);
    target.mColHorzAlign = mColHorzAlign;
    target.notifyHeaderChanged();
    target.mHorizontalAlign = mHorizontalAlign;
    target.notifyHeaderChanged();
    target.setTitle(mTitle, false, true);
    target.mValue = mValue;
    target.notifyHeaderChanged();
    target.mVisible = mVisible;
    target.notifyHeaderChanged();
    target.mWidth = mWidth;
    target.notifyHeaderChanged();
}

} // namespace jex::objects::compatible
