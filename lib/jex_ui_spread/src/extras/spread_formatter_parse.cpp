// The reading of a format code into sections of tokens, each section summarised into the
// placeholder counts that the number layout works with, and the queries and order over them.

#include <jex_ui_spread/extras/spread_formatter.h>

#include <algorithm>
#include <limits>
#include <tuple>

namespace jex::objects::spread {

namespace {

using Kind = SpreadFormatter::FormatTokenKind;
using Type = SpreadFormatter::FormatType;
using Section = SpreadFormatter::FormatParameter;

// The small fields are 8 bits wide: a code with more placeholders or commas than they hold
// keeps the largest count they can.
std::int8_t saturated(int count) {
    return static_cast<std::int8_t>(std::clamp<int>(count, std::numeric_limits<std::int8_t>::min(),
                                                    std::numeric_limits<std::int8_t>::max()));
}

// A section's type once a token of the kind `typed` joins it.
void joinType(Section& section, Type typed) {
    section.type = section.type == Type::None || section.type == typed ? typed : Type::Mixed;
}

void addLiteral(Section& section, const QString& text) {
    if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal)
        section.tokens.back().text.q_str() += text;
    else
        section.tokens.push_back({Kind::Literal, string_t(text)});
}

// Digits after a fraction's slash are its fixed denominator, at most this many of them.
constexpr int kMaxFixedDenominatorDigits = 9;

// The value of the digits that begin a text, 0 when there are none or too many.
std::int32_t leadingNumber(const QString& text) {
    std::int32_t value = 0;
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 0x80) {
        if (++digits > kMaxFixedDenominatorDigits)
            return 0;
        value = value * 10 + (text[digits - 1].unicode() - u'0');
    }
    return value;
}

// The placeholder counts of a closed section.
void summarise(Section& section) {
    int count = 0;
    int exponentDigits = 0;
    int integerDigits = 0;
    int numeratorDigits = 0;
    int lastRun = -1;
    std::int32_t fixedDenominator = 0;
    bool exponent = false, point = false, slash = false, percent = false;
    // Whether the token before is the first slash, after a numerator's placeholders.
    bool afterNumerator = false;
    for (const SpreadFormatter::FormatToken& token : section.tokens) {
        if (std::exchange(afterNumerator, false) && token.kind == Kind::Literal)
            fixedDenominator = leadingNumber(token.text.q_str());
        switch (token.kind) {
        case Kind::Digits:
            count += int(token.text.q_str().size());
            if (exponent)
                exponentDigits += int(token.text.q_str().size());
            lastRun = int(token.text.q_str().size());
            break;
        case Kind::DecimalPoint:
            if (!point && !exponent) {
                point = true;
                integerDigits = count;
                count = 0;
            }
            break;
        case Kind::Exponent: exponent = true; break;
        case Kind::Percent: percent = true; break;
        case Kind::Slash:
            if (!slash) {
                slash = true;
                afterNumerator = lastRun >= 0;
                if (lastRun >= 0) {
                    numeratorDigits = lastRun;
                    count -= lastRun;
                }
                integerDigits = count;
                count = 0;
            }
            break;
        default: break;
        }
    }
    if (percent)
        section.scale = saturated(section.scale - 2);
    section.integerDigits = section.decimalDigits = section.exponentDigits = 0;
    section.numeratorDigits = section.denominatorDigits = 0;
    section.fixedDenominator = 0;
    if ((point || exponent) && slash) {
        if (section.type == Type::None || section.type == Type::Number)
            section.type = Type::Mixed;
        return;
    }
    section.exponentDigits = saturated(exponentDigits);
    section.numeratorDigits = saturated(numeratorDigits);
    section.integerDigits = saturated(integerDigits);
    if (point)
        section.decimalDigits = saturated(count - exponentDigits);
    else if (slash && fixedDenominator > 0 && count == 0)
        section.fixedDenominator = fixedDenominator;
    else if (slash)
        section.denominatorDigits = saturated(count);
    else
        section.integerDigits = saturated(count - exponentDigits);
}

