// What the user does to the grid besides typing into cells: dragging a header's edge resizes its
// line, one dragged to nothing among them, a click on a column header sorts the rows by it or a
// double click sizes it to its text, Enter moves on from the cell it ended editing, and the
// clipboard's keys cut and paste blocks.

#include "grid_window.h"

#include "formula_engine.h"
#include "text_lines.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace jex::vendor {

namespace {

// How near a header's line the pointer takes its edge, in pixels either side of the line.
constexpr int kEdgeReach = 2;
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
    bool inColHeader = row == 0 && col > 0 && col <= maxCols, inRowHeader = col == 0 && row > 0 && row <= maxRows;
    // The corner's right and bottom lines are those a first column or row of no size leaves.
    if (row == 0 && col == 0) {
        const SS_RECT corner = cellRect(0, 0);
        inColHeader = point.x() >= corner.right - 1 - kEdgeReach;
        inRowHeader = !inColHeader && point.y() >= corner.bottom - 1 - kEdgeReach;
    }
    if (!inColHeader && !inRowHeader)
        return false;
    rows = inRowHeader;
    const int at = rows ? point.y() : point.x();
    const SS_RECT r = rows ? cellRect(0, row) : cellRect(col, 0);
    // The line is drawn on the last pixel of its cell.
    const int start = rows ? r.top : r.left, end = rows ? r.bottom : r.right;
    std::int32_t before = 0;
    int edge = 0;
    if (at >= end - 1 - kEdgeReach) {
        before = rows ? row : col;
        edge = end;
    } else if (at <= start - 1 + kEdgeReach) {
        // Near the start: the edge of the line shown before it, the one just before the start,
        // or the header's when the sheet's first line has no size.
        std::int32_t beforeCol = 0, beforeRow = 0;
        if (!cellAt(rows ? point.x() : start - 1, rows ? start - 1 : point.y(), beforeCol, beforeRow))
            return false;
        before = rows ? beforeRow : beforeCol;
        const SS_RECT b = rows ? cellRect(0, before) : cellRect(before, 0);
        if ((rows ? b.bottom : b.right) != start)
            return false;
        edge = start;
    } else {
        return false;
    }
    // On the edge's line and past it, the point takes a line of no size that begins there,
    // which the user dragged to nothing and gets back so; a hidden one stays hidden. Lines of
    // no size all begin where the first of them does.
    if (at >= edge - 1 && lineStart(rows, before + 1) == edge)
        for (std::int32_t next = before + 1; next <= (rows ? maxRows : maxCols) && linePx(rows, next) == 0; ++next)
            if (!(rows ? hiddenRows : hiddenCols).contains(next) && lineResizable(rows, next)) {
                line = next;
                return true;
            }
    line = before;
    return line > 0 && lineResizable(rows, line);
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
    if (!sortBlock(-1, 1, -1, maxRows, true, &key, 1))
        return;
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

QVector<SS_CELLCOORD> GridWindow::writeLines(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                                             const QStringList& lines, bool shown) {
    QVector<SS_CELLCOORD> changed;
    for (std::int32_t r = row; r <= row2 && r - row < lines.size(); ++r) {
        const QStringList texts = lines[r - row].split(u'\t');
        for (std::int32_t c = col; c <= col2 && c - col < texts.size(); ++c) {
            const QString value = shown ? dataValue(c, r, texts[c - col]) : texts[c - col];
            Cell& written = cell(c, r);
            if (written.text != value)
                changed.append(SS_CELLCOORD{c, r});
            written.text = value;
        }
    }
    cellsChanged();
    if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
        recalculateSheet(*this);
    update();
    return changed;
}

SS_SELBLOCK GridWindow::clipboardBlock() const {
    SS_SELBLOCK b{activeCol, activeRow, activeCol, activeRow};
    if (!selection.isEmpty()) {
        const SS_SELBLOCK& first = selection.first();
        b = {std::min(first.col, first.col2), std::min(first.row, first.row2), std::max(first.col, first.col2),
             std::max(first.row, first.row2)};
    }
    if (b.col == -1 || b.col2 == -1)
        b.col = 1, b.col2 = maxCols;
    if (b.row == -1 || b.row2 == -1)
        b.row = 1, b.row2 = maxRows;
    return b;
}

bool GridWindow::protectedIn(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                             SS_CELLCOORD& first) {
    if (!options.value(kProtect))
        return false;
    bool found = false;
    // Only a cell made holds a lock; the cells come in no order, the first is the least.
    forCellsMadeAt(col, row, col2, row2, [&](std::int32_t c, std::int32_t r, const Cell& cell) {
        if (cell.locked && (!found || c < first.col || (c == first.col && r < first.row))) {
            first = {c, r};
            found = true;
        }
    });
    return found;
}

namespace {

// The cells by columns, then rows, as the user reads a block.
void byColumns(QVector<SS_CELLCOORD>& cells) {
    std::sort(cells.begin(), cells.end(), [](const SS_CELLCOORD& a, const SS_CELLCOORD& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
}

} // namespace

bool GridWindow::clipboardCut(bool byUser) {
    const SS_SELBLOCK b = clipboardBlock();
    SS_CELLCOORD locked{};
    if (protectedIn(b.col, b.row, b.col2, b.row2, locked)) {
        if (byUser)
            notify(SS_MSG_EDITERROR_LOCKED, {locked.col, locked.row});
        return false;
    }
    if (!SSClipboardCopy(this))
        return false;
    QVector<SS_CELLCOORD> changed;
    forCellsMadeAt(b.col, b.row, b.col2, b.row2, [&](std::int32_t c, std::int32_t r, Cell& cell) {
        if (!cell.text.isEmpty() || !cell.formula.isEmpty())
            changed.append(SS_CELLCOORD{c, r});
        cell.text.clear();
        cell.formula.clear();
    });
    cellsChanged();
    if (options.value(SS_BOOL_AUTOCALC) && mayHoldFormulas())
        recalculateSheet(*this);
    update();
    if (byUser) {
        byColumns(changed);
        for (const SS_CELLCOORD& c : std::as_const(changed))
            notify(SS_MSG_CHANGE, {c.col, c.row});
    }
    return true;
}

bool GridWindow::clipboardPaste(bool byUser) {
    QString text = QGuiApplication::clipboard()->text();
    // The line end after the last line ends no further line.
    chopLastLineEnd(text);
    if (text.isEmpty())
        return false;
    const QStringList lines = splitLines(text);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, int(line.count(u'\t')) + 1);
    // The clipboard's rows and cells from the active cell on, cut at the sheet's end.
    const std::int32_t col2 = std::min(maxCols, activeCol + width - 1);
    const std::int32_t row2 = std::min(maxRows, activeRow + int(lines.size()) - 1);
    if (col2 < activeCol || row2 < activeRow)
        return false;
    SS_CELLCOORD locked{};
    if (protectedIn(activeCol, activeRow, col2, row2, locked)) {
        if (byUser)
            notify(SS_MSG_EDITERROR_LOCKED, {locked.col, locked.row});
        return false;
    }
    QVector<SS_CELLCOORD> changed = writeLines(activeCol, activeRow, col2, row2, lines, true);
    if (byUser) {
        byColumns(changed);
        for (const SS_CELLCOORD& c : std::as_const(changed))
            notify(SS_MSG_CHANGE, {c.col, c.row});
    }
    return true;
}

} // namespace jex::vendor
