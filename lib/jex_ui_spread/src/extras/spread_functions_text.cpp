// Text worksheet functions.

#include "spread_worksheet_families.h"

namespace jex::objects::spread {

const std::vector<SpreadWorksheetFunction::BodyEntry>& textWorksheetFunctions() {
    static const std::vector<SpreadWorksheetFunction::BodyEntry> bodies{};
    return bodies;
}

} // namespace jex::objects::spread
