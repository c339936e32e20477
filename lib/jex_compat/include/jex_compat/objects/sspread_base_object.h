#pragma once

// The script class "JEX::Compatible::V51::Extension5::SSpreadBase": the previous generation's
// spreadsheet control over a grid window of the control library, hosted by a QSpreadCom frame.
// Scripts address a cell or block through Col, Row, Col2, Row2 and BlockMode and then read or
// write a cell property; the library's refusals are warnings in the log, never script errors.
// The grid's notifications become the previous generation's events.

#include <jex_compat/vendor/spread_api.h>
#include <jex_compat/widgets/qspread_com.h>

#include <jex_core/class_glue.h>
#include <jex_ui/objects/focus_object.h>

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/class.h>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <array>
#include <map>
#include <unordered_map>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace jex::objects::core {
class ExcelFormat;
}

namespace jex::objects::compatible {

struct SpreadLibrary;

// Releases a cursor through the library that made it.
struct SpreadCursorRelease {
    const SpreadLibrary* library = nullptr;
    void operator()(void* cursor) const;
};

// As a table the control is read only: its cells from (1, 1) to the last ones holding data.
class Q_DECL_EXPORT SSpreadBaseObject : public ui::FocusObject, public IJEXTableObject {
public:
    SSpreadBaseObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SSpreadBaseObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QSpreadCom* spreadWidget() const { return mWidget.data(); }

    // The cell-type templates, one per kind of cell (sspread_cell_types.h).
    class CellType;
    class CellTypeDate;
    class CellTypeEdit;
    class CellTypePic;
    class CellTypeStaticText;
    class CellTypeStaticTextHeader;
    class CellTypeTime;
    class CellTypePicture;
    class CellTypeCustom;
    class CellTypeButton;
    class CellTypeComboBox;
    class CellTypeCheckBox;
    class CellTypeNumeric;
    // The exporters' temporary file and the writer their output goes to (sspread_export_helpers.cpp).
    class TempFile;
    class WriteTarget;
    // The template of a type code, or null.
    CellType* cellTypeTemplate(std::int32_t code) const;

    // --- cell types: "CellType" and the Type… properties by their numbers ---
    std::int64_t getCellType();
    void setCellType(std::int64_t type);
    // Reads the property of the current cell into the value: false when the record holds no
    // such value (the value stays), true otherwise, also after a warning.
    bool getCellTypeProp(std::int64_t id, Variant& value, std::int32_t index);
    // Changes the property's template and writes it to the current cell or block: false when
    // "CellType" gets a number without a kind, true otherwise, also after a warning.
    bool setCellTypeProp(std::int64_t id, const Variant& value, std::int32_t index);

    // --- indexed sizes and sort settings, the index first (sspread_line_properties.cpp) ---
    // Widths and heights in logical pixels; the index -2 stands for the stored Col (Row). A
    // refused read raises the read error naming the index as given.
    std::int64_t getColWidth(std::int64_t index);
    void setColWidth(std::int64_t index, std::int64_t value);
    std::int64_t getRowHeight(std::int64_t index);
    void setRowHeight(std::int64_t index, std::int64_t value);
    // The sizes that fit the longest texts, read-only.
    std::int64_t getMaxTextColWidth(std::int64_t index);
    void setMaxTextColWidth(std::int64_t index, std::int64_t value);
    std::int64_t getMaxTextRowHeight(std::int64_t index);
    void setMaxTextRowHeight(std::int64_t index, std::int64_t value);
    std::int64_t getColUserSortIndicator(std::int64_t index);
    void setColUserSortIndicator(std::int64_t index, std::int64_t value);
    // The stored sort keys (columns, -1 none) and their orders, index 0..255.
    std::int32_t getSortKey(std::int64_t index) const;
    void setSortKey(std::int64_t index, std::int32_t value);
    std::int64_t getSortKeyOrder(std::int64_t index) const;
    void setSortKeyOrder(std::int64_t index, std::int64_t value);

