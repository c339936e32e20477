// The date and time worksheet functions as a script calls them on a sheet: serials made and
// taken apart, carries past a month's or a day's end, the weekday tables, and the warning line
// before each failure.

#include "worksheet_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class WorksheetDate : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(WorksheetDate, AnswersOrFailsAfterItsWarning) {
    expectCallNear("var s = new Spread();\n", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetDate,
    ::testing::Values(
        WorksheetCase{"s.spread_date(2024, 3, 5)", "45356", nullptr},
        // Fractions are cut and text gives its leading integer; the year is taken as written.
        WorksheetCase{"s.spread_date(2024.9, 3.9, 5.9)", "45356", nullptr},
        WorksheetCase{"s.spread_date(\"2024\", 3, 5)", "45356", nullptr},
        WorksheetCase{"s.spread_date(24, 1, 1)", "-685193", nullptr},
        // A month or day past its end carries on, in both directions.
        WorksheetCase{"s.spread_date(2024, 13, 1)", "45658", nullptr},
        WorksheetCase{"s.spread_date(2024, 0, 1)", "45261", nullptr},
        WorksheetCase{"s.spread_date(2024, 1, 32)", "45323", nullptr},
        WorksheetCase{"s.spread_date(2024, 1, 0)", "45291", nullptr},
        WorksheetCase{"s.spread_date(2024, 14, -5)", "45683", nullptr},
        WorksheetCase{"s.spread_date(9999, 12, 31)", "2958465", nullptr},
        WorksheetCase{"s.spread_date(-1, 1, 1)", "#NUM!", "worksheet DATE year invalid"},
        // Carried before the first year of the calendar, or beyond any date: no day at all.
        WorksheetCase{"s.spread_date(0, 1, 1)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(1, -1, 1)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(2024, 1e15, 1)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(2024, 1, 9e18)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(1e300, 1, 1)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(2024, -1e300, 1)", "#NUM!", "worksheet DATE year invalid"},
        WorksheetCase{"s.spread_date(1, 1, 1)", "-693593", nullptr},

        WorksheetCase{"s.spread_time(12, 30, 0)", "0.520833333333333", nullptr},
        WorksheetCase{"s.spread_time(24, 0, 0)", "0", nullptr},
        WorksheetCase{"s.spread_time(25, 0, 0)", "0.0416666666666667", nullptr},
        // Minutes and seconds past their range carry into the hours.
        WorksheetCase{"s.spread_time(1, 60, 0)", "0.0833333333333333", nullptr},
        WorksheetCase{"s.spread_time(1, -30, 0)", "0.0208333333333333", nullptr},
        WorksheetCase{"s.spread_time(0, 0, 86401)", "1.15740740740741e-05", nullptr},
        WorksheetCase{"s.spread_time(\"2\", true, 0)", "0.0840277777777778", nullptr},
        WorksheetCase{"s.spread_time(0, -1, 0)", "#NUM!", "worksheet TIME return is minus"},
        WorksheetCase{"s.spread_time(-1, 0, 0)", "null", "worksheet TIME parameter hour is minus"},
        WorksheetCase{"s.spread_time(\"a\", \"b\", \"c\")", "null", "worksheet TIME parameter hour invalid"},
        WorksheetCase{"s.spread_time(1, \"b\", \"c\")", "null", "worksheet TIME parameter minute invalid"},
        WorksheetCase{"s.spread_time(1, 1, \"c\")", "null", "worksheet TIME parameter second invalid"},
        WorksheetCase{"s.spread_time(1e300, 0, 0)", "null", "worksheet TIME parameter hour invalid"},

        WorksheetCase{"s.spread_year(45356)", "2024", nullptr}, WorksheetCase{"s.spread_month(45356)", "3", nullptr},
        WorksheetCase{"s.spread_day(45356)", "5", nullptr}, WorksheetCase{"s.spread_year(\"2024/3/5\")", "2024", nullptr},
        WorksheetCase{"s.spread_year(-1)", "1899", nullptr}, WorksheetCase{"s.spread_day(0)", "30", nullptr},
        WorksheetCase{"s.spread_month(new Date(2024, 6, 7))", "7", nullptr},
        WorksheetCase{"s.spread_hour(0.75)", "18", nullptr}, WorksheetCase{"s.spread_second(45356.5)", "0", nullptr},
        // A time a little below its second in binary still names that second.
        WorksheetCase{"s.spread_second(s.spread_time(10, 20, 30))", "30", nullptr},
        WorksheetCase{"s.spread_minute(s.spread_time(10, 20, 30))", "20", nullptr},
        WorksheetCase{"s.spread_hour(s.spread_time(23, 59, 59))", "23", nullptr},
        WorksheetCase{"s.spread_second(0.999999999)", "0", nullptr},
        WorksheetCase{"s.spread_minute(\"12:34\")", "null", "worksheet MINUTE parameter invalid"},
        WorksheetCase{"s.spread_month(\"abc\")", "null", "worksheet MONTH parameter invalid"},
        WorksheetCase{"s.spread_hour(\"abc\")", "null", "worksheet HOUR parameter invalid"},
        WorksheetCase{"s.spread_year(\"abc\")", "null", "worksheet YEAR parameter invalid"},
        WorksheetCase{"s.spread_year(1e300)", "null", "worksheet YEAR parameter invalid"},
        WorksheetCase{"s.spread_year(-1e9)", "#VALUE!", "worksheet YEAR value is minus"},
        WorksheetCase{"s.spread_second(\"abc\")", "#VALUE!", "worksheet SECOND parameter invalid"},
        // A text that is no date has no day of its own.
        WorksheetCase{"s.spread_day(\"abc\")", "#VALUE!", "worksheet DAY parameter invalid"},

        // 45356 is a Tuesday, 45354 a Sunday.
        WorksheetCase{"s.spread_weekday(45356)", "3", nullptr}, WorksheetCase{"s.spread_weekday(45356, 2)", "2", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 3)", "1", nullptr}, WorksheetCase{"s.spread_weekday(45354)", "1", nullptr},
        WorksheetCase{"s.spread_weekday(45354, 2)", "7", nullptr}, WorksheetCase{"s.spread_weekday(45354, 3)", "6", nullptr},
        WorksheetCase{"s.spread_weekday(45354, 17)", "1", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 11)", "2", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 13)", "7", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 16)", "4", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 2.9)", "2", nullptr}, WorksheetCase{"s.spread_weekday(-1)", "6", nullptr},
        WorksheetCase{"s.spread_weekday(45356, 4)", "#NUM!", "worksheet WEEKDAY parameter is not in range"},
        WorksheetCase{"s.spread_weekday(45356, 10)", "#NUM!", "worksheet WEEKDAY parameter is not in range"},
        WorksheetCase{"s.spread_weekday(45356, 18)", "#NUM!", "worksheet WEEKDAY parameter is not in range"},
        WorksheetCase{"s.spread_weekday(\"abc\", \"x\")", "#VALUE!", "worksheet WEEKDAY parameter x invalid"},
        WorksheetCase{"s.spread_weekday(45356, \"x\")", "#VALUE!", "worksheet WEEKDAY parameter y invalid"},

        WorksheetCase{"s.spread_today() == s.spread_date(new Date().getFullYear(), new Date().getMonth() + 1, "
                      "new Date().getDate())",
                      "true", nullptr},
        WorksheetCase{"s.spread_now() - s.spread_today() >= 0 && s.spread_now() - s.spread_today() < 1", "true",
                      nullptr}));

