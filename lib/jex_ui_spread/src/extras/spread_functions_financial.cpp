// Financial worksheet functions: the annuities FV, PMT, NPER and PV and the depreciations DB,
// DDB, SLN and SYD, in double precision, each failure after its "worksheet NAME …" warning.

#include "spread_math_steps.h"
#include "spread_worksheet_families.h"

#include <jex/types/assert.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace jex::objects::spread {

namespace {

using RaiseError = void (*)();

// The warning "worksheet NAME what", then the error; only a failure builds the text.
[[noreturn]] void financeFailure(const char* name, const char* what, RaiseError raise) {
    const std::string text = std::string(name) + " " + what;
    WorksheetFrame::warn(text.c_str());
    raise();
    std::abort(); // the raising functions never return
}

[[noreturn]] void financeNum(const char* name, const char* what) {
    financeFailure(name, what, &WorksheetFrame::errorNum);
}

[[noreturn]] void financeInvalid(const char* name, std::size_t position) {
    const std::string what = "parameter " + std::to_string(position) + " invalid";
    financeFailure(name, what.c_str(), &WorksheetFrame::errorValue);
}

// The leading arguments, every one converted before the first failing position is reported.
template <std::size_t N>
std::array<double, N> financeLeading(std::vector<Variant>& args, const char* name) {
    std::array<double, N> values{};
    std::array<bool, N> converted{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = WorksheetFrame::toExcelNumber(std::move(args[i]), &converted[i]);
    for (std::size_t i = 0; i < N; ++i)
        if (!converted[i])
            financeInvalid(name, i + 1);
    return values;
}

// An optional argument (0-based index), converted when it is read; the default when absent.
double financeOptional(std::vector<Variant>& args, std::size_t index, const char* name, double absent) {
    if (args.size() <= index)
        return absent;
    bool converted = false;
    const double value = WorksheetFrame::toExcelNumber(std::move(args[index]), &converted);
    if (!converted)
        financeInvalid(name, index + 1);
    return value;
}

Variant financeResult(double result, const char* name) {
    if (!std::isfinite(result))
        financeNum(name, "return invalid");
    return mathNumber(result);
}

// The five arguments of an annuity, in the order every one reads them: the rate, the two
// amounts that follow it, then the optional fourth (default 0) and the payment timing, 1 (at
// the start of each period) for any value whose whole part is not 0, else 0 (at the end).
struct Annuity {
    double rate;
    double second;
    double third;
    double fourth;
    double type;
};

// secondNonZero: a second argument of 0 fails before the optional ones are read.
Annuity annuityArguments(std::vector<Variant>& args, const char* name, bool secondNonZero) {
    JEX_ASSERT(args.size() == 3 || args.size() == 4 || args.size() == 5);
    const auto [rate, second, third] = financeLeading<3>(args, name);
    if (secondNonZero && second == 0)
        financeNum(name, "parameter 2 is zero");
    const double fourth = financeOptional(args, 3, name, 0);
    const double type = std::trunc(financeOptional(args, 4, name, 0)) != 0 ? 1 : 0;
    return Annuity{rate, second, third, fourth, type};
}

} // namespace

Variant SpreadWorksheetFunction::spread_FV(std::vector<Variant>&& args) {
    const auto [rate, nper, pmt, pv, type] = annuityArguments(args, "FV", false);
    // Without interest the payments simply add up; the general form would divide by 0.
    if (rate == 0)
        return financeResult(-(pv + pmt * nper), "FV");
    const double h = std::pow(1 + rate, nper);
    return financeResult(-((type * rate + 1) * pmt * (h - 1) / rate + h * pv), "FV");
}

Variant SpreadWorksheetFunction::spread_PMT(std::vector<Variant>&& args) {
    const auto [rate, nper, pv, fv, type] = annuityArguments(args, "PMT", true);
    // Without interest the amount is spread evenly; the general form would divide by 0.
    if (rate == 0)
        return financeResult(-(pv + fv) / nper, "PMT");
    const double h = std::pow(1 + rate, nper);
    const double d = (type * rate + 1) * (h - 1);
    if (!std::isfinite(d))
        financeNum("PMT", "return invalid");
    if (d == 0)
        return mathNumber(0);
    return financeResult((h * pv + fv) * (-rate) / d, "PMT");
}

Variant SpreadWorksheetFunction::spread_NPER(std::vector<Variant>&& args) {
    const auto [rate, pmt, pv, fv, type] = annuityArguments(args, "NPER", true);
    if (rate == 0)
        return financeResult((pv + fv) * -1 / pmt, "NPER");
    const double a = (type == 1 ? pmt * (1 + rate) : pmt) / rate;
    // Both logarithm arguments take the same sign, so that their quotient is what counts.
    const bool below = a - fv < 0;
    const double u = below ? fv - a : a - fv;
    const double w = below ? -pv - a : pv + a;
    return financeResult((std::log(u) - std::log(w)) / std::log(1 + rate), "NPER");
}

Variant SpreadWorksheetFunction::spread_PV(std::vector<Variant>&& args) {
    const auto [rate, nper, pmt, fv, type] = annuityArguments(args, "PV", true);
    if (rate == 0)
        return financeResult((pmt * nper + fv) * -1, "PV");
    const double g = 1 / rate;
    const double h = std::pow(1 + rate, -nper);
    const double f = type == 1 ? (1 - std::pow(1 + rate, 1 - nper)) * pmt * g + h * fv + pmt
                               : (1 - h) * pmt * g + h * fv;
    return financeResult(-f, "PV");
}

Variant SpreadWorksheetFunction::spread_SLN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    const auto [cost, salvage, life] = financeLeading<3>(args, "SLN");
    if (life == 0)
        financeFailure("SLN", "parameter 3 is zero", &WorksheetFrame::errorDiv0);
    return financeResult(1 / life * (cost - salvage), "SLN");
}

