// The kinds' values: numbers, dates and times formatted as the kinds' settings and the library's
// locale say, and texts read back into values, refused where the kind does not take them.

#include "cell_values.h"

#include "era_table.h"
#include "locale_table.h"

#include <jex_compat/vendor/cell_alignment.h>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace jex::vendor {

namespace {

QString localeText(std::int32_t id) {
    const char16_t* v = localeValue(id);
    return v ? QString::fromUtf16(v) : QString();
}
int localeNumber(std::int32_t id) {
    return localeText(id).toInt();
}
// A record's own text field, or the locale's when it has none.
template <std::size_t N>
QString fieldOr(const char16_t (&field)[N], std::int32_t id) {
    const QString own = QString::fromUtf16(field);
    return own.isEmpty() ? localeText(id) : own;
}

// |v| with d decimals, thousands grouped when asked, the decimal symbol given; the leading zero
// of a number below 1 left out in mode 1.
QString digits(double v, int decimals, bool grouped, const QString& separator, const QString& decimal,
               int leadingZero) {
    QString text = QString::number(std::fabs(v), 'f', std::clamp(decimals, 0, 15));
    const int point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (grouped)
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, separator);
    const bool noZero = leadingZero == 1 || (leadingZero == 0 && localeNumber(SS_LOCALE_ILZERO) == 0);
    if (whole == QLatin1String("0") && noZero && !fraction.isEmpty())
        whole.clear();
    return fraction.isEmpty() ? whole : whole + decimal + fraction;
}

bool negativeValue(double v, int decimals) {
    // A value that rounds to zero shows without its sign.
    return v < 0 && std::fabs(v) >= 0.5 * std::pow(10.0, -std::clamp(decimals, 0, 15));
}

QString numberShown(const SS_TYPE_NUMBER& n, double v) {
    const QString d = digits(v, n.decPlaces, n.showSep, fieldOr(n.separator, SS_LOCALE_STHOUSAND),
                             fieldOr(n.decimal, SS_LOCALE_SDECIMAL), n.leadingZero);
    if (!negativeValue(v, n.decPlaces))
        return d;
    const int style = n.negStyle ? n.negStyle : localeNumber(SS_LOCALE_INEGNUMBER) + 1;
    switch (style) {
    case 1: return QLatin1Char('(') + d + QLatin1Char(')');
    case 3: return QStringLiteral("- ") + d;
    case 4: return d + QLatin1Char('-');
    case 5: return d + QStringLiteral(" -");
    default: return QLatin1Char('-') + d;
    }
}

QString currencyShown(const SS_TYPE_NUMBER& n, double v) {
    const QString d = digits(v, n.decPlaces, n.showSep, fieldOr(n.separator, SS_LOCALE_SMONTHOUSANDSEP),
                             fieldOr(n.decimal, SS_LOCALE_SMONDECIMALSEP), n.leadingZero);
    const QString s = n.showSymbol ? fieldOr(n.symbol, SS_LOCALE_SCURRENCY) : QString();
    // Windows' currency patterns: S the symbol, N the digits.
    static const QStringList positive = {"SN", "NS", "S N", "N S"};
    static const QStringList negative = {"(SN)", "-SN", "S-N", "SN-", "(NS)", "-NS", "N-S", "NS-",
                                         "-N S", "-S N", "N S-", "S N-", "S -N", "N- S", "(S N)", "(N S)"};
    const bool minus = negativeValue(v, n.decPlaces);
    const QStringList& patterns = minus ? negative : positive;
    int style = minus ? n.negStyle : n.posStyle;
    if (style == 0)
        style = localeNumber(minus ? SS_LOCALE_INEGCURR : SS_LOCALE_ICURRENCY) + 1;
    QString pattern = patterns.at(std::max(1, std::min(style, int(patterns.size()))) - 1);
    if (s.isEmpty())
        pattern.remove(QStringLiteral("S ")).remove(QStringLiteral(" S")).remove(u'S');
    QString out;
    for (const QChar c : std::as_const(pattern))
        out += c == u'S' ? s : c == u'N' ? d : QString(c);
    return out;
}

