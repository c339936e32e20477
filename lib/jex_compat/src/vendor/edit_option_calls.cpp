// The library's settings of selecting and editing: block and clipboard options, the Enter key,
// two-digit years, header clicks, resizing by the user, and the text selected in the cell
// being edited.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

template <typename T>
T getEditSetting(SS_HWND hwnd, T GridWindow::*field) {
    const GridWindow* g = gridOf(hwnd);
    return g ? g->*field : T(0);
}

// Refused outside first..last.
template <typename T>
int setEditSetting(SS_HWND hwnd, T GridWindow::*field, T value, T first, T last) {
    GridWindow* g = gridOf(hwnd);
    if (!g || value < first || value > last)
        return 0;
    g->*field = value;
    return 1;
}

std::int16_t getLineResize(SS_HWND hwnd, bool rows, std::int32_t line) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || line < 1 || line > (rows ? g->maxRows : g->maxCols))
        return -1;
    return (rows ? g->userResizeRows : g->userResizeCols).value(line, 0);
}

// -1 for every line of the sheet.
std::int16_t setLineResize(SS_HWND hwnd, bool rows, std::int32_t line, std::int16_t resize) {
    GridWindow* g = gridOf(hwnd);
    const std::int32_t last = g ? (rows ? g->maxRows : g->maxCols) : 0;
    if (!g || resize < 0 || resize > 2 || line == 0 || line < -1 || line > last)
        return -1;
    QHash<std::int32_t, std::int16_t>& table = rows ? g->userResizeRows : g->userResizeCols;
    const std::int16_t old = table.value(line, 0);
    if (line == -1) {
        table.clear();
        for (std::int32_t l = 1; l <= last && resize != 0; ++l)
            table.insert(l, resize);
    } else {
        table.insert(line, resize);
    }
    return old;
}

} // namespace

extern "C" {

Q_DECL_EXPORT std::uint16_t SSGetSelBlockOptions(SS_HWND hwnd) {
    logCall("SSGetSelBlockOptions");
    return getEditSetting(hwnd, &GridWindow::selBlockOptions);
}

Q_DECL_EXPORT int SSSetSelBlockOptions(SS_HWND hwnd, std::uint16_t options) {
    logCall("SSSetSelBlockOptions", options);
    return setEditSetting<std::uint16_t>(hwnd, &GridWindow::selBlockOptions, options, 0, 15);
}

Q_DECL_EXPORT std::uint16_t SSGetClipboardOptions(SS_HWND hwnd) {
    logCall("SSGetClipboardOptions");
    return getEditSetting(hwnd, &GridWindow::clipboardOptions);
}

Q_DECL_EXPORT int SSSetClipboardOptions(SS_HWND hwnd, std::uint16_t options) {
    logCall("SSSetClipboardOptions", options);
    return setEditSetting<std::uint16_t>(hwnd, &GridWindow::clipboardOptions, options, 0, 15);
}

Q_DECL_EXPORT std::uint16_t SSGetEditEnterAction(SS_HWND hwnd) {
    logCall("SSGetEditEnterAction");
    return getEditSetting(hwnd, &GridWindow::editEnterAction);
}

Q_DECL_EXPORT int SSSetEditEnterAction(SS_HWND hwnd, std::uint16_t action) {
    logCall("SSSetEditEnterAction", action);
    return setEditSetting<std::uint16_t>(hwnd, &GridWindow::editEnterAction, action, 0, 8);
}

Q_DECL_EXPORT std::int16_t SSGetTwoDigitYearMax(SS_HWND hwnd) {
    logCall("SSGetTwoDigitYearMax");
    return getEditSetting(hwnd, &GridWindow::twoDigitYearMax);
}

Q_DECL_EXPORT int SSSetTwoDigitYearMax(SS_HWND hwnd, std::int16_t year) {
    logCall("SSSetTwoDigitYearMax", year);
    return setEditSetting<std::int16_t>(hwnd, &GridWindow::twoDigitYearMax, year, 1900, 9999);
}

Q_DECL_EXPORT std::int16_t SSGetUserColAction(SS_HWND hwnd) {
    logCall("SSGetUserColAction");
    return getEditSetting(hwnd, &GridWindow::userColAction);
}

Q_DECL_EXPORT int SSSetUserColAction(SS_HWND hwnd, std::int16_t action) {
    logCall("SSSetUserColAction", action);
    return setEditSetting<std::int16_t>(hwnd, &GridWindow::userColAction, action, 0, 3);
}

Q_DECL_EXPORT std::uint16_t SSGetUserResize(SS_HWND hwnd) {
    logCall("SSGetUserResize");
    return getEditSetting(hwnd, &GridWindow::userResize);
}

Q_DECL_EXPORT int SSSetUserResize(SS_HWND hwnd, std::uint16_t flags) {
    logCall("SSSetUserResize", flags);
    return setEditSetting<std::uint16_t>(hwnd, &GridWindow::userResize, flags, 0, 3);
}

Q_DECL_EXPORT std::int16_t SSGetUserResizeCol(SS_HWND hwnd, std::int32_t col) {
    logCall("SSGetUserResizeCol", col);
    return getLineResize(hwnd, false, col);
}

Q_DECL_EXPORT std::int16_t SSSetUserResizeCol(SS_HWND hwnd, std::int32_t col, std::int16_t resize) {
    logCall("SSSetUserResizeCol", col, resize);
    return setLineResize(hwnd, false, col, resize);
}

Q_DECL_EXPORT std::int16_t SSGetUserResizeRow(SS_HWND hwnd, std::int32_t row) {
    logCall("SSGetUserResizeRow", row);
    return getLineResize(hwnd, true, row);
}

Q_DECL_EXPORT std::int16_t SSSetUserResizeRow(SS_HWND hwnd, std::int32_t row, std::int16_t resize) {
    logCall("SSSetUserResizeRow", row, resize);
    return setLineResize(hwnd, true, row, resize);
}

Q_DECL_EXPORT int SSGetSel(SS_HWND hwnd, std::int32_t* start, std::int32_t* end) {
    logCall("SSGetSel");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !g->editMode || !start || !end)
        return 0;
    *start = g->selStart;
    *end = g->selEnd;
    return 1;
}

// Positions are kept within the text; an end before the start selects nothing.
Q_DECL_EXPORT int SSSetSel(SS_HWND hwnd, std::int32_t start, std::int32_t end) {
    logCall("SSSetSel", start, end);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->editMode)
        return 0;
    const std::int32_t length = std::int32_t(g->editText.size());
    g->selStart = std::clamp(start, 0, length);
    g->selEnd = std::clamp(end, g->selStart, length);
    g->update();
    return 1;
}

Q_DECL_EXPORT char16_t* SSGetSelText(SS_HWND hwnd) {
    logCall("SSGetSelText");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !g->editMode)
        return nullptr;
    const QString text = g->editText.mid(g->selStart, g->selEnd - g->selStart);
    auto* block = static_cast<char16_t*>(std::malloc((std::size_t(text.size()) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    std::memcpy(block, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    block[text.size()] = 0;
    return block;
}

// The selected text becomes the text given; the caret ends after it.
Q_DECL_EXPORT int SSReplaceSel(SS_HWND hwnd, const char16_t* text) {
    logCall("SSReplaceSel", text);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->editMode || !text)
        return 0;
    const QString with = QString::fromUtf16(text);
    g->editText.replace(g->selStart, g->selEnd - g->selStart, with);
    g->selStart = g->selEnd = g->selStart + std::int32_t(with.size());
    g->update();
    return 1;
}

} // extern "C"
