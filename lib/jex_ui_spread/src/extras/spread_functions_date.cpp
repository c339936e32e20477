// Date and time worksheet functions: dates travel as serial numbers, and a date argument is
// anything the worksheet reads as a date or a serial.

#include "spread_math_steps.h"
#include "spread_worksheet_families.h"

#include <jex_ui_spread/extras/spread_formatter.h>

#include <jex/types/assert.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <utility>

namespace jex::objects::spread {

namespace {

// The local date and time of a date argument; false when it names no date (no conversion, or
// a serial too far out for the calendar). The serial is taken to the nearest millisecond, so
// that a time such as TIME(10, 20, 30), a little below its second in binary, keeps its second.
bool dateArgument(Variant&& value, QDateTime* out) {
    bool ok = false;
    const double serial = SpreadFormatter::toExcelSerial(WorksheetFrame::argumentValue(std::move(value)), &ok);
    constexpr double furthest = 1e10; // days: some 27 million years, inside the calendar's range
    if (!ok || !(serial > -furthest && serial < furthest))
        return false;
    const std::int64_t fromOrigin = std::llround((serial - 1) * 86400000);
    const QDateTime date = *date_t::fromMsecsSinceEpoch(date_t::TIME_ORIGIN.toMSecsSinceEpoch() + fromOrigin);
    if (!date.isValid())
        return false;
    *out = date;
    return true;
}

// An integer argument of TIME or WEEKDAY: the worksheet number truncated toward zero; false
// when the value is no number or has no 64-bit integer.
bool integerArgument(Variant&& value, std::int64_t* out) {
    bool ok = false;
    const double number = WorksheetFrame::toExcelNumber(std::move(value), &ok);
    if (!ok || !(number >= -0x1p63 && number < 0x1p63))
        return false;
    *out = static_cast<std::int64_t>(number);
    return true;
}

// One part of a date argument, or the empty value after the warning when it names no date.
template <class Part>
Variant datePart(std::vector<Variant>& args, const char* warning, Part part) {
    JEX_ASSERT(args.size() == 1);
    QDateTime date;
    if (!dateArgument(std::move(args[0]), &date)) {
        WorksheetFrame::warn(warning);
        return Variant();
    }
    return mathInteger(part(date));
}

// A date argument for the parts that raise the value error when it names no date.
QDateTime requiredDate(Variant&& value, const char* warning) {
    QDateTime date;
    if (!dateArgument(std::move(value), &date)) {
        WorksheetFrame::warn(warning);
        WorksheetFrame::errorValue();
    }
    return date;
}

double serialOf(const QDateTime& instant) {
    return SpreadFormatter::toExcelSerial(date_t(instant));
}

// The first day of the month-th month of year, counting on past December and back before
// January, or an invalid date before the first year. The bounds keep every count and the
// calendar's instants far inside 64 bits (and a 2 ** 35-day carry after it too).
QDate firstOfMonth(std::int64_t year, std::int64_t month) {
    constexpr std::int64_t limit = 100000000;
    if (year > limit || month > limit * 12 || month < -limit * 12)
        return QDate();
    const std::int64_t total = year * 12 + month - 1;
    std::int64_t y = total / 12;
    std::int64_t m = total % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    if (y < 1)
        return QDate();
    return QDate(int(y), int(m) + 1, 1);
}

} // namespace

Variant SpreadWorksheetFunction::spread_DATE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    const std::int64_t year = argumentValue(std::move(args[0])).toInteger();
    const std::int64_t month = argumentValue(std::move(args[1])).toInteger();
    const std::int64_t day = argumentValue(std::move(args[2])).toInteger();
    if (year < 0)
        mathNumError("DATE year invalid");
    // A month or day past its end carries into the next month or year, as the common
    // spreadsheets do: DATE(2024, 13, 1) is the first day of 2025.
    const QDate first = firstOfMonth(year, month);
    constexpr std::int64_t dayLimit = std::int64_t(1) << 35;
    const QDate date = first.isValid() && day > -dayLimit && day < dayLimit ? first.addDays(day - 1) : QDate();
    const date_t start(QDateTime(date, QTime(0, 0), Qt::LocalTime));
    if (!date.isValid() || date.year() < 1 || !start.valid())
        mathNumError("DATE year invalid");
    return mathNumber(SpreadFormatter::toExcelSerial(start));
}

