// The tab-order key's ordering.

#include <jex_ui/objects/tab_order_factor.h>

#include <tuple>
#include <utility>

namespace jex::objects::ui {

TabOrderFactor::TabOrderFactor(QPointer<QWidget> widget, TabOrderLayer layer, std::int64_t tabIndex, QPoint position,
                               Handle::Id handleId, std::int64_t arrayIndex)
    : widget(std::move(widget)), layer(layer), tabIndex(tabIndex), top(position.y()), left(position.x()),
      handleId(handleId), arrayIndex(arrayIndex) {}

bool TabOrderFactor::operator<(const TabOrderFactor& other) const {
    if (this == &other)
        return false;
    return std::make_tuple(std::int32_t(layer), tabIndex, top, left, arrayIndex, handleId.id()) <
           std::make_tuple(std::int32_t(other.layer), other.tabIndex, other.top, other.left, other.arrayIndex,
                           other.handleId.id());
}

} // namespace jex::objects::ui
