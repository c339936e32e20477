// The Form's scroll area: wheel and gestures go to the Form; the designer's grid.

#include <jex_ui/widgets/qjex_scroll_area_object.h>

#include <QGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

namespace jex::objects::ui {

bool QJEXScrollAreaObject::event(QEvent* event) {
    if (event->type() == QEvent::Gesture && gestureEvent(static_cast<QGestureEvent*>(event)))
        return true;
    return QScrollArea::event(event);
}

bool QJEXScrollAreaObject::gestureEvent(QGestureEvent* event) {
    for (QGesture* gesture : event->gestures()) {
        if (auto* swipe = qobject_cast<QJEXFlickSwipeGesture*>(gesture))
            emit swiped(swipe);
    }
    if (auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture)))
        emit pinched(pinch);
    return event->activeGestures().isEmpty();
}

// Whether the wheel scrolls, and whether the event is accepted, the Form decides.
void QJEXScrollAreaObject::wheelEvent(QWheelEvent* event) {
    emit wheeled(event);
}

// The grid points of nested forms line up with those of the outermost one.
void QJEXScrollAreaObject::paintEvent(QPaintEvent* event) {
    QAbstractScrollArea::paintEvent(event);
    if (!mShowGrid || mGridSize.width() <= 0 || mGridSize.height() <= 0)
        return;
    const QJEXScrollAreaObject* outer = this;
    for (QObject* at = parent(); at; at = at->parent()) {
        if (auto* area = qobject_cast<const QJEXScrollAreaObject*>(at))
            outer = area;
    }
    const QPoint offset = mapToGlobal(QPoint(0, 0)) - outer->mapToGlobal(QPoint(0, 0));
    QPainter painter(viewport());
    painter.setPen(Qt::black);
    const QRect area = viewport()->geometry();
    const int w = mGridSize.width();
    const int h = mGridSize.height();
    for (int x = w - offset.x() % w; x < area.right(); x += w) {
        for (int y = h - offset.y() % h; y < area.bottom(); y += h)
            painter.drawPoint(x, y);
    }
}

} // namespace jex::objects::ui
