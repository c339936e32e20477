// The abstract item classes of the grid's template: FlexItem (width and title) and FlexData
// (the settings new cells start from, pushed to the existing cells of the column), their
// declarations, the link hooks that keep the layout nodes in the objects' tree order and tell
// the view about new and removed columns.

#include <jex_ui/objects/flex_item_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/border_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/flex_view_object.h>

#include "flex_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <any>

namespace jex::objects::ui {

std::unique_ptr<FlexCell> FlexItemNode::createCell() const {
    std::unique_ptr<FlexCell> cell = FlexTemplateItem::createCell();
    if (cell) {
        cell->loadProperties(mOwner.context(), mOwner);
        cell->dirty = false;
    }
    return cell;
}

EnumSpec flexColorNameEnum() {
    return flexEnum(u"ColorName", EnumType::Enum,
                    {{u"Color.STD", 0},
                     {u"Color.BLACK", 0xFF000000},
                     {u"Color.WHITE", 0xFFFFFFFF},
                     {u"Color.DGRAY", 0xFF808080},
                     {u"Color.LGRAY", 0xFFC0C0C0},
                     {u"Color.DRED", 0xFF800000},
                     {u"Color.RED", 0xFFFF0000},
                     {u"Color.DYELLOW", 0xFF808000},
                     {u"Color.YELLOW", 0xFFFFFF00},
                     {u"Color.DGREEN", 0xFF008000},
                     {u"Color.GREEN", 0xFF00FF00},
                     {u"Color.DCYAN", 0xFF008080},
                     {u"Color.CYAN", 0xFF00FFFF},
                     {u"Color.DBLUE", 0xFF000080},
                     {u"Color.BLUE", 0xFF0000FF},
                     {u"Color.DMAGENTA", 0xFF800080},
                     {u"Color.MAGENTA", 0xFFFF00FF},
                     {u"Color.TRANSPARENT", 0x00FFFFFF}});
}

namespace {

// The item objects among a container's children, in child order (array elements in index
// order), as nodes.
std::vector<FlexTemplateItem*> flexItemNodesOf(const IJEXObject& container) {
    std::vector<FlexTemplateItem*> nodes;
    container.enumChildren(
        [&](const Reference::Local<IJEXObject>& child) {
            if (auto* item = dynamic_cast<FlexItemObject*>(child.get()))
                nodes.push_back(&item->node());
            return true;
        },
        IJEXObject::EnumChildrenMode(3));
    return nodes;
}

Variant flexColourObject(ActorContext& context, const QColor& colour) {
    return Variant(ColorObject::fromQColor(context, colour));
}

} // namespace

// Refuses what the layout cannot show, by the container's node.
void flexCheckChild(const FlexTemplateItem& container, const Reference::Local<IJEXObject>& child) {
    const auto* item = dynamic_cast<const FlexItemObject*>(child.get());
    if (!item)
        return;
    switch (container.validateLinkeableChild(item->node())) {
    case FlexLinkRefusal::None:
        return;
    case FlexLinkRefusal::InvalidLayout:
        throw exceptions::UI::FlexView::General_InvalidLayout(string_t(QString::fromLatin1(item->node().className())));
    case FlexLinkRefusal::MultipleIndentLabel:
        throw exceptions::SYS::ObjectAccess_UnsupportedMultipleObject(className(u"JEX::Common::UI::FlexRecord"),
                                                                     string_t(u"FlexIndentLabel"), 2);
    }
}

bool flexItemHasProperty(const FlexTemplateItem& item, const symbol_t& name) {
    auto& object = flexObjectOf<core::Object>(&item);
    return bool(object.cls().findMemberProperty(&object, name));
}

// --- FlexItem ---

FlexItemObject::FlexItemObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind)
    : core::Object(context, cls, name), mNode(kind, *this) {
    mNode.name = name.str().q_str();
    mNode.itemId = handleId();
}

