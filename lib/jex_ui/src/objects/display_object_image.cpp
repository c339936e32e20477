// The display object's picture conversion: a script value as an Image.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/image_object.h>

namespace jex::objects::ui {

Reference::Local<ImageObject> DisplayObject::variantToImage(ActorContext& context, Variant&& value) {
    Reference::Local<IJEXObject> image;
    if (value.isNullReference())
        image = ImageObject::fromQPixmap(context, QPixmap());
    else if (dynamic_cast<ImageObject*>(value.object()))
        image = Reference::Local<IJEXObject>(value.object()->handleId());
    else
        image = ImageObject::fromStream(context, std::move(value));
    return dynamic_cast<ImageObject*>(image.get()) ? Reference::Local<ImageObject>(image->handleId())
                                                   : Reference::Local<ImageObject>();
}

} // namespace jex::objects::ui
