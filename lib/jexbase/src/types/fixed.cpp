#include <jex/types/fixed.h>

#include "arithmetic_error.h"

#include <cmath>

namespace jex {

using detail::raiseDividedByZero;

fixed_t fixed_t::fromNumber(double value) noexcept {
    const double scaled = std::round(value * 10000.0);
    // The negated test also catches NaN; converting such a double would be undefined.
    if (!(scaled >= -0x1p63 && scaled < 0x1p63))
        return min();
    return fixed_t(static_cast<std::int64_t>(scaled));
}

fixed_t fixed_t::operator/(fixed_t rhs) const {
    const std::int64_t b = rhs.mValue;
    if (b == 0)
        raiseDividedByZero();
    // The scaled dividend is a multiple of 10000 and so never -2^63: the 64-bit
    // quotient cannot trap.
    std::int64_t scaled;
    if (!__builtin_mul_overflow(mValue, SCALE, &scaled))
        return fixed_t(scaled / b);
    const __int128 q = static_cast<__int128>(mValue) * SCALE / b;
    if (q > INT64_MAX)
        return max();
    if (q < INT64_MIN)
        return min();
    return fixed_t(static_cast<std::int64_t>(q));
}

fixed_t fixed_t::operator%(fixed_t rhs) const {
    const std::int64_t b = rhs.mValue;
    if (b == 0)
        raiseDividedByZero();
    // Every count is a whole multiple of one unit; -2^63 % -1 would trap in hardware.
    if (b == -1)
        return fixed_t();
    return fixed_t(mValue % b);
}

} // namespace jex
