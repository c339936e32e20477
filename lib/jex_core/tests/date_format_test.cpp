// The date format language: tokens over a date in the actor's locale, local calendar and
// time zone, the default text, strict mode and masks of prepared records, and the
// translation into Qt's date-time format.

#include <jex_core/objects/date_object.h>

#include "class_support.h"
#include "context_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <string>

namespace jex::test {
namespace {

using objects::core::DateObject;

// Local time is Japan's (UTC+09:00, no daylight saving) before anything reads the clock.
const bool kZonePinned = [] {
    setenv("TZ", "JST-9", 1);
    tzset();
    return true;
}();

std::string text(const string_t& s) { return s.toUtf8(); }

// The TZ variable for one scope; local time follows it at once.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        setenv("TZ", "JST-9", 1);
        tzset();
    }
};

date_t local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return date_t(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}

// 5 March 2024, a Tuesday, 14:07:09.250 in Japan.
const date_t kSample = local(2024, 3, 5, 14, 7, 9, 250);

struct FormatCase {
    const char* format;
    date_t date;
    const char* expected;
};

class DateFormatJapanese : public ::testing::Test {
protected:
    DateFormatJapanese() : mActor("ja_JP") {}
    std::string format(const char* f, const date_t& date) {
        return text(DateObject::format(mActor.context(), string_t(QString::fromUtf8(f)), date));
    }
    void check(const FormatCase& c) {
        EXPECT_EQ(format(c.format, c.date), c.expected) << "format " << c.format;
    }
    ActorContext& context() { return mActor.context(); }

private:
    LocaleActor mActor;
};

TEST_F(DateFormatJapanese, TokensWriteTheFieldsOfTheDate) {
    const FormatCase cases[] = {
        {"YYYY/MM/DD", kSample, "2024/03/05"},
        {"YY", kSample, "24"},
        {"YYY-Y", kSample, "024-4"},
        {"HH24:MI:SS", kSample, "14:07:09"},
        {"HH:MI", kSample, "02:07"},
        {"HH", local(2024, 3, 5, 0, 30), "00"},
        {"HH", local(2024, 3, 5, 12, 30), "00"},
        // Qt writes the fraction of the second without trailing zeros.
        {"F", kSample, "25"},
        {"DAY", kSample, "TUESDAY"},
        {"DY", kSample, "TUE"},
        {"day", kSample, "Tuesday"},
        {"dy", kSample, "Tue"},
        {"DJ", kSample, "火"},
        {"MONTH", kSample, "MARCH"},
        {"MON", kSample, "MAR"},
        {"month", kSample, "March"},
        {"mon", kSample, "Mar"},
        {"DAY", local(2024, 3, 10), "SUNDAY"},
        {"TZ", kSample, "+0900"},
        {"WRWYY", kSample, "令和06"},
        {"WSWYY", kSample, "R06"},
        {"WYYYY", kSample, "0006"},
        {"WRWYY", local(2019, 4, 30), "平成31"},
        {"WRWYYYY", local(1989, 1, 7), "昭和0064"},
        // Before the first era: no symbol, the calendar's placeholder year.
        {"WRWSWYYYY", local(1868, 9, 7), "????"},
        {"\"abc\"YYYY", kSample, "abc2024"},
        {"\"unterminated", kSample, "unterminated"},
        {"YYYY, MM; DD.", kSample, "2024, 03; 05."},
        {"X", kSample, "X?"},
        {"D-H-M-S-W-d-m-T", kSample, "D?-H?-M?-S?-W?-d?-m?-T?"},
    };
    for (const FormatCase& c : cases)
        check(c);
}

TEST_F(DateFormatJapanese, ExtendedHoursCountTheEarlyMorningOnFrom24) {
    const FormatCase cases[] = {
        {"HH30", kSample, "14"},
        {"HH30", local(2024, 3, 5, 3), "27"},
        {"HH30", local(2024, 3, 5, 6), "30"},
        {"HH30", local(2024, 3, 5, 7), "07"},
        {"HH25", local(2024, 3, 5, 0, 15), "24"},
        {"HH47", local(2024, 3, 5, 23), "47"},
        // Outside 25-47 the digits are no part of the token.
        {"HH24", local(2024, 3, 5, 3), "03"},
        {"HH12", local(2024, 3, 5, 15), "031?2?"},
        {"HH48", local(2024, 3, 5, 3), "034?8?"},
        {"HH3", local(2024, 3, 5, 3), "033?"},
    };
    for (const FormatCase& c : cases)
        check(c);
}

