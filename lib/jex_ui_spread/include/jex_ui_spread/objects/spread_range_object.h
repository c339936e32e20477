#pragma once

// The script class "JEX::Common::Spread::SpreadRange": a rectangle of cells of one Spread
// object, handed to scripts as an accessor. It owns no cells and holds its Spread only weakly;
// every member reaches the sheet through the Spread again, and raises ObjectAccess_InvalidReference
// once the Spread has been collected (or when the range was never attached to one). The cell,
// row and column classes derive from it.

#include <jex_ui_spread/extras/spread_index.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/reference.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadCell;
class SpreadCellObject;
class SpreadObject;
class SpreadStyle;
class SpreadStyleObject;

class SpreadRangeObject : public core::Object, public IJEXTableObject {
public:
    using IndexVisitor = std::function<void(const SpreadIndex&)>;
    using CellVisitor = std::function<void(const SpreadIndex&, SpreadCell*)>;

    SpreadRangeObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadRangeObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Attaches the range to a Spread (none for an empty reference); only a weak reference is kept.
    void setSpread(const Reference::Local<SpreadObject>& spread);
    // The live Spread; ObjectAccess_InvalidReference when it is gone or was never attached.
    Reference::Local<SpreadObject> spread() const;

    // --- the stored bounds (1-based, -1 for an open side)
    const SpreadRange& range() const { return mRange; }
    std::int64_t row1() const { return mRange.row1(); }
    std::int64_t column1() const { return mRange.column1(); }
    std::int64_t row2() const { return mRange.row2(); }
    std::int64_t column2() const { return mRange.column2(); }
    void setRow1(std::int64_t row) { mRange.setRow1(row); }
    void setColumn1(std::int64_t column) { mRange.setColumn1(column); }
    void setRow2(std::int64_t row) { mRange.setRow2(row); }
    void setColumn2(std::int64_t column) { mRange.setColumn2(column); }
    void setRow(std::int64_t first, std::int64_t last) { mRange.setRow(first, last); }
    void setColumn(std::int64_t first, std::int64_t last) { mRange.setColumn(first, last); }
    void setRange(const SpreadRange& range) { mRange = range; }
    void setRange(const SpreadIndex& index) { mRange.set(index); }
    void setRange(std::int64_t row, std::int64_t column) { mRange.set(row, column); }
    void setRange(const SpreadIndex& first, const SpreadIndex& second) { mRange.set(first, second); }
    void setRange(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2) {
        mRange.set(row1, column1, row2, column2);
    }
    bool contain(const SpreadIndex& index) const { return mRange.contain(index); }
    bool intersect(const SpreadRange& range) const { return mRange.intersect(range); }

    // The stored bounds resolved against the sheet: open sides become the whole sheet, ends past
    // it are cut to it.
    SpreadRange loopRange() const;
    // The cell at the first index of the loop range, made when needed; null outside the sheet.
    SpreadCell* typicalCell() const;
    // Empties the Spread's undo history.
    void undoClear() const;
    // One warning line when the range reaches past the sheet's last row or column, whose part
    // there the script's write (`what`: "value", "formula") cannot reach.
    void warnPastTheSheet(const char* what) const;

    // --- a range where a formula wants one value (spread_range_operand.cpp)
    // The cell (1-based) the range stands for when read from the cell `at`: its one cell; in a
    // range of one column the cell of at's row, in a range of one row the cell of at's column,
    // when at lies beside it (the implicit intersection); an invalid index for any other range.
    SpreadIndex operandIndex(const SpreadIndex& at) const;
    // That cell, read from the cell the Spread is evaluating, as a cell object; null when the
    // range stands for none.
    Reference::Local<SpreadCellObject> operandCell() const;
    // An operand as a formula reads it where it wants one value: a range that is no cell object
    // becomes the cell object of operandCell, and raises #VALUE! after a W line when it stands
    // for no cell; any other value is given back as it is.
    static Variant singleOperand(Variant&& value);

    // --- walks over the loop range, rows from the top and, within a row, columns from the left
    void each(const IndexVisitor& visit) const;
    // Each row as (row, -1), each column as (-1, column); a single cell is visited as itself.
    void eachRow(const IndexVisitor& visit) const;
    void eachColumn(const IndexVisitor& visit) const;
    // Every cell the sheet can hold, made when needed.
    void eachCell(const CellVisitor& visit) const;
    // Only the cells the sheet has made, in the same order, so that reading a range (a worksheet
    // function over a whole column, say) makes no cell. Each run of positions between them that
    // has no cell, and so is empty, goes to `blanks` as its length, in its place in the walk.
    void eachStoredCell(const CellVisitor& visit, const std::function<void(std::int64_t)>& blanks = {}) const;
    // Every position inside the sheet that is not covered by a merged area it does not anchor.
    void eachValid(const IndexVisitor& visit) const;

    // --- the script properties
    virtual std::int64_t column() const;
    virtual std::int64_t columnsCount() const;
    virtual bool isValid() const;
    virtual std::int64_t length() const;
    virtual bool lock() const;
    virtual void setLock(bool lock);
    virtual std::int64_t row() const;
    virtual std::int64_t rowsCount() const;
    virtual Reference::Local<SpreadStyleObject> style() const;
    virtual void setStyle(const Reference::Local<SpreadStyleObject>& style);
    virtual string_t text() const;
    virtual Variant value() const;
    virtual void setValue(const Variant& value) const;
    virtual Variant cellValue() const;

    // --- the table interface: the stored bounds as a table of display texts
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override;
    std::int64_t getRows() const override;
    std::int64_t getColumns() const override;
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;
    bool getCellValue(std::int64_t row, std::int64_t column, string_t& value) const override;

protected:
    void onCloning(IJEXObject& target) const override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;
    Variant fncCreateIterator(std::vector<Variant>&& args) const;

    // --- the operations on the range as a whole (spread_range_operations.cpp)
    Variant fncAppendStyle(std::vector<Variant>&& args);
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncGetFirstValidCell(std::vector<Variant>&& args) const;
    Variant fncGetLastValidCell(std::vector<Variant>&& args) const;
    Variant fncGetMergeArea(std::vector<Variant>&& args) const;
    Variant fncIsSelected(std::vector<Variant>&& args) const;
    Variant fncIsVisible(std::vector<Variant>&& args) const;
    Variant fncLoadText(std::vector<Variant>&& args);
    Variant fncSaveText(std::vector<Variant>&& args) const;
    Variant fncMerge(std::vector<Variant>&& args);
    Variant fncUnMerge(std::vector<Variant>&& args);
    Variant fncSelect(std::vector<Variant>&& args);
    Variant fncSetBorderColor(std::vector<Variant>&& args);
    Variant fncSetBorderIndex(std::vector<Variant>&& args);
    Variant fncSubscGet(std::vector<Variant>&& args) const;

private:
    // The border setting `set` (given a style and a side: 0 top, 1 bottom, 2 left, 3 right) on
    // the sides the flags choose; colour or line-type bits given up by the neighbours.
    void setBorder(std::int64_t flags, const std::function<void(SpreadStyle&, int)>& set, bool colors) const;

    Reference::Weak<SpreadObject> mSpread;
    SpreadRange mRange;

    JEX_CORE_CLASS_GLUE(SpreadRangeObject)
};

} // namespace jex::objects::spread
