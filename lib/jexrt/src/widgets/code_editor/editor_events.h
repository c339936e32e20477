#pragma once

// Event readings both code editors share.

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>

namespace jex {

// The wheel's rotation along its dominant direction.
inline int wheelRotation(const QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    return qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
}

// Accepts a drag or drop that carries URLs; false leaves the event to the widget's own handler.
inline bool acceptUrls(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return false;
    event->acceptProposedAction();
    return true;
}

// The local path of a drop's first URL, empty for one that is not a local file.
inline QString firstDroppedPath(const QDropEvent* event) { return event->mimeData()->urls().first().toLocalFile(); }

} // namespace jex
