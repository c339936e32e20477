// The record under a view and the two sets that group items: their declarations, the child
// rules of the layout, and the record's height, background and stripes.

#include <jex_ui/objects/flex_item_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/flex_view_object.h>

#include "flex_declaration.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>

#include <any>

namespace jex::objects::ui {

namespace {

// Both sets declare nothing of their own.
ClassSpec flexSetSpec(const char16_t* name) {
    return ClassSpec(ApiInfo(1), className(name), className(u"JEX::Common::UI::FlexItem"), {},
                          ClassFeature::Cloneable, {}, {}, {}, {}, {}, {}, symbol_t(), {});
}

} // namespace

FlexRowSetObject::FlexRowSetObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexItemObject(context, cls, name, FlexItemKind::RowSet) {}

const ClassSpec& FlexRowSetObject::spec() {
    static const ClassSpec spec = flexSetSpec(u"JEX::Common::UI::FlexRowSet");
    return spec;
}

std::unique_ptr<Class> FlexRowSetObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexRowSetObject>::make(c, k, name));
        },
        {});
}

FlexColSetObject::FlexColSetObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexItemObject(context, cls, name, FlexItemKind::ColumnSet) {}

const ClassSpec& FlexColSetObject::spec() {
    static const ClassSpec spec = flexSetSpec(u"JEX::Common::UI::FlexColumnSet");
    return spec;
}

std::unique_ptr<Class> FlexColSetObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexColSetObject>::make(c, k, name));
        },
        {});
}

// --- FlexRecord ---

FlexRecordObject::FlexRecordObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name), mNode(FlexItemKind::Record, *this) {
    mNode.name = name.str().q_str();
    mNode.itemId = handleId();
}

FlexRecordObject::~FlexRecordObject() {
    mNode.setChildren({});
}

const ClassSpec& FlexRecordObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::FlexRecord"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::FlexView"))})}, {},
        {flexColorNameEnum()}, {}, {},
        {
            flexProperty(ApiInfo(1), u"bgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"height", RW, u"int", Validator::Length()),
            flexProperty(ApiInfo(1), u"stripedOpacity", RW, u"int", flexRange(0, 100)),
        },
        {}, {}, symbol_t(),
        {{className(u"ide.parent.allow"), std::any(std::vector<qname_t>{className(u"JEX::Common::UI::FlexView")})},
         {className(u"ide.naming.allow"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> FlexRecordObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexRecordObject>::make(c, k, name));
        },
        {});
    using T = FlexRecordObject;
    flexBind<T>(
        *cls, u"bgColor", TypeInfo::Unspecified(), [](T& o) { return Variant(ColorObject::fromQColor(o.context(), o.mBgColor)); },
        [](T& o, Variant&& v) {
            o.mBgColor = ColorObject::convertToQColor(v);
            if (const Reference::Local<FlexViewObject> view = o.parentView())
                view->invalidate();
        });
    flexBind<T>(
        *cls, u"height", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mHeight); },
        [](T& o, Variant&& v) { o.setHeight(v.toInteger()); });
    flexBind<T>(
        *cls, u"stripedOpacity", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mStripedOpacity); },
        [](T& o, Variant&& v) {
            o.mStripedOpacity = v.toInteger();
            if (const Reference::Local<FlexViewObject> view = o.parentView())
                view->invalidate();
        });
    return cls;
}

void FlexRecordObject::setHeight(std::int64_t height) {
    if (height < 0)
        throw exceptions::Core::General_InvalidValue();
    mHeight = height;
    if (const Reference::Local<FlexViewObject> view = parentView()) {
        view->regScrollInfo();
        view->grid().rowHeight = std::int32_t(height);
        view->regRelayout();
    }
}

Reference::Local<FlexViewObject> FlexRecordObject::parentView() const {
    const LocalReference parent = getParent();
    return parent && parent->cls().inheritsFrom(FlexViewObject::spec()) ? parent.cast<FlexViewObject>()
                                                                       : Reference::Local<FlexViewObject>();
}

void FlexRecordObject::refreshNodeChildren() {
    std::vector<FlexTemplateItem*> nodes;
    enumChildren(
        [&](const LocalReference& child) {
            if (auto* item = dynamic_cast<FlexItemObject*>(child.get()))
                nodes.push_back(&item->node());
            return true;
        },
        IJEXObject::EnumChildrenMode(3));
    mNode.setChildren(std::move(nodes));
}

void FlexRecordObject::onLinked() {
    core::Object::onLinked();
    if (const Reference::Local<FlexViewObject> view = parentView()) {
        // The view lays its rows out at the record's height.
        view->grid().rowHeight = std::int32_t(mHeight);
        view->invalidate();
    }
}

void FlexRecordObject::onUnlinking() {
    core::Object::onUnlinking();
    if (const Reference::Local<FlexViewObject> view = parentView())
        view->deleteRecord(self());
}

void FlexRecordObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& c = static_cast<FlexRecordObject&>(clone);
    c.mBgColor = mBgColor;
    c.mHeight = mHeight;
    c.mStripedOpacity = mStripedOpacity;
}

void FlexRecordObject::validateLinkeableChild(const LocalReference& child, const symbol_t& name) const {
    core::Object::validateLinkeableChild(child, name);
    flexCheckChild(mNode, child);
}

} // namespace jex::objects::ui
