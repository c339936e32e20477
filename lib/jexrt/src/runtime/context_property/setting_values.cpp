#include <jexrt/runtime/setting_values.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>

#include <QLocale>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace jex::setting_values {

namespace {

// A message quotes this much of a value, which a file may write at any length.
constexpr int kShownCharacters = 100;

constexpr std::uint64_t kMostMagnitude = std::uint64_t(std::numeric_limits<std::int64_t>::max());

const char* typeName(Primitive::Type type) {
    switch (type) {
    case Primitive::Type::Boolean:
        return "a flag (true or false)";
    case Primitive::Type::Integer:
        return "an integer";
    case Primitive::Type::String:
        return "a text";
    case Primitive::Type::Number:
        return "a number";
    default:
        return "a value of its type";
    }
}

// A whole number of any size: its sign, and its value when a 64-bit integer holds it.
struct Whole {
    bool negative = false;
    std::optional<std::int64_t> value; // none: beyond every 64-bit integer
};

enum class Numeral { None, Fraction, WholeNumber };

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads a numeral exactly, digit by digit: [sign]digits, and unless `decimalOnly` also blanks
// after the sign, a fraction and an exponent ("- 12.50e2"). Blanks around it are no part of it.
Numeral readNumeral(QStringView text, bool decimalOnly, Whole& whole) {
    text = text.trimmed();
    int i = 0;
    const int n = int(text.size());
    const auto skipBlanks = [&] {
        while (!decimalOnly && i < n && text.at(i).isSpace())
            ++i;
    };
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        whole.negative = text.at(i++) == QLatin1Char('-');
        skipBlanks();
    }
    // The significant digits: none of the leading zeros, and trailing zeros only as counted.
    std::uint64_t magnitude = 0;
    std::int64_t significant = 0; // digits taken into the magnitude, or past it (more than 19)
    std::int64_t pending = 0;     // zeros met after the last nonzero digit, not yet taken
    std::int64_t power = 0;       // the magnitude's power of ten from the fraction and exponent
    bool digits = false;
    const auto take = [&](QChar c) {
        digits = true;
        if (c == QLatin1Char('0')) {
            if (significant > 0)
                ++pending;
            return;
        }
        for (; pending > 0; --pending)
            if (++significant <= 19)
                magnitude *= 10;
        if (++significant <= 19)
            magnitude = magnitude * 10 + std::uint64_t(c.unicode() - u'0');
    };
    for (; i < n && isDigit(text.at(i)); ++i)
        take(text.at(i));
    if (!decimalOnly && i < n && text.at(i) == QLatin1Char('.')) {
        for (++i; i < n && isDigit(text.at(i)); ++i) {
            take(text.at(i));
            --power;
        }
    }
    if (!digits)
        return Numeral::None;
    if (!decimalOnly && i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        if (i == n || !isDigit(text.at(i)))
            return Numeral::None;
        // Beyond a billion the answer no longer changes: held there, it cannot overflow.
        std::int64_t exponent = 0;
        for (; i < n && isDigit(text.at(i)); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (text.at(i).unicode() - u'0'), 1000000000);
        power += negativeExponent ? -exponent : exponent;
    }
    if (i != n)
        return Numeral::None;
    if (significant == 0) {
        whole.value = 0;
        return Numeral::WholeNumber;
    }
    // The value is the significant digits, then `pending` zeros, times ten to `power`.
    power += pending;
    if (power < 0)
        return Numeral::Fraction;
    const std::int64_t length = significant + power;
    if (length > 19)
        return Numeral::WholeNumber; // at least 10^19
    for (; power > 0; --power)
        magnitude *= 10;
    if (!whole.negative && magnitude <= kMostMagnitude)
        whole.value = std::int64_t(magnitude);
    else if (whole.negative && magnitude <= kMostMagnitude + 1)
        whole.value = std::int64_t(0 - magnitude); // two's complement: -2^63 included
    return Numeral::WholeNumber;
}

Judged verdictOf(const Whole& whole, Range range) {
    using V = Judged::Verdict;
    if (whole.value && *whole.value >= range.lowest && *whole.value <= range.highest)
        return {V::Taken, *whole.value};
    const bool above = whole.value ? *whole.value > range.highest : !whole.negative;
    if (range.count && above)
        return {V::TooLarge};
    // Below every 64-bit integer, where the range takes every one of them.
    if (range.count && !above && !whole.value && range.lowest == Range().lowest)
        return {V::TooSmall};
    return {V::Refused};
}

// A double's whole number: its sign and, below 2^63 in magnitude, its exact value. An infinity
// is beyond every integer; not-a-number is no number at all.
std::optional<Whole> wholeOf(double value) {
    if (std::isnan(value) || (std::isfinite(value) && std::trunc(value) != value))
        return std::nullopt;
    constexpr double kBeyond = 9223372036854775808.0; // 2^63, the first double no integer holds
    Whole whole{value < 0, std::nullopt};
    if (value < kBeyond && value >= -kBeyond)
        whole.value = std::int64_t(value);
    return whole;
}

QString shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

void warn(const QString& file, const QString& key, const QString& value, const QString& what,
          const Primitive& fallback) {
    Log::w(LogType::App, [&](QTextStream& s) {
        s << file << ": " << key << " = " << value << ' ' << what;
        if (fallback.isVoid())
            s << "; the default is used";
        else
            s << "; the default, " << named(fallback) << ", is used";
    });
}

