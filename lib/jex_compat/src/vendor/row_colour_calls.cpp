// The library's alternating row colours.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

extern "C" {

Q_DECL_EXPORT int SSGetOddEvenRowColor(SS_HWND hwnd, SS_COLORREF* backOdd, SS_COLORREF* foreOdd, SS_COLORREF* backEven,
                                       SS_COLORREF* foreEven) {
    logCall("SSGetOddEvenRowColor");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !backOdd || !foreOdd || !backEven || !foreEven)
        return 0;
    *backOdd = g->oddEvenColors[0];
    *foreOdd = g->oddEvenColors[1];
    *backEven = g->oddEvenColors[2];
    *foreEven = g->oddEvenColors[3];
    return 1;
}

Q_DECL_EXPORT int SSSetOddEvenRowColor(SS_HWND hwnd, SS_COLORREF backOdd, SS_COLORREF foreOdd, SS_COLORREF backEven,
                                       SS_COLORREF foreEven) {
    logCall("SSSetOddEvenRowColor", backOdd, foreOdd, backEven, foreEven);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const SS_COLORREF colors[4] = {backOdd, foreOdd, backEven, foreEven};
    std::copy(std::begin(colors), std::end(colors), std::begin(g->oddEvenColors));
    g->update();
    return 1;
}

} // extern "C"
