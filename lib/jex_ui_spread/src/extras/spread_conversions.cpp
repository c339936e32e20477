#include <jex_ui_spread/extras/spread_formatter.h>

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jex::objects::spread {

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x3000;
}

// ASCII digits only: callers fold full-width input with toHankaku first.
bool isDigit(const QString& s, int i) {
    return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9');
}

const QHash<char16_t, char16_t>& hankakuTable() {
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> t{{0x3000, u' '},  {0xFF0C, u','}, {0xFF0E, u'.'}, {0xFF1A, u':'},
                                    {0xFF0F, u'/'},  {0xFF0B, u'+'}, {0xFF0D, u'-'}, {0x30FC, u'-'},
                                    {0x2010, u'-'},  {0xFF70, u'-'}, {0xFF45, u'e'}, {0xFF25, u'E'}};
        for (char16_t d = 0; d < 10; ++d)
            t.insert(char16_t(0xFF10 + d), char16_t(u'0' + d));
        return t;
    }();
    return table;
}

// True when the text holds four decimal digits in a row: a year written in full.
bool hasFourDigitRun(const QString& s) {
    int run = 0;
    for (const QChar c : s) {
        run = c.isDigit() ? run + 1 : 0;
        if (run >= 4)
            return true;
    }
    return false;
}

// How the serial conversions read a value: by its number, as date or numeric text, as a date,
// or not at all (binary data).
enum class SerialReading { Number, Text, Date, None };

SerialReading serialReading(const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null:
    case Primitive::Type::Boolean:
    case Primitive::Type::Integer:
    case Primitive::Type::Number:
    case Primitive::Type::Fixed: return SerialReading::Number;
    case Primitive::Type::String:
    case Primitive::Type::NativeString: return SerialReading::Text;
    case Primitive::Type::Date: return SerialReading::Date;
    default: return SerialReading::None;
    }
}

} // namespace

double SpreadFormatter::toExcelNumber(const string_t& text, bool* ok) {
    const QString& s = text.q_str();
    bool fine = true;
    QString collected;
    int i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        collected += s[i++];
    bool intDigits = false;
    bool firstGroup = true;
    while (i < s.size()) {
        int group = 0;
        while (isDigit(s, i)) {
            collected += s[i++];
            ++group;
            intDigits = true;
        }
        if (!firstGroup && group < 3)
            fine = false;
        firstGroup = false;
        if (i < s.size() && s[i] == QLatin1Char(',') && intDigits)
            ++i;
        else
            break;
        if (!isDigit(s, i)) {
            fine = false;
            break;
        }
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        collected += s[i++];
        bool fraction = false;
        while (isDigit(s, i)) {
            collected += s[i++];
            fraction = true;
        }
        if (!intDigits && !fraction)
            fine = false;
    }
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += s[j++];
        if (isDigit(s, j)) {
            while (isDigit(s, j))
                exponent += s[j++];
            collected += exponent;
        } else {
            fine = false;
        }
        i = j;
    }
    bool percent = false;
    if (i < s.size() && s[i] == QLatin1Char('%')) {
        percent = true;
        ++i;
    }
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size())
        fine = false;

    const bool anyDigit = std::any_of(collected.begin(), collected.end(), [](QChar c) { return c.isDigit(); });
    if (!anyDigit) {
        if (ok)
            *ok = false;
        return 0;
    }
    // The C locale's reading, whatever the process's locale: the text holds a point.
    bool parsed = false;
    const double value = QLocale::c().toDouble(collected, &parsed);
    if (!parsed || !std::isfinite(value)) {
        if (ok)
            *ok = false;
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (ok)
        *ok = fine;
    return percent ? value / 100 : value;
}

date_t SpreadFormatter::toDate(const string_t& text, std::int64_t maxTwoDigitYear, bool* ok) {
    if (ok)
        *ok = false;
    const QString& s = text.q_str();
    if (!s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char(':')))
        return date_t();
    date_t parsed = date_t::fromString(trimString(text));
    if (parsed.valid() && parsed.toNumber() != 1) {
        if (maxTwoDigitYear > 100 && !hasFourDigitRun(s)) {
            const int y = parsed->date().year() % 100;
            const std::int64_t base = (maxTwoDigitYear / 100) * 100;
            const std::int64_t limit = maxTwoDigitYear % 100;
            const std::int64_t year = (limit == 0 || y > limit) ? base + y - 100 : base + y;
            const QDate d = parsed->date();
            parsed = QDateTime(QDate(int(year), d.month(), d.day()), parsed->time());
        }
        if (ok)
            *ok = true;
        return parsed;
    }
    static const QStringList layouts{QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss"),
                                     QStringLiteral("HH:mm:ss.z")};
    for (const QString& layout : layouts) {
        const QTime time = QTime::fromString(s, layout);
        if (time.isValid()) {
            if (ok)
                *ok = true;
            return QDateTime(date_t::fromNumber(-1)->date(), time);
        }
    }
    return parsed;
}

double SpreadFormatter::toExcelSerial(const Primitive& value, bool* ok) {
    bool fine = true;
    double serial = 0;
    switch (serialReading(value)) {
    case SerialReading::Number: serial = value.toNumber(); break;
    case SerialReading::Date: serial = toExcelSerial(value.getDate()); break;
    case SerialReading::Text: {
        const string_t text = value.toString();
        const date_t date = date_t::fromString(trimString(text));
        if (!date.valid())
            return toExcelNumber(text, ok);
        serial = toExcelSerial(date);
        break;
    }
    case SerialReading::None: fine = false; break;
    }
    if (ok)
        *ok = fine;
    return serial;
}

date_t SpreadFormatter::fromExcelSerial(const Primitive& value, bool* ok) {
    bool fine = true;
    date_t date;
    switch (serialReading(value)) {
    case SerialReading::Number: date = fromExcelSerial(value.toNumber()); break;
    case SerialReading::Date: date = value.getDate(); break;
    case SerialReading::Text: {
        const string_t text = value.toString();
        date = date_t::fromString(trimString(text));
        if (!date.valid())
            return fromExcelSerial(toExcelNumber(text, ok));
        break;
    }
    case SerialReading::None: fine = false; break;
    }
    if (ok)
        *ok = fine;
    return date;
}

string_t SpreadFormatter::toHankaku(const string_t& text) {
    const QHash<char16_t, char16_t>& table = hankakuTable();
    QString folded = text.q_str();
    for (QChar& c : folded) {
        const auto found = table.constFind(c.unicode());
        if (found != table.constEnd())
            c = QChar(found.value());
    }
    return folded;
}

string_t SpreadFormatter::trimString(const string_t& text) {
    const QString& s = text.q_str();
    int first = 0;
    int last = s.size();
    while (first < last && isBlank(s[first]))
        ++first;
    while (last > first && isBlank(s[last - 1]))
        --last;
    return s.mid(first, last - first);
}

} // namespace jex::objects::spread
