// The ProgressBar: its declaration over the shared progress bar; clicks raise the display
// object's events and never reach the bar.

#include <jex_ui/objects/progress_bar_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

namespace jex::objects::ui {

ProgressBarObject::ProgressBarObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ClickStopping(context, cls, subType), ProgressBarObjectBase(context) {
    setWidget(bar());
}

ProgressBarObject::~ProgressBarObject() = default;

const ClassSpec& ProgressBarObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ProgressBar"), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable,
        {barStyleEnum()},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
            declareProperty(ApiInfo(1), u"barStyle", RW, u"int",
                            Validator::Range(constants::kBarStyleMin, constants::kBarStyleMax), u"enum:BarStyle"),
            declareProperty(ApiInfo(1), u"minimum", RW, u"int"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"int"),
            declareProperty(ApiInfo(1), u"barColor", RW | PropertyModifier::DisableSetterTypeCast, u"Color", Validator(),
                            u"enum:ColorName"),
        },
        barMethods(),
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ProgressBarObject::makeClass(ActorContext& context) {
    return makeProgressBarClass<ProgressBarObject>(context);
}

void ProgressBarObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    onCloningProgressBar(&clone);
}

QString ProgressBarObject::optionalStyle() const {
    return _optionalStyle(DisplayObject::optionalStyle(), computedStyleSheetIdentifier());
}

Reference::Local<DisplayObject> ProgressBarObject::displayObject() {
    return Reference::Local<DisplayObject>(handleId());
}

Actor::FinishFlag ProgressBarObject::finishFlag() const {
    return context().finishFlag();
}

} // namespace jex::objects::ui
