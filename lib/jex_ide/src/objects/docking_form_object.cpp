// The DockingForm: its declaration (placed only under a docking frame) and the geometry that
// belongs to the dock showing it.

#include <jex_ide/objects/docking_form_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QScrollArea>
#include <QTextStream>

namespace jex::objects::ide {

DockingFormObject::DockingFormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::FormObject(context, cls, subType) {
    JEX_ASSERT_X(qobject_cast<QScrollArea*>(widget()), "mScroll");
}

DockingFormObject::~DockingFormObject() = default;

const ClassSpec& DockingFormObject::spec() {
    using namespace ConnectionRule;
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(u"JEX::IDE::DockingForm")),
        qname_t::fromString(string_t(u"JEX::Common::UI::Form")), {}, ClassFeature::Cloneable,
        {ParentRuleSet(Condition(), Rule(qname_t::fromString(string_t(u"JEX::IDE::DockingFrame"))))}, {}, {}, {}, {},
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DockingFormObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<DockingFormObject>::make(c, k, subType));
        },
        {});
}

const QRect& DockingFormObject::frame() const {
    const QWidget* shown = widget();
    mShownFrame = shown ? shown->geometry() : QRect();
    return mShownFrame;
}

void DockingFormObject::setFrame(const QRect&) {}

void DockingFormObject::setOpacity(double) {
    Log::d(LogType::ClsLib, u"DockingForm: opacity property has no effect");
}

} // namespace jex::objects::ide
