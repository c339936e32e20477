// The financial worksheet functions as a script calls them on a sheet: the annuities with and
// without interest, the depreciations over their lives, and the warning line before each
// failure. The values are LibreOffice Calc's, printed to fifteen digits.

#include "worksheet_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class WorksheetFinancial : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(WorksheetFinancial, AnswersOrFailsAfterItsWarning) {
    expectCallNear("var s = new Spread();\n", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetFinancial,
    ::testing::Values(
        WorksheetCase{"s.spread_pmt(0.01, 12, 1000)", "-88.8487886783417", nullptr},
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, 0, 1)", "-123.337690443292", nullptr},
        // Any whole type other than 0 means payments at the start of the period.
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, 500, 2)", "-161.197011855414", nullptr},
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, 0, -1)", "-123.337690443292", nullptr},
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, 0, 0.5)", "-129.504574965457", nullptr},
        // Without interest the amount is spread evenly (the general form would divide by 0).
        WorksheetCase{"s.spread_pmt(0, 12, 1200)", "-100", nullptr},
        WorksheetCase{"s.spread_pmt(0, 12, 1200, 1200, 1)", "-200", nullptr},
        WorksheetCase{"s.spread_pmt(0.01, 0, 1000)", "#NUM!", "worksheet PMT parameter 2 is zero"},
        WorksheetCase{"s.spread_pmt(0.01, null, 1000)", "#NUM!", "worksheet PMT parameter 2 is zero"},
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, 0, \"abc\")", "#VALUE!", "worksheet PMT parameter 5 invalid"},
        WorksheetCase{"s.spread_pmt(0.05, 10, 1000, \"x\", \"abc\")", "#VALUE!", "worksheet PMT parameter 4 invalid"},
        WorksheetCase{"s.spread_pmt(1e300, 10, 1000)", "#NUM!", "worksheet PMT return invalid"},
        // Every leading argument is converted, then the first failing one is named.
        WorksheetCase{"s.spread_pmt(0.01, \"b\", \"c\")", "#VALUE!", "worksheet PMT parameter 2 invalid"},

        WorksheetCase{"s.spread_fv(0.05, 10, -100)", "1257.78925355488", nullptr},
        WorksheetCase{"s.spread_fv(0.05, 10, -100, 0, 1)", "1320.67871623263", nullptr},
        // The type counts by its whole part: 0.5 is 0.
        WorksheetCase{"s.spread_fv(0.05, 10, -100, -1000, 0.5)", "2886.68388033233", nullptr},
        WorksheetCase{"s.spread_fv(0.05, 10, -100, -1000, 1.5)", "2949.57334301007", nullptr},
        WorksheetCase{"s.spread_fv(\"0.05\", \"10\", \"-100\")", "1257.78925355488", nullptr},
        WorksheetCase{"s.spread_fv(0, 10, -100)", "1000", nullptr},
        WorksheetCase{"s.spread_fv(0, 10, -100, -50)", "1050", nullptr},
        WorksheetCase{"s.spread_fv(\"r\", 10, \"p\")", "#VALUE!", "worksheet FV parameter 1 invalid"},
        WorksheetCase{"s.spread_fv(0.05, 1e300, -100)", "#NUM!", "worksheet FV return invalid"},

        WorksheetCase{"s.spread_pv(0.05, 10, -100)", "772.173492918482", nullptr},
        WorksheetCase{"s.spread_pv(0.05, 10, -100, 0, 1)", "810.782167564406", nullptr},
        WorksheetCase{"s.spread_pv(0.05, 10, -100, 200, 1)", "687.999516856254", nullptr},
        WorksheetCase{"s.spread_pv(0, 10, -100)", "1000", nullptr},
        WorksheetCase{"s.spread_pv(0, 0, -100)", "#NUM!", "worksheet PV parameter 2 is zero"},
        // Without interest too, a sum beyond the doubles is no value.
        WorksheetCase{"s.spread_pv(0, 1e308, -1e308)", "#NUM!", "worksheet PV return invalid"},
        WorksheetCase{"s.spread_pv(0.05, 10, -100, 0, \"t\")", "#VALUE!", "worksheet PV parameter 5 invalid"},

        WorksheetCase{"s.spread_nper(0.01, -100, 1000)", "10.5886444594232", nullptr},
        WorksheetCase{"s.spread_nper(0.01, -100, 1000, 0, 1)", "10.4781450851168", nullptr},
        WorksheetCase{"s.spread_nper(0.01, 100, 1000)", "-9.57859403981317", nullptr},
        WorksheetCase{"s.spread_nper(0, -100, 1000)", "10", nullptr},
        WorksheetCase{"s.spread_nper(0.01, 0, 1000)", "#NUM!", "worksheet NPER parameter 2 is zero"},
        WorksheetCase{"s.spread_nper(0, 1e-300, 1e300)", "#NUM!", "worksheet NPER return invalid"},
        // A balance the payments never reach has no count of periods.
        WorksheetCase{"s.spread_nper(0.1, -10, 1000)", "#NUM!", "worksheet NPER return invalid"},

        WorksheetCase{"s.spread_sln(1000, 100, 9)", "100", nullptr},
        WorksheetCase{"s.spread_sln(\"1000\", 100, 9)", "100", nullptr},
        WorksheetCase{"s.spread_sln(1000, 100, 0)", "#DIV/0!", "worksheet SLN parameter 3 is zero"},
        WorksheetCase{"s.spread_sln(1000, 100, null)", "#DIV/0!", "worksheet SLN parameter 3 is zero"},
        WorksheetCase{"s.spread_sln(1000, \"s\", 0)", "#VALUE!", "worksheet SLN parameter 2 invalid"},

        WorksheetCase{"s.spread_syd(1000, 100, 5, 1)", "300", nullptr},
        WorksheetCase{"s.spread_syd(1000, 100, 5, 5)", "60", nullptr},
        WorksheetCase{"s.spread_syd(1000, 100, 5, 2.5)", "210", nullptr},
        WorksheetCase{"s.spread_syd(1000, -1, 5, 1)", "#NUM!", "worksheet SYD parameter 2 is minus"},
        WorksheetCase{"s.spread_syd(1000, 100, 0, 1)", "#NUM!", "worksheet SYD parameter 3 is zero or minus"},
        // Outside the periods of the life there is no charge.
        WorksheetCase{"s.spread_syd(1000, 100, 5, 6)", "#NUM!", "worksheet SYD parameter 4 is unmatch"},
        WorksheetCase{"s.spread_syd(1000, 100, 5, 0)", "#NUM!", "worksheet SYD parameter 4 is unmatch"},
        WorksheetCase{"s.spread_syd(1000, 100, 1e300, 1)", "#NUM!", "worksheet SYD return invalid"},

        WorksheetCase{"s.spread_ddb(2400, 300, 10, 1)", "480", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 10)", "22.1225472000002", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 1, 1.5)", "360", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 2.5)", "343.460041343968", nullptr},
        // A rate of 1 writes everything off in the first period.
        WorksheetCase{"s.spread_ddb(2400, 300, 1, 1)", "2100", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 1, 2)", "0", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 11)", "0", nullptr},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 1, 0)", "#NUM!", "worksheet DDB parameter 5 is unmatch month"},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 1, \"f\")", "#VALUE!", "worksheet DDB parameter 5 invalid"},
        WorksheetCase{"s.spread_ddb(-1, 300, 10, 1)", "#NUM!", "worksheet DDB parameter 1 is minus"},
        WorksheetCase{"s.spread_ddb(2400, -1, 10, 1)", "#NUM!", "worksheet DDB parameter 2 is minus"},
        WorksheetCase{"s.spread_ddb(2400, 300, 0, 1)", "#NUM!", "worksheet DDB parameter 3 is zero or minus"},
        WorksheetCase{"s.spread_ddb(2400, 300, 10, 0)", "#NUM!", "worksheet DDB parameter 4 is zero or minus"},
        WorksheetCase{"s.spread_ddb(2400, 300, 1e-320, 1)", "#NUM!", "worksheet DDB overflow"},

        WorksheetCase{"s.spread_db(1000000, 100000, 6, 1, 7)", "186083.333333333", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 2, 7)", "259639.416666667", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 2.5, 7)", "259639.416666667", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 6)", "46722.5182806209", nullptr},
        // The partial year after the life when the first year was short, none when it was full.
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 7, 7)", "15845.0984738481", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 7)", "0", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 1200, 1000)", "270.670385664697", nullptr},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 8, 7)", "#NUM!", "worksheet DB parameter 4 is not match"},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 0)", "#NUM!", "worksheet DB parameter 4 is not match"},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 1, 13)", "#NUM!", "worksheet DB parameter 5 is not match"},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 1, 0)", "#NUM!", "worksheet DB parameter 5 is not match"},
        WorksheetCase{"s.spread_db(1000000, 100000, 6, 1, \"m\")", "#VALUE!", "worksheet DB parameter 5 invalid"},
        WorksheetCase{"s.spread_db(1000000, 0, 6, 1)", "#NUM!", "worksheet DB parameter 2 is zero"},
        WorksheetCase{"s.spread_db(-1, 100, 6, 1)", "#NUM!", "worksheet DB parameter 1 is minus"},
        WorksheetCase{"s.spread_db(1000, 100, 0, 1)", "#NUM!", "worksheet DB parameter 3 is zero or minus"},
        WorksheetCase{"s.spread_db(0, 100, 6, 2)", "#NUM!", "worksheet DB return invalid"},
        WorksheetCase{"s.spread_db(1e308, 1, 6, 1)", "#NUM!", "worksheet DB return invalid"}));

// DB walks the periods one by one: a life of any length ends at once, because a charge that no
// longer moves the total repeats, and the walk stops there.
TEST_F(WorksheetFinancial, DepreciationOverHugeLivesEndsWithTheWalksValue) {
    const std::vector<std::string> lines =
        run("var s = new Spread();\n"
            "out.report(s.spread_db(1000000, 999000, 1e15, 1e15));\n"
            "out.report(s.spread_db(1000000, 100000, 1e300, 5e299));\n"
            "var late = s.spread_db(1000000, 1e-300, 1000000, 1000000);\n"
            "out.report(late >= 0 && late < 1e-9);\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "true"}));
}

} // namespace
} // namespace jex::test