// The nearest token before the end that is no literal, or null.
const SpreadFormatter::FormatToken* lastTyped(const Section& section) {
    for (auto token = section.tokens.rbegin(); token != section.tokens.rend(); ++token) {
        if (token->kind != Kind::Literal)
            return &*token;
    }
    return nullptr;
}

QChar lowered(const QString& s, int i) {
    return i < s.size() ? s[i].toLower() : QChar();
}

class CodeReader {
public:
    CodeReader(const QString& code, std::vector<Section>& sections) : s(code), mSections(sections) {}

    void read() {
        while (i < s.size())
            step();
        close();
    }

private:
    void close() {
        summarise(section);
        mSections.push_back(std::move(section));
        section = Section();
    }

    void step() {
        const QChar c = lowered(s, i);
        switch (c.unicode()) {
        case u';':
            ++i;
            close();
            return;
        case u'"': {
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? s.size() : end;
            if (stop > i + 1)
                addLiteral(section, s.mid(i + 1, stop - i - 1));
            i = end < 0 ? s.size() : end + 1;
            return;
        }
        case u'!':
            if (i + 1 < s.size())
                addLiteral(section, s.mid(i + 1, 1));
            i += 2;
            return;
        case u'_':
        case u'*':
            if (i + 1 < s.size())
                section.tokens.push_back({c == u'_' ? Kind::Spacer : Kind::Fill, string_t(s.mid(i + 1, 1))});
            i += 2;
            return;
        case u'0':
        case u'#':
        case u'?': digitRun(); return;
        case u'@':
            section.tokens.push_back({Kind::TextPlaceholder, string_t(u"@")});
            joinType(section, Type::Text);
            ++i;
            return;
        case u'[': bracket(); return;
        case u'e': exponentOrEraYear(); return;
        case u'%':
        case u'.':
        case u'/':
        case u'a':
        case u'd':
        case u'g':
        case u'h':
        case u'm':
        case u's':
        case u'y': run(c); return;
        default:
            addLiteral(section, s.mid(i, 1));
            ++i;
            return;
        }
    }

