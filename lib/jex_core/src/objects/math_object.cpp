// The behaviour of the Math class's members: plain functions of their number arguments, the
// rounding family, the statistics over values and arrays, and random numbers.

#include <jex_core/objects/math_object.h>

#include "extras/unit_random.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>

#include <jex/types/strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace jex::objects::core {

namespace {

Variant number(double value) {
    return Variant(Primitive::Number(value));
}

double numberAt(const std::vector<Variant>& args, std::size_t index, double fallback = 0.0) {
    return index < args.size() ? args[index].toNumber() : fallback;
}

// Count, sum and sum of squares of the values, in walk order.
struct Moments {
    double n = 0.0;
    double sum = 0.0;
    double squares = 0.0;

    void add(double v) {
        n += 1;
        sum += v;
        squares += v * v;
    }
    // The one-pass formula, uncompensated: nearly equal values may give a tiny negative.
    double variance(double divisor) const { return (squares - sum * sum / n) / divisor; }
};

// Rounds a non-negative value down on its decimal text, so that a value such as 0.29 is not
// pushed below itself by its binary form (0.29 * 100 is 28.999999999999996).
double roundDownOnText(double x, double digits) {
    string_t text = strings::from(x);
    const string_t::size_type point = text.find(u'.');
    if (digits >= 0) {
        if (point != string_t::npos) {
            // Compared as doubles first: a huge digit count keeps the whole text.
            const double keep = static_cast<double>(point) + digits + 1;
            if (keep < static_cast<double>(text.length()))
                text = text.substr(0, static_cast<string_t::size_type>(keep));
        }
    } else if (digits < 0) {
        if (point != string_t::npos)
            text = text.substr(0, point);
        const double zeroed = std::min(static_cast<double>(text.length()), std::trunc(-digits));
        const auto count = static_cast<string_t::size_type>(zeroed);
        for (string_t::size_type i = 0; i < count; ++i) {
            char16_t& c = text[text.length() - 1 - i];
            if (c < u'0' || c > u'9')
                break;
            c = u'0';
        }
    }
    return text.toNumber();
}

} // namespace

void MathObject::seekArgs(const Args& args, std::size_t first, const std::function<void(double)>& callback) {
    for (std::size_t i = first; i < args.size(); ++i) {
        const Variant& arg = args[i];
        if (auto* holder = dynamic_cast<IJEXArrayHolder*>(arg.object())) {
            const std::uint64_t size = holder->getArraySize();
            for (std::uint64_t index = 0; index < size; ++index)
                callback(Variant(holder->getArrayItemAt(index)).toNumber());
        } else {
            callback(arg.toNumber());
        }
    }
}

Variant MathObject::fncAbs(ActorContext&, Args&& args) {
    return number(std::fabs(args[0].toNumber()));
}

Variant MathObject::fncAcos(ActorContext&, Args&& args) {
    return number(std::acos(args[0].toNumber()));
}

Variant MathObject::fncAsin(ActorContext&, Args&& args) {
    return number(std::asin(args[0].toNumber()));
}

Variant MathObject::fncAtan(ActorContext&, Args&& args) {
    return number(std::atan(args[0].toNumber()));
}

Variant MathObject::fncAtan2(ActorContext&, Args&& args) {
    return number(std::atan2(args[0].toNumber(), args[1].toNumber()));
}

Variant MathObject::fncCeil(ActorContext&, Args&& args) {
    return number(std::ceil(args[0].toNumber()));
}

Variant MathObject::fncCos(ActorContext&, Args&& args) {
    return number(std::cos(args[0].toNumber()));
}

Variant MathObject::fncExp(ActorContext&, Args&& args) {
    return number(std::exp(args[0].toNumber()));
}

Variant MathObject::fncFloor(ActorContext&, Args&& args) {
    return number(std::floor(args[0].toNumber()));
}

Variant MathObject::fncLog(ActorContext&, Args&& args) {
    return number(std::log(args[0].toNumber()));
}

Variant MathObject::fncMax(ActorContext&, Args&& args) {
    // The start is the most negative finite value, not negative infinity; NaN never wins.
    double result = std::numeric_limits<double>::lowest();
    seekArgs(args, 0, [&result](double v) {
        if (v > result)
            result = v;
    });
    return number(result);
}

