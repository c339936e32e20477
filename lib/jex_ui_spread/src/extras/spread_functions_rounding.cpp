// The rounding worksheet functions: ROUND, ROUNDUP, ROUNDDOWN, TRUNC, CEILING and FLOOR.

#include "spread_math_steps.h"

#include <jex/types/assert.h>

#include <cmath>
#include <limits>
#include <utility>

namespace jex::objects::spread {

namespace {

struct RoundingTexts {
    const char* paramX;
    const char* paramY;
    const char* result;
};

constexpr RoundingTexts roundTexts{"ROUND parameter x invalid", "ROUND parameter y invalid", "ROUND return invalid"};
constexpr RoundingTexts roundUpTexts{"ROUNDUP parameter x invalid", "ROUNDUP parameter y invalid",
                                     "ROUNDUP return invalid"};
constexpr RoundingTexts roundDownTexts{"ROUNDDOWN parameter x invalid", "ROUNDDOWN parameter y invalid",
                                       "ROUNDDOWN return invalid"};

// How a scaled value becomes a whole number of steps.
enum class Rounding { HalfAway, Away, TowardZero };

// The scaled value as a spreadsheet shows it, to 15 significant digits: 1.005 × 100 lies just
// below 100.5 and 0.29 × 100 just below 29 in double precision, and both must count as the
// decimal that was written. Values from 1e15 on carry no decimals worth correcting.
double shownPrecision(double scaled) {
    const double magnitude = std::fabs(scaled);
    if (magnitude == 0 || !(magnitude < 1e15))
        return scaled;
    const int places = 14 - int(std::floor(std::log10(magnitude)));
    if (places > 300)
        return scaled;
    const double factor = std::pow(10.0, places);
    return std::nearbyint(scaled * factor) / factor;
}

// x scaled by 10^d, brought to a whole number of steps by `mode` (away from zero or toward it,
// the sign kept), then scaled back. A scale of a power of ten is applied as a division where
// that power is exact and its inverse is not (10^-d for a positive d), so that 12 steps of
// 0.1 give 1.2 rather than 1.2000000000000002. The digit count is used as a double: the
// lowest 64-bit integer has no negative.
Variant roundingDigits(std::vector<Variant>& args, Rounding mode, const RoundingTexts& texts) {
    JEX_ASSERT(args.size() == 2);
    bool okX = false;
    bool okY = false;
    const double x = WorksheetFrame::toExcelNumber(std::move(args[0]), &okX);
    const std::int64_t d = WorksheetFrame::toExcelInteger(std::move(args[1]), &okY);
    mathConverted(okX, texts.paramX);
    mathConverted(okY, texts.paramY);
    const double digits = double(d);
    const double scale = std::pow(10.0, std::fabs(digits));
    const double s = mathFinite(digits >= 0 ? x * scale : x / scale, texts.result);
    // No digit left to round: ROUND(-3, 42) is -3, where the steps would leave the 64-bit range.
    if (mathAlreadyWhole(s))
        return mathNumber(x);
    const double magnitude = std::fabs(shownPrecision(s));
    const double steps = mode == Rounding::HalfAway ? std::floor(magnitude + 0.5)
                         : mode == Rounding::Away   ? std::ceil(magnitude)
                                                    : std::floor(magnitude);
    const double t = double(mathTruncated(std::signbit(s) ? -steps : steps, texts.result));
    return mathNumber(mathFinite(digits >= 0 ? t / scale : t * scale, texts.result));
}

} // namespace

Variant SpreadWorksheetFunction::spread_ROUND(std::vector<Variant>&& args) {
    return roundingDigits(args, Rounding::HalfAway, roundTexts);
}

Variant SpreadWorksheetFunction::spread_ROUNDUP(std::vector<Variant>&& args) {
    return roundingDigits(args, Rounding::Away, roundUpTexts);
}

Variant SpreadWorksheetFunction::spread_ROUNDDOWN(std::vector<Variant>&& args) {
    return roundingDigits(args, Rounding::TowardZero, roundDownTexts);
}

Variant SpreadWorksheetFunction::spread_TRUNC(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    if (args.size() == 1)
        args.emplace_back(Primitive::Integer(0));
    return spread_ROUNDDOWN(std::move(args));
}

namespace {

struct MultipleTexts {
    const char* paramX;
    const char* paramY;
    const char* differentSign;
    const char* scaledX;
    const char* scaledY;
    const char* remainder; // null: the remainder is not checked
    const char* overflow;
};

constexpr MultipleTexts ceilingTexts{"CEILING parameter x invalid",        "CEILING parameter y invalid",
                                     "CEILING parameter is diferent sign", "CEILING parameter x return invalid",
                                     "CEILING parameter y return invalid", "CEILING return invalid",
                                     "CEILING overflow"};
// FLOOR's sign warning reads like CEILING's, so that one log filter finds both.
constexpr MultipleTexts floorTexts{"FLOOR parameter x invalid",        "FLOOR parameter y invalid",
                                   "FLOOR parameter is diferent sign", "FLOOR parameter x return invalid",
                                   "FLOOR parameter y return invalid", nullptr,
                                   "FLOOR overflow"};

// A scaled value a few units of the last place away from a whole number is that number: 4.4
// scaled by 100 gives 440.00000000000006, which must count as a whole 88 steps of 5.
double roundingWhole(double scaled) {
    const double whole = std::nearbyint(scaled);
    return std::fabs(scaled - whole) <= std::fabs(scaled) * 4 * std::numeric_limits<double>::epsilon() ? whole
                                                                                                        : scaled;
}

// x brought to a whole multiple of the significance y, counted in steps of y scaled by as many
// powers of ten as y's text has decimals, so that a decimal significance gives exact multiples.
Variant roundingMultiple(std::vector<Variant>& args, bool ceiling, const MultipleTexts& texts) {
    JEX_ASSERT(args.size() == 2);
    const QString significanceText = *args[1].toString();
    bool okX = false;
    bool okY = false;
    const double x = WorksheetFrame::toExcelNumber(std::move(args[0]), &okX);
    const double y = WorksheetFrame::toExcelNumber(std::move(args[1]), &okY);
    mathConverted(okX, texts.paramX);
    mathConverted(okY, texts.paramY);
    if (y == 0)
        return mathNumber(0);
    if (x > 0 && y < 0)
        mathNumError(texts.differentSign);

    const int point = significanceText.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : significanceText.size() - point - 1;
    // From 19 decimals on the scale leaves the 64-bit range.
    const double f = double(mathTruncated(std::pow(10.0, decimals), texts.scaledY));
    const double g = roundingWhole(std::fabs(x) * f);
    if (!std::isfinite(g))
        mathNumError(texts.scaledX);
    const double l = roundingWhole(std::fabs(y) * f);
    if (std::isinf(l))
        mathNumError(texts.scaledY);

    // A number of more steps than a double tells apart is a multiple already.
    if (std::isfinite(g / l) && mathAlreadyWhole(g / l))
        return mathNumber(x);
    const std::int64_t q = mathTruncated(g / l, ceiling ? texts.remainder : texts.overflow);
    const double remainder = std::fmod(g, l);
    if (texts.remainder)
        mathFinite(remainder, texts.remainder);
    const bool towardZero = x < 0 && y > 0; // CEILING's direction; FLOOR goes the other way
    std::int64_t r = q;
    if (ceiling ? (remainder != 0 && !towardZero) : (towardZero && remainder != 0))
        r = q + 1;
    const double sign = x < 0 ? -1 : 1;
    const double result = ((double(r) * sign) * l) / f;
    if (std::isinf(result))
        mathNumError(texts.overflow);
    return mathNumber(result);
}

} // namespace

Variant SpreadWorksheetFunction::spread_CEILING(std::vector<Variant>&& args) {
    return roundingMultiple(args, true, ceilingTexts);
}

Variant SpreadWorksheetFunction::spread_FLOOR(std::vector<Variant>&& args) {
    return roundingMultiple(args, false, floorTexts);
}

} // namespace jex::objects::spread