QString percentShown(const SS_TYPE_NUMBER& n, double v) {
    const QString d = digits(v * 100, n.decPlaces, false, QString(), fieldOr(n.decimal, SS_LOCALE_SDECIMAL),
                             n.leadingZero);
    if (!negativeValue(v * 100, n.decPlaces))
        return d + QLatin1Char('%');
    int style = n.negStyle;
    if (style == 0) {
        const int system = localeNumber(SS_LOCALE_INEGNUMBER);
        style = system == 0 ? 1 : system <= 2 ? 2 : 3;
    }
    static const QStringList patterns = {"(N%)", "-N%", "N-%", "N%-", "-N %", "N %-", "N- %", "(N %)"};
    QString out;
    for (const QChar c : patterns.at(std::max(1, std::min(style, int(patterns.size()))) - 1))
        out += c == u'N' ? d : QString(c);
    return out;
}

QString scientificShown(const SS_TYPE_NUMBER& n, double v) {
    QString text = QString::number(v, 'E', std::clamp(int(n.decPlaces), 0, 15));
    return text.replace(u'.', fieldOr(n.decimal, SS_LOCALE_SDECIMAL));
}

QString separatorOf(std::int32_t own, std::int32_t id) {
    return own > 0 ? QString(QChar(char16_t(own))) : localeText(id);
}

QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString dateShown(const SS_TYPE_DATE& t, const QDate& date) {
    const QString sep = separatorOf(t.format.separator, SS_LOCALE_SDATE);
    const QString year = t.format.century ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                          : twoDigits(date.year() % 100);
    const QString month = twoDigits(date.month()), day = twoDigits(date.day());
    switch (t.format.format) {
    case 100: {
        static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        return day + sep + QLatin1String(months[date.month() - 1]) + sep + year;
    }
    case 101: return day + sep + month + sep + year;
    case 102: return month + sep + day + sep + year;
    case 104: return year + sep + month;
    case 105: return month + sep + day;
    case 106:
    case 107:
    case 108: {
        Era era;
        if (!eraOf(SS_DATE{date.day(), date.month(), date.year()}, era))
            break;
        const QString name = t.format.format == 108 ? era.name : era.name.left(1);
        return name + twoDigits(date.year() - era.start.year + 1) + sep + month + sep + day;
    }
    default:
        break;
    }
    return year + sep + month + sep + day;
}

QString timeShown(const SS_TYPE_TIME& t, const QTime& time) {
    const QString sep = separatorOf(t.format.separator, SS_LOCALE_STIME);
    const bool clock12 = t.format.hour24 != 1;
    const int hour = clock12 ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    QString text = twoDigits(hour) + sep + twoDigits(time.minute());
    if (t.format.seconds)
        text += sep + twoDigits(time.second());
    if (!clock12)
        return text;
    const QString half = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return t.format.hour24 == 3 ? half + QLatin1Char(' ') + text : text + QLatin1Char(' ') + half;
}

// A picture mask's placeholders: 9 a digit, A a letter, N a letter or digit, X any character,
// H a hexadecimal digit, U a letter made upper case, L one made lower case; a backslash makes
// the next character plain; every other character stands for itself.
bool placeholder(QChar m) {
    return QStringLiteral("9ANXHUL").contains(m);
}
bool fits(QChar m, QChar& c) {
    switch (m.unicode()) {
    case u'9': return c.isDigit();
    case u'A': return c.isLetter();
    case u'N': return c.isLetterOrNumber();
    case u'X': return !c.isNull();
    case u'H': return QStringLiteral("0123456789abcdefABCDEF").contains(c);
    case u'U': c = c.toUpper(); return c.isLetter();
    case u'L': c = c.toLower(); return c.isLetter();
    default: return false;
    }
}
// The mask's parts: each placeholder, and each plain character marked as such.
struct MaskPart {
    QChar c;
    bool plain;
};
QVector<MaskPart> maskParts(const QString& mask) {
    QVector<MaskPart> parts;
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size())
            parts.push_back({mask[++i], true});
        else
            parts.push_back({mask[i], !placeholder(mask[i])});
    }
    return parts;
}
void splitPic(const SS_CELLTYPE& type, QString& mask, QString& empty) {
    const QString whole = type.text.text ? QString::fromUtf16(type.text.text) : QString();
    const int line = whole.indexOf(u'\n');
    mask = line < 0 ? whole : whole.left(line);
    empty = line < 0 ? QString() : whole.mid(line + 1);
}
// The text laid over the mask, the plain characters put in where the text leaves them out.
bool masked(const QString& mask, const QString& text, QString& out) {
    const QVector<MaskPart> parts = maskParts(mask);
    out.clear();
    int i = 0;
    for (const MaskPart& p : parts) {
        if (p.plain) {
            if (i < text.size() && text[i] == p.c)
                ++i;
            out += p.c;
            continue;
        }
        if (i >= text.size())
            return false;
        QChar c = text[i++];
        if (!fits(p.c, c))
            return false;
        out += c;
    }
    return i == text.size();
}

