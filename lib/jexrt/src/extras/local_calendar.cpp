#include <jexrt/runtime/local_calendar.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <QLocale>

#include <algorithm>
#include <limits>

namespace jex {

namespace {

bool fitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

LocalCalendar::LocalCalendar(ActorContext& context) : mContext(context) {
    // Qt names the locale of the Japanese language "ja_JP" whatever the country.
    const string_t japanese = QLocale(QLocale::Japanese).name();
    addCalendar(japanese, QDate(1868, 9, 8), string_t(u"明治"), string_t(u"M"));
    addCalendar(japanese, QDate(1912, 7, 30), string_t(u"大正"), string_t(u"T"));
    addCalendar(japanese, QDate(1926, 12, 25), string_t(u"昭和"), string_t(u"S"));
    addCalendar(japanese, QDate(1989, 1, 8), string_t(u"平成"), string_t(u"H"));
    addCalendar(japanese, QDate(2019, 5, 1), string_t(u"令和"), string_t(u"R"));
}

void LocalCalendar::addCalendar(const string_t& localeName, const QDate& start, const string_t& symbol,
                                const string_t& shortSymbol) {
    Table& table = mTables[localeName];
    table.emplace_back(start, symbol, shortSymbol);
    std::sort(table.begin(), table.end(),
              [](const Era& a, const Era& b) { return std::get<0>(a).toJulianDay() < std::get<0>(b).toJulianDay(); });
}

const LocalCalendar::Table& LocalCalendar::localCalendarTable(const string_t& localeName) const {
    static const Table none;
    const auto found = mTables.find(localeName);
    return found == mTables.end() ? none : found->second;
}

const LocalCalendar::Table& LocalCalendar::currentTable() const {
    return localCalendarTable(mContext.localeManager().locale().name());
}

LocalCalendar::Era LocalCalendar::find(const date_t& date) const {
    const Table& table = currentTable();
    // The day alone decides; a null date-time has the lowest Julian day and so no era.
    const std::int64_t day = date->date().toJulianDay();
    for (auto era = table.rbegin(); era != table.rend(); ++era) {
        if (std::get<0>(*era).toJulianDay() <= day)
            return *era;
    }
    return Era();
}

string_t LocalCalendar::symbol(const date_t& date) const {
    const string_t symbol = std::get<1>(find(date));
    return symbol.empty() ? string_t(u"?") : symbol;
}

string_t LocalCalendar::shortSymbol(const date_t& date) const {
    const string_t shortSymbol = std::get<2>(find(date));
    return shortSymbol.empty() ? string_t(u"?") : shortSymbol;
}

string_t LocalCalendar::year(const date_t& date) const {
    const QDate start = std::get<0>(find(date));
    if (!start.isValid())
        return string_t(u"????");
    return string_t(QStringLiteral("000") + QString::number(date->date().year() - start.year() + 1));
}

QDate LocalCalendar::dateFromEra(const string_t& era, std::int64_t year, std::int64_t month,
                                 std::int64_t day) const {
    const Table& table = currentTable();
    const auto found = std::find_if(table.begin(), table.end(), [&era](const Era& entry) {
        return std::get<1>(entry) == era || std::get<2>(entry) == era;
    });
    if (found == table.end())
        return QDate();
    const QDate start = std::get<0>(*found);

    if (month == -1) {
        month = year == 1 ? start.month() : 1;
        day = year == 1 ? start.day() : 1;
    } else if (day == -1) {
        day = year == 1 && month == start.month() ? start.day() : 1;
    }
    // A year, month or day beyond Qt's int would wrap into some other, valid day.
    const std::int64_t gregorianYear = std::int64_t{start.year()} + year - 1;
    if (!fitsInt(gregorianYear) || !fitsInt(month) || !fitsInt(day))
        return QDate();
    const QDate date(static_cast<int>(gregorianYear), static_cast<int>(month), static_cast<int>(day));

    // The day must lie inside the era named, not before its start nor in a later era.
    const Era covering = find(date_t(date.startOfDay()));
    if (std::get<1>(covering) == era || std::get<2>(covering) == era)
        return date;
    return QDate();
}

} // namespace jex
