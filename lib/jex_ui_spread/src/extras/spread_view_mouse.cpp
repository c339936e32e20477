#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace jex::objects::spread {

namespace {

QItemSelectionRange spanning(const QItemSelectionRange& a, const QItemSelectionRange& b) {
    const QAbstractItemModel* model = a.model();
    return QItemSelectionRange(model->index(std::min(a.top(), b.top()), std::min(a.left(), b.left())),
                               model->index(std::max(a.bottom(), b.bottom()), std::max(a.right(), b.right())));
}

} // namespace

// The combined style of a check box or button cell; null for other cells.
const SpreadStyle* JEXSpreadViewBase::pushableStyle(const QModelIndex& index) const {
    if (!mModel || !index.isValid())
        return nullptr;
    const SpreadStyle& look = mModel->sheet().cellStyle(index.row(), index.column());
    return look.cellType == constants::CheckBox || look.cellType == constants::Button ? &look : nullptr;
}

// A check box or button under a left press looks pressed; a toggle button takes its new value
// at once, a check box when the click ends on it (clickCellButton).
void JEXSpreadViewBase::pressCellButton(const QModelIndex& index) {
    const SpreadStyle* look = pushableStyle(index);
    if (!look)
        return;
    if (look->cellType == constants::Button && look->toggle &&
        !mModel->sheet().isLocked(index.row(), index.column(), true))
        emit jexCellPush(index.row(), index.column());
    viewport()->update(visualRect(index));
}

// A click that ends on the check box or button it started on: a locked one refuses it as an
// edit of a locked cell would; an unlocked check box steps to its next value.
void JEXSpreadViewBase::clickCellButton(const QModelIndex& index) {
    const SpreadStyle* look = pushableStyle(index);
    if (!look)
        return;
    const bool checkBox = look->cellType == constants::CheckBox;
    if (mModel->sheet().isLocked(index.row(), index.column(), true)) {
        if (auto* delegate = qobject_cast<JEXSpreadDelegate*>(itemDelegate()))
            emit delegate->jexEditErrorLocked(index.row(), index.column());
    } else if (checkBox) {
        emit jexCellPush(index.row(), index.column());
    }
}

// The frame's edges are a grip margin wide on either side of the block's outline; the fill
// handle is where the right and bottom edges meet.
int JEXSpreadViewBase::frameHit(const QPoint& pos, const QItemSelectionRange& range) const {
    const int m = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int l = columnViewportPosition(range.left()), t = rowViewportPosition(range.top());
    const int r = columnViewportPosition(range.right()) + columnWidth(range.right());
    const int b = rowViewportPosition(range.bottom()) + rowHeight(range.bottom());
    const auto within = [&pos](int x1, int y1, int x2, int y2) {
        return pos.x() >= x1 && pos.x() <= x2 && pos.y() >= y1 && pos.y() <= y2;
    };
    int hit = 0;
    if (within(l - m, t - m, r + m, t + m))
        hit |= HitTop;
    if (within(l - m, b - m, r + m, b + m))
        hit |= HitBottom;
    if (within(l - m, t - m, l + m, b + m))
        hit |= HitLeft;
    if (within(r - m, t - m, r + m, b + m))
        hit |= HitRight;
    if (within(l - m, t - m, r + m, b + m))
        hit |= HitInside;
    return hit;
}

