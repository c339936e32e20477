// The display object's picture helpers: a script value as an Image, and a picture scaled for
// showing.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/image_object.h>

#include <cmath>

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

QPixmap DisplayObject::scaledPicture(const QPixmap& picture, std::int64_t resizeMode, const QSize& target,
                                     const ScaleFactor& scale) {
    if (picture.isNull() || (resizeMode == 0 && scale.horizontal == 1.0 && scale.vertical == 1.0))
        return picture;
    const QSize size = resizeMode == 0 ? picture.size() : target;
    const QSize shown(int(std::trunc(size.width() * scale.horizontal)), int(std::trunc(size.height() * scale.vertical)));
    if (!ImageObject::fitsSizeLimit(shown))
        return picture;
    return picture.scaled(shown, resizeMode == 1 ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

} // namespace jex::objects::ui
