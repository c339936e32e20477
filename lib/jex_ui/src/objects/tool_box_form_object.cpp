// The ToolBoxForm: its declaration and the section data it hands to its tool box.

#include <jex_ui/objects/tool_box_form_object.h>

#include <jex_ui/objects/tool_box_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <any>

namespace jex::objects::ui {

ToolBoxFormObject::ToolBoxFormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : SelectablePageFormObject(context, cls, subType, "ToolBoxForm") {}

ToolBoxFormObject::~ToolBoxFormObject() = default;

const ClassSpec& ToolBoxFormObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    constexpr PropertyModifier Gone = RW | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    const qname_t box = className(u"JEX::Common::UI::ToolBox");
    static const ClassSpec spec(
        ApiInfo::hidden(5), className(u"JEX::Common::UI::ToolBoxForm"), className(u"JEX::Common::UI::Form"), {},
        ClassFeature::Cloneable, {ParentRuleSet(Condition(), Rule(box))}, {}, {}, {}, {},
        {
            declareProperty(ApiInfo(5), u"selected", RW, u"bool"),
            declareProperty(ApiInfo(5), u"icon", RWU, u"Image ?"),
            declareProperty(ApiInfo(5), u"x", Gone, u"int"),
            declareProperty(ApiInfo(5), u"y", Gone, u"int"),
            declareProperty(ApiInfo(5), u"width", Gone, u"int"),
            declareProperty(ApiInfo(5), u"height", Gone, u"int"),
        },
        {}, {}, sym(u"selected"),
        {
            {className(u"ide.parent.allow"), std::any(box)},
            {className(u"ide.move.allow"), std::any(false)},
            {className(u"ide.resize.allow"), std::any(false)},
            {className(u"ide.select.property"), std::any(string_t(u"selected"))},
            {className(u"ide.select.value"), std::any(Primitive::Boolean(true))},
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), std::any(string_t(u"title"))},
            {className(u"ide.directedit.multiline"), std::any(true)},
            {className(u"ide.naming.allow"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> ToolBoxFormObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ToolBoxFormObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ToolBoxFormObject& { return *static_cast<ToolBoxFormObject*>(object); };
    cls->registerMemberProperty(
        sym(u"selected"), 5, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).getSelected())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectedByScript(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    registerIconProperty(*cls, 5);
    return cls;
}

// The tool box opens the section of a selected page and then sets the flag to whether the
// section is the open one.
void ToolBoxFormObject::setSelectedByScript(bool selected) {
    const bool old = getSelected();
    storeSelected(selected);
    updateTab();
    if (selected != old)
        notifyChange(sym(u"selected"));
}

void ToolBoxFormObject::updateTab() {
    if (auto* box = dynamic_cast<ToolBoxObject*>(parentDisplayObject()))
        box->updateTab(*this);
}

std::int64_t ToolBoxFormObject::indexInFrame() const {
    const auto* box = dynamic_cast<const ToolBoxObject*>(parentDisplayObject());
    return box ? box->getIndex(*this) : -1;
}

} // namespace jex::objects::ui
