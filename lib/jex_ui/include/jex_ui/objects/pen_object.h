#pragma once

// The script class "JEX::Experimental::UI::Pen": the line pen of the drawing surface (width,
// line style, colour, dash offset) held as a Qt pen. The library offers neither class to the
// runtime yet; both are built for the day it does.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QPen>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

class PenObject : public core::Object {
public:
    PenObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~PenObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new Pen of the actor holding a copy of the pen; ClassAccess_ClassNotFound where the
    // class is not registered.
    static Reference::Local<IJEXObject> fromQPen(ActorContext& context, const QPen& pen);
    QPen pen() const { return mPen; }
    // Applies the stored line-style number: 0 solid, 1 dash, 2 dash-dot, 3 dash-dot-dot;
    // others leave the pen's style.
    void setPenStyle();

protected:
    void onCloning(IJEXObject& clone) const override;

private:
    Variant constructor(std::vector<Variant>&& args);

    QPen mPen;
    std::int64_t mLineStyle = 0;

    JEX_CORE_CLASS_GLUE(PenObject)
};

} // namespace jex::objects::ui