    // --- cell colours and fonts (sspread_format_properties.cpp) ---
    // The eight font properties by their numbers, 128 "FontBold" to 135 "FontUnderline": the
    // font of the current cell, written to the cell or with BlockMode the block as stored.
    Variant getFontProp(std::int64_t id);
    void setFontProp(std::int64_t id, const Variant& value);
    Variant getForeColor();
    void setForeColor(const Variant& value);
    void setBackColor(const Variant& value);
    // 0..3, else the range error.
    void setBackColorStyle(std::int64_t style);
    // The note of the stored cell, written to the block as stored with BlockMode; a refusal
    // for Col and Row both -1 is no warning.
    string_t getCellNote();
    void setCellNote(const string_t& note);
    // The tag of the stored cell, whatever BlockMode; the identifier of column Col.
    string_t getCellTag();
    void setCellTag(const string_t& tag);
    string_t getColID();
    void setColID(const string_t& id);
    // The cell's lock, written to the block as stored with BlockMode and then repainted.
    bool getLock();
    void setLock(bool locked);
    // Column Col or row Row hidden; showing the first scrolling line lays the sheet out again.
    bool getLineHidden(bool rows);
    void setLineHidden(bool rows, bool hidden);
    // How column Col or row Row merges, 0..2, else the range error.
    std::int64_t getLineMerge(bool rows);
    void setLineMerge(bool rows, std::int64_t merge);
    // The width or height of the stored cell's text in logical pixels; 0 on a refusal.
    std::int64_t getMaxTextCellSize(bool height);
    // The sheet's colours of locked cells, the other one left as it is.
    Variant getLockColor(bool fore);
    void setLockColor(bool fore, const Variant& value);

    // --- sheet-wide options, border, grid lines and frozen lines (sspread_sheet_properties.cpp) ---
    // Without its window (closed under the control) a read raises the read error and a write
    // the write error of the property.
    const SpreadLibrary& sheetLibrary(const char16_t* property, const Variant* written) const;
    bool getOption(const char16_t* property, std::int16_t option) const;
    void setOption(const char16_t* property, std::int16_t option, bool on) const;
    // Two options as the bits 1 and 2 of a value 0..3, the second option written first.
    std::int64_t getOptionPair(const char16_t* property, std::int16_t first, std::int16_t second) const;
    void setOptionPair(const char16_t* property, std::int16_t first, std::int16_t second, std::int64_t value) const;
    void setProcessDelete(std::int64_t value);
    void setActiveCellHighlightStyle(std::int64_t value) const;
    void setAppearanceStyle(std::int64_t value) const;
    void setAppearance(std::int64_t value);
    bool getBorder() const;
    // The property's writer, beside the display object's own border setters (not const, so
    // that a boolean picks it over the setter of a border type).
    using ui::FocusObject::setBorder;
    void setBorder(bool border);
    bool getGridFlag(const char16_t* property, std::uint16_t bit) const;
    void setGridFlag(const char16_t* property, std::uint16_t bit, bool on) const;
    std::int64_t getFrozen(bool rows) const;
    void setFrozen(bool rows, std::int64_t count) const;

    // --- combo-box cells' items (sspread_combo_items.cpp): "TypeComboBoxList",
    // "TypeComboBoxString" at "TypeComboBoxIndex" and "TypeComboBoxCurSel", read from the current
    // cell and written to every cell of the current range; another kind of cell warns ---
    enum class ComboItems { List, String, CurSel };
    Variant getComboItems(ComboItems which);
    void setComboItems(ComboItems which, const Variant& value);
    std::int64_t getTypeComboBoxIndex() const { return mTypeComboBoxIndex; }
    void setTypeComboBoxIndex(std::int64_t index) { mTypeComboBoxIndex = index; }

    // --- bytes from a script value (sspread_binary_content.cpp) ---
    // An object's "readBinary" (else "read") method taking no argument gives the bytes; any other
    // value is the place of a resource: an absolute or drive path or one beginning with two backslashes a
    // local file, else a file:, assets: or http(s) URL through the resource loader. Nothing
    // for an empty resource; the byte-method error, or "HTTP <status>" for another answer.
    std::optional<QByteArray> loadFromVariant(const Variant& value);
    // The same bytes put into a temporary file for the library to read; false when there are none.
    bool loadIntoFile(const Variant& value, TempFile& file);

