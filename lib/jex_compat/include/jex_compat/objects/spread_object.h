#pragma once

// The previous generation's sheet, "JEX::Compatible::V51::Standard::SpreadBase", on the
// spreadsheet library's sheet: everything the library sheet does stays as it is; this class
// fills the sheet from a tree of row objects (its children) and their column objects, and adds
// the previous generation's cursor (current row "Value", current column "ColumnPosition",
// both 0-based), properties, methods and look. Structural changes of the tree cost one full
// update at the next synchronisation; single property changes update one cell or line.

#include <jex_compat/objects/spread_column_object.h>
#include <jex_compat/objects/spread_row_object.h>

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/class_glue.h>

#include <QMetaObject>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class Q_DECL_EXPORT SpreadObject : public spread::SpreadObject {
public:
    // Bits naming the properties a one-line or one-cell update applies.
    enum SetRowMode : std::int64_t { RowBgColor = 1, RowFgColor = 2, RowHeight = 4, RowTitle = 8, RowAll = 15 };
    enum SetCellMode : std::int64_t {
        CellBgColor = 1,
        CellFgColor = 2,
        CellFormat = 4,
        CellHorizontalAlign = 8,
        CellValue = 16,
        CellVerticalAlign = 32,
        CellAll = 63
    };
    enum SetColumnMode : std::int64_t { ColumnTitle = 1, ColumnVisible = 2, ColumnWidth = 4, ColumnAll = 7 };

    SpreadObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // --- the compatibility properties (spread_object_appearance.cpp)
    std::int64_t compatColumnPosition();
    std::int64_t compatCursorColor() const { return mCursorColor; }
    std::int64_t compatHScroll() const { return mHScroll; }
    std::int64_t compatHorizontalAlign() const { return mHorizontalAlign; }
    std::int64_t compatLabelBgColor() const { return mLabelBgColor; }
    std::int64_t compatLabelColor() const { return mLabelColor; }
    std::int64_t compatLockColumns() const { return mLockColumns; }
    std::int64_t compatNumberBgColor() const { return mNumberBgColor; }
    std::int64_t compatNumberColor() const { return mNumberColor; }
    std::int64_t compatRowLabelMode() const { return mRowLabelMode; }
    std::int64_t compatRowLabelWidth() const { return mRowLabelWidth; }
    std::int64_t compatSelectionMode() const { return mSelectionMode; }
    std::int64_t compatVScroll() const { return mVScroll; }
    std::int64_t compatValue() const { return mValue; }
    // "Value" as scripts see it: before the first synchronisation the row written last.
    std::int64_t scriptValue() const;
    void setScriptValue(std::int64_t row, bool notify);
    bool compatShowLabel() const;
    bool compatShowNumber() const;
    bool compatUseKeyBreak() const { return mUseKeyBreak; }

    void setCompatCursorColor(std::int64_t value, bool notify);
    void setCompatHorizontalAlign(std::int64_t value, bool notify);
    void setCompatHScroll(std::int64_t value, bool notify);
    void setCompatVScroll(std::int64_t value, bool notify);
    void setCompatLabelColor(std::int64_t value, bool notify);
    void setCompatLabelBgColor(std::int64_t value, bool notify);
    void setCompatNumberColor(std::int64_t value, bool notify);
    void setCompatNumberBgColor(std::int64_t value, bool notify);
    void setCompatLockColumns(std::int64_t value, bool notify);
    void setCompatRowLabelMode(std::int64_t value, bool notify);
    void setCompatRowLabelWidth(std::int64_t value, bool notify);
    void setCompatSelectionMode(std::int64_t value, bool notify);
    void setCompatShowLabel(bool value, bool notify);
    void setCompatShowNumber(bool value, bool notify);
    void setCompatUseKeyBreak(bool value, bool notify);

    // --- the cursor (spread_object_cursor.cpp)
    void setCompatValue(std::int64_t row, bool notify);
    void setCompatColumnPosition(std::int64_t column, bool notify);
    // Moves the cursor right, off a hidden column.
    void adjustColumnPosition();
    void adjustColumnPositionIfNeeded();
    void regSyncAdjustColumnPosition();
    // A report of the 1-based cell through "AfterLeaveCell" at the next synchronisation.
    void regSyncPostAfterLeaveCell(std::int64_t row, std::int64_t column);
    void setActiveCellIndex(const spread::SpreadIndex& index) override;
    void performOnShow() override;
    void performOnHide() override;
    void performOnGetFocus(std::int64_t reason) override;
    void performOnLostFocus(std::int64_t reason) override;

    // --- the script methods (spread_object_methods.cpp)
    Variant fncCompatClear(std::vector<Variant>&& args);
    Variant fncCompatGetCell(std::vector<Variant>&& args);
    Variant fncCompatGetColumnWidth(std::vector<Variant>&& args);
    Variant fncCompatGetLabel(std::vector<Variant>&& args);
    Variant fncCompatGetScrollPos(std::vector<Variant>&& args);
    Variant fncCompatSetCell(std::vector<Variant>&& args);
    Variant fncCompatSetColumnWidth(std::vector<Variant>&& args);
    Variant fncCompatSetLabel(std::vector<Variant>&& args);
    Variant fncCompatSetRowHeight(std::vector<Variant>&& args);
    Variant fncCompatSetScrollPos(std::vector<Variant>&& args);
    Variant fncCompatGetRowObjectFromIndex(std::vector<Variant>&& args);
    Variant fncCompatGetColumnObjectFromIndex(std::vector<Variant>&& args);

    // --- the object tree (spread_object_tree.cpp)
    // One row, cell or column of the sheet from its object, for the bits of the mode.
    void setRow(const Reference::Local<SpreadRowObject>& row, std::int64_t mode, bool refresh);
    // Beside the sheet's writing of one cell's text.
    using spread::SpreadObject::setCell;
    void setCell(const Reference::Local<SpreadColumnObject>& column, std::int64_t mode, bool refresh);
    void setColumn(const Reference::Local<SpreadColumnObject>& column, std::int64_t mode, bool refresh);
    void regSyncUpdateAll();
    bool isRegisteredUpdateAll() const { return mUpdateAll; }
    // The deferral of a row's or column's change: true when the change is left to a full
    // update, already pending or (with force, or before the first synchronisation) registered
    // now; false when the caller applies it at once.
    bool leaveToUpdateAll(bool force);
    // The object as a compatibility sheet, or empty.
    static Reference::Local<SpreadObject> asSheet(const LocalReference& object);
    // Remembers the current row and column objects, so that the cursor follows them through
    // the full update that a change of the tree registers.
    void registerSelectedObject();
    // A pending full update carried out now.
    void compatUpdateAllIfNeeded();
    // The number of row objects, counting arrays by their size.
    std::int64_t getRowObjectCount() const;
    Reference::Local<SpreadRowObject> getRowObjectFromIndex(std::int64_t row);
    Reference::Local<SpreadColumnObject> getColumnObjectFromIndex(std::int64_t row, std::int64_t column);
    Reference::Local<SpreadRowObject> getHeaderRowObject() const;
    Reference::Local<SpreadColumnObject> getHeaderColumnObject(std::int64_t column) const;
    // Every row object in sheet order, arrays element by element.
    std::vector<Reference::Local<SpreadRowObject>> rowObjects() const;

    // --- the look (spread_object_appearance.cpp)
    void setBgColor(const QBrush& brush) override;
    void setFgColor(const QColor& color) override;
    QBrush standardBgColor() const override;
    double totalFontScale() const override;
    void updateRowColumnHeader(QHeaderView* header, const spread::SpreadHeader& settings, bool rowHeader) override;
    // The colour number of the script property "BgColor" or "FgColor" that the rows take; 0
    // unless the property holds a number (the library sheet's own colours are no numbers).
    std::int64_t colorNumberProperty(const symbol_t& name);
    // The row header's width for its numbers in the scaled font; 0 when hidden.
    std::int64_t calcRowHeaderWidth();

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    QString additionalStyle() const override;
    QString optionalStyle() const override;
    void updateFont() override;

