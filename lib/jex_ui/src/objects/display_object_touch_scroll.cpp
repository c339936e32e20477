// Kinetic touch scrolling of a display object whose widget is a scroll area: Qt's scroller asks
// whether a drag scrolls (a child under the finger that scrolls itself comes first) and then
// reports the content position, which moves the scroll bars.

#include <jex_ui/objects/display_object.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <cmath>

namespace jex::objects::ui {

bool DisplayObject::isScrollBarUsable(const QScrollBar* bar) {
    return bar && bar->isVisible() && bar->minimum() < bar->maximum();
}

bool DisplayObject::performOnScrollPrepare(const QPointF& start, QPointF* contentPos, QRectF* contentRange,
                                           QSizeF* viewportSize) {
    if (contentPos) {
        const LocalReference child = childAt(std::lround(start.x()), std::lround(start.y()));
        if (auto* inner = child ? dynamic_cast<DisplayObject*>(child.get()) : nullptr) {
            if (inner->performOnScrollPrepare(start - QPointF(inner->frame().topLeft()), nullptr, nullptr, nullptr))
                return true;
        }
    }
    const auto* area = qobject_cast<const QAbstractScrollArea*>(mWidget.data());
    if (!area)
        return false;
    const QScrollBar* h = area->horizontalScrollBar();
    const QScrollBar* v = area->verticalScrollBar();
    const bool sh = isScrollBarUsable(h);
    const bool sv = isScrollBarUsable(v);
    if (!sh && !sv)
        return false;
    if (viewportSize)
        *viewportSize = QSizeF(area->viewport()->size());
    if (contentRange)
        *contentRange = QRectF(sh ? h->minimum() : 0, sv ? v->minimum() : 0, sh ? h->maximum() : 0, sv ? v->maximum() : 0);
    if (contentPos)
        *contentPos = QPointF(sh ? h->value() : 0, sv ? v->value() : 0);
    return true;
}

bool DisplayObject::performOnScroll(const QPointF& contentPos, const QPointF&, QScrollEvent::ScrollState state) {
    auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data());
    if (!area)
        return false;
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    const bool sh = isScrollBarUsable(h);
    const bool sv = isScrollBarUsable(v);
    if (!sh && !sv)
        return false;
    if (state == QScrollEvent::ScrollStarted)
        mScrollStart = QPointF(sh ? h->value() : 0, sv ? v->value() : 0);
    mScrollPosition = contentPos;
    double x = contentPos.x();
    double y = contentPos.y();
    const double dx = std::abs(x - mScrollStart.x());
    const double dy = std::abs(y - mScrollStart.y());
    if (dy > dx && dx < kAxisLockThreshold)
        x = mScrollStart.x();
    if (dx > dy && dy < kAxisLockThreshold)
        y = mScrollStart.y();
    if (h && h->value() != int(x))
        h->setValue(int(x));
    if (v && v->value() != int(y))
        v->setValue(int(y));
    return true;
}

} // namespace jex::objects::ui