FlexItemObject::~FlexItemObject() {
    mNode.setChildren({});
    if (FlexTemplateItem* parent = mNode.parent())
        parent->remove(&mNode);
}

const ClassSpec& FlexItemObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::FlexItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable | ClassFeature::Abstract,
        {ParentRuleSet(Condition::isNotArray(), {Rule(className(u"JEX::Common::UI::FlexRecord")),
                                                 Rule(className(u"JEX::Common::UI::FlexColumnSet")),
                                                 Rule(className(u"JEX::Common::UI::FlexRowSet"))}),
         ParentRuleSet(Condition::isArray())},
        {},
        {flexEnum(u"Marker", EnumType::Enum, {{u"MARKER_UP", 1}, {u"MARKER_DOWN", 2}}),
         flexEnum(u"HorizontalAlign", EnumType::Enum,
                  {{u"ALIGN_STD", 0}, {u"ALIGN_LEFT", 1}, {u"ALIGN_CENTER", 2}, {u"ALIGN_RIGHT", 3}}),
         flexEnum(u"VerticalAlign", EnumType::Enum,
                  {{u"ALIGN_STD", 0}, {u"ALIGN_TOP", 1}, {u"ALIGN_MIDDLE", 2}, {u"ALIGN_BOTTOM", 3}}),
         flexColorNameEnum()},
        {}, {},
        {
            flexProperty(ApiInfo(1), u"title", RW, u"str"),
            flexProperty(ApiInfo(1), u"titleBgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"titleFgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"titleHorzAlign", RW, u"int", flexRange(0, 3), u"HorizontalAlign"),
            flexProperty(ApiInfo(1), u"titleMarker", RW, u"int", flexRange(0, 2), u"Marker"),
            flexProperty(ApiInfo(1), u"titleResize", RW, u"bool"),
            flexProperty(ApiInfo(1), u"titleRows", RW, u"int", Validator::Length()),
            flexProperty(ApiInfo(1), u"titleVertAlign", RW, u"int", flexRange(0, 3), u"VerticalAlign"),
            flexProperty(ApiInfo(1), u"titleVisible", RW, u"bool"),
            flexProperty(ApiInfo(1), u"width", RW, u"int", Validator::Length()),
        },
        {}, {flexEvent(u"TitleDClicked"), flexEvent(u"TitleLClicked"), flexEvent(u"TitleRClicked")}, symbol_t(),
        {{className(u"ide.parent.allow"),
          std::any(std::vector<qname_t>{className(u"JEX::Common::UI::FlexRecord"),
                                        className(u"JEX::Common::UI::FlexColumnSet"),
                                        className(u"JEX::Common::UI::FlexRowSet")})}});
    return spec;
}

std::unique_ptr<Class> FlexItemObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using T = FlexItemObject;
    flexBind<T>(
        *cls, u"title", TypeInfo::String(false), [](T& o) { return flexStr(o.mTitle); },
        [](T& o, Variant&& v) {
            o.mTitle = v.toString();
            if (o.context().isCompatMode())
                o.mNode.titleVisible = o.mTitle.q_str() != QStringLiteral("null");
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleBgColor", TypeInfo::Unspecified(),
        [](T& o) { return flexColourObject(o.context(), o.mTitleBgColor); },
        [](T& o, Variant&& v) {
            o.mTitleBgColor = ColorObject::convertToQColor(v);
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleFgColor", TypeInfo::Unspecified(),
        [](T& o) { return flexColourObject(o.context(), o.mTitleFgColor); },
        [](T& o, Variant&& v) {
            o.mTitleFgColor = ColorObject::convertToQColor(v);
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleHorzAlign", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mTitleHorzAlign); },
        [](T& o, Variant&& v) {
            o.mTitleHorzAlign = v.toInteger();
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleMarker", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mTitleMarker); },
        [](T& o, Variant&& v) {
            o.mTitleMarker = v.toInteger();
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleResize", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mTitleResize); },
        [](T& o, Variant&& v) {
            o.mTitleResize = v.toBoolean();
            o.mNode.lockFlags = o.mTitleResize ? (o.mNode.lockFlags & ~LockWidth) : (o.mNode.lockFlags | LockWidth);
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleRows", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mNode.titleRows); },
        [](T& o, Variant&& v) {
            o.mNode.titleRows = std::int32_t(v.toInteger());
            o.relayoutView();
        });
    flexBind<T>(
        *cls, u"titleVertAlign", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mTitleVertAlign); },
        [](T& o, Variant&& v) {
            o.mTitleVertAlign = v.toInteger();
            o.repaintView();
        });
    flexBind<T>(
        *cls, u"titleVisible", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mNode.titleVisible); },
        [](T& o, Variant&& v) {
            o.mNode.titleVisible = v.toBoolean();
            o.relayoutView();
        });
    flexBind<T>(
        *cls, u"width", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mNode.width); },
        [](T& o, Variant&& v) {
            o.mNode.width = std::int32_t(v.toInteger());
            if (const Reference::Local<FlexViewObject> view = o.findView()) {
                view->regScrollInfo();
                view->regRelayout();
            }
        });
    return cls;
}

