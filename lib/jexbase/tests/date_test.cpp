#include <jex/types/date.h>

#include <jex/types/conversion_mode.h>

#include "support/fatal_log.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using jex::ConversionMode;
using jex::date_t;
using jex::string_t;
using jex::test::ModeScope;

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(DateValue, DefaultIsTheNullDate) {
    const date_t d;
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.valid());
    EXPECT_TRUE(d.toString().empty());
    ModeScope compat(ConversionMode::CompatV);
    EXPECT_TRUE(d.toString().empty());
}

TEST(DateValue, OriginIsLocalMidnightOfTheLastDayOf1899) {
    EXPECT_EQ(date_t::TIME_ORIGIN, local(1899, 12, 31));
    EXPECT_EQ(date_t::TIME_ORIGIN.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(date_t(date_t::TIME_ORIGIN).msecsSinceOrigin(), 0);
    EXPECT_EQ(date_t(local(1900, 1, 1)).msecsSinceOrigin(), 86400000);
}

TEST(DateText, ReadsTheAcceptedForms) {
    const struct {
        std::u16string text;
        QDateTime expected;
    } cases[] = {
        {u"2024/1/2", local(2024, 1, 2)},
        {u"2024/01/02", local(2024, 1, 2)},
        {u"2024/1/2 3:4", local(2024, 1, 2, 3, 4)},
        {u"2024/1/2 3:4:5", local(2024, 1, 2, 3, 4, 5)},
        {u"2024/01/02 03:04:05.6", local(2024, 1, 2, 3, 4, 5, 600)},
        {u"2024/1/2 23:59:59.999", local(2024, 1, 2, 23, 59, 59, 999)},
        {u"24/1/2", local(1924, 1, 2)},  // two-digit years are 1900-1999
        {u"99/12/31 3:4", local(1999, 12, 31, 3, 4)},
        {u"24/1/2 3:4:5", local(1924, 1, 2, 3, 4, 5)},
        {u"24/1/2 3:4:5.12", local(1924, 1, 2, 3, 4, 5, 120)},
        {u"20240102", local(2024, 1, 2)},
        {u"20240102030405", local(2024, 1, 2, 3, 4, 5)},
        {u"2024-01-02T03:04:05", local(2024, 1, 2, 3, 4, 5)},
        {u"2024-01-02T03:04:05Z", utc(2024, 1, 2, 3, 4, 5)},
        {u"Tue Jan 2 03:04:05 2024", local(2024, 1, 2, 3, 4, 5)},
        {u"Tue, 02 Jan 2024 03:04:05 +0900", utc(2024, 1, 1, 18, 4, 5)},
        {u"2024/2/29", local(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        const date_t fromText = date_t::fromString(string_t(c.text));
        const date_t fromPointer = date_t::fromString(c.text.c_str());
        EXPECT_TRUE(fromText.valid()) << string_t(c.text).toUtf8();
        EXPECT_EQ(fromText, date_t(c.expected)) << string_t(c.text).toUtf8();
        EXPECT_EQ(fromPointer, date_t(c.expected)) << string_t(c.text).toUtf8();
    }
}

TEST(DateText, UnreadableTextGivesTheNullDate) {
    const std::u16string cases[] = {
        u"",
        u"abc",
        u"-",
        u"2024/13/1",
        u"2024/1/32",
        u"2023/2/29",
        u"2024/1/2 25:00",
        u"2024/1/2 3:60",
        u"2024/1/2x",
        u"2024/1/2 3:4:5.",
        u"2024/1/2 3:4:5.1234",
        u"2024//2",
        u"202401",
        u"2024010203040",
        u"1e3",
        std::u16string(u"2024/1/2\0junk", 13),
        std::u16string(100000, u'9'),
        u"2024/1/2" + std::u16string(100000, u' '),
        std::u16string(50000, u'/') + u"2024",
    };
    for (const auto& text : cases) {
        const date_t d = date_t::fromString(string_t(text));
        EXPECT_TRUE(d.empty()) << string_t(text.substr(0, 40)).toUtf8();
        EXPECT_FALSE(d.valid());
    }
    EXPECT_TRUE(date_t::fromString(static_cast<const char16_t*>(nullptr)).empty());
    EXPECT_TRUE(date_t::fromString(string_t()).empty());
}

TEST(DateText, ParsingFromManyThreadsAtOnceAgrees) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 50; ++i)
                if (date_t::fromString(u"2024/1/2 3:4") != date_t(local(2024, 1, 2, 3, 4)))
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(DateText, ReadsWithAGivenFormat) {
    EXPECT_EQ(date_t::fromString(string_t(u"02.01.2024"), u"dd.MM.yyyy"), date_t(local(2024, 1, 2)));
    EXPECT_EQ(date_t::fromString(u"02.01.2024 07", u"dd.MM.yyyy hh"), date_t(local(2024, 1, 2, 7)));
    EXPECT_TRUE(date_t::fromString(u"2024/1/2", u"dd.MM.yyyy").empty());
    EXPECT_TRUE(date_t::fromString(u"31.02.2024", u"dd.MM.yyyy").empty());
    // No format reads nothing (Qt would read an empty text with an empty format as 1900).
    EXPECT_TRUE(date_t::fromString(u"", nullptr).empty());
    EXPECT_TRUE(date_t::fromString(string_t(u"2024"), nullptr).empty());
    EXPECT_TRUE(date_t::fromString(static_cast<const char16_t*>(nullptr), u"yyyy").empty());
}

TEST(DateText, DefaultTextDependsOnTheConversionMode) {
    const struct {
        QDateTime value;
        const char16_t* current;
        const char16_t* compat;
    } cases[] = {
        {local(2024, 1, 2), u"2024/01/02 00:00:00", u"2024/01/02"},
        {local(2024, 1, 2, 3, 4), u"2024/01/02 03:04:00", u"2024/01/02 03:04"},
        {local(2024, 1, 2, 3, 4, 5), u"2024/01/02 03:04:05", u"2024/01/02 03:04:05"},
        {local(2024, 1, 2, 12), u"2024/01/02 12:00:00", u"2024/01/02 12:00"},
        {local(2024, 1, 2, 3, 4, 5, 678), u"2024/01/02 03:04:05", u"2024/01/02 03:04:05"},
        {local(2024, 1, 2, 3, 4, 0, 500), u"2024/01/02 03:04:00", u"2024/01/02 03:04"},
        {local(2024, 1, 2, 0, 0, 0, 1), u"2024/01/02 00:00:00", u"2024/01/02 00:00"},
        {local(1899, 12, 31), u"1899/12/31 00:00:00", u"1899/12/31"},
        {local(5, 6, 7, 8, 9, 10), u"0005/06/07 08:09:10", u"0005/06/07 08:09:10"},
        {local(12345, 1, 2, 23, 59, 59), u"12345/01/02 23:59:59", u"12345/01/02 23:59:59"},
    };
    for (const auto& c : cases) {
        const date_t d(c.value);
        {
            ModeScope mode(ConversionMode::Current);
            EXPECT_EQ(d.toString(), string_t(c.current));
        }
        ModeScope mode(ConversionMode::CompatV);
        EXPECT_EQ(d.toString(), string_t(c.compat));
    }
}

TEST(DateText, DefaultTextMatchesQtsOwnFormatting) {
    // Same digits and year padding as Qt, for years of every width and sign.
    for (int year : {-12345, -44, 1, 99, 999, 1970, 9999, 10000, 2000000}) {
        const QDateTime value = local(year, 3, 4, 5, 6, 7);
        EXPECT_EQ(date_t(value).toString(), string_t(value.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))))
            << year;
    }
}

