// The static helper "datedif": the difference of two dates in whole years, months or days, or
// what is left over after whole months or years, counted the way spreadsheets count it.

#include <jex_core/objects/date_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QDate>

#include <cstdint>

namespace jex::objects::core {

namespace {

struct Ymd {
    std::int64_t year;
    std::int64_t month; // 1-12
    std::int64_t day;
};

Ymd fieldsOf(const QDate& date) { return {date.year(), date.month(), date.day()}; }

// Whole years from one day to another, truncated toward zero.
std::int64_t wholeYears(const Ymd& from, const Ymd& to) {
    std::int64_t years = to.year - from.year;
    const bool endsEarlierInYear = to.month < from.month || (to.month == from.month && to.day < from.day);
    const bool endsLaterInYear = to.month > from.month || (to.month == from.month && to.day > from.day);
    if (from.year < to.year && endsEarlierInYear)
        --years;
    else if (from.year > to.year && endsLaterInYear)
        ++years;
    return years;
}

// Whole months from one day to another, truncated toward zero.
std::int64_t wholeMonths(const Ymd& from, const Ymd& to) {
    std::int64_t months = (to.year - from.year) * 12 + to.month - from.month;
    if (months > 0 && from.day > to.day)
        --months;
    if (months < 0 && to.day > from.day)
        ++months;
    return months;
}

// The day of that month, lowered to the month's last day when the month is shorter. A year
// or month that no day makes valid is refused rather than searched for ever.
QDate clampedDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    QDate date;
    if (year >= INT32_MIN && year <= INT32_MAX && month >= 1 && month <= 12) {
        for (std::int64_t d = day; d >= 1 && !date.isValid(); --d)
            date.setDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(d));
    }
    if (!date.isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return date;
}

} // namespace

Variant DateObject::fncDatedif(ActorContext&, std::vector<Variant>&& args) {
    const date_t start = args[0].toDate();
    const date_t end = args[1].toDate();
    const string_t mode = args[2].toString();
    const QDate endDay = end->date();
    const Ymd from = fieldsOf(start->date());
    const Ymd to = fieldsOf(endDay);
    if (from.year == 0 || to.year == 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();

    std::int64_t result;
    if (mode == u"y") {
        result = wholeYears(from, to);
    } else if (mode == u"m") {
        result = wholeMonths(from, to);
    } else if (mode == u"d") {
        result = start->daysTo(*end);
    } else if (mode == u"md") {
        const std::int64_t shifted = from.month - 1 + wholeMonths(from, to) + 12 * from.year;
        result = clampedDate(shifted / 12, shifted % 12 + 1, from.day).daysTo(endDay);
    } else if (mode == u"ym" || mode == u"yd") {
        const QDate anchor = clampedDate(from.year + wholeYears(from, to), from.month, from.day);
        result = mode == u"ym" ? wholeMonths(fieldsOf(anchor), to) : anchor.daysTo(endDay);
    } else {
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    }
    return Variant(Primitive::Integer(result));
}

} // namespace jex::objects::core
