// One scan of the format, one way of building the number text and one assembly for both value
// kinds; the fixed-point differences are switched on where they apply.

#include "extras/number_format.h"

#include <jex/logging/log.h>
#include <jex/types/strings.h>
#include <jex/types/text_excerpt.h>

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace jex::objects::core::numberformat {

namespace {

// What a digit place does with a zero: keeps it, drops it, or shows a blank (integer part only).
enum class Place : char { Zero, Nine, Blank };
enum class Sign : char { None, LeadingS, TrailingS, LeadingMI, TrailingMI };
enum class Currency : char { None, LeadingL, TrailingL, Dollar };

// The format as the scan reads it.
struct Template {
    std::vector<Place> integerPlaces;
    std::vector<Place> fractionPlaces;
    bool point = false;
    bool grouping = false;
    bool freeForm = false;
    bool star = false;
    bool noValue = false;
    bool overflowMark = true;
    Sign sign = Sign::None;
    Currency currency = Currency::None;

    // Positions beyond the declared places count as zero places.
    Place integerPlace(int i) const {
        return i < static_cast<int>(integerPlaces.size()) ? integerPlaces[static_cast<std::size_t>(i)] : Place::Zero;
    }
    Place fractionPlace(int i) const {
        return i < static_cast<int>(fractionPlaces.size()) ? fractionPlaces[static_cast<std::size_t>(i)]
                                                            : Place::Zero;
    }
    // A sign or currency element is leading until a digit place or "@" came before it.
    bool leading() const { return integerPlaces.empty() && fractionPlaces.empty() && !freeForm; }
};

// Whether the units at `i` are one character in two (an emoji, a rare CJK ideograph).
bool isPair(const QString& text, int i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

bool isMinusElement(const QString& format, int i) {
    return format.at(i) == QLatin1Char('M') && i + 1 < format.size() && format.at(i + 1) == QLatin1Char('I');
}

// The end of a quoted text that opens at `open`: its closing quote, or the end of the format.
int quoteEnd(const QString& format, int open) {
    const int close = format.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? format.size() : close;
}

Template scan(const QString& format) {
    Template t;
    bool inFraction = false;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        switch (format.at(i).unicode()) {
        case u'"':
            i = quoteEnd(format, i);
            break;
        case u'0':
            (inFraction ? t.fractionPlaces : t.integerPlaces).push_back(Place::Zero);
            break;
        case u'9':
            (inFraction ? t.fractionPlaces : t.integerPlaces).push_back(Place::Nine);
            break;
        case u' ':
            if (!inFraction)
                t.integerPlaces.push_back(Place::Blank);
            break;
        case u'D':
        case u'.':
            if (!inFraction)
                inFraction = t.point = true;
            break;
        case u',':
            t.grouping = true;
            if (inFraction)
                t.overflowMark = false;
            break;
        case u'S':
            t.sign = t.leading() ? Sign::LeadingS : Sign::TrailingS;
            break;
        case u'M':
            if (isMinusElement(format, i)) {
                t.sign = t.leading() ? Sign::LeadingMI : Sign::TrailingMI;
                ++i;
            }
            break;
        case u'L':
            t.currency = t.leading() ? Currency::LeadingL : Currency::TrailingL;
            break;
        case u'$':
            t.currency = Currency::Dollar;
            break;
        case u'@':
            t.freeForm = true;
            t.overflowMark = false;
            break;
        case u'*':
            t.star = true;
            break;
        case u'!':
            t.overflowMark = false;
            break;
        case u'N':
            t.noValue = true;
            break;
        default:
            break;
        }
    }
    return t;
}

// The digits of a value without its sign; the fraction has no trailing zeros.
struct Digits {
    QString integer;
    QString fraction;
};

Digits splitAtPoint(const QString& text) {
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {text, QString()};
    int end = text.size();
    while (end > dot + 1 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    return {text.left(dot), text.mid(dot + 1, end - dot - 1)};
}

// At most 15 significant digits; integer parts of 16 digits or more keep their 16 leading
// digits and are filled up with zeros, without a fraction. NaN and the infinities come out as
// Qt writes them ("nan", "inf").
Digits numberDigits(double magnitude) {
    const int d = static_cast<int>(strings::from(std::trunc(magnitude)).length());
    if (d < 16)
        return splitAtPoint(QString::number(magnitude, 'f', 15 - d));
    const int zeros = d - 16;
    QString integer = QString::number(magnitude / std::pow(10.0, zeros), 'f', 0);
    integer += QString(zeros, QLatin1Char('0'));
    return {integer, QString()};
}

// The whole units and the ten-thousandths, exactly.
Digits fixedDigits(fixed_t value) {
    const std::int64_t raw = value.internalValue();
    const std::int64_t whole = raw / fixed_t::SCALE;
    const std::int64_t rest = raw % fixed_t::SCALE;
    const QString fraction = QStringLiteral("%1").arg(rest < 0 ? -rest : rest, 4, 10, QLatin1Char('0'));
    return {QString::number(whole < 0 ? -whole : whole), splitAtPoint(QLatin1String("0.") + fraction).fraction};
}

// One formatting call: the value's digits and sign and the caller's switches.
struct Request {
    bool fixedPoint = false;
    Digits digits;
    double magnitude = 0; // number form: rendered again to round the fraction
    bool negative = false;
    std::int64_t decimals = -1;
    bool showPlus = false;
    bool keepTrailingZeros = false;
};

// The locale's characters, taken once per call.
struct Symbols {
    explicit Symbols(const QLocale& locale)
        : positive(locale.positiveSign()), negative(locale.negativeSign()), group(locale.groupSeparator()),
          point(locale.decimalPoint()), locale(locale) {}
    QChar positive;
    QChar negative;
    QChar group;
    QChar point;
    const QLocale& locale;
};

// A separator to the left of every third digit from the right; blanks are not counted.
QString grouped(const QString& integer, QChar separator) {
    QString reversed;
    reversed.reserve(integer.size() + integer.size() / 3);
    int digits = 0;
    for (int i = integer.size() - 1; i >= 0; --i) {
        const QChar c = integer.at(i);
        if (c != QLatin1Char(' ')) {
            if (++digits > 1 && digits % 3 == 1)
                reversed += separator;
        }
        reversed += c;
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// The fixed-point form's leading "MI": one blank in front, then the sign takes the place of
// the blank just before the first character that is not a blank (the end when there is none).
void placeFixedLeadingMinus(QString& text, QChar sign) {
    text.prepend(QLatin1Char(' '));
    int first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    text[first - 1] = sign;
}

// The sign of a format without a sign element: on the blank just before the first character
// that is not a blank, or in front when there is none.
void placeLeadingMinus(QString& text, QChar sign) {
    int first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    if (first > 0)
        text[first - 1] = sign;
    else
        text.prepend(sign);
}

// The number text with its sign, currency and overflow mark: everything that the first
// template character of the format stands for.
QString body(const Template& t, const Request& r, const Symbols& s, bool compatMode) {
    Digits digits = r.digits;
    bool freeForm = t.freeForm;
    bool overflow = t.overflowMark;
    int integerWidth = static_cast<int>(t.integerPlaces.size());
    if (integerWidth == 0 || freeForm)
        integerWidth = digits.integer.size();
    if (t.integerPlaces.empty() && t.fractionPlaces.empty() && !t.grouping && !freeForm) {
        freeForm = true;
        overflow = false;
    }
    int fractionWidth = static_cast<int>(t.fractionPlaces.size());
    if (fractionWidth == 0 || freeForm)
        fractionWidth = digits.fraction.size();
    bool star = t.star;
    if (!r.fixedPoint) {
        if (star && r.decimals >= fractionWidth)
            fractionWidth = static_cast<int>(r.decimals);
        else
            star = false;
    }

    QString text;
    if (freeForm) {
        digits.fraction = digits.fraction.leftJustified(fractionWidth, QLatin1Char('0'));
        if (r.negative && t.sign == Sign::None)
            text += s.negative;
        text += digits.integer;
        if (fractionWidth != 0 || star) {
            text += s.point;
            text += digits.fraction;
        }
    } else {
        if (fractionWidth < digits.fraction.size()) {
            if (r.fixedPoint)
                digits.fraction.truncate(fractionWidth);
            else // the only rounding of the number form; it may carry into the integer digits
                digits = splitAtPoint(QString::number(r.magnitude, 'f', fractionWidth));
        }
        digits.fraction = digits.fraction.leftJustified(fractionWidth, QLatin1Char('0'));

        QString& integer = digits.integer;
        const bool cut = integer.size() > integerWidth;
        integer = cut ? integer.right(integerWidth) : integer.rightJustified(integerWidth, QLatin1Char('0'));
        overflow = overflow && cut;

        QString shown;
        int i = 0;
        for (; i < integerWidth && integer.at(i) == QLatin1Char('0'); ++i) {
            const Place place = t.integerPlace(i);
            if (place == Place::Zero)
                break;
            if (place == Place::Blank)
                shown += QLatin1Char(' ');
        }
        shown += integer.midRef(i);

        int fractionEnd = fractionWidth;
        if (r.fixedPoint || !r.keepTrailingZeros) {
            while (fractionEnd > 0 && digits.fraction.at(fractionEnd - 1) == QLatin1Char('0') &&
                   t.fractionPlace(fractionEnd - 1) == Place::Nine)
                --fractionEnd;
        }

        text = t.grouping ? grouped(shown, s.group) : shown;
        if (t.point && (fractionEnd != 0 || star)) {
            text += s.point;
            text += digits.fraction.leftRef(fractionEnd);
        }
    }

    const QChar sign = r.negative ? s.negative : s.positive;
    switch (t.sign) {
    case Sign::None:
        // A number is never shown without its sign: where the format has no place for it, a
        // negative one takes it in front of its digits, on a blank place when one is left there.
        if (r.negative && !freeForm)
            placeLeadingMinus(text, s.negative);
        break;
    case Sign::LeadingS:
        text.prepend(sign);
        break;
    case Sign::TrailingS:
        text += sign;
        break;
    case Sign::LeadingMI:
        if (r.fixedPoint) {
            if (r.negative)
                placeFixedLeadingMinus(text, s.negative);
            else
                text.prepend(QLatin1Char(' '));
        } else if (r.negative || r.showPlus) {
            text.prepend(sign);
        } else if (compatMode) {
            text.prepend(QLatin1Char(' '));
        }
        break;
    case Sign::TrailingMI:
        text += r.negative || r.showPlus ? sign : QChar(QLatin1Char(' '));
        break;
    }

    switch (t.currency) {
    case Currency::None:
        break;
    case Currency::LeadingL:
        text.prepend(s.locale.currencySymbol(QLocale::CurrencySymbol));
        break;
    case Currency::TrailingL:
        text += s.locale.currencySymbol(QLocale::CurrencySymbol);
        break;
    case Currency::Dollar:
        text.prepend(QLatin1Char('$'));
        break;
    }

    if (overflow)
        text += QLatin1String(" ! ");
    return text;
}

bool isTemplateCharacter(QChar c) {
    switch (c.unicode()) {
    case u'0':
    case u'9':
    case u' ':
    case u'D':
    case u'.':
    case u',':
    case u'S':
    case u'L':
    case u'$':
    case u'@':
        return true;
    default:
        return false;
    }
}

// The format with its first template character replaced by the number text; later template
// characters and the switches give nothing, quoted text is copied, anything else is echoed
// with "?". Without any template character the number text stands alone.
QString assemble(const QString& format, const QString& number, char16_t literalMask) {
    QString out;
    bool placed = false;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"')) {
            const int end = quoteEnd(format, i);
            if (literalMask != 0)
                out += QString(end - i - 1, QChar(literalMask));
            else
                out += format.midRef(i + 1, end - i - 1);
            i = end;
            continue;
        }
        const bool minus = isMinusElement(format, i);
        if (minus || isTemplateCharacter(c)) {
            if (minus)
                ++i;
            if (!placed)
                out += number;
            placed = true;
            continue;
        }
        switch (c.unicode()) {
        case u'!':
        case u'*':
        case u'N':
            break;
        case u'M':
            out += QLatin1Char('?');
            break;
        default:
            out += c;
            // A character beyond the first plane takes two units: it is echoed whole, once.
            if (isPair(format, i))
                out += format.at(++i);
            out += QLatin1Char('?');
            break;
        }
    }
    return placed ? out : number;
}

// The position of the first character outside quoted text that the language does not know;
// -1 when there is none.
int unknownCharacter(const QString& format) {
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"')) {
            i = quoteEnd(format, i);
        } else if (isMinusElement(format, i)) {
            ++i;
        } else if (!isTemplateCharacter(c) && c != QLatin1Char('!') && c != QLatin1Char('*') &&
                   c != QLatin1Char('N')) {
            return i;
        }
    }
    return -1;
}

bool hasTemplateCharacter(const QString& format) {
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        if (format.at(i) == QLatin1Char('"'))
            i = quoteEnd(format, i);
        else if (isMinusElement(format, i) || isTemplateCharacter(format.at(i)))
            return true;
    }
    return false;
}

