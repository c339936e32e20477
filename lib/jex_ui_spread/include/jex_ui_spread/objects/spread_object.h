#pragma once

// The script class "JEX::Common::Spread::Spread": the sheet control scripts place on forms. It
// owns its sheet by value and the view that shows it (with the view's model and cell painter).
// Members never change the view directly: they raise refresh flags, and the object's next sync
// pass applies each raised kind of refresh once, in a fixed order.

#include <jex_ui_spread/extras/spread_index.h>
#include <jex_ui_spread/extras/spread_recalc_queue.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include <jex_ui/objects/focus_object.h>

#include <jexrt/interfaces/excel_interface.h>
#include <jexrt/interfaces/table_interface.h>

#include <QColor>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QHeaderView;
class QItemSelectionRange;
class QSize;

namespace jex::objects::spread {

class JEXSpreadDelegate;
class SpreadFormulaCache;
class SpreadReferenceFunctions;
class JEXSpreadModel;
class JEXSpreadView;
class JEXSpreadHeaderView;
class JEXSpreadViewBase;
class SpreadCellObject;
class SpreadErrorObject;
class SpreadColumnObject;
class SpreadRangeObject;
class SpreadRowObject;

class SpreadObject : public ui::FocusObject,
                     public SpreadWorksheetFunction,
                     public IJEXTableObject,
                     public IJEXExcelImportable,
                     public IJEXExcelExportable {
public:
    // The view shown for the object: the main pane with its frozen bands.
    using View = JEXSpreadView;

    static constexpr std::int64_t kColumnHeaderMinimumHeight = 25;
    static constexpr std::int64_t kRowHeaderMinimumWidth = 29;
    // The empty area's style text when the object has no background of its own.
    static const QString& emptyAreaStyle();

    SpreadObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // --- the parts ---
    QWidget* widget() const override;
    View* view() const { return mView; }
    JEXSpreadModel* model() const { return mModel; }
    JEXSpreadDelegate* delegate() const { return mDelegate; }
    SpreadSheet& sheet() { return mSheet; }
    const SpreadSheet& sheet() const { return mSheet; }
    SpreadObject& spread() override { return *this; }
    const SpreadObject& spread() const override { return *this; }
    ScaleFactor totalGeometryScale() const override;
    double totalFontScale() const override;

    double horizontalScale() const { return mHorizontalScale; }
    double verticalScale() const { return mVerticalScale; }
    double fontScale() const { return mFontScale; }
    std::int64_t cursorColor() const { return mCursorColor; }
    void setCursorColor(std::int64_t color);
    const SpreadIndex& updatingCellIndex() const { return mUpdatingCellIndex; }
    const SpreadIndex& topLeftCellIndex() const { return mTopLeftCellIndex; }
    bool isResizing() const { return mResizing; }

    // --- refresh requests: each raises its flag and queues the object for the next sync pass
    // when the flag was clear; the two header requests queue it every time.
    void regSyncUpdate();
    void regSyncUpdateMaxRows();
    void regSyncUpdateMaxColumns();
    void regSyncUpdateRowHeight();
    void regSyncUpdateColumnWidth();
    void regSyncUpdateRowHeader();
    void regSyncUpdateColumnHeader();
    // Counts, sizes and headers of both directions.
    void regSyncUpdateLines();
    void regSyncUpdateGeometry();
    // Also the full refresh.
    void regSyncMerge();
    void regSyncTopLeftChangeEvent();
    bool isSyncingRegistered() const;
    // The pass itself, also run directly by operations that need the view current now.
    void onSyncingMain();
    // The deferred refresh at once: up to two passes, the second for what the first requested.
    void doSync();

    // --- headers and line sizes
    // Minimum and maximum width of every row header: w, or the minimum and 9999 for 0, scaled.
    void setRowHeaderWidth(std::int64_t width);
    void setColumnHeaderHeight(std::int64_t height);
    void setRowHeaderFont(const QFont& font);
    void setColumnHeaderFont(const QFont& font);
    // The fixed width of the main row header: its minimum when minimum and maximum agree, else 0.
    std::int64_t rowHeaderWidth() const;
    // The fixed height of the main column header, as rowHeaderWidth.
    std::int64_t columnHeaderHeight() const;
    // Line sizes from the sheet into the view, 0-based and inclusive; -1 for all.
    void updateRowHeight(std::int64_t first, std::int64_t last);
    void updateColumnWidth(std::int64_t first, std::int64_t last);
    void updateColumnHeaderSortIndicator();
    // The fill handle is offered in the normal mode with a framed selection only.
    void updateAllowAutoFill();
    // Empties the undo history and drops every cell's cached merges, styles and sizes.
    void undoClear();

    // --- the row header's user operations (0-based sections)
    // A finished resize of a row by the user: the row, or every selected whole row when the
    // resized one is among them, within the rows the view can show; "RowHeightChange" once per
    // block of adjacent rows.
    void rowResizeCompleted(std::int64_t section, std::int64_t height);
    // A row header section changed size: the first change of a mouse drag opens the undo step
    // with the row's height from before the drag.
    void rowResized(std::int64_t section, std::int64_t oldSize);
    // The column header's counterparts: the dragged column, or every selected whole column when
    // it is among them (not in a row mode), within the columns the view can show;
    // "ColumnWidthChange" once per block of adjacent columns.
    void columnResizeCompleted(std::int64_t section, std::int64_t width);
    void columnResized(std::int64_t section, std::int64_t oldSize);
    // A double click on a column header's border fits the column to its content as one undo step.
    void columnHeaderHandleDoubleClicked(std::int64_t column);
    // A row dragged from one visual position to another: "BeforeRowMove" (a true answer keeps
    // the sheet), the move with the active cell and the selection, "AfterRowMove".
    void rowHeaderSectionMoved(std::int64_t section, std::int64_t from, std::int64_t to);
    // The active cell and the selection follow a row (or column) dragged from `from` to `to`
    // (1-based); the selection is shown again when it changed (spread_object_line_move.cpp).
    void followMovedLine(bool rows, std::int64_t from, std::int64_t to);
    // The 0-based line at which moving row (or column) `from` to `to` would cut a merged area of
    // the cells or of the header band: `from` for the moved line, `to` for the lines it passes;
    // -1 when it cuts none.
    std::int64_t lineMoveCutMerge(bool rows, std::int64_t from, std::int64_t to) const;
    // A double click on a row header's border fits the row to its content as one undo step.
    void rowHeaderHandleDoubleClicked(std::int64_t row);
    // "OperationError" at the 0-based cell with the reason.
    void jexEditError(std::int64_t row, std::int64_t column, std::int64_t reason);
    // Tab and Backtab move the cursor when processTab asks; Delete clears the selection.
    bool performOnKeyDown(QKeyEvent* event, std::int64_t key, Qt::KeyboardModifiers mods) override;
    // Leaving the sheet leaves its active cell: "LeaveCell" and "AfterLeaveCell" to no cell.
    void performOnLostFocus(std::int64_t reason) override;
    // "RowHeightChange" for the 0-based rows.
    void jexRowHeightChanged(std::int64_t first, std::int64_t last, std::int64_t height);
    // "ColumnWidthChange" for the 0-based columns.
    void jexColumnWidthChanged(std::int64_t first, std::int64_t last, std::int64_t width);
    // Forgets a recorded sort (recording the indicator first when the push records).
    void clearLastSort(std::int64_t push);
    // The pixel size of the 0-based cell's content as the view lays it out, and with `overflow`
    // how far an overflowing text reaches past its own column (spread_object_auto_fit.cpp).
    void calculateCellContentSize(std::int64_t row, std::int64_t column, QSize& size,
                                  std::int64_t* overflow = nullptr) const;
    // One column (row) sized to its widest (tallest) content; a maximum of -1 means none.
    void autoFitColumnWidth(std::int64_t column, std::int64_t maxWidth, std::int64_t push);
    void autoFitRowHeight(std::int64_t row, std::int64_t maxHeight, std::int64_t push);

    // --- the column header's and the corner's user operations (0-based columns;
    // spread_object_column_header.cpp)
    // A click: "ColumnHeaderClicked", and with the sort action a sort by the column that
    // alternates ascending and descending between "BeforeUserSort" and "AfterUserSort".
    void columnHeaderClicked(std::int64_t column);
    void columnHeaderDoubleClicked(std::int64_t column);
    // A column dragged from one visual position to another: "BeforeColumnMove" (a true answer
    // keeps the sheet), the move as one undo step with the indicator, active cell and selection,
    // "AfterColumnMove".
    void columnHeaderSectionMoved(std::int64_t section, std::int64_t from, std::int64_t to);
    // "CornerClicked", then everything the operation mode can select.
    void cornerClicked();
    void cornerDoubleClicked();
    // A block (1-based) merged or unmerged for a range object; false when the sheet refuses
    // (spread_object_merge.cpp).
    bool merge(const SpreadRange& range);
    bool unMerge(const SpreadRange& range);
    // One step of the user's edit history taken back or done again; nothing on an empty side.
    void undo();
    void redo();

    // --- the objects through which scripts address a block, a cell, columns or rows: each new
    // one is bound to this object and covers the whole sheet until its caller sets its range
    // (spread_object_ranges.cpp)
    Reference::Local<SpreadRangeObject> createRange() const;
    Reference::Local<SpreadCellObject> createRangeCell() const;
    Reference::Local<SpreadColumnObject> createRangeColumn() const;
    Reference::Local<SpreadRowObject> createRangeRow() const;
    // The first (or last) cell of the block (1-based) in reading order at which input can start,
    // on visible lines only; void for none (spread_object_lookup.cpp).
    Variant validCell(const SpreadRange& block, bool fromTheEnd) const;
    // The cell's own style object (0-based), made with the cell when it has none; null outside.
    Reference::Local<SpreadStyleObject> style(std::int64_t row, std::int64_t column);
    // The cells' style objects brought in line with their cell types, then a refresh; a row or
    // column of -1, like a range's whole lines, counts to the sheet's ends
    // (spread_object_cell_type.cpp).
    void updateCellType(std::int64_t row, std::int64_t column);
    void updateCellType(const SpreadRange& range);
    // A style setter's common part: a clone of the style held by this object, or none.
    SpreadStyleObject::CStrongRef heldClone(const Reference::Local<SpreadStyleObject>& style) const;
    // A new empty style object that this object holds.
    SpreadStyleObject::CStrongRef heldEmptyStyle() const;
    // Ends an in-cell edit whose cell has become locked while the sheet is protected.
    void checkEditLocked();
    // The event named (empty: none) for a check box or button cell (0-based).
    void jexButtonEvent(const symbol_t& name, std::int64_t row, std::int64_t column, const Primitive& buttonDown);
    // The shapes of stored bounds, whatever the sheet's size: a block (every bound above 0), one
    // cell (the first corner above 0, the last at most 0), whole rows or whole columns.
    static bool isValidRange(const SpreadRange& r);
    static bool isValidRangeCell(const SpreadRange& r);
    static bool isValidRangeRow(const SpreadRange& r);
    static bool isValidRangeColumn(const SpreadRange& r);
    // Copies of columns, rows or a block (0-based, inclusive) to another place of the sheet: false,
    // changing nothing, for bounds outside the sheet or a copy the sheet refuses. The copied
    // cells' and lines' styles become this object's own, and the target is queued for
    // recalculation (spread_object_copies.cpp).
    bool copyColumns(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    bool copyRows(std::int64_t first, std::int64_t last, std::int64_t destination, std::int64_t push);
    bool copyRange(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right, std::int64_t dTop,
                   std::int64_t dLeft, std::int64_t push);

    // --- the clipboard (spread_object_clipboard.cpp): the given selection copied as text and as
    // the sheet's copy buffer, cut, or pasted (the copy buffer preferred). A user's refusal is
    // "OperationError", a script's an exception; the user's changes raise "Change".
    bool clipboardCopy(const SpreadRangeArray& ranges, bool byUser);
    void clipboardCut(const SpreadRangeArray& ranges, std::int64_t element, bool byUser, std::int64_t push);
    void clipboardPaste(const SpreadRangeArray& ranges, std::int64_t options, std::int64_t element, bool byUser,
                        std::int64_t push);
    static bool checkCellModifyElement(std::int64_t element);
    static std::int64_t convertPasteModeToCellModifyElement(std::int64_t mode);
    // MODIFY_DEFAULT becomes the paste mode's element; other elements stay.
    std::int64_t resolveCellModifyElement(std::int64_t element) const;
    static bool hasCopyBufferInClipboard();
    Variant fncClipboardCopy(std::vector<Variant>&& args);
    Variant fncClipboardCut(std::vector<Variant>&& args);
    Variant fncClipboardPaste(std::vector<Variant>&& args);
    // --- delimited text in and out of the whole sheet (spread_object_text.cpp)
    Variant fncLoadText(std::vector<Variant>&& args);
    Variant fncSaveText(std::vector<Variant>&& args);
    // --- script methods making Column objects and copying lines and blocks
    // (spread_object_copy_methods.cpp)
    Variant fncColumns(std::vector<Variant>&& args);
    Variant fncCopyColumns(std::vector<Variant>&& args);
    Variant fncCopyRows(std::vector<Variant>&& args);
    Variant fncCopyRange(std::vector<Variant>&& args);
    // --- script methods deleting columns or rows (spread_object_delete_lines.cpp)
    Variant fncDeleteColumns(std::vector<Variant>&& args);
    Variant fncDeleteRows(std::vector<Variant>&& args);
    // Merges many areas given relative to a base cell (spread_object_bulk_merge.cpp).
    Variant fncBulkMerge(std::vector<Variant>&& args);
    // --- script methods on the selection (spread_object_selection_methods.cpp)
    Variant fncAddSelection(std::vector<Variant>&& args);
    Variant fncClearSelection(std::vector<Variant>&& args);

    // --- formulas and their recalculation (spread_object_formula.cpp); 0-based row and column
    // Stores typed or assigned input: a formula, an error name, rich text or a value. True when
    // the change was reported by "Change".
    bool setFormulaOrValue(std::int64_t row, std::int64_t column, const Primitive& value, bool recordEditChange,
                           std::int64_t pushType, bool convertText);
    // Sets (empty text: removes) a formula; one that does not parse is reported by
    // "OperationError" or, without reportInvalid, raised after it was stored.
    bool setFormula(std::int64_t row, std::int64_t column, const string_t& text, bool reportInvalid);
    // Evaluates the cell's formula now; true when its formula ran. With an error given the
    // formula is not run and its cell takes that error (a circle's cells do), as a refused
    // formula's cell takes the refusal's.
    bool updateFormulaValue(std::int64_t row, std::int64_t column, bool notify,
                            constants::ErrorType forced = constants::ERROR_NONE);
    // Queue cells for the next recalculation run; only with force while autoCalc is off.
    void updateDependency(std::int64_t row, std::int64_t column, bool force);
    void updateDependency(const SpreadRange& range, bool force);
    void updateDependency(const std::set<SpreadIndex>& cells, bool force);
    // Queues one cell (1-based) that computes or feeds a formula.
    void updateDependencyStore(const SpreadIndex& index);
    // The next sync pass runs the queue.
    void registerRecalculation();
    // Whether a made cell computes a formula or feeds one it names.
    bool feedsRecalculation(const SpreadCell& cell) const;
    // Runs the queue along the dependencies.
    void updateDependencyExec();
    // Runs the queue now rather than at the next sync pass, so that a script that loaded or
    // asked for a recalculation reads the formulas' values at once.
    void calculateNow();
    // The "Change" events of the cells a pass changed, in the order they were evaluated.
    void raisePassChanges();
    // One cell's (1-based) "Change", sent now.
    void raiseCellChange(const SpreadIndex& index);
    const SpreadRecalcQueue& recalcQueue() const { return mRecalcQueue; }
    const SpreadFormulaCache& formulaCache() const { return *mFormulaCache; }
    // A new error value object of the type.
    Variant spreadError(constants::ErrorType type) const { return spreadError(context(), type); }
    // The worksheet error a formula's failure stands for: the type it carries, else #FUNCTION!.
    static constants::ErrorType formulaFailureType(const jex_exception& failure);
    static Variant spreadError(ActorContext& context, constants::ErrorType type);
    // Text with a tag that reads as an XML document.
    static bool isHtml(const QString& text);

    // --- the whole sheet exchanged and its pictures (spread_object_exchange.cpp)
    // Everything that depends on the sheet brought up to date after its content was replaced:
    // formulas queued, caches dropped, the view's settings, lines, selection and active cell.
    void updateAll();
    Variant fncLoad(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args);
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;
    Variant fncSetImage(std::vector<Variant>&& args);
    Variant fncResetImage(std::vector<Variant>&& args);
    // A script's editor widget placed over the active cell and the selection
    // (spread_object_custom_editor.cpp).
    Variant fncSetEditor(std::vector<Variant>&& args);

    // --- the script methods that translated formulas call (spread_object_evaluation.cpp)
    Variant fncCell(std::vector<Variant>&& args);
    Variant fncCellRange(std::vector<Variant>&& args);
    Variant fncCellValue(std::vector<Variant>&& args);
    // toExcelNumber of cellValue in one call: a formula's arithmetic operand that is a cell.
    Variant fncCellNumber(std::vector<Variant>&& args);
    Variant fncCellError(std::vector<Variant>&& args);
    Variant fncCellRangeAdd(std::vector<Variant>&& args);
    Variant fncCellRangeAnd(std::vector<Variant>&& args);
    Variant fncCellEqual(std::vector<Variant>&& args);
    Variant fncCellInequal(std::vector<Variant>&& args);
    // Blocks of values of array formulas (spread_object_array_formula.cpp): an operator over
    // blocks element by element (its text, then one operand or two), IF over blocks, and the
    // element of the formula's value at a cell's place in its block.
    Variant fncCellArrayOperation(std::vector<Variant>&& args);
    Variant fncCellArrayIf(std::vector<Variant>&& args);
    Variant fncCellArrayElement(std::vector<Variant>&& args);
    Variant fncAddReferenceWorksheetFunction(std::vector<Variant>&& args);
    Variant fncReCalc(std::vector<Variant>&& args);
    Variant fncUpdate(std::vector<Variant>&& args);
    static Variant fncToExcelNumber(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncToExcelString(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncCellCondition(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncToDate(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncIsFormulaValid(ActorContext& context, std::vector<Variant>&& args);

    // --- operation-mode tests of the current mode
    bool operationModeAllowEdit() const;
    bool operationModeAllowNoSelection() const;
    bool operationModeAllowSelection() const;
    bool operationModeAllowSelectionMultiple() const;
    bool operationModeRowSelection() const;
    bool operationModeRowSelectionSingle() const;
    bool operationModeRowSelectionMultiple() const;
    bool operationModeRowSelectionExtended() const;
    bool operationModeColumnSelection() const;

    // --- the table interface: the whole sheet
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override;
    std::int64_t getRows() const override;
    std::int64_t getColumns() const override;
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;
    bool getCellValue(std::int64_t row, std::int64_t column, string_t& value) const override;
    // --- the table forms over a range, offsets 0-based inside it (spread_object_table.cpp); the
    // range's own table and appendRow reach the sheet through these
    void initialize(const SpreadRange& range, std::int64_t rows, std::int64_t columns);
    void setCell(const SpreadRange& range, std::int64_t row, std::int64_t column, const string_t& text);
    // One row more for whole rows or the whole sheet: its 0-based index; -1 for a block of cells.
    std::int64_t appendRow(const SpreadRange& range);
    std::int64_t getRows(const SpreadRange& range) const;
    std::int64_t getColumns(const SpreadRange& range) const;
    // The title of the range's column at the offset; empty, or ignored, outside the sheet.
    string_t getColumnName(const SpreadRange& range, std::int64_t column) const;
    void setColumnName(const SpreadRange& range, std::int64_t column, const string_t& name);
    // The display text (a number's stored value for `storedNumbers`); false and empty outside
    // the range.
    bool getCell(const SpreadRange& range, std::int64_t row, std::int64_t column, string_t& text,
                 bool storedNumbers = false) const;
    // --- the Excel interfaces (spread_object_excel.cpp)
    void importFromExcel(const IJEXExcelSheetObject& sheet) override;
    void exportToExcel(IJEXExcelSheetObject& sheet) const override;
    // The whole sheet and its settings replaced by the worksheet; a load that fails keeps the
    // sheet as it was.
    void loadExcel(const IJEXExcelSheetObject& sheet);
    void saveExcel(IJEXExcelSheetObject& sheet) const;

    // --- accessors of the script properties (the bindings call these) ---
    virtual void onScaleChanged();
    virtual void performOnShow();
    virtual void performOnHide() {}
    // Shows, hides and styles one header view from the sheet's header settings.
    virtual void updateRowColumnHeader(QHeaderView* header, const SpreadHeader& settings, bool rowHeader);
    virtual void setActiveCellIndex(const SpreadIndex& index);

    virtual Variant activeCell() const;
    virtual void setActiveCell(const Variant& value);
    virtual std::int64_t activeCellHighlightStyle() const { return mSheet.activeCellHighlightStyle(); }
    virtual void setActiveCellHighlightStyle(std::int64_t value);
    virtual bool allowColumnMove() const { return mSheet.allowColumnMove(); }
    virtual void setAllowColumnMove(bool value);
    virtual bool allowRowMove() const { return mSheet.allowRowMove(); }
    virtual void setAllowRowMove(bool value);
    virtual bool arrowsExitEditMode() const { return mSheet.arrowsExitEditMode(); }
    virtual void setArrowsExitEditMode(bool value);
    virtual std::int64_t backColorStyle() const { return mSheet.backColorStyle(); }
    virtual void setBackColorStyle(std::int64_t value);
    virtual std::int64_t comboBoxArrowsExitEditMode() const { return mSheet.comboBoxArrowsExitEditMode(); }
    virtual void setComboBoxArrowsExitEditMode(std::int64_t value);
    virtual bool copyable() const;
    virtual void setCopyable(bool value);
    virtual bool changeMade() const { return mSheet.changeMade(); }
    virtual void setChangeMade(bool value, bool notify);
    virtual Variant columnHeader() const;
    virtual void setColumnHeader(const Variant& value);
    virtual std::int64_t columnHeaderClickAction() const { return mSheet.columnHeaderClickAction(); }
    virtual void setColumnHeaderClickAction(std::int64_t value);
    virtual std::int64_t cornerClickAction() const { return mSheet.cornerClickAction(); }
    virtual void setCornerClickAction(std::int64_t value);
    virtual bool defaultLock() const { return mSheet.defaultLock(); }
    virtual void setDefaultLock(bool value);
    virtual Reference::Local<SpreadStyleObject> defaultStyle() const { return mSheet.defaultStyle(); }
    virtual void setDefaultStyle(const Reference::Local<SpreadStyleObject>& style);
    virtual std::int64_t dragEnabled() const { return mSheet.dragEnabled(); }
    virtual void setDragEnabled(std::int64_t value);
    virtual std::int64_t editEnterAction() const { return mSheet.editEnterAction(); }
    virtual void setEditEnterAction(std::int64_t value);
    virtual std::int64_t selectedStartPosition() const;
    virtual string_t selectedText() const;
    virtual void setSelectedText(const string_t& text);
    // Whether the view's cell editor is open.
    virtual bool editMode() const;
    // Commits an open in-cell editor's text into its cell and closes it; nothing without one.
    void editEnd();
    // Whether the button (combo box) of a cell at the 0-based position shows, by buttonDrawMode.
    bool drawButton(std::int64_t row, std::int64_t column) const { return mSheet.drawButton(row, column); }
    bool drawComboBox(std::int64_t row, std::int64_t column) const { return mSheet.drawComboBox(row, column); }
    // The sheet's walks over positions (1-based), rows and columns.
    void each(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
        mSheet.each(range, fn);
    }
    void each(const SpreadRangeArray& ranges, const std::function<void(const SpreadIndex&)>& fn) const {
        mSheet.each(ranges, fn);
    }
    void eachColumn(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
        mSheet.eachColumn(range, fn);
    }
    void eachRow(const SpreadRange& range, const std::function<void(const SpreadIndex&)>& fn) const {
        mSheet.eachRow(range, fn);
    }
    virtual void setEditMode(bool value);
    virtual bool editModePermanent() const { return mSheet.editModePermanent(); }
    virtual void setEditModePermanent(bool value);
    virtual bool editModeReplace() const { return mSheet.editModeReplace(); }
    virtual void setEditModeReplace(bool value);
    virtual Reference::Local<SpreadStyleObject> evenRowStyle() const { return mSheet.evenRowStyle(); }
    virtual void setEvenRowStyle(const Reference::Local<SpreadStyleObject>& style);
    virtual bool showHorizontalGrid() const { return mSheet.showHorizontalGrid(); }
    virtual void setShowHorizontalGrid(bool value);
    virtual bool showVerticalGrid() const { return mSheet.showVerticalGrid(); }
    virtual void setShowVerticalGrid(bool value);
    virtual std::int64_t lockColumns() const { return mSheet.lockColumns(); }
    virtual void setLockColumns(std::int64_t value);
    virtual std::int64_t lockRows() const { return mSheet.lockRows(); }
    virtual void setLockRows(std::int64_t value);
    virtual std::int64_t maxColumns() const { return mSheet.maxColumns(); }
    virtual void setMaxColumns(std::int64_t value);
    virtual std::int64_t maxRows() const { return mSheet.maxRows(); }
    virtual void setMaxRows(std::int64_t value);
    virtual std::int64_t maxTwoDigitYear() const { return mSheet.maxTwoDigitYear(); }
    virtual void setMaxTwoDigitYear(std::int64_t value);
    virtual bool moveActiveOnFocus() const { return mSheet.moveActiveOnFocus(); }
    virtual void setMoveActiveOnFocus(bool value);
    virtual Reference::Local<SpreadStyleObject> oddRowStyle() const { return mSheet.oddRowStyle(); }
    virtual void setOddRowStyle(const Reference::Local<SpreadStyleObject>& style);
    virtual std::int64_t operationMode() const { return mSheet.operationMode(); }
    virtual void setOperationMode(std::int64_t value);
    virtual std::int64_t pasteMode() const { return mSheet.pasteMode(); }
    virtual void setPasteMode(std::int64_t value);
    virtual std::int64_t processTab() const { return mSheet.processTab(); }
    virtual void setProcessTab(std::int64_t value);
    virtual bool protect() const { return mSheet.protect(); }
    virtual void setProtect(bool value);
    virtual std::int64_t referenceStyle() const { return mSheet.referenceStyle(); }
    virtual void setReferenceStyle(std::int64_t value);
    virtual Variant rowHeader() const;
    virtual void setRowHeader(const Variant& value);
    virtual std::int64_t rowHeaderClickAction() const { return mSheet.rowHeaderClickAction(); }
    virtual void setRowHeaderClickAction(std::int64_t value);
    virtual QColor selectedBgColor() const { return mSheet.selectedBgColor(); }
    virtual void setSelectedBgColor(const QColor& value);
    virtual QColor selectedFgColor() const { return mSheet.selectedFgColor(); }
    virtual void setSelectedFgColor(const QColor& value);
    virtual Variant selection() const;
    virtual std::int64_t showSelection() const { return mSheet.showSelection(); }
    virtual void setShowSelection(std::int64_t value);
    virtual std::int64_t selfDropEventPolicy() const { return mSheet.selfDropEventPolicy(); }
    virtual void setSelfDropEventPolicy(std::int64_t value);
    // The sorted column, 0-based, -1 for none.
    virtual std::int64_t lastSortIndex() const { return mSheet.lastSortIndex(); }
    virtual void setLastSortIndex(std::int64_t value);
    virtual std::int64_t lastSortOrder() const { return mSheet.lastSortOrder(); }
    virtual void setLastSortOrder(std::int64_t value);
    virtual std::int64_t processDelete() const { return mSheet.processDelete(); }
    virtual void setProcessDelete(std::int64_t value);
    virtual bool allowUserFormulas() const { return mSheet.allowUserFormulas(); }
    virtual void setAllowUserFormulas(bool value);
    virtual bool autoCalc() const { return mSheet.autoCalc(); }
    virtual void setAutoCalc(bool value);
    virtual std::int64_t buttonDrawMode() const { return mSheet.buttonDrawMode(); }
    virtual void setButtonDrawMode(std::int64_t value);
    virtual double scale() const { return mSheet.scale(); }
    virtual void setScale(double value);
    virtual std::int64_t defaultRowHeight() const { return mSheet.defaultRowHeight(); }
    virtual void setDefaultRowHeight(std::int64_t value);
    virtual std::int64_t defaultColumnWidth() const { return mSheet.defaultColumnWidth(); }
    virtual void setDefaultColumnWidth(std::int64_t value);
    virtual QColor editBgColor() const { return mSheet.editBgColor(); }
    virtual void setEditBgColor(const QColor& value);
    virtual QColor editFgColor() const { return mSheet.editFgColor(); }
    virtual void setEditFgColor(const QColor& value);
    virtual Variant selectedRows() const;
    virtual std::int64_t selectedRowIndex() const;
    virtual void setSelectedRowIndex(std::int64_t row);
    virtual bool redrawOnScroll() const { return mSheet.redrawOnScroll(); }
    virtual void setRedrawOnScroll(bool value);

    // Shows the stored selection in the view and, with `reread`, stores what the view then holds
    // under the operation mode's rules.
    void updateSelectionToWidget(bool reread);
    // Stores the ranges as the selection, moves the active cell into them and shows them.
    void setSelectedRanges(const SpreadRangeArray& ranges);
    // The selected state of whole rows, in the row modes only (spread_object_row_selection.cpp).
    bool rangeSelected(const SpreadRange& range) const;
    void setRangeSelected(const SpreadRange& range, bool selected);
    // The sheet's active cell becomes the view's current cell without cell-move events
    // (spread_object_active_cell.cpp).
    void updateActiveToWidget();
    // The view's current cell becomes the sheet's active cell; (-1, -1) for none.
    void updateActiveFromWidget();
    // The 1-based cell, widened to its merged block, becomes the active cell and, unless the
    // selection holds the block, the selection; cells outside the sheet are ignored.
    void activateCell(const SpreadIndex& index);
    // The active cell moved back into the sheet and onto its merged block's top-left cell.
    void checkActiveCellIsValid();
    // The selection reshaped to what the operation mode allows (spread_object_mode_selection.cpp).
    void checkOperationModeSelection();
    // Stores what the view selects as the sheet's selected ranges, under the operation mode's
    // rules; a selection the rules changed is shown again.
    void updateSelectionFromWidget();

    // --- script methods: geometry, lookup, insertion and moves (1-based arguments)
    Variant fncGetClientArea(std::vector<Variant>&& args);
    Variant fncIsHorizontalScrollBarVisible(std::vector<Variant>&& args);
    Variant fncIsVerticalScrollBarVisible(std::vector<Variant>&& args);
    // The sheet's own item scroll bars: lines scrolled, not pixels.
    Variant fncGetScrollPos(std::vector<Variant>&& args) const override;
    Variant fncSetScrollPos(std::vector<Variant>&& args) override;
    Variant fncGetLastDisplayedCell(std::vector<Variant>&& args);
    Variant fncGetFirstValidCell(std::vector<Variant>&& args);
    Variant fncGetLastValidCell(std::vector<Variant>&& args);
    Variant fncGetColumnFromID(std::vector<Variant>&& args);
    Variant fncGetRowFromID(std::vector<Variant>&& args);
    Variant fncGetUsedRange(std::vector<Variant>&& args);
    Variant fncRange(std::vector<Variant>&& args);
    Variant fncRows(std::vector<Variant>&& args);
    static Variant fncLetterToNumber(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncNumberToLetter(ActorContext& context, std::vector<Variant>&& args);
    Variant fncInsertColumns(std::vector<Variant>&& args);
    Variant fncInsertRows(std::vector<Variant>&& args);
    Variant fncMoveColumns(std::vector<Variant>&& args);
    Variant fncMoveRows(std::vector<Variant>&& args);
    Variant fncMoveRange(std::vector<Variant>&& args);
    Variant fncGetEditingText(std::vector<Variant>&& args);
    Variant fncSetEditingText(std::vector<Variant>&& args);
    Variant fncSetSelectPosition(std::vector<Variant>&& args);
    // --- script methods: sorting and swapping (spread_object_sort_swap.cpp)
    Variant fncSort(std::vector<Variant>&& args);
    Variant fncSwapColumns(std::vector<Variant>&& args);
    Variant fncSwapRange(std::vector<Variant>&& args);
    Variant fncSwapRows(std::vector<Variant>&& args);

    // --- overrides of the display object's setters
    void setBgColor(const QBrush& brush) override;
    void setInactiveBgColor(const QBrush& brush) override;
    // Up to 5 the display object's modes; above, bits 2/8 (horizontal always / as needed) and
    // 4/16 (vertical) of the sheet's own.
    void setScroll(ui::constants::ScrollBarType type) override;
    void setFont(const QFont& font) override;
    void setAcceptDrop(std::int64_t flags) override;
    // Drops (spread_object_drop.cpp): text, files and foreign objects as "Dropped" on the cell
    // under the cursor; a sheet's range checked, then moved or copied on its own sheet.
    void performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos) override;
    void sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                          Qt::MouseButtons buttons, const QPoint& pos, IJEXObject::EventArguments&& extra) override;
    // While a drag is over the sheet (spread_object_drag_move.cpp): the block a dragged range
    // would land on, or the line dragged lines would go before, on every pane; cleared on leave.
    void performOnDragMove(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                           Qt::MouseButtons buttons, const QPoint& pos) override;
    void performOnDragLeave() override;
    // A drag of the selected area (0-based), grabbed at the offsets: the map it carries, the
    // drag source filled with it, and the drag itself (spread_object_drag.cpp).
    LocalReference dragRangeMap(const QItemSelectionRange& area, const QPoint& offsetIndex, const QPoint& offsetVisual);
    LocalReference rangeDragSource(const QItemSelectionRange& area, const QPoint& offsetIndex,
                                   const QPoint& offsetVisual);
    void dragRangeStarted(const QItemSelectionRange& area, const QPoint& offsetIndex, const QPoint& offsetVisual);
    // Runs the filled drag source (a DragSource object) with the drop modes; unset, its own
    // drag loop. Tests set one that drops the payload without the platform's loop.
    std::function<void(IJEXObject& source, std::int64_t modes)> rangeDragRunner;

protected:
    void onInstancing() override;
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    // "AfterLeaveCell" from the last left cell to the 1-based cell, once per new cell; (-1, -1)
    // leaves the sheet (spread_object_active_cell.cpp).
    void postAfterLeaveCell(std::int64_t row, std::int64_t column);
    // The least row-header width and column-header height of a header without a fixed size,
    // unscaled; derived sheets with a look of their own change them.
    void setRowHeaderMinimumWidth(std::int64_t width);
    void setColumnHeaderMinimumHeight(std::int64_t height);

private:
    // After a copy: the target's cells, and its row or column lines, hold styles of their own.
    void takeCopiedStyles(const SpreadRange& target, bool rows, bool columns);
    // The shared work of deleteColumns and deleteRows.
    void deleteLines(bool rows, std::vector<Variant>&& args);
    // Drops the sort indicator when the sorted column lies in first..last (0-based).
    void clearSortInColumns(std::int64_t first, std::int64_t last);
    // The events and refreshes after a cut or paste changed the area.
    void reportClipboardChange(const SpreadRange& area, bool byUser, std::int64_t push);
    void afterAlternateStyleChange();
    // Opens the cell editor of the active cell (the first cell when there is none) as code does.
    void openActiveCellEditor();
    void closeCellEditor();
    // Every row (column) header of the view, and every pane.
    std::vector<QHeaderView*> rowHeaders() const;
    std::vector<QHeaderView*> columnHeaders() const;
    void connectView();
    void connectHeaders();
    // "Advance" from every pane's keys (spread_object_keys.cpp).
    void connectKeys();
    // Delete over the selected ranges as processDelete says; locked cells stop it whole.
    void deleteSelectedCells();
    // The view's mouse, block-selection and fill-handle reports become script events and edits
    // (spread_object_view_events.cpp).
    void connectViewEvents();
    void jexMouseEvent(const symbol_t& name, std::int64_t row, std::int64_t column, std::int64_t x, std::int64_t y,
                       bool shift, bool ctrl, bool alt);
    void jexBlockSelected();
    void autoFillStarted(const QItemSelectionRange& source, const QItemSelectionRange& target);
    // The in-cell editor's reports become script events (spread_object_edit_events.cpp).
    void connectEditEvents();
    bool jexBeforeEditMode(std::int64_t row, std::int64_t column, std::int64_t userAction);
    void jexEditErrorLocked(std::int64_t row, std::int64_t column);
    void jexEnterEditMode(std::int64_t row, std::int64_t column);
    void jexEditChanged(std::int64_t row, std::int64_t column);
    void jexLeaveEditMode(std::int64_t row, std::int64_t column);
    void jexListOpen(std::int64_t row, std::int64_t column);
    void jexListClose(std::int64_t row, std::int64_t column);
    // A click on the 0-based cell: check boxes and buttons tell the script (spread_object_cell_clicks.cpp).
    void clicked(std::int64_t row, std::int64_t column);
    void autoFitLine(bool rows, std::int64_t line, std::int64_t maximum, std::int64_t push);
    // A sheet's range dropped here; kind 0 rows, 1 columns, 2 a block (spread_object_drop.cpp).
    void dropRange(const Reference::Local<SpreadRangeObject>& area, const Reference::Local<SpreadObject>& source,
                   int kind, std::int64_t offsetX, std::int64_t offsetY, bool autoInsert, Qt::DropAction action,
                   Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos);
    // Self drops as one undo step (spread_object_self_drop.cpp); lines 1-based, places 0-based.
    void selfDropLines(bool rows, std::int64_t first, std::int64_t count, bool insert, bool copy,
                       std::int64_t destination, std::int64_t insertion);
    void selfDropRange(const SpreadRange& block, bool copy, std::int64_t destRow, std::int64_t destColumn);
    void finishSelfDrop(const SpreadRangeArray& changeArea, const std::set<SpreadIndex>& recalculate, bool block);
    void connectColumnHeaders();
    // The resize steps shared by both headers; `rows` picks the direction.
    void connectLineResize(JEXSpreadHeaderView* header, bool rows);
    void lineResized(bool rows, std::int64_t section);
    void lineResizeCompleted(bool rows, std::int64_t section, std::int64_t size);
    // The platform's Undo and Redo keys on the sheet (spread_object_undo.cpp).
    void connectUndoKeys();
    // The platform's Cut, Copy and Paste keys on the view (spread_object_clipboard_keys.cpp).
    void connectClipboardKeys();
    // Space on a check box or button cell (0-based) of the pane (spread_object_space_key.cpp).
    void connectSpaceKey();
    // The view's cell moves reach the sheet with "LeaveCell" and "AfterLeaveCell".
    void connectActiveCell();
    // The cell a key, click or drag moved to (0-based), for "SelectChange".
    void targetCellChanged(const QModelIndex& index);
    // "SelectChange" for the first stored range, when one is.
    void raiseSelectChange();
    void pushBySpace(JEXSpreadViewBase* pane, std::int64_t row, std::int64_t column);
    // The check box's or toggle button's next value, stored as the user's; returns it.
    Primitive pushCell(std::int64_t row, std::int64_t column);
    // The cell's style object of the class its cell type asks for (spread_object_cell_type.cpp).
    void fitCellStyleClass(std::int64_t row, std::int64_t column);
    void stepHistory(bool back);
    // The cell painter's copy of the object's font, scales, cursor colour, drop kinds and focus.
    void updateCellLook();
    void rowHeightChanged(int section);
    void columnWidthChanged(int section);
    void clearSyncFlags();
    // The shared work of the row and column forms.
    void updateLineSizes(bool rows, std::int64_t first, std::int64_t last);
    void setLineCount(bool rows, std::int64_t value);
    // The shared work of the script methods that insert or move rows (columns).
    void insertLines(bool rows, std::vector<Variant>&& args);
    void moveLines(bool rows, std::vector<Variant>&& args);
    // The block and destination of moveRange and swapRange (1-based row1, column1, row2,
    // column2, row, column): six integers, or a range text and a cell text; refused otherwise.
    static std::array<std::int64_t, 6> blockAndDestination(std::vector<Variant>&& args);
    // Before a load: an open editor committed into the sheet as it stands.
    void commitOpenEditor();
    // Once a load is sure to replace the sheet's content (what it reads was accepted): the undo
    // history and the recorded sort forgotten. A refused load keeps both.
    void beginReplacingContent();
    // Commits an open editor and empties the undo history before a sort or swap.
    void sortSwapPrologue();
    void afterMergeChange(const SpreadRange& range);
    // A new cell object for the 0-based cell; void for one outside the sheet's first lines.
    Variant cellObjectOrVoid(std::int64_t row, std::int64_t column) const;

    View* mView = nullptr;
    JEXSpreadModel* mModel = nullptr;
    JEXSpreadDelegate* mDelegate = nullptr;
    SpreadSheet mSheet;
    SpreadIndex mUpdatingCellIndex;
    // The error values of formulas' error literals, one a type, made on first use: a formula
    // that gives an error is evaluated without making an object each time.
    std::array<Reference::Strong<SpreadErrorObject>, constants::ERROR_UNSPT + 1> mFormulaErrors;
    SpreadIndex mTargetCellIndex;
    SpreadIndex mTopLeftCellIndex{1, 1};
    bool mEditChangeMade = false;
    bool mActiveCellEventsBlocked = false;
    // The stored selection is being shown: the view's change is not stored back.
    bool mShowingSelection = false;
    bool mEditChangedEventsBlocked = false;
    std::int64_t mAfterLeaveCellRow = -1;
    std::int64_t mAfterLeaveCellColumn = -1;
    bool mSyncUpdate = false;
    bool mSyncMaxRows = false;
    bool mSyncMaxColumns = false;
    bool mSyncRowHeight = false;
    bool mSyncColumnWidth = false;
    bool mSyncRowHeader = false;
    bool mSyncColumnHeader = false;
    bool mSyncGeometry = false;
    bool mSyncMerge = false;
    bool mSyncTopLeftChange = false;
    bool mSyncRecalc = false;
    // The view asked for its panes to be laid out again.
    bool mSyncLayout = false;
    SpreadRecalcQueue mRecalcQueue;
    // A run of the queue is under way: cells queued meanwhile wait for its further pass.
    bool mRecalcRunning = false;
    // A pass is evaluating: its changed cells (1-based, in evaluation order) are kept and their
    // "Change" events raised once every formula of the pass has its value, so that handlers
    // run between evaluations neither see half-computed cells nor make each formula look its
    // names up again. The list keeps its room from one pass to the next.
    bool mCollectingChanges = false;
    std::vector<SpreadIndex> mPassChanges;
    std::unique_ptr<SpreadFormulaCache> mFormulaCache;
    // The actor's functions that take cell references, for translating this sheet's formulas.
    const SpreadReferenceFunctions* mReferenceFunctions = nullptr;
    double mHorizontalScale = 1.0;
    double mVerticalScale = 1.0;
    double mFontScale = 1.0;
    bool mResizing = false;
    std::int64_t mColumnHeaderMinimumHeight = kColumnHeaderMinimumHeight;
    std::int64_t mRowHeaderMinimumWidth = kRowHeaderMinimumWidth;
    std::int64_t mCursorColor = 0;
    QPointer<QWidget> mCustomEditor;
    // The view's header base style.
    QString mHeaderBaseStyle;

    JEX_CORE_CLASS_GLUE(SpreadObject)
};

} // namespace jex::objects::spread
