// What a drag over the sheet meets: the pane and cell under the pointer (the frozen panes lie
// over the main viewport and take drags for it), the drop indicator on every pane, and the
// scrolling while the pointer rests near an edge.

#include <jex_ui_spread/extras/spread_view.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPointer>

namespace jex::objects::spread {
namespace {

constexpr int kDragScrollInterval = 50;

// Hands a frozen pane's drag events to the filter that handles the main viewport's, moved to its
// coordinates, and gives the answer back, so that one handler follows the drag over every pane.
// The filter is called directly: Qt delivers a drag's moves to the widget that took its entry,
// so an event sent to the main viewport would come back here.
class PaneDropForwarder : public QObject {
public:
    PaneDropForwarder(JEXSpreadView* view, QObject* filter) : QObject(view), mView(view), mFilter(filter) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        QWidget* target = mView->viewport();
        if (!mFilter)
            return false;
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            mFilter->eventFilter(target, &leave);
            return true;
        }
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* e = static_cast<QDropEvent*>(event);
        const QPoint at = target->mapFrom(mView, static_cast<QWidget*>(watched)->mapTo(mView, e->pos()));
        if (type == QEvent::DragEnter) {
            QDragEnterEvent forwarded(at, e->possibleActions(), e->mimeData(), e->mouseButtons(), e->keyboardModifiers());
            deliver(target, *e, forwarded);
        } else if (type == QEvent::DragMove) {
            QDragMoveEvent forwarded(at, e->possibleActions(), e->mimeData(), e->mouseButtons(), e->keyboardModifiers());
            deliver(target, *e, forwarded);
        } else {
            QDropEvent forwarded(at, e->possibleActions(), e->mimeData(), e->mouseButtons(), e->keyboardModifiers());
            deliver(target, *e, forwarded);
        }
        return true;
    }

private:
    void deliver(QWidget* target, QDropEvent& original, QDropEvent& forwarded) {
        forwarded.setDropAction(original.dropAction());
        forwarded.setAccepted(false);
        mFilter->eventFilter(target, &forwarded);
        original.setDropAction(forwarded.dropAction());
        original.setAccepted(forwarded.isAccepted());
    }

    JEXSpreadView* mView;
    QPointer<QObject> mFilter;
};

} // namespace

JEXSpreadViewBase* JEXSpreadView::paneAt(const QPoint& point, QPoint* panePoint) const {
    const QPoint inView = viewport()->mapToParent(point);
    for (ViewPos pos : {CornerPane, TopPane, LeftPane}) {
        JEXSpreadViewBase* pane = views[pos];
        if (pane && pane->isVisible() && pane->geometry().contains(inView)) {
            if (panePoint)
                *panePoint = pane->viewport()->mapFrom(const_cast<JEXSpreadView*>(this), inView);
            return pane;
        }
    }
    if (panePoint)
        *panePoint = point;
    return views[MainPane];
}

QModelIndex JEXSpreadView::dropIndexAt(const QPoint& point, QRect* cell) const {
    QPoint at;
    JEXSpreadViewBase* pane = paneAt(point, &at);
    const QModelIndex index = pane ? pane->indexAt(at) : QModelIndex();
    if (cell && index.isValid()) {
        const QRect r = pane->visualRect(index);
        auto* self = const_cast<JEXSpreadView*>(this);
        *cell = QRect(viewport()->mapFrom(self, pane->viewport()->mapTo(self, r.topLeft())), r.size());
    }
    return index;
}

void JEXSpreadView::setDropIndicator(int top, int left, int bottom, int right, std::int64_t row,
                                     std::int64_t column) {
    eachView([=](JEXSpreadViewBase* pane) {
        if (top < 0 && left < 0)
            pane->clearDropTarget();
        else
            pane->setDropTarget(top, left, bottom, right);
        pane->dropMarkerRow = row;
        pane->dropMarkerColumn = column;
        pane->viewport()->update();
    });
}

void JEXSpreadView::setPanesAcceptDrops(QObject* dropFilter) {
    delete paneDropForwarder;
    paneDropForwarder = dropFilter ? new PaneDropForwarder(this, dropFilter) : nullptr;
    eachSubView([this](JEXSpreadViewBase* pane) {
        pane->viewport()->setAcceptDrops(paneDropForwarder != nullptr);
        if (paneDropForwarder)
            pane->viewport()->installEventFilter(paneDropForwarder);
    });
}

void JEXSpreadView::initDragScroll() {
    dragScrollTimer.setInterval(kDragScrollInterval);
    connect(&dragScrollTimer, &QTimer::timeout, this, &JEXSpreadView::dragAutoScrollStep);
}

void JEXSpreadView::followDragAt(const QPoint& point) {
    dragScrollPoint = point;
    dragAutoScrollStep();
}

// One line further at the last point; a step that moves nothing (the pointer left the edge
// zones, or the sheet's end is shown) ends the ticks.
void JEXSpreadView::dragAutoScrollStep() {
    const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    autoScrollOnDragMove(dragScrollPoint);
    if (horizontalScrollBar()->value() == x && verticalScrollBar()->value() == y)
        dragScrollTimer.stop();
    else if (!dragScrollTimer.isActive())
        dragScrollTimer.start();
}

void JEXSpreadView::stopDragAutoScroll() {
    dragScrollTimer.stop();
}

} // namespace jex::objects::spread