    // --- the stored position ---
    std::int64_t getCol() const { return mCol; }
    std::int64_t getRow() const { return mRow; }
    std::int64_t getCol2() const { return mCol2; }
    std::int64_t getRow2() const { return mRow2; }
    void setCol(std::int64_t v) { mCol = std::int32_t(v); }
    void setRow(std::int64_t v) { mRow = std::int32_t(v); }
    void setCol2(std::int64_t v) { mCol2 = std::int32_t(v); }
    void setRow2(std::int64_t v) { mRow2 = std::int32_t(v); }
    bool getBlockMode() const { return mBlockMode; }
    void setBlockMode(bool v) { mBlockMode = v; }

    // --- cell content ---
    string_t getText();
    void setText(const string_t& text);
    string_t getValue();
    void setValue(const string_t& text);
    string_t getFormula();
    void setFormula(const string_t& text);
    string_t getClip() { return readBlock(false); }
    void setClip(const string_t& text) { writeBlock(false, text); }
    string_t getClipValue() { return readBlock(true); }
    void setClipValue(const string_t& text) { writeBlock(true, text); }

    // --- first readers ---
    std::int64_t getActiveCol();
    std::int64_t getActiveRow();
    Variant getBackColor();

    // The last column and row holding data ("DataColCnt", "DataRowCnt").
    std::int64_t getDataColCnt() const;
    std::int64_t getDataRowCnt() const;

    // --- the table interface: rows and columns from 0 are the cells from (1, 1) ---
    void initialize(std::int64_t, std::int64_t) override {}
    void setColumnName(std::int64_t, const string_t&) override {}
    void setCell(std::int64_t, std::int64_t, const string_t&) override {}
    std::int64_t appendRow() override { return 0; }
    std::int64_t getRows() const override { return getDataRowCnt(); }
    std::int64_t getColumns() const override { return getDataColCnt(); }
    string_t getColumnName(std::int64_t) override { return string_t(); }
    // The cell's value; an empty cell is true and leaves the text as it was.
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;

    void setActive(bool active) override;
    // The defaults of a fresh control: the stored state, unit type, font, shadow colours, the
    // header row's height, text tips and the note indicator.
    void reset();

    // --- shared helpers ---
    // The coordinate text " ( Col=3 Row=5)"-style of the coordinates given; empty for none.
    static string_t make_message(std::optional<std::int32_t> col, std::optional<std::int32_t> row,
                                 std::optional<std::int32_t> col2 = {}, std::optional<std::int32_t> row2 = {});
    // Column letters: 1 "A", 27 "AA"; 0 or less the empty text.
    static string_t colNumberToLetter(std::int64_t number);
    static double lpToTwips(std::int64_t pixels) { return double(pixels) * 1440.0 / 96.0; }
    static std::int64_t lpToPt(std::int64_t pixels) { return std::int64_t(double(pixels) * 72.0 / 96.0 + 0.5); }
    static std::int64_t ptToLp(std::int64_t points) { return std::int64_t(double(points) * 96.0 / 72.0 + 0.5); }
    static std::int64_t twipsToLp(double twips) { return std::int64_t(twips * 96.0 / 1440.0 + 0.5); }
    // A combo-box record's items joined with TAB; nothing for another kind or no items.
    static std::optional<string_t> getComboBoxItemsText(const SS_CELLTYPE& record);
    // A native colour as the script sees it: 0 for the default or a system colour, a colour
    // table index, or "#RRGGBB".
    Variant colorToVariant(SS_COLORREF color, SS_COLORREF defaultColor);
    // The most decimal places a number, currency, percent or scientific cell shows.
    static constexpr std::int64_t kMaxDecimalPlaces = 14;
    // The library's default colour of cells, borders and rows, which scripts see as 0.
    static constexpr SS_COLORREF kDefaultColor = 0x8000000B;
    // A script value as a native colour: a colour name or "#…" text, else a colour table number
    // 1 to 116; anything else gives the default.
    SS_COLORREF variantToColor(const Variant& value, SS_COLORREF defaultColor);
    static bool stringToColor(const string_t& text, SS_COLORREF& color);
    // Eight digits YYYYMMDD and six digits HHMMSS; false leaves the record as it was.
    static bool stringToDate(const string_t& text, SS_DATE& date);
    static bool stringToTime(const string_t& text, SS_TIME& time);
    static Variant dateToVariant(const SS_DATE& date);
    static Variant timeToVariant(const SS_TIME& time);

