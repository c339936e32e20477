// The aggregate and statistical worksheet functions: which arguments take part, how running
// sums overflow, and the error and warning that end each failure.

#include "worksheet_script_support.h"

#include <cmath>

namespace jex::test {
namespace {

using namespace objects::spread;

class WorksheetStatisticsOfValues : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(WorksheetStatisticsOfValues, Report) {
    expectCall("var s = new Spread();\n", GetParam());
}

// "s" in an argument is a reference to an object that is not a range.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetStatisticsOfValues,
    ::testing::Values(
        WorksheetCase{"s.spread_sum(1, \"2\", true)", "4", nullptr},
        WorksheetCase{"s.spread_SUM(1, 2)", "3", nullptr},
        WorksheetCase{"s.spread_sum(null, 2)", "2", nullptr},
        WorksheetCase{"s.spread_sum(1, \"a\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_sum(1e308, 1e308)", "#NUM!", nullptr},
        WorksheetCase{"s.spread_sum(s, 2)", "2", nullptr},
        WorksheetCase{"s.spread_product(2, \"3\", true)", "6", nullptr},
        WorksheetCase{"s.spread_product(1e200, 1e200)", "#NUM!", "worksheet PRODUCT overflow"},
        WorksheetCase{"s.spread_product(s, 2)", "2", "worksheet PRODUCT ref error"},
        WorksheetCase{"s.spread_product(s)", "1", "worksheet PRODUCT ref error"},
        WorksheetCase{"s.spread_product(2, \"x\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_sumsq(3, 4)", "25", nullptr},
        WorksheetCase{"s.spread_sumsq(1e200)", "#NUM!", "worksheet SUMSQ overflow"},
        WorksheetCase{"s.spread_sumsq(s, 2)", "4", "worksheet SUMSQ ref error"},
        WorksheetCase{"s.spread_average(1, 2, \"3\", true)", "1.75", nullptr},
        WorksheetCase{"s.spread_average(s)", "#DIV/0!", "worksheet AVERAGE count is zero"},
        WorksheetCase{"s.spread_average(1e308, 1e308)", "#NUM!", "worksheet AVERAGE overflow"},
        WorksheetCase{"s.spread_average(\"a\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_count(1, \"2\", true, null, 2.5)", "2", nullptr},
        WorksheetCase{"s.spread_count(s)", "0", nullptr},
        WorksheetCase{"s.spread_counta(1, \"\", true)", "3", nullptr},
        WorksheetCase{"s.spread_counta(null, s)", "0", nullptr},
        WorksheetCase{"s.spread_max(-5, -3)", "-3", nullptr},
        WorksheetCase{"s.spread_max(s)", "0", nullptr},
        WorksheetCase{"s.spread_max(\"x\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_min(3, 1, 2)", "1", nullptr},
        WorksheetCase{"s.spread_min(s)", "0", nullptr},
        WorksheetCase{"s.spread_median(1, 2, 3, 4)", "2.5", nullptr},
        WorksheetCase{"s.spread_median(3, 1, 2)", "2", nullptr},
        WorksheetCase{"s.spread_median(5, 1, 4, 2, 3, 6)", "3.5", nullptr},
        WorksheetCase{"s.spread_median(s)", "#DIV/0!", "worksheet MEDIAN count is zero"},
        WorksheetCase{"s.spread_median(1, \"x\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_mode(1, 2, 2, 3)", "2", nullptr},
        WorksheetCase{"s.spread_mode(1, 2, 2, 1)", "1", nullptr},
        WorksheetCase{"s.spread_mode(3, 1, 1, 3, 3)", "3", nullptr},
        WorksheetCase{"s.spread_mode(1, 2, 3)", "#N/A", "worksheet MODE maxcount invalid"},
        WorksheetCase{"s.spread_mode(5)", "#N/A", "worksheet MODE count invalid"},
        WorksheetCase{"s.spread_mode(s, 5, 5)", "5", nullptr},
        WorksheetCase{"s.spread_mode(1, \"1\")", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_mode(1, true)", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_mode(1, null)", "#VALUE!", nullptr},
        WorksheetCase{"s.spread_stdevp(2, 4, 4, 4, 5, 5, 7, 9)", "2", nullptr},
        WorksheetCase{"s.spread_varp(1, 2, 3, 4)", "1.25", nullptr},
        WorksheetCase{"s.spread_var(1, \"a\", 3, s)", "2", nullptr},
        WorksheetCase{"s.spread_varp(5)", "#DIV/0!", "worksheet VARP count invalid"},
        WorksheetCase{"s.spread_stdevp(5)", "#DIV/0!", "worksheet STDEVP count invalid"},
        WorksheetCase{"s.spread_stdev(5, \"a\")", "#DIV/0!", "worksheet STDEV count invalid"},
        WorksheetCase{"s.spread_var(s)", "#DIV/0!", "worksheet VAR count invalid"},
        WorksheetCase{"s.spread_stdev(1e308, 1e308)", "#NUM!", "worksheet STDEV overflow"},
        WorksheetCase{"s.spread_stdev(1e200, -1e200)", "#NUM!", "worksheet STDEV return overflow"},
        WorksheetCase{"s.spread_stdevp(1e200, -1e200)", "#NUM!", "worksheet STDEVP overflow"},
        WorksheetCase{"s.spread_var(1e308, 1e308)", "#NUM!", "worksheet VAR overflow"},
        WorksheetCase{"s.spread_varp(1e200, -1e200)", "#NUM!", "worksheet VARP overflow"},
        WorksheetCase{"s.spread_rank(\"a\", s)", "#VALUE!", "worksheet RANK parameter x invalid"},
        WorksheetCase{"s.spread_rank(true, s)", "#N/A", "worksheet RANK parameter x invalid type"},
        WorksheetCase{"s.spread_rank(1, s, \"z\")", "#VALUE!", "worksheet RANK parameter z invalid"},
        WorksheetCase{"s.spread_rank(1, 5)", "#VALUE!", "worksheet RANK parameter y is not range"},
        WorksheetCase{"s.spread_rank(1, s)", "#N/A", "worksheet RANK target count invalid"},
        WorksheetCase{"s.spread_countif(5, \">4\")", "#VALUE!", "worksheet COUNTIF parameter x is not range"},
        WorksheetCase{"s.spread_countif(s, \">4\")", "0", nullptr},
        WorksheetCase{"s.spread_sumif(5, \">1\")", "#VALUE!", "worksheet SUMIF parameter x is not range"},
        // The sum range is examined before the tested one.
        WorksheetCase{"s.spread_sumif(5, \">1\", 7)", "#VALUE!", "worksheet SUMIF parameter z is not range"},
        WorksheetCase{"s.spread_sumif(s, \">1\", s)", "#VALUE!", "worksheet SUMIF parameter z is not range"},
        WorksheetCase{"s.spread_sumif(s, \">1\")", "0", nullptr}));

class WorksheetStatistics : public WorksheetScript {
protected:
    WorksheetStatistics() { run("Spread s { maxRows = 6; maxColumns = 3; }\n"); }

