// Snapping positions to the grid and to the edges of other objects, the edge sets behind it and
// the guide lines that show the selection's edges during a drag.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

#include <cmath>
#include <cstdlib>

namespace jex {

using designer::asTracker;
using designer::roundEdge;

namespace {

struct AxisSnap {
    int value;
    int distance; // -1: no edge near
};

// Either edge of the span snaps; the low edge wins a tie.
AxisSnap snapSpan(const std::set<int>& edges, qreal low, qreal high, int threshold) {
    const int l = roundEdge(low);
    const int r = roundEdge(high);
    const auto [a, da] = DesignWidget::getSnappedValue(edges, l, threshold);
    if (r != l) {
        const auto [b, db] = DesignWidget::getSnappedValue(edges, r, threshold);
        if (db >= 0 && (da < 0 || db < da))
            return {l + (b - r), db};
    }
    return {a, da};
}

// The nearest grid line; "%" truncates toward zero, as the grid's definition asks.
int gridLine(int q, int cell, int origin) {
    return q + cell / 2 - ((q + cell / 2 - origin) % cell);
}

} // namespace

std::pair<int, int> DesignWidget::getSnappedValue(const std::set<int>& values, int value, int threshold) {
    std::pair<int, int> best(value, -1);
    for (auto it = values.lower_bound(value - threshold); it != values.end() && *it <= value + threshold; ++it) {
        const int distance = std::abs(*it - value);
        if (best.second < 0 || distance < best.second)
            best = {*it, distance};
    }
    return best;
}

QPointF DesignWidget::getSnappedPos(const QRectF& rect) const {
    const QPointF p = rect.topLeft();
    const QPoint q = p.toPoint();
    AxisSnap x{q.x(), -1};
    AxisSnap y{q.y(), -1};
    if (mSnapObject) {
        x = snapSpan(mSnapColumns, rect.left(), rect.right(), mGrid.width() / 2);
        y = snapSpan(mSnapRows, rect.top(), rect.bottom(), mGrid.height() / 2);
    }
    if (mSnapGrid && mGrid.width() > 0 && mGrid.height() > 0) {
        const int gx = gridLine(q.x(), mGrid.width(), mGridOffset.x());
        const int gy = gridLine(q.y(), mGrid.height(), mGridOffset.y());
        if (!(x.distance >= 0 && x.distance <= std::abs(gx - p.x())))
            x.value = gx;
        if (!(y.distance >= 0 && y.distance <= std::abs(gy - p.y())))
            y.value = gy;
    }
    return QPointF(x.value, y.value);
}

QPoint DesignWidget::getSnappedPos(const QPoint& point) const {
    return getSnappedPos(QRectF(point, QSizeF())).toPoint();
}

void DesignWidget::updateObjectSnap() {
    mSnapColumns.clear();
    mSnapRows.clear();
    if (!mFormTracker)
        return;
    addSnapEdges(mFormTracker);
    const std::function<void(QGraphicsTrackerItem*)> visit = [&](QGraphicsTrackerItem* tracker) {
        for (QGraphicsItem* child : tracker->childItems())
            if (auto* inner = dynamic_cast<QGraphicsTrackerItem*>(child)) {
                if (inner->isMovable())
                    addSnapEdges(inner);
                visit(inner);
            }
    };
    visit(mFormTracker);
}

void DesignWidget::showDragGuide(bool top, bool bottom, bool left, bool right) {
    const bool show = mSnapObject && (top || bottom || left || right);
    for (QGraphicsLineItem* line : mGuideLines)
        line->setVisible(show);
}

void DesignWidget::setDragGuidePos(const QPointF& offset) {
    if (mSelectedCount == 0)
        return;
    setDragGuidePos(QGraphicsTrackerItem::outlineRect(mSelectedBoundingRect.translated(offset)), mSelectedCount > 1);
}

void DesignWidget::setDragGuidePos(const QRectF& rect, bool several) {
    const QRectF& o = rect;
    const qreal width = scene()->width();
    const qreal height = scene()->height();
    // Lines in the order top, top, bottom, bottom, left, left, right, right.
    if (several) {
        // Four lines across the scene; the other four collapse to a point outside it.
        const QLineF none(-1, -1, -1, -1);
        const QLineF lines[] = {{0, o.top(), width, o.top()},       none, {0, o.bottom(), width, o.bottom()}, none,
                                {o.left(), 0, o.left(), height},   none, {o.right(), 0, o.right(), height}, none};
        for (int i = 0; i < 8; ++i)
            mGuideLines[i]->setLine(lines[i]);
        return;
    }
    const QLineF lines[] = {{0, o.top(), o.left(), o.top()},         {o.right(), o.top(), width, o.top()},
                            {0, o.bottom(), o.left(), o.bottom()},   {o.right(), o.bottom(), width, o.bottom()},
                            {o.left(), 0, o.left(), o.top()},        {o.left(), o.bottom(), o.left(), height},
                            {o.right(), 0, o.right(), o.top()},      {o.right(), o.bottom(), o.right(), height}};
    for (int i = 0; i < 8; ++i)
        mGuideLines[i]->setLine(lines[i]);
}

} // namespace jex
