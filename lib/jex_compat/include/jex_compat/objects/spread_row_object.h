#pragma once

// The previous generation's sheet row, "JEX::Compatible::V51::Standard::SpreadRow": a single
// row of a compatibility sheet, or the prototype or an element of a row array. It carries its
// row's colours, height and title, finds its column objects by position, hands its colours
// down to them and pushes its own changes into the sheet. It is also the table through which a
// whole table loads into the sheet with "<<", raising the key-break events on its column
// objects, or is read out of it.

#include <jex_compat/objects/spread_column_object.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/table_interface.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::compatible {

class SpreadObject;

class Q_DECL_EXPORT SpreadRowObject : public core::Object, public IJEXTableObject {
public:
    SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadRowObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t BgColor() const { return mBgColor; }
    std::int64_t FgColor() const { return mFgColor; }
    std::int64_t Height() const { return mHeight; }
    string_t Title() const { return mTitle; }
    // The sheet row this object stands for, as the sheet numbered it; -1 before.
    std::int64_t rowIndex() const { return mRowIndex; }
    void setRowIndex(std::int64_t index) { mRowIndex = index; }

    // The colour also goes to every column object of the row (and, on a prototype, of every
    // element), explicitly.
    void setBgColor(std::int64_t color, bool notify, bool explicitly);
    void setFgColor(std::int64_t color, bool notify, bool explicitly);
    void setHeight(std::int64_t height, bool notify);
    void setTitle(const string_t& title, bool notify);

    // Column objects by position: single ones count 1, an array of them its size.
    std::int64_t getColumnObjectCount() const;
    Reference::Local<SpreadColumnObject> getColumnObjectFromIndexMain(std::int64_t column) const;
    Reference::Local<SpreadColumnObject> getColumnObjectFromIndex(std::int64_t column) const {
        return getColumnObjectFromIndexMain(column);
    }
    // A cell across the rows of a row array, through a one-entry cache.
    Reference::Local<SpreadColumnObject> getColumnObjectFromIndex(std::int64_t row, std::int64_t column);
    // The elements of a row array through its prototype; 1 otherwise.
    std::int64_t getRowObjectCount() const;
    Reference::Local<SpreadRowObject> getRowObjectFromIndex(std::int64_t row) const;
    void clearCache();
    void clearCacheMain();

    // Every column object of the row, arrays element by element.
    std::vector<Reference::Local<SpreadColumnObject>> columnObjects() const;

    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;
    void onLinked() override;
    void onUnlinking() override;

    // --- the table (spread_row_table.cpp)
    void beginSetCell() override;
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void beginSetCellRow(std::int64_t& row, std::int64_t columns) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    void endSetCellRow(std::int64_t& row, std::int64_t columns) override;
    std::int64_t appendRow() override { return -1; }
    bool getBreakKey(std::int64_t column, std::int64_t& key, KeyBreakTiming& timing) const override;
    void sendBeginBreak(std::int64_t& row, std::int64_t column) override;
    void sendKeyBreak(std::int64_t& row, std::int64_t column) override;
    void sendEndBreak(std::int64_t& row, std::int64_t column) override;
    void endSetCell() override;
    std::int64_t getRows() const override { return getRowObjectCount(); }
    std::int64_t getColumns() const override { return getColumnObjectCount(); }
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;

private:
    Reference::Local<SpreadObject> getSpread() const;
    bool regSyncUpdateAll(bool force);
    // Makes sure the row has column objects for `count` columns: an empty array of them gets
    // the missing elements; nothing else is created or removed.
    void initializeColumns(std::int64_t count);
    void setColor(std::int64_t& field, bool& explicitFlag, std::int64_t color, bool notify, bool explicitly,
                  bool background);
    // The sheet's colours, unless set explicitly here.
    void inheritSheetColors(SpreadObject& sheet);
    void sendBreak(const char16_t* event, std::int64_t& row, std::int64_t column);
    // A clone of the array's prototype appended as its last element.
    static void appendAtEnd(IJEXArrayHolder& holder);
    // The row array's elements, for a prototype or an element; empty for a single row.
    std::vector<Reference::Local<SpreadRowObject>> elements() const;

    std::int64_t mBgColor = 0;
    std::int64_t mFgColor = 0;
    std::int64_t mHeight = 100;
    string_t mTitle;
    std::int64_t mRowIndex = -1;
    std::int64_t mCachedRowIndex = -1;
    std::int64_t mCachedColumnIndex = -1;
    Reference::Weak<SpreadRowObject> mCachedRow;
    Reference::Weak<SpreadColumnObject> mCachedColumn;
    Reference::Weak<SpreadObject> mColorSheet;
    bool mPrinting = false;
    Reference::Weak<IJEXObject> mPrintDocument;
    bool mKeyBreaks = false;
    bool mExplicitBgColor = false;
    bool mExplicitFgColor = false;

    JEX_CORE_CLASS_GLUE(SpreadRowObject)
};

} // namespace jex::objects::compatible
