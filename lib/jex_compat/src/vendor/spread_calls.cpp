// The library's "SS…" functions over the grid window. Each one logs itself, refuses (answers 0)
// a handle that names no window and coordinates outside the sheet, and otherwise acts on the
// window's cells and settings.

#include "call_log.h"
#include "cell_values.h"
#include "formula_engine.h"
#include "grid_window.h"
#include "text_lines.h"

#include <jex_compat/vendor/spread_api.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;
using jex::vendor::logLibraryCall;
using jex::vendor::passwordCell;
using jex::vendor::passwordMask;

namespace {

// The text of a getter: its length without a buffer, else copied with its NUL.
std::int32_t answerText(const QString& text, char16_t* buffer) {
    if (buffer) {
        std::memcpy(buffer, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
        buffer[text.size()] = u'\0';
    }
    return std::int32_t(text.size());
}

// A text's units for a call that copies them before the text goes.
const char16_t* answerUtf16(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

QString fromText(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

// A single cell, or a block whose -1 ends stand for whole lines.
bool validCell(const GridWindow& g, std::int32_t col, std::int32_t row) {
    return col >= 0 && row >= 0 && col <= g.maxCols && row <= g.maxRows;
}
bool validBlock(const GridWindow& g, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    return g.validCol(col) && g.validCol(col2) && g.validRow(row) && g.validRow(row2);
}

// What a write gives the cells: their data (a text read as each cell's kind reads what it shows),
// their values as they are, or their formulas.
enum class Write { Data, Value, Formula };

int setCells(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
             const char16_t* text, Write what) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !validBlock(*g, col, row, col2, row2))
        return 0;
    const QString value = fromText(text);
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = g->maxCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = g->maxRows;
    }
    for (std::int32_t r = std::min(row, row2); r <= std::max(row, row2); ++r)
        for (std::int32_t c = std::min(col, col2); c <= std::max(col, col2); ++c) {
            if (what == Write::Formula)
                g->cell(c, r).formula = value;
            else
                g->cell(c, r).text = what == Write::Data ? g->dataValue(c, r, value) : value;
        }
    if (what == Write::Formula && !value.isEmpty())
        g->formulasWritten();
    g->cellsChanged();
    g->update();
    // A formula written is calculated at once; with AutoCalc on, so is every cell that reads
    // the cells written.
    if (g->options.value(SS_BOOL_AUTOCALC)) {
        if (g->mayHoldFormulas())
            jex::vendor::recalculateSheet(*g);
    } else if (what == Write::Formula && !value.isEmpty()) {
        for (std::int32_t r = std::min(row, row2); r <= std::max(row, row2); ++r)
            for (std::int32_t c = std::min(col, col2); c <= std::max(col, col2); ++c)
                jex::vendor::recalculateCell(*g, c, r);
    }
    return 1;
}

// Block text: the texts the cells show, or their values.
char16_t* clipOut(const char* name, SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                  std::int32_t row2, std::int64_t* length, bool shown) {
    logCall(name, col, row, col2, row2);
    GridWindow* g = gridOf(hwnd);
    if (!g || !length || col < 1 || row < 1 || col2 < col || row2 < row || col2 > g->maxCols || row2 > g->maxRows)
        return nullptr;
    QString text;
    for (std::int32_t r = row; r <= row2; ++r) {
        for (std::int32_t c = col; c <= col2; ++c) {
            // A password's shown text is its mask, on the user's copy as on the script's.
            if (const GridWindow::Cell* cell = g->findCell(c, r))
                text += !shown                               ? cell->text
                        : passwordCell(g->lookOf(c, r).type) ? passwordMask(cell->text)
                                                             : g->shownTextOf(c, r);
            if (c < col2)
                text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    auto* block = static_cast<char16_t*>(std::malloc((std::size_t(text.size()) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    *length = answerText(text, block);
    return block;
}

// Texts are read as each cell's kind reads what it shows; values are taken as they are.
int clipIn(const char* name, SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
           const char16_t* text, std::int64_t length, bool shown) {
    logCall(name, col, row, col2, row2, length);
    GridWindow* g = gridOf(hwnd);
    if (!g || !text || length < 0 || col < 1 || row < 1 || col2 < col || row2 < row || col2 > g->maxCols ||
        row2 > g->maxRows)
        return 0;
    g->writeLines(col, row, col2, row2, jex::vendor::splitLines(QString::fromUtf16(text, int(length))), shown);
    return 1;
}

// A range of whole lines of the sheet, refused when it is empty or starts past the sheet's end;
// its part past the end counts as far as the end.
int shiftLines(SS_HWND hwnd, bool rows, std::int32_t first, std::int32_t last, bool insert) {
    GridWindow* g = gridOf(hwnd);
    const std::int32_t end = g ? (rows ? g->maxRows : g->maxCols) : 0;
    if (!g || first < 1 || last < first || first > end)
        return 0;
    g->shiftLines(rows, first, std::min(last, end), insert);
    return 1;
}

// A style code of the window, refused for a handle that names none.
int setStyle(SS_HWND hwnd, std::int16_t GridWindow::*field, std::int16_t value) {
    GridWindow* g = gridOf(hwnd);
    if (!g || value < 0)
        return 0;
    g->*field = value;
    g->update();
    return 1;
}

} // namespace

extern "C" {

Q_DECL_EXPORT SS_HWND SSCreateWindow(void* parentWidget) {
    logCall("SSCreateWindow");
    auto* window = new GridWindow(static_cast<QWidget*>(parentWidget));
    window->show();
    return window;
}

Q_DECL_EXPORT void SSDestroyWindow(SS_HWND hwnd) {
    logCall("SSDestroyWindow");
    delete gridOf(hwnd);
}

Q_DECL_EXPORT int SSSetHook(SS_HWND hwnd, SS_HOOKPROC before, SS_AFTERPROC after, void* data) {
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->setHook(before, after, data);
    return 1;
}

Q_DECL_EXPORT std::int64_t SSSendMessage(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
    GridWindow* g = gridOf(hwnd);
    return g ? g->send(msg, wParam, lParam) : 0;
}

Q_DECL_EXPORT int SSPostNotify(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, const SS_NOTIFY* record) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !record || record->size > sizeof(record->values))
        return 0;
    g->post(msg, wParam, *record);
    return 1;
}

Q_DECL_EXPORT int SSReset(SS_HWND hwnd) {
    logCall("SSReset");
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->resetSheet();
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetMaxCols(SS_HWND hwnd) {
    logCall("SSGetMaxCols");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->maxCols : 0;
}

Q_DECL_EXPORT std::int32_t SSGetMaxRows(SS_HWND hwnd) {
    logCall("SSGetMaxRows");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->maxRows : 0;
}

Q_DECL_EXPORT int SSSetMaxCols(SS_HWND hwnd, std::int32_t cols) {
    logCall("SSSetMaxCols", cols);
    GridWindow* g = gridOf(hwnd);
    if (!g || cols < 0)
        return 0;
    g->maxCols = cols;
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetMaxRows(SS_HWND hwnd, std::int32_t rows) {
    logCall("SSSetMaxRows", rows);
    GridWindow* g = gridOf(hwnd);
    if (!g || rows < 0)
        return 0;
    g->maxRows = rows;
    g->update();
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetRowHeaderCols(SS_HWND hwnd) {
    return gridOf(hwnd) ? 1 : 0;
}

Q_DECL_EXPORT std::int32_t SSGetColHeaderRows(SS_HWND hwnd) {
    return gridOf(hwnd) ? 1 : 0;
}

Q_DECL_EXPORT int SSSetData(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* text) {
    logCall("SSSetData", col, row, text);
    const GridWindow* g = gridOf(hwnd);
    return g && validCell(*g, col, row) ? setCells(hwnd, col, row, col, row, text, Write::Data) : 0;
}

Q_DECL_EXPORT int SSSetDataRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                 std::int32_t row2, const char16_t* text) {
    logCall("SSSetDataRange", col, row, col2, row2, text);
    return setCells(hwnd, col, row, col2, row2, text, Write::Data);
}

Q_DECL_EXPORT std::int32_t SSGetData(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer) {
    logCall("SSGetData", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !validCell(*g, col, row))
        return 0;
    return answerText(g->shownTextOf(col, row), buffer);
}

Q_DECL_EXPORT std::int32_t SSGetExportData(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t flags,
                                           char16_t* buffer) {
    logCall("SSGetExportData", col, row, flags);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !validCell(*g, col, row))
        return 0;
    return answerText(g->exportedText(col, row, flags & 4, flags & 32), buffer);
}

// The value of a plain cell is its text.
Q_DECL_EXPORT int SSSetValue(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* text) {
    logCall("SSSetValue", col, row, text);
    const GridWindow* g = gridOf(hwnd);
    return g && validCell(*g, col, row) ? setCells(hwnd, col, row, col, row, text, Write::Value) : 0;
}

Q_DECL_EXPORT int SSSetValueRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                  std::int32_t row2, const char16_t* text) {
    logCall("SSSetValueRange", col, row, col2, row2, text);
    return setCells(hwnd, col, row, col2, row2, text, Write::Value);
}

Q_DECL_EXPORT std::int32_t SSGetValue(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer) {
    logCall("SSGetValue", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !validCell(*g, col, row))
        return 0;
    const GridWindow::Cell* c = g->findCell(col, row);
    return answerText(c ? c->text : QString(), buffer);
}

Q_DECL_EXPORT int SSSetFormula(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* formula,
                               int buildDependencies) {
    logCall("SSSetFormula", col, row, formula, buildDependencies);
    const GridWindow* g = gridOf(hwnd);
    return g && validCell(*g, col, row) ? setCells(hwnd, col, row, col, row, formula, Write::Formula) : 0;
}

Q_DECL_EXPORT int SSSetFormulaRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                    std::int32_t row2, const char16_t* formula, int buildDependencies) {
    logCall("SSSetFormulaRange", col, row, col2, row2, formula, buildDependencies);
    return setCells(hwnd, col, row, col2, row2, formula, Write::Formula);
}

Q_DECL_EXPORT int SSGetInteger(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* value) {
    logCall("SSGetInteger", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && value && validCell(*g, col, row) ? g->findCell(col, row) : nullptr;
    bool ok = false;
    const int number = c ? c->text.toInt(&ok) : 0;
    if (ok)
        *value = number;
    return ok ? 1 : 0;
}

Q_DECL_EXPORT int SSSetInteger(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t value) {
    logCall("SSSetInteger", col, row, value);
    const GridWindow* g = gridOf(hwnd);
    const QString text = QString::number(value);
    return g && validCell(*g, col, row) ? setCells(hwnd, col, row, col, row, answerUtf16(text), Write::Value) : 0;
}

Q_DECL_EXPORT int SSSetIntegerRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                    std::int32_t row2, std::int32_t value) {
    logCall("SSSetIntegerRange", col, row, col2, row2, value);
    return setCells(hwnd, col, row, col2, row2, answerUtf16(QString::number(value)), Write::Value);
}

Q_DECL_EXPORT int SSGetFloat(SS_HWND hwnd, std::int32_t col, std::int32_t row, double* value) {
    logCall("SSGetFloat", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && value && validCell(*g, col, row) ? g->findCell(col, row) : nullptr;
    double number = 0;
    const bool ok = c && jex::vendor::valueNumber(c->text, number);
    if (ok)
        *value = number;
    return ok ? 1 : 0;
}

Q_DECL_EXPORT int SSSetFloat(SS_HWND hwnd, std::int32_t col, std::int32_t row, double value) {
    logCall("SSSetFloat", col, row, value);
    const GridWindow* g = gridOf(hwnd);
    const QString text = jex::vendor::numberText(value);
    return g && validCell(*g, col, row) ? setCells(hwnd, col, row, col, row, answerUtf16(text), Write::Value) : 0;
}

Q_DECL_EXPORT int SSSetFloatRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                  std::int32_t row2, double value) {
    logCall("SSSetFloatRange", col, row, col2, row2, value);
    return setCells(hwnd, col, row, col2, row2, answerUtf16(jex::vendor::numberText(value)), Write::Value);
}

Q_DECL_EXPORT int SSClearDataRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                   std::int32_t row2) {
    logCall("SSClearDataRange", col, row, col2, row2);
    GridWindow* g = gridOf(hwnd);
    if (!g || !validBlock(*g, col, row, col2, row2))
        return 0;
    const auto clear = [](GridWindow::Cell& c) {
        c.text.clear();
        c.formula.clear();
    };
    // Only the cells already made hold texts.
    g->forCellsMade(col, row, col2, row2, clear);
    g->cellsChanged();
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSClearRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    logCall("SSClearRange", col, row, col2, row2);
    GridWindow* g = gridOf(hwnd);
    if (!g || !validBlock(*g, col, row, col2, row2))
        return 0;
    // Whole lines lose their own looks and those of the cells already made, and make no cells.
    if (col == -1 || col2 == -1 || row == -1 || row2 == -1) {
        g->forLooks(col, row, col2, row2, [](GridWindow::Look& l) { l = GridWindow::Look(); });
        g->forCellsMade(col, row, col2, row2, [](GridWindow::Cell& c) { c = GridWindow::Cell(); });
    } else {
        g->forBlock(col, row, col2, row2, [](GridWindow::Cell& c) { c = GridWindow::Cell(); });
    }
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetDataCnt(SS_HWND hwnd, std::int32_t* cols, std::int32_t* rows) {
    logCall("SSGetDataCnt");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !cols || !rows)
        return 0;
    g->dataExtent(*cols, *rows);
    return 1;
}

Q_DECL_EXPORT int SSGetFormula(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer,
                               std::int32_t size) {
    logCall("SSGetFormula", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !buffer || size <= 0 || !validCell(*g, col, row))
        return 0;
    const GridWindow::Cell* c = g->findCell(col, row);
    if (!c || c->formula.isEmpty())
        return 0;
    const QString text = c->formula.left(size - 1);
    return answerText(text, buffer) + 1;
}

Q_DECL_EXPORT std::int32_t SSGetFormulaLen(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSGetFormulaLen", col, row);
    const GridWindow* g = gridOf(hwnd);
    const GridWindow::Cell* c = g && validCell(*g, col, row) ? g->findCell(col, row) : nullptr;
    return c ? std::int32_t(c->formula.size()) : 0;
}

Q_DECL_EXPORT char16_t* SSClipOut(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                  std::int32_t row2, std::int64_t* length) {
    return clipOut("SSClipOut", hwnd, col, row, col2, row2, length, true);
}

Q_DECL_EXPORT char16_t* SSClipValueOut(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                       std::int32_t row2, std::int64_t* length) {
    return clipOut("SSClipValueOut", hwnd, col, row, col2, row2, length, false);
}

Q_DECL_EXPORT int SSClipIn(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                           const char16_t* text, std::int64_t length) {
    return clipIn("SSClipIn", hwnd, col, row, col2, row2, text, length, true);
}

Q_DECL_EXPORT int SSClipValueIn(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                std::int32_t row2, const char16_t* text, std::int64_t length) {
    return clipIn("SSClipValueIn", hwnd, col, row, col2, row2, text, length, false);
}

Q_DECL_EXPORT void SSFree(void* block) {
    std::free(block);
}

Q_DECL_EXPORT int SSDelRowRange(SS_HWND hwnd, std::int32_t row, std::int32_t row2) {
    logCall("SSDelRowRange", row, row2);
    return shiftLines(hwnd, true, row, row2, false);
}

Q_DECL_EXPORT int SSInsRowRange(SS_HWND hwnd, std::int32_t row, std::int32_t row2) {
    logCall("SSInsRowRange", row, row2);
    return shiftLines(hwnd, true, row, row2, true);
}

Q_DECL_EXPORT int SSDelColRange(SS_HWND hwnd, std::int32_t col, std::int32_t col2) {
    logCall("SSDelColRange", col, col2);
    return shiftLines(hwnd, false, col, col2, false);
}

Q_DECL_EXPORT int SSInsColRange(SS_HWND hwnd, std::int32_t col, std::int32_t col2) {
    logCall("SSInsColRange", col, col2);
    return shiftLines(hwnd, false, col, col2, true);
}

Q_DECL_EXPORT int SSGetActiveCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row) {
    logCall("SSGetActiveCell");
    const GridWindow* g = gridOf(hwnd);
    // An empty sheet has no active cell.
    if (!g || !col || !row || g->maxCols < 1 || g->maxRows < 1)
        return 0;
    *col = g->activeCol;
    *row = g->activeRow;
    return 1;
}

Q_DECL_EXPORT int SSSetActiveCell(SS_HWND hwnd, std::int32_t col, std::int32_t row) {
    logCall("SSSetActiveCell", col, row);
    GridWindow* g = gridOf(hwnd);
    if (!g || col < 1 || row < 1 || col > g->maxCols || row > g->maxRows)
        return 0;
    g->moveActive(col, row);
    return 1;
}

Q_DECL_EXPORT int SSGetBool(SS_HWND hwnd, std::int16_t option) {
    logCall("SSGetBool", option);
    const GridWindow* g = gridOf(hwnd);
    return g ? g->options.value(option, 0) : 0;
}

Q_DECL_EXPORT int SSSetBool(SS_HWND hwnd, std::int16_t option, int value) {
    logCall("SSSetBool", option, value);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    const int old = g->options.value(option, 0);
    g->options.insert(option, value != 0);
    // Drawing again shows what changed while it was off; the scroll bars show as their options
    // say at once, and the sheet as any other option changed says.
    if (option >= GridWindow::kHorizontalBar && option <= GridWindow::kBarsMaxAlign)
        g->updateScrollBars();
    if ((option == SS_BOOL_REDRAW && value) || (old != (value != 0) && g->options.value(SS_BOOL_REDRAW, 0)))
        g->update();
    return old;
}

Q_DECL_EXPORT int SSGetColor(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_COLORREF* back, SS_COLORREF* fore) {
    logCall("SSGetColor", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !back || !fore || !g->validCol(col) || !g->validRow(row))
        return 0;
    const GridWindow::Look look = g->lookOf(col, row);
    *back = look.back;
    *fore = look.fore;
    return 1;
}

Q_DECL_EXPORT int SSSetColorRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                  std::int32_t row2, SS_COLORREF back, SS_COLORREF fore) {
    logCall("SSSetColorRange", col, row, col2, row2, back, fore);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row) || !g->validCol(col2) || !g->validRow(row2))
        return 0;
    g->forLooks(col, row, col2, row2, [&](GridWindow::Look& l) {
        if (back != GridWindow::kKeepColor)
            l.back = back;
        if (fore != GridWindow::kKeepColor)
            l.fore = fore;
    });
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetColor(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_COLORREF back, SS_COLORREF fore) {
    logCall("SSSetColor", col, row, back, fore);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validCol(col) || !g->validRow(row))
        return 0;
    g->forLooks(col, row, col, row, [&](GridWindow::Look& l) {
        if (back != GridWindow::kKeepColor)
            l.back = back;
        if (fore != GridWindow::kKeepColor)
            l.fore = fore;
    });
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSSetUnitType(SS_HWND hwnd, std::int16_t unit) {
    logCall("SSSetUnitType", unit);
    GridWindow* g = gridOf(hwnd);
    if (!g || unit < 0 || unit > 2)
        return 0;
    g->unitType = unit;
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetUnitType(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g ? g->unitType : 0;
}

// The sheet keeps one font: every cell takes the one set last for the whole sheet.
namespace {

// The font for the block; every cell for -1, -1, which then drops the cells' own fonts.
int setFontBlock(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                 const SS_FONT* font, int redraw) {
    GridWindow* g = gridOf(hwnd);
    if (!g || !font || !g->validCol(col) || !g->validRow(row) || !g->validCol(col2) || !g->validRow(row2))
        return 0;
    SS_FONT given = *font;
    given.face[31] = u'\0';
    if (col == -1 && row == -1) {
        g->sheetFont = given;
        g->dropCellFonts();
    } else {
        g->forLooks(col, row, col2, row2, [&](GridWindow::Look& l) {
            l.ownFont = true;
            l.font = given;
        });
    }
    if (redraw)
        g->update();
    return 1;
}

} // namespace

Q_DECL_EXPORT int SSSetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, const SS_FONT* font, int redraw) {
    logCall("SSSetFont", col, row, font ? font->height : 0, redraw);
    return setFontBlock(hwnd, col, row, col, row, font, redraw);
}