Variant SpreadWorksheetFunction::spread_TIME(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    if (!integerArgument(std::move(args[0]), &hour)) {
        warn("TIME parameter hour invalid");
        return Variant();
    }
    if (hour < 0) {
        warn("TIME parameter hour is minus");
        return Variant();
    }
    if (!integerArgument(std::move(args[1]), &minute)) {
        warn("TIME parameter minute invalid");
        return Variant();
    }
    if (!integerArgument(std::move(args[2]), &second)) {
        warn("TIME parameter second invalid");
        return Variant();
    }
    // Minutes and seconds past their range carry into the hours, and whole days drop off, as
    // the common spreadsheets do: TIME(1, 60, 0) is two o'clock and TIME(24, 0, 0) is 0. Counted
    // in doubles, so no count overflows.
    const double seconds = double(hour) * 3600 + double(minute) * 60 + double(second);
    if (seconds < 0)
        mathNumError("TIME return is minus");
    return mathNumber(std::fmod(seconds, 86400.0) / 86400);
}

Variant SpreadWorksheetFunction::spread_TODAY(std::vector<Variant>&& args) {
    JEX_ASSERT(args.empty());
    return mathNumber(serialOf(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::LocalTime)));
}

Variant SpreadWorksheetFunction::spread_NOW(std::vector<Variant>&& args) {
    JEX_ASSERT(args.empty());
    return mathNumber(serialOf(QDateTime::currentDateTime()));
}

Variant SpreadWorksheetFunction::spread_YEAR(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    QDateTime date;
    if (!dateArgument(std::move(args[0]), &date)) {
        warn("YEAR parameter invalid");
        return Variant();
    }
    if (date.date().year() < 0) {
        warn("YEAR value is minus");
        errorValue();
    }
    return mathInteger(date.date().year());
}

Variant SpreadWorksheetFunction::spread_MONTH(std::vector<Variant>&& args) {
    return datePart(args, "MONTH parameter invalid", [](const QDateTime& d) { return d.date().month(); });
}

Variant SpreadWorksheetFunction::spread_HOUR(std::vector<Variant>&& args) {
    return datePart(args, "HOUR parameter invalid", [](const QDateTime& d) { return d.time().hour(); });
}

Variant SpreadWorksheetFunction::spread_MINUTE(std::vector<Variant>&& args) {
    return datePart(args, "MINUTE parameter invalid", [](const QDateTime& d) { return d.time().minute(); });
}

// A text that is no date has no day: the value error, not the day of some fallback date.
Variant SpreadWorksheetFunction::spread_DAY(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return mathInteger(requiredDate(std::move(args[0]), "DAY parameter invalid").date().day());
}

Variant SpreadWorksheetFunction::spread_SECOND(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return mathInteger(requiredDate(std::move(args[0]), "SECOND parameter invalid").time().second());
}

Variant SpreadWorksheetFunction::spread_WEEKDAY(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    // Each return type's numbers, from Sunday on: types 1, 2 and 3, then 11 to 17.
    static const std::int8_t numbers[10][7] = {
        {1, 2, 3, 4, 5, 6, 7}, {7, 1, 2, 3, 4, 5, 6}, {6, 0, 1, 2, 3, 4, 5}, {7, 1, 2, 3, 4, 5, 6},
        {6, 7, 1, 2, 3, 4, 5}, {5, 6, 7, 1, 2, 3, 4}, {4, 5, 6, 7, 1, 2, 3}, {3, 4, 5, 6, 7, 1, 2},
        {2, 3, 4, 5, 6, 7, 1}, {1, 2, 3, 4, 5, 6, 7},
    };
    const QDateTime date = requiredDate(std::move(args[0]), "WEEKDAY parameter x invalid");
    std::int64_t type = 1;
    if (args.size() == 2 && !integerArgument(std::move(args[1]), &type)) {
        warn("WEEKDAY parameter y invalid");
        errorValue();
    }
    int row = -1;
    if (type >= 1 && type <= 3)
        row = int(type) - 1;
    else if (type >= 11 && type <= 17)
        row = int(type) - 8;
    if (row < 0)
        mathNumError("WEEKDAY parameter is not in range");
    return mathInteger(numbers[row][date.date().dayOfWeek() % 7]); // Qt counts Monday 1 to Sunday 7
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& dateWorksheetFunctions() {
    using F = SpreadWorksheetFunction;
    static const std::vector<F::BodyEntry> bodies{
        {u"spread_date", &F::spread_DATE},     {u"spread_time", &F::spread_TIME},
        {u"spread_today", &F::spread_TODAY},   {u"spread_now", &F::spread_NOW},
        {u"spread_year", &F::spread_YEAR},     {u"spread_month", &F::spread_MONTH},
        {u"spread_day", &F::spread_DAY},       {u"spread_hour", &F::spread_HOUR},
        {u"spread_minute", &F::spread_MINUTE}, {u"spread_second", &F::spread_SECOND},
        {u"spread_weekday", &F::spread_WEEKDAY},
    };
    return bodies;
}

} // namespace jex::objects::spread
