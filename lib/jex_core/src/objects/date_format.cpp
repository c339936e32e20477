// The date format language: the record of ready-made texts for one date, the formatter that
// reads a format over it, and the translation of a format into Qt's date-time format.

#include <jex_core/objects/date_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <QLocale>
#include <QStringList>

#include <array>
#include <cstddef>

namespace jex::objects::core {

namespace {

using Fields = DateObject::DateFormatFields;
using size_type = string_t::size_type;

const char16_t* const kMonthNamesUpper[] = {u"JANUARY", u"FEBRUARY", u"MARCH",     u"APRIL",   u"MAY",      u"JUNE",
                                            u"JULY",    u"AUGUST",   u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};
const char16_t* const kMonthNames[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kMonthAbbrsUpper[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                            u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
const char16_t* const kMonthAbbrs[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
// Monday first, as QDate::dayOfWeek counts.
const char16_t* const kDayNamesUpper[] = {u"MONDAY", u"TUESDAY",  u"WEDNESDAY", u"THURSDAY",
                                          u"FRIDAY", u"SATURDAY", u"SUNDAY"};
const char16_t* const kDayNames[] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
const char16_t* const kDayAbbrsUpper[] = {u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT", u"SUN"};
const char16_t* const kDayAbbrs[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};

// The previous generation wrote full names in a column of nine characters.
string_t fullName(const char16_t* name, bool compat) {
    QString text = QString::fromUtf16(name);
    return compat ? text.leftJustified(9, QLatin1Char(' ')) : text;
}

void fillTexts(Fields& fields, const QDateTime& date, const QLocale& locale, bool compat) {
    const QStringList parts = locale.toString(date, QStringLiteral("yyyy MM dd HH mm ss z ddd")).split(QLatin1Char(' '));
    const auto part = [&parts](int index) { return index < parts.size() ? string_t(parts.at(index)) : string_t(); };
    fields.year = part(0);
    fields.month = part(1);
    fields.day = part(2);
    fields.hour24 = part(3);
    fields.minute = part(4);
    fields.second = part(5);
    fields.millisecond = part(6);
    fields.localeDayAbbr = part(7);
    fields.localeDayAbbr2 = part(7);

    const QDate day = date.date();
    const QTime time = date.time();
    const int month = day.month() - 1;
    const int weekday = day.dayOfWeek() - 1;
    fields.monthNameUpper = fullName(kMonthNamesUpper[month], compat);
    fields.monthName = fullName(kMonthNames[month], compat);
    fields.monthAbbrUpper = string_t(kMonthAbbrsUpper[month]);
    fields.monthAbbr = string_t(kMonthAbbrs[month]);
    fields.dayNameUpper = fullName(kDayNamesUpper[weekday], compat);
    fields.dayName = fullName(kDayNames[weekday], compat);
    fields.dayAbbrUpper = string_t(kDayAbbrsUpper[weekday]);
    fields.dayAbbr = string_t(kDayAbbrs[weekday]);

    const int hour = time.hour();
    fields.hour = hour;
    fields.hour12 = QString::number(hour >= 12 ? hour - 12 : hour).rightJustified(2, QLatin1Char('0'));
    fields.hasHour = hour != 0;
    fields.hasMinute = time.minute() != 0;
    fields.hasSecond = time.second() != 0;
    fields.hasMillisecond = time.msec() != 0;
    fields.hasZone = true;
}

// The offset east of UTC in hours and minutes, as every reader of an offset takes it: "+0900",
// "-0500", "+0530" for UTC+05:30, "+0545" for Kathmandu.
string_t zoneText(const QDateTime& date) {
    const int offset = date.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    const QString digits = QStringLiteral("%1%2")
                               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return string_t((offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits);
}

void fillEras(Fields& fields, const LocalCalendar& calendar, bool hasEras, const date_t& date) {
    fields.hasEras = hasEras;
    if (!hasEras) {
        fields.eraSymbol = string_t(u"    ");
        fields.eraShortSymbol = string_t(u" ");
        fields.eraYear = string_t(u"    ");
        return;
    }
    const string_t symbol = calendar.symbol(date);
    const string_t shortSymbol = calendar.shortSymbol(date);
    fields.eraSymbol = symbol == u"?" ? string_t() : symbol;
    fields.eraShortSymbol = shortSymbol == u"?" ? string_t() : shortSymbol;
    fields.eraYear = calendar.year(date);
}

bool startsWith(const string_t& text, size_type at, const char16_t* token) {
    for (size_type i = 0; token[i] != 0; ++i) {
        if (at + i >= text.size() || text[at + i] != token[i])
            return false;
    }
    return true;
}

bool isSeparator(char16_t c) {
    return c == u' ' || c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u';';
}

// The last `count` characters of the text (all of it when shorter).
string_t lastChars(const string_t& text, size_type count) {
    return count >= text.size() ? text : text.substr(text.size() - count);
}

// How many "Y" stand at the position, at most four.
size_type countYears(const string_t& format, size_type at) {
    size_type count = 0;
    while (count < 4 && at + count < format.size() && format[at + count] == u'Y')
        ++count;
    return count;
}

// The value of the two characters after "HH" when they name an extended-hour clock (25-47);
// 0 otherwise.
int extendedHourLimit(const string_t& format, size_type at) {
    if (at + 4 > format.size())
        return 0;
    const std::int64_t limit = format.substr(at + 2, 2).toInteger();
    return limit >= 25 && limit <= 47 ? static_cast<int>(limit) : 0;
}

void appendDate(string_t& out, const DateObject::DateFormatInfo& info, const Fields& fields) {
    out += fields.year;
    out += info.dateSeparator;
    out += fields.month;
    out += info.dateSeparator;
    out += fields.day;
}

void appendHoursMinutes(string_t& out, const DateObject::DateFormatInfo& info, const Fields& fields) {
    out += info.dateTimeSeparator;
    out += fields.hour24;
    out += info.timeSeparator;
    out += fields.minute;
}

// The date, then the time to the minute when it is not midnight, then the seconds when set.
void appendAutomatic(string_t& out, const DateObject::DateFormatInfo& info, const Fields& fields) {
    appendDate(out, info, fields);
    if (fields.hasHour || fields.hasMinute || fields.hasSecond)
        appendHoursMinutes(out, info, fields);
    if (fields.hasSecond) {
        out += info.timeSeparator;
        out += fields.second;
    }
}

enum class Flag { None, Date, Time, DateTime };

} // namespace

string_t DateObject::format(const DateFormatInfo& info, bool compat) {
    string_t out;
    if (info.format.empty()) {
        appendAutomatic(out, info, info.local);
        return out;
    }

    const string_t& f = info.format;
    const Fields* fields = &info.local;
    bool wroteDate = false;
    bool wroteTime = false;
    size_type at = 0;
    while (at < f.size()) {
        const char16_t c = f[at];
        size_type length = 1;
        Flag flag = Flag::None;
        // Texts that strict mode refuses directly after the token (string literals).
        std::array<const char16_t*, 3> refusedAfter{};
        bool refused = false;

        if (isSeparator(c)) {
            out += info.maskChar != 0 ? info.maskChar : c;
        } else if (c == u'"') {
            size_type end = at + 1;
            for (; end < f.size() && f[end] != u'"'; ++end)
                out += info.maskChar != 0 ? info.maskChar : f[end];
            length = (end < f.size() ? end + 1 : end) - at;
        } else if (startsWith(f, at, u"@d")) {
            appendDate(out, info, *fields);
            length = 2;
            flag = Flag::Date;
        } else if (startsWith(f, at, u"@t")) {
            appendDate(out, info, *fields);
            appendHoursMinutes(out, info, *fields);
            length = 2;
            flag = Flag::DateTime;
        } else if (startsWith(f, at, u"@s")) {
            if (compat) {
                appendDate(out, info, *fields);
                appendHoursMinutes(out, info, *fields);
                out += info.timeSeparator;
                out += fields->second;
            } else {
                appendAutomatic(out, info, *fields);
            }
            length = 2;
            flag = Flag::DateTime;
        } else if (c == u'@') {
            appendAutomatic(out, info, *fields);
            flag = Flag::Date;
        } else if (startsWith(f, at, u"DAY") || startsWith(f, at, u"DY") || startsWith(f, at, u"DJ")) {
            if (f[at + 1] == u'A') {
                out += fields->dayNameUpper;
                length = 3;
            } else {
                out += f[at + 1] == u'Y' ? fields->dayAbbrUpper : fields->localeDayAbbr;
                length = 2;
            }
            refusedAfter = {u"DAY", u"DY", u"DJ"};
        } else if (startsWith(f, at, u"DD")) {
            out += fields->day;
            length = 2;
            flag = Flag::Date;
            refusedAfter = {u"DD"};
        } else if (c == u'F') {
            out += fields->millisecond;
            flag = Flag::Time;
            refusedAfter = {u"F"};
        } else if (startsWith(f, at, u"HH")) {
            flag = Flag::Time;
            refusedAfter = {u"HH"};
            if (startsWith(f, at, u"HH24")) {
                out += fields->hour24;
                length = 4;
            } else if (const int limit = extendedHourLimit(f, at)) {
                out += fields->hour <= limit - 24 ? string_t(QString::number(fields->hour + 24)) : fields->hour24;
                length = 4;
            } else {
                out += fields->hour12;
                length = 2;
            }
        } else if (startsWith(f, at, u"MONTH")) {
            out += fields->monthNameUpper;
            length = 5;
            flag = Flag::Date;
            refusedAfter = {u"MONTH"};
        } else if (startsWith(f, at, u"MON")) {
            out += fields->monthAbbrUpper;
            length = 3;
            flag = Flag::Date;
            refusedAfter = {u"MON"};
        } else if (startsWith(f, at, u"MM")) {
            out += fields->month;
            length = 2;
            flag = Flag::Date;
            refusedAfter = {u"MM"};
        } else if (startsWith(f, at, u"MI")) {
            out += fields->minute;
            length = 2;
            flag = Flag::Time;
            refusedAfter = {u"MI"};
        } else if (startsWith(f, at, u"SS")) {
            out += fields->second;
            length = 2;
            flag = Flag::Time;
            refusedAfter = {u"SS"};
        } else if (startsWith(f, at, u"TZ") && fields->hasZone) {
            out += fields->zone;
            length = 2;
        } else if (startsWith(f, at, u"WR")) {
            out += fields->eraSymbol;
            length = 2;
            flag = Flag::Date;
            refusedAfter = {u"WR"};
        } else if (startsWith(f, at, u"WS")) {
            out += fields->eraShortSymbol;
            length = 2;
            flag = Flag::Date;
            refusedAfter = {u"WS"};
        } else if (startsWith(f, at, u"WY")) {
            const size_type years = countYears(f, at + 1);
            out += lastChars(fields->eraYear, years);
            length = 1 + years;
            flag = Flag::Date;
            refusedAfter = {u"Y", u"WY"};
        } else if (c == u'Y') {
            const size_type years = countYears(f, at);
            out += lastChars(fields->year, years);
            length = years;
            flag = Flag::Date;
            refusedAfter = {u"Y"};
            refused = info.strict && years == 1;
        } else if (startsWith(f, at, u"day")) {
            out += fields->dayName;
            length = 3;
            refusedAfter = {u"day"};
        } else if (startsWith(f, at, u"dy")) {
            out += fields->dayAbbr;
            length = 2;
            refusedAfter = {u"dy"};
        } else if (startsWith(f, at, u"month")) {
            out += fields->monthName;
            length = 5;
            flag = Flag::Date;
            refusedAfter = {u"month"};
        } else if (startsWith(f, at, u"mon")) {
            out += fields->monthAbbr;
            length = 3;
            flag = Flag::Date;
            refusedAfter = {u"mon"};
        } else if (c == u'u' && info.allowUtc) {
            fields = &info.utc;
        } else {
            out += c;
            out += u'?';
            refused = true;
        }

        at += length;
        wroteDate = wroteDate || flag == Flag::Date || flag == Flag::DateTime;
        wroteTime = wroteTime || flag == Flag::Time || flag == Flag::DateTime;
        if (info.strict) {
            for (const char16_t* next : refusedAfter)
                refused = refused || (next != nullptr && startsWith(f, at, next));
            if (refused)
                return string_t();
        }
    }
    if (info.strict && !wroteDate && !wroteTime)
        return string_t();
    return out;
}

string_t DateObject::format(ActorContext& context, const string_t& format, const date_t& date) {
    if (!date.valid())
        return string_t();
    const bool compat = context.isCompatMode();
    const LocaleManager& locales = context.localeManager();
    const QLocale& locale = locales.locale();

    DateFormatInfo info;
    info.format = format;
    const date_t utc = date.toUTC();
    fillTexts(info.local, *date, locale, compat);
    fillTexts(info.utc, *utc, locale, compat);
    info.local.zone = zoneText(*date);
    info.utc.zone = string_t(u"+0000");
    // Both records carry the eras of the date as it is held, not of its UTC form.
    const LocalCalendar& calendar = locales.calendar();
    const bool hasEras = !calendar.localCalendarTable(locale.name()).empty();
    fillEras(info.local, calendar, hasEras, date);
    fillEras(info.utc, calendar, hasEras, date);

    string_t text = DateObject::format(info, compat);
    if (text.empty()) {
        info.format.clear();
        text = DateObject::format(info, compat);
    }
    return text;
}

QString DateObject::jexFormatToQtFormat(const string_t& format) {
    const string_t& f = format;
    QString out;
    size_type at = 0;
    while (at < f.size()) {
        const char16_t c = f[at];
        size_type length = 1;
        if (isSeparator(c)) {
            out += QChar(c);
        } else if (c == u'"') {
            out += QLatin1Char('\'');
            size_type end = at + 1;
            for (; end < f.size() && f[end] != u'"'; ++end)
                out += QChar(f[end]);
            if (end < f.size()) {
                out += QLatin1Char('\'');
                ++end;
            }
            length = end - at;
        } else if (startsWith(f, at, u"@d")) {
            out += QStringLiteral("yyyy/MM/dd");
            length = 2;
        } else if (startsWith(f, at, u"@t")) {
            out += QStringLiteral("yyyy/MM/dd HH:mm");
            length = 2;
        } else if (startsWith(f, at, u"@s")) {
            out += QStringLiteral("yyyy/MM/dd HH:mm:ss");
            length = 2;
        } else if (c == u'@') {
            out += QStringLiteral("yyyy/MM/dd HH:mm:ss");
        } else if (startsWith(f, at, u"DAY")) {
            out += QStringLiteral("dddd");
            length = 3;
        } else if (startsWith(f, at, u"DY") || startsWith(f, at, u"DJ")) {
            out += QStringLiteral("ddd");
            length = 2;
        } else if (startsWith(f, at, u"DD")) {
            out += QStringLiteral("dd");
            length = 2;
        } else if (c == u'F') {
            out += QStringLiteral("z");
        } else if (startsWith(f, at, u"HH24") || (startsWith(f, at, u"HH") && extendedHourLimit(f, at) != 0)) {
            out += QStringLiteral("HH");
            length = 4;
        } else if (startsWith(f, at, u"HH")) {
            out += QStringLiteral("hh");
            length = 2;
        } else if (startsWith(f, at, u"MONTH")) {
            out += QStringLiteral("MMMM");
            length = 5;
        } else if (startsWith(f, at, u"MON")) {
            out += QStringLiteral("MMM");
            length = 3;
        } else if (startsWith(f, at, u"MM")) {
            out += QStringLiteral("MM");
            length = 2;
        } else if (startsWith(f, at, u"MI")) {
            out += QStringLiteral("mm");
            length = 2;
        } else if (startsWith(f, at, u"SS")) {
            out += QStringLiteral("ss");
            length = 2;
        } else if (startsWith(f, at, u"TZ") || startsWith(f, at, u"WR") || startsWith(f, at, u"WS")) {
            length = 2;
        } else if (startsWith(f, at, u"WY")) {
            length = 1 + countYears(f, at + 1);
        } else if (c == u'Y') {
            length = countYears(f, at);
            out += QString(static_cast<int>(length), QLatin1Char('y'));
        } else if (startsWith(f, at, u"day")) {
            out += QStringLiteral("dddd");
            length = 3;
        } else if (startsWith(f, at, u"dy")) {
            out += QStringLiteral("ddd");
            length = 2;
        } else if (startsWith(f, at, u"month")) {
            out += QStringLiteral("MMMM");
            length = 5;
        } else if (startsWith(f, at, u"mon")) {
            out += QStringLiteral("MMM");
            length = 3;
        } else if (c != u'u') {
            out += QChar(c);
            out += QLatin1Char('?');
        }
        at += length;
    }
    return out;
}

} // namespace jex::objects::core
