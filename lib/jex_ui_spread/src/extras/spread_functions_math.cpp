// Math and trigonometric worksheet functions; the rounding ones live in their own file.

#include "spread_math_steps.h"
#include "spread_worksheet_families.h"

#include <jex_ui_spread/extras/spread_cell.h>

#include <jex/types/assert.h>

#include <atomic>
#include <cmath>
#include <utility>

namespace jex::objects::spread {

namespace {

// A one-argument function: x as a double, f(x), a finite result.
template <class F>
Variant mathUnary(std::vector<Variant>& args, F f, const char* paramWarning, const char* returnWarning) {
    JEX_ASSERT(args.size() == 1);
    bool ok = false;
    const double x = WorksheetFrame::toExcelNumber(std::move(args[0]), &ok);
    mathConverted(ok, paramWarning);
    return mathNumber(mathFinite(f(x), returnWarning));
}

// The generator behind RAND: the C library's reference recurrence over 0..32767, kept here so
// that no other user of the C library's generator moves its sequence and no platform's range
// differs. Nothing seeds it; every process starts from the same state. Actors share it.
std::atomic<std::uint32_t> mathRandomState{1};

int mathRandomDraw() {
    std::uint32_t current = mathRandomState.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    do
        next = current * 1103515245u + 12345u;
    while (!mathRandomState.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7fff);
}

// A count for FACT, COMBIN and PERMUT: the whole part of the number. A negative number is
// outside the function's domain, -0.5 as well as -1, though its whole part toward zero is 0;
// so is one past the 64-bit integers, whose whole part reads as -2^63.
std::int64_t mathCount(const Primitive& number, const char* minus, const char* large) {
    if (number.toNumber() < 0)
        mathNumError(minus);
    const std::int64_t count = number.toInteger();
    if (count < 0)
        mathNumError(large);
    return count;
}

Primitive mathCountArgument(Variant&& value, bool* ok) {
    return SpreadCell::toExcelNumber(WorksheetFrame::argumentValue(std::move(value)), ok);
}

std::int64_t mathCount(Variant&& value, const char* invalid, const char* minus, const char* large) {
    bool ok = false;
    const Primitive number = mathCountArgument(std::move(value), &ok);
    mathConverted(ok, invalid);
    return mathCount(number, minus, large);
}

} // namespace

Variant SpreadWorksheetFunction::spread_ABS(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::fabs(x); }, "ABS parameter invalid", "ABS return invalid");
}

Variant SpreadWorksheetFunction::spread_ACOS(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::acos(x); }, "ACOS parameter invalid", "ACOS return invalid");
}

Variant SpreadWorksheetFunction::spread_ACOSH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::acosh(x); }, "ACOSH parameter invalid",
                     "ACOSH return invalid");
}

Variant SpreadWorksheetFunction::spread_ASIN(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::asin(x); }, "ASIN parameter invalid", "ASIN return invalid");
}

Variant SpreadWorksheetFunction::spread_ASINH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::asinh(x); }, "ASINH parameter invalid",
                     "ASINH return invalid");
}

Variant SpreadWorksheetFunction::spread_ATAN(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::atan(x); }, "ATAN parameter invalid", "ATAN return invalid");
}

Variant SpreadWorksheetFunction::spread_ATANH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::atanh(x); }, "ATANH parameter invalid",
                     "ATANH return invalid");
}

Variant SpreadWorksheetFunction::spread_COS(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::cos(x); }, "COS parameter invalid", "COS return invalid");
}

Variant SpreadWorksheetFunction::spread_COSH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::cosh(x); }, "COSH parameter invalid", "COSH return invalid");
}

Variant SpreadWorksheetFunction::spread_SIN(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::sin(x); }, "SIN parameter invalid", "SIN return invalid");
}

Variant SpreadWorksheetFunction::spread_SINH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::sinh(x); }, "SINH parameter invalid", "SINH return invalid");
}