Q_DECL_EXPORT int SSSetFontRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2,
                                 std::int32_t row2, const SS_FONT* font, int redraw) {
    logCall("SSSetFontRange", col, row, col2, row2, font ? font->height : 0, redraw);
    return setFontBlock(hwnd, col, row, col2, row2, font, redraw);
}

Q_DECL_EXPORT int SSGetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_FONT* font) {
    logCall("SSGetFont", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !font || !g->validCol(col) || !g->validRow(row))
        return 0;
    *font = g->fontOf(col, row);
    return 1;
}

Q_DECL_EXPORT int SSSetShadowColor(SS_HWND hwnd, SS_COLORREF face, SS_COLORREF text, SS_COLORREF shadow,
                                   SS_COLORREF highlight) {
    logCall("SSSetShadowColor", face, text, shadow, highlight);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->shadow[0] = face;
    g->shadow[1] = text;
    g->shadow[2] = shadow;
    g->shadow[3] = highlight;
    g->update();
    return 1;
}

Q_DECL_EXPORT int SSGetRowHeight(SS_HWND hwnd, std::int32_t row, double* height) {
    logCall("SSGetRowHeight", row);
    const GridWindow* g = gridOf(hwnd);
    if (!g || !height || !g->validRow(row))
        return 0;
    *height = g->sizeOut(g->rowHeights.value(row, g->rowHeights.value(-1)));
    return 1;
}

