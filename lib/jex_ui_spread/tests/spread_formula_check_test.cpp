// Spread.isFormulaValid: a formula text is tried as the sheet would take it (tokens, tree,
// script, compiled code) without any sheet; a text that fails says false and logs nothing.

#include "ui_script_support.h"
#include "support/log_capture.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadFormulaCheck : public UiScript {
protected:
    SpreadFormulaCheck() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_F(SpreadFormulaCheck, TellsWhichTextsTheSheetWouldTakeAsFormulas) {
    struct Case {
        const char* text; // a Jex string literal
        const char* valid;
    };
    const std::vector<Case> cases{
        {"\"=SUM(A1:B2)\"", "true"},
        {"\"SUM(A1:B2)\"", "true"}, // the leading "=" is optional
        {"\"=1 2\"", "false"},      // nothing may stand after the whole expression
        {"\"=A1)\"", "false"},
        {"\"=1E3*2\"", "true"},     // an exponent without its sign
        {"\"=DATE(2024,3,5)+PMT(0.01,12,1000)\"", "true"},
        {"\"=IF(A1>0,\\\"x\\\",B$2)\"", "true"},
        {"\"\"", "false"},
        {"\"=\"", "false"},
        {"\"=\\\"abc\"", "false"}, // an unterminated text
        {"\"=1+\"", "false"},
        {"\"=SUM(A1:\"", "false"},
        {"\"=(1\"", "false"},
        {"\"=--A1\"", "true"}, // signs nest
        {"\"=---2\"", "true"},
        {"\"=1+++2\"", "true"},
    };
    std::string script;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        script += std::string("out.report(Spread.isFormulaValid(") + c.text + "));\n";
        expected.emplace_back(c.valid);
    }
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run(script), expected);
    EXPECT_EQ(log.find(LogLevel::Error, LogType::ClsLib, QStringLiteral("Spread.isFormulaValid")),
              std::vector<QString>{});
}

// Only tested: a sheet in the same script keeps its cells and formulas.
TEST_F(SpreadFormulaCheck, TouchesNoSheet) {
    EXPECT_EQ(run("var s = new Spread(); s.maxRows = 2; s.maxColumns = 2; s.cell(1, 1).formula = \"=2*3\";\n"
                  "out.report(Spread.isFormulaValid(\"=A1+1\"), s.cell(1, 1).value, s.cell(1, 1).formula);\n"),
              std::vector<std::string>{"true 6 \"2*3\""});
}

} // namespace
} // namespace jex::test
