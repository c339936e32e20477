#include "objects/date_edit_field.h"

#include "objects/date_edit_eras.h"

#include <jex_core/objects/date_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace jex::objects::compatible {

namespace {

const char* const kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDayNames[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};


// A name in the form of a kind: full names padded to nine, abbreviations of three, upper or
// mixed case.
QString nameInForm(const char* upper, bool full, bool mixed) {
    QString name = QString::fromLatin1(upper);
    if (mixed)
        name = name.left(1) + name.mid(1).toLower();
    return full ? name.leftJustified(9, QLatin1Char(' ')) : name.left(3);
}

QString monthName(std::int64_t month, QChar kind) {
    return nameInForm(kMonthNames[month - 1], kind == u'1' || kind == u'3', kind == u'3' || kind == u'4');
}


// The number of the first two characters' digits; -1 when neither is one.
std::int64_t twoPositionNumber(const QString& text) {
    std::int64_t value = -1;
    for (int i = 0; i < 2 && i < text.size(); ++i)
        if (text[i].isDigit() && text[i].unicode() < 128)
            value = (value < 0 ? 0 : value * 10) + (text[i].unicode() - '0');
    return value;
}

date_t firstOfMonth() {
    const QDate today = QDate::currentDate();
    return date_t(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
}

int monthIndex(const QDate& date) { return date.year() * 12 + date.month(); }

} // namespace

bool isMonthKind(QChar kind) { return kind == u'M' || isMonthNameKind(kind); }
bool isMonthNameKind(QChar kind) { return kind >= u'1' && kind <= u'4'; }
bool isWeekdayKind(QChar kind) {
    return kind == u'd' || kind == u'y' || kind == u'w' || kind == u'v' || kind == u'j';
}
QString twoDigits(std::int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
QString upperMonthName(std::int64_t month) { return QString::fromLatin1(kMonthNames[month - 1]); }

QString dateEditKindMask(ActorContext& context, const QString& format) {
    if (format.isEmpty())
        return QStringLiteral("YYYY_MM_DD");
    using core::DateObject;
    DateObject::DateFormatInfo info;
    info.strict = true;
    info.allowUtc = false;
    info.maskChar = u'_';
    info.dateSeparator = info.timeSeparator = info.dateTimeSeparator = u'_';
    info.format = string_t(format);
    DateObject::DateFormatFields& f = info.local;
    f.year = string_t(u"YYYY");
    f.month = string_t(u"MM");
    f.monthNameUpper = string_t(u"111111111");
    f.monthName = string_t(u"333333333");
    f.monthAbbrUpper = string_t(u"222");
    f.monthAbbr = string_t(u"444");
    f.day = string_t(u"DD");
    f.dayNameUpper = string_t(u"ddddddddd");
    f.dayName = string_t(u"wwwwwwwww");
    f.dayAbbrUpper = string_t(u"yyy");
    f.dayAbbr = string_t(u"vvv");
    f.localeDayAbbr = f.localeDayAbbr2 = string_t(QString(weekdayNameWidth(), QLatin1Char('j')));
    f.hour12 = f.hour24 = string_t(u"hh");
    f.minute = string_t(u"mm");
    f.second = string_t(u"ss");
    f.hasEras = f.hasHour = f.hasMinute = f.hasSecond = true;
    f.eraSymbol = string_t(u"RR");
    f.eraShortSymbol = string_t(u"S");
    f.eraYear = string_t(u"WWWW");
    info.utc = f;
    return DateObject::format(info, context.isCompatMode()).q_str();
}

DateParts dateToParts(const date_t& date) {
    DateParts parts;
    if (!date.valid() || date.toNumber() < 1)
        return parts;
    const QDate day = date->date();
    parts.year = day.year();
    parts.month = day.month();
    parts.day = day.day();
    parts.weekday = day.dayOfWeek() - 1;
    const int seconds = std::min(86399, (date->time().msecsSinceStartOfDay() + 500) / 1000);
    parts.hour = seconds / 3600;
    parts.minute = seconds / 60 % 60;
    parts.second = seconds % 60;
    return parts;
}

DateParts datePartsWithEra(const date_t& date) {
    DateParts parts = dateToParts(date);
    if (parts.year == 0)
        return parts;
    const std::shared_ptr<const EraTable> table = eraTable();
    if (const std::size_t era = table->eraAt(parts.year, parts.month, parts.day); era != 0) {
        parts.eraSymbol = table->eras[era].symbol.q_str();
        parts.eraYear = table->eraYear(era, parts.year);
    }
    return parts;
}

std::int64_t daysInMonth(std::int64_t year, std::int64_t month) {
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    if (month == 2)
        return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    return 31;
}

bool yearInRange(std::int64_t year, int digits) {
    return digits == 2 ? year >= 1950 && year <= 2049 : year >= 1900 && year <= 2099;
}

DateEditField::DateEditField(ActorContext& ctx, const QString& fmt, const QString& mask, bool show)
    : context(ctx), format(fmt), kindMask(mask), showFormat(show) {
    templateText = core::DateObject::format(context, string_t(format.isEmpty() ? QStringLiteral("YYYY/MM/DD") : format),
                                            firstOfMonth())
                       .q_str();
}

QString* DateEditField::textOf(char16_t kind) {
    switch (kind) {
    case u'Y': return &yearText;
    case u'M': case u'1': case u'2': case u'3': case u'4': return &monthText;
    case u'D': return &dayText;
    case u'h': return &hourText;
    case u'm': return &minuteText;
    case u's': return &secondText;
    case u'R': case u'S': return &eraSymbolText;
    case u'W': return &eraYearText;
    default: return nullptr;
    }
}

void DateEditField::clearTexts() {
    for (QString* t : {&eraSymbolText, &eraYearText, &yearText, &monthText, &dayText, &hourText, &minuteText,
                       &secondText})
        t->clear();
}

bool DateEditField::hasMonth() const {
    return has(u'M') || has(u'1') || has(u'2') || has(u'3') || has(u'4');
}

int DateEditField::yearDigitCount() const { return kindMask.count(QLatin1Char('Y')); }

void DateEditField::runAt(int position, int& start, int& length) const {
    start = position;
    while (start > 0 && kindMask[start - 1] == kindMask[position])
        --start;
    int end = position;
    while (end < kindMask.size() && kindMask[end] == kindMask[position])
        ++end;
    length = end - start;
}

void DateEditField::splitText(const QString& value) {
    text = value;
    clearTexts();
    const std::shared_ptr<const EraTable> table = eraTable();
    const int limit = std::min(text.size(), kindMask.size());
    for (int at = 0; at < limit;) {
        int start = 0, length = 0;
        runAt(at, start, length);
        const QChar kind = kindMask[at];
        const QString run = text.mid(at, std::min(length, limit - at));
        at = start + length;
        QString* target = textOf(kind.unicode());
        if (!target)
            continue;
        target->append(run);
        if (kind == u'1' || kind == u'3' || kind == u'2' || kind == u'4') {
            for (std::int64_t m = 1; m <= 12; ++m)
                if (run.compare(monthName(m, kind == u'1' || kind == u'3' ? u'1' : u'2'), Qt::CaseInsensitive) == 0)
                    monthText = twoDigits(m);
        } else if (kind == u'R') {
            if (const std::size_t era = table->byName(string_t(run)); era != 0)
                eraSymbolText = table->eras[era].symbol.q_str();
        } else if (kind == u'S' && table->bySymbol(string_t(run)) == 0) {
            eraSymbolText.clear();
        }
    }
}

void DateEditField::locateElement(int start, int end) {
    caretKind = 0;
    elementLength = 0;
    elementStart = 0;
    elementText = nullptr;
    selectionStart = start;
    selectionEnd = end;
    if (start < 0 || start >= kindMask.size() || kindMask[start] == u'_')
        return;
    runAt(start, elementStart, elementLength);
    caretKind = kindMask[start].unicode();
    elementText = textOf(caretKind);
}

QString DateEditField::composeText(const date_t& defaultDate) const {
    DateParts parts;
    const bool complete = readDateParts(parts, defaultDate, 0) && parts.year != 0 && parts.month != 0 && parts.day != 0;
    const std::shared_ptr<const EraTable> table = eraTable();
    QString out(kindMask.size(), QLatin1Char('_'));
    for (int at = 0; at < kindMask.size();) {
        int start = 0, length = 0;
        runAt(at, start, length);
        const QChar kind = kindMask[at];
        QString shown;
        if (isMonthKind(kind) && kind != u'M') {
            const std::int64_t month = monthText.size() == 2 ? twoPositionNumber(monthText) : -1;
            shown = month >= 1 && month <= 12 && monthText[0].isDigit() && monthText[1].isDigit()
                        ? monthName(month, kind)
                        : monthText;
        } else if (kind == u'R') {
            const std::size_t era = table->bySymbol(string_t(eraSymbolText));
            shown = era != 0 ? table->eras[era].name.q_str() : eraSymbolText;
        } else if (kind == u'_') {
            shown = templateText.mid(start, length);
        } else if (isWeekdayKind(kind)) {
            if (complete) {
                const auto w = static_cast<std::size_t>(parts.weekday);
                shown = kind == u'j' ? table->weekdayNames[w].q_str()
                                     : nameInForm(kDayNames[w], kind == u'd' || kind == u'w', kind == u'w' || kind == u'v');
            }
        } else if (const QString* own = textOf(kind.unicode())) {
            shown = *own;
        }
        for (int i = 0; i < length && i < shown.size(); ++i)
            out[start + i] = shown[i];
        at = start + length;
    }
    if (!showFormat) {
        int cut = -1;
        for (int i = 0; i < kindMask.size(); ++i) {
            if (kindMask[i] == u'_')
                continue;
            if (out[i] == u'_') {
                if (cut < 0)
                    cut = i;
            } else {
                cut = -1;
            }
        }
        if (cut >= 0)
            out.truncate(cut);
    }
    return out;
}

bool DateEditField::readDateParts(DateParts& parts, const date_t& defaultDate, char16_t lastKind) const {
    DateParts base;
    if (defaultDate.valid()) {
        base = datePartsWithEra(defaultDate);
    } else {
        const QDate today = QDate::currentDate();
        base = datePartsWithEra(date_t(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0))));
    }
    bool invalid = false;
    bool anyValue = false;
    const int digits = yearDigitCount();
    parts = base;
    if (has(u'Y')) {
        int count = 0;
        std::int64_t value = 0;
        while (count < yearText.size() && count < digits && yearText[count].isDigit() && yearText[count].unicode() < 128) {
            // A year of more than four digits is none: its digits are counted, not added up.
            if (count < 4)
                value = value * 10 + (yearText[count].unicode() - '0');
            ++count;
        }
        anyValue = count > 0;
        if (count == 0 || count < digits)
            parts.year = 0, invalid = true;
        else if (count == 2)
            parts.year = value < 50 ? 2000 + value : 1900 + value;
        else if (count == 3)
            parts.year = value < 500 ? 2000 + value : 1000 + value;
        else
            parts.year = count == 4 ? value : 0;
    }
    if (hasMonth()) {
        const std::int64_t month = twoPositionNumber(monthText);
        anyValue = anyValue || month >= 0;
        parts.month = std::max<std::int64_t>(month, 0);
        invalid = invalid || month <= 0;
    }
    if (has(u'D')) {
        const std::int64_t day = twoPositionNumber(dayText);
        anyValue = anyValue || day >= 0;
        parts.day = std::max<std::int64_t>(day, 0);
        invalid = invalid || day <= 0;
    }
    if (hasEraSymbol()) {
        parts.eraSymbol = eraSymbolText;
        anyValue = anyValue || !eraSymbolText.isEmpty();
        invalid = invalid || eraSymbolText.isEmpty();
    }
    if (has(u'W')) {
        const std::int64_t eraYear = twoPositionNumber(eraYearText);
        anyValue = anyValue || eraYear >= 0;
        parts.eraYear = std::max<std::int64_t>(eraYear, 0);
        invalid = invalid || eraYear <= 0;
    }
    if (!anyValue) {
        parts = DateParts();
        return true;
    }
    // Which side names the year when the format has both.
    const char16_t k = lastKind != 0 ? lastKind : caretKind;
    const bool eraKind = k == u'R' || k == u'S' || k == u'W';
    bool eraMaster = false;
    if (hasEra()) {
        if (!has(u'Y'))
            eraMaster = true;
        else if (has(u'W') && !hasEraSymbol())
            eraMaster = k == u'W';
        else if (hasEraSymbol() && !has(u'W'))
            eraMaster = k == u'R' || k == u'S';
        else if (k == u'Y')
            eraMaster = false;
        else if (!eraKind) {
            const int year = kindMask.indexOf(QLatin1Char('Y'));
            int era = kindMask.indexOf(QLatin1Char('W'));
            for (const char c : {'R', 'S'})
                if (const int at = kindMask.indexOf(QLatin1Char(c)); at >= 0 && (era < 0 || at < era))
                    era = at;
            eraMaster = !(year < era);
        } else {
            eraMaster = true;
        }
    }
    const std::shared_ptr<const EraTable> table = eraTable();
    if (hasEra() && !eraMaster) {
        if (parts.year != 0 && parts.month != 0 && parts.day != 0) {
            const QDate day(static_cast<int>(parts.year), static_cast<int>(parts.month), static_cast<int>(parts.day));
            const date_t at(QDateTime(day, QTime(0, 0)));
            const LocalCalendar& calendar = context.localeManager().calendar();
            parts.eraSymbol = calendar.shortSymbol(at).q_str().left(1);
            bool ok = false;
            parts.eraYear = calendar.year(at).q_str().toLongLong(&ok);
            if (!ok)
                parts.eraYear = 0;
        }
    } else if (eraMaster && parts.eraYear > 0) {
        if (hasEraSymbol() && eraSymbolText.isEmpty()) {
            parts.year = table->eras.size() > 1 ? table->eras.back().startYear + parts.eraYear - 1 : 0;
            invalid = true;
        } else {
            const std::size_t era = table->bySymbol(string_t(parts.eraSymbol));
            parts.year = era != 0 ? table->eras[era].startYear + parts.eraYear - 1 : 0;
            if (era != 0 && era + 1 < table->eras.size()) {
                const WarekiSpec& next = table->eras[era + 1];
                if (std::tie(next.startYear, next.startMonth, next.startDay) <=
                    std::tie(parts.year, parts.month, parts.day))
                    parts.year = 0;
            }
        }
    }
    if (has(u'Y') && parts.year != 0 && !yearInRange(parts.year, digits))
        invalid = true;
    parts.weekday = 0;
    parts.hour = parts.minute = parts.second = 0;
    if (invalid || parts.day > daysInMonth(parts.year, parts.month))
        return false;
    const QDate day(static_cast<int>(parts.year), static_cast<int>(parts.month), static_cast<int>(parts.day));
    if (!day.isValid())
        return false;
    parts.weekday = day.dayOfWeek() - 1;
    if (hasEra()) {
        const std::size_t era = table->eraAt(parts.year, parts.month, parts.day);
        if (era == 0 || table->bySymbol(string_t(parts.eraSymbol)) != era ||
            table->eraYear(era, parts.year) != parts.eraYear)
            return false;
    }
    return true;
}

