// The keyboard side of a sheet pane: cursor moves over hidden lines, disabled cells and merged
// areas, Tab cycling inside a selected block, and the advance signal when a key finds no cell
// further on. Moves work on visual lines, so that moved columns and rows keep their order.

#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include "spread_view_moves.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace jex::objects::spread {

using namespace moves;

namespace {

struct Bounds {
    int top, left, bottom, right;
};

// Visual positions over the pane's headers.
struct Grid {
    const JEXSpreadViewBase& view;
    const SpreadSheet& sheet;

    int logicalRow(int visual) const { return view.verticalHeader()->logicalIndex(visual); }
    int logicalColumn(int visual) const { return view.horizontalHeader()->logicalIndex(visual); }
    bool rowHidden(int visual) const { return view.isRowHidden(logicalRow(visual)); }
    bool columnHidden(int visual) const { return view.isColumnHidden(logicalColumn(visual)); }
    bool hasData(int row, int column) const {
        const SpreadCell* cell = sheet.cellRef(logicalRow(row), logicalColumn(column));
        return cell && !cell->value().isVoid() && !cell->value().isNull();
    }
    bool skipped(int row, int column) const {
        if (rowHidden(row) || columnHidden(column))
            return true;
        const QModelIndex index = view.model()->index(logicalRow(row), logicalColumn(column));
        return !(view.model()->flags(index) & Qt::ItemIsEnabled);
    }
    // The merge's edge in visual terms, for the cell at the visual position.
    int mergeTop(int row, int column) const {
        return view.verticalHeader()->visualIndex(int(sheet.getMerges().getTopRow(logicalRow(row), logicalColumn(column))));
    }
    int mergeBottom(int row, int column) const {
        return view.verticalHeader()->visualIndex(int(sheet.getMerges().getBottomRow(logicalRow(row), logicalColumn(column))));
    }
    int mergeLeft(int row, int column) const {
        return view.horizontalHeader()->visualIndex(
            int(sheet.getMerges().getLeftColumn(logicalRow(row), logicalColumn(column))));
    }
    int mergeRight(int row, int column) const {
        return view.horizontalHeader()->visualIndex(
            int(sheet.getMerges().getRightColumn(logicalRow(row), logicalColumn(column))));
    }
};

// The bounds with hidden edge lines moved inward; false when nothing or one cell is left.
bool visibleBounds(const Grid& grid, Bounds& b) {
    while (b.top <= b.bottom && grid.rowHidden(b.top))
        ++b.top;
    while (b.bottom >= b.top && grid.rowHidden(b.bottom))
        --b.bottom;
    while (b.left <= b.right && grid.columnHidden(b.left))
        ++b.left;
    while (b.right >= b.left && grid.columnHidden(b.right))
        --b.right;
    return b.top <= b.bottom && b.left <= b.right && (b.top < b.bottom || b.left < b.right);
}

// A walk through the bounds in reading order (by rows) or down the columns, one step at a
// time forward or back; with `wrap` it goes on at the other end, with `stopAtEnds` not past the
// first or last cell. The position stays where it was when no usable cell is reached.
void walk(const Grid& grid, const Bounds& b, int& row, int& column, bool byRows, bool forward, bool stopAtEnds) {
    const int height = b.bottom - b.top + 1, width = b.right - b.left + 1;
    const long long count = static_cast<long long>(height) * width;
    const auto position = [&](int r, int c) {
        return byRows ? static_cast<long long>(r - b.top) * width + (c - b.left)
                      : static_cast<long long>(c - b.left) * height + (r - b.top);
    };
    const long long start = position(row, column);
    long long p = start;
    for (long long step = 1; step < count; ++step) {
        p += forward ? 1 : -1;
        if (p < 0 || p >= count) {
            if (stopAtEnds)
                return;
            p = (p + count) % count;
        }
        if (p == start)
            return;
        const int r = int(byRows ? b.top + p / width : b.top + p % height);
        const int c = int(byRows ? b.left + p % width : b.left + p / height);
        if (!grid.skipped(r, c)) {
            row = r;
            column = c;
            return;
        }
    }
}

// One line of the row or column, without wrapping.
void step(const Grid& grid, int& line, int other, int first, int last, int delta, bool rows) {
    for (int l = line + delta; l >= first && l <= last; l += delta) {
        if (!(rows ? grid.skipped(l, other) : grid.skipped(other, l))) {
            line = l;
            return;
        }
    }
}

// Toward the bound one cell at a time: over filled cells to the last of them, or over empty
// ones to the next filled cell; skipped cells are passed over.
void jump(const Grid& grid, const Bounds& b, int& row, int& column, int dRow, int dColumn) {
    bool inData = grid.hasData(row, column), first = true;
    for (int r = row + dRow, c = column + dColumn; r >= b.top && r <= b.bottom && c >= b.left && c <= b.right;
         r += dRow, c += dColumn) {
        if (grid.skipped(r, c))
            continue;
        const bool filled = grid.hasData(r, c);
        if (inData && !filled) {
            if (!first)
                return;
            inData = false;
        }
        first = false;
        row = r;
        column = c;
        if (filled && !inData)
            return;
    }
}

} // namespace

