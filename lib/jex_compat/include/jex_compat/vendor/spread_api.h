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
    SS_WM_PAINT = 0x000F,
    SS_WM_ERASEBKGND = 0x0014,
    SS_WM_SETCURSOR = 0x0020,
    // lParam the point in screen coordinates; answers 1 (client area) inside the window, else 0.
    SS_WM_NCHITTEST = 0x0084,
    SS_WM_KEYDOWN = 0x0100,
    SS_WM_KEYUP = 0x0101,
    SS_WM_CHAR = 0x0102,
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
    // A recalculation met a formula that reads itself (lParam: a record of 0, column, row).
    SS_MSG_CIRCULARFORMULA = 1332,
    SS_MSG_EDITMODEON = 1282,
    SS_MSG_EDITMODEOFF = 1283,
    // A locked cell of a protected sheet refused an edit (lParam: a record of column, row).
    SS_MSG_EDITERROR_LOCKED = 1284,
    // A combo box's selected item changed, its list opened, its list closed (lParam: a record of
    // column, row and, for the closing, a 16-bit 1 when the selection changed).
    // A column's width or a row's height the user dragged changed (lParam: a record of the
    // first and the last line).
    SS_MSG_COLWIDTHCHANGE = 1295,
    SS_MSG_ROWHEIGHTCHANGE = 1296,
    // The text of the cell being edited changed as the user typed (lParam: a record of column,
    // row).
    SS_MSG_EDITCHANGE = 1313,
    // A click on a column header sorts the rows by it: first a record of the column and its
    // sort indicator before the sort, then, sorted, lParam the column itself.
    SS_MSG_BEFOREUSERSORT = 1314,
    SS_MSG_AFTERUSERSORT = 1315,
    SS_MSG_COMBOSELCHANGE = 1303,
    SS_MSG_COMBODROPDOWN = 1304,
    SS_MSG_COMBOCLOSEUP = 1305,
    // The column (lParam points to its number) or row whose header strip wants repainting.
    SS_MSG_COLHEADERSTRIP = 1792,
    SS_MSG_ROWHEADERSTRIP = 1793,
    // A cell got a tag (lParam points to its column and row), or a tag went (lParam points to
    // its text).
    SS_MSG_CELLTAGSET = 1794,
    SS_MSG_CELLTAGREMOVED = 1795,
};

// The options of SSGetBool and SSSetBool the library itself consults.
enum : std::int16_t { SS_BOOL_AUTOCALC = 7, SS_BOOL_REDRAW = 8 };

