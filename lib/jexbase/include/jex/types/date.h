#pragma once

#include <jex/types/string.h>

#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <utility>

namespace jex {

// The date-time value of the system (script dates, date properties, cells, settings):
// one QDateTime plus the system's text forms and a numeric form that counts days from
// TIME_ORIGIN. Failed conversions give the null date, which is also invalid.
//
// A local date-time is the system zone's at its instant, from the zone data the C library
// reads (TZ, else /etc/localtime), before 1970 and after 2037 as well: Qt's own local time
// uses the standard offset before 1970 and guesses after 2037. Between those years a local
// value is a Qt::LocalTime QDateTime; outside them, and in an hour the zone repeats (where
// Qt's local time takes either pass), its spec is Qt::TimeZone with a zone of the offset the
// system zone has there. Local fields name an instant as Python's zoneinfo takes them (fold
// 0): a time the zone repeats is its first instant, and a time it skips is the instant that
// the offset before the change gives, which the clock shows later.
class date_t {
public:
    // Day 0 of the numeric form: local midnight at the start of 31 December 1899, so
    // day 1 is 1 January 1900 00:00.
    static const QDateTime TIME_ORIGIN;

    date_t() = default;
    date_t(const date_t&) = default;
    date_t(date_t&&) noexcept = default;
    // A local value (Qt::LocalTime, or Qt::TimeZone with an offset the zone does not have at
    // its instant, as after a change of its fields) is taken by its fields; any other kept.
    date_t(const QDateTime& value);
    date_t(QDateTime&& value);
    date_t& operator=(const date_t&) = default;
    date_t& operator=(date_t&&) noexcept = default;

    operator QDateTime&() noexcept { return mValue; }
    operator const QDateTime&() const noexcept { return mValue; }
    QDateTime* operator->() noexcept { return &mValue; }
    const QDateTime* operator->() const noexcept { return &mValue; }
    QDateTime& operator*() noexcept { return mValue; }
    const QDateTime& operator*() const noexcept { return mValue; }

    bool valid() const { return mValue.isValid(); }
    bool empty() const { return mValue.isNull(); }

    // Instants compare equal whatever their time zones.
    bool operator==(const date_t& rhs) const { return mValue == rhs.mValue; }
    bool operator!=(const date_t& rhs) const { return mValue != rhs.mValue; }
    bool operator<(const date_t& rhs) const { return mValue < rhs.mValue; }
    bool operator<=(const date_t& rhs) const { return mValue <= rhs.mValue; }
    bool operator>(const date_t& rhs) const { return mValue > rhs.mValue; }
    bool operator>=(const date_t& rhs) const { return mValue >= rhs.mValue; }

    std::size_t hash() const { return qHash(mValue, 0); }

    // In-place arithmetic as Qt does it (a month after 31 January is the last day of
    // February). A result beyond the 64-bit millisecond range gives the null date.
    date_t& addDays(std::int64_t days);
    date_t& addSec(std::int64_t seconds);
    date_t& addMSec(std::int64_t msecs);
    date_t& addMonths(std::int32_t months);
    date_t& addYears(std::int32_t years);

    static date_t now();

    // The first accepted form that reads the whole text: Qt's text form, ISO 8601,
    // RFC 2822, then the numeric forms yy/M/d and yyyy/M/d (each alone or with h:m,
    // h:m:s or h:m:s.z), yyyyMMdd and yyyyMMddhhmmss. A null pointer reads as the empty
    // text; nothing readable gives the null date.
    static date_t fromString(const string_t& text);
    static date_t fromString(const char16_t* text);
    // The text read with one Qt date-time format; the null date when it does not read
    // or when the format is a null pointer.
    static date_t fromString(const string_t& text, const char16_t* format);
    static date_t fromString(const char16_t* text, const char16_t* format);

    // "yyyy/MM/dd hh:mm:ss". Under the previous generation's conversion mode a whole
    // number of days from the origin prints as "yyyy/MM/dd" and a time with zero
    // seconds as "yyyy/MM/dd hh:mm". Never shows milliseconds.
    string_t toString() const;
    string_t toString(const char16_t* format) const;
    string_t toInternetDate() const;

    // Seconds or milliseconds since 1970-01-01 00:00 UTC, as local date-times.
    static date_t fromTime_t(std::int64_t seconds);
    static date_t fromMsecsSinceEpoch(std::int64_t msecs);
    std::int64_t toTimeT() const { return mValue.toMSecsSinceEpoch() / 1000; }

    std::int64_t msecsSinceOrigin() const;
    // Days since the origin, the fraction being the part of a day.
    double toNumber() const;
    // The null date for NaN and for counts beyond the 64-bit millisecond range.
    static date_t fromNumber(double days);
    bool isJustMidnight() const;

    // The same instant as a local date-time.
    date_t toLocalTime() const;
    date_t toUTC() const { return mValue.toUTC(); }

    // The C library's UTC and local broken-down times. For an input they reject the
    // structure holds whatever they left in it (it starts zeroed).
    static std::tm gmtime(std::int64_t seconds) noexcept;
    static std::tm localtime(std::int64_t seconds) noexcept;

private:
    date_t& _shiftMonths(std::int64_t months);

    QDateTime mValue;
};

} // namespace jex
