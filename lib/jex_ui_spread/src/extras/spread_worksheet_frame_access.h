#pragma once

// The frame's error raising, warnings and criteria for the helpers of the family files, which
// are no members of the frame.

#include <jex_ui_spread/extras/spread_worksheet_function.h>

namespace jex::objects::spread {

struct WorksheetFrame : SpreadWorksheetFunction {
    using SpreadWorksheetFunction::argumentValue;
    using SpreadWorksheetFunction::errorDiv0;
    using SpreadWorksheetFunction::errorNa;
    using SpreadWorksheetFunction::errorNum;
    using SpreadWorksheetFunction::errorValue;
    using SpreadWorksheetFunction::matchesCriterion;
    using SpreadWorksheetFunction::parseCriterion;
    using SpreadWorksheetFunction::spreadError;
    using SpreadWorksheetFunction::toExcelInteger;
    using SpreadWorksheetFunction::toExcelNumber;
    using SpreadWorksheetFunction::warn;
};

} // namespace jex::objects::spread
