// Number-to-text for script numbers: plain decimal notation, never an exponent.
// QString::number always formats in the C locale, so the decimal point is "." whatever
// locale the process runs in.

#include <jex/types/strings.h>

#include <cmath>
#include <cstdint>

namespace jex {

namespace {

int decimalDigits(std::uint64_t v) noexcept {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Integer part of 2^63 or more: the leading `significant` digits, rounded, then zeros up to
// the integer digit count. Same shape as the 64-bit case, without its integer conversion.
QString hugeText(double x, int significant) {
    const QString e = QString::number(std::fabs(x), 'e', significant - 1); // "d.ddd...e+XX"
    const int mark = e.indexOf(QLatin1Char('e'));
    const int integerDigits = e.midRef(mark + 1).toInt() + 1;
    QString text;
    text.reserve(integerDigits + 1);
    if (x < 0)
        text += QLatin1Char('-');
    text += e.at(0);
    text += e.midRef(2, mark - 2);
    text += QString(integerDigits - significant, QLatin1Char('0'));
    return text;
}

// `precision` is the number of significant digits the type carries in this form: 15 for a
// double, 6 for a float. An integer part of L digits leaves precision - L decimals; beyond
// the precision the leading precision + 1 digits are kept and the rest written as zeros.
QString numberText(double x, int precision) {
    if (!std::isfinite(x))
        return QString::number(x); // "nan", "inf", "-inf": what toNumber reads back
    const double integerPart = std::fabs(std::trunc(x));
    if (integerPart >= 9223372036854775808.0)
        return hugeText(x, precision + 1);
    const int length = decimalDigits(static_cast<std::uint64_t>(integerPart));
    if (length <= precision) {
        QString text = QString::number(x, 'f', precision - length);
        const int dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            int end = text.size();
            while (end > dot + 1 && text.at(end - 1) == QLatin1Char('0'))
                --end;
            text.truncate(end == dot + 1 ? dot : end);
        }
        return text;
    }
    // L - (precision + 1) is at most 3 for a double and 12 for a float below 2^63: exact powers.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6,
                                             1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    const int zeros = length - (precision + 1);
    QString text = QString::number(x / powersOfTen[zeros], 'f', 0);
    text += QString(zeros, QLatin1Char('0'));
    return text;
}

} // namespace

string_t strings::from(double value) { return string_t(numberText(value, 15)); }

string_t strings::from(float value) { return string_t(numberText(static_cast<double>(value), 6)); }

} // namespace jex