Reference::Local<FlexViewObject> FlexItemObject::findView() const {
    for (LocalReference p = getParent(); p; p = p->getParent())
        if (p->cls().inheritsFrom(FlexViewObject::spec()))
            return p.cast<FlexViewObject>();
    return {};
}

Reference::Local<IJEXObject> FlexItemObject::findRecord() const {
    for (LocalReference p = getParent(); p; p = p->getParent())
        if (p->cls().inheritsFrom(FlexRecordObject::spec()))
            return p;
    return {};
}

void FlexItemObject::invalidateLayout() const {
    repaintView();
}

void FlexItemObject::repaintView() const {
    if (const Reference::Local<FlexViewObject> view = findView())
        view->invalidate();
}

void FlexItemObject::relayoutView() const {
    if (const Reference::Local<FlexViewObject> view = findView())
        view->regRelayout();
}

void FlexItemObject::refreshNodeChildren() {
    mNode.setChildren(flexItemNodesOf(*this));
}

void FlexItemObject::onLinked() {
    core::Object::onLinked();
    // The object takes its name when it is linked; cells carry it.
    mNode.name = name().str().q_str();
    const LocalReference parent = getParent();
    if (auto* set = dynamic_cast<FlexItemObject*>(parent.get()))
        set->refreshNodeChildren();
    else if (auto* record = dynamic_cast<FlexRecordObject*>(parent.get()))
        record->refreshNodeChildren();
    if (const Reference::Local<FlexViewObject> view = findView()) {
        mNode.deleted = false;
        view->insertCol(self());
    }
}

void FlexItemObject::onUnlinking() {
    core::Object::onUnlinking();
    mNode.deleted = true;
    if (const Reference::Local<FlexViewObject> view = findView())
        view->deleteCol(self());
    // The node leaves its container once the view has taken the item's cells out.
    if (FlexTemplateItem* parent = mNode.parent())
        parent->remove(&mNode);
}

void FlexItemObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& c = static_cast<FlexItemObject&>(clone);
    c.mTitle = mTitle;
    c.mTitleBgColor = mTitleBgColor;
    c.mTitleFgColor = mTitleFgColor;
    c.mTitleMarker = mTitleMarker;
    c.mTitleResize = mTitleResize;
    c.mNode.lockFlags = std::uint8_t((c.mNode.lockFlags & ~LockWidth) | (mNode.lockFlags & LockWidth));
    c.mNode.titleRows = mNode.titleRows;
    c.mTitleHorzAlign = mTitleHorzAlign;
    c.mTitleVertAlign = mTitleVertAlign;
    c.mNode.titleVisible = mNode.titleVisible;
    c.mNode.width = mNode.width;
}

void FlexItemObject::validateLinkeableChild(const LocalReference& child, const symbol_t& name) const {
    core::Object::validateLinkeableChild(child, name);
    if (mNode.isSet())
        flexCheckChild(mNode, child);
}

