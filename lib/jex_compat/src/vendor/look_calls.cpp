// The library's settings of the sheet's look: visual styles, scroll bars, header labels, button
// drawing and the sheet-wide colours.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

// A 16-bit setting of the window, refused outside 0..last.
template <typename T>
int setLookValue(SS_HWND hwnd, T GridWindow::*field, std::uint16_t value, std::uint16_t last) {
    GridWindow* g = gridOf(hwnd);
    if (!g || value > last)
        return 0;
    g->*field = T(value);
    g->update();
    return 1;
}

template <typename T>
std::uint16_t getLookValue(SS_HWND hwnd, T GridWindow::*field) {
    const GridWindow* g = gridOf(hwnd);
    return g ? std::uint16_t(g->*field) : 0;
}

int getColorPair(SS_HWND hwnd, SS_COLORREF (GridWindow::*pair)[2], SS_COLORREF* first, SS_COLORREF* second) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !first || !second)
        return 0;
    *first = (g->*pair)[0];
    *second = (g->*pair)[1];
    return 1;
}

int setColorPair(SS_HWND hwnd, SS_COLORREF (GridWindow::*pair)[2], SS_COLORREF first, SS_COLORREF second) {
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    (g->*pair)[0] = first;
    (g->*pair)[1] = second;
    g->update();
    return 1;
}

} // namespace

extern "C" {

Q_DECL_EXPORT std::uint16_t SSGetUseVisualStyles(SS_HWND hwnd) {
    logCall("SSGetUseVisualStyles");
    return getLookValue(hwnd, &GridWindow::useVisualStyles);
}

Q_DECL_EXPORT int SSSetUseVisualStyles(SS_HWND hwnd, std::uint16_t style) {
    logCall("SSSetUseVisualStyles", style);
    return setLookValue(hwnd, &GridWindow::useVisualStyles, style, 2);
}

Q_DECL_EXPORT std::uint16_t SSGetScrollBarStyle(SS_HWND hwnd) {
    logCall("SSGetScrollBarStyle");
    return getLookValue(hwnd, &GridWindow::scrollBarStyle);
}

Q_DECL_EXPORT int SSSetScrollBarStyle(SS_HWND hwnd, std::uint16_t style) {
    logCall("SSSetScrollBarStyle", style);
    return setLookValue(hwnd, &GridWindow::scrollBarStyle, style, 3);
}

Q_DECL_EXPORT std::uint16_t SSGetColHeaderDisplay(SS_HWND hwnd) {
    logCall("SSGetColHeaderDisplay");
    return getLookValue(hwnd, &GridWindow::colHeaderDisplay);
}

Q_DECL_EXPORT int SSSetColHeaderDisplay(SS_HWND hwnd, std::uint16_t display) {
    logCall("SSSetColHeaderDisplay", display);
    return setLookValue(hwnd, &GridWindow::colHeaderDisplay, display, 2);
}

Q_DECL_EXPORT std::uint16_t SSGetRowHeaderDisplay(SS_HWND hwnd) {
    logCall("SSGetRowHeaderDisplay");
    return getLookValue(hwnd, &GridWindow::rowHeaderDisplay);
}

Q_DECL_EXPORT int SSSetRowHeaderDisplay(SS_HWND hwnd, std::uint16_t display) {
    logCall("SSSetRowHeaderDisplay", display);
    return setLookValue(hwnd, &GridWindow::rowHeaderDisplay, display, 2);
}

Q_DECL_EXPORT std::uint16_t SSGetButtonDrawMode(SS_HWND hwnd) {
    logCall("SSGetButtonDrawMode");
    return getLookValue(hwnd, &GridWindow::buttonDrawMode);
}

Q_DECL_EXPORT int SSSetButtonDrawMode(SS_HWND hwnd, std::uint16_t mode) {
    logCall("SSSetButtonDrawMode", mode);
    return setLookValue(hwnd, &GridWindow::buttonDrawMode, mode, 31);
}

Q_DECL_EXPORT int SSGetStartingNumbers(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    logCall("SSGetStartingNumbers");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !col || !row)
        return 0;
    *col = g->startingCol;
    *row = g->startingRow;
    return 1;
}

Q_DECL_EXPORT int SSSetStartingNumbers(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSSetStartingNumbers", col, row);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->startingCol = col;
    g->startingRow = row;
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetGrayAreaColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore) {
    logCall("SSGetGrayAreaColor");
    return getColorPair(hwnd, &GridWindow::grayArea, back, fore);
}

Q_DECL_EXPORT int SSSetGrayAreaColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore) {
    logCall("SSSetGrayAreaColor", back, fore);
    return setColorPair(hwnd, &GridWindow::grayArea, back, fore);
}

Q_DECL_EXPORT SS_COLORREF SSGetGridColor(SS_HWND hwnd) {
    logCall("SSGetGridColor");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->gridColor : 0;
}

Q_DECL_EXPORT int SSSetGridColor(SS_HWND hwnd, SS_COLORREF color) {
    logCall("SSSetGridColor", color);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->gridColor = color;
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetScrollBarColor(SS_HWND hwnd, SS_COLORREF* vertical, SS_COLORREF* horizontal) {
    logCall("SSGetScrollBarColor");
    return getColorPair(hwnd, &GridWindow::scrollBarColors, vertical, horizontal);
}

Q_DECL_EXPORT int SSSetScrollBarColor(SS_HWND hwnd, SS_COLORREF vertical, SS_COLORREF horizontal) {
    logCall("SSSetScrollBarColor", vertical, horizontal);
    return setColorPair(hwnd, &GridWindow::scrollBarColors, vertical, horizontal);
}

Q_DECL_EXPORT int SSGetSelColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore) {
    logCall("SSGetSelColor");
    return getColorPair(hwnd, &GridWindow::selColors, back, fore);
}

Q_DECL_EXPORT int SSSetSelColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore) {
    logCall("SSSetSelColor", back, fore);
    return setColorPair(hwnd, &GridWindow::selColors, back, fore);
}

Q_DECL_EXPORT int SSGetShadowColor(SS_HWND hwnd, SS_COLORREF* face, SS_COLORREF* text, SS_COLORREF* shadow,
                                   SS_COLORREF* highlight) {
    logCall("SSGetShadowColor");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !face || !text || !shadow || !highlight)
        return 0;
    *face = g->shadow[0];
    *text = g->shadow[1];
    *shadow = g->shadow[2];
    *highlight = g->shadow[3];
    return 1;
}

Q_DECL_EXPORT int SSGetScrollBarSize(SS_HWND hwnd, std::int16_t* width, std::int16_t* height) {
    logCall("SSGetScrollBarSize");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !width || !height)
        return 0;
    *width = g->scrollBarWidth;
    *height = g->scrollBarHeight;
    return 1;
}

Q_DECL_EXPORT int SSSetScrollBarSize(SS_HWND hwnd, std::int16_t width, std::int16_t height) {
    logCall("SSSetScrollBarSize", width, height);
    GridWindow* g = gridOf(hwnd);
    if (!g || width < 0 || height < 0)
        return 0;
    if (width > 0)
        g->scrollBarWidth = width;
    if (height > 0)
        g->scrollBarHeight = height;
    g->updateScrollBars();
    g->update();
    return 1;
}

} // extern "C"