// A warning quotes this much of a format, which a script may build at any length.
constexpr int kQuotedCharacters = 100;

// The format texts already warned of, as hashes in a fixed table: a script that builds ever
// new formats costs no memory, and once the table is full nothing more is warned.
class WarnedFormats {
public:
    bool firstTime(const QString& format) {
        const std::size_t hash = std::hash<std::u16string_view>()(
            std::u16string_view(reinterpret_cast<const char16_t*>(format.constData()), std::size_t(format.size())));
        std::lock_guard<std::mutex> lock(mMutex);
        const auto end = mHashes.begin() + mCount;
        if (std::find(mHashes.begin(), end, hash) != end || mCount == mHashes.size())
            return false;
        mHashes[mCount++] = hash;
        return true;
    }

private:
    std::mutex mMutex;
    std::array<std::size_t, 64> mHashes{};
    std::size_t mCount = 0;
};

} // namespace

void warnOfUnknownCharacter(const char* member, bool compatMode, const string_t& formatText) {
    const QString& format = formatText.q_str();
    const int at = compatMode ? -1 : unknownCharacter(format);
    if (at < 0)
        return;
    static WarnedFormats warned;
    if (!warned.firstTime(format))
        return;
    // Counted and named by characters, as a reader of the format sees them.
    int position = 1;
    for (int i = 0; i < at; i += isPair(format, i) ? 2 : 1)
        ++position;
    const QString c = format.mid(at, isPair(format, at) ? 2 : 1);
    const uint code = c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode();
    // One that shows nothing (a NUL, a control character, a no-break space) is named by its code.
    const bool shown = QChar::isPrint(code) && !QChar::isSpace(code);
    const QString name = shown ? QLatin1Char('"') + c + QLatin1Char('"')
                               : QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << " : the format \"" << textExcerpt(format, kQuotedCharacters) << "\" holds " << name
          << " at position " << position << ", which is no character of the number format language; ";
        if (!hasTemplateCharacter(format))
            s << "with no template character the format gives the plain number text";
        else if (c == QLatin1String("M"))
            s << "it is written as \"?\"";
        else if (shown)
            s << "it is written as \"" << c << "?\"";
        else
            s << "it is written as " << name << " followed by \"?\"";
    });
}