// Notification codes carried in the high word of an SS_WM_COMMAND's wParam.
enum : std::uint32_t {
    // The active cell's kind refused the text typed into it.
    SS_CMD_INVALIDDATA = 53,
    SS_CMD_ADVANCENEXT = 57,
    SS_CMD_ADVANCEPREV = 58,
    // The active cell's button (or check box) went down, or up.
    SS_CMD_BUTTONDOWN = 59,
    SS_CMD_BUTTONUP = 60,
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

// The settings of the kinds of cell, inside a cell-type record. Texts the record names are the
// library's own copies, valid for the process.
struct SS_TYPE_EDIT {
    std::int32_t maxLength;
    std::int16_t charSet, charCase;
};
// Currency, number, percent and scientific cells.
struct SS_TYPE_NUMBER {
    double min, max, increment;
    std::int16_t decPlaces;
    std::uint8_t leadingZero, negStyle, posStyle, showSep, showSymbol, flag1, flag2;
    char16_t decimal[4], separator[4], symbol[8];
};
struct SS_DATEFORMAT {
    std::int32_t century, format, separator, spin;
};
struct SS_TIMEFORMAT {
    std::int32_t hour24, seconds, separator, spin;
};
struct SS_TYPE_DATE {
    SS_DATEFORMAT format;
    SS_DATE min, max;
};
struct SS_TYPE_TIME {
    SS_TIMEFORMAT format;
    SS_TIME min, max;
};
struct SS_TYPE_BUTTON {
    const char16_t* text;
    const void* picture;
    const void* pictureDown;
    std::int16_t pictureType, pictureDownType, buttonType, shadowSize;
    SS_COLORREF colors[5]; // face, reserved, shadow, highlight, text
};
struct SS_TYPE_COMBOBOX {
    std::int16_t maxDrop, maxEditLen, width;
    std::uint8_t autoSearch;
};
struct SS_TYPE_CHECKBOX {
    const char16_t* text;
    const void* pictures[6];
    std::int16_t pictureTypes[6];
};
// A pic cell's one text (the mask, a line feed and the default text) or a picture cell's picture.
struct SS_TYPE_TEXT {
    const char16_t* text;
    const void* picture;
};

// A cell-type record of 128 bytes. A combo box (type 11) lists `count` zero-terminated items one
// after the other at `items`.
struct SS_CELLTYPE {
    std::int32_t type;
    std::int32_t style;
    std::int32_t count;
    std::int32_t reserved;
    const char16_t* items;
    union {
        std::uint8_t settings[104];
        SS_TYPE_EDIT edit;
        SS_TYPE_NUMBER number;
        SS_TYPE_DATE date;
        SS_TYPE_TIME time;
        SS_TYPE_BUTTON button;
        SS_TYPE_COMBOBOX combo;
        SS_TYPE_CHECKBOX check;
        SS_TYPE_TEXT text;
    };
};
static_assert(sizeof(SS_CELLTYPE) == 128, "a cell-type record is 128 bytes");
// The kinds' type codes.
enum : std::int32_t {
    SS_TYPE_DATE_CODE = 1,
    SS_TYPE_EDIT_CODE = 2,
    SS_TYPE_PIC_CODE = 3,
    SS_TYPE_STATICTEXT_CODE = 6,
    SS_TYPE_TIME_CODE = 7,
    SS_TYPE_PICTURE_CODE = 8,
    SS_TYPE_CUSTOM_CODE = 9,
    SS_TYPE_BUTTON_CODE = 10,
    SS_TYPE_COMBOBOX = 11,
    SS_TYPE_CHECKBOX_CODE = 12,
    SS_TYPE_OWNERDRAW_CODE = 13,
    SS_TYPE_CURRENCY_CODE = 14,
    SS_TYPE_NUMBER_CODE = 15,
    SS_TYPE_PERCENT_CODE = 16,
    SS_TYPE_SCIENTIFIC_CODE = 17,
};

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
// The formula's length in units without the NUL; 0 for none.
std::int32_t SSGetFormulaLen(SS_HWND hwnd, std::int32_t col, std::int32_t row);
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
// A colour given as 0x8000FFFF stays as it was.
int SSSetColorRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                    SS_COLORREF back, SS_COLORREF fore);
int SSSetUnitType(SS_HWND hwnd, std::int16_t unit);
std::int16_t SSGetUnitType(SS_HWND hwnd);
int SSSetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, const SS_FONT* font, int redraw);
int SSGetFont(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_FONT* font);
// A cell's own font; -1, -1 sets the sheet's font and drops the cells' own ones.
int SSSetFontRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                   const SS_FONT* font, int redraw);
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

// --- cell types: each builder fills the record and answers it, or null when refused ---
SS_CELLTYPE* SSSetTypeEdit(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int32_t maxLength,
                           std::int16_t charSet, std::int16_t charCase);
SS_CELLTYPE* SSSetTypeCurrencyEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int16_t decPlaces,
                                 double min, double max, int showSep, int showSymbol, const char16_t* decimal,
                                 const char16_t* separator, const char16_t* symbol, std::uint8_t leadingZero,
                                 std::uint8_t negStyle, std::uint8_t posStyle, std::uint8_t flag1, std::uint8_t flag2,
                                 double increment);
SS_CELLTYPE* SSSetTypeNumberEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int16_t decPlaces,
                               double min, double max, int showSep, const char16_t* decimal, const char16_t* separator,
                               std::uint8_t leadingZero, std::uint8_t negStyle, std::uint8_t flag1, std::uint8_t flag2,
                               double increment);
SS_CELLTYPE* SSSetTypePercentEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int16_t decPlaces,
                                double min, double max, const char16_t* decimal, std::uint8_t leadingZero,
                                std::uint8_t negStyle, std::uint8_t flag1, std::uint8_t flag2, double increment);
SS_CELLTYPE* SSSetTypeScientific(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, std::int16_t decPlaces,
                                 double min, double max, const char16_t* decimal);
// No settings: the library's own for its locale.
SS_CELLTYPE* SSSetTypeDate(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const SS_DATEFORMAT* settings,
                           const SS_DATE* min, const SS_DATE* max);
SS_CELLTYPE* SSSetTypeTime(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const SS_TIMEFORMAT* settings,
                           const SS_TIME* min, const SS_TIME* max);
SS_CELLTYPE* SSSetTypePic(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* text);
SS_CELLTYPE* SSSetTypeStaticText(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style);
// A picture is a bitmap handle of the caller's, or null.
SS_CELLTYPE* SSSetTypePicture(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const void* picture);
SS_CELLTYPE* SSSetTypeButton(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* text,
                             const void* picture, std::int16_t pictureType, const void* pictureDown,
                             std::int16_t pictureDownType, std::int16_t buttonType, std::int16_t shadowSize,
                             const SS_COLORREF* colors);
