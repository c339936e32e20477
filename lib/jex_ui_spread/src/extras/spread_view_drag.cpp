// Dragging the selected block out of a pane by its frame: the kinds of drag the sheet allows,
// the cursor over the frame, the gesture from the press on the frame's edge to the start of the
// drag, and the block a dragged range would land on.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QApplication>
#include <QMouseEvent>

namespace jex::objects::spread {
namespace {

constexpr std::int64_t kDragColumn = 1;
constexpr std::int64_t kDragRow = 2;
constexpr std::int64_t kDragRange = 4;

} // namespace

bool JEXSpreadViewBase::cellMode() const {
    const JEXSpreadView* whole = JEXSpreadView::of(this);
    return !whole || (whole->operationModeAllowSelection && !whole->operationModeRowSelection &&
                      !whole->operationModeColumnSelection);
}

bool JEXSpreadViewBase::dragKindEnabled(const QItemSelectionRange& range) const {
    if (!mModel || !range.isValid())
        return false;
    const std::int64_t kinds = mModel->sheet().dragEnabled();
    const bool columns = range.top() == 0 && range.bottom() == model()->rowCount() - 1;
    const bool rows = range.left() == 0 && range.right() == model()->columnCount() - 1;
    return ((kinds & kDragRange) && !columns && !rows) || ((kinds & kDragColumn) && columns) ||
           ((kinds & kDragRow) && rows);
}

QPoint JEXSpreadViewBase::scrollOffset() const {
    return QPoint(isRightToLeft() ? -horizontalOffset() : horizontalOffset(), verticalOffset());
}

// A press on the frame's edge left the base view's press untouched, so the move is the edge's
// alone: it arms the drag when the sheet allows this kind, starts it past the start distance,
// and never drag-selects.
bool JEXSpreadViewBase::dragFromFrameEdge(QMouseEvent* event) {
    if (state() == DraggingState) {
        if (!(event->buttons() & Qt::LeftButton)) {
            setState(NoState);
            return false;
        }
        if ((mPressPos - scrollOffset() - event->pos()).manhattanLength() > QApplication::startDragDistance()) {
            mPressedIndex = QPersistentModelIndex();
            startDrag(model()->supportedDragActions());
            setState(NoState);
            stopAutoScroll();
        }
        return true;
    }
    if (!(event->buttons() & Qt::LeftButton) || !edgePress(mPressHit) || onFillHandle(mPressHit))
        return false;
    if (state() != DragSelectingState && selectionModel() && dragKindEnabled(mPressRange))
        setState(DraggingState);
    return true;
}

void JEXSpreadViewBase::updateFrameCursor(const QPoint& pos) {
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (state() != NoState || selection.size() != 1 || !cellMode())
        return;
    const int hit = frameHit(pos, selection.first());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (onFillHandle(hit))
        shape = Qt::SizeFDiagCursor;
    else if (dragEnabled() && onFrameEdge(hit) && dragKindEnabled(selection.first()))
        shape = Qt::SizeAllCursor;
    if (shape == Qt::ArrowCursor) {
        if (viewport()->testAttribute(Qt::WA_SetCursor))
            viewport()->unsetCursor();
    } else if (viewport()->cursor().shape() != shape || !viewport()->testAttribute(Qt::WA_SetCursor)) {
        viewport()->setCursor(shape);
    }
}

void JEXSpreadViewBase::startDrag(Qt::DropActions supportedActions) {
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (selection.size() != 1)
        return;
    const QPoint pressed = mPressPos - scrollOffset();
    const QModelIndex index = indexAt(pressed);
    if (!index.isValid())
        return;
    const QItemSelectionRange range = selection.first();
    emit startDragRange(range, QPoint(index.column() - range.left(), index.row() - range.top()),
                        pressed - visualRect(index).topLeft(), pressed, supportedActions);
}

void JEXSpreadViewBase::setDropTarget(int top, int left, int bottom, int right) {
    if (top == dropTargetTop && left == dropTargetLeft && bottom == dropTargetBottom && right == dropTargetRight)
        return;
    dropTargetTop = top;
    dropTargetLeft = left;
    dropTargetBottom = bottom;
    dropTargetRight = right;
}

} // namespace jex::objects::spread
