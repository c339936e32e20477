#pragma once

// The sheet container: the data model behind one spreadsheet. Rows and columns count from 0 in
// the members that take two integers and from 1 in SpreadIndex and SpreadRange. Cells are
// stored on demand: a position no one asked to change holds no memory and reads as a shared
// empty cell with its row's and column's lock default, its line and sheet style layers still
// applying. Sizes are capped at the worksheet limits of the A1 notation. Pointers to cells stay
// valid until the cell's row or column is removed.
//
// The sheet also holds the one encoding of single values that every XML of the library shares
// (the sheet document, range bodies, the copy buffer, styles, cells, lines and headers): each
// writer emits one element of the caller's name; each reader takes the element the caller
// looked up (possibly a null one) and answers whether it produced a value, leaving its output
// untouched otherwise.

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_cell_row.h>
#include <jex_ui_spread/extras/spread_header.h>
#include <jex_ui_spread/extras/spread_index.h>
#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_lines.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_cell_style_cache.h>
#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_xml_element.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/validator.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QVariant>
#include <QXmlStreamWriter>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QBuffer;

namespace jex {
class IJEXExcelSheetObject;
}

namespace jex::objects::spread {

class SpreadXmlStream;

struct TextDelimiters;

// The settings the sheet only stores for the view and the sheet object: type, name, setter
// name, default. Enumerations are kept as 64-bit integers of their script constants.
#define JEX_SPREAD_SHEET_SETTINGS(X)                                                                                  \
    X(std::int64_t, activeCellHighlightStyle, setActiveCellHighlightStyle, 1)                                         \
    X(bool, allowColumnMove, setAllowColumnMove, false)                                                               \
    X(bool, allowRowMove, setAllowRowMove, false)                                                                     \
    X(bool, arrowsExitEditMode, setArrowsExitEditMode, false)                                                         \
    X(std::int64_t, backColorStyle, setBackColorStyle, 0)                                                             \
    X(std::int64_t, comboBoxArrowsExitEditMode, setComboBoxArrowsExitEditMode, 2)                                     \
    X(bool, copyable, setCopyable, true)                                                                              \
    X(bool, changeMade, setChangeMade, false)                                                                         \
    X(std::int64_t, columnHeaderClickAction, setColumnHeaderClickAction, 0)                                           \
    X(std::int64_t, cornerClickAction, setCornerClickAction, 0)                                                       \
    X(std::int64_t, dragEnabled, setDragEnabled, 0)                                                                   \
    X(std::int64_t, editEnterAction, setEditEnterAction, 2)                                                           \
    X(bool, editModePermanent, setEditModePermanent, false)                                                           \
    X(bool, editModeReplace, setEditModeReplace, true)                                                                \
    X(bool, showHorizontalGrid, setShowHorizontalGrid, true)                                                          \
    X(bool, showVerticalGrid, setShowVerticalGrid, true)                                                              \
    X(std::int64_t, lockColumns, setLockColumns, 0)                                                                   \
    X(std::int64_t, lockRows, setLockRows, 0)                                                                         \
    X(std::int64_t, maxTwoDigitYear, setMaxTwoDigitYear, 2059)                                                        \
    X(bool, moveActiveOnFocus, setMoveActiveOnFocus, true)                                                            \
    X(std::int64_t, operationMode, setOperationMode, 0)                                                               \
    X(std::int64_t, pasteMode, setPasteMode, 1)                                                                       \
    X(std::int64_t, processTab, setProcessTab, 1)                                                                     \
    X(bool, protect, setProtect, false)                                                                               \
    X(std::int64_t, referenceStyle, setReferenceStyle, 0)                                                             \
    X(std::int64_t, rowHeaderClickAction, setRowHeaderClickAction, 0)                                                 \
    X(QColor, selectedBgColor, setSelectedBgColor, QColor(0, 0, 0, 0))                                                \
    X(QColor, selectedFgColor, setSelectedFgColor, QColor(0, 0, 0, 0))                                                \
    X(std::int64_t, selfDropEventPolicy, setSelfDropEventPolicy, 0)                                                   \
    X(std::int64_t, showSelection, setShowSelection, 1)                                                               \
    X(std::int64_t, lastSortIndex, setLastSortIndex, -1)                                                              \
    X(std::int64_t, lastSortOrder, setLastSortOrder, 0)                                                               \
    X(std::int64_t, processDelete, setProcessDelete, 2)                                                               \
    X(bool, allowUserFormulas, setAllowUserFormulas, true)                                                            \
    X(bool, autoCalc, setAutoCalc, true)                                                                              \
    X(std::int64_t, buttonDrawMode, setButtonDrawMode, 0)                                                             \
    X(double, scale, setScale, 1.0)                                                                                   \
    X(std::int64_t, defaultRowHeight, setDefaultRowHeight, 25)                                                        \
    X(std::int64_t, defaultColumnWidth, setDefaultColumnWidth, 72)                                                    \
    X(QColor, editBgColor, setEditBgColor, QColor(0, 0, 0, 0))                                                        \
    X(QColor, editFgColor, setEditFgColor, QColor(0, 0, 0, 0))                                                        \
    X(bool, redrawOnScroll, setRedrawOnScroll, true)

namespace constants {
enum ButtonDrawMode : std::int64_t {
    BUTTONDRAW_ALWAYS = 0,
    BUTTONDRAW_CURRENTCELL = 1,
    BUTTONDRAW_CURRENTCOLUMN = 2,
    BUTTONDRAW_CURRENTROW = 4,
    BUTTONDRAW_ALWAYSBUTTON = 8,
    BUTTONDRAW_ALWAYSCOMBO = 16,
};
enum ReferenceStyle : std::int64_t { REFERENCESTYLE_A1 = 0, REFERENCESTYLE_R1C1 = 1 };
} // namespace constants

class SpreadSheet {
public:
    // The largest worksheet the A1 notation addresses.
    static constexpr std::int64_t MAX_ROWS = 1048576;
    static constexpr std::int64_t MAX_COLUMNS = 16384;
    // Entries kept by the style cache and lines kept by the content-size cache.
    static constexpr std::int64_t CACHE_LIMIT = 100000;

    // What clearing and pasting leave alone: one-based rows, columns and cells.
    struct RowColumnCellIndices {
        std::unordered_set<std::int64_t> rows;
        std::unordered_set<std::int64_t> columns;
        std::set<SpreadIndex> cells;
    };

    // The style layers a combination takes.
    enum MergeStyleOption : int {
        MergeCellStyle = 1,
        MergeRowStyle = 2,
        MergeColumnStyle = 4,
        MergeAlternateRowStyle = 8,
        MergeDefaultStyle = 16,
        MergeNeighbourStyles = 32,
        MergeAll = 63,
    };

    SpreadSheet();
    // A copy starts with empty caches.
    SpreadSheet(const SpreadSheet& other);
    SpreadSheet& operator=(const SpreadSheet& other);
    // Takes over the other sheet's content, settings and theme without copying them; the
    // history is not taken (it is emptied) and the caches start empty.
    SpreadSheet& operator=(SpreadSheet&& other);
    ~SpreadSheet();

