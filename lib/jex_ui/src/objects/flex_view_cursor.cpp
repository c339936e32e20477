// The FlexView's cursor: a laid-out row, a line inside it (0 the data line, k the group title
// line of level k - 1) and a data column. The elementary moves, the cursor-move modes that
// shape them, bringing the cursor line into view, and telling the items under the old and the
// new cursor cell.

#include <jex_ui/objects/flex_view_object.h>

#include <QScrollBar>

namespace jex::objects::ui {

namespace {

// The first title line of a row (level + 1 of its lowest group start), 0 without one.
int firstTitleLine(const FlexGrid& g, const FlexRow* row) {
    for (int i = 0; i < g.slideLevelCount; ++i)
        if (row->groupStart(i))
            return i + 1;
    return 0;
}

// The next (previous) laid-out row that is not hidden; hidden rows count in the mapped index.
bool nextShownRow(FlexRow*& row, std::int32_t& mapped, bool forward) {
    std::int32_t m = mapped;
    for (FlexRow* r = forward ? row->next : row->prev; r; r = forward ? r->next : r->prev) {
        if (!r->has(RowMapped))
            continue;
        m += forward ? 1 : -1;
        if (!r->has(RowHidden)) {
            row = r;
            mapped = m;
            return true;
        }
    }
    return false;
}

// One line down from (row, mapped, line); false when no shown row follows.
bool stepDown(const FlexGrid& g, FlexRow*& row, std::int32_t& mapped, std::int32_t& line) {
    if (line == 0 || row->has(RowHidden)) {
        if (!nextShownRow(row, mapped, true))
            return false;
        line = firstTitleLine(g, row);
        return true;
    }
    for (int i = line; i < g.slideLevelCount; ++i) {
        if (row->groupStart(i)) {
            line = i + 1;
            return true;
        }
    }
    line = 0;
    return true;
}

// Puts the cursor on the row's line; false when it is there already.
bool moveCursorTo(FlexCellPtr& pos, FlexRow* row, std::int32_t mapped, std::int32_t line) {
    if (row == pos.row && line == pos.column)
        return false;
    pos.row = row;
    pos.mappedRow = mapped;
    pos.column = line;
    return true;
}

} // namespace

std::int64_t FlexViewObject::getEffectiveCursorMode(std::int64_t mode) const {
    if (mode == -1)
        mode = mCursorMode;
    if (!(mode & CursorInputItem))
        return mode;
    for (const FlexTemplateItem* item : mGrid.dataColumns)
        if (flexObjectOf<FlexItemObject>(item).isFocusedItem())
            return mode;
    return mode & ~CursorInputItem;
}

bool FlexViewObject::moveToDownLine(FlexCellPtr& pos) const {
    const FlexGrid& g = mGrid;
    FlexRow* row = pos.row;
    if (!row)
        return false;
    std::int32_t mapped = pos.mappedRow, line = pos.column;
    const int foldLevel = line > 0 && line <= g.slideLevelCount && row->folded(line - 1) ? line : 0;
    for (;;) {
        const FlexRow* before = row;
        const std::int32_t beforeLine = line;
        if (!stepDown(g, row, mapped, line))
            return false;
        if (row == before && line == beforeLine)
            break;
        // Inside a folded group every line is passed over, up to a title line of the same
        // or an outer level.
        if (foldLevel == 0 || (line > 0 && line <= foldLevel))
            break;
    }
    return moveCursorTo(pos, row, mapped, line);
}

bool FlexViewObject::moveToUpLine(FlexCellPtr& pos) const {
    int hint = -1;
    return moveToUpLine(pos, hint);
}

bool FlexViewObject::moveToUpLine(FlexCellPtr& pos, int& hint) const {
    const FlexGrid& g = mGrid;
    FlexRow* row = pos.row;
    if (!row)
        return false;
    std::int32_t mapped = pos.mappedRow, line = -1;
    const int above = pos.column > 0 ? pos.column - 1 : g.slideLevelCount;
    for (int i = std::min(above, g.slideLevelCount) - 1; i >= 0 && line < 0; --i)
        if (row->groupStart(i))
            line = i + 1;
    if (line < 0) {
        if (!nextShownRow(row, mapped, false))
            return false;
        line = 0;
    }
    if (hint < 0 || hint >= pos.mappedRow) {
        // The outermost folded group around the target holds the cursor on its title line.
        FlexRow* targetRow = row;
        std::int32_t targetMapped = mapped, targetLine = line;
        std::int32_t outerStart = -1;
        bool folded = false;
        const int from = line > 0 ? line - 1 : g.slideLevelCount - 1;
        for (int i = from; i >= 0; --i) {
            FlexRow* s = row;
            std::int32_t m = mapped;
            while (s && !(s->has(RowMapped) && s->groupStart(i))) {
                s = s->prev;
                if (s && s->has(RowMapped))
                    --m;
            }
            if (!s)
                return false;
            outerStart = m;
            if (s->folded(i)) {
                targetRow = s;
                targetMapped = m;
                targetLine = i + 1;
                folded = true;
            }
        }
        row = targetRow;
        mapped = targetMapped;
        line = targetLine;
        hint = folded ? -1 : outerStart;
    }
    return moveCursorTo(pos, row, mapped, line);
}

bool FlexViewObject::cursorUp() {
    FlexGrid& g = mGrid;
    FlexRow* row = g.focusRow >= 0 ? g.findMappedRow(int(g.focusRow)) : nullptr;
    if (!row)
        return false;
    FlexCellPtr pos;
    pos.row = row;
    pos.mappedRow = std::int32_t(g.focusRow);
    pos.column = g.focusLine;
    if (!moveToUpLine(pos))
        return false;
    g.focusRow = pos.mappedRow;
    g.focusLine = pos.column;
    while (g.topRow >= g.focusRow) {
        if (g.topRow == g.focusRow && (g.focusLine == 0 || g.focusLine - 1 >= g.topRowLine))
            break;
        if (!onScrLineUp(ScrollByCommand))
            break;
    }
    return true;
}

bool FlexViewObject::cursorDown() {
    FlexGrid& g = mGrid;
    FlexCellPtr pos;
    if (g.focusRow < 0) {
        if (!g.findMappedRow(0))
            return false;
        g.focusRow = 0;
        g.focusLine = 0;
    } else {
        pos.row = g.findMappedRow(int(g.focusRow));
        pos.mappedRow = std::int32_t(g.focusRow);
        pos.column = g.focusLine;
        if (!moveToDownLine(pos))
            return false;
        g.focusRow = pos.mappedRow;
        g.focusLine = pos.column;
    }
    // Scroll line by line until the bottom of the cursor line is inside the visible band.
    const FlexRow* focus = g.findMappedRow(int(g.focusRow));
    if (!focus || !mView)
        return true;
    const int visible = int(mView->clientRect().height() / g.scaler.effY()) - g.titleArea();
    const int bottom = g.focusLine == 0 ? focus->top + focus->height : g.calcRowOffset(focus, g.focusLine);
    for (;;) {
        const FlexRow* top = g.topRowRecord();
        if (!top || bottom - g.calcRowOffset(top, g.topRowLine) <= visible)
            break;
        if (!onScrLineDown(ScrollByCommand))
            break;
    }
    return true;
}

namespace {

// Whether the cursor may stop on a data column under the mode.
bool acceptable(const FlexTemplateItem* item, std::int64_t mode) {
    if ((mode & FlexViewObject::CursorSkipHiddenCol) && item->width <= 0)
        return false;
    return !(mode & FlexViewObject::CursorInputItem) || flexObjectOf<FlexItemObject>(item).isFocusedItem();
}

} // namespace

bool FlexViewObject::cursorRight() {
    return cursorAcross(true);
}

bool FlexViewObject::cursorLeft() {
    return cursorAcross(false);
}

bool FlexViewObject::cursorAcross(bool right) {
    FlexGrid& g = mGrid;
    const std::int64_t mode = getEffectiveCursorMode(mCursorMode);
    if (g.focusLine != 0)
        return false;
    const std::int64_t count = std::int64_t(g.dataColumns.size()), step = right ? 1 : -1;
    const auto search = [&](std::int64_t from) {
        for (std::int64_t c = from; c >= 0 && c < count; c += step)
            if (acceptable(g.dataColumns[std::size_t(c)], mode))
                return c;
        return std::int64_t(-1);
    };
    std::int64_t found = search(right ? g.focusCol + 1 : std::min(g.focusCol - 1, count - 1));
    if (found < 0) {
        if (!(mode & CursorLineFeed))
            return false;
        // On to the data line of the next (previous) row, then from its first (last) column.
        do
            if (!(right ? cursorDown() : cursorUp()))
                return false;
        while (g.focusLine != 0);
        found = search(right ? 0 : count - 1);
        if (found < 0)
            return false;
    }
    g.focusCol = found;
    scrollHorzIn();
    return true;
}

void FlexViewObject::cursorNext() {
    FlexGrid& g = mGrid;
    const std::int64_t row = g.focusRow, col = g.focusCol;
    const std::int64_t mode = getEffectiveCursorMode(-1);
    if (g.focusRow >= 0) {
        const bool moved = (mode & CursorLineUp) ? cursorDown() : (g.focusLine == 0 && cursorRight());
        if (moved)
            invalidate();
    }
    if (g.focusRow >= 0 && (g.focusRow != row || g.focusCol != col)) {
        FlexRowAc ac(mGrid);
        followCursor(ac.seekMapped(int(g.focusRow)) ? ac.activeIndex : -1, true);
    }
    onCursorMoved(false);
}

void FlexViewObject::followCursor(std::int64_t activeRow, bool column) {
    const bool rowChanged = activeRow != mRowPosition;
    mRowPosition = activeRow;
    if (column && mGrid.focusCol != -2 && mGrid.focusCol != mColumnPosition) {
        mColumnPosition = mGrid.focusCol;
        mPositionChanged = true;
        relayout();
    } else {
        mPositionChanged = true;
        if (rowChanged)
            relayout();
    }
}

void FlexViewObject::updateFocusCell(const FlexCellPtr& cell) {
    FlexGrid& g = mGrid;
    if (cell.mappedRow == g.focusRow && cell.column == g.focusCol && g.focusLine == 0)
        return;
    g.focusRow = cell.mappedRow;
    g.focusCol = cell.column;
    g.focusLine = 0;
    followCursor(cell.row ? cell.activeRow : -1, true);
    invalidate();
}

bool FlexViewObject::onCursorMoved(bool force) {
    FlexGrid& g = mGrid;
    if (force || g.focusRow != mLastNotifiedRow || g.focusCol != mLastNotifiedCol || g.focusLine != mLastNotifiedLine) {
        if (mLastNotifiedRow >= 0 && mLastNotifiedCol >= 0) {
            // The cell stands on its row even when the cursor has gone from the grid.
            FlexCellPtr last = g.findColumn(mLastNotifiedCol, mLastNotifiedLine);
            last.mappedRow = mLastNotifiedRow;
            last.row = g.findMappedRow(mLastNotifiedRow);
            last.cell = last.kind == 1 && last.row ? last.row->cellOf(*last.item) : nullptr;
            if (last.kind != 0 && last.row)
                itemOf(last).onCursorOut(last, force);
        }
        mLastNotifiedRow = std::int32_t(g.focusRow);
        mLastNotifiedCol = std::int32_t(g.focusCol);
        mLastNotifiedLine = g.focusLine;
    }
    if (g.focusRow < 0 || g.focusCol < 0)
        return false;
    FlexCellPtr cell = g.findCell(int(g.focusRow), int(g.focusCol), g.focusLine);
    return cell.kind != 0 && itemOf(cell).onCursorSet(cell, force);
}

} // namespace jex::objects::ui