// Items TAB-separated, or null for none.
SS_CELLTYPE* SSSetTypeComboBoxEx(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* items,
                                 std::int16_t maxDrop, std::int16_t maxEditLen, std::int16_t width,
                                 std::int32_t reserved, std::uint8_t autoSearch);
SS_CELLTYPE* SSSetTypeCheckBox(SS_HWND hwnd, SS_CELLTYPE* record, std::int32_t style, const char16_t* text,
                               const void* const* pictures, const std::int16_t* pictureTypes);
int SSGetCellType(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_CELLTYPE* record);
int SSSetCellType(SS_HWND hwnd, std::int32_t col, std::int32_t row, const SS_CELLTYPE* record);
int SSSetCellTypeRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                       const SS_CELLTYPE* record);

// --- painting: the default handling of a message validates what was to be painted ---
std::int64_t SSDefWindowProc(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);
// Repaints the rectangle (null for the whole window) when it is next painted.
int SSInvalidateRect(SS_HWND hwnd, const SS_RECT* rect, int erase);
int SSGetClientRect(SS_HWND hwnd, SS_RECT* rect);

// --- the operation mode: 0 normal, 1 read, 2 row, 3 single, 4 multiple, 5 extended selection ---
std::int16_t SSGetOperationMode(SS_HWND hwnd);
int SSSetOperationMode(SS_HWND hwnd, std::int16_t mode);

// --- cell tags: setting one reports it with SS_MSG_CELLTAGSET, the tag it replaces with
// SS_MSG_CELLTAGREMOVED; the getter given no buffer answers the tag's length ---
int SSSetCellTag(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* tag);
std::int16_t SSGetCellTag(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer);

// --- locked cells ---
// A cell's note: -1 for every column or row; the header cells have none. The reader answers
// the length and, given a buffer, copies the note with its NUL.
int SSSetCellNote(SS_HWND hwnd, std::int32_t col, std::int32_t row, const char16_t* note);
int SSSetCellNoteRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                       const char16_t* note);
std::int16_t SSGetCellNote(SS_HWND hwnd, std::int32_t col, std::int32_t row, char16_t* buffer);
int SSSetLock(SS_HWND hwnd, std::int32_t col, std::int32_t row, int lock);
int SSSetLockRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, int lock);
int SSGetLock(SS_HWND hwnd, std::int32_t col, std::int32_t row);
// Empties one cell's text; its formula stays.
int SSClearData(SS_HWND hwnd, std::int32_t col, std::int32_t row);

// --- hidden rows and columns ---
int SSShowRow(SS_HWND hwnd, std::int32_t row, int show);
int SSIsRowHidden(SS_HWND hwnd, std::int32_t row);
int SSShowCol(SS_HWND hwnd, std::int32_t col, int show);
int SSIsColHidden(SS_HWND hwnd, std::int32_t col);

// --- the selection: blocks of cells, the active cell's when none is selected ---
struct SS_CELLCOORD {
    std::int32_t col, row;
};
struct SS_SELBLOCK {
    std::int32_t col, row, col2, row2;
};
// The first selected block, or the active cell's.
int SSGetSelectBlock(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t* col2, std::int32_t* row2);
int SSSetSelectBlock(SS_HWND hwnd, const SS_CELLCOORD* upperLeft, const SS_CELLCOORD* lowerRight);
int SSAddMultiSelBlocks(SS_HWND hwnd, const SS_SELBLOCK* block);
int SSDeSelectBlock(SS_HWND hwnd);
// The selected blocks, a block the caller frees with SSFree; null when none is selected.
SS_SELBLOCK* SSGetMultiSelBlocks(SS_HWND hwnd, std::int16_t* count);
int SSIsCellInSelection(SS_HWND hwnd, std::int32_t col, std::int32_t row);
// The rows selected in the row-selection modes, as blocks of whole rows: message 2 answers the
// first selected row, 3 whether row `wParam` is selected, 4 how many rows are, 7 selects row
// `wParam` alone, 8 selects (wParam 1) or unselects (0) row `lParam`, 9 answers the first
// selected row after `wParam`; -1 for a refusal or none.
std::int64_t SSSelModeSendMessage(SS_HWND hwnd, std::uint32_t msg, std::int64_t wParam, std::int64_t lParam,
                                  std::int64_t extra);
// The selection's text to the clipboard (and out of the cells), or the clipboard's into the
// cells from the active one.
int SSClipboardCopy(SS_HWND hwnd);
int SSClipboardCut(SS_HWND hwnd);
int SSClipboardPaste(SS_HWND hwnd);