Variant SpreadWorksheetFunction::spread_TAN(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::tan(x); }, "TAN parameter invalid", "TAN return invalid");
}

Variant SpreadWorksheetFunction::spread_TANH(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::tanh(x); }, "TANH parameter invalid", "TANH return invalid");
}

Variant SpreadWorksheetFunction::spread_EXP(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::exp(x); }, "EXP parameter invalid", "EXP return invalid");
}

Variant SpreadWorksheetFunction::spread_LN(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::log(x); }, "LN parameter invalid", "LN return invalid");
}

Variant SpreadWorksheetFunction::spread_LOG10(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::log10(x); }, "LOG10 parameter invalid",
                     "LOG10 return invalid");
}

Variant SpreadWorksheetFunction::spread_INT(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return std::floor(x); }, "INT parameter invalid", "INT return invalid");
}

Variant SpreadWorksheetFunction::spread_DEGREES(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return (x * 180) / (std::atan(1.0) * 4); }, "DEGREES parameter invalid",
                     "DEGREES return invalid");
}

Variant SpreadWorksheetFunction::spread_RADIANS(std::vector<Variant>&& args) {
    return mathUnary(args, [](double x) { return ((std::atan(1.0) * x) * 4) / 180; }, "RADIANS parameter invalid",
                     "RADIANS return invalid");
}

Variant SpreadWorksheetFunction::spread_SQRT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    bool ok = false;
    const double x = toExcelNumber(std::move(args[0]), &ok);
    mathConverted(ok, "SQRT parameter invalid");
    if (x < 0)
        mathNumError("SQRT parameter is minus");
    return mathNumber(mathFinite(std::sqrt(x), "SQRT return invalid"));
}

Variant SpreadWorksheetFunction::spread_ATAN2(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    bool okX = false;
    bool okY = false;
    const double x = toExcelNumber(std::move(args[0]), &okX);
    const double y = toExcelNumber(std::move(args[1]), &okY);
    mathConverted(okX, "ATAN2 parameter x invalid");
    mathConverted(okY, "ATAN2 parameter y invalid");
    if (x == 0 && y == 0) {
        warn("ATAN2 parameter is zero");
        errorDiv0();
    }
    // The first argument is the horizontal coordinate.
    return mathNumber(mathFinite(std::atan2(y, x), "ATAN2 return invalid"));
}

Variant SpreadWorksheetFunction::spread_LOG(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    bool ok = false;
    const double x = toExcelNumber(std::move(args[0]), &ok);
    mathConverted(ok, "LOG parameter x invalid");
    if (x < 0)
        mathNumError("LOG parameter x invalid");
    double base = 10;
    if (args.size() == 2) {
        base = toExcelNumber(std::move(args[1]), &ok);
        mathConverted(ok, "LOG parameter y invalid");
        if (base <= 0)
            mathNumError("LOG parameter is zero or minus");
    }
    return mathNumber(mathFinite(std::log(x) / std::log(base), "LOG return invalid"));
}

Variant SpreadWorksheetFunction::spread_POWER(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    bool okX = false;
    bool okY = false;
    const double x = toExcelNumber(std::move(args[0]), &okX);
    const double y = toExcelNumber(std::move(args[1]), &okY);
    mathConverted(okX, "POWER parameter x invalid");
    mathConverted(okY, "POWER parameter y invalid");
    if (x == 0 && y == 0)
        mathNumError("POWER parameter x,y is zero");
    return mathNumber(mathFinite(std::pow(x, y), "POWER return invalid"));
}