bool placesSign(const string_t& format) {
    const Template t = scan(format);
    const bool freeForm = t.freeForm || (t.integerPlaces.empty() && t.fractionPlaces.empty() && !t.grouping);
    return t.sign != Sign::None || freeForm;
}

string_t formatNumber(const QLocale& locale, bool compatMode, const string_t& format, double value,
                      std::int64_t decimals, bool hasValue, bool negative, bool showPlus, char16_t literalMask,
                      bool keepTrailingZeros) {
    const Template t = scan(format);
    if (t.noValue && !hasValue)
        return string_t();
    Request r;
    r.magnitude = std::fabs(value);
    r.digits = numberDigits(r.magnitude);
    // NaN compares false both ways and so is never negative.
    r.negative = value < 0 || (value == 0 && negative);
    r.decimals = decimals;
    r.showPlus = showPlus;
    r.keepTrailingZeros = keepTrailingZeros;
    return string_t(assemble(format, body(t, r, Symbols(locale), compatMode), literalMask));
}

string_t formatFixed(const QLocale& locale, bool compatMode, const string_t& format, fixed_t value) {
    const Template t = scan(format);
    Request r;
    r.fixedPoint = true;
    r.digits = fixedDigits(value);
    r.negative = value.internalValue() < 0;
    return string_t(assemble(format, body(t, r, Symbols(locale), compatMode), 0));
}

} // namespace jex::objects::core::numberformat