    // --- storage (spread_sheet.cpp)
    // The cell to change, made on demand; null outside the sheet. cellRef's changing form is
    // the same.
    SpreadCell* cell(std::int64_t row, std::int64_t column);
    SpreadCell* cell(const SpreadIndex& i) { return cell(i.row() - 1, i.column() - 1); }
    SpreadCell* cellRef(std::int64_t row, std::int64_t column) { return cell(row, column); }
    // The cell to read, never made: a position not made yet gives a shared empty cell.
    bool isMaterialised(std::int64_t row, std::int64_t column) const;
    const SpreadCell* cellRef(std::int64_t row, std::int64_t column) const;
    // The cell as made; null at a position not made yet (or outside the sheet).
    const SpreadCell* storedCell(std::int64_t row, std::int64_t column) const;
    SpreadCell* cellRef(const SpreadIndex& i) { return cellRef(i.row() - 1, i.column() - 1); }
    const SpreadCell* cellRef(const SpreadIndex& i) const { return cellRef(i.row() - 1, i.column() - 1); }
    // A line to read, null outside the sheet. A line to change (editRow, editColumn) is stored
    // from then on, with the other lines of its page (SpreadLines): read through row and column.
    const SpreadLine* row(std::int64_t row) const;
    const SpreadLine* column(std::int64_t column) const;
    const SpreadLine* row(const SpreadIndex& i) const { return row(i.row() - 1); }
    const SpreadLine* column(const SpreadIndex& i) const { return column(i.column() - 1); }
    SpreadLine* editRow(std::int64_t row);
    SpreadLine* editColumn(std::int64_t column);
    // The record that every row (column) without one of its own shares; the next line from
    // `from` on that has its own, -1 when none; and lines first..last (0-based, cut to the
    // sheet) given one record, cheaply when it is the shared one.
    const SpreadLine& sharedLine(bool rows) const { return (rows ? mRows : mColumns).tail(); }
    std::int64_t nextOwnLine(bool rows, std::int64_t from) const;
    void resetLines(bool rows, std::int64_t first, std::int64_t last, const SpreadLine& line);
    SpreadLine* editRow(const SpreadIndex& i) { return editRow(i.row() - 1); }
    SpreadLine* editColumn(const SpreadIndex& i) { return editColumn(i.column() - 1); }
    Reference::Local<SpreadStyleObject> styleRef(std::int64_t row, std::int64_t column) const;
    Reference::Local<SpreadStyleObject> styleRef(const SpreadIndex& i) const {
        return styleRef(i.row() - 1, i.column() - 1);
    }
    // The lock a cell made at this position gets: its row's or its column's lock default.
    bool freshLock(std::int64_t row, std::int64_t column) const;

    std::int64_t maxRows() const { return mMaxRows; }
    std::int64_t maxColumns() const { return mMaxColumns; }
    // Negative counts are ignored, larger ones capped at the worksheet limits.
    void setMaxRows(std::int64_t rows);
    void setMaxColumns(std::int64_t columns);
    // Whole rows only: one row more, and its index; -1 for a range of cells.
    std::int64_t appendRow(const SpreadRange& range);
    void clear();