QString what(const Primitive::Type type, Judged::Verdict verdict, Range range) {
    return type == Primitive::Type::Integer ? refusal(verdict, range)
                                            : QStringLiteral("is not ") + QLatin1String(typeName(type));
}

// Why the setting refuses a value already of its type: its check's words, else none.
QString checked(const Takes& takes, const Primitive& value) { return takes.check ? takes.check(value) : QString(); }

} // namespace

Judged judgeText(QStringView text, Range range) {
    Whole whole;
    if (readNumeral(text, true, whole) != Numeral::WholeNumber)
        return {};
    return verdictOf(whole, range);
}

Judged judge(const Primitive& value, QStringView written, Range range) {
    switch (value.type()) {
    case Primitive::Type::Integer: {
        // As written: a numeral past the 64-bit integers may come out of the file's reading as
        // one of them (-9223372036854775809, negated as a number, rounds to the least).
        Whole whole;
        if (readNumeral(written, false, whole) == Numeral::WholeNumber)
            return verdictOf(whole, range);
        return verdictOf(Whole{value.getInteger() < 0, value.getInteger()}, range);
    }
    case Primitive::Type::Number: {
        Whole whole;
        switch (readNumeral(written, false, whole)) {
        case Numeral::WholeNumber:
            return verdictOf(whole, range);
        case Numeral::Fraction:
            return {};
        case Numeral::None:
            break;
        }
        const std::optional<Whole> computed = wholeOf(value.getNumber());
        return computed ? verdictOf(*computed, range) : Judged();
    }
    default:
        return {};
    }
}

QString refusal(Judged::Verdict verdict, Range range) {
    switch (verdict) {
    case Judged::Verdict::TooLarge:
        return QStringLiteral("is too large: the largest it takes is %1").arg(range.highest);
    case Judged::Verdict::TooSmall:
        return QStringLiteral("is too small: the smallest it takes is %1").arg(range.lowest);
    default:
        break;
    }
    if (!range.count)
        return QStringLiteral("is not an integer from %1 to %2").arg(range.lowest).arg(range.highest);
    if (range.lowest != Range().lowest)
        return QStringLiteral("is not an integer of %1 or more").arg(range.lowest);
    return QStringLiteral("is not an integer");
}

QString writtenText(QStringView written) { return textExcerpt(written.toString(), kShownCharacters); }

QString named(const Primitive& value, QStringView written) {
    if (!written.isEmpty())
        return writtenText(written);
    switch (value.type()) {
    case Primitive::Type::String:
        return QLatin1Char('"') + textExcerpt(value.toQString(), kShownCharacters) + QLatin1Char('"');
    case Primitive::Type::Number:
        return shortest(value.getNumber());
    case Primitive::Type::Null:
        return QStringLiteral("null");
    default:
        return textExcerpt(value.toQString(), kShownCharacters);
    }
}

Primitive read(const QSettings& store, const QString& key, const Takes& takes, const Primitive& fallback) {
    const QVariant stored = store.value(key);
    if (!stored.isValid())
        return Primitive();
    const QString text = stored.toString().trimmed();
    Primitive value;
    Judged judged;
    switch (takes.type) {
    case Primitive::Type::Boolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            value = Primitive::True();
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            value = Primitive::False();
        break;
    case Primitive::Type::Integer:
        judged = judgeText(text, takes.range);
        if (judged.verdict == Judged::Verdict::Taken)
            value = Primitive::Integer(judged.value);
        break;
    default:
        value = Primitive::String(string_t(stored.toString()));
        break;
    }
    QString why = value.isVoid() ? what(takes.type, judged.verdict, takes.range) : checked(takes, value);
    if (why.isEmpty())
        return value;
    warn(store.fileName(), key, writtenText(stored.toString()), why, fallback);
    return Primitive();
}

namespace {

// The words that refuse the value, empty when the setting takes it (in the form it keeps).
QString refusalOf(const Takes& takes, Primitive& value, QStringView written) {
    switch (takes.type) {
    case Primitive::Type::Integer: {
        const Judged judged = judge(value, written, takes.range);
        if (judged.verdict != Judged::Verdict::Taken)
            return refusal(judged.verdict, takes.range);
        value = Primitive::Integer(judged.value);
        break;
    }
    case Primitive::Type::Number:
        if (value.isInteger())
            value = Primitive::Number(double(value.getInteger()));
        else if (!value.isNumber())
            return what(takes.type, Judged::Verdict::Refused, takes.range);
        break;
    default:
        if (value.type() != takes.type)
            return what(takes.type, Judged::Verdict::Refused, takes.range);
        break;
    }
    return checked(takes, value);
}

} // namespace

bool fits(const QString& file, const qname_t& key, Primitive& value, QStringView written, const Takes& takes,
          const Primitive& fallback) {
    const QString why = refusalOf(takes, value, written);
    if (why.isEmpty())
        return true;
    // The key as the file writes it.
    warn(file, key.str().q_str().replace(QLatin1String("::"), QLatin1String(".")), named(value, written), why,
         fallback);
    return false;
}

bool accepts(const Takes& takes, Primitive& value) { return refusalOf(takes, value, {}).isEmpty(); }

} // namespace jex::setting_values
