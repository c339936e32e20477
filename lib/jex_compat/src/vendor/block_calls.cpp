// The library's functions on blocks, spans, the per-line values, references, action keys and
// combo-box lists.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;
using jex::vendor::logLibraryCall;

namespace {

int transfer(const char* name, GridWindow::Transfer how, SS_HWND hwnd, std::int32_t col, std::int32_t row,
             std::int32_t col2, std::int32_t row2, std::int32_t colDest, std::int32_t rowDest) {
    logCall(name, col, row, col2, row2, colDest, rowDest);
    GridWindow* g = gridOf(hwnd);
    return g && g->transfer(how, col, row, col2, row2, colDest, rowDest) ? 1 : 0;
}

int setLineData(SS_HWND hwnd, bool rows, std::int32_t line, std::int64_t value) {
    GridWindow* g = gridOf(hwnd);
    if (!g || line < 1 || line > (rows ? g->maxRows : g->maxCols))
        return 0;
    (rows ? g->rowData : g->colData).insert(line, value);
    return 1;
}

int getLineData(SS_HWND hwnd, bool rows, std::int32_t line, std::int64_t* value) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !value || line < 1 || line > (rows ? g->maxRows : g->maxCols))
        return 0;
    *value = (rows ? g->rowData : g->colData).value(line, 0);
    return 1;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int SSCopyRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                              std::int32_t colDest, std::int32_t rowDest) {
    return transfer("SSCopyRange", GridWindow::Transfer::Copy, hwnd, col, row, col2, row2, colDest, rowDest);
}

Q_DECL_EXPORT int SSMoveRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                              std::int32_t colDest, std::int32_t rowDest) {
    return transfer("SSMoveRange", GridWindow::Transfer::Move, hwnd, col, row, col2, row2, colDest, rowDest);
}

Q_DECL_EXPORT int SSSwapRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                              std::int32_t colDest, std::int32_t rowDest) {
    return transfer("SSSwapRange", GridWindow::Transfer::Swap, hwnd, col, row, col2, row2, colDest, rowDest);
}

Q_DECL_EXPORT int SSAddCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t numCols,
                                std::int32_t numRows) {
    logCall("SSAddCellSpan", col, row, numCols, numRows);
    GridWindow* g = gridOf(hwnd);
    std::int32_t c = 0, r = 0, n = 0, m = 0;
    // A span lies in the sheet and covers no other.
    if (!g || col < 1 || row < 1 || numCols < 1 || numRows < 1 || col + numCols - 1 > g->maxCols ||
        row + numRows - 1 > g->maxRows)
        return 0;
    for (std::int32_t y = row; y < row + numRows; ++y)
        for (std::int32_t x = col; x < col + numCols; ++x)
            if (g->spanAt(x, y, c, r, n, m))
                return 0;
    g->spans.insert(GridWindow::cellKey(col, row), {numCols, numRows});
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSRemoveCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSRemoveCellSpan", col, row);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->spans.remove(GridWindow::cellKey(col, row)))
        return 0;
    g->update();
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* colAnchor,
                                         std::int32_t* rowAnchor, std::int32_t* numCols, std::int32_t* numRows) {
    logCall("SSGetCellSpan", col, row);
    const GridWindow* g = gridOf(hwnd);
    std::int32_t c = 0, r = 0, n = 0, m = 0;
    if (!g || !colAnchor || !rowAnchor || !numCols || !numRows || !g->spanAt(col, row, c, r, n, m))
        return 0;
    *colAnchor = c;
    *rowAnchor = r;
    *numCols = n;
    *numRows = m;
    return c == col && r == row ? 2 : 1;
}

Q_DECL_EXPORT int SSSetColUserData(SS_HWND hwnd, std::int32_t col, std::int64_t value) {
    logCall("SSSetColUserData", col, value);
    return setLineData(hwnd, false, col, value);
}

Q_DECL_EXPORT int SSGetColUserData(SS_HWND hwnd, std::int32_t col, std::int64_t* value) {
    logCall("SSGetColUserData", col);
    return getLineData(hwnd, false, col, value);
}

Q_DECL_EXPORT int SSSetRowUserData(SS_HWND hwnd, std::int32_t row, std::int64_t value) {
    logCall("SSSetRowUserData", row, value);
    return setLineData(hwnd, true, row, value);
}

Q_DECL_EXPORT int SSGetRowUserData(SS_HWND hwnd, std::int32_t row, std::int64_t* value) {
    logCall("SSGetRowUserData", row);
    return getLineData(hwnd, true, row, value);
}

Q_DECL_EXPORT int SSSetColID(SS_HWND hwnd, std::int32_t col, const char16_t* id) {
    logCall("SSSetColID", col, id);
    GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || col > g->maxCols || !GridWindow::shortTextFits(id))
        return 0;
    g->colIds.insert(col, id ? QString::fromUtf16(id) : QString());
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetColID(SS_HWND hwnd, std::int32_t col, char16_t* buffer) {
    logCall("SSGetColID", col);
    const GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || col > g->maxCols)
        return 0;
    const QString id = g->colIds.value(col);
    if (buffer) {
        std::copy(id.utf16(), id.utf16() + id.size(), buffer);
        buffer[id.size()] = u'\0';
    }
    return std::int32_t(id.size());
}