int fullYear(int yy, std::int16_t twoDigitYearMax) {
    const int century = twoDigitYearMax / 100 * 100;
    return yy <= twoDigitYearMax % 100 ? century + yy : century - 100 + yy;
}

bool dateOfText(const SS_TYPE_DATE& t, const QString& text, std::int16_t twoDigitYearMax, QDate& date) {
    const QString trimmed = text.trimmed();
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    if (eight.match(trimmed).hasMatch())
        return dateOfValue(trimmed, date);
    static const QStringList months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    QStringList parts;
    static const QRegularExpression piece(QStringLiteral("\\d+|[A-Za-z]+"));
    for (auto it = piece.globalMatch(trimmed); it.hasNext();)
        parts << it.next().captured();
    const auto numberAt = [&](int i, int& out) {
        if (i >= parts.size())
            return false;
        bool ok = false;
        out = parts[i].toInt(&ok);
        if (!ok) {
            out = int(months.indexOf(parts[i].left(3).toUpper())) + 1;
            ok = out > 0;
        }
        return ok;
    };
    int y = 0, m = 0, d = 1;
    bool ok = false;
    switch (t.format.format) {
    case 100:
    case 101: ok = parts.size() == 3 && numberAt(0, d) && numberAt(1, m) && numberAt(2, y); break;
    case 102: ok = parts.size() == 3 && numberAt(0, m) && numberAt(1, d) && numberAt(2, y); break;
    case 104: ok = parts.size() == 2 && numberAt(0, y) && numberAt(1, m); break;
    case 105:
        y = QDate::currentDate().year();
        ok = parts.size() == 2 && numberAt(0, m) && numberAt(1, d);
        break;
    default: ok = parts.size() == 3 && numberAt(0, y) && numberAt(1, m) && numberAt(2, d); break;
    }
    if (!ok)
        return false;
    if (y < 100 && parts.value(t.format.format == 103 || t.format.format >= 104 ? 0 : 2).size() <= 2)
        y = fullYear(y, twoDigitYearMax);
    // A cell's date keeps four digits of its year.
    if (y < 1 || y > 9999)
        return false;
    date = QDate(y, m, d);
    return date.isValid();
}

bool timeOfText(const SS_TYPE_TIME& t, const QString& text, QTime& time) {
    QString trimmed = text.trimmed().toUpper();
    static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
    if (six.match(trimmed).hasMatch())
        return timeOfValue(trimmed, time);
    int shift = -1;
    for (const auto& [word, hours] : {std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}})
        if (trimmed.contains(word)) {
            shift = hours;
            trimmed.remove(word);
        }
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    QList<int> parts;
    QString rest = trimmed;
    for (auto it = numbers.globalMatch(trimmed); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        parts << m.captured().toInt();
        rest.remove(m.captured());
    }
    // Only separators between the numbers.
    const QString sep = separatorOf(t.format.separator, SS_LOCALE_STIME);
    for (const QChar c : std::as_const(rest))
        if (!c.isSpace() && c != u':' && !sep.contains(c))
            return false;
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int hour = parts[0];
    if (shift >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + shift;
    }
    time = QTime(hour, parts[1], parts.size() == 3 ? parts[2] : 0);
    return time.isValid() && parts[1] < 60 && (parts.size() < 3 || parts[2] < 60);
}

bool numberOfShown(const SS_CELLTYPE& type, const QString& text, double& v) {
    QString t = text.trimmed();
    if (valueNumber(t, v))
        return true;
    const SS_TYPE_NUMBER& n = type.number;
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (type.type == SS_TYPE_CURRENCY_CODE) {
        const QString symbol = fieldOr(n.symbol, SS_LOCALE_SCURRENCY);
        if (!symbol.isEmpty())
            t.remove(symbol);
    }
    bool percent = false;
    if (type.type == SS_TYPE_PERCENT_CODE && t.contains(u'%')) {
        percent = true;
        t.remove(u'%');
    }
    t = t.trimmed();
    if (t.startsWith(u'-')) {
        negative = !negative;
        t = t.mid(1).trimmed();
    } else if (t.endsWith(u'-')) {
        negative = !negative;
        t.chop(1);
        t = t.trimmed();
    }
    const QString separator = fieldOr(n.separator, SS_LOCALE_STHOUSAND), decimal = fieldOr(n.decimal, SS_LOCALE_SDECIMAL);
    if (!separator.isEmpty() && separator != decimal)
        t.remove(separator);
    if (decimal != QLatin1String("."))
        t.replace(decimal, QStringLiteral("."));
    if (t.isEmpty() || !valueNumber(t, v))
        return false;
    if (percent)
        v /= 100;
    if (negative)
        v = -v;
    return true;
}

} // namespace

