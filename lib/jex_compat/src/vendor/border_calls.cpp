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
    // -1 reads a whole line's borders.
    if (!g || !g->validCol(col) || !g->validRow(row) || col == 0 || row == 0 || !leftStyle || !leftColor ||
        !topStyle || !topColor || !rightStyle || !rightColor || !bottomStyle || !bottomColor)
        return 0;
    const GridWindow::Look cell = g->lookOf(col, row);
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
    const bool allCols = col == -1 || col2 == -1, allRows = row == -1 || row2 == -1;
    const std::int32_t left = allCols ? 1 : std::max(1, std::min(col, col2));
    const std::int32_t right = allCols ? g->maxCols : std::max(col, col2);
    const std::int32_t top = allRows ? 1 : std::max(1, std::min(row, row2));
    const std::int32_t bottom = allRows ? g->maxRows : std::max(row, row2);
    const bool outline = index & 16;
    const auto setSides = [&](GridWindow::Look& look, const bool (&sides)[4]) {
        for (int s = 0; s < 4; ++s)
            if (sides[s]) {
                look.borderStyles[s] = style;
                look.borderColors[s] = color;
            }
    };
    // Whole lines keep the sides every cell of them has as the lines' looks; the block's outline
    // along a line's ends goes to the cells there.
    const bool inner[4] = {bool(index & 1), bool(index & 4), bool(index & 2), bool(index & 8)};
    if (allCols || allRows)
        g->forLooks(col, row, col2, row2, [&](GridWindow::Look& look) { setSides(look, inner); });
    const auto outlineOnly = [&](std::int32_t c, std::int32_t r) {
        const bool sides[4] = {outline && c == left, outline && r == top, outline && c == right,
                               outline && r == bottom};
        if (std::any_of(std::begin(sides), std::end(sides), [](bool b) { return b; }))
            setSides(g->cell(c, r), sides);
    };
    if (allCols && allRows) {
        // The sheet's outline: the first and last rows and columns as lines.
        if (outline) {
            const bool topSide[4] = {false, true, false, false}, bottomSide[4] = {false, false, false, true};
            const bool leftSide[4] = {true, false, false, false}, rightSide[4] = {false, false, true, false};
            g->forLooks(-1, top, -1, top, [&](GridWindow::Look& look) { setSides(look, topSide); });
            g->forLooks(-1, bottom, -1, bottom, [&](GridWindow::Look& look) { setSides(look, bottomSide); });
            g->forLooks(left, -1, left, -1, [&](GridWindow::Look& look) { setSides(look, leftSide); });
            g->forLooks(right, -1, right, -1, [&](GridWindow::Look& look) { setSides(look, rightSide); });
        }
    } else if (allCols) {
        for (std::int32_t r = top; r <= bottom; ++r) {
            if (outline && (r == top || r == bottom)) {
                const bool ends[4] = {false, r == top, false, r == bottom};
                g->forLooks(-1, r, -1, r, [&](GridWindow::Look& look) { setSides(look, ends); });
            }
            outlineOnly(left, r);
            outlineOnly(right, r);
        }
    } else if (allRows) {
        for (std::int32_t c = left; c <= right; ++c) {
            if (outline && (c == left || c == right)) {
                const bool ends[4] = {c == left, false, c == right, false};
                g->forLooks(c, -1, c, -1, [&](GridWindow::Look& look) { setSides(look, ends); });
            }
            outlineOnly(c, top);
            outlineOnly(c, bottom);
        }
    } else {
        for (std::int32_t r = top; r <= bottom; ++r)
            for (std::int32_t c = left; c <= right; ++c) {
                // A side of every cell, or with the outline the block's own edges.
                const bool sides[4] = {inner[0] || (outline && c == left), inner[1] || (outline && r == top),
                                       inner[2] || (outline && c == right), inner[3] || (outline && r == bottom)};
                if (std::any_of(std::begin(sides), std::end(sides), [](bool b) { return b; }))
                    setSides(g->cell(c, r), sides);
            }
    }
    g->update();
    return 1;
}

} // extern "C"
