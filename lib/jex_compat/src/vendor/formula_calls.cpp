// The library's formula functions: checking a formula's text and recalculating the sheet or one
// cell through the formula engine.

#include "call_log.h"
#include "formula_engine.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

using jex::vendor::gridOf;
using jex::vendor::logCall;

extern "C" {

Q_DECL_EXPORT int SSValidateFormula(SS_HWND hwnd, const char16_t* formula) {
    logCall("SSValidateFormula", formula);
    return gridOf(hwnd) && formula && jex::vendor::formulaIsValid(QString::fromUtf16(formula)) ? 1 : 0;
}

Q_DECL_EXPORT int SSReCalc(SS_HWND hwnd) {
    logCall("SSReCalc");
    jex::vendor::GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    jex::vendor::recalculateSheet(*g);
    return 1;
}

Q_DECL_EXPORT int SSReCalcCell(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSReCalcCell", col, row);
    jex::vendor::GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || row < 1 || col > g->maxCols || row > g->maxRows)
        return 0;
    jex::vendor::recalculateCell(*g, col, row);
    return 1;
}

} // extern "C"
