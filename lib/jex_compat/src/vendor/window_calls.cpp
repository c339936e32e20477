// The library's functions on the grid window as a window: painting, the operation mode, cell
// tags, hidden lines, the selected block and the scrolled position.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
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
    // The part the cells show in, the scroll bars aside.
    *rect = {0, 0, g->viewWidth(), g->viewHeight()};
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
    if (!g || !inSheet(*g, col, row) || !GridWindow::shortTextFits(tag))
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

Q_DECL_EXPORT int SSSetCellNoteRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                     std::int32_t row2, const char16_t* note) {
    logCall("SSSetCellNoteRange", col, row, col2, row2, note);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row) || !g->validCol(col2) || !g->validRow(row2) ||
        col == 0 || row == 0 || !GridWindow::shortTextFits(note))
        return 0;
    const QString text = note ? QString::fromUtf16(note) : QString();
    g->forBlock(col, row, col2, row2, [&](GridWindow::Cell& c) { c.note = text; });
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetCellNote(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* note) {
    logCall("SSSetCellNote", col, row, note);
    GridWindow* g = gridOf(hwnd);
    if (!g || !inSheet(*g, col, row) || col == 0 || row == 0 || !GridWindow::shortTextFits(note))
        return 0;
    g->cell(col, row).note = note ? QString::fromUtf16(note) : QString();
    g->update();
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetCellNote(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer) {
    logCall("SSGetCellNote", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && inSheet(*g, col, row) ? g->findCell(col, row) : nullptr;
    if (!c)
        return 0;
    if (buffer) {
        std::memcpy(buffer, c->note.utf16(), std::size_t(c->note.size()) * sizeof(char16_t));
        buffer[c->note.size()] = u'\0';
    }
    return std::int16_t(c->note.size());
}

Q_DECL_EXPORT int SSSetLock(SS_HWND hwnd, std::int32_t col, std::int32_t row, int lock) {
    logCall("SSSetLock", col, row, lock);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row))
        return 0;
    g->forBlock(col, row, col, row, [&](GridWindow::Cell& c) { c.locked = lock != 0; });
    return 1;
}

Q_DECL_EXPORT int SSSetLockRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                 std::int32_t row2, int lock) {
    logCall("SSSetLockRange", col, row, col2, row2, lock);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row) || !g->validCol(col2) || !g->validRow(row2))
        return 0;
    g->forBlock(col, row, col2, row2, [&](GridWindow::Cell& c) { c.locked = lock != 0; });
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
    g->cellsChanged();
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

Q_DECL_EXPORT int SSGetSelectBlock(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t* col2,
                                   std::int32_t* row2) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row || !col2 || !row2)
        return 0;
    if (!g->selection.isEmpty()) {
        const SS_SELBLOCK& b = g->selection.first();
        *col = std::min(b.col, b.col2);
        *row = std::min(b.row, b.row2);
        *col2 = std::max(b.col, b.col2);
        *row2 = std::max(b.row, b.row2);
        return 1;
    }
    *col = *col2 = g->activeCol;
    *row = *row2 = g->activeRow;
    return 1;
}

Q_DECL_EXPORT int SSSetSelectBlock(SS_HWND hwnd, const SS_CELLCOORD* upperLeft, const SS_CELLCOORD* lowerRight) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !upperLeft || !lowerRight)
        return 0;
    logCall("SSSetSelectBlock", upperLeft->col, upperLeft->row, lowerRight->col, lowerRight->row);
    const SS_SELBLOCK b{upperLeft->col, upperLeft->row, lowerRight->col, lowerRight->row};
    if (!g->validCol(b.col) || !g->validCol(b.col2) || !g->validRow(b.row) || !g->validRow(b.row2))
        return 0;
    g->selection = {b};
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSAddMultiSelBlocks(SS_HWND hwnd, const SS_SELBLOCK* block) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !block)
        return 0;
    logCall("SSAddMultiSelBlocks", block->col, block->row, block->col2, block->row2);
    if (!g->validCol(block->col) || !g->validCol(block->col2) || !g->validRow(block->row) || !g->validRow(block->row2))
        return 0;
    g->selection.append(*block);
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSDeSelectBlock(SS_HWND hwnd) {
    logCall("SSDeSelectBlock");
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->selection.clear();
    g->update();
    return 1;
}

Q_DECL_EXPORT SS_SELBLOCK* SSGetMultiSelBlocks(SS_HWND hwnd, std::int16_t* count) {
    logCall("SSGetMultiSelBlocks");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !count || g->selection.isEmpty())
        return nullptr;
    const auto n = std::size_t(std::min<int>(g->selection.size(), INT16_MAX));
    auto* blocks = static_cast<SS_SELBLOCK*>(std::malloc(n * sizeof(SS_SELBLOCK)));
    if (!blocks)
        return nullptr;
    std::copy(g->selection.constBegin(), g->selection.constBegin() + int(n), blocks);
    *count = std::int16_t(n);
    return blocks;
}

Q_DECL_EXPORT int SSIsCellInSelection(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    const GridWindow* g = gridOf(hwnd);
    return g && g->selected(col, row) ? 1 : 0;
}

