// Formulas over whole rows and whole columns (1:3 and A:C in A1 style, R2 and C3 in R1C1 style): their
// values, their recalculation when a cell of the line changes, and their references following
// inserted and deleted lines.

#include "ui_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadWholeLineFormulas : public UiScript {
protected:
    SpreadWholeLineFormulas() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

// Row 2 holds 1, "x" and 5; column 3 holds 5 and 7 below it.
const char* const kSheet = "var s = new Spread(); s.maxRows = 6; s.maxColumns = 4;\n"
                           "s.cell(2, 1).value = 1; s.cell(2, 2).value = \"x\"; s.cell(2, 3).value = 5;\n"
                           "s.cell(4, 3).value = 7;\n";

TEST_F(SpreadWholeLineFormulas, AddUpTheLinesCellsAndFollowTheirChanges) {
    EXPECT_EQ(run(std::string(kSheet) +
                  "s.cell(5, 1).formula = \"=SUM(2:2)\"; s.cell(6, 1).formula = \"=COUNTA(1:2)\";\n"
                  "s.cell(6, 2).formula = \"=ISREF(2:3)\"; s.cell(5, 2).formula = \"=SUM(C:C)\";\n"
                  "out.report(s.cell(5, 1).value, s.cell(6, 1).value, s.cell(6, 2).value, s.cell(5, 2).value);\n"
                  // A cell of the row or column changes: the formulas follow through their links.
                  "s.cell(2, 4).value = 10; s.cell(3, 3).value = 1; s.update();\n"
                  "out.report(s.cell(5, 1).value, s.cell(6, 1).value, s.cell(5, 2).value);\n"),
              (std::vector<std::string>{"6 3 true 12", "16 4 13"}));
}

TEST_F(SpreadWholeLineFormulas, ReadInTheOtherStyleAsRowsAndColumns) {
    EXPECT_EQ(run(std::string(kSheet) +
                  "s.referenceStyle = Spread.REFERENCESTYLE_R1C1;\n"
                  "s.cell(6, 1).formula = \"=SUM(C3)\"; s.cell(6, 2).formula = \"=SUM(R2)\";\n"
                  "out.report(s.cell(6, 1).value, s.cell(6, 2).value);\n"
                  "s.cell(1, 3).value = 100; s.update();\n"
                  "out.report(s.cell(6, 1).value, s.cell(6, 1).formula);\n"),
              (std::vector<std::string>{"12 6", "112 \"SUM(C3)\""}));
}

TEST_F(SpreadWholeLineFormulas, FollowInsertedAndDeletedLines) {
    EXPECT_EQ(run(std::string(kSheet) +
                  "s.cell(5, 1).formula = \"=SUM(2:2)\";\n"
                  "s.insertRows(1, 1);\n"
                  "out.report(s.cell(6, 1).formula, s.cell(6, 1).value);\n"
                  "s.cell(3, 2).value = 100; s.update();\n"
                  "out.report(s.cell(6, 1).value);\n"
                  "s.deleteRows(1, 1);\n"
                  "out.report(s.cell(5, 1).formula);\n"),
              (std::vector<std::string>{"\"SUM(3:3)\" 6", "106", "\"SUM(2:2)\""}));
}

// The row grows by more columns and by an inserted one: their cells count and link too.
TEST_F(SpreadWholeLineFormulas, ReachColumnsAddedAfterTheFormula) {
    EXPECT_EQ(run(std::string(kSheet) +
                  "s.cell(5, 1).formula = \"=SUM(2:2)\";\n"
                  "s.maxColumns = 6; s.cell(2, 6).value = 50; s.update();\n"
                  "out.report(s.cell(5, 1).value);\n"
                  "s.insertColumns(2, 1); s.cell(2, 2).value = 7; s.update();\n"
                  "out.report(s.cell(5, 1).value);\n"),
              (std::vector<std::string>{"56", "63"}));
}

} // namespace
} // namespace jex::test