    // Unset bounds become the whole sheet; a last bound past the sheet is cut to it.
    SpreadRange loopRange(const SpreadRange& range) const;
    std::int64_t getRows(const SpreadRange& range) const;
    std::int64_t getColumns(const SpreadRange& range) const;
    void each(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const;
    void each(const SpreadRangeArray& ranges, const std::function<void(const SpreadIndex&)>& fn) const;
    // Every cell that has been made, row by row: what holds a value, a formula or a link.
    void eachMadeCell(const std::function<void(const SpreadIndex&)>& fn) const;
    // The made cells of one row (`rows`) or column from `first` to `last` (0-based) across it,
    // in order: what they cost to visit is what the sheet holds there.
    void eachMadeCellOfLine(bool rows, std::int64_t line, std::int64_t first, std::int64_t last,
                            const std::function<void(std::int64_t across, const SpreadCell&)>& fn) const;
    void eachRow(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const;
    void eachColumn(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const;
    // The first or last line with a cell that is not empty; -1 when there is none.
    std::int64_t firstDataRow(bool visibleOnly) const;
    std::int64_t lastDataRow(bool visibleOnly) const;
    std::int64_t firstDataColumn(bool visibleOnly) const;
    std::int64_t lastDataColumn(bool visibleOnly) const;

    // Both positions made by the caller. The destination keeps nothing of its own but the cells
    // that refer to it; a copied formula's relative references shift with it. Moving takes the
    // cells that refer to the source along, and leaves the formula links to the caller.
    void copyCell(std::int64_t srcRow, std::int64_t srcColumn, std::int64_t dstRow, std::int64_t dstColumn);
    void moveCell(std::int64_t srcRow, std::int64_t srcColumn, std::int64_t dstRow, std::int64_t dstColumn,
                  bool resetSource);
    void moveCellOut(std::int64_t row, std::int64_t column, bool reset);
    // Every style the sheet holds (its own three, its lines' and its cells') is cloned and held
    // by `holder` (a cloned sheet object).
    void changeStrongHolder(const IJEXObject& holder);

    static QVariant primitiveToQVariant(const Primitive& value);
    static Primitive qvariantToPrimitive(const QVariant& value);

    // --- one worksheet of a workbook (spread_sheet_excel.cpp)
    // Fills a cleared sheet from the worksheet; the styles it makes are held by `owner`. A
    // format that is no workbook format raises std::bad_any_cast, a used area past the import
    // limit the core library's General_InvalidValue, which says so; the sheet is then partly filled.
    void loadExcel(const IJEXObject& owner, IJEXExcelSheetObject& sheet);
    // Empties the worksheet's contents and writes the sheet into it.
    void saveExcel(IJEXExcelSheetObject& sheet) const;

    // --- settings and view state (spread_sheet_settings.cpp)
#define JEX_SPREAD_SETTING_ACCESS(type, name, setter, fallback)                                                       \
    const type& name() const { return m_##name; }                                                                     \
    void setter(const type& value) { m_##name = value; }
    JEX_SPREAD_SHEET_SETTINGS(JEX_SPREAD_SETTING_ACCESS)
#undef JEX_SPREAD_SETTING_ACCESS
    bool defaultLock() const { return mDefaultLock; }
    // Also every line's lock default and every made cell's lock.
    void setDefaultLock(bool value);

    const SpreadRangeArray& selectedRanges() const { return mSelectedRanges; }
    void setSelectedRanges(const SpreadRangeArray& ranges) { mSelectedRanges = ranges; }
    const SpreadIndex& activeCellIndex() const { return mActiveCellIndex; }
    void setActiveCellIndex(const SpreadIndex& index) { mActiveCellIndex = index; }
    const SpreadHeader& columnHeader() const { return mColumnHeader; }
    SpreadHeader& columnHeader() { return mColumnHeader; }
    void setColumnHeader(const SpreadHeader& header) { mColumnHeader = header; }
    const SpreadHeader& rowHeader() const { return mRowHeader; }
    SpreadHeader& rowHeader() { return mRowHeader; }
    void setRowHeader(const SpreadHeader& header) { mRowHeader = header; }
    const SpreadMerge& getMerges() const { return mMerges; }
    // The workbook theme an Excel import brought, written back on export.
    const QByteArray& theme() const { return mTheme; }
    void setTheme(const QByteArray& theme) { mTheme = theme; }
    // The sheet's own history: a copy of a sheet starts with an empty one.
    SpreadUndoBuffer& undoBuffer() { return mUndoBuffer; }
    const SpreadUndoBuffer& undoBuffer() const { return mUndoBuffer; }

    Reference::Local<SpreadStyleObject> defaultStyle() const { return mDefaultStyle.get(); }
    Reference::Local<SpreadStyleObject> oddRowStyle() const { return mOddRowStyle.get(); }
    Reference::Local<SpreadStyleObject> evenRowStyle() const { return mEvenRowStyle.get(); }
    void setDefaultStyle(SpreadStyleObject::CStrongRef style) { mDefaultStyle = std::move(style); }
    void setOddRowStyle(SpreadStyleObject::CStrongRef style) { mOddRowStyle = std::move(style); }
    void setEvenRowStyle(SpreadStyleObject::CStrongRef style) { mEvenRowStyle = std::move(style); }

    const QPixmap& getImage(std::int64_t id) const;
    void setImage(std::int64_t id, QPixmap pixmap) { mImages.insert(id, std::move(pixmap)); }
    void resetImage(std::int64_t id) { mImages.remove(id); }

    // A line is visible when its flag is on and its size above 0; outside the sheet, always.
    bool isVisibleRow(std::int64_t row) const;
    bool isVisibleColumn(std::int64_t column) const;
    // The nearest visible line before (-1 when none) or after (the count when none).
    std::int64_t visibleUpperRow(std::int64_t row) const;
    std::int64_t visibleLowerRow(std::int64_t row) const;
    std::int64_t visibleLeftColumn(std::int64_t column) const;
    std::int64_t visibleRightColumn(std::int64_t column) const;
    std::int64_t shrinkRowUpperSide(std::int64_t row) const;
    std::int64_t shrinkRowLowerSide(std::int64_t row) const;
    std::int64_t shrinkColumnLeftSide(std::int64_t column) const;
    std::int64_t shrinkColumnRightSide(std::int64_t column) const;
    bool drawButtonOrComboBox(std::int64_t row, std::int64_t column, std::int64_t kind) const;
    bool drawButton(std::int64_t row, std::int64_t column) const {
        return drawButtonOrComboBox(row, column, constants::BUTTONDRAW_ALWAYSBUTTON);
    }
    bool drawComboBox(std::int64_t row, std::int64_t column) const {
        return drawButtonOrComboBox(row, column, constants::BUTTONDRAW_ALWAYSCOMBO);
    }
    bool drawButton(const SpreadIndex& i) const { return drawButton(i.row() - 1, i.column() - 1); }
    bool drawComboBox(const SpreadIndex& i) const { return drawComboBox(i.row() - 1, i.column() - 1); }
    // The formula layer's reference type (1 A1, 0 R1C1) and the sheet's reference style.
    static std::int64_t cellReferenceTypeToReferenceStyle(std::int64_t type);
    static std::int64_t referenceStyleToCellReferenceType(std::int64_t style);

    // --- style layers and the style cache (spread_sheet_style_cache.cpp)
    // The combined style, cached; valid until the cache next changes.
    const SpreadStyle& cellStyle(std::int64_t row, std::int64_t column) const;
    SpreadStyle cellStyleNoCache(std::int64_t row, std::int64_t column) const {
        return generateCellStyle(row, column, MergeAll);
    }
    SpreadStyle generateCellStyle(std::int64_t row, std::int64_t column, int options) const;
    void invalidateCellStyleCache(std::int64_t row, std::int64_t column) const;
    // The cell's own style object (the cell made on demand): the combined styles and sizes
    // cached for it and the neighbours that read it are dropped, so the next paint sees it.
    // Nothing outside the sheet.
    void setCellStyle(std::int64_t row, std::int64_t column, SpreadStyleObject::CStrongRef style);
    void invalidateCellStyleCache(const SpreadIndex& i) const { invalidateCellStyleCache(i.row() - 1, i.column() - 1); }
    void invalidateCellStyleCache(const SpreadRange& range) const;
    std::int64_t cellStyleCacheCount() const { return mStyleCache.count(); }
    // The first of the cell's own, row, column, alternating and default layers that specifies it.
    constants::CellType cellStyleCellType(std::int64_t row, std::int64_t column) const;
    constants::CellType cellStyleCellType(const SpreadIndex& i) const {
        return cellStyleCellType(i.row() - 1, i.column() - 1);
    }
    symbol_t cellStyleSubType(std::int64_t row, std::int64_t column) const;
    symbol_t cellStyleSubType(const SpreadIndex& i) const { return cellStyleSubType(i.row() - 1, i.column() - 1); }
    void cellStyleCellTypeSubType(std::int64_t row, std::int64_t column, constants::CellType& type,
                                  symbol_t& subType) const;
    void cellStyleCellTypeSubType(const SpreadIndex& i, constants::CellType& type, symbol_t& subType) const {
        cellStyleCellTypeSubType(i.row() - 1, i.column() - 1, type, subType);
    }

    // --- content sizes (spread_sheet_content_size.cpp)
    const QSize& cellContentSize(std::int64_t row, std::int64_t column) const;
    const QSize& cellContentSize(const SpreadIndex& i) const { return cellContentSize(i.row() - 1, i.column() - 1); }
    std::int64_t cellOverflowLength(std::int64_t row, std::int64_t column) const;
    std::int64_t cellOverflowLength(const SpreadIndex& i) const {
        return cellOverflowLength(i.row() - 1, i.column() - 1);
    }
    std::int64_t cellPaintOverflowColumn(std::int64_t row, std::int64_t column, bool fromLeft) const;
    bool existCellContentSizeCache(std::int64_t row, std::int64_t column) const;
    void setCellContentSize(std::int64_t row, std::int64_t column, const QSize& size,
                            std::int64_t overflowLength) const;
    void setCellPaintOverflowColumn(std::int64_t row, std::int64_t column, bool fromLeft, std::int64_t value) const;
    void invalidateCellContentSize(std::int64_t row, std::int64_t column) const;
    void invalidateCellContentSize(const SpreadIndex& i) const {
        invalidateCellContentSize(i.row() - 1, i.column() - 1);
    }
    void invalidateCellContentSize(const SpreadRange& range) const;
    // The widest (tallest) of the measured sizes the line's countable cells have; -1 when none.
    std::int64_t getMaxColumnWidth(std::int64_t column, const std::vector<std::int64_t>& widths) const;
    std::int64_t getMaxRowHeight(std::int64_t row, const std::vector<std::int64_t>& heights) const;

    // --- merges and automatic merging (spread_sheet_merge.cpp)
    // Refused (false) outside the sheet, for one cell, or sharing a cell with another merge.
    bool merge(const SpreadRange& range);
    bool unMerge(const SpreadRange& range);
    bool intersectMerge(const SpreadRange& range) const { return mMerges.intersect(range); }
    bool isCrossingMerge(const SpreadRange& range) const { return mMerges.cross(range); }
    void checkAutoMerge(std::int64_t row, std::int64_t column, std::int64_t top, std::int64_t left,
                        std::int64_t bottom, std::int64_t right, bool* up, bool* down, bool* toLeft, bool* toRight,
                        std::int64_t* areaTop, std::int64_t* areaLeft, std::int64_t* areaBottom,
                        std::int64_t* areaRight) const;
    void getAutoMergeSize(std::int64_t row, std::int64_t column, std::int64_t* top, std::int64_t* left,
                          std::int64_t* bottom, std::int64_t* right) const;
    bool isAutoMerged(std::int64_t row, std::int64_t column) const;
    bool isAutoMergeRowOrColumn(std::int64_t row, std::int64_t column) const;
    bool isAutoMergeRowOrColumn(const SpreadRange& range) const;
    void invalidateAutoMergeCache() const;
    bool invalidateAutoMergeCache(std::int64_t row, std::int64_t column) const;
    bool invalidateAutoMergeCache(const SpreadIndex& i) const {
        return invalidateAutoMergeCache(i.row() - 1, i.column() - 1);
    }
    bool invalidateAutoMergeCache(const SpreadRange& range) const;
    std::size_t autoMergeCacheSize() const { return mAutoMergeCache.size(); }

    // --- locks (spread_sheet_lock.cpp)
    bool isLocked(std::int64_t row, std::int64_t column, bool labelCounts) const;
    bool isLocked(const SpreadIndex& i, bool labelCounts) const {
        return isLocked(i.row() - 1, i.column() - 1, labelCounts);
    }
    bool isLocked(const SpreadRange& range, bool labelCounts) const;
    bool isLocked(const SpreadRangeArray& ranges, bool labelCounts) const;
    // The lines' lock for new cells, and the same lock on every cell of them (0-based lines,
    // cut to the sheet). A cell whose lock already follows from its lines stays unstored.
    void setLinesDefaultLock(bool rows, std::int64_t first, std::int64_t last, bool lock);
    // The locked lines, and the locked cells among those that have been made.
    RowColumnCellIndices getLockedIndices() const;

    // --- cell input (spread_sheet_input.cpp)
    // The whole cell copied over the one at the position; false outside the sheet.
    bool setCell(std::int64_t row, std::int64_t column, const SpreadCell& cell);
    // Typed text at an offset inside a scope: a formula when it begins with "=" and the sheet
    // allows formulas, else a value read by the cell's type and sub-type (API version above 1)
    // or kept as text unless it is an integer or number written the canonical way.
    void setCell(const SpreadRange& scope, std::int64_t rowOffset, std::int64_t columnOffset, const string_t& text,
                 std::int64_t apiVersion);
    // Up to rows x columns cells from the range's first corner become null values.
    void initialize(const SpreadRange& range, std::int64_t rows, std::int64_t columns);
    // The display text: the value through the number format of the cell's effective style.
    string_t text(std::int64_t row, std::int64_t column, const ActorContext& context) const;
    // False, with empty text, when the offset falls outside the scope. `storedNumbers`: a number
    // is its stored value, as saveText writes it unformatted, not its display text.
    bool getCell(const SpreadRange& scope, std::int64_t rowOffset, std::int64_t columnOffset, string_t& text,
                 const ActorContext& context, bool storedNumbers = false) const;
    // A number's stored value as text: the shortest that reads back as the same double.
    static QString storedNumberText(double number);
    // A block (0-based, inclusive) cleared except the kept cells: values only (MODIFY_VALUE in
    // the low 16 bits) or everything, its merges included; refused (false) across a merge.
    bool clearRange(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2,
                    std::int64_t element, const std::set<SpreadIndex>& keep, std::int64_t push);

    // --- formulas and their links (spread_sheet_formula.cpp)
    // A formula cell refers to ranges (its referRanges); every cell those cover, cut to the sheet,
    // is made and lists the formula cell in its affectTo. Positions there are 1-based. A wide
    // reference (one covering more than kListedReferenceCells cells, such as a whole column) is
    // not listed cell by cell, which would make every cell it covers: the walks that follow
    // references find its formula through eachWideDependent instead.
    static constexpr std::int64_t kListedReferenceCells = 4096;
    bool isWideReference(const SpreadRange& reference) const;
    // The formula cells (1-based) with a wide reference covering part of the zone, each once.
    void eachWideDependent(const SpreadRange& zone, const std::function<void(const SpreadIndex&)>& visit) const;
    bool hasWideDependent(const SpreadIndex& at) const;
    // The areas (1-based, cut to the sheet) that the wide references of the sheet's formulas
    // cover, of those that meet the zone: a walk over a range asks once, not at every cell.
    std::vector<SpreadRange> wideReferencesMeeting(const SpreadRange& zone) const;
    // The made cells of an area (1-based, cut to the sheet), row by row from the top and from
    // the left; nothing is made.
    void eachStoredCell(const SpreadRange& area, const std::function<void(const SpreadIndex&, SpreadCell&)>& visit);
    // The same for reading.
    void eachMadeCellIn(const SpreadRange& area, const std::function<void(const SpreadIndex&, const SpreadCell&)>& visit) const;
    enum UpdateDependencyCallbackStatus : int { Calculate = 0, CircularReference = 1, InCircle = 2 };
    using DependencyCallback = std::function<void(const SpreadIndex&, UpdateDependencyCallbackStatus)>;
    // Sets (empty text: clears) a cell's formula, without its leading "=", parsed in the sheet's
    // reference style and linked. Text that does not parse is kept without script or links, and
    // `invalid` is called. False when there is no cell or nothing changes.
    bool setFormula(std::int64_t row, std::int64_t column, const string_t& text, std::function<void()> invalid = {});
    bool setFormula(const SpreadIndex& i, const string_t& text, std::function<void()> invalid = {}) {
        return setFormula(i.row() - 1, i.column() - 1, text, std::move(invalid));
    }
    // The same formula as an array formula, the cell at `place` in its block.
    void setArrayFormula(std::int64_t row, std::int64_t column, const string_t& text, const SpreadArrayPlace& place);
    // A worksheet's array formula (from 1) set over its block.
    void placeArrayFormula(std::int64_t row, std::int64_t column, const SpreadRange& block, const string_t& text);
    // A stored formula cell after a block (1-based) moved onto (dstTop, dstLeft); linked when sync.
    void updateCellFormula(std::int64_t row, std::int64_t column, std::int64_t srcTop, std::int64_t srcLeft,
                           std::int64_t srcBottom, std::int64_t srcRight, std::int64_t dstTop, std::int64_t dstLeft,
                           bool sync);
    // After a block was exchanged with the one of its size at (dstTop, dstLeft); always linked.
    void updateSwappedCellFormula(std::int64_t row, std::int64_t column, std::int64_t srcTop, std::int64_t srcLeft,
                                  std::int64_t srcBottom, std::int64_t srcRight, std::int64_t dstTop,
                                  std::int64_t dstLeft);
    // A formula copied into this cell: relative references shift with it; linked.
    void updateCopiedCellFormula(std::int64_t row, std::int64_t column);
    // A formula that moved without its references changing, linked at its new place.
    void updateReferredCellAffectTo(std::int64_t row, std::int64_t column);
    // A formula text (without "=") parsed at the cell (in its own style) and linked, after the
    // cell's old links were removed; empty text removes the formula. Undo records and whole-cell
    // input come through here; no change test, no callback.
    void installFormula(std::int64_t row, std::int64_t column, const string_t& text, bool r1c1) {
        placeFormula(row, column, text, r1c1, row, column, false);
    }
    // The same for a text written at another cell (0-based origin), as a copy buffer holds it:
    // re-based by the distance it moved and, when it moved or is in the other reference style,
    // written again in the sheet's style. Text that does not parse stays as it is.
    void installMovedFormula(std::int64_t row, std::int64_t column, const string_t& text, bool r1c1,
                             std::int64_t originRow, std::int64_t originColumn) {
        placeFormula(row, column, text, r1c1, originRow, originColumn, true);
    }
    // A whole cell exchanged with the one at the position; the position keeps the cells that refer
    // to it, and both formulas are linked where they now are.
    bool exchangeCell(std::int64_t row, std::int64_t column, SpreadCell& other);
    // The formula of another cell copied into the cell, re-based onto it and linked.
    void copyFormula(const SpreadCell& origin, std::int64_t row, std::int64_t column);
    // A fresh empty cell at the position, which keeps the cells that refer to it.
    void resetCell(std::int64_t row, std::int64_t column);
    void aggregateReferAffect(std::int64_t row, std::int64_t column, SpreadRangeArray& ranges,
                              std::set<SpreadIndex>& dependents) const;
    // Unlinks, from the cells the ranges cover, the formula cells for which isMoving holds.
    void removeMovingAffectToFromRefer(const SpreadRangeArray& ranges,
                                       const std::function<bool(const SpreadIndex&)>& isMoving);
    // The order to recalculate in: every cell before the formulas that refer to it, the given
    // cells included, each handed back with Calculate. When formulas refer round in a circle,
    // one cell of a circle comes first with CircularReference (the one where the walk last
    // closed a circle), and then, in that order, every cell that lies on a circle comes with
    // InCircle in place of Calculate: it cannot be computed, while the others can. The walk
    // starts from the given cells in the order given (sorted, each once, as a set or the
    // recalculation queue gives them).
    void updateDependency(const std::vector<SpreadIndex>& cells, const DependencyCallback& callback) const;
    void updateDependency(const std::set<SpreadIndex>& cells, const DependencyCallback& callback) const;
    void updateDependency(const SpreadRange& range, const DependencyCallback& callback) const;
    void updateDependency(std::int64_t row, std::int64_t column, const DependencyCallback& callback) const;

    // --- inserting and deleting lines (spread_sheet_lines.cpp)
    // Rows or columns (0-based) inserted before `first` or deleted from it: cells, lines, merges,
    // header spans and formulas follow. Deleting adds to `dependents` the formula cells that
    // referred to the moved or deleted cells, at their new places. False for a negative first or
    // a count below 1, and for an insertion that would grow past the worksheet limits.
    bool insertRows(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents, std::int64_t push);
    bool insertColumns(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents, std::int64_t push);
    bool deleteRows(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents, std::int64_t push);
    bool deleteColumns(std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents, std::int64_t push);

    // --- sorting (spread_sheet_sort.cpp)
    using SortKeys = std::vector<std::pair<std::int64_t, constants::SortOrder>>;
    // A stable reorder of the range's visible rows (or columns) by the key columns (rows);
    // hidden lines keep their place. Whole lines carry their line settings along.
    // Recorded as the range's contents and, unless the push asks for values only, styles.
    void sort(const SpreadRange& range, constants::SortByType sortBy, const SortKeys& keys, std::int64_t push);

    // --- auto fill (spread_sheet_auto_fill.cpp)
    enum class AutoFillType { Series = 0, Repeat = 1 };
    struct CheckRangeResult {
        bool available = false;
        std::int64_t error = 0;
    };
    // The fill range holds the source and shares its top-left or its bottom-right corner.
    CheckRangeResult checkRangeAutoFillAvailable(const SpreadRange& source, const SpreadRange& fill) const;
    // New styles are made in the context and held by the owner (the sheet's script object).
    void autoFill(ActorContext& context, const IJEXObject& owner, const SpreadRange& source, const SpreadRange& fill,
                  bool forceRepeat, bool copyStyles, const RowColumnCellIndices& locked, std::int64_t push);

    // --- copying and where a paste lands (spread_sheet_copy.cpp)
    struct PasteRangeInfo {
        SpreadRange sourceRange;
        SpreadRange pasteRange;
        bool wholeRows = false;
        bool wholeColumns = false;
        // The rows and columns of the source that would land past the sheet's last, and are cut.
        std::int64_t rowsPast = 0;
        std::int64_t columnsPast = 0;
        // Cells are placed by their distance from the buffer's first corner: without one inside
        // the worksheet (no copy buffer at all, or a broken one) nothing can be placed.
        bool placeable() const {
            return sourceRange.row1() >= 1 && sourceRange.column1() >= 1 && sourceRange.row2() <= MAX_ROWS &&
                   sourceRange.column2() <= MAX_COLUMNS;
        }
    };
    struct TileInfo {
        std::int64_t rowRepeat = 1;
        std::int64_t columnRepeat = 1;
        SpreadRange range;
    };
    // A block copied onto another place of the sheet with its merges; refused (false) outside
    // the sheet, onto itself or across a merge. Formulas are re-based like copies.
    bool copyRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t dTop,
                   std::int64_t dLeft, std::int64_t push);
    // A small source repeated over a larger target when tiling.
    TileInfo getPasteTileInfo(const SpreadRange& source, const SpreadRange& target, bool tiling) const;
    // 0, or the OperationError refusing the paste: 11 across a merge or a header span, 1 locked.
    std::int64_t checkPasteRange(bool wholeRows, bool wholeColumns, const SpreadRange& range,
                                 std::int64_t modify) const;

    // --- the copy buffer (spread_sheet_copy_buffer.cpp)
    // What a paste from a copy buffer did: the range the buffer names and the range written (the
    // target when nothing was), or the OperationError that refused it.
    struct LoadResult {
        SpreadRange sourceRange;
        SpreadRange range;
        bool loaded = false;
        std::int64_t error = 0;
    };
    // What a copy-buffer document would paste where; unset ranges when the text is no document.
    PasteRangeInfo getPasteRangeInfo(const SpreadRange& target, const QString& text, bool extend) const;
    // The copy-buffer document of a range: its address with four bounds, then its range body.
    void saveToCopyBufferXml(const SpreadRange& range, QByteArray& bytes) const;
    // The same bytes handed to the writer object's "write"; Exchange_InvalidWriterObject when it
    // has none.
    void saveToCopyBufferXml(const SpreadRange& range, const Reference::Local<IJEXObject>& writer) const;
    // A copy-buffer document pasted onto the target (grown to the source's size when extending),
    // recorded for undo: refused, changing nothing, with 11 across a merge or a header span and
    // with 1 onto locked cells unless `modify` has MODIFY_ADVANCE. A text that is no copy buffer
    // pastes nothing, logs a warning and is not loaded. New style objects are held by the owner
    // (the sheet's script object). Tiled, the target is the first tile of `rowRepeat` down and
    // `columnRepeat` across (getPasteTileInfo): the buffer is read once, its records land in every
    // tile, and the paste costs what the buffer and the tiles' cells hold, not the tiles' count.
    LoadResult loadFromCopyBufferXml(const IJEXObject& owner, const SpreadRange& target, const QString& text,
                                     bool extend, std::int64_t modify, const RowColumnCellIndices& locked,
                                     std::int64_t push, std::int64_t rowRepeat = 1, std::int64_t columnRepeat = 1);
    // The paste modes the sheet's setting takes: either mode, with or without PASTE_ADVANCE.
    static Validator makePasteModeValidator();

    // --- delimited text (spread_sheet_text.cpp)
    // Text loaded into a range, or into the whole sheet for a range without a first row or
    // column, which then takes exactly the text's size when extending. With column titles the
    // first line names the columns, with row titles each line's first cell names its row; cells
    // lose their own styles unless kept; extending lets the text reach past the range. Refused,
    // changing nothing, with 5 when the text holds no data, 11 across a merge (not for the
    // whole sheet) and 1 onto locked cells unless locks are ignored; recorded for undo by the
    // push. Values are typed as typed input of the caller's API version. `accepted` runs once the
    // text is accepted, before anything changes.
    LoadResult loadText(const SpreadRange& range, const string_t& text, const TextDelimiters& delimiters,
                        bool columnTitles, bool rowTitles, bool keepStyles, bool extend, bool ignoreLocks,
                        std::int64_t push, std::int64_t apiVersion, const std::function<void()>& accepted = {});
    // What loadText would answer with the same arguments; nothing changes.
    LoadResult preCheckloadText(const SpreadRange& range, const string_t& text, const TextDelimiters& delimiters,
                                bool columnTitles, bool rowTitles, bool extend, bool ignoreLocks) const;
    // A range (all four bounds given) written line by line, each line ended by the row
    // delimiter: display texts or the stored values (a number as the shortest text that reads
    // back as the same double), with a title line and title cells taken
    // from the lines or, where those are empty, from the headers' automatic texts. A check box
    // writes its state; unchecked is "0" or the empty text.
    // Trimmed, each line ends at its last field that holds text and the lines after the first
    // at the end that hold none are left out, so that the text costs what the range holds.
    void saveText(const ActorContext& context, const SpreadRange& range, const std::function<void(const QString&)>& line,
                  const TextDelimiters& delimiters, bool rawValues, bool columnTitles, bool rowTitles,
                  bool zeroForUnchecked, bool trimmed = false) const;
    // The same, each line handed as UTF-8 bytes to the writer object's "write";
    // Exchange_InvalidWriterObject when it has none.
    void saveText(const ActorContext& context, const SpreadRange& range, const Reference::Local<IJEXObject>& writer,
                  const TextDelimiters& delimiters, bool rawValues, bool columnTitles, bool rowTitles,
                  bool zeroForUnchecked) const;
    // All a reader object's "read" gives in one call, as UTF-8; Exchange_InvalidReaderObject when
    // it has none.
    static string_t getStringFromReader(const Reference::Local<IJEXObject>& reader);

    // --- the sheet XML document (spread_sheet_xml.cpp): the whole sheet's settings, headers,
    // selection, images and theme with the range body of `range` (unset bounds: the whole sheet).
    // The document's bytes, or handed to the writer object's "write" (Exchange_InvalidWriterObject
    // when it has none).
    void saveXml(const SpreadRange& range, QByteArray& bytes) const;
    void saveXml(const SpreadRange& range, const Reference::Local<IJEXObject>& writer) const;
    // The bytes of the reader object's "read" (Exchange_InvalidReaderObject when it has none)
    // loaded. Bytes that are no XML document, or a document with an enumerated setting outside
    // what the sheet accepts, change nothing, log a warning and give false; `accepted` runs once
    // the document is accepted, before anything changes.
    bool loadXml(const IJEXObject& owner, const SpreadRange& range, const Reference::Local<IJEXObject>& reader,
                 const std::function<void()>& accepted = {});
    bool loadXml(const IJEXObject& owner, const SpreadRange& range, const QByteArray& bytes,
                 const std::function<void()>& accepted = {});
    void saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const SpreadRange& range) const;
    // The sheet cleared, grown (never shrunk) to the document's size and given its settings as
    // far as they read and lie inside their ranges; the range the body was written to.
    SpreadRange loadFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& element, const SpreadRange& range,
                                bool unclipped, std::int64_t modify);

    // --- the range XML body (spread_sheet_range_xml_save.cpp, spread_sheet_range_xml_load.cpp)
    // The rows, columns and cells of a range, each group only where the range covers whole rows,
    // whole columns, or any cell: every record as far as it differs from a fresh one, records
    // holding nothing left out. Written into `container`, or straight into the open element when
    // that is empty; the writer must write into a QBuffer, from which empty records are cut again.
    // A sheet document is read into a sheet of its own settings: its body leaves out, with the
    // space before them, the lines that are the sheet's fresh record and the positions where no
    // cell was made, which read back as they are, so that it costs what the sheet holds. A copy
    // buffer lands on another sheet and keeps them.
    enum class XmlBody { CopyBuffer, Document };
    void saveRangeToXmlNode(QXmlStreamWriter& writer, const QString& container, const SpreadRange& range,
                            XmlBody body = XmlBody::CopyBuffer) const;
    // A body read into the sheet where the source range lands on the target (growing to the
    // source's size when unclipped); `modify` MODIFY_VALUE takes values only. What `skip` names is
    // left alone. Formulas are re-based by the distance they moved. The range written.
    SpreadRange loadRangeFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& container, const SpreadRange& source,
                                     const SpreadRange& target, bool unclipped, std::int64_t modify,
                                     const RowColumnCellIndices& skip);
    // A new style object of the element's cell type and sub-type, held by the owner; its
    // properties are left to the record that loads the element.
    static SpreadStyleObject::CStrongRef createStyleFromXml(const IJEXObject& owner, const SpreadXmlElement& element);

    // --- moving and swapping blocks (spread_sheet_move.cpp)
    // A block (0-based, inclusive) moved so its corner lands on (dTop, dLeft): what lay there is
    // lost, the vacated cells are empty, cells past the sheet's edge are dropped; merges inside
    // the block move along; references into the block follow it and references to the cells it
    // overwrites are lost. Refused (false) for bounds outside the sheet, no move, or a merge
    // crossing either block. Swapping exchanges the block with the one of its size at the
    // destination, and the references wholly inside either block.
    bool moveRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t dTop,
                   std::int64_t dLeft, std::int64_t push);
    bool swapRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t dTop,
                   std::int64_t dLeft, std::int64_t push);