// --- what the window shows: its scrolling part starts at the top-left cell; the scroll bars
// (options 10 and 11) take their room from the cells ---
// Mode 0: any part of the cell shows; 1: all of it.
int SSGetVisible(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t mode);
int SSShowCell(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t position);
int SSIsHorizontalScrollBarVisible(SS_HWND hwnd);
int SSIsVerticalScrollBarVisible(SS_HWND hwnd);
int SSGetFirstValidCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSGetLastValidCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSGetBottomRightCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSGetTopLeftCell(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSGetTopLeftPrev(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);

// --- blocks: copied, moved or swapped to the destination's top-left cell; -1 for whole lines ---
int SSCopyRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                std::int32_t colDest, std::int32_t rowDest);
int SSMoveRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                std::int32_t colDest, std::int32_t rowDest);
int SSSwapRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                std::int32_t colDest, std::int32_t rowDest);

// --- spans: a cell spanning more; the state is 0 none, 1 inside a span, 2 its anchor ---
int SSAddCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t numCols, std::int32_t numRows);
int SSRemoveCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row);
std::int16_t SSGetCellSpan(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t* colAnchor,
                           std::int32_t* rowAnchor, std::int32_t* numCols, std::int32_t* numRows);

// --- a value of the caller's per column and per row ---
int SSSetColUserData(SS_HWND hwnd, std::int32_t col, std::int64_t value);
int SSGetColUserData(SS_HWND hwnd, std::int32_t col, std::int64_t* value);
int SSSetRowUserData(SS_HWND hwnd, std::int32_t row, std::int64_t value);
int SSGetRowUserData(SS_HWND hwnd, std::int32_t row, std::int64_t* value);

// --- column identifiers: the getter given no buffer answers the text's length; the lookup
// answers the first column of the identifier, 0 for none ---
int SSSetColID(SS_HWND hwnd, std::int32_t col, const char16_t* id);
std::int32_t SSGetColID(SS_HWND hwnd, std::int32_t col, char16_t* buffer);
std::int32_t SSGetColFromID(SS_HWND hwnd, const char16_t* id);

// --- references: 0 default, 1 A1, 2 R1C1 ---
std::int16_t SSGetRefStyle(SS_HWND hwnd);
int SSSetRefStyle(SS_HWND hwnd, std::int16_t style);
// The column of letters "A", "AB" …, 0 for a text that names none. Takes no handle.
std::int32_t SSColLetterToNumber(const char16_t* letters);

// --- the keys of the actions 0 clear, 1 edit the current cell, 2 pop-up ---
int SSGetActionKey(SS_HWND hwnd, std::int16_t action, std::int32_t* shift, std::int32_t* ctrl, std::int16_t* key);
int SSSetActionKey(SS_HWND hwnd, std::int16_t action, std::int32_t shift, std::int32_t ctrl, std::int16_t key);

// --- a combo-box cell's list: 331 empties it, 324 removes the item wParam, 327 answers the
// selected item (-1 none), 328 copies item wParam's text to the buffer lParam and answers its
// length, 329 answers that length (-1 no item), 330 inserts the text lParam before item
// wParam, 334 selects item wParam (-1 for none), 1124 sets the list from a TAB-separated text;
// -1 for a cell of another kind ---
std::int64_t SSComboBoxSendMessage(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::uint32_t msg,
                                   std::uint64_t wParam, std::int64_t lParam);

// --- geometry in pixels of the window; -32767 (and -1) stand for the header column or row ---
int SSGetCellRect(SS_HWND hwnd, std::int32_t col, std::int32_t row, SS_RECT* rect);
int SSGetColWidthInPixels(SS_HWND hwnd, std::int32_t col, std::int32_t* pixels);
int SSGetRowHeightInPixels(SS_HWND hwnd, std::int32_t row, std::int32_t* pixels);
int SSGetCellFromPixel(SS_HWND hwnd, std::int32_t* col, std::int32_t* row, std::int32_t x, std::int32_t y);
// A row's height or a column's width in pixels whatever the unit type; -1 every line.
int SSSetRowHeightInPixels(SS_HWND hwnd, std::int32_t row, std::int32_t pixels);
int SSSetColWidthInPixels(SS_HWND hwnd, std::int32_t col, std::int32_t pixels);

// --- sorting: 0 sorts the block's rows, 1 its columns; the keys in the order they count ---
struct SS_SORTKEY {
    std::int32_t key;   // the column (the row when sorting columns) compared
    std::int16_t order; // 1 ascending, 2 descending, 0 not compared
    std::int16_t pad;
};
int SSSortEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, std::int16_t sortBy,
             const SS_SORTKEY* keys, std::int16_t count);

