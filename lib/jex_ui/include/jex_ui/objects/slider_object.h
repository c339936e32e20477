#pragma once

// The script class "JEX::Experimental::UI::Slider": a handle on a horizontal or vertical
// groove within an integer range, with optional tick marks. Every property is the slider
// widget's own; each change of the widget's value notifies the property "value".

#include <jex_ui/objects/focus_object.h>

#include <QPointer>
#include <QSlider>

namespace jex::objects::ui {

class SliderObject : public FocusObject {
public:
    SliderObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SliderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QSlider* slider() const { return mSlider.data(); }

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    // The slider always receives the move, so a drag of the handle goes on.
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;

private:
    QPointer<QSlider> mSlider;

    JEX_CORE_CLASS_GLUE(SliderObject)
};

} // namespace jex::objects::ui
