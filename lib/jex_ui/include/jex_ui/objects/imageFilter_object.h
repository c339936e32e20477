#pragma once

// The script class "JEX::Common::UI::ImageFilter": static operations that make new Images from
// an Image (blend, rotate, resize, trim, divide). Scripts cannot create its objects.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class ImageFilterObject : public core::Object {
public:
    ImageFilterObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ImageFilterObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    static Variant fncAlphaBlend(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncRotate(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncResize(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncTrimming(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncDivide(ActorContext& context, std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(ImageFilterObject)
};

} // namespace jex::objects::ui