    // --- errors and warnings ---
    [[noreturn]] void exception_methodarg(const char16_t* method) const;
    [[noreturn]] void exception_methoderror(const char16_t* method, const string_t& coords) const;
    [[noreturn]] void exception_getprop(const char16_t* property, const string_t& text) const;
    [[noreturn]] void exception_propindex(const char16_t* property, std::int32_t index) const;
    [[noreturn]] void exception_readonlyprop(const char16_t* property) const;
    void checkRange(const symbol_t& name, std::int64_t value, std::int64_t maximum) const;
    // Logs the text at Warning in ClsLib, unless the actor's option 0x100 is set.
    void warning(const string_t& text) const;
    void warning_getprop(const char16_t* property, const string_t& coords) const;
    void warning_setprop(const char16_t* property, const string_t& value, const string_t& coords) const;
    // A method's argument it does not take: the method-argument message and the value.
    void warning_methodarg(const char16_t* method, const string_t& value) const;

protected:
    void onCloning(IJEXObject& clone) const override;
    // Once the frame's filters are in place, its keys go to the grid first.
    void onInstancing() override;
    void performOnLostFocus(std::int64_t reason) override;

private:
    // The native window and the library while the frame exists; null otherwise.
    SS_HWND window() const;
    const SpreadLibrary* lib() const;
    void resetValues();
    // The block of a write: the expanded block with BlockMode, else the cell or its whole lines.
    struct Target {
        bool block;
        std::int32_t col, row, col2, row2;
    };
    Target writeTarget() const;
    // Writes the text to the write target with the single-cell or the block call (each given
    // the window, the coordinates and the text), warning on a refusal.
    template <typename Cell, typename Range>
    void writeCells(const char16_t* property, const string_t& text, Cell cell, Range range);
    using Getter = std::int32_t (*)(SS_HWND, std::int32_t, std::int32_t, char16_t*);
    string_t readCell(const char16_t* property, Getter getter);
    // The stored block's text, or its values, as one TAB and line separated text.
    string_t readBlock(bool values);
    void writeBlock(bool values, const string_t& text);

    // --- methods ---
    Variant fncColNumberToLetter(std::vector<Variant>&& args);
    Variant fncGetText(std::vector<Variant>&& args);
    Variant fncSetText(std::vector<Variant>&& args);
    Variant fncClearRange(std::vector<Variant>&& args);
    Variant fncGetInteger(std::vector<Variant>&& args);
    Variant fncSetInteger(std::vector<Variant>&& args);
    Variant fncGetFloat(std::vector<Variant>&& args);
    Variant fncSetFloat(std::vector<Variant>&& args);
    // Formulas: the sheet or one cell recalculated, a formula's text checked.
    Variant fncReCalc(std::vector<Variant>&& args);
    Variant fncReCalcCell(std::vector<Variant>&& args);
    Variant fncIsFormulaValid(std::vector<Variant>&& args);
    // The cell (col, row), or with a -1 the block of its whole lines, written by the single-cell
    // or the block call (each given the window and the coordinates); a refusal is the method error.
    template <typename Cell, typename Range>
    void setCellOrLines(const char16_t* method, const std::vector<Variant>& args, Cell cell, Range range);
    // The same with a value for the library's single-cell and block setters of its kind
    // (members of the library's function table).
    template <typename Value, typename Cell, typename Range>
    Variant setValue(const char16_t* method, const std::vector<Variant>& args, Value value, Cell cell, Range range);
    Variant fncSetActiveCell(std::vector<Variant>&& args);
    Variant fncReset(std::vector<Variant>&& args);
    Variant fncDeleteRows(std::vector<Variant>&& args) { return changeLines(args, u"DeleteRows", true, false); }
    Variant fncInsertRows(std::vector<Variant>&& args) { return changeLines(args, u"InsertRows", true, true); }
    Variant fncDeleteCols(std::vector<Variant>&& args) { return changeLines(args, u"DeleteCols", false, false); }
    Variant fncInsertCols(std::vector<Variant>&& args) { return changeLines(args, u"InsertCols", false, true); }
    // (first line, count): both positive, else the method-argument error; a deletion starts at
    // most at the sheet's last line.
    Variant changeLines(const std::vector<Variant>& args, const char16_t* method, bool rows, bool insert);

