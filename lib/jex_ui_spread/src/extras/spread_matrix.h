#pragma once

// The blocks of values an array formula computes with: a range's cells, or what an operator or
// IF made of blocks element by element, each element a value or an error. A block travels
// through the formula's script as an array of rows, each an array of values, and the
// aggregates walk it as they walk a range.

#include <jex_ui_spread/extras/spread_constants.h>

#include <jex/types/primitive.h>
#include <jexrt/runtime/variant.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace jex {
class ActorContext;
} // namespace jex

namespace jex::objects::spread {

class SpreadCell;

class SpreadMatrix {
public:
    struct Element {
        Primitive value;
        constants::ErrorType error = constants::ERROR_NONE;
    };

    SpreadMatrix(std::int64_t rows, std::int64_t columns);

    // A range object's cells (a cell object's one cell), a block's elements, an error value's
    // error, or a plain value, as a block.
    static SpreadMatrix of(const Variant& operand);
    // Whether a value is a block (an array of rows).
    static bool isBlock(const Variant& value);
    // Calls visit with each element of a block, row by row, as a cell holding it.
    static void eachElement(const Variant& block, const std::function<void(const SpreadCell&)>& visit);

    std::int64_t rows() const { return mRows; }
    std::int64_t columns() const { return mColumns; }
    // The element at a place (from 0). A block of one row repeats along the rows and one of one
    // column along the columns, as the peers widen them; a place past the block is #N/A.
    const Element& at(std::int64_t row, std::int64_t column) const;
    Element& set(std::int64_t row, std::int64_t column) { return mElements[std::size_t(row * mColumns + column)]; }

    // The block as a script value, an error element as an error value.
    Variant toVariant(ActorContext& context) const;

private:
    std::int64_t mRows;
    std::int64_t mColumns;
    std::vector<Element> mElements;
};

} // namespace jex::objects::spread
