#pragma once

// The steps the math and rounding functions share: checking a conversion, checking a result and
// truncating a double to a 64-bit integer, each writing its warning before the worksheet error.

#include <jex_ui_spread/extras/spread_worksheet_function.h>

#include <cmath>
#include <cstdint>

namespace jex::objects::spread {

// Only a holder of static steps that reach the frame's errors and warnings; never made.
class MathSteps : public SpreadWorksheetFunction {
public:
    using SpreadWorksheetFunction::toExcelInteger;
    using SpreadWorksheetFunction::toExcelNumber;

    // Nothing when the conversion succeeded; otherwise the warning and #VALUE!.
    static void converted(bool ok, const char* warning) {
        if (!ok) {
            warn(warning);
            errorValue();
        }
    }
    [[noreturn]] static void numError(const char* warning) {
        warn(warning);
        errorNum();
    }
    // The result when it is a finite number; otherwise the warning and #NUM!.
    static double finite(double result, const char* warning) {
        if (!std::isfinite(result))
            numError(warning);
        return result;
    }
    // The value with its fraction dropped, toward zero. A value outside the 64-bit range (or
    // NaN) has no such integer: the warning and #NUM!, never an undefined conversion.
    static std::int64_t truncated(double value, const char* warning) {
        if (!(value >= -0x1p63 && value < 0x1p63))
            numError(warning);
        return static_cast<std::int64_t>(value);
    }
    static Variant number(double value) { return Variant(Primitive::Number(value)); }
    static Variant integer(std::int64_t value) { return Variant(Primitive::Integer(value)); }
};

} // namespace jex::objects::spread