    // --- blocks, spans, per-line values, references, action keys (sspread_block_methods.cpp) ---
    enum class Transfer { Copy, Move, Swap };
    enum class Lines { Block, Columns, Rows };
    Variant transferBlock(const std::vector<Variant>& args, const char16_t* method, Transfer how, Lines lines);
    Variant fncAddCellSpan(std::vector<Variant>&& args);
    Variant fncRemoveCellSpan(std::vector<Variant>&& args);
    Variant fncGetCellSpan(std::vector<Variant>&& args);
    Variant lineData(const std::vector<Variant>& args, bool rows);
    Variant setLineData(const std::vector<Variant>& args, bool rows);
    Variant fncColLetterToNumber(std::vector<Variant>&& args);
    Variant fncGetColFromID(std::vector<Variant>&& args);
    Variant fncGetRefStyle(std::vector<Variant>&& args);
    Variant fncSetRefStyle(std::vector<Variant>&& args);
    Variant fncGetActionKey(std::vector<Variant>&& args);
    Variant fncSetActionKey(std::vector<Variant>&& args);
    // The combo-box message to the cell (col, row) of the arguments, refused for another kind.
    Variant comboBoxMessage(const std::vector<Variant>& args, const char16_t* method, std::uint32_t message,
                            std::uint64_t wParam);

    // --- the selection, what shows and the clipboard (sspread_selection_methods.cpp) ---
    // A record of the named numbers.
    Variant record(std::initializer_list<std::pair<const char16_t*, double>> values);
    Variant fncShowCell(std::vector<Variant>&& args);
    Variant select(const std::vector<Variant>& args, bool add);
    Variant fncClearSelection(std::vector<Variant>&& args);
    Variant fncGetSelection(std::vector<Variant>&& args);
    Variant fncIsCellSelected(std::vector<Variant>&& args);
    Variant fncGetMultiSelItem(std::vector<Variant>&& args);
    Variant fncIsVisible(std::vector<Variant>&& args);
    // The cell a library function hands out as a record "Col", "Row".
    Variant cellOf(int (*SpreadLibrary::*get)(SS_HWND, std::int32_t*, std::int32_t*));
    Variant clipboard(const char16_t* method, int (*SpreadLibrary::*call)(SS_HWND));

