// Statistical and aggregate worksheet functions.

#include "spread_worksheet_families.h"

namespace jex::objects::spread {

const std::vector<SpreadWorksheetFunction::BodyEntry>& statisticalWorksheetFunctions() {
    static const std::vector<SpreadWorksheetFunction::BodyEntry> bodies{};
    return bodies;
}

} // namespace jex::objects::spread