QModelIndex JEXSpreadViewBase::cursorTarget(int code, const QModelIndex& current, const QItemSelectionRange* block) const {
    if (!mModel || !current.isValid())
        return {};
    const Grid grid{*this, mModel->sheet()};
    Bounds b{0, 0, model()->rowCount() - 1, model()->columnCount() - 1};
    if (block && (block->height() > 1 || block->width() > 1)) {
        const QHeaderView* rows = verticalHeader();
        const QHeaderView* columns = horizontalHeader();
        b = {rows->visualIndex(block->top()), columns->visualIndex(block->left()), rows->visualIndex(block->bottom()),
             columns->visualIndex(block->right())};
        if (b.top > b.bottom)
            std::swap(b.top, b.bottom);
        if (b.left > b.right)
            std::swap(b.left, b.right);
    }
    if (!visibleBounds(grid, b))
        return {};
    if (isRightToLeft()) {
        if (code == Left || code == Right)
            code = code == Left ? Right : Left;
        else if (code == Next || code == Previous)
            code = code == Next ? Previous : Next;
    }
    int row = std::min(b.bottom, verticalHeader()->visualIndex(current.row()));
    int column = std::min(b.right, horizontalHeader()->visualIndex(current.column()));
    if (row < b.top || column < b.left || row > b.bottom || column > b.right) {
        const bool fromEnd = code == Down || code == DownWrap || code == Right || code == Next || code == NextInRows;
        row = fromEnd ? b.bottom : b.top;
        column = fromEnd ? b.right : b.left;
    }
    const bool merged = grid.sheet.getMerges().begin() != grid.sheet.getMerges().end();
    switch (code) {
    case Up:
    case UpWrap:
        if (merged)
            row = std::max(b.top, grid.mergeTop(row, column));
        if (code == Up)
            step(grid, row, column, b.top, b.bottom, -1, true);
        else
            walk(grid, b, row, column, false, false, false);
        break;
    case Down:
    case DownWrap:
        if (merged)
            row = std::min(b.bottom, grid.mergeBottom(row, column));
        if (code == Down)
            step(grid, row, column, b.top, b.bottom, 1, true);
        else
            walk(grid, b, row, column, false, true, false);
        break;
    case Left:
    case Previous:
    case PreviousInRows:
        if (merged)
            column = std::max(b.left, grid.mergeLeft(row, column));
        if (code == Left)
            step(grid, column, row, b.left, b.right, -1, false);
        else
            walk(grid, b, row, column, true, false, code == PreviousInRows);
        break;
    case Right:
    case Next:
    case NextInRows:
        if (merged)
            column = std::min(b.right, grid.mergeRight(row, column));
        if (code == Right)
            step(grid, column, row, b.left, b.right, 1, false);
        else
            walk(grid, b, row, column, true, true, code == NextInRows);
        break;
    case JumpUp: jump(grid, b, row, column, -1, 0); break;
    case JumpDown: jump(grid, b, row, column, 1, 0); break;
    case JumpLeft: jump(grid, b, row, column, 0, -1); break;
    case JumpRight: jump(grid, b, row, column, 0, 1); break;
    case RowStart: column = b.left; break;
    case RowEnd: column = b.right; break;
    case NextRowStart:
        row = std::min(b.bottom, row + 1);
        column = b.left;
        break;
    case ColumnStart: row = b.top; break;
    case ColumnEnd: row = b.bottom; break;
    case TopLeft:
        row = b.top;
        column = b.left;
        break;
    case PageUp:
    case PageDown: {
        // A page is the viewport's height from the cell's far edge; the result is not checked.
        const QRect cell = visualRect(current);
        const int at = code == PageUp ? rowAt(cell.bottom() - viewport()->height()) : rowAt(cell.top() + viewport()->height());
        const int logical = at >= 0 ? at : grid.logicalRow(code == PageUp ? b.top : b.bottom);
        return model()->index(logical, current.column());
    }
    default:
        return {};
    }
    const int logicalRow = grid.logicalRow(row), logicalColumn = grid.logicalColumn(column);
    if (logicalRow < 0 || logicalColumn < 0 || grid.skipped(row, column))
        return {};
    if (merged) {
        const SpreadMerge& merges = grid.sheet.getMerges();
        return model()->index(int(merges.getTopRow(logicalRow, logicalColumn)),
                              int(merges.getRightColumn(logicalRow, logicalColumn)));
    }
    return model()->index(logicalRow, logicalColumn);
}