Variant SpreadWorksheetFunction::spread_MOD(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    bool okX = false;
    bool okY = false;
    const double x = toExcelNumber(std::move(args[0]), &okX);
    const double y = toExcelNumber(std::move(args[1]), &okY);
    mathConverted(okX, "MOD parameter x invalid");
    mathConverted(okY, "MOD parameter y invalid");
    if (y == 0) {
        warn("MOD parameter is zero");
        errorDiv0();
    }
    double r = mathFinite(std::fmod(x, y), "MOD return invalid");
    // The remainder takes the divisor's sign.
    if (r != 0 && ((x < 0) != (y < 0)))
        r += y;
    // An infinite divisor would otherwise carry through the correction above.
    return mathNumber(mathFinite(r, "MOD return invalid"));
}

namespace {

// EVEN and ODD: |x| up to the next integer, then to the next integer of the wanted parity,
// with x's sign.
Variant mathParity(std::vector<Variant>& args, bool odd, const char* paramWarning, const char* returnWarning) {
    JEX_ASSERT(args.size() == 1);
    bool ok = false;
    const double x = WorksheetFrame::toExcelNumber(std::move(args[0]), &ok);
    mathConverted(ok, paramWarning);
    // Past the 64-bit integers the number is even, and one more is the same double.
    if (std::isfinite(x) && !(std::fabs(x) < 0x1p63))
        return mathNumber(x);
    std::int64_t n = mathTruncated(std::ceil(std::fabs(x)), returnWarning);
    // n is at most the largest double below 2^63, so one more stays in range.
    if ((n % 2 != 0) != odd)
        ++n;
    return mathInteger(x < 0 ? -n : n);
}

} // namespace

Variant SpreadWorksheetFunction::spread_EVEN(std::vector<Variant>&& args) {
    return mathParity(args, false, "EVEN parameter invalid", "EVEN return invalid");
}

Variant SpreadWorksheetFunction::spread_ODD(std::vector<Variant>&& args) {
    return mathParity(args, true, "ODD parameter invalid", "ODD return invalid");
}

Variant SpreadWorksheetFunction::spread_SIGN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    bool ok = false;
    const double x = toExcelNumber(std::move(args[0]), &ok);
    mathConverted(ok, "SIGN parameter invalid");
    return mathInteger(x < 0 ? -1 : x > 0 ? 1 : 0);
}

Variant SpreadWorksheetFunction::spread_PI(std::vector<Variant>&& args) {
    JEX_ASSERT(args.empty());
    return mathNumber(std::atan(1.0) * 4.0);
}

Variant SpreadWorksheetFunction::spread_RAND(std::vector<Variant>&& args) {
    JEX_ASSERT(args.empty());
    return mathNumber(mathRandomDraw() / 32767.0);
}

Variant SpreadWorksheetFunction::spread_FACT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const std::int64_t n = mathCount(std::move(args[0]), "FACT parameter invalid", "FACT parameter is minus", "FACT overflow");
    // The product is infinite from 171 on, so the loop ends early for any larger n.
    double product = 1.0;
    for (std::int64_t i = 1; i <= n; ++i) {
        product *= double(i);
        if (std::isinf(product))
            mathNumError("FACT overflow");
    }
    return mathNumber(product);
}

Variant SpreadWorksheetFunction::spread_COMBIN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    // Both arguments are read before either is checked, as PERMUT's.
    bool okX = false;
    bool okY = false;
    const Primitive x = mathCountArgument(std::move(args[0]), &okX);
    const Primitive y = mathCountArgument(std::move(args[1]), &okY);
    mathConverted(okX, "COMBIN parameter x invalid");
    mathConverted(okY, "COMBIN parameter y invalid");
    const std::int64_t n = mathCount(x, "COMBIN parameter x is minus", "COMBIN parameter x too large");
    const std::int64_t k = mathCount(y, "COMBIN parameter y is minus", "COMBIN parameter y too large");
    if (n < k)
        mathNumError("COMBIN x,y unmatch");
    // Divide as early as the division is exact, so that b stays an exact integer as long as
    // possible. b is at least 2^i after i steps, so a large m overflows after about 1024.
    const std::int64_t m = std::min(n - k, k);
    double b = 1.0;
    std::int64_t a = n;
    for (std::int64_t i = 1; i <= m; ++i, --a) {
        if (a % i == 0)
            b *= double(a / i);
        else if (std::fmod(b, double(i)) == 0)
            b = (b / double(i)) * double(a);
        else
            b = (b * double(a)) / double(i);
        if (std::isinf(b))
            mathNumError("COMBIN overflow");
    }
    return mathNumber(b);
}

