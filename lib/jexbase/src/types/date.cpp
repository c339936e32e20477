#include <jex/types/date.h>

#include "types/date_zone.h"

#include <QDate>
#include <QTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace jex {

// Built from its fields: parsing it as text took a good part of the library's loading.
const QDateTime date_t::TIME_ORIGIN(QDate(1899, 12, 31), QTime(0, 0), Qt::LocalTime);

namespace {

constexpr std::int64_t MSECS_PER_DAY = 86400000;

// Qt recomputes a local time's instant on every call; the origin never changes.
const std::int64_t s_originMSecs = date_t::TIME_ORIGIN.toMSecsSinceEpoch();

// Qt keeps an instant as 64-bit milliseconds but wraps silently past them. A date this
// many days from 1970 keeps every time of day and local offset inside that range.
constexpr std::int64_t MAX_EPOCH_DAYS = INT64_MAX / MSECS_PER_DAY - 2;
constexpr std::int64_t EPOCH_JULIAN_DAY = 2440588; // 1970-01-01
// A generous bound on years, for the month arithmetic: beyond it lies outside the range
// above, and within it a year fits QDate's int.
constexpr std::int64_t MAX_EPOCH_YEARS = MAX_EPOCH_DAYS / 365 + 1971;

bool dateInRange(const QDate& date) {
    if (!date.isValid())
        return false; // its Julian day is the lowest 64-bit value: no arithmetic on it
    const std::int64_t days = date.toJulianDay() - EPOCH_JULIAN_DAY;
    return days >= -MAX_EPOCH_DAYS && days <= MAX_EPOCH_DAYS;
}

// The date `months` calendar months later, its day clamped to the target month's length
// (a month after 31 January is the last day of February). The proleptic Gregorian
// calendar has no year 0: 1 BC (-1) is followed by AD 1. Invalid when out of range.
QDate shiftedDate(const QDate& date, std::int64_t months) {
    if (!date.isValid())
        return QDate();
    int year, month, day;
    date.getDate(&year, &month, &day);
    // Months counted from January of AD 1, without the missing year.
    const std::int64_t index = (year > 0 ? year - 1 : std::int64_t{year}) * 12 + (month - 1) + months;
    std::int64_t shiftedYear = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int shiftedMonth = static_cast<int>(index - shiftedYear * 12) + 1;
    if (shiftedYear >= 0)
        ++shiftedYear;
    if (shiftedYear < -MAX_EPOCH_YEARS || shiftedYear > MAX_EPOCH_YEARS)
        return QDate();
    const int lastDay = QDate(static_cast<int>(shiftedYear), shiftedMonth, 1).daysInMonth();
    return QDate(static_cast<int>(shiftedYear), shiftedMonth, std::min(day, lastDay));
}

// The value `days` calendar days on, at the same clock time: a local one takes the zone's
// offset there.
QDateTime movedDays(const QDateTime& value, std::int64_t days) {
    if (date_zone::isLocal(value))
        return date_zone::localOf(value.date().addDays(days), value.time());
    return value.addDays(days);
}

} // namespace

date_t::date_t(const QDateTime& value) : mValue(date_zone::normalized(QDateTime(value))) {}

date_t::date_t(QDateTime&& value) : mValue(date_zone::normalized(std::move(value))) {}

date_t date_t::now() { return date_zone::localAt(QDateTime::currentMSecsSinceEpoch()); }

date_t date_t::fromMsecsSinceEpoch(std::int64_t msecs) { return date_zone::localAt(msecs); }

date_t date_t::toLocalTime() const {
    return mValue.isValid() ? date_t(date_zone::localAt(mValue.toMSecsSinceEpoch())) : date_t();
}

date_t& date_t::addDays(std::int64_t days) {
    // Larger counts would overflow Qt's Julian-day arithmetic; they lie outside anyway.
    if (days < -2 * MAX_EPOCH_DAYS || days > 2 * MAX_EPOCH_DAYS || !dateInRange(mValue.date().addDays(days)))
        mValue = QDateTime();
    else
        mValue = movedDays(mValue, days);
    return *this;
}

date_t& date_t::addSec(std::int64_t seconds) {
    std::int64_t msecs;
    if (__builtin_mul_overflow(seconds, std::int64_t{1000}, &msecs)) {
        mValue = QDateTime();
        return *this;
    }
    return addMSec(msecs);
}

date_t& date_t::addMSec(std::int64_t msecs) {
    // Added to the instant (so a daylight-saving change moves the clock time); an invalid
    // date stays null.
    std::int64_t target;
    if (!mValue.isValid() || __builtin_add_overflow(mValue.toMSecsSinceEpoch(), msecs, &target))
        mValue = QDateTime();
    else if (date_zone::isLocal(mValue))
        mValue = date_zone::localAt(target);
    else
        mValue.setMSecsSinceEpoch(target);
    return *this;
}

date_t& date_t::addMonths(std::int32_t months) {
    return _shiftMonths(months);
}

date_t& date_t::addYears(std::int32_t years) {
    return _shiftMonths(std::int64_t{years} * 12);
}

date_t& date_t::_shiftMonths(std::int64_t months) {
    // Qt's QDateTime::addMonths is addDays to the date that QDate::addMonths finds; that
    // search steps one year at a time and overflows an int for large counts, so the
    // same calendar rule runs here in 64-bit arithmetic.
    const QDate date = mValue.date();
    const QDate target = shiftedDate(date, months);
    if (!dateInRange(target))
        mValue = QDateTime();
    else
        mValue = movedDays(mValue, target.toJulianDay() - date.toJulianDay());
    return *this;
}

date_t date_t::fromTime_t(std::int64_t seconds) {
    std::int64_t msecs;
    if (__builtin_mul_overflow(seconds, std::int64_t{1000}, &msecs))
        return date_t();
    return fromMsecsSinceEpoch(msecs);
}

std::int64_t date_t::msecsSinceOrigin() const {
    std::int64_t diff;
    // Only instants near the ends of the 64-bit range overflow; keep them at the ends.
    if (__builtin_sub_overflow(mValue.toMSecsSinceEpoch(), s_originMSecs, &diff))
        return s_originMSecs < 0 ? INT64_MAX : INT64_MIN;
    return diff;
}

double date_t::toNumber() const {
    return static_cast<double>(msecsSinceOrigin()) / 86400 / 1000;
}

date_t date_t::fromNumber(double days) {
    const double msecs = days * 86400 * 1000;
    // The negated test also rejects NaN; the bounds also keep the truncation below
    // within 128 bits.
    const double instant = static_cast<double>(s_originMSecs) + msecs;
    if (!(instant >= -0x1p63 && instant <= 0x1p63))
        return date_t();
    const __int128 target = static_cast<__int128>(s_originMSecs) + static_cast<__int128>(std::trunc(msecs));
    if (target < INT64_MIN || target > INT64_MAX)
        return date_t();
    return fromMsecsSinceEpoch(static_cast<std::int64_t>(target));
}

bool date_t::isJustMidnight() const {
    return msecsSinceOrigin() % MSECS_PER_DAY == 0;
}

std::tm date_t::gmtime(std::int64_t seconds) noexcept {
    std::tm out{};
    const std::time_t t = seconds;
    ::gmtime_r(&t, &out);
    return out;
}

std::tm date_t::localtime(std::int64_t seconds) noexcept {
    std::tm out{};
    const std::time_t t = seconds;
    ::localtime_r(&t, &out);
    return out;
}

} // namespace jex
