#pragma once

// An actor's era calendar: per locale name a table of eras (start day, name, short symbol),
// so that dates can be written with an era name and a year counted from the era's start, as
// Japanese dates are. The Japanese table is built in; scripts add eras to the table of the
// actor's current locale. The current locale is read from the actor's locale manager at every
// call, so a change of locale takes effect at once. Used on the actor's thread only.

#include <jex/types/date.h>
#include <jex/types/string.h>

#include <QDate>

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace jex {

class ActorContext;

class LocalCalendar {
public:
    // Start date, symbol (the era's name), short symbol.
    using Era = std::tuple<QDate, string_t, string_t>;
    using Table = std::vector<Era>;

    explicit LocalCalendar(ActorContext& context);

    // Adds an era to the locale's table (made when missing) and keeps the table sorted by
    // start date. Symbols are stored as given, empty or repeated ones too.
    void addCalendar(const string_t& localeName, const QDate& start, const string_t& symbol,
                     const string_t& shortSymbol);
    // The locale's eras, earliest first; an empty table for a locale without eras.
    const Table& localCalendarTable(const string_t& localeName) const;

    // The era of the date in the current locale: its name, its short symbol ("?" each when no
    // era covers the date) and the era year as "000" followed by its digits ("????" then).
    string_t symbol(const date_t& date) const;
    string_t shortSymbol(const date_t& date) const;
    string_t year(const date_t& date) const;

    // The Gregorian day of an era date in the current locale; month and day count from 1, -1
    // stands for one not given. Invalid when the era is unknown or the day lies outside it.
    QDate dateFromEra(const string_t& era, std::int64_t year, std::int64_t month, std::int64_t day) const;

private:
    const Table& currentTable() const;
    // The latest era of the current locale that starts on or before the date's calendar day;
    // an era with an invalid start and empty symbols when there is none.
    Era find(const date_t& date) const;

    ActorContext& mContext;
    std::unordered_map<string_t, Table> mTables;
};

} // namespace jex
