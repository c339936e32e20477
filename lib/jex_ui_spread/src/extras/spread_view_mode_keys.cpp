// The keys of the modes that select whole rows or columns, or nothing: the arrows move along the
// selected lines and scroll across them, Space and Enter toggle a row where several may be
// selected, and a read-only sheet only scrolls. Keys not listed here do nothing.

#include <jex_ui_spread/extras/spread_view.h>

#include "spread_view_moves.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace jex::objects::spread {

void JEXSpreadView::scrollByKey(bool horizontal, int lines) {
    QScrollBar* bar = itemBar(horizontal ? Qt::Horizontal : Qt::Vertical);
    if (!bar)
        return;
    const int value = std::clamp(bar->value() + lines, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
    if (value == bar->value())
        return;
    if (horizontal)
        horizontalScrollByItemPosition(value);
    else
        verticalScrollByItemPosition(value);
    if (!deferRedrawOnScroll)
        return;
    (horizontal ? horizontalScrollPending : verticalScrollPending) = true;
    startRedrawTimer(100);
}

void JEXSpreadViewBase::modeKeyPress(QKeyEvent* event) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    const bool rows = whole->operationModeRowSelection, columns = whole->operationModeColumnSelection;
    const bool severalRows = whole->operationModeRowSelectionMultiple;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const QModelIndex current = currentIndex();
    const QScrollBar* verticalBar = whole->itemBar(Qt::Vertical);
    const int halfPage = verticalBar ? verticalBar->pageStep() / 2 : 0;
    enum Selecting { Keep, MoveAnchor, Row, Column, RowsFromAnchor, ToggleRow } selecting = Keep;
    // A move of the row modes: one row selected, or with several rows Shift selects from the
    // anchor and a plain move only moves the anchor.
    const auto rowMove = [&](int code) {
        selecting = !severalRows ? Row : shift ? RowsFromAnchor : MoveAnchor;
        return cursorTarget(code, current, nullptr);
    };
    QModelIndex target;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        if (rows)
            target = rowMove(down ? moves::Down : moves::Up);
        else
            whole->scrollByKey(false, down ? 1 : -1);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event->key() == Qt::Key_Right;
        if (columns) {
            target = cursorTarget(right ? moves::Right : moves::Left, current, nullptr);
            selecting = Column;
        } else {
            whole->scrollByKey(true, right ? 1 : -1);
        }
        break;
    }
    case Qt::Key_PageUp:
        if (rows && !severalRows)
            target = rowMove(moves::PageUp);
        else if (!rows)
            whole->scrollByKey(false, -halfPage);
        break;
    case Qt::Key_PageDown:
        if (rows)
            target = rowMove(moves::PageDown);
        else
            whole->scrollByKey(false, halfPage);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (columns)
            target = cursorTarget(event->key() == Qt::Key_Tab ? moves::Right : moves::Left, current, nullptr);
        break;
    case Qt::Key_Space:
    case Qt::Key_Enter:
        if (severalRows) {
            target = current;
            selecting = ToggleRow;
        }
        break;
    default: event->ignore(); return;
    }
    event->accept();
    if (!target.isValid() || !(model()->flags(target) & Qt::ItemIsEnabled))
        return;
    whole->scrollToIndex(target, EnsureVisible, true);
    emit targetCellChanged(target);
    if (target != current)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    switch (selecting) {
    case Row: selectionModel()->select(wholeRows(target.row(), target.row()), QItemSelectionModel::ClearAndSelect); break;
    case Column:
        selectionModel()->select(wholeColumn(target.column()), QItemSelectionModel::ClearAndSelect);
        break;
    case RowsFromAnchor: {
        const int from = mRowAnchor.isValid() ? mRowAnchor.row() : current.row();
        selectionModel()->select(wholeRows(from, target.row()), QItemSelectionModel::ClearAndSelect);
        break;
    }
    case ToggleRow: {
        QItemSelection selection = selectionModel()->selection();
        selection.merge(wholeRows(target.row(), target.row()), QItemSelectionModel::Toggle);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        break;
    }
    case MoveAnchor: mRowAnchor = target; break;
    case Keep: break;
    }
}

} // namespace jex::objects::spread
