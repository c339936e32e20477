// The tracker over one design-time object and its resize handles: geometry, stacking,
// selection rules and the mouse gestures that move and resize objects.

#include <jexrt/widgets/design_widget.h>

#include "tracker_cast.h"

#include <jexrt/runtime/design_utils.h>

#include <jex/types/assert.h>

#include <QBrush>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRubberBand>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace jex {

using designer::asTracker;
using designer::roundEdge;

namespace {

constexpr qreal frameBandWidth = 8;

Qt::CursorShape handleCursor(int kind) {
    switch (kind) {
    case 1:
    case 2:
        return Qt::SizeVerCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    case 5:
    case 10:
        return Qt::SizeFDiagCursor;
    case 6:
    case 9:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Shift toggles the selection as Control does.
void shiftActsAsControl(QGraphicsSceneMouseEvent* event) {
    if (event->modifiers() & Qt::ShiftModifier)
        event->setModifiers((event->modifiers() & ~Qt::ShiftModifier) | Qt::ControlModifier);
}

} // namespace

// ---------------------------------------------------------------- tracker

QGraphicsTrackerItem::QGraphicsTrackerItem(const Reference::Local<IJEXObject>& object, const QRectF& rect,
                                           QGraphicsItem* parent)
    : QGraphicsItem(parent) {
    JEX_ASSERT(object);
    mMovable = DesignUtils::isMovable(object);
    mResizable = DesignUtils::isResizable(object);
    mRubberbandAvailable = DesignUtils::isRubberbandAvailable(object);
    setData(0, QVariant::fromValue(object->handleId()));
    setTrackerRect(rect);
    setFlag(ItemIsMovable, mMovable);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsFocusable, false);
    setFlag(ItemIsPanel, true);
    setFlag(ItemClipsChildrenToShape, true);
    setAcceptHoverEvents(mRubberbandAvailable);
    if (mMovable) {
        setCursor(Qt::SizeAllCursor);
        if (mResizable)
            for (int kind : {5, 1, 9, 4, 6})
                mHandles.append(new QGraphicsHandleItem(kind, this));
    }
    if (mResizable)
        for (int kind : {2, 8, 10})
            mHandles.append(new QGraphicsHandleItem(kind, this));
    mFrame = new QGraphicsRectItem(outlineRect(mRect), this);
    mFrame->setPen(QPen(Qt::DotLine));
    mFrame->setBrush(Qt::NoBrush);
    mFrame->hide();
    mFrame->setZValue(1);
    updateHandlePositions();
    mLastPos = pos();
}

QGraphicsTrackerItem::~QGraphicsTrackerItem() = default;

QRectF QGraphicsTrackerItem::outlineRect(const QRectF& rect) {
    // Truncation toward zero on purpose: the frame sits on whole units.
    return QRectF(int(rect.left() - 2), int(rect.top() - 2), int(rect.width() + 1), int(rect.height() + 1));
}

QRectF QGraphicsTrackerItem::boundingRect() const {
    QRectF bounds = outlineRect(mRect);
    if (!mHandles.isEmpty()) {
        const QRectF handle = mHandles.front()->boundingRect();
        bounds.adjust(-handle.width() / 2, -handle.height() / 2, handle.width() / 2, handle.height() / 2);
    }
    return bounds;
}

void QGraphicsTrackerItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void QGraphicsTrackerItem::setTrackerRect(const QRectF& rect) {
    prepareGeometryChange();
    setPos(rect.topLeft());
    mRect = QRectF(0, 0, rect.width(), rect.height());
    if (mFrame)
        mFrame->setRect(outlineRect(mRect));
    update();
    updateHandlePositions();
    mLastPos = pos();
}

void QGraphicsTrackerItem::updateHandlePositions() {
    const QRectF o = outlineRect(mRect);
    for (QGraphicsHandleItem* handle : mHandles) {
        QPointF at;
        switch (handle->kind()) {
        case 1: at = QPointF(o.left() + o.width() / 2, o.top()); break;
        case 2: at = QPointF(o.left() + o.width() / 2, o.bottom()); break;
        case 4: at = QPointF(o.left(), o.top() + o.height() / 2); break;
        case 8: at = QPointF(o.right(), o.top() + o.height() / 2); break;
        case 5: at = o.topLeft(); break;
        case 6: at = o.bottomLeft(); break;
        case 9: at = o.topRight(); break;
        case 10: at = o.bottomRight(); break;
        default: continue;
        }
        // Placing a handle is no drag of it.
        handle->setFlag(ItemSendsGeometryChanges, false);
        handle->setPos(at);
        handle->setFlag(ItemSendsGeometryChanges, true);
    }
}

Handle::Id QGraphicsTrackerItem::handleId() const {
    return data(0).value<Handle::Id>();
}

QRegion QGraphicsTrackerItem::frameBand() const {
    const QRect outline = outlineRect(mRect).toRect();
    const int band = int(frameBandWidth);
    return QRegion(outline).subtracted(QRegion(outline.adjusted(band, band, -band, -band)));
}

void QGraphicsTrackerItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const bool inBand = frameBand().contains(event->pos().toPoint());
    setCursor(isSelected() && !inBand ? Qt::ArrowCursor : Qt::SizeAllCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void QGraphicsTrackerItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    shiftActsAsControl(event);
    DesignWidget* design = DesignWidget::designWidgetOf(this);
    if (event->button() == Qt::LeftButton) {
        const bool inBand = frameBand().contains(event->pos().toPoint());
        if (isSelected() && (!mMovable || (mRubberbandAvailable && !inBand))) {
            mBandOrigin = event->scenePos().toPoint();
            if (!mRubberBand)
                mRubberBand = new QRubberBand(QRubberBand::Rectangle, design);
            mRubberBand->setGeometry(QRect(mBandOrigin, QSize()));
            mRubberBand->show();
            return;
        }
        design->setDragGuidePos(QPointF(-1, -1));
    }
    mLastPos = pos();
    mPressPos = event->scenePos();
    mDragDistance = 0;
    QGraphicsItem::mousePressEvent(event);
    event->accept();
}

void QGraphicsTrackerItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (mRubberBand && mRubberBand->isVisible()) {
        mRubberBand->setGeometry(QRect(mBandOrigin, event->scenePos().toPoint()).normalized());
        return;
    }
    DesignWidget* design = DesignWidget::designWidgetOf(this);
    if (mMovable)
        design->showDragGuide(true, true, true, true);
    const QRectF selection = design->selectedBoundingRect();
    const QPointF d = event->scenePos() - mPressPos;
    const QPointF snapped = design->getSnappedPos(selection.translated(d));
    const QPointF displacement = snapped - selection.topLeft();
    const QPointF corrected = mPressPos + displacement;
    if (!qFuzzyCompare(corrected.x(), event->scenePos().x()) || !qFuzzyCompare(corrected.y(), event->scenePos().y()))
        event->setScenePos(corrected);
    mDragDistance += float(QLineF(event->lastScenePos(), event->scenePos()).length());
    QGraphicsItem::mouseMoveEvent(event);
    if (mMovable)
        design->setDragGuidePos(displacement);
    if (mRubberbandAvailable && !frameBand().contains(event->pos().toPoint()))
        setCursor(Qt::ArrowCursor);
}

void QGraphicsTrackerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    shiftActsAsControl(event);
    DesignWidget* design = DesignWidget::designWidgetOf(this);
    if (event->button() == Qt::LeftButton && mRubberBand && mRubberBand->isVisible()) {
        mRubberBand->hide();
        const QRectF band = QRectF(mRubberBand->geometry());
        QList<QGraphicsTrackerItem*> inside;
        for (QGraphicsItem* child : childItems())
            if (QGraphicsTrackerItem* tracker = asTracker(child))
                if (band.contains(tracker->mapRectToScene(tracker->mRect)))
                    inside.append(tracker);
        if (!inside.isEmpty()) {
            const bool blocked = scene()->blockSignals(true);
            scene()->clearSelection();
            for (QGraphicsTrackerItem* tracker : inside)
                tracker->setSelected(true);
            scene()->blockSignals(blocked);
            design->onItemSelectionChanged();
        }
    }
    QGraphicsItem::mouseReleaseEvent(event);
    mDragDistance += float(QLineF(event->lastScenePos(), event->scenePos()).length());
    if (event->button() != Qt::LeftButton || !mMovable)
        return;
    QList<QGraphicsTrackerItem*> moved;
    for (QGraphicsTrackerItem* tracker : design->getSelectedTrackerItems())
        if (tracker->mMovable)
            moved.append(tracker);
    if (mDragDistance > DesignWidget::minDragDistance()) {
        bool changed = false;
        for (QGraphicsTrackerItem* tracker : moved) {
            tracker->mLastPos = tracker->pos();
            changed = design->onItemRectChanged(tracker) || changed;
        }
        if (changed)
            design->onItemRectsChanged();
    } else {
        for (QGraphicsTrackerItem* tracker : moved)
            tracker->setPos(tracker->mLastPos);
    }
}

void QGraphicsTrackerItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        DesignWidget::designWidgetOf(this)->onItemDoubleClicked(this);
}