// --- text files: the sheet's texts replaced by a file's (UTF-8, or UTF-16 after the bytes FF FE),
// its rows and columns cut at the delimiters (null: a line end, a tab); a cell that begins with
// the cell delimiter (null: a double quote) runs to its closing one, two of them inside being one ---
int SSLoadTextFile(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim, const char16_t* colDelim,
                   const char16_t* rowDelim, std::int32_t flags, const char16_t* logFile);
// The sheet's data (or the block's cells) written the same way, a cell that holds a delimiter
// or the cell delimiter in cell delimiters; the "U" forms write UTF-16 after the bytes FF FE.
// Each cell is written as it shows, or as its value with the flag 4; the flags 8 and 16 write
// the column headers' texts first and each row's header text before it, and 32 writes a check
// box not ticked as "False" (a ticked one is "True").
int SSExportToTextFile(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim, const char16_t* colDelim,
                       const char16_t* rowDelim, std::int32_t flags, const char16_t* logFile);
int SSExportToTextFileU(SS_HWND hwnd, const char16_t* path, const char16_t* cellDelim, const char16_t* colDelim,
                        const char16_t* rowDelim, std::int32_t flags, const char16_t* logFile);
int SSExportRangeToTextFile(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                            const char16_t* path, const char16_t* cellDelim, const char16_t* colDelim,
                            const char16_t* rowDelim, std::int32_t flags, const char16_t* logFile);
int SSExportRangeToTextFileU(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                             const char16_t* path, const char16_t* cellDelim, const char16_t* colDelim,
                             const char16_t* rowDelim, std::int32_t flags, const char16_t* logFile);
// Tab-separated text of the sheet's data (its values), lines ended by CR LF, and its load.
int SSSaveTabFile(SS_HWND hwnd, const char16_t* path);
int SSSaveTabFileU(SS_HWND hwnd, const char16_t* path);
int SSLoadTabFile(SS_HWND hwnd, const char16_t* path);
// The sheet's data (or the block's cells) as an HTML page holding one table, a header row of
// the column headers' texts first, each cell as it shows; the texts that are not null go in as
// the title, the style sheet and the attributes of the table's tags.
int SSExportToHTML(SS_HWND hwnd, const char16_t* path, int append, const char16_t* logFile);
int SSExportToHTMLEx(SS_HWND hwnd, const char16_t* path, int append, const char16_t* logFile, const char16_t* title,
                     const char16_t* css, const char16_t* table, const char16_t* tr, const char16_t* td,
                     const char16_t* th);
int SSExportRangeToHTML(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                        const char16_t* path, int append, const char16_t* logFile);
int SSExportRangeToHTMLEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                          const char16_t* path, int append, const char16_t* logFile, const char16_t* title,
                          const char16_t* css, const char16_t* table, const char16_t* tr, const char16_t* td,
                          const char16_t* th);
// The same as an XML document: the root element, one collection element per row, one element per
// non-empty cell named by its column letters, holding what the cell shows or, when `unformatted`,
// its value; a root or collection that is no XML name is refused.
int SSExportToXML(SS_HWND hwnd, const char16_t* path, const char16_t* root, const char16_t* collection,
                  int unformatted, const char16_t* logFile);
int SSExportRangeToXML(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                       const char16_t* path, const char16_t* root, const char16_t* collection, int unformatted,
                       const char16_t* logFile);
// The text an export writes of one cell with the text export's flags 4 and 32; the length
// without a buffer.
std::int32_t SSGetExportData(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t flags, char16_t* buffer);

// --- the alternating row colours ---
int SSGetOddEvenRowColor(SS_HWND hwnd, SS_COLORREF* backOdd, SS_COLORREF* foreOdd, SS_COLORREF* backEven,
                         SS_COLORREF* foreEven);
int SSSetOddEvenRowColor(SS_HWND hwnd, SS_COLORREF backOdd, SS_COLORREF foreOdd, SS_COLORREF backEven,
                         SS_COLORREF foreEven);

// --- cell borders: the index names sides by bits, 1 left, 2 right, 4 top, 8 bottom, 16 the block's
// outline; a read gives left, top, right and bottom in that order ---
int SSGetBorderEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int16_t* leftStyle, SS_COLORREF* leftColor,
                  std::int16_t* topStyle, SS_COLORREF* topColor, std::int16_t* rightStyle, SS_COLORREF* rightColor,
                  std::int16_t* bottomStyle, SS_COLORREF* bottomColor);
int SSSetBorderRange(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                     std::int16_t index, std::int16_t style, SS_COLORREF color);

