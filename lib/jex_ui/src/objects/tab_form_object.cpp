// The TabForm: its declaration, the tab data it hands to its tab frame and the size guard of
// the compatibility mode.

#include <jex_ui/objects/tab_form_object.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/tab_frame_object.h>

#include "base/ui_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/method.h>

#include <QVersionNumber>

#include <any>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kCompatExceptionClass = u"JEX::Compatible::V51::System::Exception";

} // namespace

TabFormObject::TabFormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SelectablePageFormObject(context, cls, subType, "TabForm") {}

TabFormObject::~TabFormObject() = default;

const ClassSpec& TabFormObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    constexpr PropertyModifier Gone = RW | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    const qname_t frame = className(u"JEX::Common::UI::TabFrame");
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::TabForm"), className(u"JEX::Common::UI::Form"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), Rule(frame))}, {}, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(1), u"tabFgColor", RWU, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"tabBgColor", RWU, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(1), u"icon", RWU, u"Image ?"),
            declareProperty(ApiInfo(1), u"x", Gone, u"int"),
            declareProperty(ApiInfo(1), u"y", Gone, u"int"),
            declareProperty(ApiInfo(1), u"width", Gone, u"int"),
            declareProperty(ApiInfo(1), u"height", Gone, u"int"),
        },
        {}, {}, sym(u"selected"),
        {
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), std::any(string_t(u"title"))},
            {className(u"ide.directedit.multiline"), std::any(true)},
            {className(u"ide.parent.allow"), std::any(frame)},
            {className(u"ide.move.allow"), std::any(false)},
            {className(u"ide.resize.allow"), std::any(false)},
            {className(u"ide.select.property"), std::any(string_t(u"selected"))},
            {className(u"ide.select.value"), std::any(Primitive::Boolean(true))},
            {className(u"ide.naming.allow"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> TabFormObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<TabFormObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> TabFormObject& { return *static_cast<TabFormObject*>(object); };
    cls->registerMemberProperty(
        sym(u"selected"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).getSelected())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectedByScript(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    const auto colour = [&](const char16_t* name, QColor TabFormObject::*member, QColor fallback) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).*member)); },
            [of, member, fallback](IJEXObject* o, Variant&& v) {
                const QColor colour = ColorObject::convertToQColor(v);
                of(o).*member = colour.rgba() == 0 ? fallback : colour;
                of(o).updateTab();
            },
            TypeInfo::Unspecified(), N);
    };
    colour(u"tabFgColor", &TabFormObject::mTabFgColor, QColor(0, 0, 0));
    colour(u"tabBgColor", &TabFormObject::mTabBgColor, QColor(Qt::white));
    registerIconProperty(*cls, 1);
    return cls;
}

void TabFormObject::setSelectedByScript(bool selected) {
    auto* frame = dynamic_cast<TabFrameObject*>(parentDisplayObject());
    if (selected && frame && !isBeforeFirstSync()) {
        frame->setValueAndChildSelected(frame->getIndex(*this));
        return;
    }
    const bool changed = selected != getSelected();
    storeSelected(selected);
    updateTab();
    if (changed)
        notifyChange(sym(u"selected"));
}

void TabFormObject::updateTab() {
    if (auto* frame = dynamic_cast<TabFrameObject*>(parentDisplayObject()))
        frame->updateTab(*this);
}

void TabFormObject::refuseSizeChange(const char16_t* property) const {
    if (!context().isCompatMode() || context().getCompatProfileVersion() < QVersionNumber(4, 0, 0))
        return;
    const qname_t exceptionClass = className(kCompatExceptionClass);
    const Method::Accessor throwException =
        IJEXObject::staticMethod(context(), exceptionClass, sym(u"throwException"), -1);
    if (!throwException)
        throw exceptions::SYS::ClassAccess_ClassNotFound(exceptionClass);
    const bool early = isBeforeFirstSync();
    const QString className = QString(cls().name().str());
    const QString pageName = early ? QString(name().str()) : className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(u"JEX"));
    args.emplace_back(Primitive::Integer(early ? 145 : 144));
    args.emplace_back(Primitive::String(string_t(pageName)));
    args.emplace_back(Primitive::String(property));
    throwException.invoke(std::move(args), false);
}

void TabFormObject::setWidth(std::int64_t width) {
    refuseSizeChange(u"Width");
    SelectablePageFormObject::setWidth(width);
}

void TabFormObject::setHeight(std::int64_t height) {
    refuseSizeChange(u"Height");
    SelectablePageFormObject::setHeight(height);
}

void TabFormObject::onCloning(IJEXObject& clone) const {
    SelectablePageFormObject::onCloning(clone);
    auto& page = dynamic_cast<TabFormObject&>(clone);
    page.mTabFgColor = mTabFgColor;
    page.mTabBgColor = mTabBgColor;
    page.updateTab();
}

std::int64_t TabFormObject::indexInFrame() const {
    const auto* frame = dynamic_cast<const TabFrameObject*>(parentDisplayObject());
    return frame ? frame->getIndex(*this) : -1;
}

} // namespace jex::objects::ui