Q_DECL_EXPORT int SSSetRowHeight(SS_HWND hwnd, std::int32_t row, double height) {
    logCall("SSSetRowHeight", row, height);
    GridWindow* g = gridOf(hwnd);
    if (!g || !g->validRow(row) || height < 0)
        return 0;
    g->setLineSize(true, row, g->sizeIn(height));
    return 1;
}

Q_DECL_EXPORT int SSGetTextTip(SS_HWND hwnd, std::int16_t* status, std::int32_t* delay, SS_COLORREF* back,
                               SS_COLORREF* fore) {
    logCall("SSGetTextTip");
    const GridWindow* g = gridOf(hwnd);
    if (!g || !status || !delay || !back || !fore)
        return 0;
    *status = g->tipStatus;
    *delay = g->tipDelay;
    *back = g->tipBack;
    *fore = g->tipFore;
    return 1;
}

Q_DECL_EXPORT int SSSetTextTip(SS_HWND hwnd, std::int16_t status, std::int32_t delay, SS_COLORREF back,
                               SS_COLORREF fore) {
    logCall("SSSetTextTip", status, delay, back, fore);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->tipStatus = status;
    g->tipDelay = delay;
    g->tipBack = back;
    g->tipFore = fore;
    return 1;
}

Q_DECL_EXPORT int SSSetCellNoteIndicatorShape(SS_HWND hwnd, std::int16_t shape) {
    logCall("SSSetCellNoteIndicatorShape", shape);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    g->noteShape = shape;
    return 1;
}

