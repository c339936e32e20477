// Row heights and column widths set in pixels, whatever unit the sheet's other size calls use.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

extern "C" {

Q_DECL_EXPORT int SSSetRowHeightInPixels(SS_HWND hwnd, std::int32_t row, std::int32_t pixels) {
    logCall("SSSetRowHeightInPixels", row, pixels);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validRow(row) || pixels < 0)
        return 0;
    g->setLineSize(true, row, pixels);
    return 1;
}

Q_DECL_EXPORT int SSSetColWidthInPixels(SS_HWND hwnd, std::int32_t col, std::int32_t pixels) {
    logCall("SSSetColWidthInPixels", col, pixels);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || pixels < 0)
        return 0;
    g->setLineSize(false, col, pixels);
    return 1;
}

} // extern "C"
