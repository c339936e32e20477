// The Date class "JEX::Common::Core::Date" as scripts use it: construction, local and UTC
// fields, setters without carry, arithmetic at month ends, text forms, parsing, era dates and
// the static calendar helpers; date values boxed for member calls; equivalence, cloning and
// marshalling of the objects.

#include <jex_core/objects/date_object.h>

#include "class_support.h"
#include "context_support.h"
#include "core_script_support.h"
#include "support/process.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/typeinfo.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::DateObject;

// Local time is Japan's (UTC+09:00, no daylight saving) before anything reads the clock.
const bool kZonePinned = [] {
    setenv("TZ", "JST-9", 1);
    tzset();
    return true;
}();

// Every actor of this program runs in the Japanese locale, which has the built-in eras.
struct JapaneseLocale {
    JapaneseLocale() { ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("ja_JP"))); }
};

class DateScript : private JapaneseLocale, public CoreScript {};

struct EnglishLocale {
    EnglishLocale() { ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("en_US"))); }
};

class EnglishDateScript : private EnglishLocale, public CoreScript {};

TEST_F(EnglishDateScript, LocaleStringsAreTheLocalesLongFormsAndEraTokensWriteBlanks) {
    const QLocale english(QStringLiteral("en_US"));
    const QDateTime sample(QDate(2024, 3, 5), QTime(14, 7, 9));
    const auto quoted = [](const QString& text) { return "\"" + text.toStdString() + "\""; };
    EXPECT_EQ(run("var d = new Date(2024, 2, 5, 14, 7, 9);\n"
                  "out.report(d.toLocaleString(), d.toLocaleDateString(), d.toLocaleTimeString());\n"
                  "out.report(d.toString(\"WR/WS/WYY/YYYY\"));\n"),
              std::vector<std::string>({quoted(english.toString(sample, QLocale::LongFormat)) + " " +
                                            quoted(english.toString(sample.date(), QLocale::LongFormat)) + " " +
                                            quoted(english.toString(sample.time(), QLocale::LongFormat)),
                                        "\"    / /  /2024\""}));
}

std::int64_t localMsecs(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toMSecsSinceEpoch();
}

class DateScriptCase : public DateScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(DateScriptCase, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected) << GetParam().source; }

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

// "YYYY/MM/DD HH24:MI:SS.F" of the date d, as a script expression (Qt writes the fraction of
// the second without trailing zeros).
std::string shown(const std::string& d) { return d + ".toString(\"YYYY/MM/DD HH24:MI:SS.F\")"; }