    // --- whole rows and columns moved, swapped, copied and cleared (spread_sheet_whole_lines.cpp)
    // Lines first..last (0-based) onto the lines from `destination`, with their settings and
    // header spans; a move adds to `recalculate` the formulas that referred into the moved lines
    // (at their new places) and those elsewhere. Refused (false) for bad bounds, no move, or a
    // merge or header span crossing either block.
    bool moveRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::set<SpreadIndex>& recalculate,
                  std::int64_t push);
    bool moveColumns(std::int64_t first, std::int64_t last, std::int64_t destination,
                     std::set<SpreadIndex>& recalculate, std::int64_t push);
    bool swapRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    bool swapColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    // Copies keep the cells that refer to each destination cell; formulas are re-based.
    bool copyRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    bool copyColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    // Values only (MODIFY_VALUE in the low 16 bits: empty texts) or everything, lines and header
    // spans included, except what `keep` names. Refused (false) across a header span.
    bool clearRows(std::int64_t first, std::int64_t last, std::int64_t element, const RowColumnCellIndices& keep,
                   std::int64_t push);
    bool clearColumns(std::int64_t first, std::int64_t last, std::int64_t element, const RowColumnCellIndices& keep,
                      std::int64_t push);

    // --- the XML encoding of single values (spread_xml_values.cpp)
    static void writeXmlBoolean(QXmlStreamWriter& writer, const QString& name, bool value);
    static void writeXmlInteger(QXmlStreamWriter& writer, const QString& name, std::int64_t value);
    // A number as the shortest text that reads back as the same double ("1e-300").
    static void writeXmlNumber(QXmlStreamWriter& writer, const QString& name, double value);
    static void writeXmlString(QXmlStreamWriter& writer, const QString& name, const string_t& value);
    static void writeXmlColor(QXmlStreamWriter& writer, const QString& name, const QColor& value);
    static void writeXmlImage(QXmlStreamWriter& writer, const QString& name, const QPixmap& value);
    static void writeXmlFont(QXmlStreamWriter& writer, const QString& name, const QFont& value);
    static void writeXmlRegex(QXmlStreamWriter& writer, const QString& name, const QRegularExpression& value);
    static void writeXmlPrimitive(QXmlStreamWriter& writer, const QString& name, const Primitive& value);

    static bool readXmlBoolean(const SpreadXmlElement& element, bool& value);
    // These two store the parsed value (0 when it does not parse) and answer the success.
    static bool readXmlInteger(const SpreadXmlElement& element, std::int64_t& value);
    static bool readXmlNumber(const SpreadXmlElement& element, double& value);
    static bool readXmlString(const SpreadXmlElement& element, string_t& value);
    static bool readXmlColor(const SpreadXmlElement& element, QColor& value);
    // The picture's Base64 text is refused past MAX_XML_IMAGE_TEXT characters, and the picture
    // past the image size limit of the UI library, both before anything is decoded.
    static constexpr int MAX_XML_IMAGE_TEXT = 64 << 20;
    static bool readXmlImage(const SpreadXmlElement& element, QPixmap& value);
    static bool readXmlFont(const SpreadXmlElement& element, QFont& value);
    static bool readXmlRegex(const SpreadXmlElement& element, QRegularExpression& value);
    static bool readXmlPrimitive(const SpreadXmlElement& element, Primitive& value);