bool DateEditField::readTimeParts(DateParts& parts) const {
    parts.hour = parts.minute = parts.second = -1;
    if (!hasTime())
        return true;
    int empty = 0, present = 0;
    std::int64_t* values[] = {&parts.hour, &parts.minute, &parts.second};
    const char16_t kinds[] = {u'h', u'm', u's'};
    for (int i = 0; i < 3; ++i) {
        if (!has(kinds[i])) {
            *values[i] = 0;
            continue;
        }
        ++present;
        *values[i] = twoPositionNumber(*textOf(kinds[i]));
        if (*values[i] < 0)
            ++empty;
    }
    if (empty == present) {
        parts.hour = parts.minute = parts.second = -1;
        return true;
    }
    if (empty != 0)
        return false;
    return QDateTime(QDate(static_cast<int>(parts.year), static_cast<int>(parts.month), static_cast<int>(parts.day)),
                     QTime(static_cast<int>(parts.hour), static_cast<int>(parts.minute), static_cast<int>(parts.second)))
        .isValid();
}

bool DateEditField::readParts(DateParts& parts, const date_t& defaultDate, char16_t lastKind) const {
    // A failed read still leaves the parts it found, which the completion starts from.
    return (readDateParts(parts, defaultDate, lastKind) && readTimeParts(parts)) ||
           (completeWithoutDay(parts, defaultDate) && readTimeParts(parts));
}