Q_DECL_EXPORT int SSGetEditMode(SS_HWND hwnd) {
    const GridWindow* g = gridOf(hwnd);
    return g && g->editMode ? 1 : 0;
}

Q_DECL_EXPORT int SSSetEditMode(SS_HWND hwnd, int on) {
    logCall("SSSetEditMode", on);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    // Leaving edit mode keeps what was typed.
    if (on) {
        const GridWindow::Cell* c = g->findCell(g->activeCol, g->activeRow);
        g->startEdit(c ? c->text : QString(), GridWindow::kEditByCode);
    } else {
        g->endEdit(true);
    }
    return 1;
}

Q_DECL_EXPORT std::int16_t SSGetActiveCellHighlightStyle(SS_HWND hwnd) {
    logCall("SSGetActiveCellHighlightStyle");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->highlightStyle : 0;
}

Q_DECL_EXPORT int SSSetActiveCellHighlightStyle(SS_HWND hwnd, std::int16_t style) {
    logCall("SSSetActiveCellHighlightStyle", style);
    return setStyle(hwnd, &GridWindow::highlightStyle, style);
}

Q_DECL_EXPORT std::int16_t SSGetAppearanceStyle(SS_HWND hwnd) {
    logCall("SSGetAppearanceStyle");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->appearanceStyle : 0;
}