private:
    void compatUpdateAll();
    void compatRestoreSelection();
    Reference::Local<SpreadRowObject> getRowObjectFromIndexMain(std::int64_t row);
    void compatRebuildRowHeader();
    void compatUpdateDefaultStyle();
    void compatUpdateLockColumns();
    void compatUpdateScrollBar();
    void compatUpdateSelectedBgColor();
    // The 1-based current row (column): Value+1 (ColumnPosition+1) inside the sheet, else 1.
    std::int64_t currentRow() const;
    std::int64_t currentColumn() const;
    // The shared work of setCompatValue and setCompatColumnPosition.
    void moveCursor(bool rows, std::int64_t target, bool notify);
    // A setter's range test and notification.
    void checkRange(std::int64_t value, std::int64_t low, std::int64_t high, const char16_t* property) const;
    void notifyIfChanged(bool notify, bool changed, const char16_t* property);
    // The stated, repeated warning that a vertical alignment is not carried into cells.
    void warnVerticalAlignOnce();

    std::int64_t mCursorColor = 0;
    std::int64_t mHorizontalAlign = 0;
    std::int64_t mHScroll = 0;
    std::int64_t mLabelColor = 0;
    std::int64_t mLabelBgColor = 0;
    std::int64_t mLockColumns = 0;
    std::int64_t mNumberColor = 0;
    std::int64_t mNumberBgColor = 0;
    std::int64_t mRowLabelMode = 0;
    std::int64_t mSelectionMode = 0;
    std::int64_t mValue = 0;
    std::int64_t mColumnPosition = 0;
    std::int64_t mVScroll = 0;
    std::int64_t mRowLabelWidth = 0;
    bool mUseKeyBreak = false;
    bool mUpdateAll = false;
    bool mRestoreSelection = false;
    Handle::Id mSavedRow;
    Handle::Id mSavedColumn;
    bool mPendingValueSet = false;
    std::int64_t mPendingValue = 0;
    bool mPostLeave = false;
    std::int64_t mPostLeaveColumn = -1;
    std::int64_t mPostLeaveRow = -1;
    bool mValueGuard = false;
    bool mColumnPositionGuard = false;
    bool mAdjustColumn = false;
    bool mVerticalAlignWarned = false;
    QMetaObject::Connection mApplicationState;

    JEX_CORE_CLASS_GLUE(SpreadObject)
};

} // namespace jex::objects::compatible