// --- the library's own format: the sheet, or a block, as bytes; a block handed out is freed
// with SSFree. A whole-sheet load replaces every cell and the sheet's size; a block load
// replaces the block's cells, as far as both the block and the bytes reach ---
void* SSSaveToBuffer(SS_HWND hwnd, std::int64_t* size, int dataOnly);
int SSLoadFromBuffer(SS_HWND hwnd, const void* bytes, std::int64_t size);
void* SSSaveBlockToBuffer(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                          std::int64_t* size, int dataOnly);
int SSLoadBlockFromBuffer(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                          const void* bytes, std::int64_t size);
// The same bytes as a file.
int SSSaveToFile(SS_HWND hwnd, const char16_t* path, int dataOnly);

// --- books: a window shows one sheet of a book of several, counted from 1. A book is a file of
// the older Excel format (BIFF8, the ".xls" of Excel 97 to 2003); what the format cannot hold, or
// a file of no such book, is refused with the reason SSGetLastRefusal gives ---
int SSExportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile);
int SSExportExcelBookEx(SS_HWND hwnd, const char16_t* path, const char16_t* logFile, int flags);
// The shown sheet alone, as a book of one sheet of that name ("Sheet1" for none).
int SSExportToExcel(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName, const char16_t* logFile);
int SSExportToExcelEx(SS_HWND hwnd, const char16_t* path, const char16_t* sheetName, const char16_t* logFile,
                      int flags);
// Every sheet of the book; its first one shown.
int SSImportExcelBook(SS_HWND hwnd, const char16_t* path, const char16_t* logFile);
// The book's sheet names as consecutive NUL-terminated texts in a block the caller frees with
// SSFree, and a handle on the book, valid until the window's next list.
int SSGetExcelSheetList(SS_HWND hwnd, const char16_t* path, char16_t** list, std::int16_t* count,
                        const char16_t* logFile, void** book, int flags);
// One sheet of a listed book into the shown sheet: by its index from 0, or by its name when the
// index is -1 (0xFFFF).
int SSImportExcelSheet(SS_HWND hwnd, void* book, std::int16_t index, const char16_t* name);
// Why the window's last book function refused: the reason's length; given a buffer, at most
// size - 1 units of it and a NUL.
std::int32_t SSGetLastRefusal(SS_HWND hwnd, char16_t* buffer, std::int32_t size);
std::int16_t SSGetTabStripPolicy(SS_HWND hwnd);
int SSSetTabStripPolicy(SS_HWND hwnd, std::int16_t policy);
std::int16_t SSGetSheetCount(SS_HWND hwnd);
// New sheets come empty and named "Sheet<n>".
int SSSetSheetCount(SS_HWND hwnd, std::int16_t count);
int SSSetSheet(SS_HWND hwnd, std::int16_t sheet);
// The name's length; given a buffer, at most size - 1 units of it and a NUL.
std::int32_t SSGetSheetName(SS_HWND hwnd, std::int16_t sheet, char16_t* buffer, std::int32_t size);
int SSSetSheetName(SS_HWND hwnd, std::int16_t sheet, const char16_t* name);
// A sheet from such a file, as from its buffer.
int SSLoadFromFile(SS_HWND hwnd, const char16_t* path);

// --- column and row sizes in the unit type's unit (2 twips, else pixels); -1 every column ---
int SSGetColWidth(SS_HWND hwnd, std::int32_t col, double* width);
int SSSetColWidth(SS_HWND hwnd, std::int32_t col, double width);
// The widest text of the column, the tallest of the row, in the sheet's font.
int SSGetMaxTextColWidth(SS_HWND hwnd, std::int32_t col, double* width);
int SSGetMaxTextRowHeight(SS_HWND hwnd, std::int32_t row, double* height);
// The sort indicator a column header shows: 0 none, 1 ascending, 2 descending, 3 disabled.
std::int16_t SSGetColUserSortIndicator(SS_HWND hwnd, std::int32_t col);
int SSSetColUserSortIndicator(SS_HWND hwnd, std::int32_t col, std::int16_t indicator);
// The size of the cell's text in the sheet's font.
int SSGetMaxTextCellSize(SS_HWND hwnd, std::int32_t col, std::int32_t row, double* width, double* height);
// How equal neighbours of a column or row merge: 0 none, 1 always, 2 restricted.
std::int16_t SSGetColMerge(SS_HWND hwnd, std::int32_t col);
int SSSetColMerge(SS_HWND hwnd, std::int32_t col, std::int16_t merge);
std::int16_t SSGetRowMerge(SS_HWND hwnd, std::int32_t row);
int SSSetRowMerge(SS_HWND hwnd, std::int32_t row, std::int16_t merge);
// The colours of locked cells, for the whole sheet.
int SSGetLockColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore);
int SSSetLockColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore);
// --- the sheet's frame: frozen leading columns and rows, the border (0 flat, 1 3D, 2 3D with
// border, 3 none) and the grid lines (1 horizontal, 2 vertical, 4 solid) ---
int SSGetFreeze(SS_HWND hwnd, std::int32_t* cols, std::int32_t* rows);
int SSSetFreeze(SS_HWND hwnd, std::int32_t cols, std::int32_t rows);
std::int16_t SSGetAppearance(SS_HWND hwnd);
int SSSetAppearance(SS_HWND hwnd, std::int16_t appearance);
std::uint16_t SSGetGridType(SS_HWND hwnd);
int SSSetGridType(SS_HWND hwnd, std::uint16_t type);

