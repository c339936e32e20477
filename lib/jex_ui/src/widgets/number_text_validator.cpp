// The number editors' validator: the grammar of a number of each kind, read from left to right.

#include <jex_ui/widgets/number_text_validator.h>

namespace jex {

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
    if (i == n)
        return mantissa > 0 ? Acceptable : Intermediate;
    if (!number || mantissa == 0 || (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E')))
        return Invalid;
    ++i;
    sign(true);
    const int exponent = digits();
    if (i < n)
        return Invalid;
    return exponent > 0 ? Acceptable : Intermediate;
}

} // namespace jex