bool valueNumber(const QString& text, double& out) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) {
        // The doubles' smallest, past Qt's reading of them.
        const QByteArray latin = t.toLatin1();
        char* end = nullptr;
        v = std::strtod(latin.constData(), &end);
        ok = end && *end == '\0' && latin.size() == t.size() && std::isfinite(v) &&
             t.contains(QRegularExpression(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$")));
    }
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool dateOfValue(const QString& value, QDate& date) {
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    if (!eight.match(value).hasMatch())
        return false;
    date = QDate(value.leftRef(4).toInt(), value.midRef(4, 2).toInt(), value.midRef(6, 2).toInt());
    return date.isValid();
}

QString valueOfDate(const QDate& date) {
    return QStringLiteral("%1%2%3").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

bool timeOfValue(const QString& value, QTime& time) {
    static const QRegularExpression six(QStringLiteral("^\\d{6}$"));
    if (!six.match(value).hasMatch())
        return false;
    time = QTime(value.leftRef(2).toInt(), value.midRef(2, 2).toInt(), value.midRef(4, 2).toInt());
    return time.isValid();
}

QString valueOfTime(const QTime& time) {
    return twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
}

bool serialOfValue(const SS_CELLTYPE& type, const QString& value, double& serial) {
    QDate date;
    QTime time;
    if (type.type == SS_TYPE_DATE_CODE && dateOfValue(value, date))
        serial = dayNumberOfDate(date);
    else if (type.type == SS_TYPE_TIME_CODE && timeOfValue(value, time))
        serial = QTime(0, 0).secsTo(time) / 86400.0;
    else
        return false;
    return true;
}

bool valueOfSerial(const SS_CELLTYPE& type, double serial, QString& value) {
    if (type.type == SS_TYPE_DATE_CODE) {
        const QDate date = dateOfDayNumber(serial);
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            return false;
        value = valueOfDate(date);
    } else if (type.type == SS_TYPE_TIME_CODE && std::isfinite(serial) && serial >= 0) {
        value = valueOfTime(timeOfDayFraction(serial));
    } else {
        return false;
    }
    return true;
}

QString shownText(const SS_CELLTYPE& type, const QString& value, std::int32_t comboSel) {
    switch (type.type) {
    case SS_TYPE_CURRENCY_CODE:
    case SS_TYPE_NUMBER_CODE:
    case SS_TYPE_PERCENT_CODE:
    case SS_TYPE_SCIENTIFIC_CODE: {
        double v = 0;
        if (!valueNumber(value, v))
            return value;
        switch (type.type) {
        case SS_TYPE_CURRENCY_CODE: return currencyShown(type.number, v);
        case SS_TYPE_PERCENT_CODE: return percentShown(type.number, v);
        case SS_TYPE_SCIENTIFIC_CODE: return scientificShown(type.number, v);
        default: return numberShown(type.number, v);
        }
    }
    case SS_TYPE_DATE_CODE: {
        QDate date;
        return dateOfValue(value, date) ? dateShown(type.date, date) : value;
    }
    case SS_TYPE_TIME_CODE: {
        QTime time;
        return timeOfValue(value, time) ? timeShown(type.time, time) : value;
    }
    case SS_TYPE_PIC_CODE: {
        QString mask, empty;
        splitPic(type, mask, empty);
        return value.isEmpty() ? empty : value;
    }
    case SS_TYPE_COMBOBOX: {
        const char16_t* item = type.items;
        for (std::int32_t i = 0; item && i < type.count; ++i) {
            const QString text = QString::fromUtf16(item);
            if (i == comboSel)
                return text;
            item += text.size() + 1;
        }
        return value;
    }
    case SS_TYPE_BUTTON_CODE:
        return type.button.text ? QString::fromUtf16(type.button.text) : QString();
    case SS_TYPE_CHECKBOX_CODE:
        return type.check.text ? QString::fromUtf16(type.check.text) : QString();
    case SS_TYPE_PICTURE_CODE:
        return QString();
    default:
        return value;
    }
}

bool shownRed(const SS_CELLTYPE& type, const QString& value) {
    double v = 0;
    return isNumericCellType(type.type) && (type.style & 0x10000000) && valueNumber(value, v) && v < 0;
}

bool valueOfText(const SS_CELLTYPE& type, const QString& text, QString& value, std::int16_t twoDigitYearMax,
                 bool bounded) {
    if (text.isEmpty()) {
        value.clear();
        return true;
    }
    switch (type.type) {
    case SS_TYPE_CURRENCY_CODE:
    case SS_TYPE_NUMBER_CODE:
    case SS_TYPE_PERCENT_CODE:
    case SS_TYPE_SCIENTIFIC_CODE: {
        double v = 0;
        if (!numberOfShown(type, text, v) || (bounded && (v < type.number.min || v > type.number.max)))
            return false;
        value = numberText(v);
        return true;
    }
    case SS_TYPE_DATE_CODE: {
        QDate date;
        if (!dateOfText(type.date, text, twoDigitYearMax, date))
            return false;
        const QDate low(type.date.min.year, type.date.min.month, type.date.min.day);
        const QDate high(type.date.max.year, type.date.max.month, type.date.max.day);
        if (bounded && ((low.isValid() && date < low) || (high.isValid() && date > high)))
            return false;
        value = valueOfDate(date);
        return true;
    }
    case SS_TYPE_TIME_CODE: {
        QTime time;
        if (!timeOfText(type.time, text, time))
            return false;
        const QTime low(type.time.min.hour, type.time.min.minute, type.time.min.second);
        const QTime high(type.time.max.hour, type.time.max.minute, type.time.max.second);
        if (bounded && ((low.isValid() && time < low) || (high.isValid() && time > high)))
            return false;
        value = valueOfTime(time);
        return true;
    }
    case SS_TYPE_PIC_CODE: {
        QString mask, empty;
        splitPic(type, mask, empty);
        return mask.isEmpty() ? (value = text, true) : masked(mask, text, value);
    }
    case SS_TYPE_EDIT_CODE: {
        value = type.edit.charCase == 0 ? text.toLower() : type.edit.charCase == 2 ? text.toUpper() : text;
        if (type.edit.maxLength > 0 && value.size() > type.edit.maxLength) {
            // A character outside the BMP that the limit would cut in two is left out whole.
            const int cut = type.edit.maxLength;
            value.truncate(value.at(cut - 1).isHighSurrogate() && value.at(cut).isLowSurrogate() ? cut - 1 : cut);
        }
        for (const QChar c : std::as_const(value))
            if (!kindTakesCharacter(type, c))
                return false;
        return true;
    }
    default:
        value = text;
        return true;
    }
}

bool kindTakesCharacter(const SS_CELLTYPE& type, QChar c) {
    switch (type.type) {
    case SS_TYPE_CURRENCY_CODE:
    case SS_TYPE_NUMBER_CODE:
    case SS_TYPE_PERCENT_CODE:
    case SS_TYPE_SCIENTIFIC_CODE: {
        const SS_TYPE_NUMBER& n = type.number;
        if (c.isDigit() || c == u'-' || c == u'+' || c == u'(' || c == u')' || c == u' ')
            return true;
        if (fieldOr(n.decimal, SS_LOCALE_SDECIMAL).contains(c) || fieldOr(n.separator, SS_LOCALE_STHOUSAND).contains(c))
            return true;
        if (type.type == SS_TYPE_SCIENTIFIC_CODE)
            return c == u'E' || c == u'e';
        if (type.type == SS_TYPE_PERCENT_CODE)
            return c == u'%';
        return type.type == SS_TYPE_CURRENCY_CODE && fieldOr(n.symbol, SS_LOCALE_SCURRENCY).contains(c);
    }
    case SS_TYPE_TIME_CODE:
        return c.isDigit() || c == u':' || c == u' ' || separatorOf(type.time.format.separator, SS_LOCALE_STIME).contains(c) ||
               QStringLiteral("AaPpMm").contains(c);
    case SS_TYPE_DATE_CODE:
        return c.isLetterOrNumber() || c == u' ' || c == u'/' || c == u'-' || c == u'.' ||
               separatorOf(type.date.format.separator, SS_LOCALE_SDATE).contains(c);
    case SS_TYPE_EDIT_CODE:
        // The ASCII set (0) and the Kanji sets take any character, as the control's default
        // cells always have.
        switch (type.edit.charSet) {
        case 1: return c.isLetter() || c == u' ';
        case 2: return c.isLetterOrNumber() || c == u' ';
        case 3: return c.isDigit();
        default: return true;
        }
    default:
        return true;
    }
}

} // namespace jex::vendor