Variant SpreadWorksheetFunction::spread_PERMUT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    // Both arguments are read before either is checked.
    bool okX = false;
    bool okY = false;
    const Primitive x = mathCountArgument(std::move(args[0]), &okX);
    const Primitive y = mathCountArgument(std::move(args[1]), &okY);
    mathConverted(okX, "PERMUT parameter x invalid");
    mathConverted(okY, "PERMUT parameter y invalid");
    const std::int64_t n = mathCount(x, "PERMUT parameter x is minus", "PERMUT parameter x too large");
    const std::int64_t k = mathCount(y, "PERMUT parameter y is minus", "PERMUT parameter y too large");
    if (n < k)
        mathNumError("PERMUT parameter x,y unmatch");
    // The factors run up to n itself, which may be the largest integer: stop on it, never past.
    // k factors from n - k + 1 on are at least k!, infinite within 171 of them.
    double product = 1.0;
    for (std::int64_t factor = n - k + 1; k > 0; ++factor) {
        product *= double(factor);
        if (std::isinf(product))
            mathNumError("PERMUT overflow");
        if (factor == n)
            break;
    }
    return mathNumber(product);
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& mathWorksheetFunctions() {
    using F = SpreadWorksheetFunction;
    static const std::vector<F::BodyEntry> bodies{
        {u"spread_abs", &F::spread_ABS},         {u"spread_acos", &F::spread_ACOS},
        {u"spread_acosh", &F::spread_ACOSH},     {u"spread_asin", &F::spread_ASIN},
        {u"spread_asinh", &F::spread_ASINH},     {u"spread_atan", &F::spread_ATAN},
        {u"spread_atan2", &F::spread_ATAN2},     {u"spread_atanh", &F::spread_ATANH},
        {u"spread_cos", &F::spread_COS},         {u"spread_cosh", &F::spread_COSH},
        {u"spread_sin", &F::spread_SIN},         {u"spread_sinh", &F::spread_SINH},
        {u"spread_tan", &F::spread_TAN},         {u"spread_tanh", &F::spread_TANH},
        {u"spread_degrees", &F::spread_DEGREES}, {u"spread_pi", &F::spread_PI},
        {u"spread_even", &F::spread_EVEN},       {u"spread_ln", &F::spread_LN},
        {u"spread_log10", &F::spread_LOG10},     {u"spread_odd", &F::spread_ODD},
        {u"spread_fact", &F::spread_FACT},       {u"spread_exp", &F::spread_EXP},
        {u"spread_int", &F::spread_INT},         {u"spread_radians", &F::spread_RADIANS},
        {u"spread_rand", &F::spread_RAND},       {u"spread_sqrt", &F::spread_SQRT},
        {u"spread_mod", &F::spread_MOD},         {u"spread_log", &F::spread_LOG},
        {u"spread_power", &F::spread_POWER},     {u"spread_round", &F::spread_ROUND},
        {u"spread_rounddown", &F::spread_ROUNDDOWN}, {u"spread_roundup", &F::spread_ROUNDUP},
        {u"spread_sign", &F::spread_SIGN},       {u"spread_trunc", &F::spread_TRUNC},
        {u"spread_combin", &F::spread_COMBIN},   {u"spread_ceiling", &F::spread_CEILING},
        {u"spread_floor", &F::spread_FLOOR},     {u"spread_permut", &F::spread_PERMUT},
    };
    return bodies;
}

} // namespace jex::objects::spread