void JEXSpreadViewBase::emitMouseEvent(const char* name, const QModelIndex& index, const QMouseEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    emit jexMouseEvent(symbol_t(string_t(QString::fromLatin1(name))), index.row(), index.column(), event->x(),
                       event->y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
}

// A Control-click always adds the cell: it never takes a selected cell out of the selection.
QItemSelectionModel::SelectionFlags JEXSpreadViewBase::selectionCommand(const QModelIndex& index,
                                                                        const QEvent* event) const {
    QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (command & QItemSelectionModel::Toggle)
        return QItemSelectionModel::Select;
    if (command & QItemSelectionModel::Deselect)
        return QItemSelectionModel::ClearAndSelect;
    return command;
}

void JEXSpreadViewBase::mousePressEvent(QMouseEvent* event) {
    if (focusClickSwallows(event->type()))
        return;
    mDragSelected = false;
    mDragInFrozenColumns = frozenColumnsPane;
    mDragInFrozenRows = frozenRowsPane;
    mPressHit = 0;
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (state() == NoState && selection.size() == 1) {
        mPressRange = selection.first();
        mPressHit = frameHit(event->pos(), mPressRange);
        mPressPos = event->pos() + scrollOffset();
        // The fill handle's drag and the frame's drag are the move's and the release's to handle.
        if (event->button() == Qt::LeftButton && edgePress(mPressHit))
            return;
    }
    const QModelIndex index = indexAt(event->pos());
    emit targetCellChanged(index);
    if (index.isValid() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emitMouseEvent(event->button() == Qt::LeftButton ? "Clicked" : "RClicked", index, event);
    if (event->button() == Qt::LeftButton) {
        mPressedIndex = index;
        pressCellButton(index);
    }
    mLinePressed = linePress(event, index);
    if (mLinePressed)
        return;
    if (event->button() == Qt::LeftButton)
        anchorDragSelection(event, index, selection);
    QTableView::mousePressEvent(event);
    // Shift in the modes of several rows selects from the last pressed cell.
    if (event->button() == Qt::LeftButton && index.isValid() && !(event->modifiers() & Qt::ShiftModifier))
        mRowAnchor = index;
}

void JEXSpreadViewBase::mouseMoveEvent(QMouseEvent* event) {
    if (focusClickSwallows(event->type()))
        return;
    if (dragFromFrameEdge(event))
        return;
    if (!event->buttons())
        updateFrameCursor(event->pos());
    // A line taken by its press is not dragged over.
    if (mLinePressed)
        return;
    if (!(event->buttons() & Qt::LeftButton) || !onFillHandle(mPressHit) || !selectionModel() ||
        !mPressRange.isValid()) {
        const bool selecting = (event->buttons() & Qt::LeftButton) && selectionModel() && cellMode();
        const std::pair<int, int> scrollTo = selecting ? crossFrozenLines(event->pos()) : std::pair(-1, -1);
        if (selecting && selectionMode() != SingleSelection && (state() == NoState || state() == DragSelectingState))
            dragSelect(indexAt(event->pos()));
        else
            QTableView::mouseMoveEvent(event);
        if ((event->buttons() & Qt::LeftButton) && state() == DragSelectingState) {
            mDragSelected = true;
            emit targetCellChanged(indexAt(event->pos()));
        }
        if (scrollTo != std::pair(-1, -1))
            JEXSpreadView::of(this)->ensureVisible(scrollTo.second, scrollTo.first, true, false, true, false);
        return;
    }
    // The target is the cell whose right and bottom halves are under the pointer.
    QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    const QRect cell = visualRect(index);
    int row = index.row(), column = index.column();
    if (event->pos().x() < cell.center().x() && column > 0)
        --column;
    if (event->pos().y() < cell.center().y() && row > 0)
        --row;
    index = model()->index(row, column);
    emit targetCellChanged(index);
    // The filled block never ends inside a merged area.
    selectGrown(spanning(mPressRange, QItemSelectionRange(index, index)), QItemSelection());
    mDragSelected = true;
}

// The block becomes whole merged areas wherever it cuts one, and with the kept ranges the whole
// selection.
void JEXSpreadViewBase::selectGrown(const QItemSelectionRange& span, const QItemSelection& kept) {
    const SpreadRange block(span.top() + 1, span.left() + 1, span.bottom() + 1, span.right() + 1);
    const SpreadRange grown = mModel ? mModel->sheet().getMerges().expand(block) : block;
    QItemSelection selection = kept;
    selection.merge(QItemSelection(model()->index(int(grown.row1() - 1), int(grown.column1() - 1)),
                                   model()->index(int(grown.row2() - 1), int(grown.column2() - 1))),
                    QItemSelectionModel::Select);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// A left press fixes where a drag selection grows from: the pressed cell, or with Shift the
// start of the selection being extended. Control keeps the ranges selected before the press.
void JEXSpreadViewBase::anchorDragSelection(const QMouseEvent* event, const QModelIndex& index,
                                            const QItemSelection& before) {
    if (!(event->modifiers() & Qt::ShiftModifier))
        mDragAnchor = index;
    else if (!mDragAnchor.isValid())
        mDragAnchor = currentIndex();
    if (auto* selection = qobject_cast<JEXSpreadSelectionModel*>(selectionModel()))
        selection->savedSelection = event->modifiers() & Qt::ControlModifier ? before : QItemSelection();
}

// One step of a drag selection: the block from the anchor to the cell under the pointer, added
// to the kept ranges. The current cell stays where the press put it, so the sheet's active cell
// does not follow the pointer; only the pane scrolls to show the pointer's cell.
void JEXSpreadViewBase::dragSelect(const QModelIndex& index) {
    setState(DragSelectingState);
    if (!index.isValid() || !mDragAnchor.isValid() || !(model()->flags(index) & Qt::ItemIsEnabled))
        return;
    const auto* selection = qobject_cast<const JEXSpreadSelectionModel*>(selectionModel());
    selectGrown(spanning(QItemSelectionRange(mDragAnchor, mDragAnchor), QItemSelectionRange(index, index)),
                selection ? selection->savedSelection : QItemSelection());
    if (hasAutoScroll())
        scrollTo(index);
}

void JEXSpreadViewBase::mouseReleaseEvent(QMouseEvent* event) {
    if (focusClickSwallows(event->type()))
        return;
    const int hit = mPressHit;
    mPressHit = 0;
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emitMouseEvent(event->button() == Qt::LeftButton ? "LButtonUp" : "RButtonUp", index, event);
    const bool linePressed = mLinePressed;
    mLinePressed = false;
    // The value is stepped before the base view reports the click.
    if (event->button() == Qt::LeftButton && index.isValid() && index == QModelIndex(mPressedIndex))
        clickCellButton(index);
    if (event->button() == Qt::LeftButton && edgePress(hit))
        setState(NoState);
    else if (!linePressed)
        QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex released = mPressedIndex;
    mPressedIndex = QPersistentModelIndex();
    if (released.isValid())
        viewport()->update(visualRect(released));
    const bool dragged = mDragSelected;
    mDragSelected = false;
    if (dragged)
        emit jexBlockSelected();
    const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (onFillHandle(hit) && selection.size() == 1 && mPressRange.isValid()) {
        emit startAutoFill(mPressRange, selection.first());
        viewport()->update();
    }
}

void JEXSpreadViewBase::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        emitMouseEvent(event->button() == Qt::LeftButton ? "DoubleClicked" : "RDoubleClicked", index, event);
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace jex::objects::spread
