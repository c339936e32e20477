#pragma once

// The script class "JEX::Common::UI::ProgressBar": a progress bar on a form, filled by a
// value in a range, by steps or by running to its maximum over a given time. Clicks raise
// the display object's events and never reach the bar.

#include <jex_ui/objects/click_stopping.h>
#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/progress_bar_object_base.h>

namespace jex::objects::ui {

class ProgressBarObject : public ClickStopping<DisplayObject>, public ProgressBarObjectBase {
public:
    ProgressBarObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ProgressBarObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void onCloning(IJEXObject& clone) const override;
    QString optionalStyle() const override;
    Reference::Local<DisplayObject> displayObject() override;
    Actor::FinishFlag finishFlag() const override;

    JEX_CORE_CLASS_GLUE(ProgressBarObject)
};

} // namespace jex::objects::ui