TEST_F(DateFormatJapanese, EmptyAndAutomaticFormatsShowTimeOnlyWhenSet) {
    const FormatCase cases[] = {
        {"", kSample, "2024/03/05 14:07:09"},
        {"", local(2024, 3, 5, 14, 7), "2024/03/05 14:07"},
        {"", local(2024, 3, 5), "2024/03/05"},
        {"", local(2024, 3, 5, 0, 0, 0, 500), "2024/03/05"},
        {"@", kSample, "2024/03/05 14:07:09"},
        {"@", local(2024, 3, 5), "2024/03/05"},
        {"@d", kSample, "2024/03/05"},
        {"@t", kSample, "2024/03/05 14:07"},
        {"@s", local(2024, 3, 5, 14, 7), "2024/03/05 14:07"},
        {"@x", local(2024, 3, 5, 14, 7), "2024/03/05 14:07x?"},
        // Writing nothing gives the default text.
        {"u", kSample, "2024/03/05 14:07:09"},
    };
    for (const FormatCase& c : cases)
        check(c);
}

TEST_F(DateFormatJapanese, UtcSwitchReadsTheUtcFormButKeepsTheLocalEra) {
    // 2024-01-01 05:00 in Japan.
    const date_t newYear = date_t(QDateTime(QDate(2023, 12, 31), QTime(20, 0), Qt::UTC).toLocalTime());
    const FormatCase cases[] = {
        {"uHH24", kSample, "05"},
        {"HH24uHH24", kSample, "1405"},
        {"uTZ", kSample, "+0000"},
        {"uYYYY", newYear, "2023"},
        {"YYYY", newYear, "2024"},
        {"uWYY", newYear, "06"},
        // A value held in UTC formats in UTC.
        {"HH24 TZ", date_t(QDateTime(QDate(2024, 3, 5), QTime(5, 7), Qt::UTC)), "05 +0000"},
        {"DAY uDAY", local(2024, 3, 5, 3), "TUESDAY MONDAY"},
        {"MONTH uMONTH", local(2024, 3, 1, 5), "MARCH FEBRUARY"},
    };
    for (const FormatCase& c : cases)
        check(c);
}

TEST_F(DateFormatJapanese, InvalidDatesFormatAsNothing) {
    EXPECT_EQ(format("YYYY", date_t()), "");
    EXPECT_EQ(format("", date_t(QDateTime(QDate(2024, 2, 30), QTime(0, 0)))), "");
}

TEST_F(DateFormatJapanese, ZoneTextIsTheOffsetInHoursAndMinutes) {
    struct Case {
        const char* zone;
        const char* expected;
    };
    const Case cases[] = {
        {"JST-9", "+0900"},
        {"EST5", "-0500"},
        {"UTC0", "+0000"},
        {"<+0530>-5:30", "+0530"},
        {"<-0330>3:30", "-0330"},
        {"<+0545>-5:45", "+0545"},
    };
    for (const Case& c : cases) {
        ZoneScope zone(c.zone);
        EXPECT_EQ(format("TZ", local(2024, 3, 5, 12)), c.expected) << c.zone;
    }
}

TEST_F(DateFormatJapanese, ErasAddedToTheLocaleAreUsedAtOnce) {
    context().localeManager().calendar().addCalendar(string_t(u"ja_JP"), QDate(2030, 1, 1), string_t(u"新元"),
                                                     string_t(u"N"));
    EXPECT_EQ(format("WRWSWYY", local(2030, 6, 1)), "新元N01");
    EXPECT_EQ(format("WRWSWYY", local(2029, 12, 31)), "令和R11");
}

TEST(DateFormatLocales, ALocaleWithoutErasWritesBlanks) {
    LocaleActor actor("en_US");
    EXPECT_EQ(text(DateObject::format(actor.context(), string_t(u"WR/WS/WYY"), kSample)), "    / /  ");
}

TEST(DateFormatLocales, CompatibilityModePadsFullNamesAndAlwaysShowsSecondsForAtS) {
    LocaleActor compat("ja_JP", ContextOptions::CompatMode);
    LocaleActor current("ja_JP");
    const date_t may = local(2024, 5, 6, 14, 7);
    const auto both = [&](const char* f) {
        return text(DateObject::format(compat.context(), string_t(QString::fromUtf8(f)), may)) + "|" +
               text(DateObject::format(current.context(), string_t(QString::fromUtf8(f)), may));
    };
    EXPECT_EQ(both("MONTH"), "MAY      |MAY");
    EXPECT_EQ(both("month."), "May      .|May.");
    EXPECT_EQ(both("DAY"), "MONDAY   |MONDAY");
    EXPECT_EQ(both("MON"), "MAY|MAY");
    EXPECT_EQ(both("@s"), "2024/05/06 14:07:00|2024/05/06 14:07");
}