private:
    struct CellContentSize {
        QSize size;
        std::int64_t overflowLength = -1;
    };
    struct PaintOverflowColumn {
        std::int64_t fromLeft = -1;
        std::int64_t fromRight = -1;
    };
    struct CellContentSizeCacheLine {
        std::int64_t row;
        std::vector<CellContentSize> sizes;
        std::vector<PaintOverflowColumn> paintOverflowColumns;
    };
    using SizeList = std::list<CellContentSizeCacheLine>;
    using CellRow = SpreadCellRow;

    // The stored cells of a row, null when it has none. Each row reached is remembered in a
    // row index of pages made as rows are reached, so that a recalculation's look-ups, which
    // jump between rows, index twice instead of walking the map. Rows only added keep the
    // others in place (map nodes do not move); rows from `first` on that are removed or
    // renumbered are forgotten.
    const CellRow* storedRow(std::int64_t row) const;
    // storedRow's look in the map, which remembers the row found.
    const CellRow* indexedRow(std::int64_t row) const;
    // The row's cells, made empty when it has none.
    CellRow& madeRow(std::int64_t row);
    void forgetStoredRows(std::int64_t first = 0) const;
    void allocate(std::int64_t rows, std::int64_t columns);
    void carryMergeBorders(const IJEXObject& owner, const SpreadRange& range);
    // The positions a referred range covers, cut to the sheet; an invalid range when none.
    SpreadRange coveredRange(const SpreadRange& reference) const;
    void linkCell(std::int64_t row, std::int64_t column);
    // The link records of the made cells the ranges cover.
    void eachReferredLinks(const SpreadRangeArray& ranges, const std::function<void(SpreadCellLinks&)>& visit);
    void unlinkCell(std::int64_t row, std::int64_t column);
    // The cell's text and script rebuilt from its parsed formula, its referRanges listed again,
    // and its tree shared again with the formulas of the same relative text.
    void refreshFormula(SpreadCell& cell);
    // A stored formula changed by `change`, its texts and references written again, and linked
    // where it now refers when `link` is set.
    void rebaseFormula(std::int64_t row, std::int64_t column, const std::function<void(SpreadFormula&)>& change,
                       bool link);
    void placeFormula(std::int64_t row, std::int64_t column, const string_t& text, bool r1c1, std::int64_t originRow,
                      std::int64_t originColumn, bool sheetStyle);
    // Inserting (count > 0) or deleting (count < 0) lines at a 1-based position, for one dimension.
    bool changeLines(bool rows, std::int64_t first, std::int64_t count, std::set<SpreadIndex>& dependents,
                     std::int64_t push);
    void emptyCaches() const;

    // The style objects of a cell's layers (see SpreadStyleLayer) that the options take, null
    // where absent; the sheet's lines and cells hold them.
    using StyleLayerObjects = std::array<const SpreadStyleObject*, LAYER_COUNT>;
    void collectStyleLayers(std::int64_t row, std::int64_t column, int options, StyleLayerObjects& layers) const;
    const SpreadStyleObject* styleObject(std::int64_t row, std::int64_t column) const;
    void invalidateCellStyleCacheMain(std::int64_t row, std::int64_t column) const;
    // The top-left of the automatic-merge area around the anchor of the merge that holds the cell.
    std::pair<std::int64_t, std::int64_t> styleAnchor(std::int64_t row, std::int64_t column) const;
    const Reference::Local<SpreadStyleObject> alternateStyle(std::int64_t row) const;
    const SpreadStyleObject* alternateObject(std::int64_t row) const;
    CellContentSizeCacheLine* findContentSizeLine(std::int64_t row) const;
    CellContentSizeCacheLine& getCellContentSizeCacheEntry(std::int64_t row) const;
    const Primitive& valueAt(std::int64_t row, std::int64_t column) const;

    // Auto fill along one column (vertical) or one row: positions are 0-based along the line.
    struct FillLine {
        bool vertical;
        std::int64_t line;
        std::int64_t row(std::int64_t position) const { return vertical ? position : line; }
        std::int64_t column(std::int64_t position) const { return vertical ? line : position; }
    };
    SpreadRange getPasteRange(const SpreadRange& source, bool wholeRows, bool wholeColumns, const SpreadRange& target,
                              bool extend) const;
    // The same before it is cut to the sheet: it may reach past the last row and column.
    SpreadRange wantedPasteRange(const SpreadRange& source, bool wholeRows, bool wholeColumns,
                                 const SpreadRange& target, bool extend) const;
    // The rows (byRow) or columns from `first` to `last` (0-based, ascending) that hold something
    // a sort moves: a record of their own, or a cell made from `across1` to `across2` or at a key.
    std::vector<std::int64_t> heldLines(bool byRow, std::int64_t first, std::int64_t last, std::int64_t across1,
                                        std::int64_t across2, const SortKeys& keys) const;
    // What the root of a copy-buffer document would paste where.
    PasteRangeInfo pasteRangeInfo(const SpreadXmlElement& root, const SpreadRange& target, bool extend) const;
    // The bytes `make` fills handed to the writer object's "write"; Exchange_InvalidWriterObject,
    // before anything is made, when it has none (spread_sheet_xml.cpp).
    static void writeToObject(const Reference::Local<IJEXObject>& writer,
                              const std::function<void(QByteArray&)>& make);
    // The document's settings in the order they are written (spread_sheet_xml.cpp).
    struct XmlSetting;
    static const std::vector<XmlSetting>& xmlSettings();
    // The first enumerated setting of a sheet element (a header's as "rowHeader/autoText") that
    // holds a value the sheet does not accept, or empty.
    static QString refusedXmlSetting(const SpreadXmlElement& element);
    // The range body's groups of line records and of cells.
    void saveLinesToXml(QXmlStreamWriter& writer, QBuffer& buffer, bool rows, const SpreadRange& range,
                        XmlBody body) const;
    void saveCellsToXml(QXmlStreamWriter& writer, QBuffer& buffer, const SpreadRange& range, XmlBody body) const;
    static bool isXmlSettingName(QStringView name);
    // What a load of a document came to: false results are logged.
    enum class XmlLoad { Loaded, Failed, Refused, Reordered };
    // A document read into this sheet (a fresh one, made aside) of the size given at least. In
    // one pass, as the sheet writes its documents (settings, then the body): Reordered, for
    // the other pass, when the document is in another order. In two passes: the document read
    // without its body's records first, then the records.
    XmlLoad loadXmlInOnePass(const IJEXObject& owner, const SpreadRange& range, const QByteArray& bytes,
                             std::int64_t rows, std::int64_t columns);
    XmlLoad loadXmlInTwoPasses(const IJEXObject& owner, const SpreadRange& range, const QByteArray& bytes,
                               std::int64_t rows, std::int64_t columns);
    // The document element with every child but the body's groups, and of each group its first
    // default record; null (the stream failed) unless the whole document is well-formed.
    static SpreadXmlElement readXmlSkeleton(SpreadXmlStream& stream, SpreadXmlTree& tree);
    // The warning for a document refused for a setting (refusedXmlSetting's answer).
    static void warnRefusedXmlSetting(const QString& refused);
    static void warnCellsPastTheSize(const QString& setting);
    SpreadRange loadFromXmlNode(const IJEXObject& owner, const SpreadXmlElement& element, const SpreadRange& range,
                                bool unclipped, std::int64_t modify, std::int64_t rows, std::int64_t columns);
    // A load's steps before and after the body: the sheet cleared, sized and given the settings;
    // then its pictures and theme.
    // A whole document's load takes its size; a piece of one (a paste) only grows the sheet.
    void beginXmlLoad(const SpreadXmlElement& element, std::int64_t rows, std::int64_t columns,
                      bool documentSize = false);
    void endXmlLoad(const SpreadXmlElement& element);
    // The range body read group by group (spread_range_xml_load.h).
    class RangeXmlLoad;
    // A body whose groups' presence and default records come from the container of a
    // document's skeleton (readXmlSkeleton), and its records from a stream of the document
    // that stands inside its document element.
    SpreadRange loadRangeFromXmlStream(const IJEXObject& owner, const SpreadXmlElement& container,
                                       SpreadXmlStream& stream, const SpreadRange& source, const SpreadRange& target,
                                       bool unclipped, std::int64_t modify, const RowColumnCellIndices& skip);
    // The groups of such a body, streamed into a load made for them.
    void streamXmlBody(RangeXmlLoad& load, const SpreadXmlElement& container, SpreadXmlStream& stream);
    // Offsets (row, column) from the first corners of two blocks of rows x columns cells (0-based,
    // the second cut to the sheet), sorted and each once, of the positions where either block
    // holds a made cell or a line whose lock default is not the sheet's: elsewhere both read as
    // the same fresh cell, so a copy, move or swap between them changes nothing there.
    using BlockOffset = std::pair<std::int64_t, std::int64_t>;
    std::vector<BlockOffset> heldOffsets(std::int64_t top, std::int64_t left, std::int64_t dTop, std::int64_t dLeft,
                                         std::int64_t rows, std::int64_t columns) const;
    // The content put at a position, which is made only when the content differs from what the
    // position reads as unmade. With keepReferring the position keeps the cells that refer to
    // it (a copy lands), else it takes the content's (a cell moves).
    void placeCell(std::int64_t row, std::int64_t column, SpreadCell&& content, bool keepReferring);
    // Whether a position of the area that was never made can still have a cell type of its
    // lines', the sheet's or a merge's anchor's style.
    bool unmadeCellsMayBeTyped(const SpreadRange& area) const;
    // Moving or swapping a block; false when refused.
    bool relocateBlock(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right,
                       std::int64_t dTop, std::int64_t dLeft, bool swap, std::int64_t push,
                       std::set<SpreadIndex>* recalculate);
    // Whole lines moved, swapped or copied: the block of cells, then the lines and header spans.
    bool clearLines(bool rows, std::int64_t first, std::int64_t last, std::int64_t element,
                    const RowColumnCellIndices& keep, std::int64_t push);
    // One cell of a cleared line: its value emptied, or a fresh cell with the line's lock.
    void clearLineCell(std::int64_t row, std::int64_t column, bool valuesOnly, bool lock);
    bool relocateLines(bool rows, std::int64_t first, std::int64_t last, std::int64_t destination, int how,
                       std::set<SpreadIndex>* recalculate, std::int64_t push);
    AutoFillType detectAutoFillType(const FillLine& segment, std::int64_t first, std::int64_t last) const;
    void autoFillSegment(ActorContext& context, const IJEXObject& owner, const FillLine& segment, bool forceRepeat,
                         bool copyStyles, std::int64_t sourceFirst, std::int64_t sourceLast, std::int64_t fillFirst,
                         std::int64_t fillLast, const std::set<SpreadIndex>& skip);
    void autoFillSegmentByRepeat(ActorContext& context, const IJEXObject& owner, bool copyValues, bool copyStyles,
                                 const FillLine& segment, std::int64_t sourceFirst, std::int64_t sourceLast,
                                 std::int64_t fillFirst, std::int64_t fillLast, const std::set<SpreadIndex>& skip);
    void autoFillSegmentValueByPermutation(const FillLine& segment, std::int64_t sourceFirst, std::int64_t sourceLast,
                                           std::int64_t fillFirst, std::int64_t fillLast);
    void autoFillLinesByRepeat(const IJEXObject& owner, SpreadLines& lines, std::int64_t sourceFirst,
                               std::int64_t sourceLast, std::int64_t fillFirst, std::int64_t fillLast,
                               const std::unordered_set<std::int64_t>& skip);
    void autoFillMerge(const SpreadRange& source, const SpreadRange& fill);
    // The header spans inside lines first..last (1-based) repeated from line `from` up to `to`.
    static void autoFillHeaderMerge(std::int64_t first, std::int64_t last, std::int64_t from, std::int64_t to,
                                    SpreadHeaderMerge& spans);

    SpreadLines mRows;
    SpreadLines mColumns;
    std::map<std::int64_t, CellRow> mCells;
    static constexpr std::size_t kRowPageBits = 8;
    static constexpr std::size_t kRowPageMask = (std::size_t(1) << kRowPageBits) - 1;
    using RowPage = std::array<const CellRow*, std::size_t(1) << kRowPageBits>;
    // The index entry of `row`, its page made when missing.
    const CellRow*& rowIndexEntry(std::int64_t row) const;
    mutable std::vector<std::unique_ptr<RowPage>> mRowPages;
    SpreadRangeArray mSelectedRanges;
    SpreadIndex mActiveCellIndex;
    SpreadMerge mMerges;
    std::int64_t mMaxRows = 0;
    std::int64_t mMaxColumns = 0;
    bool mDefaultLock = false;
    SpreadHeader mColumnHeader{constants::AUTOTEXT_LETTERS};
    SpreadHeader mRowHeader{constants::AUTOTEXT_NUMBER};
    SpreadStyleObject::CStrongRef mDefaultStyle;
    SpreadStyleObject::CStrongRef mEvenRowStyle;
    SpreadStyleObject::CStrongRef mOddRowStyle;
#define JEX_SPREAD_SETTING_FIELD(type, name, setter, fallback) type m_##name = fallback;
    JEX_SPREAD_SHEET_SETTINGS(JEX_SPREAD_SETTING_FIELD)
#undef JEX_SPREAD_SETTING_FIELD
    QHash<std::int64_t, QPixmap> mImages;
    // Caches that const readers fill.
    mutable SpreadCellStyleCache mStyleCache{CACHE_LIMIT};
    mutable SizeList mSizeCache;
    mutable std::unordered_map<std::int64_t, SizeList::iterator> mSizeIndex;
    mutable std::int64_t mSizeCacheCount = 0;
    mutable std::vector<SpreadRange> mAutoMergeCache;
    QByteArray mTheme;
    SpreadUndoBuffer mUndoBuffer;
    SpreadFormulaPool mFormulaPool;
    mutable std::uint64_t mDependencyWalks = 0;
    // Set once a formula of the sheet has had a wide reference: only then do the walks look
    // for such formulas.
    bool mHasWideReferences = false;
};

} // namespace jex::objects::spread
