#pragma once

// The C interface of the spreadsheet control library "spr64du80": a grid window with functions
// named "SS…" that take the window's handle first. The control loads the library at run time
// and resolves each function by name; the declarations here give the types it resolves to.
// Columns and rows count from 1, -1 stands for every column or row, 0 for the header line; a
// result of 0 means refusal. Texts are NUL-terminated UTF-16.

#include <cstdint>

extern "C" {

// The handle: the grid window itself.
typedef void* SS_HWND;
typedef std::uint32_t SS_COLORREF; // 0x00BBGGRR, or a value above 0xFFFFFF naming a system colour

// The messages the window passes through its hook, with the numbers the control's scripts know.
enum : std::uint32_t {
    SS_WM_NCDESTROY = 0x0082,
    SS_WM_COMMAND = 0x0111,
    SS_WM_LBUTTONDOWN = 0x0201,
    SS_WM_LBUTTONUP = 0x0202,
    SS_WM_LBUTTONDBLCLK = 0x0203,
    SS_WM_RBUTTONDOWN = 0x0204,
    SS_WM_RBUTTONUP = 0x0205,
    SS_WM_RBUTTONDBLCLK = 0x0206,
    SS_WM_USER = 0x0400,
    SS_MSG_CHANGE = 1288,
    SS_MSG_LEAVECELL = 1289,
    SS_MSG_COLMOVE = 1328,
    SS_MSG_ROWMOVE = 1329,
};

// Notification codes carried in the high word of an SS_WM_COMMAND's wParam.
enum : std::uint32_t {
    SS_CMD_ADVANCENEXT = 57,
    SS_CMD_ADVANCEPREV = 58,
};

// A notification record: lParam of a notification message points to one. `size` is the number
// of bytes of `values` that the message fills; a reader checks it before reading a value.
struct SS_NOTIFY {
    std::uint32_t size;
    std::int32_t values[10];
};

struct SS_DATE {
    std::int32_t day, month, year;
};

struct SS_TIME {
    std::int32_t hour, minute, second;
};

struct SS_FONT {
    std::int32_t height; // pixels
    std::int32_t weight;
    std::uint8_t italic, underline, strikeOut, charSet;
    char16_t face[32];
};

// A cell-type record of 128 bytes. A combo box (type 11) lists `count` zero-terminated items one
// after the other at `items`.
struct SS_CELLTYPE {
    std::int32_t type;
    std::int32_t style;
    std::int32_t count;
    std::int32_t reserved;
    const char16_t* items;
    std::uint8_t settings[104];
};
static_assert(sizeof(SS_CELLTYPE) == 128, "a cell-type record is 128 bytes");
enum : std::int32_t { SS_TYPE_COMBOBOX = 11 };

struct SS_RECT {
    std::int32_t left, top, right, bottom;
};

// Called for each message before the window handles it; answering nonzero withholds the message
// (the window then answers *result). `after` runs once the window has handled a message that was
// not withheld.
typedef int (*SS_HOOKPROC)(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                           std::int64_t* result);
typedef void (*SS_AFTERPROC)(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);

// --- the window and its messages ---
SS_HWND SSCreateWindow(void* parentWidget);
void SSDestroyWindow(SS_HWND hwnd);
int SSSetHook(SS_HWND hwnd, SS_HOOKPROC before, SS_AFTERPROC after, void* data);
std::int64_t SSSendMessage(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);
// Queued to the window's thread; lParam, when it is a record, is copied and freed by the layer.
int SSPostNotify(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, const SS_NOTIFY* record);

// --- the call log: one line per call while enabled, "SSName(w,arg,...)" ---
void SSCallLogEnable(int on);
// Copies up to `size` bytes of UTF-8 text (lines ending in a newline) and answers the full length.
std::int64_t SSCallLogRead(char* buffer, std::int64_t size);
void SSCallLogClear(void);

// Back to a fresh sheet: no cells, every setting at its default.
int SSReset(SS_HWND hwnd);

// --- sheet size ---
std::int32_t SSGetMaxCols(SS_HWND hwnd);
std::int32_t SSGetMaxRows(SS_HWND hwnd);
int SSSetMaxCols(SS_HWND hwnd, std::int32_t cols);
int SSSetMaxRows(SS_HWND hwnd, std::int32_t rows);
std::int32_t SSGetRowHeaderCols(SS_HWND hwnd);
std::int32_t SSGetColHeaderRows(SS_HWND hwnd);

// --- cell content; a getter given no buffer answers the text's length ---
int SSSetData(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* text);
int SSSetDataRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                   const char16_t* text);
std::int32_t SSGetData(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer);
int SSSetValue(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* text);
int SSSetValueRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                    const char16_t* text);
std::int32_t SSGetValue(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer);
int SSSetFormula(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* formula, int buildDependencies);
int SSSetFormulaRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                      const char16_t* formula, int buildDependencies);
// A cell's text as a number: the getters refuse a cell whose text is no such number; the
// setters write the number's text.
int SSGetInteger(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* value);
int SSSetInteger(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t value);
int SSSetIntegerRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                      std::int32_t value);
int SSGetFloat(SS_HWND hwnd, std::int32_t col, std::int32_t row, double* value);
int SSSetFloat(SS_HWND hwnd, std::int32_t col, std::int32_t row, double value);
int SSSetFloatRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                    double value);
// Empties a block (-1 ends for whole lines): its texts and formulas, or with the whole clear
// its colours too.
int SSClearDataRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
int SSClearRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2);
// The last column and the last row that hold a text (0, 0 for an empty sheet).
int SSGetDataCnt(SS_HWND hwnd, std::int32_t* cols, std::int32_t* rows);
// Fills at most `size` units including the NUL.
int SSGetFormula(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer, std::int32_t size);
// Block text: cells split by TAB, rows by CR LF. Out hands back a block the caller frees with SSFree;
// *length gets its length in UTF-16 units without the NUL.
char16_t* SSClipOut(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                    std::int64_t* length);
int SSClipIn(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
             const char16_t* text, std::int64_t length);
