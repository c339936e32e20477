// The library's cell borders: a style and a colour for each side of a cell.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <algorithm>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

} // namespace

extern "C" {

Q_DECL_EXPORT int SSGetBorderEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t* leftStyle,
                                SS_COLORREF* leftColor, std::int16_t* topStyle, SS_COLORREF* topColor,
                                std::int16_t* rightStyle, SS_COLORREF* rightColor, std::int16_t* bottomStyle,
                                SS_COLORREF* bottomColor) {
    logCall("SSGetBorderEx", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || row < 1 || col > g->maxCols || row > g->maxRows || !leftStyle || !leftColor || !topStyle ||
        !topColor || !rightStyle || !rightColor || !bottomStyle || !bottomColor)
        return 0;
    const GridWindow::Cell* c = g->findCell(col, row);
    const GridWindow::Cell none;
    const GridWindow::Cell& cell = c ? *c : none;
    *leftStyle = cell.borderStyles[kLeft];
    *leftColor = cell.borderColors[kLeft];
    *topStyle = cell.borderStyles[kTop];
    *topColor = cell.borderColors[kTop];
    *rightStyle = cell.borderStyles[kRight];
    *rightColor = cell.borderColors[kRight];
    *bottomStyle = cell.borderStyles[kBottom];
    *bottomColor = cell.borderColors[kBottom];
    return 1;
}

Q_DECL_EXPORT int SSSetBorderRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                   std::int32_t row2, std::int16_t index, std::int16_t style, SS_COLORREF color) {
    logCall("SSSetBorderRange", col, row, col2, row2, index, style, color);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validCol(col2) || !g->validRow(row) || !g->validRow(row2) || (index & 0x1F) == 0)
        return 0;
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = g->maxCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = g->maxRows;
    }
    const std::int32_t left = std::max(1, std::min(col, col2)), right = std::max(col, col2);
    const std::int32_t top = std::max(1, std::min(row, row2)), bottom = std::max(row, row2);
    const bool outline = index & 16;
    for (std::int32_t r = top; r <= bottom; ++r)
        for (std::int32_t c = left; c <= right; ++c) {
            // A side of every cell, or with the outline the block's own edges.
            const bool sides[4] = {(index & 1) || (outline && c == left), (index & 4) || (outline && r == top),
                                   (index & 2) || (outline && c == right), (index & 8) || (outline && r == bottom)};
            if (!std::any_of(std::begin(sides), std::end(sides), [](bool b) { return b; }))
                continue;
            GridWindow::Cell& cell = g->cell(c, r);
            for (int s = 0; s < 4; ++s)
                if (sides[s]) {
                    cell.borderStyles[s] = style;
                    cell.borderColors[s] = color;
                }
        }
    g->update();
    return 1;
}

} // extern "C"
