// ROW and COLUMN: the position of the cell whose formula is being evaluated. Every relative
// reference of a translated formula is written relative to them, so they run in almost every
// formula and only read two integers.

#include "spread_worksheet_families.h"

#include <jex_ui_spread/objects/spread_object.h>

namespace jex::objects::spread {

Variant SpreadWorksheetFunction::spread_ROW(std::vector<Variant>&&) {
    return Variant(Primitive::Integer(spread().updatingCellIndex().row()));
}

Variant SpreadWorksheetFunction::spread_COLUMN(std::vector<Variant>&&) {
    return Variant(Primitive::Integer(spread().updatingCellIndex().column()));
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& positionWorksheetFunctions() {
    static const std::vector<SpreadWorksheetFunction::BodyEntry> bodies{
        {u"spread_row", &SpreadWorksheetFunction::spread_ROW},
        {u"spread_column", &SpreadWorksheetFunction::spread_COLUMN},
    };
    return bodies;
}

} // namespace jex::objects::spread
