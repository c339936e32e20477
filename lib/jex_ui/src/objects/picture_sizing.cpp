#include <jex_ui/objects/picture_sizing.h>

#include <jex_ui/objects/image_object.h>

namespace jex::objects::ui {

QPixmap scaledPicture(const QPixmap& picture, std::int64_t resize, std::int64_t width, std::int64_t height,
                      const ScaleFactor& scale) {
    if (picture.isNull())
        return QPixmap();
    if (resize == RESIZE_STD && scale.horizontal == 1.0 && scale.vertical == 1.0)
        return picture;
    const bool sized = resize != RESIZE_STD;
    const int w = int(double(sized ? width : picture.width()) * scale.horizontal);
    const int h = int(double(sized ? height : picture.height()) * scale.vertical);
    // A size past the picture limit would allocate without bound: nothing is shown.
    if (w <= 0 || h <= 0 || !ImageObject::fitsSizeLimit(QSize(w, h)))
        return QPixmap();
    return picture.scaled(w, h, resize == RESIZE_KEEPRATIO ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

} // namespace jex::objects::ui
