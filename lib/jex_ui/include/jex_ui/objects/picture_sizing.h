#pragma once

// How buttons and labels size the picture they show: at its own size, fitted into a target
// size keeping its proportions, or stretched to it; then times the geometry scale.

#include <jexrt/runtime/scale_factor.h>

#include <QPixmap>

#include <cstdint>

namespace jex::objects::ui {

enum ResizeType : std::int64_t { RESIZE_STD = 0, RESIZE_KEEPRATIO = 1, RESIZE_FREE = 2 };

// The picture as shown; the picture itself at its own size and scale 1, a null pixmap for a
// null picture or an empty target.
QPixmap scaledPicture(const QPixmap& picture, std::int64_t resize, std::int64_t width, std::int64_t height,
                      const ScaleFactor& scale);

} // namespace jex::objects::ui