const ScriptCase kConstruction[] = {
    {"NoArgumentsIsNow", "var d = new Date(); out.report(d.isEmpty(), d.getFullYear() >= 2024);", {"false true"}},
    {"TextIsParsed", "var d = new Date(\"2024/1/5\"); out.report(" + shown("d") + ");",
     {"\"2024/01/05 00:00:00.0\""}},
    {"UnreadableTextIsEmpty", "var d = new Date(\"not a date\"); out.report(d.isEmpty(), d.toString(\"YYYY\"));",
     {"true \"\""}},
    {"NumberIsMillisecondsSinceTheEpoch", "var d = new Date(0); out.report(d.getTime(), d.getHours(), d.getUtcHours());",
     {"0 9 0"}},
    {"DateValueIsCopied", "var a = new Date(2024, 2, 5, 14, 7); var d = new Date(a.value); out.report(" + shown("d") + ");",
     {"\"2024/03/05 14:07:00.0\""}},
    {"DateObjectIsCopied", "var a = new Date(2024, 2, 5, 14, 7); var d = new Date(a); out.report(" + shown("d") + ");",
     {"\"2024/03/05 14:07:00.0\""}},
    {"Fields", "var d = new Date(2024, 0, 31, 13, 14, 15, 16); out.report(" + shown("d") + ");",
     {"\"2024/01/31 13:14:15.016\""}},
    {"ImpossibleDayIsEmpty", "out.report(new Date(2024, 1, 30).isEmpty());", {"true"}},
    {"ImpossibleHourIsMidnight", "var d = new Date(2024, 0, 1, 25); out.report(" + shown("d") + ");",
     {"\"2024/01/01 00:00:00.0\""}},
    {"YearBeyondQtsRangeIsEmpty", "out.report(new Date(4294969320, 0, 1).isEmpty());", {"true"}},
};
INSTANTIATE_TEST_SUITE_P(Construction, DateScriptCase, ::testing::ValuesIn(kConstruction),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kGetters[] = {
    {"LocalFields",
     "var d = new Date(2024, 2, 5, 14, 7, 9, 250);\n"
     "out.report(d.getFullYear(), d.getMonth(), d.getDate(), d.getDay(), d.getHours(), d.getMinutes(),"
     " d.getSeconds(), d.getMilliSeconds(), d.getDayOfYear());",
     {"2024 2 5 2 14 7 9 250 65"}},
    {"JanuaryIsMonthZeroAndSundayDayZero",
     "out.report(new Date(2024, 0, 7).getMonth(), new Date(2024, 2, 10).getDay(), new Date(2024, 2, 9).getDay());",
     {"0 0 6"}},
    {"UtcFieldsReadTheUtcForm",
     "var d = new Date(2024, 2, 1, 5, 0);\n"
     "out.report(d.getTimezoneOffset(), d.getUtcFullYear(), d.getUtcMonth(), d.getUtcDate(), d.getUtcDay(),"
     " d.getUtcHours(), d.getUtcMinutes(), d.getUtcSeconds(), d.getUtcMilliSeconds());",
     {"-540 2024 1 29 4 20 0 0 0"}},
    {"GetTimeCountsFromTheEpoch", "out.report(new Date(2024, 0, 5, 10, 20).getTime());",
     {std::to_string(localMsecs(2024, 1, 5, 10, 20))}},
};
INSTANTIATE_TEST_SUITE_P(Getters, DateScriptCase, ::testing::ValuesIn(kGetters),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kSetters[] = {
    {"SetMonthAtMonthEndGivesEmpty", "var d = new Date(2024, 0, 31); d.setMonth(1); out.report(d.isEmpty());",
     {"true"}},
    {"SetMonthWithDay", "var d = new Date(2024, 0, 31); out.report(d.setMonth(1, 29));",
     {"2024/02/29 00:00:00"}},
    {"SetDateZeroGivesEmpty", "var d = new Date(2024, 0, 31); d.setDate(0); out.report(d.isEmpty());", {"true"}},
    {"SetDateThirtyOneInAprilGivesEmpty", "var d = new Date(2024, 3, 1); d.setDate(31); out.report(d.isEmpty());",
     {"true"}},
    {"SetFullYearWithMonthAndDay", "var d = new Date(2024, 0, 31, 8); d.setFullYear(2023, 1, 28); out.report(" +
                                       shown("d") + ");",
     {"\"2023/02/28 08:00:00.0\""}},
    {"SetHours24IsMidnightOfTheSameDay",
     "var d = new Date(2024, 2, 5, 14, 7, 9, 250); d.setHours(24); out.report(" + shown("d") + ");",
     {"\"2024/03/05 00:00:00.0\""}},
    {"SetHoursWithAllFields",
     "var d = new Date(2024, 2, 5, 14, 7, 9, 250); d.setHours(1, 2, 3, 4); out.report(" + shown("d") + ");",
     {"\"2024/03/05 01:02:03.004\""}},
    {"SetMinutesKeepsTheOtherFields",
     "var d = new Date(2024, 2, 5, 14, 7, 9, 250); d.setMinutes(30); out.report(" + shown("d") + ");",
     {"\"2024/03/05 14:30:09.25\""}},
    {"SetSecondsAndMilliseconds",
     "var d = new Date(2024, 2, 5, 14, 7, 9, 250); d.setSeconds(1, 2); d.setMilliSeconds(999); out.report(" +
         shown("d") + ");",
     {"\"2024/03/05 14:07:01.999\""}},
    {"SetUtcMinutesIsSetMinutes",
     "var a = new Date(2024, 2, 5, 14, 7, 9); var b = new Date(2024, 2, 5, 14, 7, 9);\n"
     "a.setMinutes(45, 1, 2); b.setUtcMinutes(45, 1, 2); out.report(a.getTime() == b.getTime());",
     {"true"}},
    {"SetUtcSecondsAndMilliseconds",
     "var d = new Date(2024, 2, 5, 14, 7, 9); d.setUtcSeconds(30); d.setUtcMilliSeconds(5); out.report(" +
         shown("d") + ");",
     {"\"2024/03/05 14:07:30.005\""}},
    {"SetUtcHoursWorksOnTheUtcForm",
     "var d = new Date(2024, 2, 5, 14, 7); d.setUtcHours(0); out.report(" + shown("d") + ");",
     {"\"2024/03/05 09:07:00.0\""}},
    {"SetUtcDateTakesTheOtherFieldsFromTheHeldValue",
     "var d = new Date(2024, 2, 5, 3, 0); d.setUtcDate(10); out.report(" + shown("d") + ");",
     {"\"2024/03/11 03:00:00.0\""}},
    {"SetUtcDateKeepsTheUtcMonth",
     "var d = new Date(2024, 2, 1, 5, 0); d.setUtcDate(10); out.report(" + shown("d") + ");",
     {"\"2024/02/11 05:00:00.0\""}},
    {"SetUtcMonthAndFullYear",
     "var d = new Date(2024, 2, 5, 12, 0); d.setUtcMonth(5); d.setUtcFullYear(2020, 1, 29); out.report(" +
         shown("d") + ");",
     {"\"2020/02/29 12:00:00.0\""}},
    {"SetTimeIsMilliseconds", "var d = new Date(); out.report(d.setTime(0), d.getUtcFullYear());",
     {"1970/01/01 09:00:00 1970"}},
    {"ValuePropertyStoresAndReads",
     "var d = new Date(); d.value = new Date(2024, 2, 5).value; out.report(d.value, d.getDate());",
     {"2024/03/05 00:00:00 5"}},
    {"ClearIsNowNotEmpty", "var d = new Date(\"x\"); d.clear(); out.report(d.isEmpty());", {"false"}},
};
INSTANTIATE_TEST_SUITE_P(Setters, DateScriptCase, ::testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kArithmetic[] = {
    {"AddMonthsClampsToTheMonthEnd",
     "out.report(new Date(2024, 0, 31).addMonths(1), new Date(2023, 0, 31).addMonths(1),"
     " new Date(2024, 2, 31).addMonths(-1));",
     {"2024/02/29 00:00:00 2023/02/28 00:00:00 2024/02/29 00:00:00"}},
    {"AddYearsFromLeapDay", "out.report(new Date(2024, 1, 29).addYears(1), new Date(2024, 1, 29).addYears(4));",
     {"2025/02/28 00:00:00 2028/02/29 00:00:00"}},
    {"AddDaysHoursMinutesSeconds",
     "var d = new Date(2024, 1, 28, 23, 59, 59);\n"
     "d.addSeconds(1); out.report(d.value); d.addMinutes(90); out.report(d.value); d.addHours(-2);"
     " out.report(d.value); d.addDays(2); out.report(d.value); d.addMilliSeconds(1500); out.report(" +
         shown("d") + ");",
     {"2024/02/29 00:00:00", "2024/02/29 01:30:00", "2024/02/28 23:30:00", "2024/03/01 23:30:00",
      "\"2024/03/01 23:30:01.5\""}},
    {"EmptyStaysEmpty", "var d = new Date(\"x\"); d.addDays(1); out.report(d.isEmpty());", {"true"}},
    {"CountsBeyondTheRangeGiveEmpty",
     "var a = new Date(2024, 0, 1); a.addMonths(4294967297);\n"
     "var b = new Date(2024, 0, 1); b.addHours(9223372036854775807);\n"
     "out.report(a.isEmpty(), b.isEmpty());",
     {"true true"}},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, DateScriptCase, ::testing::ValuesIn(kArithmetic),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kTexts[] = {
    {"DateAndTimeStrings",
     "var d = new Date(2024, 2, 5, 14, 7, 9); out.report(d.toDateString(), d.toTimeString(), d.toUtcString());",
     {"\"2024/03/05\" \"14:07:09\" \"2024/03/05 05:07:09\""}},
    {"ToStringWithAndWithoutFormat",
     "var d = new Date(2024, 2, 5, 14, 7, 9); out.report(d.toString(), d.toString(\"WRWYY年\"), d.toString(\"\"));",
     {"\"2024/03/05 14:07:09\" \"令和06年?\" \"2024/03/05 14:07:09\""}},
    {"InternetString", "out.report(new Date(2024, 0, 15, 10, 0).toInternetString());",
     {"\"Mon, 15 Jan 2024 10:00:00 +0900\""}},
    {"JapaneseLocaleStrings",
     "var d = new Date(2024, 2, 5, 14, 7, 9);\n"
     "out.report(d.toLocaleString(), d.toLocaleDateString(), d.toLocaleTimeString());",
     {"\"令和06年03月05日 14時07分09秒\" \"令和06年03月05日\" \"14時07分09秒\""}},
    {"EmptyDateFormatsAsNothing", "out.report(new Date(\"x\").toString(\"@\"));", {"\"\""}},
};
INSTANTIATE_TEST_SUITE_P(Texts, DateScriptCase, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kStatics[] = {
    {"Parse",
     "out.report(Date.parse(\"\"), Date.parse(\"2024/01/05 10:20\"), Date.parse(\"20240105\"), Date.parse(\"x\"));",
     {"0 " + std::to_string(localMsecs(2024, 1, 5, 10, 20)) + " " + std::to_string(localMsecs(2024, 1, 5)) + " 0"}},
    {"Utc", "out.report(Date.utc(1970, 0, 1), Date.utc(2024, 1, 30), Date.utc(1970, 0, 2, 1, 0, 0, 5));",
     {"0 0 90000005"}},
    {"LeapYearsAndValidity",
     "out.report(Date.isLeapYear(2024), Date.isLeapYear(1900), Date.isLeapYear(2000), Date.isValid(2024, 1, 29),"
     " Date.isValid(2023, 1, 29), Date.isValid(2024, 12), Date.isValid(2024, 11));",
     {"true false true true false false true"}},
    {"DaysInMonth",
     "out.report(Date.getDaysInMonth(2024, 1), Date.getDaysInMonth(2024, 12), Date.getDaysInMonth(new Date(2023, 1, 3)),"
     " Date.getDaysInMonth(new Date(2024, 3, 3).value));",
     {"29 0 28 30"}},
    {"DaysInMonthOfANonDate", "out.report(Date.getDaysInMonth(\"2024/01/01\"));", {kInvalidArgs}},
    {"EndOfMonth",
     "out.report(Date.getEndOfMonth(2024, 1), Date.getEndOfMonth(new Date(2023, 11, 5, 10)));",
     {"2024/02/29 00:00:00 2023/12/31 00:00:00"}},
    {"EndOfAnImpossibleMonth", "out.report(Date.getEndOfMonth(2024, 12));", {kInvalidArgs}},
    {"EndOfMonthOfANonDate", "out.report(Date.getEndOfMonth(5));", {kInvalidArgs}},
    {"EndOfMonthOfAnEmptyDate", "out.report(Date.getEndOfMonth(new Date(\"x\")));", {kInvalidArgs}},
    {"Datedif",
     "var st = new Date(2024, 0, 31); var ed = new Date(2024, 2, 1);\n"
     "out.report(Date.datedif(st, ed, \"y\"), Date.datedif(st, ed, \"m\"), Date.datedif(st, ed, \"d\"),"
     " Date.datedif(st, ed, \"md\"), Date.datedif(st, ed, \"ym\"), Date.datedif(st, ed, \"yd\"),"
     " Date.datedif(ed, st, \"m\"));",
     {"0 1 30 1 1 30 -1"}},
    {"DatedifOverYears",
     "var st = new Date(2020, 1, 29); var ed = new Date(2024, 1, 28);\n"
     "out.report(Date.datedif(st, ed, \"y\"), Date.datedif(st, ed, \"m\"), Date.datedif(st, ed, \"ym\"),"
     " Date.datedif(st, ed, \"yd\"), Date.datedif(ed, st, \"y\"));",
     {"3 47 12 365 -3"}},
    {"DatedifModesAreCaseSensitive", "out.report(Date.datedif(new Date(), new Date(), \"Y\"));", {kInvalidArgs}},
    {"DatedifOfAnEmptyDate", "out.report(Date.datedif(new Date(\"x\"), new Date(), \"d\"));", {kInvalidArgs}},
    {"FromLocalCalendar",
     "out.report(Date.fromLocalCalendar(\"令和\", 1), Date.fromLocalCalendar(\"H\", 31, 3, 30, 12, 34, 56));",
     {"2019/05/01 00:00:00 2019/04/30 12:34:56"}},
    {"FromLocalCalendarBeforeTheEra", "out.report(Date.fromLocalCalendar(\"R\", 1, 0));", {kInvalidArgs}},
    {"FromLocalCalendarUnknownEra", "out.report(Date.fromLocalCalendar(\"X\", 1));", {kInvalidArgs}},
    {"SetLocalCalendarAddsAnEra",
     "Date.setLocalCalendar(\"新元\", \"N\", new Date(2030, 0, 1, 15));\n"
     "out.report(new Date(2030, 5, 1).toString(\"WRWSWYY\"), Date.fromLocalCalendar(\"N\", 2));",
     {"\"新元N01\" 2031/01/01 00:00:00"}},
};
INSTANTIATE_TEST_SUITE_P(Statics, DateScriptCase, ::testing::ValuesIn(kStatics),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kBoxing[] = {
    {"DateValuesAnswerDateMembers",
     "var v = new Date(2024, 2, 5, 14, 7).value;\n"
     "out.report(v.getFullYear(), v.getMonth(), v.toString(\"DAY HH24:MI\"), v.addDays(1), v);",
     {"2024 2 \"TUESDAY 14:07\" 2024/03/06 14:07:00 2024/03/05 14:07:00"}},
    {"ToDateGivesAValue", "out.report(new Date(2024, 2, 5).toDate().getDate());", {"5"}},
};
INSTANTIATE_TEST_SUITE_P(Boxing, DateScriptCase, ::testing::ValuesIn(kBoxing),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DateScript, UtcSettersInAZoneHalfAnHourOffKeepTheUtcFields) {
    setenv("TZ", "<+0530>-5:30", 1);
    tzset();
    const std::vector<std::string> seen =
        run("var d = new Date(2024, 2, 5, 14, 7); d.setUtcMinutes(0); out.report(" + shown("d") + ");\n"
            "d = new Date(2024, 2, 5, 14, 7); d.setUtcHours(0); out.report(" + shown("d") + ");\n"
            "d = new Date(2024, 2, 5, 14, 7); d.setMinutes(0); out.report(" + shown("d") + ");\n"
            "out.report(d.getTimezoneOffset(), d.toString(\"TZ\"));\n");
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(seen, std::vector<std::string>({"\"2024/03/05 13:30:00.0\"", "\"2024/03/05 06:07:00.0\"",
                                              "\"2024/03/05 14:00:00.0\"", "-330 \"+0530\""}));
}

// The zone's offset at the date, as Python's strftime("%z") writes it for the same local time
// in the same zone, and as the date's own internet form ends.
TEST_F(DateScript, TheZoneTokenWritesHoursAndMinutesAsPythonDoes) {
    const char* const zones[] = {"Asia/Tokyo",       "America/New_York", "UTC",           "Asia/Kolkata",
                                 "Asia/Kathmandu",   "America/St_Johns", "Australia/Eucla", "Pacific/Chatham",
                                 "Pacific/Marquesas"};
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("import sys, datetime, zoneinfo\n"
                                         "for z in sys.argv[1:]:\n"
                                         "    print(datetime.datetime(2024, 3, 5, 12, 0, tzinfo=zoneinfo.ZoneInfo(z))"
                                         ".strftime('%z'))\n")};
    for (const char* zone : zones)
        arguments << QString::fromUtf8(zone);
    QProcess python;
    const ProgramRun peer = runProgram(python, QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_EQ(peer.code, 0) << peer.err.toStdString();
    const QStringList expected = peer.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(expected.size(), static_cast<int>(std::size(zones)));
    for (std::size_t i = 0; i < std::size(zones); ++i) {
        setenv("TZ", zones[i], 1);
        tzset();
        const std::vector<std::string> seen =
            run("var d = new Date(2024, 2, 5, 12, 0); out.report(d.toString(\"TZ\"), d.toInternetString());\n");
        const std::string offset = expected[static_cast<int>(i)].toStdString();
        ASSERT_EQ(seen.size(), 1u) << zones[i];
        EXPECT_EQ(seen[0].substr(0, 7), "\"" + offset + "\"") << zones[i] << ": " << seen[0];
        EXPECT_EQ(seen[0].substr(seen[0].size() - 6), offset + "\"") << zones[i] << ": " << seen[0];
    }
    setenv("TZ", "JST-9", 1);
    tzset();
}

// Dates before 1970 and after 2037 keep their zone's history, as Python's zoneinfo reads the
// same zone data: local fields give the instant the zone had then (daylight saving in New York
// 1969, Berlin 1916 and 1942-1945, Kolkata's +06:30 of 1942-1945, Chatham's +12:15 before
// 1946, a time New York skips), and an instant shows the fields and offset it had there; so do
// the hours a zone repeats, of which Qt's own local time takes either pass.
TEST_F(DateScript, DatesOutsideTheYears1970To2037KeepTheirZonesHistory) {
    struct ZoneCase {
        const char* zone;
        int year, month, day, hour, minute; // local fields (month from 1)
    };
    const ZoneCase cases[] = {
        {"America/New_York", 1969, 7, 1, 12, 0}, {"America/New_York", 1969, 7, 2, 0, 0},
        {"America/New_York", 1945, 8, 14, 19, 0}, {"America/New_York", 2050, 3, 13, 3, 30},
        {"America/New_York", 2050, 3, 13, 2, 30}, {"America/New_York", 2099, 11, 1, 1, 30},
        {"America/New_York", 2021, 3, 14, 2, 30}, {"America/New_York", 2021, 11, 7, 1, 30},
        {"America/Caracas", 2007, 12, 9, 2, 59},  {"Europe/Moscow", 2014, 10, 26, 1, 30},
        {"Europe/Berlin", 1916, 6, 1, 12, 0},     {"Europe/Berlin", 1943, 6, 1, 12, 0},
        {"Europe/Berlin", 1945, 6, 1, 12, 0},     {"Asia/Kolkata", 1943, 6, 1, 12, 0},
        {"Pacific/Chatham", 1930, 1, 1, 12, 0},   {"Australia/Sydney", 2060, 1, 1, 12, 0},
    };
    QString program = QStringLiteral("import datetime, zoneinfo\nu = datetime.timezone.utc\n");
    for (const ZoneCase& c : cases) {
        // The local fields' instant and offset, and the fields that instant shows.
        program += QStringLiteral("d = datetime.datetime(%2, %3, %4, %5, %6, tzinfo=zoneinfo.ZoneInfo('%1'))\n"
                                  "t = int(d.timestamp() * 1000); b = d.astimezone(u).astimezone(d.tzinfo)\n"
                                  "print(t, -int(b.utcoffset().total_seconds()) // 60, b.strftime('%Y/%m/%d %H:%M'))\n")
                       .arg(QLatin1String(c.zone))
                       .arg(c.year)
                       .arg(c.month)
                       .arg(c.day)
                       .arg(c.hour)
                       .arg(c.minute);
    }
    QProcess python;
    const ProgramRun peer = runProgram(python, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), program});
    ASSERT_EQ(peer.code, 0) << peer.err.toStdString();
    const QStringList expected = peer.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(expected.size(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ZoneCase& c = cases[i];
        setenv("TZ", c.zone, 1);
        tzset();
        const QStringList python = expected[static_cast<int>(i)].split(QLatin1Char(' '));
        const std::vector<std::string> seen =
            run(QStringLiteral("var d = new Date(%1, %2, %3, %4, %5); var b = new Date(d.getTime());\n"
                               "out.report(d.getTime(), b.getTimezoneOffset(), b.toString(\"YYYY/MM/DD HH24:MI\"));\n")
                    .arg(c.year)
                    .arg(c.month - 1)
                    .arg(c.day)
                    .arg(c.hour)
                    .arg(c.minute)
                    .toStdString());
        EXPECT_EQ(seen, (std::vector<std::string>{(python[0] + QLatin1Char(' ') + python[1] + QStringLiteral(" \"") +
                                                   python[2] + QLatin1Char(' ') + python[3] + QLatin1Char('"'))
                                                      .toStdString()}))
            << c.zone << " " << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
    setenv("TZ", "JST-9", 1);
    tzset();
}

// Native use of the class: the objects the runtime makes for date values.
class DateObjects : public DateScript {
protected:
    Reference::Local<IJEXObject> make(const date_t& value) { return context().makeDateObject(value); }
    static const date_t& valueOf(const Reference::Local<IJEXObject>& object) {
        return dynamic_cast<const DateObject&>(*object).value();
    }
};

TEST_F(DateObjects, DeclarationAndBoxing) {
    const ClassSpec& spec = DateObject::spec();
    EXPECT_EQ(&spec, &DateObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Date"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(static_cast<std::uint32_t>(spec.features()), 0x1000013u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    const date_t sample(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    const Reference::Local<IJEXObject> boxed = Variant(Primitive::Date(sample)).toReference(context(), TypeInfo());
    ASSERT_TRUE(dynamic_cast<const DateObject*>(boxed.get()));
    EXPECT_EQ(valueOf(boxed), sample);
}

TEST_F(DateObjects, EquivalentOnlyWithTheSameClassAndValue) {
    const date_t sample(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    const auto a = make(sample);
    const auto b = make(sample);
    const auto other = make(date_t(QDateTime(QDate(2024, 3, 6), QTime(14, 7))));
    const auto& comparable = [](const Reference::Local<IJEXObject>& o) -> const IJEXComparableObject& {
        return dynamic_cast<const IJEXComparableObject&>(*o);
    };
    EXPECT_TRUE(comparable(a).equalsEquivalent(comparable(b)));
    EXPECT_FALSE(comparable(a).equalsEquivalent(comparable(other)));

    // A class derived from Date holds Dates of another kind.
    static const ClassSpec derived =
        SpecDraft(u"T::LocalDate")
            .base(u"JEX::Common::Core::Date")
            .with(ClassFeature::Cloneable | ClassFeature::Marshallable | ClassFeature::NoNeedInitIfArgsIsEmpty)
            .build();
    std::unique_ptr<Class> cls = Class::make(
        context(), derived,
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DateObject>::make(c, k, name, date_t::now()));
        },
        {});
    const Class& registered = context().classManager().registerClass(std::move(cls), false);
    std::vector<Variant> args;
    args.emplace_back(Primitive::Date(sample));
    const auto sub = registered.instantiation(std::move(args), symbol_t(), symbol_t(), false);
    EXPECT_EQ(valueOf(sub), sample);
    EXPECT_FALSE(comparable(a).equalsEquivalent(comparable(sub)));
    EXPECT_FALSE(comparable(sub).equalsEquivalent(comparable(a)));
}

TEST_F(DateObjects, ClonesAndMarshalledCopiesKeepTheValue) {
    const date_t sample(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
    for (const date_t& value : {sample, date_t()}) {
        const auto source = make(value);
        const auto clone = source->clone();
        EXPECT_EQ(valueOf(clone), value);
        const auto copy = context().objectManager().unmarshal(context().objectManager().marshal(source));
        EXPECT_EQ(valueOf(copy), value);
        EXPECT_EQ(valueOf(copy).empty(), value.empty());
    }
}

TEST_F(DateObjects, LocalCalendarYearIsARecordOfStringsAndANumber) {
    for (const char16_t* needed : {u"JEX::Common::Core::String", u"JEX::Common::Core::Number"}) {
        if (!context().classManager().find(qn(needed), namespace_t()))
            GTEST_SKIP() << "the String and Number classes are not registered in this build";
    }
    EXPECT_EQ(run("var r = new Date(2024, 2, 5).getLocalCalendarYear();\n"
                  "out.report(r.symbol.toString(), r.shortSymbol.toString(), r.year.toInteger());\n"
                  "r = new Date(1800, 0, 1).getLocalCalendarYear();\n"
                  "out.report(r.symbol.toString(), r.shortSymbol.toString(), r.year.toInteger());\n"),
              std::vector<std::string>({"\"令和\" \"R\" 6", "\"?\" \"?\" 0"}));
}

} // namespace
} // namespace jex::test