// --- the sheet's look: visual styles 0..2, scroll bar style 0..3, header labels (0 blank, 1
// numbers, 2 letters) counted from the starting numbers, and the button drawing flags ---
std::uint16_t SSGetUseVisualStyles(SS_HWND hwnd);
int SSSetUseVisualStyles(SS_HWND hwnd, std::uint16_t style);
std::uint16_t SSGetScrollBarStyle(SS_HWND hwnd);
int SSSetScrollBarStyle(SS_HWND hwnd, std::uint16_t style);
std::uint16_t SSGetColHeaderDisplay(SS_HWND hwnd);
int SSSetColHeaderDisplay(SS_HWND hwnd, std::uint16_t display);
std::uint16_t SSGetRowHeaderDisplay(SS_HWND hwnd);
int SSSetRowHeaderDisplay(SS_HWND hwnd, std::uint16_t display);
std::uint16_t SSGetButtonDrawMode(SS_HWND hwnd);
int SSSetButtonDrawMode(SS_HWND hwnd, std::uint16_t mode);
int SSGetStartingNumbers(SS_HWND hwnd, std::int32_t* col, std::int32_t* row);
int SSSetStartingNumbers(SS_HWND hwnd, std::int32_t col, std::int32_t row);
// --- the sheet's colours: the gray area past the sheet (back, fore), the grid lines, the scroll
// bars (vertical, horizontal), the selection (back, fore) and the 3D shadows (face, text,
// shadow, highlight) ---
int SSGetGrayAreaColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore);
int SSSetGrayAreaColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore);
SS_COLORREF SSGetGridColor(SS_HWND hwnd);
int SSSetGridColor(SS_HWND hwnd, SS_COLORREF color);
int SSGetScrollBarColor(SS_HWND hwnd, SS_COLORREF* vertical, SS_COLORREF* horizontal);
int SSSetScrollBarColor(SS_HWND hwnd, SS_COLORREF vertical, SS_COLORREF horizontal);
int SSGetSelColor(SS_HWND hwnd, SS_COLORREF* back, SS_COLORREF* fore);
int SSSetSelColor(SS_HWND hwnd, SS_COLORREF back, SS_COLORREF fore);
int SSGetShadowColor(SS_HWND hwnd, SS_COLORREF* face, SS_COLORREF* text, SS_COLORREF* shadow, SS_COLORREF* highlight);
// A size of 0 leaves that one as it is.
int SSGetScrollBarSize(SS_HWND hwnd, std::int16_t* width, std::int16_t* height);
int SSSetScrollBarSize(SS_HWND hwnd, std::int16_t width, std::int16_t height);

// --- cursors: a cursor file (.cur, or any picture) loaded once, shown by windows that are given
// it; the kinds are the bits 1 cells, 2 column resize, 4 row resize, 8 buttons, 16 the gray
// area, 32 locked cells, 64 column headers, 128 row headers, 256 the drop area, 512 a drag ---
typedef void* SS_HCURSOR;
// Null for a file that is no picture.
SS_HCURSOR SSLoadCursorFromFile(const char16_t* path);
void SSDestroyCursor(SS_HCURSOR cursor);
// The cursor of the kinds given: 0 their own, -1 an arrow, -2 and -3 the resize cursors, or a
// loaded cursor (the window keeps its own copy). The reader answers the setting of one kind.
std::intptr_t SSGetCursor(SS_HWND hwnd, std::uint16_t kind);
int SSSetCursor(SS_HWND hwnd, std::uint16_t kinds, std::intptr_t cursor);
// Makes the cursor the window's current one, as the answer to a cursor request.
int SSShowCursor(SS_HWND hwnd, SS_HCURSOR cursor);
// Queued to the window's thread as it is.
int SSPostMessage(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam);