// A prepared record as the compatibility library fills it: fixed texts, no locale involved.
DateObject::DateFormatInfo preparedRecord(const char* format) {
    DateObject::DateFormatFields fields;
    fields.year = string_t(u"2024");
    fields.month = string_t(u"03");
    fields.day = string_t(u"05");
    fields.hour24 = string_t(u"14");
    fields.hour12 = string_t(u"02");
    fields.hour = 14;
    fields.minute = string_t(u"07");
    fields.second = string_t(u"09");
    fields.millisecond = string_t(u"250");
    fields.monthNameUpper = string_t(u"MARCH");
    fields.dayNameUpper = string_t(u"TUESDAY");
    fields.dayAbbrUpper = string_t(u"TUE");
    fields.localeDayAbbr = string_t(u"火");
    fields.eraYear = string_t(u"0006");
    fields.hasHour = fields.hasMinute = fields.hasSecond = true;
    DateObject::DateFormatInfo info;
    info.format = string_t(QString::fromUtf8(format));
    info.local = fields;
    info.utc = fields;
    return info;
}

TEST(DateFormatRecord, StrictModeRefusesUnknownAndRepeatedTokens) {
    struct Case {
        const char* format;
        const char* expected; // empty: refused
    };
    const Case cases[] = {
        {"YYYY/MM/DD", "2024/03/05"},
        {"DD DD", "05 05"},
        {"HH24:MI", "14:07"},
        {"WYY", "06"},
        {"F", "250"},
        {"Y", ""},
        {"YYYYY", ""},
        {"MMMM", ""},
        {"DDDD", ""},
        {"DAYDY", ""},
        {"HHHH", ""},
        {"HH24HH", ""},
        {"WYYWY", ""},
        {"X", ""},
        {"YYYY X", ""},
        // Writes no date or time element.
        {"/", ""},
        {"DAY", ""},
        {"\"text\"", ""},
    };
    for (const Case& c : cases) {
        DateObject::DateFormatInfo info = preparedRecord(c.format);
        info.strict = true;
        EXPECT_EQ(text(DateObject::format(info, false)), c.expected) << c.format;
        info.strict = false;
        EXPECT_FALSE(DateObject::format(info, false).empty()) << c.format;
    }
}

TEST(DateFormatRecord, MaskSeparatorsAndUtcPermission) {
    DateObject::DateFormatInfo info = preparedRecord("\"abc\"YYYY/MM");
    info.maskChar = u'_';
    EXPECT_EQ(text(DateObject::format(info, false)), "___2024_03");

    info = preparedRecord("uYYYY");
    info.allowUtc = false;
    EXPECT_EQ(text(DateObject::format(info, false)), "u?2024");
    info.strict = true;
    EXPECT_EQ(text(DateObject::format(info, false)), "");

    info = preparedRecord("TZ");
    EXPECT_EQ(text(DateObject::format(info, false)), "T?Z?");

    // The default text uses the record's separators.
    info = preparedRecord("");
    info.dateSeparator = u'-';
    info.timeSeparator = u'.';
    info.dateTimeSeparator = u'T';
    EXPECT_EQ(text(DateObject::format(info, false)), "2024-03-05T14.07.09");
}

TEST(DateFormatQt, TranslatesTokensIntoQtFormats) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"YYYY/MM/DD HH24:MI:SS", "yyyy/MM/dd HH:mm:ss"},
        {"WRWYY\"年\"", "'年'"},
        {"YYYY年", "yyyy年?"},
        {"HH12", "hh1?2?"},
        {"HH30:MI", "HH:mm"},
        {"HH:MI F", "hh:mm z"},
        {"@d|@t|@s|@", "yyyy/MM/dd|?yyyy/MM/dd HH:mm|?yyyy/MM/dd HH:mm:ss|?yyyy/MM/dd HH:mm:ss"},
        {"DAY DY DJ day dy", "dddd ddd ddd dddd ddd"},
        {"MONTH MON month mon", "MMMM MMM MMMM MMM"},
        {"TZ WS WYYYYY uY", "  y y"},
        {"\"open", "'open"},
        {"YYYYY", "yyyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateObject::jexFormatToQtFormat(string_t(QString::fromUtf8(c.format))).toStdString(), c.expected)
            << c.format;
}

} // namespace
} // namespace jex::test