TEST(DateText, AUtcValuePrintsItsOwnFields) {
    EXPECT_EQ(date_t(utc(2024, 1, 2, 3, 4, 5)).toString(), string_t(u"2024/01/02 03:04:05"));
}

TEST(DateTextDeathTest, AnUnknownConversionModeIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            jex::setThreadLocalConvertionMode(static_cast<ConversionMode>(2));
            (void)date_t(local(2024, 1, 2)).toString();
        },
        "assert\\(false\\) failed \\[invalid convertion mode\\.\\]\\.");
}

TEST(DateText, FormatsWithAGivenFormatAndAsInternetDate) {
    const date_t d(local(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(d.toString(u"yyyy-MM-dd hh.mm"), string_t(u"2024-01-02 03.04"));
    EXPECT_TRUE(d.toString(nullptr).empty());
    EXPECT_TRUE(date_t().toString(u"yyyy").empty());
    const date_t u(utc(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(u.toInternetDate(), string_t(u"02 Jan 2024 03:04:05 +0000"));
    EXPECT_EQ(date_t::fromString(d.toInternetDate()), d);
}

TEST(ConversionModeState, IsPerThreadAndStartsCurrent) {
    ModeScope compat(ConversionMode::CompatV);
    EXPECT_EQ(jex::getThreadLocalConvertionMode(), ConversionMode::CompatV);
    ConversionMode seen = ConversionMode::CompatV;
    string_t printed;
    std::thread([&] {
        seen = jex::getThreadLocalConvertionMode();
        printed = date_t(local(2024, 1, 2)).toString();
    }).join();
    EXPECT_EQ(seen, ConversionMode::Current);
    EXPECT_EQ(printed, string_t(u"2024/01/02 00:00:00"));
    EXPECT_EQ(date_t(local(2024, 1, 2)).toString(), string_t(u"2024/01/02"));
}

TEST(DateNumber, CountsDaysFromTheOrigin) {
    EXPECT_EQ(date_t(local(1900, 1, 1)).toNumber(), 1.0);
    EXPECT_EQ(date_t(local(1899, 12, 31, 12)).toNumber(), 0.5);
    EXPECT_EQ(date_t(date_t::TIME_ORIGIN).toNumber(), 0.0);
    EXPECT_EQ(date_t(local(1899, 12, 30)).toNumber(), -1.0);
    EXPECT_EQ(date_t::fromNumber(1.5), date_t(local(1900, 1, 1, 12)));
    EXPECT_EQ(date_t::fromNumber(0), date_t(date_t::TIME_ORIGIN));
    EXPECT_EQ(date_t::fromNumber(-0.25), date_t(local(1899, 12, 30, 18)));
    // A local date-time, whose fields are the zone's (before 1970 a spec of a zone of its offset).
    EXPECT_EQ(date_t::fromNumber(1.5)->time(), QTime(12, 0));
    EXPECT_TRUE(date_t::fromNumber(1.5)->timeSpec() == Qt::TimeZone);
    EXPECT_EQ(date_t::fromNumber(30000.5)->timeSpec(), Qt::LocalTime);
    // Milliseconds are truncated toward zero.
    EXPECT_EQ(date_t::fromNumber(1.0 + 1.5 / 86400000), date_t(local(1900, 1, 1, 0, 0, 0, 1)));
}

TEST(DateNumber, OutOfRangeCountsGiveTheNullDate) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double days : {1e300, -1e300, 1e15, -1e15, inf, -inf, std::nan("")})
        EXPECT_TRUE(date_t::fromNumber(days).empty()) << days;
    // Far, but within 64-bit milliseconds.
    EXPECT_TRUE(date_t::fromNumber(1e8).valid());
    EXPECT_TRUE(date_t::fromNumber(-1e8).valid());
}

TEST(DateNumber, JustMidnightMeansWholeDaysFromTheOrigin) {
    EXPECT_TRUE(date_t(date_t::TIME_ORIGIN).isJustMidnight());
    EXPECT_TRUE(date_t(local(2024, 1, 2)).isJustMidnight());
    EXPECT_TRUE(date_t(local(1800, 1, 2)).isJustMidnight());
    EXPECT_FALSE(date_t(local(2024, 1, 2, 12)).isJustMidnight());
    EXPECT_FALSE(date_t(local(2024, 1, 2, 0, 0, 0, 1)).isJustMidnight());
    EXPECT_FALSE(date_t(local(1800, 1, 1, 23, 59, 59, 999)).isJustMidnight());
}

TEST(DateEpoch, SecondsAndMillisecondsSince1970) {
    EXPECT_EQ(date_t(utc(1969, 12, 31, 23, 59, 59, 500)).toTimeT(), 0);
    EXPECT_EQ(date_t(utc(1969, 12, 31, 23, 59, 58, 500)).toTimeT(), -1);
    EXPECT_EQ(date_t(utc(2024, 1, 2, 3, 4, 5, 999)).toTimeT(), 1704164645);
    const date_t epoch = date_t::fromTime_t(0);
    EXPECT_EQ(epoch, date_t(utc(1970, 1, 1)));
    EXPECT_EQ(epoch->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(date_t::fromTime_t(1704164645), date_t(utc(2024, 1, 2, 3, 4, 5)));
    EXPECT_EQ(date_t::fromMsecsSinceEpoch(1704164645600), date_t(utc(2024, 1, 2, 3, 4, 5, 600)));
    EXPECT_EQ(date_t::fromMsecsSinceEpoch(0)->timeSpec(), Qt::LocalTime);
    // Seconds whose milliseconds leave the 64-bit range.
    EXPECT_TRUE(date_t::fromTime_t(LLONG_MAX).empty());
    EXPECT_TRUE(date_t::fromTime_t(LLONG_MIN / 999).empty());
}

TEST(DateArithmetic, ChangesTheValueInPlaceAsQtDoes) {
    date_t d(local(2024, 1, 31));
    EXPECT_EQ(&d.addMonths(1), &d);
    EXPECT_EQ(d, date_t(local(2024, 2, 29)));
    d.addYears(1);
    EXPECT_EQ(d, date_t(local(2025, 2, 28)));
    d.addDays(-28).addSec(3600 + 1).addMSec(1500);
    EXPECT_EQ(d, date_t(local(2025, 1, 31, 1, 0, 2, 500)));
    d.addMonths(-13).addYears(-2);
    EXPECT_EQ(d, date_t(local(2021, 12, 31, 1, 0, 2, 500)));
    EXPECT_EQ(date_t(utc(2024, 1, 2)).addMSec(1)->timeSpec(), Qt::UTC);
}

TEST(DateArithmetic, MonthsAndYearsFollowQtsCalendarRule) {
    const QDateTime starts[] = {
        local(2024, 1, 31),       local(2024, 2, 29, 12, 30), local(2023, 3, 31, 23, 59, 59, 999),
        local(1, 3, 31),          local(-1, 1, 31),           local(-4713, 1, 1),
        local(1582, 10, 4),       local(2000, 12, 31, 6),     utc(2024, 8, 31, 1, 2, 3),
    };
    std::vector<int> counts;
    for (int n = -40; n <= 40; ++n)
        counts.push_back(n);
    for (int n : {1000, 12345, 100000, 2000000})
        counts.insert(counts.end(), {n, -n});
    for (const QDateTime& start : starts) {
        for (int n : counts) {
            date_t months(start);
            months.addMonths(n);
            EXPECT_EQ(months, date_t(start.addMonths(n))) << start.toString(Qt::ISODate).toStdString() << " + " << n;
            date_t years(start);
            years.addYears(n);
            EXPECT_EQ(years, date_t(start.addYears(n))) << start.toString(Qt::ISODate).toStdString() << " + " << n;
        }
    }
}

TEST(DateArithmetic, ResultsBeyondTheMillisecondRangeGiveTheNullDate) {
    const struct {
        const char* what;
        QDateTime start;
        date_t& (*op)(date_t&);
    } cases[] = {
        {"addDays(max)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addDays(LLONG_MAX); }},
        {"addDays(min)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addDays(LLONG_MIN); }},
        {"addDays(2e11)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addDays(200000000000); }},
        {"addSec(max)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addSec(LLONG_MAX); }},
        {"addSec(max/1000)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addSec(LLONG_MAX / 1000); }},
        {"addMSec(max)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addMSec(LLONG_MAX); }},
        {"addMSec(min)", local(1960, 1, 2), [](date_t& d) -> date_t& { return d.addMSec(LLONG_MIN); }},
        {"addYears(max)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addYears(INT_MAX); }},
        {"addYears(min)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addYears(INT_MIN); }},
        {"addYears(3e8)", local(2024, 1, 2), [](date_t& d) -> date_t& { return d.addYears(300000000); }},
        {"addMonths(max) late", local(200000000, 1, 2), [](date_t& d) -> date_t& { return d.addMonths(INT_MAX); }},
        {"addMonths(min) early", local(-200000000, 1, 2), [](date_t& d) -> date_t& { return d.addMonths(INT_MIN); }},
    };
    for (const auto& c : cases) {
        date_t d(c.start);
        ASSERT_TRUE(d.valid()) << c.what;
        EXPECT_TRUE(c.op(d).empty()) << c.what;
        date_t null;
        EXPECT_TRUE(c.op(null).empty()) << c.what;
    }
    // Far, but inside the range: Qt's own month search would overflow an int here and
    // step through 179 million years one at a time.
    date_t far(local(2024, 1, 31, 5));
    far.addMonths(INT_MAX);
    EXPECT_EQ(far, date_t(local(178958994, 8, 31, 5)));
    far.addMonths(INT_MIN);  // one month further back than INT_MAX went forward
    EXPECT_EQ(far, date_t(local(2023, 12, 31, 5)));
    date_t back(local(2024, 3, 31));
    EXPECT_EQ(back.addYears(-100000000), date_t(local(-99997977, 3, 31)));
    date_t null;
    EXPECT_TRUE(null.addDays(1).addSec(1).addMSec(1).addMonths(1).addYears(1).empty());
}

TEST(DateValue, ComparesInstantsAndHashesLikeQt) {
    const date_t a(utc(2024, 1, 2, 3, 4, 5));
    const date_t sameInstant(a->toLocalTime());
    const date_t later(utc(2024, 1, 2, 3, 4, 6));
    EXPECT_TRUE(a == sameInstant);
    EXPECT_FALSE(a != sameInstant);
    EXPECT_TRUE(a < later && a <= later && later > a && later >= a && a != later);
    EXPECT_FALSE(later < a || later <= a || a > later || a >= later || a == later);
    EXPECT_EQ(a.hash(), qHash(static_cast<const QDateTime&>(a), 0));
    EXPECT_EQ(a.toLocalTime(), a);
    EXPECT_EQ(a.toLocalTime()->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(sameInstant.toUTC()->timeSpec(), Qt::UTC);
    EXPECT_EQ(sameInstant.toUTC(), a);
}

TEST(DateValue, GivesDirectAccessToTheQtValue) {
    date_t d(local(2024, 1, 2));
    static_cast<QDateTime&>(d).setTime(QTime(5, 6));
    EXPECT_EQ((*d).time(), QTime(5, 6));
    d->setDate(QDate(2023, 4, 5));
    EXPECT_EQ(d, date_t(local(2023, 4, 5, 5, 6)));
}

TEST(DateEpoch, BrokenDownTimesOfTheCLibrary) {
    const std::tm epoch = date_t::gmtime(0);
    EXPECT_EQ(epoch.tm_year, 70);
    EXPECT_EQ(epoch.tm_mon, 0);
    EXPECT_EQ(epoch.tm_mday, 1);
    EXPECT_EQ(epoch.tm_hour, 0);
    const std::tm t = date_t::gmtime(1704164645);
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mday, 2);
    EXPECT_EQ(t.tm_hour, 3);
    EXPECT_EQ(t.tm_min, 4);
    EXPECT_EQ(t.tm_sec, 5);
    const std::tm l = date_t::localtime(1704164645);
    const QDateTime q = QDateTime::fromSecsSinceEpoch(1704164645);
    EXPECT_EQ(l.tm_year + 1900, q.date().year());
    EXPECT_EQ(l.tm_hour, q.time().hour());
    // Years the structure cannot hold: the C library refuses, nothing else happens.
    (void)date_t::gmtime(LLONG_MAX);
    (void)date_t::localtime(LLONG_MIN);
}

} // namespace
