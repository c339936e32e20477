#pragma once

// The steps the math and rounding functions share: checking a conversion, checking a result and
// truncating a double to a 64-bit integer, each writing its warning before the worksheet error.

#include "spread_worksheet_frame_access.h"

#include <cmath>
#include <cstdint>

namespace jex::objects::spread {

// Nothing when the conversion succeeded; otherwise the warning and #VALUE!.
inline void mathConverted(bool ok, const char* warning) {
    if (!ok) {
        WorksheetFrame::warn(warning);
        WorksheetFrame::errorValue();
    }
}

[[noreturn]] inline void mathNumError(const char* warning) {
    WorksheetFrame::warn(warning);
    WorksheetFrame::errorNum();
}

// The result when it is a finite number; otherwise the warning and #NUM!.
inline double mathFinite(double result, const char* warning) {
    if (!std::isfinite(result))
        mathNumError(warning);
    return result;
}

// The value with its fraction dropped, toward zero. A value outside the 64-bit range (or NaN)
// has no such integer: the warning and #NUM!, never an undefined conversion.
// From 2^53 on every double is a whole number, even, and a multiple of every step it can be
// brought to: there is nothing left to round, and the number is its own answer.
inline bool mathAlreadyWhole(double value) {
    return std::fabs(value) >= 0x1p53;
}

inline std::int64_t mathTruncated(double value, const char* warning) {
    if (!(value >= -0x1p63 && value < 0x1p63))
        mathNumError(warning);
    return static_cast<std::int64_t>(value);
}

inline Variant mathNumber(double value) {
    return Variant(Primitive::Number(value));
}

inline Variant mathInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

} // namespace jex::objects::spread
