#pragma once

// The bodies of each family of worksheet functions, by script name, for the registration.

#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include <vector>

namespace jex::objects::spread {

const std::vector<SpreadWorksheetFunction::BodyEntry>& mathWorksheetFunctions();
const std::vector<SpreadWorksheetFunction::BodyEntry>& statisticalWorksheetFunctions();
const std::vector<SpreadWorksheetFunction::BodyEntry>& textWorksheetFunctions();
const std::vector<SpreadWorksheetFunction::BodyEntry>& logicalWorksheetFunctions();
const std::vector<SpreadWorksheetFunction::BodyEntry>& dateWorksheetFunctions();
const std::vector<SpreadWorksheetFunction::BodyEntry>& financialWorksheetFunctions();

} // namespace jex::objects::spread