Q_DECL_EXPORT std::int64_t SSSelModeSendMessage(SS_HWND hwnd, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam,
                                                std::int64_t) {
    logCall("SSSelModeSendMessage", msg, wParam, lParam);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return -1;
    const auto firstAfter = [g](std::int64_t after) -> std::int64_t {
        for (std::int64_t row = std::max<std::int64_t>(after + 1, 1); row <= g->maxRows; ++row)
            if (g->rowSelected(std::int32_t(row)))
                return row;
        return -1;
    };
    const auto validRow = [g](std::int64_t row) { return row >= 1 && row <= g->maxRows; };
    switch (msg) {
    case 2: return firstAfter(0);
    case 3: return validRow(wParam) ? (g->rowSelected(std::int32_t(wParam)) ? 1 : 0) : -1;
    case 4: {
        std::int64_t count = 0;
        for (std::int64_t row = firstAfter(0); row != -1; row = firstAfter(row))
            ++count;
        return count;
    }
    case 7:
        if (!validRow(wParam))
            return -1;
        g->selection = {SS_SELBLOCK{-1, std::int32_t(wParam), -1, std::int32_t(wParam)}};
        g->update();
        return 1;
    case 8:
        if (!validRow(lParam) || (wParam != 0 && wParam != 1))
            return -1;
        if (wParam == 1 && !g->rowSelected(std::int32_t(lParam)))
            g->selection.append(SS_SELBLOCK{-1, std::int32_t(lParam), -1, std::int32_t(lParam)});
        else if (wParam == 0)
            g->unselectRow(std::int32_t(lParam));
        g->update();
        return 1;
    case 9: return firstAfter(wParam);
    default: return -1;
    }
}

Q_DECL_EXPORT int SSClipboardCopy(SS_HWND hwnd) {
    logCall("SSClipboardCopy");
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const SS_SELBLOCK b = g->clipboardBlock();
    std::int64_t length = 0;
    char16_t* text = SSClipOut(hwnd, b.col, b.row, b.col2, b.row2, &length);
    if (!text)
        return 0;
    QGuiApplication::clipboard()->setText(QString::fromUtf16(text, int(length)));
    SSFree(text);
    return 1;
}

// A script's cut and paste: a protected cell refuses them.
Q_DECL_EXPORT int SSClipboardCut(SS_HWND hwnd) {
    logCall("SSClipboardCut");
    GridWindow* g = gridOf(hwnd);
    return g && g->clipboardCut(false) ? 1 : 0;
}

Q_DECL_EXPORT int SSClipboardPaste(SS_HWND hwnd) {
    logCall("SSClipboardPaste");
    GridWindow* g = gridOf(hwnd);
    return g && g->clipboardPaste(false) ? 1 : 0;
}

Q_DECL_EXPORT int SSGetVisible(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t mode) {
    logCall("SSGetVisible", col, row, mode);
    const GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || row < 1 || col > g->maxCols || row > g->maxRows || !g->lineShown(false, col) ||
        !g->lineShown(true, row))
        return 0;
    // Scrolling cells past the top-left one do not show.
    const SS_RECT r = g->cellRect(col, row);
    const int left = g->linePx(false, 0), top = g->linePx(true, 0);
    // A hidden line's cells take no room and show nowhere.
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    const int right = g->viewWidth(), bottom = g->viewHeight();
    if (mode == 0)
        return r.left < right && r.right > left && r.top < bottom && r.bottom > top ? 1 : 0;
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom ? 1 : 0;
}

// -1 for the column or the row leaves that direction unscrolled.
Q_DECL_EXPORT int SSShowCell(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t position) {
    logCall("SSShowCell", col, row, position);
    GridWindow* g = gridOf(hwnd);
    return g && !(col == -1 && row == -1) && g->scrollTo(col, row, position) ? 1 : 0;
}

Q_DECL_EXPORT int SSIsHorizontalScrollBarVisible(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g && g->scrollBarShown(false) ? 1 : 0;
}

Q_DECL_EXPORT int SSIsVerticalScrollBarVisible(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g && g->scrollBarShown(true) ? 1 : 0;
}

Q_DECL_EXPORT int SSGetFirstValidCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row || g->maxCols < 1 || g->maxRows < 1)
        return 0;
    *col = *row = 1;
    return 1;
}

Q_DECL_EXPORT int SSGetLastValidCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row || g->maxCols < 1 || g->maxRows < 1)
        return 0;
    *col = g->maxCols;
    *row = g->maxRows;
    return 1;
}

// The last cell that shows whole, or the first when none does.
Q_DECL_EXPORT int SSGetBottomRightCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row || g->maxCols < 1 || g->maxRows < 1)
        return 0;
    // Hidden lines take no room: the last shown line before the window's edge.
    const auto lastWhole = [g](bool rows) {
        std::int32_t last = rows ? g->topRow : g->topCol;
        const int room = rows ? g->viewHeight() : g->viewWidth();
        int end = g->lineStart(rows, last) + g->linePx(rows, last);
        for (std::int32_t line = last + 1; line <= (rows ? g->maxRows : g->maxCols); ++line) {
            const int size = g->linePx(rows, line);
            if ((end += size) > room)
                break;
            if (size > 0)
                last = line;
        }
        return last;
    };
    *col = lastWhole(false);
    *row = lastWhole(true);
    return 1;
}

Q_DECL_EXPORT int SSGetTopLeftCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    logCall("SSGetTopLeftCell");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row)
        return 0;
    *col = g->topCol;
    *row = g->topRow;
    return 1;
}

Q_DECL_EXPORT int SSGetTopLeftPrev(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row)
        return 0;
    *col = g->prevTopCol;
    *row = g->prevTopRow;
    return 1;
}

} // extern "C"