// --- FlexData ---

FlexDataObject::FlexDataObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind)
    : FlexItemObject(context, cls, name, kind) {
    mValue = variantToSubtype(Variant(Primitive::String(string_t())));
}

FlexDataObject::~FlexDataObject() = default;

const ClassSpec& FlexDataObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::FlexData"), className(u"JEX::Common::UI::FlexItem"), {},
        ClassFeature::Cloneable | ClassFeature::Abstract,
        {flexEnum(u"BorderType", EnumType::Enum,
                  {{u"BORDER_NONE", -1},
                   {u"BORDER_SUNKEN", 0},
                   {u"BORDER_RISED", 1},
                   {u"BORDER_ETCHED", 2},
                   {u"BORDER_BUMP", 3},
                   {u"BORDER_GRAYFRAME", 4},
                   {u"BORDER_SOFT", 5},
                   {u"BORDER_SOFTETCHED", 6},
                   {u"BORDER_SOFTBUMP", 7},
                   {u"BORDER_PLANE", 8},
                   {u"BORDER_DASH", 9},
                   {u"BORDER_DOT", 10},
                   {u"BORDER_FLATSUNKEN", 11},
                   {u"BORDER_FLATRISED", 12}})},
        {}, {},
        {
            flexProperty(ApiInfo(1), u"bgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"data", RW, u"str"),
            flexProperty(ApiInfo(1), u"fgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"format", RW, u"str"),
            flexProperty(ApiInfo(1), u"horizontalAlign", RW, u"int", flexRange(0, 3), u"HorizontalAlign"),
            flexProperty(ApiInfo(1), u"skipDataColumn", RW, u"bool"),
            flexProperty(ApiInfo(1), u"toolTip", RW, u"str"),
            flexProperty(ApiInfo(1), u"value", RW, u"_prim"),
            flexProperty(ApiInfo(1), u"verticalAlign", RW, u"int", flexRange(0, 3), u"VerticalAlign"),
            flexProperty(ApiInfo(1), u"border", kFlexRWRaw, u"Border", {}, u"BorderType"),
            flexProperty(ApiInfo::hidden(1), u"<bgColor>", PropertyModifier::Readable, u"int"),
            flexProperty(ApiInfo::hidden(1), u"<fgColor>", PropertyModifier::Readable, u"int"),
        },
        {}, {}, sym(u"value"), {{className(u"ide.hassubtype"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> FlexDataObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using T = FlexDataObject;
    const auto colour = [](QColor T::*field, const char16_t* name) {
        return [field, name](T& o, Variant&& v) {
            o.*field = ColorObject::convertToQColor(v);
            o.pushToCells(name, o.colourValue(o.*field));
        };
    };
    flexBind<T>(
        *cls, u"bgColor", TypeInfo::Unspecified(), [](T& o) { return o.colourValue(o.mBgColor); },
        colour(&T::mBgColor, u"bgColor"));
    flexBind<T>(
        *cls, u"data", TypeInfo::String(false), [](T& o) { return flexStr(o.mData); },
        [](T& o, Variant&& v) {
            o.mData = v.toString();
            o.pushToCells(u"data", Variant(flexStr(o.mData)));
        });
    flexBind<T>(
        *cls, u"fgColor", TypeInfo::Unspecified(), [](T& o) { return o.colourValue(o.mFgColor); },
        colour(&T::mFgColor, u"fgColor"));
    flexBind<T>(
        *cls, u"format", TypeInfo::String(false), [](T& o) { return flexStr(o.mFormat); },
        [](T& o, Variant&& v) {
            o.mFormat = v.toString();
            o.pushToCells(u"format", Variant(flexStr(o.mFormat)));
        });
    flexBind<T>(
        *cls, u"horizontalAlign", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mHorizontalAlign); },
        [](T& o, Variant&& v) {
            o.mHorizontalAlign = v.toInteger();
            o.pushToCells(u"horizontalAlign", Variant(flexInt(o.mHorizontalAlign)));
        });
    flexBind<T>(
        *cls, u"skipDataColumn", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mNode.skipDataColumn); },
        [](T& o, Variant&& v) {
            o.mNode.skipDataColumn = v.toBoolean();
            if (const Reference::Local<FlexViewObject> view = o.findView())
                view->updateDataColumnList();
        });
    flexBind<T>(
        *cls, u"toolTip", TypeInfo::String(false), [](T& o) { return flexStr(o.mToolTip); },
        [](T& o, Variant&& v) {
            o.mToolTip = v.toString();
            o.pushToCells(u"toolTip", Variant(flexStr(o.mToolTip)));
        });
    flexBind<T>(
        *cls, u"value", TypeInfo::Unspecified(), [](T& o) { return o.mValue; },
        [](T& o, Variant&& v) {
            o.mValue = v.toPrimitive();
            o.pushToCells(u"value", Variant(o.mValue));
        });
    flexBind<T>(
        *cls, u"verticalAlign", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mVerticalAlign); },
        [](T& o, Variant&& v) {
            o.mVerticalAlign = v.toInteger();
            o.pushToCells(u"verticalAlign", Variant(flexInt(o.mVerticalAlign)));
        });
    flexBind<T>(
        *cls, u"border", TypeInfo::Unspecified(), [](T& o) { return BorderObject::fromBorderInfo(o.context(), o.mBorder); },
        [](T& o, Variant&& v) {
            BorderInfo border;
            std::int64_t kind = 0;
            if (DisplayObject::variantToBorder(o, sym(u"border"), v, &border, &kind)) {
                o.mBorder = border;
                o.mBorderSet = true;
            } else if (kind == DisplayObject::kBorderStandard) {
                o.mBorder = BorderInfo();
                o.mBorderSet = false;
            } else {
                o.mBorder = DisplayObject::borderTypeToBorderInfo(o.context(), kind);
                o.mBorderSet = true;
            }
            o.regSync();
        });
    const auto argb = [](const QColor& c) { return flexInt(c.isValid() ? std::int64_t(std::uint32_t(c.rgba())) : 0); };
    flexBindReadOnly<T>(*cls, u"<bgColor>", TypeInfo::Integer(false), [argb](T& o) { return argb(o.mBgColor); });
    flexBindReadOnly<T>(*cls, u"<fgColor>", TypeInfo::Integer(false), [argb](T& o) { return argb(o.mFgColor); });
    return cls;
}

