#include "objects/number_edit_format.h"

#include <jex_core/objects/number_object.h>

#include <jex/types/strings.h>

#include <QLocale>

namespace jex::objects::compatible {

namespace {

constexpr int kLongestFormat = 4096;

bool isDigitPosition(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('9') || c == QLatin1Char(' ');
}

} // namespace

QString NumberEditFormat::formatted(const QString& pattern, double value, std::int64_t decimals, bool hasValue,
                                    bool negative, bool showPlus, char16_t fill) const {
    // The previous generation's point and group separator, whatever the actor's locale.
    static const QLocale locale(QLocale::Japanese, QLocale::Japan);
    return core::NumberObject::format(*context, locale, string_t(pattern), value, decimals, hasValue, negative,
                                      showPlus, fill, true)
        .q_str();
}

void NumberEditFormat::parse(const QString& text) {
    format = text;
    maxIntegerDigits = maxDecimals = formatDecimals = 0;
    maxDigits = 15;
    if (text.isEmpty() || text == QLatin1String("@")) {
        signAllowed = pointAllowed = true;
        return;
    }
    const QString sample = formatted(text, -9.9, -1, true, false, false, u'_');
    int at = 0;
    while (at < sample.size() && sample[at] == QLatin1Char('_'))
        ++at;
    prefixLength = std::size_t(at);
    // A sign may be typed where the format places one, or shows a "-" of its own text; a format
    // without either shows a negative value's sign all the same, but takes none that is typed.
    signAllowed = core::NumberObject::formatPlacesSign(string_t(text));
    const QString positive = formatted(text, 9.9, -1, true, false, false, u'_');
    for (int i = at; i < positive.size() && positive[i] != QLatin1Char('_'); ++i)
        signAllowed = signAllowed || positive[i] == QLatin1Char('-');
    for (; at < sample.size() && sample[at] != QLatin1Char('_'); ++at)
        pointAllowed = pointAllowed || sample[at] == QLatin1Char('.');
    std::size_t suffix = 0;
    for (; at < sample.size() && sample[at] == QLatin1Char('_'); ++at)
        ++suffix;
    suffixLength = suffix;

    bool decimalPart = false;
    for (int i = prefixLength > 0 ? int(prefixLength) + 2 : 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('@')) {
            maxIntegerDigits = maxDecimals = 0;
            break;
        }
        if (c == QLatin1Char('"'))
            break;
        if (c == QLatin1Char('D') || c == QLatin1Char('.')) {
            decimalPart = true;
        } else if (isDigitPosition(c)) {
            if (!decimalPart) {
                ++maxIntegerDigits;
            } else if (c != QLatin1Char(' ')) {
                ++maxDecimals;
                ++formatDecimals;
            }
        }
    }

    // The format with its quoted literals as runs of "_", for the test of a null-capable one.
    QString bare;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else
            bare.append(quoted ? QChar(QLatin1Char('_')) : c);
    }
    nullFormat = bare.contains(QLatin1Char('N')) && bare.contains(QLatin1Char('0'));
}

QString NumberEditFormat::render(double value, bool pendingNull, std::optional<std::size_t> decimals, bool negative) {
    const QString pattern = format.isEmpty() ? QStringLiteral("@*") : format + QLatin1Char('*');
    const bool hasValue = !(nullFormat && pendingNull && value == 0);
    const std::int64_t places = decimals ? std::int64_t(*decimals) : -1;
    templateText = formatted(pattern, value, places, hasValue, negative, true, u'_');
    if (templateText.isEmpty()) {
        pointPosition = 0;
    } else if (const int point = templateText.indexOf(QLatin1Char('.')); point >= 0) {
        pointPosition = std::size_t(point);
    } else {
        int last = -1;
        for (int i = 0; i < templateText.size(); ++i)
            if (templateText[i].isDigit() || templateText[i] == QLatin1Char(' '))
                last = i;
        pointPosition = last >= 0 ? std::size_t(last + 1) : prefixLength;
    }
    displayText = formatted(pattern, value, places, hasValue, negative, false, 0);
    lastValue = value;
    return displayText;
}

QString NumberEditFormat::strip(const QString& text) const {
    const int inner = text.size() - int(prefixLength) - int(suffixLength);
    if (text.isEmpty() || inner < 1 || inner >= kLongestFormat)
        return QString();
    QString plain;
    for (const QChar c : text.mid(int(prefixLength), inner)) {
        if (c == QLatin1Char('-'))
            plain.prepend(c);
        else if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            plain.append(c);
    }
    return strings::from(plain.toDouble()).q_str();
}

} // namespace jex::objects::compatible
