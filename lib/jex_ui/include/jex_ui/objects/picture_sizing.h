#pragma once

// How buttons and labels size the picture they show: at its own size, fitted into a target
// size keeping its proportions, or stretched to it; then times the geometry scale.

#include <jexrt/runtime/scale_factor.h>

#include <QPixmap>

#include <cstdint>

namespace jex::objects::ui {

enum ResizeType : std::int64_t { RESIZE_STD = 0, RESIZE_KEEPRATIO = 1, RESIZE_FREE = 2 };

struct SizedPicture {
    std::int64_t resize = RESIZE_STD;
    // The target size in unscaled pixels, unless the resize mode is RESIZE_STD.
    std::int64_t width = 32;
    std::int64_t height = 32;
    QPixmap picture;
    // The picture as shown: the picture itself at its own size and scale 1, a null pixmap for
    // a null picture or an empty target.
    QPixmap shown;
    // The scale `shown` was made for.
    ScaleFactor scale;

    void update(const ScaleFactor& geometryScale);
    bool isStaleAt(const ScaleFactor& geometryScale) const { return !picture.isNull() && geometryScale != scale; }
    // What a clone takes: the settings and the picture.
    void copySettings(const SizedPicture& other) {
        resize = other.resize;
        width = other.width;
        height = other.height;
        picture = other.picture;
    }
};

} // namespace jex::objects::ui
