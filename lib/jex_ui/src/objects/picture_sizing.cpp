#include <jex_ui/objects/picture_sizing.h>

#include <jex_ui/objects/image_object.h>

namespace jex::objects::ui {

void SizedPicture::update(const ScaleFactor& geometryScale) {
    scale = geometryScale;
    if (picture.isNull()) {
        shown = QPixmap();
        return;
    }
    if (resize == RESIZE_STD && scale.horizontal == 1.0 && scale.vertical == 1.0) {
        shown = picture;
        return;
    }
    const bool sized = resize != RESIZE_STD;
    const int w = int(double(sized ? width : picture.width()) * scale.horizontal);
    const int h = int(double(sized ? height : picture.height()) * scale.vertical);
    // A size past the picture limit would allocate without bound: nothing is shown.
    shown = w > 0 && h > 0 && ImageObject::fitsSizeLimit(QSize(w, h))
                ? picture.scaled(w, h, resize == RESIZE_KEEPRATIO ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation)
                : QPixmap();
}

} // namespace jex::objects::ui
