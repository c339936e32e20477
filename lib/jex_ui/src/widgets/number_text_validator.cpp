// The number editors' validator: the grammar of a number of each kind, read from left to right.

#include <jex_ui/widgets/number_text_validator.h>

#include <jex/types/fixed.h>
#include <jex/types/string.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace jex {

namespace {

// Whether a fixed-point text of the grammar ("-12.25") reads within the range of the values:
// the reader keeps four places of the fraction and would wrap around past the largest.
bool fitsFixed(const QString& text) {
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    std::uint64_t whole = 0;
    for (; i < text.size() && text[i] != QLatin1Char('.'); ++i) {
        const std::uint64_t digit = std::uint64_t(text[i].unicode() - u'0');
        if (whole > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        whole = whole * 10 + digit;
    }
    std::uint64_t fraction = 0;
    int places = 0;
    for (++i; i < text.size() && places < 4; ++i, ++places)
        fraction = fraction * 10 + std::uint64_t(text[i].unicode() - u'0');
    for (; places < 4; ++places)
        fraction *= 10;
    const std::uint64_t largest = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    return whole <= (largest - fraction) / std::uint64_t(fixed_t::SCALE);
}

} // namespace

QNumberTextValidator::QNumberTextValidator(QObject* parent, Kind kind) : QValidator(parent), mKind(kind) {}

QValidator::State QNumberTextValidator::validate(QString& text, int&) const {
    return validate(text, mKind);
}

QValidator::State QNumberTextValidator::validate(const QString& text, Kind kind) {
    const int n = text.size();
    int i = 0;
    const auto digits = [&] {
        const int from = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    const auto sign = [&](bool plus) {
        if (i < n && (text[i] == QLatin1Char('-') || (plus && text[i] == QLatin1Char('+'))))
            ++i;
    };
    const bool number = kind == Kind::Number;
    sign(number);
    int mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (i == n) {
        if (mantissa == 0)
            return Intermediate;
        // A number past the largest of its kind is none, as a letter is none.
        if (number ? std::isnan(string_t::toNumber(text)) : !fitsFixed(text))
            return Invalid;
        return Acceptable;
    }
    if (!number || mantissa == 0 || (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E')))
        return Invalid;
    ++i;
    sign(true);
    const int exponent = digits();
    if (i < n)
        return Invalid;
    if (exponent == 0)
        return Intermediate;
    return std::isnan(string_t::toNumber(text)) ? Invalid : Acceptable;
}

} // namespace jex
