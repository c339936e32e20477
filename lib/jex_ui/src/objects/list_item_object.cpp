// The ListItem: its declaration and the properties that read and write its list box's row.

#include <jex_ui/objects/list_item_object.h>

#include <jex_ui/objects/list_box_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>

#include <any>
#include <typeinfo>

namespace jex::objects::ui {

ListItemObject::ListItemObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType), mSelected(false), mDeleted(false), mHasRow(false), mInBox(false) {}

ListItemObject::~ListItemObject() = default;

const ClassSpec& ListItemObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto event = [](const char16_t* name) { return EventSpec(ApiInfo(1), symbol_t(string_t(name)), EventModel::Send); };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ListItem"), className(u"JEX::Common::Core::Object"), {},
        // Its constructor is Object's, which does nothing without arguments: a long list made
        // item by item spares the call.
        ClassFeature::Cloneable | ClassFeature::NoNeedInitIfArgsIsEmpty,
        {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::ListBox"))})}, {}, {},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(1), u"title", RW, u"str"),
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"owner", PropertyModifier::Readable, u"JEX::Common::UI::ListBox ?"),
        },
        {},
        {event(u"Touch"), event(u"Clicked"), event(u"LButtonUp"), event(u"DoubleClicked"), event(u"RClicked"),
         event(u"RButtonUp")},
        sym(u"value"),
        {
            {className(u"ide.parent.allow"), std::any(className(u"JEX::Common::UI::ListBox"))},
            {className(u"ide.naming.allow"), std::any(true)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> ListItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ListItemObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ListItemObject& { return *static_cast<ListItemObject*>(o); };
    cls->registerMemberProperty(
        sym(u"selected"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).selectedInBox())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectedInBox(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"title"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(string_t(of(o).title()))); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTitle(v.toString().q_str()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(of(o).value()); },
        [of](IJEXObject* o, Variant&& v) {
            Primitive value = of(o).variantToSubtype(v);
            if (of(o).mValue)
                *of(o).mValue = std::move(value);
            else
                of(o).mValue = std::make_unique<Primitive>(std::move(value));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"owner"), 1,
        [of](IJEXObject* o) {
            ListBoxObject* box = of(o).listBox();
            return box ? Variant(LocalReference(box->handleId())) : Variant(LocalReference());
        },
        {}, TypeInfo::Unspecified(), N);
    return cls;
}

// The subtype of an item never changes, so its form of the empty text can wait for the first
// read: most items of a long list are given a value, or never asked for one.
Primitive ListItemObject::value() const {
    return mValue ? *mValue : variantToSubtype(Variant(Primitive::String(string_t())));
}

// Asked by every title and selection access. The class's parent rule admits list boxes alone,
// so the exact class is tried before the cast that a class derived from it needs.
ListBoxObject* ListItemObject::listBox() const {
    const LocalReference parent = getParent();
    IJEXObject* object = parent.get();
    if (!object)
        return nullptr;
    if (typeid(*object) == typeid(ListBoxObject))
        return static_cast<ListBoxObject*>(object);
    return dynamic_cast<ListBoxObject*>(object);
}

std::int64_t ListItemObject::getItemId() const {
    if (ListBoxObject* box = listBox())
        box->ensureRows();
    return mItemId;
}

void ListItemObject::setSelected(bool selected) {
    mSelected = selected;
    notifyChange(sym(u"selected"));
}

QString ListItemObject::title() const {
    return mInBox ? mTitle : QString();
}

// Only a row already made needs its box told; a new item's row reads the title when it is made.
void ListItemObject::setTitle(const QString& title) {
    if (!mInBox) {
        Log::w(LogType::Runtime, u"ListItem : 'title' への変更は破棄されました。 LitBoxに接続されていません。");
        return;
    }
    if (title == mTitle)
        return;
    mTitle = title;
    if (mHasRow)
        if (ListBoxObject* box = listBox())
            box->titleChanged(*this);
}

bool ListItemObject::selectedInBox() const {
    ListBoxObject* box = listBox();
    if (!box)
        return false;
    return box->isItemSelected(*this);
}

void ListItemObject::setSelectedInBox(bool selected) {
    ListBoxObject* box = listBox();
    if (!box) {
        Log::w(LogType::Runtime, u"ListItem : 'selected' への変更は破棄されました。 LitBoxに接続されていません。");
        return;
    }
    if (selected)
        box->selectItem(*this);
    else
        box->deselectItem(*this);
}

void ListItemObject::onLinked() {
    core::Object::onLinked();
    mDeleted = false;
    ListBoxObject* box = listBox();
    mInBox = box != nullptr;
    if (box)
        box->itemLinked(*this);
}

void ListItemObject::onUnlinking() {
    mDeleted = true;
    if (ListBoxObject* box = listBox())
        box->itemUnlinking(*this);
    mInBox = false;
    core::Object::onUnlinking();
}

void ListItemObject::boxGone() {
    mHasRow = false;
    mInBox = false;
}

} // namespace jex::objects::ui
