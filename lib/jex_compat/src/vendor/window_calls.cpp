// The library's functions on the grid window as a window: painting, the operation mode, cell
// tags, hidden lines, the selected block and the scrolled position.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <cstring>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

bool inSheet(const GridWindow& g, std::int32_t col, std::int32_t row) {
    return col >= 0 && row >= 0 && col <= g.maxCols && row <= g.maxRows;
}

int showLine(SS_HWND hwnd, bool rows, std::int32_t line, int show) {
    GridWindow* g = gridOf(hwnd);
    if (!g || line < 1 || line > (rows ? g->maxRows : g->maxCols))
        return 0;
    QSet<std::int32_t>& hidden = rows ? g->hiddenRows : g->hiddenCols;
    if (show)
        hidden.remove(line);
    else
        hidden.insert(line);
    g->update();
    return 1;
}

int isHidden(SS_HWND hwnd, bool rows, std::int32_t line) {
    const GridWindow* g = gridOf(hwnd);
    return g && (rows ? g->hiddenRows : g->hiddenCols).contains(line) ? 1 : 0;
}

} // namespace

extern "C" {

Q_DECL_EXPORT std::int64_t SSDefWindowProc(SS_HWND hwnd, std::uint32_t msg, std::uint64_t, std::int64_t) {
    logCall("SSDefWindowProc", msg);
    GridWindow* g = gridOf(hwnd);
    if (g && msg == SS_WM_PAINT)
        g->validatePaint();
    return 0;
}

Q_DECL_EXPORT int SSInvalidateRect(SS_HWND hwnd, const SS_RECT* rect, int erase) {
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    if (rect) {
        logCall("SSInvalidateRect", rect->left, rect->top, rect->right, rect->bottom, erase);
        g->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    } else {
        logCall("SSInvalidateRect", erase);
        g->update();
    }
    return 1;
}

Q_DECL_EXPORT int SSGetClientRect(SS_HWND hwnd, SS_RECT* rect) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !rect)
        return 0;
    *rect = {0, 0, g->width(), g->height()};
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetOperationMode(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g ? g->operationMode : 0;
}

Q_DECL_EXPORT int SSSetOperationMode(SS_HWND hwnd, std::int16_t mode) {
    logCall("SSSetOperationMode", mode);
    GridWindow* g = gridOf(hwnd);
    if (!g || mode < 0 || mode > 5)
        return 0;
    g->operationMode = mode;
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetCellTag(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* tag) {
    logCall("SSSetCellTag", col, row, tag);
    GridWindow* g = gridOf(hwnd);
    if (!g || !inSheet(*g, col, row))
        return 0;
    g->setTag(col, row, tag ? QString::fromUtf16(tag) : QString());
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetCellTag(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer) {
    logCall("SSGetCellTag", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && inSheet(*g, col, row) ? g->findCell(col, row) : nullptr;
    if (!c)
        return 0;
    if (buffer) {
        std::memcpy(buffer, c->tag.utf16(), std::size_t(c->tag.size()) * sizeof(char16_t));
        buffer[c->tag.size()] = u'\0';
    }
    return std::int16_t(c->tag.size());
}

Q_DECL_EXPORT int SSSetLock(SS_HWND hwnd, std::int32_t col, std::int32_t row, int lock) {
    logCall("SSSetLock", col, row, lock);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row))
        return 0;
    g->forBlock(col, row, col, row, [&](GridWindow::Cell& c) { c.locked = lock != 0; });
    return 1;
}

Q_DECL_EXPORT int SSGetLock(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSGetLock", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && inSheet(*g, col, row) ? g->findCell(col, row) : nullptr;
    return c && c->locked ? 1 : 0;
}

Q_DECL_EXPORT int SSClearData(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSClearData", col, row);
    GridWindow* g = gridOf(hwnd);
    if (!g || !inSheet(*g, col, row))
        return 0;
    g->cell(col, row).text.clear();
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSShowRow(SS_HWND hwnd, std::int32_t row, int show) {
    logCall("SSShowRow", row, show);
    return showLine(hwnd, true, row, show);
}

Q_DECL_EXPORT int SSIsRowHidden(SS_HWND hwnd, std::int32_t row) {
    logCall("SSIsRowHidden", row);
    return isHidden(hwnd, true, row);
}

Q_DECL_EXPORT int SSShowCol(SS_HWND hwnd, std::int32_t col, int show) {
    logCall("SSShowCol", col, show);
    return showLine(hwnd, false, col, show);
}

Q_DECL_EXPORT int SSIsColHidden(SS_HWND hwnd, std::int32_t col) {
    logCall("SSIsColHidden", col);
    return isHidden(hwnd, false, col);
}

// The selection is the active cell's block.
Q_DECL_EXPORT int SSGetSelectBlock(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t* col2,
                                   std::int32_t* row2) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row || !col2 || !row2)
        return 0;
    *col = *col2 = g->activeCol;
    *row = *row2 = g->activeRow;
    return 1;
}

// The grid does not scroll: its top-left cell is the first one.
Q_DECL_EXPORT int SSGetTopLeftCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    if (!gridOf(hwnd) || !col || !row)
        return 0;
    *col = *row = 1;
    return 1;
}

Q_DECL_EXPORT int SSGetTopLeftPrev(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    return SSGetTopLeftCell(hwnd, col, row);
}

} // extern "C"
