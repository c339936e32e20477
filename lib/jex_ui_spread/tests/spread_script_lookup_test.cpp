// The sheet's script methods that hand out range, cell, row and column objects: by coordinates
// or address text, by line id, where input can start, where data lies, and the last cell shown.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <QScrollBar>

namespace jex::test {
namespace {

using namespace objects::spread;

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";
// A range object's class, its first row and column and its size.
const std::string kShown = "out.report(r, r.row, r.column, r.rowsCount, r.columnsCount);\n";

struct LookupCase {
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.source;
}

class SpreadLookup : public UiScript, public ::testing::WithParamInterface<LookupCase> {
protected:
    SpreadLookup() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(SpreadLookup, Report) {
    const std::string source = GetParam().source;
    EXPECT_EQ(run("var s = new Spread(); s.maxRows = 6; s.maxColumns = 5;\n" + source +
                  (source.find("var r") != std::string::npos ? kShown : "")),
              GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SpreadLookup,
    ::testing::Values(LookupCase{"var r = s.range(\"A1\");\n", {"<JEX::Common::Spread::SpreadRange> 1 1 1 1"}},
                      LookupCase{"var r = s.range(\"b2:d5\");\n", {"<JEX::Common::Spread::SpreadRange> 2 2 4 3"}},
                      // Each pair is put in order.
                      LookupCase{"var r = s.range(3, 2, 1, 1);\n", {"<JEX::Common::Spread::SpreadRange> 1 1 3 2"}},
                      LookupCase{"s.range(\"A:C\");\n", {kInvalidArgs}}, LookupCase{"s.range(\"3:5\");\n", {kInvalidArgs}},
                      LookupCase{"s.range(\"?\");\n", {kInvalidArgs}}, LookupCase{"s.range(0, 1, 2, 2);\n", {kInvalidArgs}},
                      LookupCase{"s.range(-1, 1, 2, 2);\n", {kInvalidArgs}},
                      LookupCase{"var r = s.rows(5);\n", {"<JEX::Common::Spread::SpreadRow> 5 1 1 5"}},
                      LookupCase{"var r = s.rows(\"5\");\n", {"<JEX::Common::Spread::SpreadRow> 5 1 1 5"}},
                      LookupCase{"var r = s.rows(\"3:5\");\n", {"<JEX::Common::Spread::SpreadRow> 3 1 3 5"}},
                      LookupCase{"var r = s.rows(4, 2);\n", {"<JEX::Common::Spread::SpreadRow> 2 1 3 5"}},
                      LookupCase{"s.rows(\"E\");\n", {kInvalidArgs}}, LookupCase{"s.rows(\"B2\");\n", {kInvalidArgs}},
                      LookupCase{"s.rows(0);\n", {kInvalidArgs}},
                      // Nothing found is void.
                      LookupCase{"out.report(s.getUsedRange(), s.getColumnFromID(\"x\"), s.getRowFromID(\"x\"));\n",
                                 {"null null null"}},
                      // A line without an id has the empty one.
                      LookupCase{"var r = s.getColumnFromID(\"\");\n", {"<JEX::Common::Spread::SpreadColumn> 1 1 6 1"}},
                      LookupCase{"var r = s.getFirstValidCell();\n", {"<JEX::Common::Spread::SpreadCell> 1 1 1 1"}},
                      LookupCase{"var r = s.getLastValidCell();\n", {"<JEX::Common::Spread::SpreadCell> 6 5 1 1"}},
                      LookupCase{"s.maxRows = 0; out.report(s.getFirstValidCell(), s.getLastValidCell());\n",
                                 {"null null"}}));

class SpreadLookupSheet : public UiScript {
protected:
    SpreadLookupSheet() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    SpreadObject* sheet(const std::string& settings) {
        run("Spread s { " + settings + " }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
};

// The used range spans the first and last rows and columns holding data, hidden lines included.
TEST_F(SpreadLookupSheet, TheUsedRangeEnclosesEveryCellWithData) {
    SpreadObject* s = sheet("maxRows = 8; maxColumns = 6;");
    s->sheet().cell(1, 3)->setValue(Primitive::Integer(1));
    s->sheet().cell(4, 1)->setValue(Primitive::String(string_t(u"x")));
    s->sheet().editRow(4)->setVisible(false);
    EXPECT_EQ(run("var r = s.getUsedRange();\n" + kShown),
              std::vector<std::string>{"<JEX::Common::Spread::SpreadRange> 2 2 4 3"});
}

// Ids compare exactly, letter case included; the first line with the id wins.
TEST_F(SpreadLookupSheet, LinesAreFoundByTheirExactId) {
    SpreadObject* s = sheet("maxRows = 5; maxColumns = 5;");
    s->sheet().editColumn(2)->setId(string_t(u"ID"));
    s->sheet().editColumn(4)->setId(string_t(u"ID"));
    s->sheet().editRow(3)->setId(string_t(u"total"));
    EXPECT_EQ(run("out.report(s.getColumnFromID(\"id\"), s.getRowFromID(\"Total\"));\n"
                  "var r = s.getColumnFromID(\"ID\"); out.report(r, r.column, r.columnsCount, r.rowsCount);\n"
                  "r = s.getRowFromID(\"total\"); out.report(r, r.row, r.rowsCount, r.columnsCount);\n"),
              (std::vector<std::string>{"null null", "<JEX::Common::Spread::SpreadColumn> 3 1 5",
                                        "<JEX::Common::Spread::SpreadRow> 4 1 5"}));
}

// Hidden lines and lines of size 0 are passed over; with a permanent editor, a made cell that is
// a label or locked (on a protected sheet) is too, while a position without a cell is taken.
TEST_F(SpreadLookupSheet, ValidCellsSkipHiddenLinesLabelsAndLockedCells) {
    SpreadObject* s = sheet("maxRows = 4; maxColumns = 4; protect = true;");
    s->sheet().editRow(0)->setVisible(false);
    s->sheet().editColumn(3)->setSize(0);
    const std::string both = "var a = s.getFirstValidCell(); var b = s.getLastValidCell();\n"
                             "out.report(a.row, a.column, b.row, b.column);\n";
    EXPECT_EQ(run(both), std::vector<std::string>{"2 1 4 3"});
    s->sheet().cell(1, 0)->setStyle(
        SpreadStyleObject::CStrongRef(*s, SpreadStyleObject::createObject(context(), constants::Label, {})));
    s->sheet().cell(3, 2)->setLock(true);
    EXPECT_EQ(run(both), std::vector<std::string>{"2 1 4 3"}) << "an editor that is not permanent takes any cell";
    run("s.editModePermanent = true;\n");
    EXPECT_EQ(run(both), std::vector<std::string>{"2 2 4 2"});
}

// The cell under the viewport's bottom-right pixel; past the last row or column, the last
// visible one.
TEST_F(SpreadLookupSheet, TheLastDisplayedCellIsAtTheViewportsCorner) {
    SpreadObject* s = sheet("width = 300; height = 200; maxRows = 100; maxColumns = 30;");
    base().show();
    QCoreApplication::processEvents();
    run("");
    const QWidget* viewport = s->view()->viewport();
    const int row = s->view()->rowAt(viewport->height() - 1), column = s->view()->columnAt(viewport->width() - 1);
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    EXPECT_EQ(run("var r = s.getLastDisplayedCell(); out.report(r, r.row, r.column);\n"),
              std::vector<std::string>{"<JEX::Common::Spread::SpreadCell> " + std::to_string(row + 1) + " " +
                                       std::to_string(column + 1)});
    run("s.maxRows = 3; s.maxColumns = 2;\n");
    s->sheet().editRow(2)->setVisible(false);
    EXPECT_EQ(run("var r = s.getLastDisplayedCell(); out.report(r.row, r.column);\n"),
              std::vector<std::string>{"2 2"});
    run("s.maxRows = 0;\n");
    EXPECT_EQ(run("out.report(s.getLastDisplayedCell());\n"), std::vector<std::string>{"null"});
}

// A formula's block reaches its cells through the script method "range"; text functions answer
// in formulas too, and their errors become the cell's.
TEST_F(SpreadLookupSheet, FormulasReadBlocksThroughTheRangeMethod) {
    SpreadObject* s = sheet("maxRows = 4; maxColumns = 4;");
    const auto computed = [s](std::int64_t r, std::int64_t c, const char16_t* formula) {
        s->setFormula(r, c, string_t(formula), false);
        s->updateFormulaValue(r, c, false);
        return s->sheet().cellRef(r, c);
    };
    // A block "range" refused would leave the function error.
    EXPECT_EQ(computed(3, 3, u"=SUM(A1:B2)")->errorType(), constants::ERROR_NONE);
    EXPECT_EQ(computed(3, 1, u"=SUBSTITUTE(\"aaaa\",\"a\",\"bbb\",2)&FIND(\"b\",\"abcb\",3)")->value(),
              Primitive::String(string_t(u"abbbaa4")));
    EXPECT_EQ(computed(3, 0, u"=REPT(\"ab\",20000)")->errorType(), constants::ERROR_VALUE);
}

} // namespace
} // namespace jex::test
