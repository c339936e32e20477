// Range arguments of the worksheet functions.

#include "spread_worksheet_ranges.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_object.h>

namespace jex::objects::spread {

// No script class of the library names cells yet, so every reference is another object.
bool walkRangeArgument(const Variant&, const WorksheetCellVisitor&) {
    return false;
}

std::optional<SpreadRange> rangeOfArgument(const Variant&) {
    return std::nullopt;
}

const SpreadCell* singleCellArgument(const Variant&) {
    return nullptr;
}

const SpreadCell* existingCell(const SpreadObject& spread, const SpreadIndex& index) {
    return spread.sheet().cellRef(index);
}

} // namespace jex::objects::spread
