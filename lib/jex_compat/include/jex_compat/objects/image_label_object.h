#pragma once

// The script class "JEX::Compatible::V51::Extension4::ImageLabelBase": the native base of the
// previous generation's image label, a form the designer may place. The visible label is a
// script class of the compatibility archive; this base gives it the label's total geometry
// scale and calls its "_updateLayout" each time the font has been applied to the widget.

#include <jex_ui/objects/form_object.h>

#include <QtGlobal>

#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT ImageLabelObject : public ui::FormObject {
public:
    ImageLabelObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ImageLabelObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    void updateFont() override;

    JEX_CORE_CLASS_GLUE(ImageLabelObject)
};

} // namespace jex::objects::compatible