// The same for the cells' values.
char16_t* SSClipValueOut(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                         std::int64_t* length);
int SSClipValueIn(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                  const char16_t* text, std::int64_t length);
void SSFree(void* block);

// --- whole rows and columns: the lines first..last go, or come in empty, the others move ---
int SSDelRowRange(SS_HWND hwnd, std::int32_t row, std::int32_t row2);
int SSInsRowRange(SS_HWND hwnd, std::int32_t row, std::int32_t row2);
int SSDelColRange(SS_HWND hwnd, std::int32_t col, std::int32_t col2);
int SSInsColRange(SS_HWND hwnd, std::int32_t col, std::int32_t col2);

// --- active cell, options, look ---
int SSGetActiveCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSSetActiveCell(SS_HWND hwnd, std::int32_t col, std::int32_t row);
int SSGetBool(SS_HWND hwnd, std::int16_t option);
int SSSetBool(SS_HWND hwnd, std::int16_t option, int value);
int SSGetColor(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_COLORREF* back, SS_COLORREF* fore);
int SSSetColor(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_COLORREF back, SS_COLORREF fore);
int SSSetUnitType(SS_HWND hwnd, std::int16_t unit);
std::int16_t SSGetUnitType(SS_HWND hwnd);
int SSSetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, const SS_FONT* font, int redraw);
int SSGetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_FONT* font);
int SSSetShadowColor(SS_HWND hwnd, SS_COLORREF face, SS_COLORREF text, SS_COLORREF shadow, SS_COLORREF highlight);
int SSGetRowHeight(SS_HWND hwnd, std::int32_t row, double* height);
int SSSetRowHeight(SS_HWND hwnd, std::int32_t row, double height);
int SSGetTextTip(SS_HWND hwnd, std::int16_t* status, std::int32_t* delay, SS_COLORREF* back, SS_COLORREF* fore);
int SSSetTextTip(SS_HWND hwnd, std::int16_t status, std::int32_t delay, SS_COLORREF back, SS_COLORREF fore);
int SSSetCellNoteIndicatorShape(SS_HWND hwnd, std::int16_t shape);
int SSGetEditMode(SS_HWND hwnd);
int SSSetEditMode(SS_HWND hwnd, int on);

// --- look, 16-bit codes of the library's styles ---
std::int16_t SSGetActiveCellHighlightStyle(SS_HWND hwnd);
int SSSetActiveCellHighlightStyle(SS_HWND hwnd, std::int16_t style);
std::int16_t SSGetAppearanceStyle(SS_HWND hwnd);
int SSSetAppearanceStyle(SS_HWND hwnd, std::int16_t style);
std::int16_t SSGetBackColorStyle(SS_HWND hwnd);
int SSSetBackColorStyle(SS_HWND hwnd, std::int16_t style);

// --- the era table the library's date cells share: an era from its first day ---
int AddNengo(const SS_DATE* start, const char16_t* name);
// The era names in the order added, TAB-separated, into at most `size` units with the NUL;
// answers the full length.
std::int32_t SSGetNengoList(char16_t* buffer, std::int32_t size);

// --- geometry in pixels of the window ---
int SSGetCellRect(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_RECT* rect);
int SSGetCellFromPixel(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t x, std::int32_t y);
} // extern "C"
