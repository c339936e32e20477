// The rows of a record array kept as texts until a script reaches them: the table the copy
// fills, the record made from it on first access, and the rows moved with the array's slots.

#include "objects/print_row_values.h"

#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/text_field_object.h>

namespace jex::objects::printing {

void PrintRowValues::addRows(std::int64_t count) {
    if (count <= 0)
        return;
    const std::size_t n = mCells.size() + std::size_t(count * mColumns);
    mCells.resize(n);
    mGiven.resize(n, false);
}

bool PrintRowValues::inRange(std::int64_t row, std::int64_t column) const {
    return row >= 0 && column >= 0 && column < mColumns && std::size_t((row + 1) * mColumns) <= mCells.size();
}

void PrintRowValues::setCell(std::int64_t row, std::int64_t column, const string_t& text) {
    if (!inRange(row, column))
        return;
    const std::size_t at = std::size_t(row * mColumns + column);
    mCells[at] = text;
    mGiven[at] = true;
}

const string_t* PrintRowValues::cell(std::int64_t row, std::int64_t column) const {
    if (!inRange(row, column))
        return nullptr;
    const std::size_t at = std::size_t(row * mColumns + column);
    return mGiven[at] ? &mCells[at] : nullptr;
}

IJEXObject::LocalReference PrintRowValues::provideArrayElement(IJEXArrayHolder&, std::uint64_t index) {
    IJEXObject::LocalReference element = mPrototype.clone();
    auto* record = dynamic_cast<PrintRecordObject*>(element.get());
    if (record == nullptr)
        return element;
    const auto row = std::int64_t(index);
    for (std::int64_t c = 0; c < mColumns; ++c)
        if (const string_t* text = cell(row, c))
            if (auto* field = dynamic_cast<TextFieldObject*>(record->getColumn(c).get()))
                field->setValue(*text);
    return element;
}

void PrintRowValues::arraySlotsMoved(IJEXArrayHolder&, std::uint64_t index, std::int64_t count) {
    const std::size_t at = std::min(mCells.size(), std::size_t(index) * std::size_t(mColumns));
    if (count > 0) {
        const std::size_t n = std::size_t(count * mColumns);
        mCells.insert(mCells.begin() + std::ptrdiff_t(at), n, string_t());
        mGiven.insert(mGiven.begin() + std::ptrdiff_t(at), n, false);
    } else if (count < 0) {
        const std::size_t end = std::min(mCells.size(), at + std::size_t(-count * mColumns));
        mCells.erase(mCells.begin() + std::ptrdiff_t(at), mCells.begin() + std::ptrdiff_t(end));
        mGiven.erase(mGiven.begin() + std::ptrdiff_t(at), mGiven.begin() + std::ptrdiff_t(end));
    }
    mPrototype.noteRowSlotsChanged();
}

} // namespace jex::objects::printing
