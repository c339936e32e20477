// The text worksheet functions as scripts call them on a sheet: results, the value errors and
// the warning line before each, and byte positions under the Japanese code page 932, where a
// hiragana counts two bytes.

#include "ui_script_support.h"
#include "support/log_capture.h"

#include <jex/types/codepage.h>

#include <cstdlib>

namespace jex::test {
namespace {

// The code page is chosen once per process, on first use: before any test runs.
const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

const char* const kValueError = "! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#VALUE!)";

struct TextCase {
    const char* call;     // a call of the sheet's hidden method, as a script writes it
    const char* reported; // what out.report shows, or the value error that ends the script
    const char* warning;  // the warning line written before the error, or none
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.call;
}

class TextFunctions : public UiScript, public ::testing::WithParamInterface<TextCase> {
protected:
    TextFunctions() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(TextFunctions, Call) {
    ASSERT_TRUE(kJapanese);
    ASSERT_EQ(ansiCodePage(), 932);
    const TextCase& c = GetParam();
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    const std::vector<std::string> lines = run(std::string("var s = new Spread(); out.report(s.") + c.call + ");\n");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<QString> warnings = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("worksheet "));
    EXPECT_EQ(lines[0], c.reported);
    if (c.warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].endsWith(QString::fromUtf8(c.warning))) << warnings[0].toStdString();
    } else {
        EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextFunctions,
    ::testing::Values(
        TextCase{"spread_char(65)", "\"A\"", nullptr}, TextCase{"spread_char(12354)", "\"あ\"", nullptr},
        // The low 16 bits of the code; the fraction is cut off.
        TextCase{"spread_char(65536 + 66.9)", "\"B\"", nullptr},
        TextCase{"spread_char(0)", kValueError, "worksheet CHAR parameter is zero or minus"},
        TextCase{"spread_char(-1)", kValueError, "worksheet CHAR parameter is zero or minus"},
        TextCase{"spread_char(\"abc\")", kValueError, "worksheet CHAR parameter invalid"},
        TextCase{"spread_code(\"A\")", "65", nullptr}, TextCase{"spread_code(\"あい\")", "12354", nullptr},
        TextCase{"spread_code(\"\")", "null", "worksheet CODE parameter empty"},
        TextCase{"spread_clean(\"a\\u0007b\\tc\\n\")", "\"abc\"", nullptr},
        TextCase{"spread_clean(\"éｱ\")", "\"éｱ\"", nullptr},
        TextCase{"spread_exact(\"abc\", \"ABC\")", "false", nullptr},
        TextCase{"spread_exact(\"abc\", \"abc\")", "true", nullptr},
        TextCase{"spread_exact(1, \"1\")", "true", nullptr},
        TextCase{"spread_concatenate(\"a\", 1, true)", "\"a1TRUE\"", nullptr},
        TextCase{"spread_concat(\"x\", 1.5, \"\", false)", "\"x1.5FALSE\"", nullptr},
        // A date joins as its serial number: 2024-01-05 is serial 45296.
        TextCase{"spread_concatenate(new Date(2024, 0, 5))", "\"45296\"", nullptr},
        TextCase{"spread_lower(\"ÀB\")", "\"àb\"", nullptr}, TextCase{"spread_upper(\"àb\")", "\"ÀB\"", nullptr},
        TextCase{"spread_upper(true)", "\"TRUE\"", nullptr},
        TextCase{"spread_proper(\"hello wORLD 2nd\")", "\"Hello World 2Nd\"", nullptr},
        TextCase{"spread_proper(\"ÉCOLE\")", "\"École\"", nullptr},
        TextCase{"spread_proper(\"o'neil-smith\")", "\"O'Neil-Smith\"", nullptr},
        TextCase{"spread_trim(\"  a \\t b\\u3000\")", "\"a b\"", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Positions, TextFunctions,
    ::testing::Values(
        TextCase{"spread_find(\"b\", \"abcb\")", "2", nullptr},
        TextCase{"spread_find(\"b\", \"abcb\", 3)", "4", nullptr},
        TextCase{"spread_find(\"B\", \"abc\")", kValueError, "worksheet FIND return npos"},
        TextCase{"spread_find(\"\", \"abc\")", "1", nullptr}, TextCase{"spread_find(\"\", \"abc\", 4)", "4", nullptr},
        TextCase{"spread_find(\"\", \"abc\", 5)", kValueError, "worksheet FIND return npos"},
        TextCase{"spread_find(\"c\", \"abc\", 1e10)", kValueError, "worksheet FIND return npos"},
        TextCase{"spread_find(\"b\", \"abc\", 0)", kValueError, "worksheet FIND parameter z is less than 1"},
        TextCase{"spread_find(\"b\", \"abc\", \"x\")", kValueError, "worksheet FIND parameter z invalid"},
        // Beyond the 64-bit range a number is invalid, not a negative start.
        TextCase{"spread_find(\"b\", \"abc\", 1e30)", kValueError, "worksheet FIND parameter z invalid"},
        TextCase{"spread_findb(\"い\", \"aあい\")", "4", nullptr},
        TextCase{"spread_findb(\"い\", \"aあい\", 3)", "4", nullptr},
        TextCase{"spread_findb(\"あ\", \"aあい\", 3)", kValueError, "worksheet FINDB return npos"},
        TextCase{"spread_findb(\"\", \"abc\")", kValueError, "worksheet FINDB return npos"},
        TextCase{"spread_findb(\"a\", \"abc\", 0)", kValueError, "worksheet FINDB parameter z less than 1"},
        TextCase{"spread_findb(\"a\", \"abc\", \"?\")", kValueError, "worksheet FINDB parameter z invalid"},
        TextCase{"spread_len(\"aあ\")", "2", nullptr}, TextCase{"spread_lenb(\"aあ\")", "3", nullptr},
        // LEN counts the script's text of a value: a date's date and time, a boolean's word.
        TextCase{"spread_len(new Date(2024, 0, 5))", "19", nullptr}, TextCase{"spread_len(true)", "4", nullptr},
        TextCase{"spread_len(\"a\\uD83D\\uDE00\")", "3", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Cuts, TextFunctions,
    ::testing::Values(
        TextCase{"spread_left(\"abc\")", "\"a\"", nullptr}, TextCase{"spread_left(\"abc\", 0)", "\"\"", nullptr},
        TextCase{"spread_left(\"abc\", 5)", "\"abc\"", nullptr},
        TextCase{"spread_left(\"abc\", -1)", kValueError, "worksheet LEFT parameter y is less than 1"},
        TextCase{"spread_left(\"abc\", \"y\")", kValueError, "worksheet LEFT parameter y invalid"},
        // LEFT and RIGHT count a surrogate pair as one.
        TextCase{"spread_left(\"\\uD83D\\uDE00b\", 1)", "\"\xF0\x9F\x98\x80\"", nullptr},
        TextCase{"spread_right(\"abc\")", "\"c\"", nullptr}, TextCase{"spread_right(\"abc\", 5)", "\"abc\"", nullptr},
        TextCase{"spread_right(\"abc\", 1e20)", kValueError, "worksheet RIGHT parameter y invalid"},
        TextCase{"spread_right(\"abc\", -1)", kValueError, "worksheet RIGHT parameter y is minus"},
        TextCase{"spread_leftb(\"あい\", 3)", "\"あ \"", nullptr}, TextCase{"spread_leftb(\"あい\")", "\" \"", nullptr},
        TextCase{"spread_leftb(\"あい\", -1)", kValueError, "worksheet LEFTB parameter y is less than 1"},
        TextCase{"spread_rightb(\"あい\", 3)", "\" い\"", nullptr},
        TextCase{"spread_rightb(\"あい\", 9)", "\"あい\"", nullptr},
        TextCase{"spread_rightb(\"あい\", -2)", kValueError, "worksheet RIGHTB parameter y is minus"},
        TextCase{"spread_mid(\"abcde\", 2, 3)", "\"bcd\"", nullptr},
        TextCase{"spread_mid(\"abcde\", 4, 9)", "\"de\"", nullptr},
        TextCase{"spread_mid(\"abc\", 5, 1)", "\"\"", nullptr},
        TextCase{"spread_mid(\"abc\", 0, 1)", kValueError, "worksheet MID parameter y is zero or minus"},
        TextCase{"spread_mid(\"abc\", 1, -1)", kValueError, "worksheet MID parameter z is minus"},
        // Both numbers are read before either is tested: an unreadable count wins over a start of 0.
        TextCase{"spread_mid(\"abc\", 0, \"z\")", kValueError, "worksheet MID parameter z invalid"},
        TextCase{"spread_mid(\"abc\", \"y\", -1)", kValueError, "worksheet MID parameter y invalid"},
        TextCase{"spread_midb(\"あいう\", 3, 2)", "\"い\"", nullptr},
        TextCase{"spread_midb(\"あいう\", 2, 3)", "\" い\"", nullptr},
        TextCase{"spread_midb(\"あいう\", 2, 2)", "\"  \"", nullptr},
        TextCase{"spread_midb(\"あいう\", 1, 0)", "\"\"", nullptr},
        TextCase{"spread_midb(\"あいう\", 0, 1)", kValueError, "worksheet MIDB parameter y is zero or minus"},
        TextCase{"spread_midb(\"あいう\", 1, -1)", kValueError, "worksheet MIDB parameter z is minus"}));

INSTANTIATE_TEST_SUITE_P(
    Replacements, TextFunctions,
    ::testing::Values(
        TextCase{"spread_replace(\"abcdef\", 2, 3, \"X\")", "\"aXef\"", nullptr},
        TextCase{"spread_replace(\"abc\", 2, 9, \"X\")", "\"aX\"", nullptr},
        TextCase{"spread_replace(\"abc\", 4, 0, \"X\")", "\"abcX\"", nullptr},
        TextCase{"spread_replace(\"abc\", 9, 1, \"X\")", "\"abc\"", nullptr},
        // The start is tested before the count: a start of 0 wins over an unreadable count.
        TextCase{"spread_replace(\"abc\", 0, \"z\", \"X\")", kValueError, "worksheet REPLACE parameter y is zero or minus"},
        TextCase{"spread_replace(\"abc\", 1, \"z\", \"X\")", kValueError, "worksheet REPLACE parameter z invalid"},
        TextCase{"spread_replace(\"abc\", 1, -1, \"X\")", kValueError, "worksheet REPLACE parameter z is minus"},
        TextCase{"spread_replace(\"abc\", \"y\", 1, \"X\")", kValueError, "worksheet REPLACE parameter y invalid"},
        TextCase{"spread_replaceb(\"あいう\", 3, 2, \"X\")", "\"あXう\"", nullptr},
        TextCase{"spread_replaceb(\"あいう\", 2, 2, \"X\")", "\" X う\"", nullptr},
        TextCase{"spread_replaceb(\"abc\", 0, 1, \"X\")", kValueError, "worksheet REPLACEB parameter y is zero or minus"},
        TextCase{"spread_replaceb(\"abc\", 1, -1, \"X\")", kValueError, "worksheet REPLACEB parameter z is minus"},
        TextCase{"spread_rept(\"ab\", 3)", "\"ababab\"", nullptr}, TextCase{"spread_rept(\"ab\", 0)", "\"\"", nullptr},
        TextCase{"spread_rept(\"ab\", -1)", kValueError, "worksheet REPT parameter y is minus"},
        TextCase{"spread_rept(\"ab\", \"y\")", kValueError, "worksheet REPT parameter y invalid"},
        TextCase{"spread_len(s.spread_rept(\"a\", 32767))", "32767", nullptr},
        // A result longer than a cell holds is refused before it is built.
        TextCase{"spread_rept(\"ab\", 16384)", kValueError, "worksheet REPT return too long"},
        TextCase{"spread_rept(\"a\", 9e18)", kValueError, "worksheet REPT return too long"},
        TextCase{"spread_rept(\"\", 9e18)", "\"\"", nullptr},
        TextCase{"spread_substitute(\"aaaa\", \"a\", \"bbb\", 2)", "\"abbbaa\"", nullptr},
        TextCase{"spread_substitute(\"aaaa\", \"a\", \"bbb\")", "\"bbbbbbbbbbbb\"", nullptr},
        TextCase{"spread_substitute(\"aaa\", \"aa\", \"b\")", "\"ba\"", nullptr},
        TextCase{"spread_substitute(\"a-b-c\", \"-\", \"\")", "\"abc\"", nullptr},
        TextCase{"spread_substitute(\"abc\", \"x\", \"y\", 1)", "\"abc\"", nullptr},
        TextCase{"spread_substitute(\"abab\", \"b\", \"y\", 3)", "\"abab\"", nullptr},
        TextCase{"spread_substitute(\"abc\", \"\", \"y\")", "\"abc\"", nullptr},
        TextCase{"spread_substitute(\"abc\", \"b\", \"y\", 0)", kValueError,
                 "worksheet SUBSTITUTE parameter z is zero or minus"},
        TextCase{"spread_substitute(\"abc\", \"b\", \"y\", \"n\")", kValueError,
                 "worksheet SUBSTITUTE parameter z invalid"},
        TextCase{"spread_substitute(s.spread_rept(\"a\", 200), \"a\", s.spread_rept(\"b\", 200))", kValueError,
                 "worksheet SUBSTITUTE return too long"}));

} // namespace
} // namespace jex::test