Q_DECL_EXPORT int SSSetAppearanceStyle(SS_HWND hwnd, std::int16_t style) {
    logCall("SSSetAppearanceStyle", style);
    return setStyle(hwnd, &GridWindow::appearanceStyle, style);
}

Q_DECL_EXPORT std::int16_t SSGetBackColorStyle(SS_HWND hwnd) {
    logCall("SSGetBackColorStyle");
    const GridWindow* g = gridOf(hwnd);
    return g ? g->backColorStyle : 0;
}

Q_DECL_EXPORT int SSSetBackColorStyle(SS_HWND hwnd, std::int16_t style) {
    logCall("SSSetBackColorStyle", style);
    return setStyle(hwnd, &GridWindow::backColorStyle, style);
}

Q_DECL_EXPORT int SSGetCellRect(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_RECT* rect) {
    logCall("SSGetCellRect", col, row);
    const GridWindow* g = gridOf(hwnd);
    if (col == -32767 || col == -1)
        col = 0;
    if (row == -32767 || row == -1)
        row = 0;
    if (!g || !rect || !validCell(*g, col, row))
        return 0;
    *rect = g->cellRect(col, row);
    return 1;
}

Q_DECL_EXPORT int SSGetColWidthInPixels(SS_HWND hwnd, std::int32_t col, std::int32_t* pixels) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !pixels || !g->validCol(col) || col < 0)
        return 0;
    *pixels = g->linePx(false, col);
    return 1;
}

Q_DECL_EXPORT int SSGetRowHeightInPixels(SS_HWND hwnd, std::int32_t row, std::int32_t* pixels) {
    const GridWindow* g = gridOf(hwnd);
    if (!g || !pixels || !g->validRow(row) || row < 0)
        return 0;
    *pixels = g->rowHeightPx(row);
    return 1;
}

Q_DECL_EXPORT int SSGetCellFromPixel(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t x,
                                     std::int32_t y) {
    logCall("SSGetCellFromPixel", x, y);
    const GridWindow* g = gridOf(hwnd);
    return g && col && row && g->cellAt(x, y, *col, *row) ? 1 : 0;
}

} // extern "C"