QVariant QGraphicsTrackerItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSelectedChange && value.toBool() && scene()) {
        const QList<QGraphicsItem*> selected = scene()->selectedItems();
        if (!selected.isEmpty() && selected.front()->parentItem() != parentItem())
            return false;
    } else if (change == ItemSelectedHasChanged) {
        const bool show = value.toBool() || mKeepHandles;
        for (QGraphicsHandleItem* handle : mHandles)
            handle->setVisible(show);
        if (mFrame)
            mFrame->setVisible(show);
        mKeepHandles = false;
    }
    return QGraphicsItem::itemChange(change, value);
}

// ---------------------------------------------------------------- handle

QGraphicsTrackerItem::QGraphicsHandleItem::QGraphicsHandleItem(int kind, QGraphicsTrackerItem* tracker)
    : QGraphicsItem(tracker), mKind(kind) {
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsFocusable, false);
    setFlag(ItemSendsGeometryChanges, true);
    setFlag(ItemIsPanel, true);
    hide();
    setZValue(20);
    if (kind == 1 || kind == 2 || kind == 4 || kind == 8 || kind == 5 || kind == 10 || kind == 6 || kind == 9)
        setCursor(handleCursor(kind));
}

QGraphicsTrackerItem::QGraphicsHandleItem::~QGraphicsHandleItem() = default;

QGraphicsTrackerItem* QGraphicsTrackerItem::QGraphicsHandleItem::tracker() const {
    return static_cast<QGraphicsTrackerItem*>(parentItem());
}

QRectF QGraphicsTrackerItem::QGraphicsHandleItem::boundingRect() const {
    return QRectF(-4, -4, 8, 8);
}

void QGraphicsTrackerItem::QGraphicsHandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                                      QWidget*) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter->fillRect(option->rect, QBrush(Qt::blue, Qt::SolidPattern));
}

void QGraphicsTrackerItem::QGraphicsHandleItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        tracker()->mKeepHandles = true;
        DesignWidget::designWidgetOf(this)->showDragGuide(mKind & Top, mKind & Bottom, mKind & Left, mKind & Right);
    }
    mPressPos = pos();
    mPressOffset = event->scenePos() - scenePos();
    mDragDistance = 0;
    QGraphicsItem::mousePressEvent(event);
}

void QGraphicsTrackerItem::QGraphicsHandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    DesignWidget* design = DesignWidget::designWidgetOf(this);
    const QPointF offset = mPressOffset.toPoint();
    const QPoint would = (event->scenePos() - mPressOffset).toPoint();
    const QPointF snapped = design->getSnappedPos(QRectF(would, QSizeF())).toPoint();
    const QPointF corrected = offset + snapped;
    if (corrected != event->scenePos())
        event->setScenePos(corrected);
    mDragDistance += float(QLineF(event->lastScenePos(), event->scenePos()).length());
    QGraphicsItem::mouseMoveEvent(event);
}

void QGraphicsTrackerItem::QGraphicsHandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsItem::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QGraphicsTrackerItem* owner = tracker();
    if (mDragDistance <= DesignWidget::minDragDistance()) {
        setPos(mPressPos);
        return;
    }
    mPressPos = pos();
    setSelected(false);
    owner->setSelected(true);
    owner->setTrackerRect(QRectF(owner->mRect.topLeft() + owner->pos(), owner->mRect.size()));
    DesignWidget* design = DesignWidget::designWidgetOf(this);
    if (design->onItemRectChanged(owner))
        design->onItemRectsChanged();
}

QVariant QGraphicsTrackerItem::QGraphicsHandleItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    QGraphicsTrackerItem* owner = tracker();
    if (change == ItemPositionChange) {
        const QPointF proposed = value.toPointF();
        QPointF next = pos();
        if (mKind & (Top | Bottom))
            next.setY(proposed.y());
        if (mKind & (Left | Right))
            next.setX(proposed.x());
        const QRectF r = owner->mRect;
        if ((mKind & Top) && next.y() > r.bottom())
            next.setY(r.bottom());
        if ((mKind & Bottom) && next.y() < 0)
            next.setY(0);
        if ((mKind & Left) && next.x() > r.right())
            next.setX(r.right());
        if ((mKind & Right) && next.x() < 0)
            next.setX(0);
        return next;
    }
    if (change == ItemPositionHasChanged) {
        const QPointF p = value.toPointF();
        QRectF r = owner->mRect;
        if (mKind & Top)
            r.setTop(p.y());
        if (mKind & Bottom)
            r.setBottom(p.y());
        if (mKind & Left)
            r.setLeft(p.x());
        if (mKind & Right)
            r.setRight(p.x());
        owner->prepareGeometryChange();
        owner->mRect = r;
        owner->mFrame->setRect(outlineRect(r));
        owner->update();
        owner->updateHandlePositions();
        owner->mLastPos = owner->pos();
    }
    return QGraphicsItem::itemChange(change, value);
}

} // namespace jex
