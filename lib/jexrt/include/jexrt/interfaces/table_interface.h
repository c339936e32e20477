#pragma once

#include <jex/types/string.h>

#include <cstdint>

namespace jex {

// Implemented beside IJEXObject by script objects that hold a table of text cells with named
// columns (CSV documents, grids, sheets, records), so that any of them can be streamed into
// another; found with a dynamic cast.
//
// While a table is written, a destination that declares break keys on some columns is told
// when the value of such a column changes between consecutive rows, so that it can insert
// group headers, footers or subtotals. Rows and columns count from 0.
class IJEXTableObject {
public:
    // When a break key takes effect.
    enum class KeyBreakTiming : std::int32_t {
        NoBreak = 0,   // the column is not a break key
        Trailing = 1,  // after the last row of a group, before the next group's first row
        Leading = 2,   // after the first row of a new group has been written
    };

    IJEXTableObject() = default;
    IJEXTableObject(const IJEXTableObject&) = default;
    IJEXTableObject& operator=(const IJEXTableObject&) = default;
    virtual ~IJEXTableObject() = default;

    // Writing (the table as destination).
    virtual void initialize(std::int64_t rows, std::int64_t columns) = 0;
    virtual void setColumnName(std::int64_t column, const string_t& name) = 0;
    virtual void setCell(std::int64_t row, std::int64_t column, const string_t& value) = 0;
    // Adds an empty row at the end and returns its number.
    virtual std::int64_t appendRow() = 0;

    // Whether the column is a break key, and if so its level (> 0; the highest level wins
    // when several keys change at once) and timing.
    virtual bool getBreakKey(std::int64_t /*column*/, std::int64_t& /*level*/, KeyBreakTiming& /*timing*/) const {
        return false;
    }
    // The hooks that take the current row by reference may change it (after inserting rows
    // of their own); the writer goes on from the changed row.
    virtual void sendKeyBreak(std::int64_t& /*row*/, std::int64_t /*column*/) {}
    // The break that opens the first group, before any row is written.
    virtual void sendBeginBreak(std::int64_t& /*row*/, std::int64_t /*column*/) {}
    // The break that closes the last group, after every row has been written.
    virtual void sendEndBreak(std::int64_t& /*row*/, std::int64_t /*column*/) {}
    virtual void beginSetCell() {}
    virtual void endSetCell() {}
    virtual void beginSetCellRow(std::int64_t& /*row*/, std::int64_t /*columns*/) {}
    virtual void endSetCellRow(std::int64_t& /*row*/, std::int64_t /*columns*/) {}

    // Reading (the table as source).
    virtual std::int64_t getRows() const = 0;
    virtual std::int64_t getColumns() const = 0;
    virtual string_t getColumnName(std::int64_t column) = 0;
    // False when the cell has no value.
    virtual bool getCell(std::int64_t row, std::int64_t column, string_t& value) const = 0;
    // The cell as a reader of numbers takes it: where getCell gives a number as a person reads
    // it ("1,148.76", "25%"), its stored value ("1148.76", "0.25"). By default what getCell gives.
    virtual bool getCellValue(std::int64_t row, std::int64_t column, string_t& value) const {
        return getCell(row, column, value);
    }
    // Whether the table, as destination, reads numbers in the column (a printed report's number
    // field), asked once after initialize: copyTable then gives the column the source's
    // getCellValue, the others its getCell.
    virtual bool takesCellValue(std::int64_t /*column*/) const { return false; }
    virtual void beginGetCell() const {}
    virtual void endGetCell() const {}
    virtual void beginGetCellRow(std::int64_t /*row*/, std::int64_t /*columns*/) const {}
    virtual void endGetCellRow(std::int64_t /*row*/, std::int64_t /*columns*/) const {}

    // Copies every column name and cell of `source` into `destination`, delivering the key
    // breaks that the destination declares; the keys are the destination's, the values
    // compared are the source's. Nothing happens when both are the same table or either is
    // missing.
    static void copyTable(IJEXTableObject* destination, const IJEXTableObject* source);
};

} // namespace jex
