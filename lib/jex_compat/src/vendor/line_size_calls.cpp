// The library's column and row sizes in the unit type's unit: widths, the sizes that fit the
// longest texts, and the columns' sort indicators.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <type_traits>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace jex::vendor {

int GridWindow::colWidthPx(std::int32_t col) const {
    return col == 0 ? kHeaderWidth : colWidths.value(col, colWidths.value(-1));
}

void GridWindow::setLineSize(bool rows, std::int32_t line, double pixels) {
    // Every line's own size gives way to the new default; the header's and the hidden marks
    // stay.
    if (line == -1) {
        const auto keepHeader = [](auto& sizes) {
            const auto header = sizes.constFind(0);
            std::remove_reference_t<decltype(sizes)> kept;
            if (header != sizes.constEnd())
                kept.insert(0, *header);
            sizes.swap(kept);
        };
        rows ? keepHeader(rowHeights) : keepHeader(colWidths);
    }
    if (rows)
        rowHeights.insert(line, pixels);
    else
        colWidths.insert(line, int(pixels + 0.5));
    update();
}

QSize GridWindow::textSize(std::int32_t col, std::int32_t row) const {
    const Cell* c = findCell(col, row);
    if (!c || c->text.isEmpty())
        return QSize();
    const QFontMetrics metrics(mLooks.font(fontOf(col, row)));
    return QSize(metrics.horizontalAdvance(c->text), metrics.height());
}

} // namespace jex::vendor

namespace {

// The largest text width (or height) along the column (or row).
int longestText(const GridWindow& g, bool rows, std::int32_t line) {
    int most = 0;
    const std::int32_t count = rows ? g.maxCols : g.maxRows;
    for (std::int32_t i = 1; i <= count; ++i) {
        const QSize size = rows ? g.textSize(i, line) : g.textSize(line, i);
        most = std::max(most, rows ? size.height() : size.width());
    }
    return most;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int SSGetColWidth(SS_HWND hwnd, std::int32_t col, double* width) {
    logCall("SSGetColWidth", col);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !width || col < 0 || col > g->maxCols)
        return 0;
    *width = g->sizeOut(g->colWidthPx(col));
    return 1;
}

Q_DECL_EXPORT int SSSetColWidth(SS_HWND hwnd, std::int32_t col, double width) {
    logCall("SSSetColWidth", col, width);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || width < 0)
        return 0;
    g->setLineSize(false, col, g->sizeIn(width));
    return 1;
}

Q_DECL_EXPORT int SSGetMaxTextColWidth(SS_HWND hwnd, std::int32_t col, double* width) {
    logCall("SSGetMaxTextColWidth", col);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !width || col < 1 || col > g->maxCols)
        return 0;
    *width = g->sizeOut(longestText(*g, false, col));
    return 1;
}

Q_DECL_EXPORT int SSGetMaxTextRowHeight(SS_HWND hwnd, std::int32_t row, double* height) {
    logCall("SSGetMaxTextRowHeight", row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !height || row < 1 || row > g->maxRows)
        return 0;
    *height = g->sizeOut(longestText(*g, true, row));
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetColUserSortIndicator(SS_HWND hwnd, std::int32_t col) {
    logCall("SSGetColUserSortIndicator", col);
    const GridWindow* g = gridOf(hwnd);
    return g ? g->sortIndicators.value(col, 0) : 0;
}

Q_DECL_EXPORT int SSSetColUserSortIndicator(SS_HWND hwnd, std::int32_t col, std::int16_t indicator) {
    logCall("SSSetColUserSortIndicator", col, indicator);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col))
        return 0;
    g->sortIndicators.insert(col, indicator);
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetMaxTextCellSize(SS_HWND hwnd, std::int32_t col, std::int32_t row, double* width,
                                       double* height) {
    logCall("SSGetMaxTextCellSize", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !width || !height || col < 1 || row < 1 || col > g->maxCols || row > g->maxRows)
        return 0;
    const QSize size = g->textSize(col, row);
    *width = g->sizeOut(size.width());
    *height = g->sizeOut(size.height());
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetColMerge(SS_HWND hwnd, std::int32_t col) {
    logCall("SSGetColMerge", col);
    const GridWindow* g = gridOf(hwnd);
    return g ? g->colMerges.value(col, 0) : 0;
}

Q_DECL_EXPORT int SSSetColMerge(SS_HWND hwnd, std::int32_t col, std::int16_t merge) {
    logCall("SSSetColMerge", col, merge);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col))
        return 0;
    g->colMerges.insert(col, merge);
    g->update();
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetRowMerge(SS_HWND hwnd, std::int32_t row) {
    logCall("SSGetRowMerge", row);
    const GridWindow* g = gridOf(hwnd);
    return g ? g->rowMerges.value(row, 0) : 0;
}

Q_DECL_EXPORT int SSSetRowMerge(SS_HWND hwnd, std::int32_t row, std::int16_t merge) {
    logCall("SSSetRowMerge", row, merge);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validRow(row))
        return 0;
    g->rowMerges.insert(row, merge);
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetLockColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore) {
    logCall("SSGetLockColor");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !back || !fore)
        return 0;
    *back = g->lockBack;
    *fore = g->lockFore;
    return 1;
}

Q_DECL_EXPORT int SSSetLockColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore) {
    logCall("SSSetLockColor", back, fore);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->lockBack = back;
    g->lockFore = fore;
    g->update();
    return 1;
}

} // extern "C"
