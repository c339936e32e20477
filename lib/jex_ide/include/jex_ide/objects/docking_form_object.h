#pragma once

// The script class "JEX::IDE::DockingForm": a Form that lives inside a docking frame's dock
// widget. The dock decides where the form is and how big: geometry set by a script or the
// designer is ignored, geometry read is where the form's widget really is, and opacity has no
// effect. It adds no script members of its own.

#include <jex_ui/objects/form_object.h>

#include <jex_core/class_glue.h>

#include <QRect>

namespace jex::objects::ide {

class DockingFormObject : public ui::FormObject {
public:
    DockingFormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~DockingFormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The scroll area's rectangle in its parent's coordinates.
    const QRect& frame() const override;
    void setFrame(const QRect& frame) override;
    // Logs that the form stays opaque.
    void setOpacity(double opacity) override;
    // The dock resized the form's widget: the content is sized to it at the next sync.
    void followDockSize() { requestSizeRecalc(); }

protected:
    // The dock's layout places the widget.
    void applyGeometry() override {}

private:
    mutable QRect mShownFrame;

    JEX_CORE_CLASS_GLUE(DockingFormObject)
};

} // namespace jex::objects::ide
