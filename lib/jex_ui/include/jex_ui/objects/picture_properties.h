#pragma once

// The picture members that labels and buttons share: the picture as assigned, how it is
// sized ("resize" with "imageWidth" and "imageHeight") and the picture as shown, scaled by the
// object's total geometry scale; with their declarations and their registration.

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>

#include <QPixmap>

#include <cstdint>
#include <functional>
#include <vector>

namespace jex::objects::ui {

struct PictureSettings {
    QPixmap image;
    QPixmap shown;
    std::int64_t resize = 0;
    std::int64_t width = 32;
    std::int64_t height = 32;

    // Rebuilds the shown picture for the scale.
    void update(const ScaleFactor& scale);
};

// The enum "ResizeType" and the properties "resize", "imageWidth", "imageHeight" and "image".
EnumSpec resizeTypeEnum();
std::vector<PropertySpec> pictureProperties();

// Registers the four properties; `settings` finds an object's settings, `changed` shows them
// after each change.
void registerPictureProperties(Class& cls, std::function<PictureSettings&(IJEXObject*)> settings,
                               std::function<void(IJEXObject*)> changed);

} // namespace jex::objects::ui
