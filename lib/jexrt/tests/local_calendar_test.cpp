// The actor's era calendar: the built-in Japanese eras, eras added per locale, and era dates
// converted back to Gregorian days, always in the actor's current locale.

#include "context_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <string>

namespace jex {
namespace {

using test::ContextWorld;
using test::LocaleActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

std::string text(const string_t& s) { return s.toUtf8(); }

date_t day(int y, int m, int d) { return date_t(QDateTime(QDate(y, m, d), QTime(12, 0))); }

TEST(LocalCalendarTest, JapaneseDatesGetTheirEraNameSymbolAndYear) {
    LocaleActor actor("ja_JP");
    const LocalCalendar& calendar = actor.context().localeManager().calendar();
    struct Case {
        date_t date;
        const char* symbol;
        const char* shortSymbol;
        const char* year;
    };
    const Case cases[] = {
        {day(1868, 9, 7), "?", "?", "????"},
        {day(1868, 9, 8), "明治", "M", "0001"},
        {day(1989, 1, 7), "昭和", "S", "00064"},
        {day(1989, 1, 8), "平成", "H", "0001"},
        {day(2019, 4, 30), "平成", "H", "00031"},
        {day(2019, 5, 1), "令和", "R", "0001"},
        {day(2020, 1, 1), "令和", "R", "0002"},
        {date_t(), "?", "?", "????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.date.toString()));
        EXPECT_EQ(text(calendar.symbol(c.date)), c.symbol);
        EXPECT_EQ(text(calendar.shortSymbol(c.date)), c.shortSymbol);
        EXPECT_EQ(text(calendar.year(c.date)), c.year);
    }
    ASSERT_EQ(calendar.localCalendarTable(string_t(u"ja_JP")).size(), 5u);
    EXPECT_TRUE(calendar.localCalendarTable(string_t(u"en_US")).empty());
}

TEST(LocalCalendarTest, EraDatesConvertOnlyWhenTheDayLiesInsideTheEra) {
    LocaleActor actor("ja_JP");
    const LocalCalendar& calendar = actor.context().localeManager().calendar();
    struct Case {
        const char16_t* era;
        std::int64_t year, month, day;
        QDate expected; // invalid: refused
    };
    const Case cases[] = {
        {u"H", 1, -1, -1, QDate(1989, 1, 8)},
        {u"平成", 1, 1, -1, QDate(1989, 1, 8)},
        {u"H", 1, 2, -1, QDate(1989, 2, 1)},
        {u"H", 1, 1, 1, QDate()},   // still 昭和
        {u"H", 31, 5, 1, QDate()},  // already 令和
        {u"R", 2, -1, -1, QDate(2020, 1, 1)},
        {u"h", 1, -1, -1, QDate()}, // symbols are case-sensitive
        {u"R", 1, -1, 15, QDate(2019, 5, 1)},
        {u"R", 1, 13, 1, QDate()},
        {u"R", 2, 2, 30, QDate()},
        // Out of Qt's int range: no wrap-around into a day of the era.
        {u"R", std::int64_t{1} << 32, 5, 1, QDate()},
        {u"R", 1, (std::int64_t{1} << 32) + 5, 1, QDate()},
        {u"X", 1, -1, -1, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(string_t(c.era)) + " " + std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        EXPECT_EQ(calendar.dateFromEra(string_t(c.era), c.year, c.month, c.day), c.expected);
    }
}

TEST(LocalCalendarTest, AddedErasJoinTheLocaleTableInStartOrder) {
    LocaleActor actor("ja_JP");
    LocalCalendar& calendar = actor.context().localeManager().calendar();
    calendar.addCalendar(string_t(u"ja_JP"), QDate(2030, 1, 1), string_t(u"新元"), string_t(u"N"));
    EXPECT_EQ(text(calendar.symbol(day(2030, 1, 1))), "新元");
    EXPECT_EQ(text(calendar.year(day(2030, 1, 1))), "0001");
    EXPECT_EQ(text(calendar.symbol(day(2029, 12, 31))), "令和");
    // Another locale's table does not change the current one.
    calendar.addCalendar(string_t(u"en_US"), QDate(2000, 1, 1), string_t(u"Y2K"), string_t(u"K"));
    EXPECT_EQ(text(calendar.symbol(day(2020, 1, 1))), "令和");
    EXPECT_EQ(calendar.localCalendarTable(string_t(u"en_US")).size(), 1u);
    // Sorted by start, whatever the order of adding.
    calendar.addCalendar(string_t(u"ja_JP"), QDate(1800, 1, 1), string_t(u"古"), string_t(u"O"));
    const LocalCalendar::Table& table = calendar.localCalendarTable(string_t(u"ja_JP"));
    ASSERT_EQ(table.size(), 7u);
    EXPECT_EQ(std::get<0>(table.front()), QDate(1800, 1, 1));
    EXPECT_EQ(std::get<0>(table.back()), QDate(2030, 1, 1));
}

TEST(LocalCalendarTest, ALocaleWithoutErasGivesPlaceholdersAndNoEraDates) {
    LocaleActor actor("en_US");
    const LocalCalendar& calendar = actor.context().localeManager().calendar();
    EXPECT_EQ(text(calendar.symbol(day(2024, 3, 5))), "?");
    EXPECT_EQ(text(calendar.shortSymbol(day(2024, 3, 5))), "?");
    EXPECT_EQ(text(calendar.year(day(2024, 3, 5))), "????");
    EXPECT_FALSE(calendar.dateFromEra(string_t(u"R"), 1, -1, -1).isValid());
    // The Japanese table is there for the Japanese locale all the same.
    EXPECT_EQ(calendar.localCalendarTable(string_t(u"ja_JP")).size(), 5u);
}

} // namespace
} // namespace jex
