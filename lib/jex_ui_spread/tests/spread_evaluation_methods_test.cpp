// The hidden sheet methods that translated formulas call, called as a script would: cell
// objects and their refused bounds, cell reads, the worksheet's comparisons across kinds, the
// unsupported reference operators and the operand conversions.

#include "spread_script_case.h"

namespace jex::test {
namespace {

class SpreadEvaluationScript : public SpreadScriptCases {};

TEST_P(SpreadEvaluationScript, Report) {
    EXPECT_EQ(run(std::string("var s = new Spread(); s.maxRows = 5; s.maxColumns = 4;\n") + GetParam().source),
              GetParam().reported);
}

const char* const kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadEvaluationScript,
    ::testing::Values(
        // Cell objects: no upper bound, but a cell it must be.
        SpreadScriptCase{"var c = s.cell(2000000, 3); out.report(c.row, c.column);\n", {"2000000 3"}},
        SpreadScriptCase{"var c = s.cell(\"C4\"); out.report(c.row, c.column);\n", {"4 3"}},
        SpreadScriptCase{"s.cell(0, 5);\n", {kInvalidArgs}},
        SpreadScriptCase{"s.cell(-1, 1);\n", {kInvalidArgs}},
        SpreadScriptCase{"s.cell(\"A1:B2\");\n", {kInvalidArgs}},
        SpreadScriptCase{"s.cell(\"B\");\n", {kInvalidArgs}},
        // Reads never make a cell; outside the sheet they are void.
        SpreadScriptCase{"out.report(s.cellValue(3, 2) == null, s.cellValue(0, 0) == null, s.cellValue(9, 9) == null);\n",
                         {"true true true"}},
        // Equality: empty against anything empty-like, texts without case, no kind against another.
        SpreadScriptCase{"out.report(s.cellEqual(\"\", s.cellValue(1, 1)), s.cellEqual(0, s.cellValue(1, 1)),\n"
                         "           s.cellEqual(false, s.cellValue(1, 1)), s.cellEqual(\"1\", 1),\n"
                         "           s.cellEqual(\"abc\", \"ABC\"), s.cellEqual(true, 1));\n",
                         {"true true true false true false"}},
        // Order: numbers before texts before booleans; unknown operators hold for nothing.
        SpreadScriptCase{"out.report(s.cellInequal(1, \"<\", \"a\"), s.cellInequal(true, \">\", \"z\"),\n"
                         "           s.cellInequal(2, \"=<\", 3), s.cellInequal(2, \"<>\", 3),\n"
                         "           s.cellInequal(s.cellValue(1, 1), \"<\", 1), s.cellInequal(\"b\", \">\", \"A\"),\n"
                         "           s.cellInequal(2, \">=\", 2.0), s.cellInequal(false, \"<=\", true));\n",
                         {"true true false false true true true true"}},
        SpreadScriptCase{"s.cellInequal(1, \">\", s.cellError(4));\n",
                         {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#DIV/0!)"}},
        SpreadScriptCase{"s.cellInequal(s.cellError(1), \">\", 1);\n",
                         {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#N/A)"}},
        SpreadScriptCase{"s.cellEqual(s.cellError(2), 1);\n", {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#VALUE!)"}},
        SpreadScriptCase{"s.cellRangeAdd(s.cell(1, 1), s.cell(2, 2));\n",
                         {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#UNSPT!)"}},
        SpreadScriptCase{"s.cellRangeAnd(s.cell(1, 1), s.cell(2, 2));\n",
                         {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#UNSPT!)"}},
        // Operand conversions.
        SpreadScriptCase{"out.report(Spread.toExcelNumber(\"12.5\"), Spread.toExcelNumber(true), Spread.toExcelString(true),\n"
                         "           Spread.toExcelString(2.5));\n",
                         {"12.5 1 \"TRUE\" \"2.5\""}},
        SpreadScriptCase{"Spread.toExcelNumber(\"abc\");\n", {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#VALUE!)"}},
        SpreadScriptCase{"Spread.toExcelString(new SpreadError(5));\n",
                         {"! JEX::Common::UI::Spread-2:1 Arithmetic_SpreadFormulaFailed(#NUM!)"}},
        SpreadScriptCase{"out.report(Spread.toDate(2), Spread.toDate(45291.5));\n", {"1900/01/01 00:00:00 2023/12/31 12:00:00"}}));

} // namespace
} // namespace jex::test
