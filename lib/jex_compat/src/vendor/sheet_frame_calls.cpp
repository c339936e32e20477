// The library's settings of the sheet's frame: frozen leading lines, the border and the grid
// lines.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

extern "C" {

Q_DECL_EXPORT int SSGetFreeze(SS_HWND hwnd, std::int32_t* cols, std::int32_t* rows) {
    logCall("SSGetFreeze");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !cols || !rows)
        return 0;
    *cols = g->frozenCols;
    *rows = g->frozenRows;
    return 1;
}

Q_DECL_EXPORT int SSSetFreeze(SS_HWND hwnd, std::int32_t cols, std::int32_t rows) {
    logCall("SSSetFreeze", cols, rows);
    GridWindow* g = gridOf(hwnd);
    if (!g || cols < 0 || rows < 0 || cols > g->maxCols || rows > g->maxRows)
        return 0;
    g->frozenCols = cols;
    g->frozenRows = rows;
    g->keepScrollPastFrozen();
    g->update();
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetAppearance(SS_HWND hwnd) {
    logCall("SSGetAppearance");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->appearance : 0;
}

Q_DECL_EXPORT int SSSetAppearance(SS_HWND hwnd, std::int16_t appearance) {
    logCall("SSSetAppearance", appearance);
    GridWindow* g = gridOf(hwnd);
    if (!g || appearance < 0 || appearance > 3)
        return 0;
    g->appearance = appearance;
    g->update();
    return 1;
}

Q_DECL_EXPORT std::uint16_t SSGetGridType(SS_HWND hwnd) {
    logCall("SSGetGridType");
    const GridWindow* g = gridOf(hwnd);
    return g ? std::uint16_t(g->gridType) : 0;
}

Q_DECL_EXPORT int SSSetGridType(SS_HWND hwnd, std::uint16_t type) {
    logCall("SSSetGridType", type);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->gridType = std::int16_t(type & 7);
    g->update();
    return 1;
}

} // extern "C"