// --- selection and editing settings: block options (1 columns, 2 rows, 4 blocks, 8 all),
// clipboard header options (1, 2, 4, 8), the Enter key's move 0..8, the last year two digits
// mean (1900..9999), a header click's action 0..3 and what the user may resize (1 columns,
// 2 rows; per line 0 default, 1 on, 2 off) ---
std::uint16_t SSGetSelBlockOptions(SS_HWND hwnd);
int SSSetSelBlockOptions(SS_HWND hwnd, std::uint16_t options);
std::uint16_t SSGetClipboardOptions(SS_HWND hwnd);
int SSSetClipboardOptions(SS_HWND hwnd, std::uint16_t options);
std::uint16_t SSGetEditEnterAction(SS_HWND hwnd);
int SSSetEditEnterAction(SS_HWND hwnd, std::uint16_t action);
std::int16_t SSGetTwoDigitYearMax(SS_HWND hwnd);
int SSSetTwoDigitYearMax(SS_HWND hwnd, std::int16_t year);
std::int16_t SSGetUserColAction(SS_HWND hwnd);
int SSSetUserColAction(SS_HWND hwnd, std::int16_t action);
std::uint16_t SSGetUserResize(SS_HWND hwnd);
int SSSetUserResize(SS_HWND hwnd, std::uint16_t flags);
// -1 for a line outside the sheet.
std::int16_t SSGetUserResizeCol(SS_HWND hwnd, std::int32_t col);
std::int16_t SSSetUserResizeCol(SS_HWND hwnd, std::int32_t col, std::int16_t resize);
std::int16_t SSGetUserResizeRow(SS_HWND hwnd, std::int32_t row);
std::int16_t SSSetUserResizeRow(SS_HWND hwnd, std::int32_t row, std::int16_t resize);
// The text selected in the cell being edited: positions in its text; refused while not editing.
int SSGetSel(SS_HWND hwnd, std::int32_t* start, std::int32_t* end);
int SSSetSel(SS_HWND hwnd, std::int32_t start, std::int32_t end);
// The selected text, a block the caller frees with SSFree; null while not editing.
char16_t* SSGetSelText(SS_HWND hwnd);
int SSReplaceSel(SS_HWND hwnd, const char16_t* text);
// --- formulas: numbers, texts, A1 references, + - * / ^ & and comparisons, SUM, AVERAGE, MIN,
// MAX, COUNT, ABS, ROUND and IF; a formula cell shows its result once recalculated, and with
// option SS_BOOL_AUTOCALC on every write through the data, value, formula, integer and float
// setters recalculates the sheet ---
int SSValidateFormula(SS_HWND hwnd, const char16_t* formula);
int SSReCalc(SS_HWND hwnd);
int SSReCalcCell(SS_HWND hwnd, std::int32_t col, std::int32_t row);

// --- the library's locale, fixed Japanese (ja_JP): the value under a number of the system's
// locale query, copied with its NUL into at most `size` units; answers the units with the NUL,
// with size 0 only that count, and 0 for an unknown number or a buffer too small. Takes no handle.
enum : std::int32_t {
    SS_LOCALE_SDECIMAL = 0x0E,
    SS_LOCALE_STHOUSAND = 0x0F,
    SS_LOCALE_SGROUPING = 0x10,
    SS_LOCALE_IDIGITS = 0x11,
    SS_LOCALE_ILZERO = 0x12,
    SS_LOCALE_SCURRENCY = 0x14,
    SS_LOCALE_SMONDECIMALSEP = 0x16,
    SS_LOCALE_SMONTHOUSANDSEP = 0x17,
    SS_LOCALE_SMONGROUPING = 0x18,
    SS_LOCALE_ICURRDIGITS = 0x19,
    SS_LOCALE_ICURRENCY = 0x1B,
    SS_LOCALE_INEGCURR = 0x1C,
    SS_LOCALE_SDATE = 0x1D,
    SS_LOCALE_STIME = 0x1E,
    SS_LOCALE_SSHORTDATE = 0x1F,
    SS_LOCALE_SLONGDATE = 0x20,
    SS_LOCALE_S1159 = 0x28,
    SS_LOCALE_S2359 = 0x29,
    SS_LOCALE_SPOSITIVESIGN = 0x50,
    SS_LOCALE_SNEGATIVESIGN = 0x51,
    SS_LOCALE_STIMEFORMAT = 0x1003,
    SS_LOCALE_INEGNUMBER = 0x1010,
};
std::int32_t SSGetLocaleInfo(std::int32_t id, char16_t* buffer, std::int32_t size);
} // extern "C"