    void digitRun() {
        QString placeholders;
        int commas = 0;
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == QLatin1Char(',')) {
                ++commas;
                continue;
            }
            if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char('?'))
                break;
            if (commas > 0) {
                section.thousandsSeparator = true;
                commas = 0;
            }
            placeholders += c;
        }
        section.scale = saturated(section.scale + 3 * std::min(commas, 100));
        const bool secondFraction = fractionOfSeconds(placeholders);
        section.tokens.push_back({Kind::Digits, string_t(placeholders)});
        if (!secondFraction)
            joinType(section, Type::Number);
    }

    // Zeros after the point that follows seconds (ss.00, [s].0) are the fraction of a second:
    // they keep the section a time.
    bool fractionOfSeconds(const QString& placeholders) const {
        const std::size_t n = section.tokens.size();
        if (n < 2 || section.tokens[n - 1].kind != Kind::DecimalPoint || section.tokens[n - 1].text.size() != 1)
            return false;
        const Kind before = section.tokens[n - 2].kind;
        return (before == Kind::Second || before == Kind::ElapsedSeconds) &&
               std::all_of(placeholders.begin(), placeholders.end(), [](QChar c) { return c == QLatin1Char('0'); });
    }

    void bracket() {
        const int end = s.indexOf(QLatin1Char(']'), i + 1);
        const int stop = end < 0 ? s.size() : end;
        const QString inner = s.mid(i + 1, stop - i - 1);
        i = end < 0 ? s.size() : end + 1;
        const QChar first = inner.isEmpty() ? QChar() : inner[0].toLower();
        // [h], [mm], [sss]: elapsed time, written with at least as many digits as letters.
        const auto sameLetter = [&](QChar c) { return c.toLower() == first; };
        if ((first == u'h' || first == u'm' || first == u's') && std::all_of(inner.begin(), inner.end(), sameLetter)) {
            const Kind kind = first == u'h' ? Kind::ElapsedHours : first == u'm' ? Kind::ElapsedMinutes : Kind::ElapsedSeconds;
            section.tokens.push_back({kind, string_t(inner)});
            joinType(section, Type::DateTime);
            return;
        }
        if (inner.size() >= 2 && (first == u'<' || first == u'=' || first == u'>')) {
            const QChar second = inner[1];
            Kind op;
            int length = 2;
            if (first == u'<' && second == u'=')
                op = Kind::LessEqual;
            else if (first == u'<' && second == u'>')
                op = Kind::NotEqual;
            else if (first == u'>' && second == u'=')
                op = Kind::GreaterEqual;
            else {
                op = first == u'<' ? Kind::Less : first == u'=' ? Kind::Equal : Kind::Greater;
                length = 1;
            }
            section.conditionOperator = static_cast<std::uint32_t>(op);
            section.conditionValue = string_t(inner.mid(length)).toNumber();
            return;
        }
        // [$€-407], [$USD], [$-409]: a currency symbol (the text before a locale number) is
        // written where it stands.
        if (first == u'$') {
            const int dash = inner.indexOf(QLatin1Char('-'), 1);
            const QString symbol = inner.mid(1, dash < 0 ? -1 : dash - 1);
            if (!symbol.isEmpty())
                addLiteral(section, symbol);
            return;
        }
        section.name = string_t(inner);
    }

    void exponentOrEraYear() {
        const QChar next = lowered(s, i + 1);
        if (next == u'e') {
            int end = i;
            while (lowered(s, end) == u'e')
                ++end;
            section.tokens.push_back({Kind::EraYear, string_t(s.mid(i, end - i))});
            i = end;
            return;
        }
        const int length = next == u'+' || next == u'-' ? 2 : 1;
        section.tokens.push_back({Kind::Exponent, string_t(s.mid(i, length))});
        i += length;
    }

    // True when the general keyword begins here at the start of a section.
    bool generalKeyword() {
        if (!section.tokens.empty())
            return false;
        for (const QStringView keyword : {QStringView(u"G/標準"), QStringView(u"General")}) {
            const int end = i + int(keyword.size());
            if (QStringView(s).mid(i).startsWith(keyword) && (end == s.size() || s[end] == QLatin1Char(';'))) {
                i = end;
                return true;
            }
        }
        return false;
    }

    void run(QChar c) {
        if (c == u'g' && generalKeyword())
            return;
        int end = i;
        while (lowered(s, end) == c)
            ++end;
        const QString text = s.mid(i, end - i);
        i = end;
        const bool letter = c.isLetter();
        if (letter)
            joinType(section, Type::DateTime);
        switch (c.unicode()) {
        case u'%': section.tokens.push_back({Kind::Percent, string_t(text)}); return;
        case u'.': section.tokens.push_back({Kind::DecimalPoint, string_t(text)}); return;
        case u'/': {
            const SpreadFormatter::FormatToken* numerator = lastTyped(section);
            const bool fraction = numerator && numerator->kind == Kind::Digits;
            section.tokens.push_back({Kind::Slash, string_t(text)});
            // Digits after a numerator's slash are its fixed denominator ("# ?/16", "?/10"): a
            // zero among them is no placeholder.
            const auto digit = [this](int at, char16_t from) {
                return at < s.size() && s[at].unicode() >= from && s[at].unicode() <= u'9';
            };
            if (fraction && digit(i, u'1')) {
                int end = i;
                while (digit(end, u'0'))
                    ++end;
                addLiteral(section, s.mid(i, end - i));
                i = end;
            }
            return;
        }
        case u'a': weekdayOrAmPm(text); return;
        case u'd': section.tokens.push_back({Kind::Day, string_t(text)}); return;
        case u'g': section.tokens.push_back({Kind::Era, string_t(text)}); return;
        case u'h': section.tokens.push_back({Kind::Hour, string_t(text)}); return;
        case u'y': section.tokens.push_back({Kind::Year, string_t(text)}); return;
        case u'm': {
            // Minutes follow hours, elapsed hours too ("[h]:mm" counts hours and minutes).
            const SpreadFormatter::FormatToken* before = lastTyped(section);
            const bool minute = text.size() <= 2 && before &&
                                (before->kind == Kind::Hour || before->kind == Kind::ElapsedHours);
            section.tokens.push_back({minute ? Kind::Minute : Kind::Month, string_t(text)});
            return;
        }
        case u's':
            for (auto token = section.tokens.rbegin(); token != section.tokens.rend(); ++token) {
                if (token->kind == Kind::Month && token->text.size() <= 2)
                    token->kind = Kind::Minute;
                else if (token->kind != Kind::Literal)
                    break;
            }
            section.tokens.push_back({Kind::Second, string_t(text)});
            return;
        default: return;
        }
    }

    // A run of "a": "A/P" or "AM/PM" after it takes its last letter, the rest names the weekday.
    void weekdayOrAmPm(const QString& text) {
        int ampm = 0;
        if (lowered(s, i) == u'/' && lowered(s, i + 1) == u'p')
            ampm = 3;
        else if (lowered(s, i) == u'm' && lowered(s, i + 1) == u'/' && lowered(s, i + 2) == u'p' &&
                 lowered(s, i + 3) == u'm')
            ampm = 5;
        if (ampm == 0) {
            section.tokens.push_back({Kind::Weekday, string_t(text)});
            return;
        }
        if (text.size() > 1)
            section.tokens.push_back({Kind::Weekday, string_t(text.left(text.size() - 1))});
        section.tokens.push_back({Kind::AmPm, string_t(text.right(1) + s.mid(i, ampm - 1))});
        i += ampm - 1;
        section.twelveHour = true;
    }

    const QString& s;
    std::vector<Section>& mSections;
    Section section;
    int i = 0;
};

