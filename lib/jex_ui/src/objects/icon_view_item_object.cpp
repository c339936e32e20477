// The IconViewItem: its declaration, its model item with the object's handle, the properties
// that read and write the model item and the view's selection, joining and leaving a view,
// and cloning.

#include <jex_ui/objects/icon_view_item_object.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/icon_view_object.h>
#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QApplication>
#include <QByteArray>
#include <QStyle>

#include <any>
#include <cstring>
#include <type_traits>

namespace jex::objects::ui {

static_assert(std::is_trivially_copyable_v<Handle::Id>, "the model item keeps the handle as its bytes");
static_assert(QStyle::SP_FileIcon == 25, "a new item shows the style's file icon");

IconViewItemObject::IconViewItemObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name), mItem(std::make_unique<QStandardItem>()) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
    mItem->setCheckable(false);
    mItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
                    Qt::ItemIsEnabled);
    mItem->setIcon(QIcon(QApplication::style()->standardPixmap(QStyle::SP_FileIcon, nullptr, nullptr)));
    mItem->setText(QString());
    storeHandle();
}

// Objects go in any order when an actor ends: a model still holding the item lets it go first.
IconViewItemObject::~IconViewItemObject() {
    if (mItem && mItem->model())
        mItem->model()->takeRow(mItem->row());
}

const ClassSpec& IconViewItemObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier AsIs = RW | PropertyModifier::DisableSetterTypeCast;
    const auto event = [](const char16_t* name) { return EventSpec(ApiInfo(1), symbol_t(string_t(name)), EventModel::Send); };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::IconViewItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::IconView"))})}, {}, {},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"icon", AsIs, u"Image ?"),
            declareProperty(ApiInfo(1), u"title", RW, u"str"),
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(1), u"checked", RW, u"bool"),
            declareProperty(ApiInfo(1), u"toolTip", RW, u"str"),
            declareProperty(ApiInfo(1), u"owner", PropertyModifier::Readable, u"JEX::Common::UI::IconView ?"),
        },
        {},
        {event(u"Touch"), event(u"Clicked"), event(u"LButtonUp"), event(u"DoubleClicked"), event(u"RClicked"),
         event(u"RButtonUp"), event(u"EndLabelEdit"), event(u"CheckChanged")},
        sym(u"value"),
        {
            {className(u"ide.parent.allow"), std::any(className(u"JEX::Common::UI::IconView"))},
            {className(u"ide.naming.allow"), std::any(true)},
            {className(u"ide.hassubtype"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> IconViewItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<IconViewItemObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> IconViewItemObject& { return *static_cast<IconViewItemObject*>(o); };
    const auto text = [](const QString& s) { return Variant(Primitive::String(string_t(s))); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(of(o).mValue); },
        [of](IJEXObject* o, Variant&& v) { of(o).mValue = of(o).variantToSubtype(v); }, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"icon"), 1,
        [of](IJEXObject* o) {
            const QIcon icon = of(o).mItem->icon();
            if (icon.isNull())
                return Variant();
            return Variant(ImageObject::fromQPixmap(o->context(), icon.pixmap(of(o).getIconSize())));
        },
        [of](IJEXObject* o, Variant&& v) { of(o).setIcon(std::move(v)); }, TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"title"), 1, [of, text](IJEXObject* o) { return text(of(o).mItem->text()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setTitle(v.toQString()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"selected"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).selected())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelected(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"checked"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).checked())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setChecked(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"toolTip"), 1, [of, text](IJEXObject* o) { return text(of(o).toolTip()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToolTip(v.toQString()); }, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"owner"), 1,
        [of](IJEXObject* o) {
            IconViewObject* view = of(o).iconView();
            return view ? Variant(LocalReference(view->handleId())) : Variant(LocalReference());
        },
        {}, TypeInfo::Unspecified(), N);
    return cls;
}

void IconViewItemObject::storeHandle() {
    const Handle::Id id = handleId();
    mItem->setData(QByteArray(reinterpret_cast<const char*>(&id), int(sizeof(id))), kHandleRole);
}

Reference::Local<IconViewItemObject> IconViewItemObject::getJexObjectFromQt(const QStandardItem* item) {
    if (!item)
        return {};
    const QByteArray bytes = item->data(kHandleRole).toByteArray();
    if (bytes.size() < int(sizeof(Handle::Id)))
        return {};
    Handle::Id id;
    std::memcpy(static_cast<void*>(&id), bytes.constData(), sizeof(id));
    const LocalReference object(id);
    auto* found = dynamic_cast<IconViewItemObject*>(object.get());
    return found ? Reference::Local<IconViewItemObject>(found->handleId()) : Reference::Local<IconViewItemObject>();
}

QSize IconViewItemObject::getSizeLargest(const QList<QSize>& sizes) {
    QSize largest(0, 0);
    for (const QSize& size : sizes)
        if (largest.width() * largest.height() < size.width() * size.height())
            largest = size;
    return largest;
}

QSize IconViewItemObject::getIconSize() const {
    return getSizeLargest(mItem->icon().availableSizes());
}

IconViewObject* IconViewItemObject::iconView() const {
    const LocalReference parent = getParent();
    return parent ? dynamic_cast<IconViewObject*>(parent.get()) : nullptr;
}

// --- properties ---

bool IconViewItemObject::checked() const {
    return mItem->isCheckable() && mItem->checkState() == Qt::Checked;
}

void IconViewItemObject::setChecked(bool checked) {
    if (mItem->isCheckable())
        mItem->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool IconViewItemObject::selected() const {
    IconViewObject* view = iconView();
    return view && view->getSelected(mItem.get());
}

void IconViewItemObject::setSelected(bool selected) {
    IconViewObject* view = iconView();
    if (!view)
        return;
    if (selected)
        view->selectItem(mItem.get());
    else
        view->deselectItem(mItem.get());
}

// Outside a view only the model item changes.
void IconViewItemObject::setTitle(const QString& title) {
    mItem->setText(title);
    if (IconViewObject* view = iconView())
        view->updateGridSize();
}

void IconViewItemObject::setIcon(Variant&& value) {
    const bool none = value.isNullReference();
    const Reference::Local<ImageObject> image = none ? Reference::Local<ImageObject>()
                                                     : DisplayObject::variantToImage(context(), std::move(value));
    mItem->setIcon(image && !image->getQPixmap().isNull() ? QIcon(image->getQPixmap()) : QIcon());
    if (IconViewObject* view = iconView())
        view->updateIconSize();
}

void IconViewItemObject::updateCheckbox() {
    if (IconViewObject* view = iconView())
        mItem->setCheckable(view->getDoesUseCheckBoxes());
}

// --- joining and leaving ---

void IconViewItemObject::onLinked() {
    core::Object::onLinked();
    IconViewObject* parent = iconView();
    JEX_ASSERT(parent);
    updateCheckbox();
    parent->itemLinked();
}

void IconViewItemObject::onUnlinking() {
    IconViewObject* parent = iconView();
    JEX_ASSERT(parent);
    parent->detatchItem(mItem.get());
    core::Object::onUnlinking();
}

void IconViewItemObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto& to = dynamic_cast<IconViewItemObject&>(target);
    to.mValue = mValue;
    auto item = std::make_unique<QStandardItem>();
    item->setText(mItem->text());
    item->setIcon(mItem->icon());
    item->setCheckable(mItem->isCheckable());
    if (mItem->isCheckable())
        item->setCheckState(mItem->checkState());
    item->setFlags(mItem->flags());
    item->setToolTip(mItem->toolTip());
    to.mItem = std::move(item);
    to.storeHandle();
}

} // namespace jex::objects::ui