// Every weekday of one week under every return type, against the table a person reads: the
// first day of each numbering and how it counts on.
TEST_F(WorksheetDate, EveryReturnTypeNumbersTheWeekFromItsFirstDay) {
    struct Numbering {
        int type;
        int sundayNumber;
        int firstNumber; // what the week's first day gets (0 for type 3, else 1)
    };
    const std::vector<Numbering> numberings{{1, 1, 1},  {2, 7, 1},  {3, 6, 0},  {11, 7, 1}, {12, 6, 1},
                                            {13, 5, 1}, {14, 4, 1}, {15, 3, 1}, {16, 2, 1}, {17, 1, 1}};
    std::string script = "var s = new Spread();\n";
    for (const Numbering& n : numberings)
        for (int day = 0; day < 7; ++day) // 45354 is a Sunday
            script += "out.report(s.spread_weekday(" + std::to_string(45354 + day) + ", " + std::to_string(n.type) +
                      "));\n";
    const std::vector<std::string> lines = run(script);
    ASSERT_EQ(lines.size(), numberings.size() * 7);
    for (std::size_t i = 0; i < numberings.size(); ++i) {
        const Numbering& n = numberings[i];
        for (int day = 0; day < 7; ++day) {
            const int sinceFirst = (n.sundayNumber - n.firstNumber + day) % 7;
            EXPECT_EQ(lines[i * 7 + day], std::to_string(n.firstNumber + sinceFirst))
                << "type " << n.type << ", day " << day;
        }
    }
}

} // namespace
} // namespace jex::test