bool hasToken(const std::vector<Section>& sections, Kind kind) {
    return std::any_of(sections.begin(), sections.end(), [kind](const Section& section) {
        return std::any_of(section.tokens.begin(), section.tokens.end(),
                           [kind](const SpreadFormatter::FormatToken& token) { return token.kind == kind; });
    });
}

} // namespace

SpreadFormatter::SpreadFormatter() {
    parse(string_t());
}

SpreadFormatter::SpreadFormatter(const string_t& code) {
    parse(code);
}

void SpreadFormatter::parse(const string_t& code) {
    mCode = code;
    mParameters.clear();
    CodeReader(mCode.q_str(), mParameters).read();
}

SpreadFormatter::FormatType SpreadFormatter::formatType() const {
    return mParameters.size() == 1 ? mParameters.front().type : FormatType::Mixed;
}

bool SpreadFormatter::hasDate() const {
    return hasToken(mParameters, Kind::Day);
}

bool SpreadFormatter::hasTime() const {
    return hasToken(mParameters, Kind::Hour);
}

std::int64_t SpreadFormatter::numberDigitsDecimal() const {
    std::int64_t most = 0;
    for (const FormatParameter& section : mParameters)
        most = std::max<std::int64_t>(most, section.decimalDigits);
    return most;
}

bool SpreadFormatter::FormatToken::operator<(const FormatToken& o) const {
    if (kind != o.kind)
        return kind < o.kind;
    return text < o.text;
}

bool SpreadFormatter::FormatParameter::operator<(const FormatParameter& o) const {
    const auto fields = [](const FormatParameter& s) {
        return std::tie(s.tokens, s.type, s.conditionOperator, s.conditionValue, s.name, s.integerDigits,
                        s.decimalDigits, s.thousandsSeparator, s.scale, s.exponentDigits, s.numeratorDigits,
                        s.denominatorDigits, s.twelveHour, s.fixedDenominator);
    };
    return fields(*this) < fields(o);
}

bool SpreadFormatter::operator<(const SpreadFormatter& o) const {
    if (mCode != o.mCode)
        return mCode < o.mCode;
    return mParameters < o.mParameters;
}

} // namespace jex::objects::spread