Variant FlexDataObject::colourValue(const QColor& colour) const {
    return flexColourObject(context(), colour);
}

void FlexDataObject::pushToCells(const char16_t* name, const Variant& value) {
    if (const Reference::Local<FlexViewObject> view = findView())
        view->setColumnProp(self(), symbol_t(string_t(name)), value);
    regSync();
}

void FlexDataObject::drawBkgnd(FlexViewRenderer&, const FlexDrawInfo&) const {}

void FlexDataObject::drawCell(FlexViewRenderer&, const FlexDrawInfo&) const {}

void FlexDataObject::onSyncing(bool& heavy) {
    core::Object::onSyncing(heavy);
    repaintView();
}

void FlexDataObject::onCloning(IJEXObject& clone) const {
    FlexItemObject::onCloning(clone);
    auto& c = static_cast<FlexDataObject&>(clone);
    c.mBgColor = mBgColor;
    c.mData = mData;
    c.mFgColor = mFgColor;
    c.mFormat = mFormat;
    c.mHorizontalAlign = mHorizontalAlign;
    c.mToolTip = mToolTip;
    c.mValue = mValue;
    c.mVerticalAlign = mVerticalAlign;
    c.mNode.skipDataColumn = mNode.skipDataColumn;
    c.mBorder = mBorder;
    c.mBorderSet = mBorderSet;
}

} // namespace jex::objects::ui