    Primitive call(Variant (SpreadWorksheetFunction::*body)(std::vector<Variant>&&), std::vector<Variant> args) {
        return (spread()->*body)(std::move(args)).toPrimitive();
    }
};

std::vector<Variant> numbers(std::initializer_list<double> values) {
    std::vector<Variant> args;
    for (double v : values)
        args.emplace_back(Primitive::Number(v));
    return args;
}

TEST_F(WorksheetStatistics, DeviationsAndTheirResultKinds) {
    ASSERT_NE(spread(), nullptr);
    const Primitive stdev = call(&SpreadWorksheetFunction::spread_STDEV, numbers({2, 4, 4, 4, 5, 5, 7, 9}));
    EXPECT_TRUE(stdev.isNumber());
    EXPECT_NEAR(stdev.toNumber(), 2.1380899352993950, 1e-12);
    EXPECT_NEAR(call(&SpreadWorksheetFunction::spread_VAR, numbers({1, 2, 3, 4})).toNumber(), 5.0 / 3.0, 1e-12);
    EXPECT_NEAR(call(&SpreadWorksheetFunction::spread_STDEV,
                     {Variant(Primitive::Integer(1)), Variant(Primitive::String(u"a")), Variant(Primitive::Integer(3))})
                    .toNumber(),
                std::sqrt(2.0), 1e-12);
    const Primitive sum = call(&SpreadWorksheetFunction::spread_SUM, {Variant(Primitive::Integer(2))});
    EXPECT_TRUE(sum.isNumber());
    const Primitive count = call(&SpreadWorksheetFunction::spread_COUNT, numbers({1, 2}));
    EXPECT_TRUE(count.isInteger());
    EXPECT_EQ(count.toInteger(), 2);
}

TEST_F(WorksheetStatistics, DatesCountAsNumbersByTheirSerial) {
    ASSERT_NE(spread(), nullptr);
    const Variant date(SpreadCell::primitive(string_t(u"2024/1/2"), 2059, false));
    ASSERT_TRUE(date.toPrimitive().isDate());
    EXPECT_EQ(call(&SpreadWorksheetFunction::spread_COUNT,
                   {Variant(Primitive::Integer(1)), Variant(Primitive::String(u"2")), Variant(Primitive::True()), date})
                  .toInteger(),
              2);
    EXPECT_DOUBLE_EQ(call(&SpreadWorksheetFunction::spread_SUM, {date, Variant(Primitive::Integer(1))}).toNumber(),
                     45294);
    EXPECT_DOUBLE_EQ(call(&SpreadWorksheetFunction::spread_MODE, {date, Variant(Primitive::Integer(45293))}).toNumber(),
                     45293);
}

TEST_F(WorksheetStatistics, FiftyArgumentsAreAllSummed) {
    std::vector<Variant> args;
    for (int i = 1; i <= 50; ++i)
        args.emplace_back(Primitive::Integer(i));
    EXPECT_DOUBLE_EQ(call(&SpreadWorksheetFunction::spread_SUM, std::move(args)).toNumber(), 1275);
}

} // namespace
} // namespace jex::test