Variant MathObject::fncMin(ActorContext&, Args&& args) {
    double result = std::numeric_limits<double>::max();
    seekArgs(args, 0, [&result](double v) {
        if (v < result)
            result = v;
    });
    return number(result);
}

Variant MathObject::fncPow(ActorContext&, Args&& args) {
    return number(std::pow(args[0].toNumber(), args[1].toNumber()));
}

Variant MathObject::fncRandom(ActorContext&, Args&&) {
    return number(drawUnitInterval());
}

Variant MathObject::fncRound(ActorContext&, Args&& args) {
    const double value = args[0].toNumber();
    const double digit = numberAt(args, 1);
    const bool symmetric = args.size() > 2 && args[2].toBoolean();
    const double scale = std::pow(10.0, digit);
    const double scaled = value * scale;
    const double rounded = symmetric && scaled < 0 ? -std::floor(0.5 - scaled) : std::floor(scaled + 0.5);
    return number(rounded / scale);
}

Variant MathObject::fncSin(ActorContext&, Args&& args) {
    return number(std::sin(args[0].toNumber()));
}

Variant MathObject::fncSqrt(ActorContext&, Args&& args) {
    return number(std::sqrt(args[0].toNumber()));
}

Variant MathObject::fncTan(ActorContext&, Args&& args) {
    return number(std::tan(args[0].toNumber()));
}

Variant MathObject::fncTrunc(ActorContext&, Args&& args) {
    return number(std::trunc(args[0].toNumber()));
}

Variant MathObject::fncRoundup(ActorContext&, Args&& args) {
    const double x = args[0].toNumber();
    const double scale = std::pow(10.0, numberAt(args, 1));
    return number(std::ceil(scale * x) / scale);
}

Variant MathObject::fncRounddown(ActorContext&, Args&& args) {
    const double x = args[0].toNumber();
    const double digits = numberAt(args, 1);
    if (x < 0 || std::isnan(x)) {
        const double scale = std::pow(10.0, digits);
        return number(std::floor(scale * x) / scale);
    }
    return number(roundDownOnText(x, digits));
}

Variant MathObject::fncRoundm(ActorContext&, Args&& args) {
    const double x = args[0].toNumber();
    const double multiple = args[1].toNumber();
    const std::int64_t mode = args.size() > 2 ? args[2].toInteger() : 0;
    if (multiple == 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const double quotient = x / multiple;
    const double rounded = mode == 0 ? std::floor(quotient + 0.5) : mode < 0 ? std::floor(quotient) : std::ceil(quotient);
    return number(multiple * rounded);
}

Variant MathObject::fncSign(ActorContext&, Args&& args) {
    const double x = args[0].toNumber();
    return number(x == 0 ? 0.0 : x > 0 ? 1.0 : -1.0);
}

Variant MathObject::fncAvg(ActorContext&, Args&& args) {
    Moments m;
    seekArgs(args, 0, [&m](double v) { m.add(v); });
    return number(m.n == 0 ? 0.0 : m.sum / m.n);
}

Variant MathObject::fncStd(ActorContext& context, Args&& args) {
    return number(std::sqrt(fncVar(context, std::move(args)).toNumber()));
}

Variant MathObject::fncStds(ActorContext& context, Args&& args) {
    return number(std::sqrt(fncVars(context, std::move(args)).toNumber()));
}

Variant MathObject::fncVar(ActorContext&, Args&& args) {
    Moments m;
    seekArgs(args, 0, [&m](double v) { m.add(v); });
    return number(m.n == 0 ? 0.0 : m.variance(m.n));
}

Variant MathObject::fncVars(ActorContext&, Args&& args) {
    Moments m;
    seekArgs(args, 0, [&m](double v) { m.add(v); });
    return number(m.n > 1 ? m.variance(m.n - 1) : 0.0);
}

Variant MathObject::fncRank(ActorContext&, Args&& args) {
    const double key = args[0].toNumber();
    const std::int64_t order = args[1].toInteger();
    bool found = false;
    std::int64_t count = 0;
    seekArgs(args, 2, [&](double v) {
        if (v == key)
            found = true;
        if (order == 0 ? v > key : v < key)
            ++count;
    });
    return Variant(Primitive::Integer(found ? count : -1));
}

Variant MathObject::fncSum(ActorContext&, Args&& args) {
    double sum = 0.0;
    seekArgs(args, 0, [&sum](double v) { sum += v; });
    return number(sum);
}

} // namespace jex::objects::core
