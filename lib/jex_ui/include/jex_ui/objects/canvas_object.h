#pragma once

// The script class "JEX::Experimental::UI::Canvas": a display object whose widget keeps a
// picture on which scripts draw lines and rectangle outlines with a pen. Like the Pen, the
// library does not offer it to the runtime yet.

#include <jex_ui/objects/display_object.h>
#include <jex_ui/widgets/qjex_canvas.h>

#include <QPen>
#include <QPointer>

namespace jex::objects::ui {

class CanvasObject : public DisplayObject {
public:
    CanvasObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~CanvasObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QJEXCanvas* canvas() const { return mCanvas.data(); }
    virtual QPen pen() const { return mPen; }
    virtual void setPen(QPen pen) { mPen = std::move(pen); }

    Variant fncMoveTo(std::vector<Variant>&& args);
    // Every line starts at the point of the last moveTo.
    Variant fncLineTo(std::vector<Variant>&& args);
    Variant fncRect(std::vector<Variant>&& args);

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    QPointer<QJEXCanvas> mCanvas;
    QPen mPen;
    float mCurrentX = 0;
    float mCurrentY = 0;

    JEX_CORE_CLASS_GLUE(CanvasObject)
};

} // namespace jex::objects::ui