QModelIndex JEXSpreadViewBase::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers & Qt::ControlModifier;
    int code = -1;
    switch (action) {
    case MoveUp: code = control ? ColumnStart : Up; break;
    case MoveDown: code = control ? ColumnEnd : Down; break;
    case MoveLeft: code = control ? RowStart : Left; break;
    case MoveRight: code = control ? RowEnd : Right; break;
    case MoveHome: code = control ? TopLeft : RowStart; break;
    case MoveEnd: return {};
    case MovePageUp: code = PageUp; break;
    case MovePageDown: code = PageDown; break;
    case MoveNext:
    case MovePrevious: {
        const QItemSelection selection = selectionModel() ? selectionModel()->selection() : QItemSelection();
        const QItemSelectionRange* block = selection.size() == 1 ? &selection.first() : nullptr;
        return cursorTarget(action == MoveNext ? Next : Previous, currentIndex(), block);
    }
    default: return QTableView::moveCursor(action, modifiers);
    }
    return cursorTarget(code, currentIndex(), nullptr);
}

void JEXSpreadViewBase::applyKeyTarget(const QModelIndex& target, bool keepBlock) {
    JEXSpreadView* whole = JEXSpreadView::of(this);
    if (whole)
        whole->scrollToIndex(target, EnsureVisible, true);
    // A key that came up from the current cell's own widget would leave the focus behind in it.
    if (!hasFocus()) {
        const QWidget* cellWidget = indexWidget(currentIndex());
        const QWidget* focused = QApplication::focusWidget();
        if (cellWidget && focused && (focused == cellWidget || cellWidget->isAncestorOf(focused)))
            setFocus(Qt::OtherFocusReason);
    }
    if (keepBlock) {
        emit targetCellChanged(target);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        return;
    }
    const SpreadRange area = mModel->sheet().getMerges().expand(SpreadIndex(target.row() + 1, target.column() + 1));
    if (area.row2() > area.row1() || area.column2() > area.column1()) {
        const QModelIndex topLeft = model()->index(int(area.row1() - 1), int(area.column1() - 1));
        selectionModel()->select(QItemSelection(topLeft, model()->index(int(area.row2() - 1), int(area.column2() - 1))),
                                 QItemSelectionModel::ClearAndSelect);
        emit targetCellChanged(model()->index(int(area.row2() - 1), int(area.column2() - 1)));
        selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
        return;
    }
    emit targetCellChanged(target);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

void JEXSpreadViewBase::keyPressEvent(QKeyEvent* event) {
    if (editByTyping(event))
        return;
    const JEXSpreadView* whole = JEXSpreadView::of(this);
    const bool cellMode = whole && whole->operationModeAllowSelection && !whole->operationModeRowSelection &&
                          !whole->operationModeColumnSelection;
    // Undo and Redo are the view's shortcuts; the clipboard keys are matched here.
    for (const QKeySequence::StandardKey key : {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste}) {
        if (mModel && event->matches(key)) {
            emit jexClipboardKey(key);
            event->accept();
            return;
        }
    }
    if (!mModel || !whole || !selectionModel()) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (!cellMode) {
        modeKeyPress(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool extending = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if ((shift && key != Qt::Key_Backtab && !enter && !arrow && !extending) ||
        (control && key != Qt::Key_Home && key != Qt::Key_End && !arrow)) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Shift grows the block from the current cell, which stays where it is.
    const bool extend = shift && currentIndex().isValid() && whole->operationModeAllowSelectionMultiple;
    if (extend && arrow) {
        extendByKey(key, control);
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel()->selection();
    const QItemSelectionRange* block = nullptr;
    if (selection.size() == 1 && (selection.first().height() > 1 || selection.first().width() > 1))
        block = &selection.first();
    QModelIndex target;
    bool keepBlock = false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = event->key() == Qt::Key_Tab;
        if (selection.size() > 1) {
            event->accept();
            return;
        }
        if (block) {
            target = cursorTarget(forward ? Next : Previous, current, block);
            keepBlock = true;
            break;
        }
        target = cursorTarget(forward ? (whole->processTab ? Right : NextInRows)
                                      : (whole->processTab ? Left : PreviousInRows),
                              current, nullptr);
        if (target.isValid() && target.column() == current.column())
            emit jexAdvance(forward);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        target = cursorTarget(control ? (down ? JumpDown : JumpUp) : (down ? Down : Up), current, nullptr);
        if (target.isValid() && target.row() == current.row())
            emit jexAdvance(down);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Each action's move inside a block, or over the sheet, and its opposite with Shift.
        struct EnterMove {
            int inBlock, alone;
        };
        const auto pick = [&](EnterMove plain, EnterMove shifted) {
            const EnterMove m = shift ? shifted : plain;
            return block ? m.inBlock : m.alone;
        };
        switch (mModel->sheet().editEnterAction()) {
        case constants::EDITENTERACTION_UP: target = cursorTarget(pick({UpWrap, Up}, {DownWrap, Down}), current, block); break;
        case constants::EDITENTERACTION_DOWN: target = cursorTarget(pick({DownWrap, Down}, {UpWrap, Up}), current, block); break;
        case constants::EDITENTERACTION_LEFT:
            target = cursorTarget(pick({Previous, Left}, {Next, Right}), current, block);
            break;
        case constants::EDITENTERACTION_RIGHT:
            target = cursorTarget(pick({Next, Right}, {Previous, Left}), current, block);
            break;
        case constants::EDITENTERACTION_NEXT: target = cursorTarget(shift ? Previous : Next, current, block); break;
        case constants::EDITENTERACTION_PREVIOUS:
            target = cursorTarget(shift ? Next : Previous, current, block);
            block = nullptr;
            break;
        case constants::EDITENTERACTION_NEXTROW:
            target = cursorTarget(NextRowStart, current, nullptr);
            block = nullptr;
            break;
        default:
            // NONE and SAME open the editor where the cursor is.
            if (state() != EditingState && current.isValid())
                edit(current, EditKeyPressed, event);
            QTableView::keyPressEvent(event);
            return;
        }
        keepBlock = block != nullptr;
        break;
    }
    case Qt::Key_Left: target = cursorTarget(control ? JumpLeft : Left, current, nullptr); break;
    case Qt::Key_Right: target = cursorTarget(control ? JumpRight : Right, current, nullptr); break;
    case Qt::Key_Home: target = control ? model()->index(0, 0) : cursorTarget(RowStart, current, nullptr); break;
    case Qt::Key_End: {
        const std::int64_t row = mModel->sheet().lastDataRow(true);
        const std::int64_t column = mModel->sheet().lastDataColumn(true);
        if (!control || row < 0 || column < 0) {
            QTableView::keyPressEvent(event);
            return;
        }
        target = model()->index(int(row), int(column));
        keepBlock = block && block->contains(target);
        break;
    }
    case Qt::Key_Space:
        // The sheet turns it into a check box or button change; the key then goes on as any other.
        if (current.isValid() && event->modifiers() == Qt::NoModifier)
            emit jexSpaceKey(current.row(), current.column());
        QTableView::keyPressEvent(event);
        return;
    case Qt::Key_PageUp: target = cursorTarget(PageUp, current, nullptr); break;
    case Qt::Key_PageDown: target = cursorTarget(PageDown, current, nullptr); break;
    default:
        QTableView::keyPressEvent(event);
        return;
    }
    if (target.isValid() && (model()->flags(target) & Qt::ItemIsEnabled)) {
        if (extend && extending)
            applyExtension(QItemSelectionRange(model()->index(std::min(current.row(), target.row()),
                                                              std::min(current.column(), target.column())),
                                               model()->index(std::max(current.row(), target.row()),
                                                              std::max(current.column(), target.column()))),
                           target);
        else
            applyKeyTarget(target, keepBlock);
    }
    event->accept();
}

} // namespace jex::objects::spread
