#pragma once

// The sort key of a display object among its siblings: one order that is both the keyboard
// focus order and the stacking order of the children's widgets (the first is on top).

#include <jexrt/runtime/handle.h>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace jex::objects::ui {

// Lower layers come first in tab order and lie higher in the stacking order.
enum class TabOrderLayer : std::int32_t {
    Foreground = 0,
    Normal = 1,
    Background = 2,
};

struct TabOrderFactor {
    QPointer<QWidget> widget;
    TabOrderLayer layer = TabOrderLayer::Normal;
    std::int64_t tabIndex = 0;
    std::int32_t top = 0;
    std::int32_t left = 0;
    Handle::Id handleId;
    std::int64_t arrayIndex = -1;

    TabOrderFactor() = default;
    TabOrderFactor(QPointer<QWidget> widget, TabOrderLayer layer, std::int64_t tabIndex, QPoint position,
                   Handle::Id handleId, std::int64_t arrayIndex);

    // The same object: only the handle serials take part.
    bool operator==(const TabOrderFactor& other) const { return handleId.id() == other.handleId.id(); }
    // Layer, tab index, top, left, array index, then the handle serial; the first field that
    // differs decides, smaller first.
    bool operator<(const TabOrderFactor& other) const;
};

} // namespace jex::objects::ui
