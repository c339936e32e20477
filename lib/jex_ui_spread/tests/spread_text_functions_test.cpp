// The text worksheet functions as scripts call them on a sheet: results, the value errors and
// the warning line before each, and byte positions under the Japanese code page 932, where a
// hiragana counts two bytes.

#include "worksheet_script_support.h"

#include <jex/types/codepage.h>

#include <cstdlib>

namespace jex::test {
namespace {

// The code page is chosen once per process, on first use: before any test runs.
const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

class TextFunctions : public WorksheetScript, public ::testing::WithParamInterface<WorksheetCase> {};

TEST_P(TextFunctions, Call) {
    ASSERT_TRUE(kJapanese);
    ASSERT_EQ(ansiCodePage(), 932);
    expectCall("var s = new Spread();\n", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextFunctions,
    ::testing::Values(
        WorksheetCase{"s.spread_char(65)", "\"A\"", nullptr}, WorksheetCase{"s.spread_char(12354)", "\"あ\"", nullptr},
        // The low 16 bits of the code; the fraction is cut off.
        WorksheetCase{"s.spread_char(65536 + 66.9)", "\"B\"", nullptr},
        WorksheetCase{"s.spread_char(0)", "#VALUE!", "worksheet CHAR parameter is zero or minus"},
        WorksheetCase{"s.spread_char(-1)", "#VALUE!", "worksheet CHAR parameter is zero or minus"},
        WorksheetCase{"s.spread_char(\"abc\")", "#VALUE!", "worksheet CHAR parameter invalid"},
        WorksheetCase{"s.spread_code(\"A\")", "65", nullptr}, WorksheetCase{"s.spread_code(\"あい\")", "12354", nullptr},
        WorksheetCase{"s.spread_code(\"\")", "null", "worksheet CODE parameter empty"},
        WorksheetCase{"s.spread_clean(\"a\\u0007b\\tc\\n\")", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_clean(\"éｱ\")", "\"éｱ\"", nullptr},
        WorksheetCase{"s.spread_exact(\"abc\", \"ABC\")", "false", nullptr},
        WorksheetCase{"s.spread_exact(\"abc\", \"abc\")", "true", nullptr},
        WorksheetCase{"s.spread_exact(1, \"1\")", "true", nullptr},
        WorksheetCase{"s.spread_concatenate(\"a\", 1, true)", "\"a1TRUE\"", nullptr},
        WorksheetCase{"s.spread_concat(\"x\", 1.5, \"\", false)", "\"x1.5FALSE\"", nullptr},
        // A date joins as its serial number: 2024-01-05 is serial 45296.
        WorksheetCase{"s.spread_concatenate(new Date(2024, 0, 5))", "\"45296\"", nullptr},
        WorksheetCase{"s.spread_lower(\"ÀB\")", "\"àb\"", nullptr}, WorksheetCase{"s.spread_upper(\"àb\")", "\"ÀB\"", nullptr},
        WorksheetCase{"s.spread_upper(true)", "\"TRUE\"", nullptr},
        WorksheetCase{"s.spread_proper(\"hello wORLD 2nd\")", "\"Hello World 2Nd\"", nullptr},
        WorksheetCase{"s.spread_proper(\"ÉCOLE\")", "\"École\"", nullptr},
        WorksheetCase{"s.spread_proper(\"o'neil-smith\")", "\"O'Neil-Smith\"", nullptr},
        WorksheetCase{"s.spread_trim(\"  a \\t b\\u3000\")", "\"a b\"", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Positions, TextFunctions,
    ::testing::Values(
        WorksheetCase{"s.spread_find(\"b\", \"abcb\")", "2", nullptr},
        WorksheetCase{"s.spread_find(\"b\", \"abcb\", 3)", "4", nullptr},
        WorksheetCase{"s.spread_find(\"B\", \"abc\")", "#VALUE!", "worksheet FIND return npos"},
        WorksheetCase{"s.spread_find(\"\", \"abc\")", "1", nullptr}, WorksheetCase{"s.spread_find(\"\", \"abc\", 4)", "4", nullptr},
        WorksheetCase{"s.spread_find(\"\", \"abc\", 5)", "#VALUE!", "worksheet FIND return npos"},
        WorksheetCase{"s.spread_find(\"c\", \"abc\", 1e10)", "#VALUE!", "worksheet FIND return npos"},
        WorksheetCase{"s.spread_find(\"b\", \"abc\", 0)", "#VALUE!", "worksheet FIND parameter z is less than 1"},
        WorksheetCase{"s.spread_find(\"b\", \"abc\", \"x\")", "#VALUE!", "worksheet FIND parameter z invalid"},
        // Beyond the 64-bit range a number is invalid, not a negative start.
        WorksheetCase{"s.spread_find(\"b\", \"abc\", 1e30)", "#VALUE!", "worksheet FIND parameter z invalid"},
        WorksheetCase{"s.spread_findb(\"い\", \"aあい\")", "4", nullptr},
        WorksheetCase{"s.spread_findb(\"い\", \"aあい\", 3)", "4", nullptr},
        WorksheetCase{"s.spread_findb(\"あ\", \"aあい\", 3)", "#VALUE!", "worksheet FINDB return npos"},
        WorksheetCase{"s.spread_findb(\"\", \"abc\")", "#VALUE!", "worksheet FINDB return npos"},
        WorksheetCase{"s.spread_findb(\"a\", \"abc\", 0)", "#VALUE!", "worksheet FINDB parameter z less than 1"},
        WorksheetCase{"s.spread_findb(\"a\", \"abc\", \"?\")", "#VALUE!", "worksheet FINDB parameter z invalid"},
        WorksheetCase{"s.spread_len(\"aあ\")", "2", nullptr}, WorksheetCase{"s.spread_lenb(\"aあ\")", "3", nullptr},
        // LEN counts the script's text of a value: a date's date and time, a boolean's word.
        WorksheetCase{"s.spread_len(new Date(2024, 0, 5))", "19", nullptr}, WorksheetCase{"s.spread_len(true)", "4", nullptr},
        WorksheetCase{"s.spread_len(\"a\\uD83D\\uDE00\")", "3", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Cuts, TextFunctions,
    ::testing::Values(
        WorksheetCase{"s.spread_left(\"abc\")", "\"a\"", nullptr}, WorksheetCase{"s.spread_left(\"abc\", 0)", "\"\"", nullptr},
        WorksheetCase{"s.spread_left(\"abc\", 5)", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_left(\"abc\", -1)", "#VALUE!", "worksheet LEFT parameter y is less than 1"},
        WorksheetCase{"s.spread_left(\"abc\", \"y\")", "#VALUE!", "worksheet LEFT parameter y invalid"},
        // LEFT and RIGHT count a surrogate pair as one.
        WorksheetCase{"s.spread_left(\"\\uD83D\\uDE00b\", 1)", "\"\xF0\x9F\x98\x80\"", nullptr},
        WorksheetCase{"s.spread_right(\"abc\")", "\"c\"", nullptr}, WorksheetCase{"s.spread_right(\"abc\", 5)", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_right(\"abc\", 1e20)", "#VALUE!", "worksheet RIGHT parameter y invalid"},
        WorksheetCase{"s.spread_right(\"abc\", -1)", "#VALUE!", "worksheet RIGHT parameter y is minus"},
        WorksheetCase{"s.spread_leftb(\"あい\", 3)", "\"あ \"", nullptr}, WorksheetCase{"s.spread_leftb(\"あい\")", "\" \"", nullptr},
        WorksheetCase{"s.spread_leftb(\"あい\", -1)", "#VALUE!", "worksheet LEFTB parameter y is less than 1"},
        WorksheetCase{"s.spread_rightb(\"あい\", 3)", "\" い\"", nullptr},
        WorksheetCase{"s.spread_rightb(\"あい\", 9)", "\"あい\"", nullptr},
        WorksheetCase{"s.spread_rightb(\"あい\", -2)", "#VALUE!", "worksheet RIGHTB parameter y is minus"},
        WorksheetCase{"s.spread_mid(\"abcde\", 2, 3)", "\"bcd\"", nullptr},
        WorksheetCase{"s.spread_mid(\"abcde\", 4, 9)", "\"de\"", nullptr},
        WorksheetCase{"s.spread_mid(\"abc\", 5, 1)", "\"\"", nullptr},
        WorksheetCase{"s.spread_mid(\"abc\", 0, 1)", "#VALUE!", "worksheet MID parameter y is zero or minus"},
        WorksheetCase{"s.spread_mid(\"abc\", 1, -1)", "#VALUE!", "worksheet MID parameter z is minus"},
        // Both numbers are read before either is tested: an unreadable count wins over a start of 0.
        WorksheetCase{"s.spread_mid(\"abc\", 0, \"z\")", "#VALUE!", "worksheet MID parameter z invalid"},
        WorksheetCase{"s.spread_mid(\"abc\", \"y\", -1)", "#VALUE!", "worksheet MID parameter y invalid"},
        WorksheetCase{"s.spread_midb(\"あいう\", 3, 2)", "\"い\"", nullptr},
        WorksheetCase{"s.spread_midb(\"あいう\", 2, 3)", "\" い\"", nullptr},
        WorksheetCase{"s.spread_midb(\"あいう\", 2, 2)", "\"  \"", nullptr},
        WorksheetCase{"s.spread_midb(\"あいう\", 1, 0)", "\"\"", nullptr},
        WorksheetCase{"s.spread_midb(\"あいう\", 0, 1)", "#VALUE!", "worksheet MIDB parameter y is zero or minus"},
        WorksheetCase{"s.spread_midb(\"あいう\", 1, -1)", "#VALUE!", "worksheet MIDB parameter z is minus"}));

INSTANTIATE_TEST_SUITE_P(
    Replacements, TextFunctions,
    ::testing::Values(
        WorksheetCase{"s.spread_replace(\"abcdef\", 2, 3, \"X\")", "\"aXef\"", nullptr},
        WorksheetCase{"s.spread_replace(\"abc\", 2, 9, \"X\")", "\"aX\"", nullptr},
        WorksheetCase{"s.spread_replace(\"abc\", 4, 0, \"X\")", "\"abcX\"", nullptr},
        WorksheetCase{"s.spread_replace(\"abc\", 9, 1, \"X\")", "\"abc\"", nullptr},
        // The start is tested before the count: a start of 0 wins over an unreadable count.
        WorksheetCase{"s.spread_replace(\"abc\", 0, \"z\", \"X\")", "#VALUE!", "worksheet REPLACE parameter y is zero or minus"},
        WorksheetCase{"s.spread_replace(\"abc\", 1, \"z\", \"X\")", "#VALUE!", "worksheet REPLACE parameter z invalid"},
        WorksheetCase{"s.spread_replace(\"abc\", 1, -1, \"X\")", "#VALUE!", "worksheet REPLACE parameter z is minus"},
        WorksheetCase{"s.spread_replace(\"abc\", \"y\", 1, \"X\")", "#VALUE!", "worksheet REPLACE parameter y invalid"},
        WorksheetCase{"s.spread_replaceb(\"あいう\", 3, 2, \"X\")", "\"あXう\"", nullptr},
        WorksheetCase{"s.spread_replaceb(\"あいう\", 2, 2, \"X\")", "\" X う\"", nullptr},
        WorksheetCase{"s.spread_replaceb(\"abc\", 0, 1, \"X\")", "#VALUE!", "worksheet REPLACEB parameter y is zero or minus"},
        WorksheetCase{"s.spread_replaceb(\"abc\", 1, -1, \"X\")", "#VALUE!", "worksheet REPLACEB parameter z is minus"},
        WorksheetCase{"s.spread_rept(\"ab\", 3)", "\"ababab\"", nullptr}, WorksheetCase{"s.spread_rept(\"ab\", 0)", "\"\"", nullptr},
        WorksheetCase{"s.spread_rept(\"ab\", -1)", "#VALUE!", "worksheet REPT parameter y is minus"},
        WorksheetCase{"s.spread_rept(\"ab\", \"y\")", "#VALUE!", "worksheet REPT parameter y invalid"},
        WorksheetCase{"s.spread_len(s.spread_rept(\"a\", 32767))", "32767", nullptr},
        // A result longer than a cell holds is refused before it is built.
        WorksheetCase{"s.spread_rept(\"ab\", 16384)", "#VALUE!", "worksheet REPT return too long"},
        WorksheetCase{"s.spread_rept(\"a\", 9e18)", "#VALUE!", "worksheet REPT return too long"},
        WorksheetCase{"s.spread_rept(\"\", 9e18)", "\"\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"aaaa\", \"a\", \"bbb\", 2)", "\"abbbaa\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"aaaa\", \"a\", \"bbb\")", "\"bbbbbbbbbbbb\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"aaa\", \"aa\", \"b\")", "\"ba\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"a-b-c\", \"-\", \"\")", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"abc\", \"x\", \"y\", 1)", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"abab\", \"b\", \"y\", 3)", "\"abab\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"abc\", \"\", \"y\")", "\"abc\"", nullptr},
        WorksheetCase{"s.spread_substitute(\"abc\", \"b\", \"y\", 0)", "#VALUE!",
                 "worksheet SUBSTITUTE parameter z is zero or minus"},
        WorksheetCase{"s.spread_substitute(\"abc\", \"b\", \"y\", \"n\")", "#VALUE!",
                 "worksheet SUBSTITUTE parameter z invalid"},
        WorksheetCase{"s.spread_substitute(s.spread_rept(\"a\", 200), \"a\", s.spread_rept(\"b\", 200))", "#VALUE!",
                 "worksheet SUBSTITUTE return too long"}));

} // namespace
} // namespace jex::test
