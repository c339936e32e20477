#pragma once

// Small helpers that the design surface's sources share.

#include <jexrt/widgets/design_widget.h>

#include <cmath>

namespace jex::designer {

inline QGraphicsTrackerItem* asTracker(QGraphicsItem* item) {
    return dynamic_cast<QGraphicsTrackerItem*>(item);
}

// A coordinate as the snap sets keep it: the nearest integer, halves away from zero.
inline int roundEdge(qreal value) {
    return int(std::round(value));
}

} // namespace jex::designer