Q_DECL_EXPORT std::int32_t SSGetColFromID(SS_HWND hwnd, const char16_t* id) {
    logCall("SSGetColFromID", id);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !id || !*id)
        return 0;
    const QString wanted = QString::fromUtf16(id);
    std::int32_t first = 0;
    for (auto it = g->colIds.constBegin(); it != g->colIds.constEnd(); ++it)
        if (*it == wanted && (first == 0 || it.key() < first))
            first = it.key();
    return first;
}

Q_DECL_EXPORT std::int16_t SSGetRefStyle(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g ? g->refStyle : 0;
}

Q_DECL_EXPORT int SSSetRefStyle(SS_HWND hwnd, std::int16_t style) {
    logCall("SSSetRefStyle", style);
    GridWindow* g = gridOf(hwnd);
    if (!g || style < 0 || style > 2)
        return 0;
    g->refStyle = style;
    return 1;
}

Q_DECL_EXPORT std::int32_t SSColLetterToNumber(const char16_t* letters) {
    if (!letters || !*letters)
        return 0;
    logLibraryCall("SSColLetterToNumber", letters);
    std::int64_t number = 0;
    for (const char16_t* at = letters; *at; ++at) {
        const char16_t upper = *at >= u'a' && *at <= u'z' ? char16_t(*at - 32) : *at;
        if (upper < u'A' || upper > u'Z')
            return 0;
        number = number * 26 + (upper - u'A' + 1);
        if (number > INT32_MAX)
            return 0;
    }
    return std::int32_t(number);
}

Q_DECL_EXPORT int SSGetActionKey(SS_HWND hwnd, std::int16_t action, std::int32_t* shift, std::int32_t* ctrl,
                                 std::int16_t* key) {
    logCall("SSGetActionKey", action);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !shift || !ctrl || !key || action < 0 || action > 2)
        return 0;
    *shift = g->actionKeys[action].shift;
    *ctrl = g->actionKeys[action].ctrl;
    *key = g->actionKeys[action].key;
    return 1;
}

Q_DECL_EXPORT int SSSetActionKey(SS_HWND hwnd, std::int16_t action, std::int32_t shift, std::int32_t ctrl,
                                 std::int16_t key) {
    logCall("SSSetActionKey", action, shift, ctrl, key);
    GridWindow* g = gridOf(hwnd);
    if (!g || action < 0 || action > 2)
        return 0;
    g->actionKeys[action] = {shift, ctrl, key};
    return 1;
}

Q_DECL_EXPORT std::int64_t SSComboBoxSendMessage(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::uint32_t msg,
                                                 std::uint64_t wParam, std::int64_t lParam) {
    logCall("SSComboBoxSendMessage", col, row, msg, wParam);
    GridWindow* g = gridOf(hwnd);
    // A cell may take its combo box from its column or row.
    const GridWindow::Look look = g && col >= 1 && row >= 1 ? g->lookOf(col, row) : GridWindow::Look();
    if (look.type.type != SS_TYPE_COMBOBOX)
        return msg == 331 || msg == 324 ? 0 : -1;
    const GridWindow::Cell* cell = g->findCell(col, row);
    SS_CELLTYPE record = look.type;
    QStringList items;
    const char16_t* item = record.items;
    for (std::int32_t i = 0; item && i < record.count; ++i) {
        const QString text = QString::fromUtf16(item);
        items << text;
        item += text.size() + 1;
    }
    auto* text = reinterpret_cast<char16_t*>(static_cast<std::intptr_t>(lParam));
    const bool at = wParam < std::uint64_t(items.size());
    switch (msg) {
    case 327: // the selected item
        return cell ? cell->comboSel : -1;
    case 328: // an item's text into the buffer
        if (!at || !text)
            return -1;
        std::memcpy(text, items[int(wParam)].utf16(), std::size_t(items[int(wParam)].size() + 1) * sizeof(char16_t));
        return items[int(wParam)].size();
    case 329: // an item's length
        return at ? items[int(wParam)].size() : -1;
    case 334: { // select an item, which becomes the cell's text; -1 (or none) clears the selection and answers -1
        GridWindow::Cell& selected = g->cell(col, row);
        selected.comboSel = at ? std::int32_t(wParam) : -1;
        if (at)
            selected.text = items[int(wParam)];
        g->update();
        return at ? std::int64_t(wParam) : -1;
    }
    case 331:
        items.clear();
        break;
    case 324:
        if (!at)
            return 0;
        items.removeAt(int(wParam));
        break;
    case 330: // insert before the item, or at the end for a position past it
        if (!text)
            return -1;
        items.insert(int(std::min<std::uint64_t>(wParam, std::uint64_t(items.size()))), QString::fromUtf16(text));
        break;
    case 1124: // the whole list from a TAB-separated text
        items = text && *text ? QString::fromUtf16(text).split(u'\t') : QStringList();
        break;
    default:
        return 0;
    }
    const QString joined = items.join(u'\t');
    SSSetTypeComboBoxEx(hwnd, &record, record.style, items.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(joined.utf16()),
                        record.combo.maxDrop, record.combo.maxEditLen, record.combo.width, 0, record.combo.autoSearch);
    GridWindow::Cell& changed = g->cell(col, row);
    changed.type = record;
    changed.ownType = true;
    if (changed.comboSel >= items.size())
        changed.comboSel = -1;
    return std::int64_t(items.size());
}

} // extern "C"
