// What the user does to the grid besides typing into cells: dragging a header's edge resizes its
// line, a click on a column header sorts the rows by it or a double click sizes it to its text,
// and Enter moves on from the cell it ended editing.

#include "grid_window.h"

#include "formula_engine.h"

#include <algorithm>

namespace jex::vendor {

namespace {

// How near a header's edge the pointer takes it, in pixels.
constexpr int kEdgeReach = 3;
// What a column sized to its text keeps beside the text, in pixels.
constexpr int kTextMargin = 8;

} // namespace

bool GridWindow::lineResizable(bool rows, std::int32_t line) const {
    switch ((rows ? userResizeRows : userResizeCols).value(line, 0)) {
    case 1: return true;
    case 2: return false;
    default: return userResize & (rows ? 2 : 1);
    }
}

bool GridWindow::resizeEdgeAt(const QPoint& point, bool& rows, std::int32_t& line) const {
    std::int32_t col = 0, row = 0;
    cellAt(point.x(), point.y(), col, row);
    // The header line under the point and the point's place along it; a line's edge is its
    // right (bottom) end, reached from both sides: from the line itself and from the next one.
    const bool inColHeader = row == 0 && col > 0 && col <= maxCols, inRowHeader = col == 0 && row > 0 && row <= maxRows;
    if (!inColHeader && !inRowHeader)
        return false;
    rows = inRowHeader;
    const int at = rows ? point.y() : point.x();
    const SS_RECT r = rows ? cellRect(0, row) : cellRect(col, 0);
    const int start = rows ? r.top : r.left, end = rows ? r.bottom : r.right;
    if (end - at <= kEdgeReach) {
        line = rows ? row : col;
        return lineResizable(rows, line);
    }
    if (at - start >= kEdgeReach)
        return false;
    // Near the start: the edge of the line shown before it, the one just before the start.
    std::int32_t beforeCol = 0, beforeRow = 0;
    if (!cellAt(rows ? point.x() : start - 1, rows ? start - 1 : point.y(), beforeCol, beforeRow))
        return false;
    line = rows ? beforeRow : beforeCol;
    const SS_RECT b = rows ? cellRect(0, line) : cellRect(line, 0);
    return line > 0 && (rows ? b.bottom : b.right) == start && lineResizable(rows, line);
}

bool GridWindow::startResize(const QPoint& point) {
    bool rows = false;
    std::int32_t line = 0;
    if (!resizeEdgeAt(point, rows, line))
        return false;
    mResize = {line, rows, rows ? point.y() : point.x(), linePx(rows, line)};
    return true;
}

void GridWindow::resizeTo(const QPoint& point) {
    if (mResize.line == 0)
        return;
    const int size = std::max(0, mResize.size + (mResize.rows ? point.y() : point.x()) - mResize.from);
    if (size != linePx(mResize.rows, mResize.line)) {
        setLineSize(mResize.rows, mResize.line, size);
        updateScrollBars();
    }
}

void GridWindow::endResize() {
    const Resize done = mResize;
    mResize = Resize();
    if (done.line != 0 && linePx(done.rows, done.line) != done.size)
        notify(done.rows ? SS_MSG_ROWHEIGHTCHANGE : SS_MSG_COLWIDTHCHANGE, {done.line, done.line});
}

void GridWindow::userSort(std::int32_t col) {
    const std::int16_t state = sortIndicators.value(col, 0);
    // A column whose indicator is disabled does not sort.
    if (state == 3)
        return;
    endEdit(true);
    notify(SS_MSG_BEFOREUSERSORT, {col, state});
    const SS_SORTKEY key{col, std::int16_t(state == 1 ? 2 : 1), 0};
    sortBlock(-1, 1, -1, maxRows, true, &key, 1);
    // One column is sorted at a time: the others lose their arrows.
    for (auto it = sortIndicators.begin(); it != sortIndicators.end(); ++it)
        if (*it == 1 || *it == 2)
            *it = 0;
    sortIndicators.insert(col, key.order);
    if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
        recalculateSheet(*this);
    update();
    send(SS_MSG_AFTERUSERSORT, 0, col);
}

void GridWindow::autoSizeColumn(std::int32_t col) {
    int widest = 0;
    for (auto it = cells().constBegin(); it != cells().constEnd(); ++it)
        if (std::int32_t(it.key() & 0xFFFFFFFFu) == col && std::int32_t(it.key() >> 32) >= 1)
            widest = std::max(widest, textSize(col, std::int32_t(it.key() >> 32)).width());
    if (widest == 0)
        return;
    const int width = widest + kTextMargin;
    if (width == colWidthPx(col))
        return;
    setLineSize(false, col, width);
    updateScrollBars();
    notify(SS_MSG_COLWIDTHCHANGE, {col, col});
}

void GridWindow::reportRowMove(std::int32_t from, std::int32_t to) {
    std::int32_t dataCols = 0, dataRows = 0;
    dataExtent(dataCols, dataRows);
    bool full = dataCols > 0;
    for (std::int32_t col = 1; full && col <= dataCols; ++col) {
        const Cell* c = findCell(col, from);
        full = c && !c->text.isEmpty();
    }
    // The records' places: row, new row, 0, row changed, new row is last, all cells have data,
    // row was last.
    notify(kLeaveRow, {from, to, 0, mRowChanged ? 1 : 0, to >= dataRows ? 1 : 0, full ? 1 : 0, from >= dataRows ? 1 : 0});
    mRowChanged = false;
    notify(kEnterRow, {to, to >= dataRows ? 1 : 0});
}

void GridWindow::enterMove() {
    switch (editEnterAction) {
    case 1: step(0, -1); break;
    case 2: step(0, 1); break;
    case 3: step(-1, 0); break;
    case 4: step(1, 0); break;
    // Next and previous go along the row and on to the next (previous) row's end.
    case 5:
        if (activeCol < maxCols)
            step(1, 0);
        else if (activeRow < maxRows)
            moveActiveOnto(1, activeRow + 1);
        break;
    case 6:
        if (activeCol > 1)
            step(-1, 0);
        else if (activeRow > 1)
            moveActiveOnto(maxCols, activeRow - 1);
        break;
    case 8:
        if (activeRow < maxRows)
            moveActiveOnto(1, activeRow + 1);
        break;
    default: break; // none (0) and the same cell (7)
    }
}

} // namespace jex::vendor