    // --- notifications (sspread_events.cpp) ---
    bool onMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam, std::int64_t& result);
    void onMessageAfter(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    void raise(std::int64_t number, const char16_t* name, const std::vector<std::pair<const char16_t*, double>>& values);
    void raiseMouse(std::int64_t number, const char16_t* name, std::uint64_t wParam, std::int64_t lParam);

    // --- keys, characters and painting (sspread_keys.cpp) ---
    // true: the message stops here.
    bool onKey(bool press, std::uint64_t wParam, std::int64_t lParam);
    bool onChar(std::uint64_t wParam);
    bool onPaint();
    // Whether the key belongs to the grid, without a key event of the script.
    bool filterKeydownEvent(std::uint64_t key, std::int64_t lParam, bool shift, bool ctrl, bool alt);
    // The Delete key: empties the selection, or reports its locked cell.
    void deleteSelection();

    // --- repaints and the cell-tag index (sspread_repaint.cpp) ---
    // The look: appearance style 2, style 0, a back colour style other than 0.
    bool enhanced() const;
    bool classic() const;
    bool tinted() const;
    std::uint16_t operationMode() const;
    // Invalidates the rectangle, its right and bottom edges moved out by the amounts.
    void invalidate(SS_RECT rect, int right, int bottom) const;
    // The column-header and row-header bands.
    void redrawAllHeader() const;
    // The header cells of the column and the row left for the other ones.
    void redrawHeader(std::int32_t col, std::int32_t row, std::int32_t otherCol, std::int32_t otherRow) const;
    void redrawRow(std::int32_t row) const;
    // The strip of the column (or row) lParam points to.
    void redrawHeaderStrip(bool column, std::int64_t lParam) const;
    // After a width (height) change: the whole window when the line resized to nothing is the
    // last visible one before the active cell.
    void redrawHiddenLine(bool column, std::int32_t first, std::int32_t last) const;
    // The input method on or off for the frame that takes the grid's keys.
    void setImeStatus(bool open) const;
    // Opens the input method for a wide-input cell entered, closes it for one left.
    void checkEditCharSetIme(std::optional<std::pair<std::int32_t, std::int32_t>> left,
                             std::optional<std::pair<std::int32_t, std::int32_t>> entered) const;
    void recordCellTag(std::int64_t lParam);
    void dropCellTag(std::int64_t lParam);
    // Moves by `by` the column (or row) of every tag at or after `first`.
    void shiftCellTags(bool rows, std::int32_t first, std::int32_t by);
    Variant fncFindCellTag(std::vector<Variant>&& args);

public:
    // --- sorting and the stored sort keys (index 0 to 255, else the property-index error) ---
    Variant fncSort(std::vector<Variant>&& args);
    // "<<" fills the sheet from a table, ">>" copies the sheet into one; other operands as
    // every object takes them.
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

    // --- workbook number formats ---
    // The workbook's number format in the library's spelling: "[Red]" as "[赤]", "[Color10]" as
    // "[色10]", backslash escapes as "!"; quoted text unchanged.
    static string_t getSpreadNumberFormat(const string_t& excelFormat);
    // The cell type a workbook number format gives a cell: number or currency for a number
    // format, date or time for a date or time format (told apart by its letters as the format
    // reads them, so a month "m" is never a minute), else an edit cell.
    SS_CELLTYPE cellTypeOfNumberFormat(const string_t& excelFormat) const;

    // --- delimited text through a writer ---
    // ExportToTextFile(U) and, with the block first, ExportRangeToTextFile(U).
    Variant exportText(const std::vector<Variant>& args, const char16_t* method, bool range, bool utf16);
    Variant saveTabFile(const std::vector<Variant>& args, bool utf16);
    Variant fncSaveToFile(std::vector<Variant>&& args);

    // --- HTML and XML through a writer (sspread_markup_exports.cpp); with the block first for
    // the range forms ---
    enum class Markup { Html, HtmlEx, Xml };
    Variant exportMarkup(const std::vector<Variant>& args, const char16_t* method, Markup kind, bool range);

    // --- the library's books through a writer, and their sheets read (sspread_excel_books.cpp) ---
    enum class BookExport { Book, BookEx, Sheet };
    Variant exportBook(const std::vector<Variant>& args, BookExport kind);
    // The sheet as a book, or added to the given book as its last sheet under a name no other
    // sheet has.
    Variant fncExportToExcelEx(std::vector<Variant>&& args);
    Variant fncGetExcelSheetList(std::vector<Variant>&& args);
    Variant fncImportExcelSheet(std::vector<Variant>&& args);

    // --- file input (sspread_file_input.cpp): the bytes of a URL, path or readable object in a
    // temporary file the library loads; no bytes load nothing ---
    enum class FileInput { Own, Tab, Text };
    Variant loadFile(const std::vector<Variant>& args, FileInput kind);

    // --- workbooks (sspread_workbooks.cpp): one worksheet of an Office Open XML workbook opened
    // into the sheet or saved from it through the project's workbook layer ---
    Variant fncIsExcel2007File(std::vector<Variant>&& args);
    Variant fncOpenExcel2007File(std::vector<Variant>&& args);
    Variant fncSaveExcel2007File(std::vector<Variant>&& args);
    // Protected workbooks are not read or written: a password refuses the call with a warning.
    void refuseWorkbookPassword(const Variant& password, const char16_t* method) const;

    // --- pixel geometry and the alternating row colours ---
    Variant fncGetCellPos(std::vector<Variant>&& args);
    Variant fncGetClientArea(std::vector<Variant>&& args);
    Variant fncGetCellFromScreenCoord(std::vector<Variant>&& args);
    Variant fncGetOddEvenRowColor(std::vector<Variant>&& args);
    Variant fncSetOddEvenRowColor(std::vector<Variant>&& args);
    Variant fncGetCellBorder(std::vector<Variant>&& args);
    Variant fncSetCellBorder(std::vector<Variant>&& args);

    // --- the sheet or a block as bytes of the library's own format ---
    Variant fncSaveToBuffer(std::vector<Variant>&& args);
    Variant fncLoadFromBuffer(std::vector<Variant>&& args);
    Variant fncSaveBlockToBuffer(std::vector<Variant>&& args);
    Variant fncLoadBlockFromBuffer(std::vector<Variant>&& args);

    // --- the sheet's look, header labels and the user's actions (sspread_look_properties.cpp) ---
    // The library's 16-bit settings of their own pair, by property name: the range checked
    // before a write where the setting has one; a refusal of the settings that report one warns.
    std::int64_t getSheetSetting(const char16_t* property) const;
    void setSheetSetting(const char16_t* property, std::int64_t value) const;
    // The sheet's colours by property name, as text: "0" for the default, a colour table
    // index, or "#RRGGBB"; a write keeps the colours the library sets together with it.
    string_t getSheetColor(const char16_t* property);
    void setSheetColor(const char16_t* property, const Variant& value);
    std::int64_t getScrollBarSize(bool height) const;
    // The properties' writer, beside the display object's own setter.
    using ui::FocusObject::setScrollBarSize;
    void setScrollBarSize(bool height, std::int64_t size) const;
    std::int64_t getStartingNumber(bool row) const;
    void setStartingNumber(bool row, std::int64_t number) const;
    // ReDraw: true also repaints the whole window at once.
    void setReDraw(bool on) const;
    // The system's colours of button faces, button text, shadows and highlights.
    SS_COLORREF systemShadowColor(int which) const;
    static SS_COLORREF colorRefOf(const QColor& color);
    static QColor colorOfRef(SS_COLORREF color);

    // --- the selection, scrolling, editing and resizing (sspread_selection_properties.cpp) ---
    bool getIsBlockSelected() const;
    // "SelectionCount": selected blocks, or rows in the row-selection modes.
    std::int64_t getSelectionCount() const;
    // 0 col, 1 row, 2 col2, 3 row2 of the selected block; 0 when none can be read.
    std::int64_t getSelBlock(int which) const;
    Variant getSelModeIndex() const;
    void setSelModeIndex(std::int64_t index) const;
    Variant getSelModeSelected() const;
    void setSelModeSelected(bool selected) const;
    std::int64_t getSelStart() const;
    void setSelStart(std::int64_t start) const;
    std::int64_t getSelLength() const;
    void setSelLength(std::int64_t length) const;
    string_t getSelText() const;
    void setSelText(const string_t& text) const;
    std::int64_t getTopLeft(bool row) const;
    void setTopLeft(bool row, std::int64_t line) const;
    bool getEditMode() const;
    void setEditMode(bool on) const;
    std::int64_t getUserResize() const;
    void setUserResize(std::int64_t flags) const;
    std::int64_t getUserResizeLine(bool row) const;
    void setUserResizeLine(bool row, std::int64_t resize) const;

    // --- cursors (sspread_cursors.cpp) ---
    // "CursorType" chooses the kind of place "CursorStyle" reads and writes; "CursorIcon" holds
    // the picture "CursorStyle" 0 shows.
    std::int64_t getCursorType() const;
    void setCursorType(std::int64_t type);
    std::int64_t getCursorStyle() const;
    void setCursorStyle(std::int64_t style) const;
    void setCursorIcon(const Variant& value);
    Variant fncSetCursorSS(std::vector<Variant>&& args);
    Variant fncResetCursorSS(std::vector<Variant>&& args);
    // A cursor from the bytes of a cursor file (or any picture), through a temporary file;
    // null when they are none.
    SS_HCURSOR loadCursorFromData(const QByteArray& bytes) const;
    // Makes the window ask for its cursor again when the pointer is over it.
    void updateCursor() const;
    // The window's cursor request: the cursor of SetCursor when there is one.
    bool onSetCursor() const;

    // --- the look of one cell as a workbook cell format (sspread_cell_styles.cpp) ---
    // (sspread_cell_style.h holds the types.)
    struct SSCellType;
    struct SSNUM_FORMAT;
    struct SSNUM_INTLSETTINGS;
    // The look of the cell as the library holds it.
    SSCellType cellStyleOf(std::int32_t col, std::int32_t row) const;
    // A workbook cell format as a look, the lock left to the cell; equal formats (and the
    // formula flag) share one entry of the cache.
    SSCellType convertExcelFormatToStyle(const core::ExcelFormat& format, bool isFormula,
                                         const QList<QColor>& themeColors, const QString& minorFontName,
                                         std::unordered_map<std::uint32_t, SSCellType>& cache) const;
    // A look as a workbook cell format; the record takes the number styles the locale resolves.
    core::ExcelFormat convertStyleToExcelFormat(SSCellType& record, bool locked,
                                                std::map<std::pair<SSCellType, bool>, core::ExcelFormat>& cache) const;
    // The workbook number format of the look's cell type, empty for none; a style left to the
    // locale is written back into the record as resolved.
    static QString getExcelNumberFormat(SSCellType& record);
    static void createCurrencyFormatStruct(const SSCellType& record, SSNUM_FORMAT& format);
    static void createNumberFormatStruct(const SSCellType& record, SSNUM_FORMAT& format);
    static void createPercentFormatStruct(const SSCellType& record, SSNUM_FORMAT& format);
    // The settings with every default taken from the locale; styles counted from 0.
    static void numGetDisplayFormat(const SSNUM_FORMAT& in, SSNUM_FORMAT& out);
    static SSNUM_INTLSETTINGS numGetSystemIntlSettings();
    // A pic cell's mask as a number format: 9 a digit, a backslash escaped; 1 for any other
    // character (the output then holds what came before it), 0 on success.
    static std::uint16_t parsePicFormat(const QString& mask, QString& out);
    // Gives a cell, a whole row (column -1) or a whole column (row -1) the look: its cell type,
    // its font when it names one, every border not marked "left as it is", and its colours.
    void setStyle(std::int32_t col, std::int32_t row, const SSCellType& record) const;

protected:
    // The cursors the control owns.
    using CursorRelease = SpreadCursorRelease;
    using CursorHandle = std::unique_ptr<void, SpreadCursorRelease>;
    CursorHandle mCursor;     // SetCursor's
    CursorHandle mCursorIcon; // CursorIcon's
    std::uint16_t mCursorType = 1;

protected:
    // The WM_COMMAND notifications.
    void onCommand(std::uint32_t code);
    // After a cell or row was left for the next row: the active row when it is the top one.
    void redrawRowMovedOnto(std::int32_t row, std::int32_t newRow) const;

    struct PendingMove {
        std::int32_t from = 0, to = 0, pending = 0;
    };

    // Writes the template of the type code to the current cell or block.
    void applyTemplate(std::int32_t code, const char16_t* property, const string_t& value);
    // Makes each cell of the current range a combo box of the template, keeping its items.
    void applyComboBox(const char16_t* property, const string_t& value);
    // The current cell, or with BlockMode the block, clamped to the sheet; -1 for whole lines.
    void getCurrentCoordRange(std::int32_t& col, std::int32_t& row, std::int32_t& col2, std::int32_t& row2) const;

    // The index of a sort key, else the property-index error.
    std::size_t sortKeyIndex(const char16_t* property, std::int64_t index) const;

    QPointer<QSpreadCom> mWidget;
    static constexpr std::size_t kSortKeys = 256;
    std::array<std::int32_t, kSortKeys> mSortKeys{};
    std::array<std::uint16_t, kSortKeys> mSortKeyOrders{};
    std::array<std::unique_ptr<CellType>, 19> mCellTypes;
    // Cells by their tag texts: column and row.
    QHash<QString, std::pair<std::int32_t, std::int32_t>> mCellTags;
    std::int32_t mCol = -1, mRow = -1, mCol2 = 0, mRow2 = 0;
    bool mBlockMode = false;
    std::uint16_t mAppearance = 0;
    std::int64_t mProcessDelete = 0;
    std::int64_t mTypeComboBoxIndex = 0;
    PendingMove mColMove, mRowMove;

    friend struct SpreadBinding;
    JEX_CORE_CLASS_GLUE(SSpreadBaseObject)
};

} // namespace jex::objects::compatible
