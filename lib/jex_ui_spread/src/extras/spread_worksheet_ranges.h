#pragma once

// Range arguments of the worksheet functions: whether a reference argument names cells of a
// sheet (a cell, row or column object counts as a range), and the walk over those cells.

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_index.h>

#include <jexrt/runtime/variant.h>

#include <functional>
#include <optional>

namespace jex::objects::spread {

class SpreadObject;

using WorksheetCellVisitor = std::function<void(const SpreadIndex&, SpreadCell*)>;

// Visits every cell position of the range inside its sheet, row by row from the top and left
// to right, creating the cells that were never used; false when the argument is no range.
bool walkRangeArgument(const Variant& argument, const WorksheetCellVisitor& visit);

// The range's own bounds as it stores them; nothing when the argument is no range.
std::optional<SpreadRange> rangeOfArgument(const Variant& argument);

// The cell of a range of one row and one column (created when needed); null for any other
// argument, and for a one-cell range outside its sheet.
const SpreadCell* singleCellArgument(const Variant& argument);

// The cell at the 1-based index when the sheet holds one, without creating it.
const SpreadCell* existingCell(const SpreadObject& spread, const SpreadIndex& index);

} // namespace jex::objects::spread
