#pragma once

// The cell texts of a record array's rows that have no record object yet, kept by the array's
// prototype. A row's record is made from the prototype and these texts when a script first
// reaches it; from then on the record holds the row, and the texts here are left behind.

#include <jexrt/interfaces/array_interface.h>

#include <jex/types/string.h>

#include <cstdint>
#include <vector>

namespace jex::objects::printing {

class PrintRecordObject;

class PrintRowValues : public IJEXArrayElementProvider {
public:
    PrintRowValues(PrintRecordObject& prototype, std::int64_t columns) : mPrototype(prototype), mColumns(columns) {}

    // Rows without any text given, at the end.
    void addRows(std::int64_t count);
    std::int64_t columns() const { return mColumns; }
    // Out of range: nothing is kept.
    void setCell(std::int64_t row, std::int64_t column, const string_t& text);
    // Null when the cell was never given a text (the prototype's field then shows the row).
    const string_t* cell(std::int64_t row, std::int64_t column) const;

    IJEXObject::LocalReference provideArrayElement(IJEXArrayHolder& holder, std::uint64_t index) override;
    void arraySlotsMoved(IJEXArrayHolder& holder, std::uint64_t index, std::int64_t count) override;

private:
    bool inRange(std::int64_t row, std::int64_t column) const;

    PrintRecordObject& mPrototype;
    const std::int64_t mColumns;
    // Row after row, mColumns cells each.
    std::vector<string_t> mCells;
    std::vector<bool> mGiven;
};

} // namespace jex::objects::printing