bool partsAreSet(const DateParts& parts) {
    return parts.year != 0 || parts.month != 0 || parts.day != 0 || parts.hour >= 0 || parts.minute >= 0 ||
           parts.second >= 0;
}

date_t dateOfParts(const DateParts& parts) {
    const auto i = [](std::int64_t v) { return static_cast<int>(std::max<std::int64_t>(v, 0)); };
    return date_t(QDateTime(QDate(i(parts.year), i(parts.month), i(parts.day)),
                            QTime(i(parts.hour), i(parts.minute), i(parts.second))));
}

bool DateEditField::readDate(date_t& date, const date_t& defaultDate) const {
    DateParts parts;
    date = date_t();
    if (!readParts(parts, defaultDate, 0) || !partsAreSet(parts))
        return true;
    date = dateOfParts(parts);
    return date.valid();
}

bool DateEditField::completeWithoutDay(DateParts& parts, const date_t& defaultDate) const {
    if (has(u'D'))
        return false;
    QDate first(1900, 1, 1), last(2099, 12, 31);
    const std::shared_ptr<const EraTable> table = eraTable();
    if (hasEra()) {
        const std::size_t era = table->bySymbol(string_t(parts.eraSymbol));
        if (parts.eraSymbol.isEmpty() || parts.eraYear <= 0 || era == 0)
            return false;
        const WarekiSpec& spec = table->eras[era];
        first = QDate(static_cast<int>(spec.startYear), static_cast<int>(spec.startMonth), static_cast<int>(spec.startDay));
        if (era + 1 < table->eras.size()) {
            const WarekiSpec& next = table->eras[era + 1];
            last = QDate(static_cast<int>(next.startYear), static_cast<int>(next.startMonth),
                         static_cast<int>(next.startDay))
                       .addDays(-1);
            if (last.year() < 1900)
                return false;
        }
        if ((!has(u'Y') || parts.year == 0) && parts.eraYear <= table->lastYearNumber(era))
            parts.year = spec.startYear + parts.eraYear - 1;
    }
    if (yearDigitCount() == 2) {
        first = std::max(first, QDate(1950, 1, 1));
        last = std::min(last, QDate(2049, 12, 31));
    }
    if (!hasEra() && !has(u'Y') && !hasMonth()) {
        const DateParts base = dateToParts(defaultDate);
        parts.year = base.year;
        parts.month = base.month;
        parts.day = base.day;
    }
    if (parts.year == 0)
        return false;
    if (hasMonth()) {
        if (parts.month < 1 || parts.month > 12)
            return false;
        const int at = static_cast<int>(parts.year * 12 + parts.month);
        if (at < monthIndex(first) || at > monthIndex(last))
            return false;
        if (at == monthIndex(first))
            parts.day = std::max<std::int64_t>(parts.day, first.day());
        if (at == monthIndex(last))
            parts.day = std::min<std::int64_t>(parts.day, last.day());
    } else {
        if (parts.year < first.year() || parts.year > last.year())
            return false;
        const QDate wanted(static_cast<int>(parts.year), static_cast<int>(std::clamp<std::int64_t>(parts.month, 1, 12)), 1);
        if (monthIndex(wanted) < monthIndex(first))
            parts.month = first.month(), parts.day = std::max<std::int64_t>(parts.day, first.day());
        if (monthIndex(wanted) > monthIndex(last))
            parts.month = last.month(), parts.day = std::min<std::int64_t>(parts.day, last.day());
    }
    parts.day = std::clamp<std::int64_t>(parts.day, 1, daysInMonth(parts.year, parts.month));
    return true;
}

void DateEditField::writeParts(const DateParts& parts) {
    clearTexts();
    for (int at = 0; at < kindMask.size();) {
        int start = 0, length = 0;
        runAt(at, start, length);
        const char16_t kind = kindMask[at].unicode();
        at = start + length;
        if (isMonthKind(kind)) {
            if (parts.month != 0)
                monthText = twoDigits(parts.month);
        } else if (kind == u'D') {
            if (parts.day != 0)
                dayText = twoDigits(parts.day);
        } else if (kind == u'R' || kind == u'S') {
            eraSymbolText = parts.eraSymbol;
        } else if (kind == u'W') {
            if (parts.eraYear != 0)
                eraYearText = twoDigits(parts.eraYear);
        } else if (kind == u'Y') {
            if (parts.year != 0)
                yearText = QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0')).right(length);
        } else if (QString* own = textOf(kind)) {
            const std::int64_t value = kind == u'h' ? parts.hour : kind == u'm' ? parts.minute : parts.second;
            if (value >= 0)
                *own = twoDigits(value);
        }
    }
}

} // namespace jex::objects::compatible
