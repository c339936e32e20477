// The border value's scroll-area adjustment.

#include <jex_ui/objects/border_info.h>

#include <jexrt/runtime/actor_context.h>

#include <cstdint>

namespace jex::objects::ui {

namespace {

// The width of the operating system's own window border that applications of the previous
// generation measured against: one pixel.
constexpr std::int32_t kSystemBorderWidth = 1;

} // namespace

QSize BorderInfo::getElementAreaSizeAdjusterForScroll(const ActorContext& context) const {
    if (!context.isCompatMode() || width + padding <= 0)
        return QSize(0, 0);
    // As the previous generation computed it: in 32-bit integers from the low halves.
    const auto d = std::int32_t(2 * (std::uint32_t(std::int32_t(width)) + std::uint32_t(std::int32_t(padding)) -
                                     std::uint32_t(kSystemBorderWidth)));
    return QSize(d, d);
}

} // namespace jex::objects::ui
