// The math and trigonometric worksheet functions as a script calls them on a sheet: their
// results, the warning line before each worksheet error, the error that ends the call, and the
// random numbers.

#include "worksheet_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class WorksheetMath : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(WorksheetMath, AnswersOrFailsAfterItsWarning) {
    expectCall("var s = new Spread();\n", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetMath,
    ::testing::Values(
        // Conversions: a boolean, an empty value and number text count; other text does not.
        WorksheetCase{"s.spread_abs(true)", "1", nullptr}, WorksheetCase{"s.spread_abs(null)", "0", nullptr},
        WorksheetCase{"s.spread_abs(\"-3\")", "3", nullptr},
        WorksheetCase{"s.spread_abs(\"abc\")", "#VALUE!", "worksheet ABS parameter invalid"},
        WorksheetCase{"s.spread_acos(2)", "#NUM!", "worksheet ACOS return invalid"},
        WorksheetCase{"s.spread_ln(0)", "#NUM!", "worksheet LN return invalid"},
        WorksheetCase{"s.spread_atanh(1)", "#NUM!", "worksheet ATANH return invalid"},
        WorksheetCase{"s.spread_cosh(1000)", "#NUM!", "worksheet COSH return invalid"},
        WorksheetCase{"s.spread_exp(\"x\")", "#VALUE!", "worksheet EXP parameter invalid"},
        WorksheetCase{"s.spread_int(-2.5)", "-3", nullptr}, WorksheetCase{"s.spread_degrees(s.spread_pi())", "180", nullptr},
        WorksheetCase{"s.spread_radians(180) == s.spread_pi()", "true", nullptr},
        WorksheetCase{"s.spread_log10(1000)", "3", nullptr}, WorksheetCase{"s.spread_pi() == 3.141592653589793", "true", nullptr},
        WorksheetCase{"s.spread_sqrt(16)", "4", nullptr},
        WorksheetCase{"s.spread_sqrt(-1)", "#NUM!", "worksheet SQRT parameter is minus"},
        // ATAN2 takes the horizontal coordinate first.
        WorksheetCase{"s.spread_atan2(1, 1) * 4 == s.spread_pi()", "true", nullptr},
        WorksheetCase{"s.spread_atan2(-1, 0) == s.spread_pi()", "true", nullptr},
        WorksheetCase{"s.spread_atan2(0, 1) * 2 == s.spread_pi()", "true", nullptr},
        WorksheetCase{"s.spread_atan2(0, 0)", "#DIV/0!", "worksheet ATAN2 parameter is zero"},
        // Both fail: only the first argument's warning.
        WorksheetCase{"s.spread_atan2(\"a\", \"b\")", "#VALUE!", "worksheet ATAN2 parameter x invalid"},
        WorksheetCase{"s.spread_atan2(1, \"b\")", "#VALUE!", "worksheet ATAN2 parameter y invalid"},
        WorksheetCase{"s.spread_log(100)", "2", nullptr}, WorksheetCase{"s.spread_log(8, 2)", "3", nullptr},
        WorksheetCase{"s.spread_log(-1)", "#NUM!", "worksheet LOG parameter x invalid"},
        WorksheetCase{"s.spread_log(\"a\")", "#VALUE!", "worksheet LOG parameter x invalid"},
        WorksheetCase{"s.spread_log(10, \"a\")", "#VALUE!", "worksheet LOG parameter y invalid"},
        WorksheetCase{"s.spread_log(10, 0)", "#NUM!", "worksheet LOG parameter is zero or minus"},
        WorksheetCase{"s.spread_log(10, 1)", "#NUM!", "worksheet LOG return invalid"},
        WorksheetCase{"s.spread_log(0)", "#NUM!", "worksheet LOG return invalid"},
        WorksheetCase{"s.spread_power(0, 0)", "#NUM!", "worksheet POWER parameter x,y is zero"},
        WorksheetCase{"s.spread_power(0, -1)", "#NUM!", "worksheet POWER return invalid"},
        WorksheetCase{"s.spread_power(-8, 0.5)", "#NUM!", "worksheet POWER return invalid"},
        WorksheetCase{"s.spread_power(2, 0.5) == s.spread_sqrt(2)", "true", nullptr},
        WorksheetCase{"s.spread_power(\"x\", 2)", "#VALUE!", "worksheet POWER parameter x invalid"},
        // MOD answers with the divisor's sign.
        WorksheetCase{"s.spread_mod(5, 3)", "2", nullptr}, WorksheetCase{"s.spread_mod(-5, 3)", "1", nullptr},
        WorksheetCase{"s.spread_mod(5, -3)", "-1", nullptr}, WorksheetCase{"s.spread_mod(-6, 3)", "0", nullptr},
        WorksheetCase{"s.spread_mod(6, -3)", "0", nullptr}, WorksheetCase{"s.spread_mod(0, -3)", "0", nullptr},
        WorksheetCase{"s.spread_mod(5.5, 2)", "1.5", nullptr},
        WorksheetCase{"s.spread_mod(5, 0)", "#DIV/0!", "worksheet MOD parameter is zero"},
        WorksheetCase{"s.spread_mod(5, \"z\")", "#VALUE!", "worksheet MOD parameter y invalid"},
        WorksheetCase{"s.spread_even(1.5)", "2", nullptr}, WorksheetCase{"s.spread_even(3)", "4", nullptr},
        WorksheetCase{"s.spread_even(-1)", "-2", nullptr}, WorksheetCase{"s.spread_even(0)", "0", nullptr},
        WorksheetCase{"s.spread_odd(0)", "1", nullptr}, WorksheetCase{"s.spread_odd(2)", "3", nullptr},
        WorksheetCase{"s.spread_odd(-1.5)", "-3", nullptr},
        // Beyond the 64-bit range the number is even, and its own answer, as in Calc.
        WorksheetCase{"s.spread_even(1e19)", "10000000000000000000", nullptr},
        WorksheetCase{"s.spread_odd(-1e20)", "-100000000000000000000", nullptr},
        WorksheetCase{"s.spread_sign(-0.0)", "0", nullptr}, WorksheetCase{"s.spread_sign(-7)", "-1", nullptr},
        WorksheetCase{"s.spread_sign(\"2\")", "1", nullptr},
        WorksheetCase{"s.spread_sign(\"s\")", "#VALUE!", "worksheet SIGN parameter invalid"},
        WorksheetCase{"s.spread_fact(0)", "1", nullptr}, WorksheetCase{"s.spread_fact(5.9)", "120", nullptr},
        WorksheetCase{"s.spread_fact(170) > 7.2574e306 && s.spread_fact(170) < 7.2575e306", "true", nullptr},
        WorksheetCase{"s.spread_fact(171)", "#NUM!", "worksheet FACT overflow"},
        WorksheetCase{"s.spread_fact(1e18)", "#NUM!", "worksheet FACT overflow"},
        WorksheetCase{"s.spread_fact(-1)", "#NUM!", "worksheet FACT parameter is minus"},
        WorksheetCase{"s.spread_combin(5, 2)", "10", nullptr}, WorksheetCase{"s.spread_combin(5.9, 2.7)", "10", nullptr},
        WorksheetCase{"s.spread_combin(0, 0)", "1", nullptr}, WorksheetCase{"s.spread_combin(10, 5)", "252", nullptr},
        WorksheetCase{"s.spread_combin(60, 30) == 118264581564861424", "true", nullptr},
        WorksheetCase{"s.spread_combin(2, 3)", "#NUM!", "worksheet COMBIN x,y unmatch"},
        WorksheetCase{"s.spread_combin(-1, 3)", "#NUM!", "worksheet COMBIN parameter x is minus"},
        WorksheetCase{"s.spread_combin(3, -1)", "#NUM!", "worksheet COMBIN parameter y is minus"},
        WorksheetCase{"s.spread_combin(1030, 515)", "#NUM!", "worksheet COMBIN overflow"},
        WorksheetCase{"s.spread_combin(9e18, 4e18)", "#NUM!", "worksheet COMBIN overflow"},
        WorksheetCase{"s.spread_permut(5, 2)", "20", nullptr}, WorksheetCase{"s.spread_permut(5, 0)", "1", nullptr},
        WorksheetCase{"s.spread_permut(2, 3)", "#NUM!", "worksheet PERMUT parameter x,y unmatch"},
        WorksheetCase{"s.spread_permut(-2, 3)", "#NUM!", "worksheet PERMUT parameter x is minus"},
        WorksheetCase{"s.spread_permut(200, 200)", "#NUM!", "worksheet PERMUT overflow"},
        WorksheetCase{"s.spread_permut(9223372036854775807, 1)", "9223372036854776000", nullptr},
        // A negative count is outside the domain even where its whole part toward zero is 0.
        WorksheetCase{"s.spread_fact(-0.5)", "#NUM!", "worksheet FACT parameter is minus"},
        WorksheetCase{"s.spread_combin(-0.5, 0)", "#NUM!", "worksheet COMBIN parameter x is minus"},
        WorksheetCase{"s.spread_combin(0, -0.5)", "#NUM!", "worksheet COMBIN parameter y is minus"},
        WorksheetCase{"s.spread_permut(-0.5, 0)", "#NUM!", "worksheet PERMUT parameter x is minus"},
        WorksheetCase{"s.spread_permut(3, -0.5)", "#NUM!", "worksheet PERMUT parameter y is minus"},
        // A count past the 64-bit integers is none either, never the 1 of an empty product.
        WorksheetCase{"s.spread_fact(1e300)", "#NUM!", "worksheet FACT overflow"},
        WorksheetCase{"s.spread_combin(4, 1e300)", "#NUM!", "worksheet COMBIN parameter y too large"},
        WorksheetCase{"s.spread_combin(1e300, 1)", "#NUM!", "worksheet COMBIN parameter x too large"},
        WorksheetCase{"s.spread_permut(9.3e18, 1)", "#NUM!", "worksheet PERMUT parameter x too large"},
        WorksheetCase{"s.spread_permut(4, 1e300)", "#NUM!", "worksheet PERMUT parameter y too large"},
        // Both arguments are read as numbers before either is refused, as in Calc.
        WorksheetCase{"s.spread_combin(-0.001, \"q\")", "#VALUE!", "worksheet COMBIN parameter y invalid"},
        // Halves go away from zero; a scaled value counts as the decimal written, though 1.005 × 100
        // is just below 100.5 and 2.675 × 100 just below 267.5 in double precision.
        WorksheetCase{"s.spread_round(2.5, 0)", "3", nullptr}, WorksheetCase{"s.spread_round(-2.5, 0)", "-3", nullptr},
        WorksheetCase{"s.spread_round(1234, -2)", "1200", nullptr}, WorksheetCase{"s.spread_round(1.005, 2)", "1.01", nullptr},
        WorksheetCase{"s.spread_round(-1.005, 2)", "-1.01", nullptr},
        WorksheetCase{"s.spread_round(2.675, 2)", "2.68", nullptr}, WorksheetCase{"s.spread_round(1.15, 1)", "1.2", nullptr},
        WorksheetCase{"s.spread_round(-1250, -2)", "-1300", nullptr},
        WorksheetCase{"s.spread_round(2.345, 1.9)", "2.3", nullptr},
        WorksheetCase{"s.spread_round(\"q\", 1)", "#VALUE!", "worksheet ROUND parameter x invalid"},
        WorksheetCase{"s.spread_round(1, \"q\")", "#VALUE!", "worksheet ROUND parameter y invalid"},
        WorksheetCase{"s.spread_round(1e300, 10)", "#NUM!", "worksheet ROUND return invalid"},
        // A number past 2^53 has no digit left to round (Calc gives it back too).
        WorksheetCase{"s.spread_round(1e20, 0)", "100000000000000000000", nullptr},
        WorksheetCase{"s.spread_round(-3, 42)", "-3", nullptr},
        WorksheetCase{"s.spread_round(5, -400)", "#NUM!", "worksheet ROUND return invalid"},
        WorksheetCase{"s.spread_round(5, 1e300)", "#NUM!", "worksheet ROUND return invalid"},
        // Any remainder at the rounding place moves the value away from zero; a value already on
        // a step stays, though 1.1 × 10 is slightly above 11 and 0.1 + 0.2 slightly above 0.3.
        WorksheetCase{"s.spread_roundup(3.2, 0)", "4", nullptr}, WorksheetCase{"s.spread_roundup(-1.05, 1)", "-1.1", nullptr},
        WorksheetCase{"s.spread_roundup(1.001, 1)", "1.1", nullptr}, WorksheetCase{"s.spread_roundup(1.01, 1)", "1.1", nullptr},
        WorksheetCase{"s.spread_roundup(-1.001, 1)", "-1.1", nullptr},
        WorksheetCase{"s.spread_roundup(2.0001, 0)", "3", nullptr}, WorksheetCase{"s.spread_roundup(-2.0001, 0)", "-3", nullptr},
        WorksheetCase{"s.spread_roundup(1201, -2)", "1300", nullptr}, WorksheetCase{"s.spread_roundup(-1201, -2)", "-1300", nullptr},
        WorksheetCase{"s.spread_roundup(1e-20, 0)", "1", nullptr},
        WorksheetCase{"s.spread_roundup(1.1, 1)", "1.1", nullptr}, WorksheetCase{"s.spread_roundup(0.1 + 0.2, 1)", "0.3", nullptr},
        WorksheetCase{"s.spread_roundup(1200, -2)", "1200", nullptr}, WorksheetCase{"s.spread_roundup(-2.5, 1)", "-2.5", nullptr},
        WorksheetCase{"s.spread_roundup(0, 2)", "0", nullptr},
        WorksheetCase{"s.spread_roundup(-1e19, 0)", "-10000000000000000000", nullptr},
        // Toward zero, the decimal written kept whole: 0.29 × 100 is just below 29.
        WorksheetCase{"s.spread_rounddown(-1.99, 0)", "-1", nullptr},
        WorksheetCase{"s.spread_rounddown(1.99, \"1\")", "1.9", nullptr},
        WorksheetCase{"s.spread_rounddown(0.29, 2)", "0.29", nullptr}, WorksheetCase{"s.spread_rounddown(-0.29, 2)", "-0.29", nullptr},
        WorksheetCase{"s.spread_rounddown(1299, -2)", "1200", nullptr}, WorksheetCase{"s.spread_trunc(4.35, 2)", "4.35", nullptr},
        WorksheetCase{"s.spread_trunc(8.9)", "8", nullptr}, WorksheetCase{"s.spread_trunc(-8.9)", "-8", nullptr},
        WorksheetCase{"s.spread_trunc(3.14159, 2)", "3.14", nullptr},
        WorksheetCase{"s.spread_trunc(\"t\")", "#VALUE!", "worksheet ROUNDDOWN parameter x invalid"},
        WorksheetCase{"s.spread_trunc(9.3e18)", "9300000000000000000", nullptr},
        WorksheetCase{"s.spread_ceiling(1e20, 0.5)", "100000000000000000000", nullptr},
        WorksheetCase{"s.spread_ceiling(2.5, 1)", "3", nullptr}, WorksheetCase{"s.spread_ceiling(-2.5, 1)", "-2", nullptr},
        WorksheetCase{"s.spread_ceiling(-2.5, -1)", "-3", nullptr}, WorksheetCase{"s.spread_ceiling(4.42, 0.05)", "4.45", nullptr},
        // 4.4 × 100 lies just above 440: still a whole multiple of 0.05.
        WorksheetCase{"s.spread_ceiling(4.4, 0.05)", "4.4", nullptr}, WorksheetCase{"s.spread_floor(0.3, 0.1)", "0.3", nullptr},
        WorksheetCase{"s.spread_ceiling(4.4000001, 0.05)", "4.45", nullptr}, WorksheetCase{"s.spread_ceiling(5, 0)", "0", nullptr},
        WorksheetCase{"s.spread_ceiling(2.5, -1)", "#NUM!", "worksheet CEILING parameter is diferent sign"},
        WorksheetCase{"s.spread_ceiling(\"c\", 1)", "#VALUE!", "worksheet CEILING parameter x invalid"},
        WorksheetCase{"s.spread_ceiling(1e300, 1e-300)", "#NUM!", "worksheet CEILING return invalid"},
        WorksheetCase{"s.spread_ceiling(1, \"0.00000000000000000001\")", "#NUM!",
                 "worksheet CEILING parameter y return invalid"},
        WorksheetCase{"s.spread_floor(2.5, 1)", "2", nullptr}, WorksheetCase{"s.spread_floor(-2.5, 1)", "-3", nullptr},
        WorksheetCase{"s.spread_floor(-2.5, -1)", "-2", nullptr}, WorksheetCase{"s.spread_floor(-3, 1)", "-3", nullptr},
        WorksheetCase{"s.spread_floor(-0.5, 0.5)", "-0.5", nullptr}, WorksheetCase{"s.spread_floor(1.58, 0.1)", "1.5", nullptr},
        WorksheetCase{"s.spread_floor(2.5, -1)", "#NUM!", "worksheet FLOOR parameter is diferent sign"},
        WorksheetCase{"s.spread_floor(1, \"y\")", "#VALUE!", "worksheet FLOOR parameter y invalid"},
        WorksheetCase{"s.spread_floor(1e300, 1e-300)", "#NUM!", "worksheet FLOOR overflow"},
        // EVEN, ODD and SIGN answer integers, which keep every digit; the others floating numbers.
        WorksheetCase{"s.spread_even(4611686018427387904), s.spread_odd(-4611686018427387904)",
                 "4611686018427387904 -4611686018427387905", nullptr},
        WorksheetCase{"s.spread_sign(-3) * 4611686018427387905, s.spread_abs(-1) * 4611686018427387905",
                 "-4611686018427387905 4611686018427387904", nullptr}));


// RAND draws k / 32767 for whole k from 0 to 32767: every draw lies in 0 to 1 on that grid, and
// the draws spread over the range rather than repeating one value.
TEST_F(WorksheetScript, RandDrawsWholeStepsOfTheUnitRange) {
    const std::vector<std::string> reported = run(
        "var s = new Spread(); var offGrid = 0; var outside = 0; var low = 0; var high = 0;\n"
        "var seen = {}; var distinct = 0;\n"
        "for (var i = 0; i < 2000; i++) {\n"
        "  var k = s.spread_rand() * 32767;\n"
        "  if (k < 0 || k > 32767) outside++;\n"
        "  if (s.spread_round(k, 0) != k) offGrid++;\n"
        "  if (k < 16384) low++; else high++;\n"
        "  if (!seen[\"k\" + k]) { seen[\"k\" + k] = true; distinct++; }\n"
        "}\n"
        "out.report(outside, offGrid, low > 800, high > 800, distinct > 1900);\n");
    EXPECT_EQ(reported, std::vector<std::string>{"0 0 true true true"});
}

} // namespace
} // namespace jex::test