Variant SpreadWorksheetFunction::spread_SYD(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 4);
    const auto [cost, salvage, life, period] = financeLeading<4>(args, "SYD");
    if (salvage < 0)
        financeNum("SYD", "parameter 2 is minus");
    if (!(life > 0))
        financeNum("SYD", "parameter 3 is zero or minus");
    // The digits count the periods of the life: outside them there is no charge to give.
    if (!(period > 0 && period <= life))
        financeNum("SYD", "parameter 4 is unmatch");
    const double s = 0.5 * ((life + 1) * life);
    if (!std::isfinite(s))
        financeNum("SYD", "return invalid");
    return financeResult(1 / s * ((life - period + 1) * (cost - salvage)), "SYD");
}

Variant SpreadWorksheetFunction::spread_DDB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 4 || args.size() == 5);
    const auto [cost, salvage, life, period] = financeLeading<4>(args, "DDB");
    if (cost < 0)
        financeNum("DDB", "parameter 1 is minus");
    if (salvage < 0)
        financeNum("DDB", "parameter 2 is minus");
    if (!(life > 0))
        financeNum("DDB", "parameter 3 is zero or minus");
    if (!(period > 0))
        financeNum("DDB", "parameter 4 is zero or minus");
    const double factor = financeOptional(args, 4, "DDB", 2.0);
    if (!(factor > 0))
        financeNum("DDB", "parameter 5 is unmatch month");
    double rate = 1 / life * factor;
    if (std::isinf(rate))
        financeNum("DDB", "overflow");
    double b0 = 0;
    if (rate >= 1) {
        rate = 1;
        b0 = period == 1 ? cost : 0;
    } else {
        b0 = cost * std::pow(1 - rate, period - 1);
    }
    if (std::isinf(b0))
        financeNum("DDB", "overflow");
    const double b1 = cost * std::pow(1 - rate, period);
    if (std::isinf(b1))
        financeNum("DDB", "overflow");
    const double result = salvage > b1 ? b0 - salvage : b0 - b1;
    return mathNumber(result < 0 ? 0 : result);
}

Variant SpreadWorksheetFunction::spread_DB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 4 || args.size() == 5);
    const auto [cost, salvage, life, period] = financeLeading<4>(args, "DB");
    if (cost < 0)
        financeNum("DB", "parameter 1 is minus");
    if (salvage == 0)
        financeNum("DB", "parameter 2 is zero");
    if (!(life > 0))
        financeNum("DB", "parameter 3 is zero or minus");
    // The periods of the life and the partial year after it when the first year is short;
    // past that nothing is left to charge.
    if (!(period > 0 && period <= life + 1))
        financeNum("DB", "parameter 4 is not match");
    const double months = std::trunc(financeOptional(args, 4, "DB", 12));
    // The first year holds one to twelve months: any other count charges more than a year
    // at once and then a negative partial year.
    if (!(months >= 1 && months <= 12))
        financeNum("DB", "parameter 5 is not match");

    // The rate, rounded half up to three decimals; a ratio with no finite power (a cost of 0)
    // has none.
    const double r0 = (1 - std::pow(salvage / cost, 1 / life)) * 1000 + 0.5;
    if (!(r0 >= -0x1p63 && r0 < 0x1p63))
        financeNum("DB", "return invalid");
    const double rate = double(static_cast<std::int64_t>(r0)) / 1000.0;

    const double t1 = cost * rate * months / 12;
    double total = t1;
    double result = t1;
    if (std::trunc(period) != 1) {
        result = 0;
        // The whole periods of the life, but once a charge no longer moves the total every later
        // charge is that same charge, and the walk stops there. The rate, a multiple of 0.001,
        // is 0 for every life beyond some 1.5 million periods (no ratio of doubles has a larger
        // logarithm than 745), so a longer life stops at once and no walk is longer than that.
        const double last = std::trunc(std::min(period, life));
        for (double i = 2; i <= last; ++i) {
            const double t = (cost - total) * rate;
            if (std::isinf(t))
                financeNum("DB", "overflow");
            const double next = total + t;
            if (std::isinf(next))
                financeNum("DB", "overflow");
            result = t;
            if (next == total)
                break;
            total = next;
        }
        if (period > life)
            result = (cost - total) * rate * (12 - months) / 12;
    }
    return financeResult(result, "DB");
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& financialWorksheetFunctions() {
    using F = SpreadWorksheetFunction;
    static const std::vector<F::BodyEntry> bodies{
        {u"spread_fv", &F::spread_FV},   {u"spread_pmt", &F::spread_PMT}, {u"spread_nper", &F::spread_NPER},
        {u"spread_pv", &F::spread_PV},   {u"spread_db", &F::spread_DB},   {u"spread_ddb", &F::spread_DDB},
        {u"spread_sln", &F::spread_SLN}, {u"spread_syd", &F::spread_SYD},
    };
    return bodies;
}

} // namespace jex::objects::spread
