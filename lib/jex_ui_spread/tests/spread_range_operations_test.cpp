// What a range does as a whole: cells by address, clearing values and styles, merging and
// its refusals, the merged area, selection tests and selecting, borders on the frame and
// inside with the neighbours' facing sides given up, the first and last usable cell, and
// table copies in both directions. Cells, rows and columns are ranges and do the same.

#include "spread_script_case.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_style.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kSheet = "Spread s { maxRows = 10; maxColumns = 8; }\n";

class SpreadRangeOperations : public SpreadScriptCases {};

TEST_P(SpreadRangeOperations, Report) {
    EXPECT_EQ(run(std::string(kSheet) + GetParam().source), GetParam().reported) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Members, SpreadRangeOperations,
    ::testing::Values(
        // Cells by address, inside the stored bounds only; rows take an offset, not an address.
        SpreadScriptCase{"var r = s.range(\"A1:C5\"); var c = r[\"B3\"];\n"
                         "out.report(c, c.row, c.column, r[\"D1\"], r[\"C6\"], r[\"?\"]);\n"
                         "out.report(s.cell(2, 2)[\"B2\"], s.rows(2, 3)[1].row, s.rows(2, 3)[2]);\n",
                         {"<JEX::Common::Spread::SpreadCell> 3 2 null null null", "null 3 null"}},
        // Merging through the sheet and its refusals.
        SpreadScriptCase{"s.range(\"B2:C3\").merge(); out.report(s.range(\"C3\").getMergeArea().row, "
                         "s.range(\"C3\").getMergeArea().rowsCount, s.range(\"A1\").getMergeArea());\n"
                         "s.range(\"C3:D4\").merge();\n",
                         {"2 2 null", "! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadRange, merge)"}},
        SpreadScriptCase{"s.range(\"E5\").unMerge();\n", {"! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadRange, unMerge)"}},
        // Selection tests: the same range alone, one that holds it, one that meets it.
        SpreadScriptCase{"var r = s.range(\"B2:C3\"); s.clearSelection(); s.addSelection(s.range(\"B2:C3\"));\n"
                         "out.report(r.isSelected(), r.isSelected(1), r.isSelected(2));\n"
                         "s.addSelection(s.range(\"F6\"));\n"
                         "out.report(r.isSelected(), r.isSelected(1), s.range(\"C3:D4\").isSelected(2), "
                         "s.range(\"C3:D4\").isSelected(1));\n",
                         {"true true true", "false true true false"}},
        // select refuses a range that cuts a merged area and leaves the selection.
        SpreadScriptCase{"s.range(\"B2:C3\").merge(); s.clearSelection(); s.addSelection(s.range(\"E5\"));\n"
                         "out.report(s.range(\"C3:D4\").select(), s.range(\"E5\").isSelected());\n"
                         "out.report(s.range(\"A1:D4\").select(), s.range(\"A1:D4\").isSelected(), "
                         "s.activeCell.row, s.activeCell.column);\n",
                         {"false true", "true true 1 1"}},
        // Rows, columns and cells are ranges: they clear, merge and report their merged area.
        SpreadScriptCase{"s.cell(1, 1).value = 5; s.cell(2, 3).value = 6; s.rows(1).clear(); s.columns(3).clear();\n"
                         "out.report(s.cell(1, 1).text, s.cell(2, 3).text);\n"
                         "s.columns(2, 3).merge(); var a = s.cell(4, 3).getMergeArea();\n"
                         "out.report(a.row, a.column, a.rowsCount, a.columnsCount);\n",
                         {"\"\" \"\"", "1 2 10 2"}},
        // Text and table copies: a CSV document in and out.
        SpreadScriptCase{"var c = new CsvDocument(); c.parse(\"x,y\\n1,2\\n\");\n"
                         "var r = s.range(\"B2:C3\"); out.report(r << c == r);\n"
                         "out.report(s.cell(2, 2).value, s.cell(3, 3).value);\n"
                         "var d = new CsvDocument(); var q = s.range(\"B2:C2\");\n"
                         "out.report((q >> d) == q, d.rows, d.getCell(0, 0), d.getCell(0, 1));\n",
                         {"true", "\"x\" 2", "true 1 \"x\" \"y\""}}));

class SpreadRangeBorders : public UiScript {
protected:
    SpreadRangeBorders() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run(kSheet);
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }
    // The cell's own specified border bits: t b l r for colours, T B L R for line types.
    std::string sides(std::int64_t row, std::int64_t column) const {
        const Reference::Local<SpreadStyleObject> style = sheet->sheet().styleRef(row - 1, column - 1);
        if (!style)
            return "-";
        const SpreadStyle& look = style->style();
        std::string out;
        const char* names = "tblrTBLR";
        const SpreadStyleBit bits[] = {STYLE_TOPBORDERCOLOR, STYLE_BOTTOMBORDERCOLOR, STYLE_LEFTBORDERCOLOR,
                                       STYLE_RIGHTBORDERCOLOR, STYLE_TOPBORDERINDEX, STYLE_BOTTOMBORDERINDEX,
                                       STYLE_LEFTBORDERINDEX, STYLE_RIGHTBORDERINDEX};
        for (int i = 0; i < 8; ++i)
            if (look.isSpecified(styleMask(bits[i])))
                out += names[i];
        return out.empty() ? "." : out;
    }
    // A block of cells' sides, rows joined by "/".
    std::string block(std::int64_t r1, std::int64_t c1, std::int64_t r2, std::int64_t c2) const {
        std::string out;
        for (std::int64_t r = r1; r <= r2; ++r) {
            if (r > r1)
                out += "/";
            for (std::int64_t c = c1; c <= c2; ++c)
                out += (c > c1 ? " " : "") + sides(r, c);
        }
        return out;
    }

    SpreadObject* sheet = nullptr;
};

TEST_F(SpreadRangeBorders, AColourAloneFramesTheRangeAndInnerFlagsSetBothCells) {
    ASSERT_NE(sheet, nullptr);
    run("s.range(\"B2:D4\").setBorderColor(0xffff0000);");
    EXPECT_EQ(block(2, 2, 4, 4), "tl t tr/l - r/bl b br");
    EXPECT_EQ(sheet->sheet().styleRef(1, 1)->style().topBorderColor.color(), QColor(255, 0, 0));
    run("s.range(\"F2:F4\").setBorderIndex(3, 16);");
    EXPECT_EQ(block(2, 6, 4, 6), "B/TB/T");
    EXPECT_EQ(int(sheet->sheet().styleRef(2, 5)->style().topBorderIndex), 3);
}

TEST_F(SpreadRangeBorders, TheNeighboursGiveUpTheirFacingSidesWithinTheRange) {
    ASSERT_NE(sheet, nullptr);
    run("s.range(\"A4:E4\").setBorderIndex(2, 2); s.range(\"A4:E4\").setBorderColor(0xff, 2);");
    EXPECT_EQ(block(4, 1, 4, 5), "bB bB bB bB bB");
    // A top border from row 5 on the columns B to D: row 4 keeps its bottom outside them only.
    run("s.range(\"B5:D6\").setBorderIndex(1, 1);");
    EXPECT_EQ(block(4, 1, 4, 5), "bB b b b bB");
    // From row 1 nothing lies above; flags 0 change nothing.
    run("s.range(\"A1:B1\").setBorderIndex(1, 1); s.range(\"G7\").setBorderIndex(1, 0); "
        "s.range(\"G8\").setBorderColor(0xff, 0);");
    EXPECT_EQ(block(1, 1, 1, 2), "T T");
    EXPECT_EQ(sides(7, 7) + sides(8, 7), "--");
}

TEST_F(SpreadRangeBorders, TheFirstAndLastUsableCellsSkipHiddenLinesAndLockedCells) {
    ASSERT_NE(sheet, nullptr);
    SpreadSheet& model = sheet->sheet();
    EXPECT_EQ(run("var r = s.range(\"B2:D4\"); var f = r.getFirstValidCell(); var l = r.getLastValidCell();\n"
                  "out.report(f.row, f.column, l.row, l.column);"),
              (std::vector<std::string>{"2 2 4 4"}));
    model.editRow(1)->setVisible(false);
    model.editColumn(3)->setVisible(false);
    EXPECT_EQ(run("var r = s.range(\"B2:D4\"); var f = r.getFirstValidCell(); var l = r.getLastValidCell();\n"
                  "out.report(f.row, f.column, l.row, l.column, s.range(\"A2:H2\").getFirstValidCell());"),
              (std::vector<std::string>{"3 2 4 3 null"}));
    // With a permanent editor, locked cells of a protected sheet do not count.
    EXPECT_EQ(run("s.editModePermanent = true; s.protect = true; s.range(\"B3:H10\").lock = false;"
                  "s.cell(3, 2).lock = true;\n"
                  "var f = s.range(\"B2:D4\").getFirstValidCell(); out.report(f.row, f.column);"),
              (std::vector<std::string>{"3 3"}));
}

// Clearing: values by default, styles with 2, both with 3; a cleared formula does not come back.
TEST_F(SpreadRangeBorders, ClearRemovesValuesStylesOrBoth) {
    ASSERT_NE(sheet, nullptr);
    const SpreadSheet& model = sheet->sheet();
    const auto state = [&model](std::int64_t column) {
        const SpreadCell* cell = model.cellRef(0, column - 1);
        return cell->value().toQString().toStdString() + (cell->isFormula() ? "=" : "") +
               (cell->style() ? "+style" : "");
    };
    const char* const fill = "s.range(\"A1:B1\").value = 7; s.range(\"A1:B1\").style = new SpreadStyleLabel();"
                             "s.cell(1, 2).formula = \"=3+4\";";
    const struct {
        const char* clear;
        std::string a1, b1;
    } cases[] = {{"clear()", "+style", "+style"}, {"clear(2)", "7", "7="}, {"clear(3)", "", ""}, {"clear(1)", "+style", "+style"}};
    for (const auto& c : cases) {
        run(std::string(fill) + "s.range(\"A1:B1\")." + c.clear + ";");
        EXPECT_EQ(state(1), c.a1) << c.clear;
        EXPECT_EQ(state(2), c.b1) << c.clear;
    }
    EXPECT_EQ(run("s.cell(1, 1).value = 1; s.cell(1, 1).clear(); out.report(s.cell(1, 1).text);"),
              (std::vector<std::string>{"\"\""}));
}

TEST_F(SpreadRangeBorders, AppendedStylesLayOverOrReplaceByTheirClass) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(run("var f = new SpreadStyle(); f.format = \"0.00\"; s.range(\"A1:B1\").style = f;\n"
                  "var g = new SpreadStyle(); g.horizontalAlign = 3; s.range(\"A1:C1\").appendStyle(g);\n"
                  "out.report(s.cell(1, 1).style.format, s.cell(1, 1).style.horizontalAlign, s.cell(1, 3).style.format == null,"
                  " s.cell(1, 3).style.horizontalAlign);\n"
                  "var box = new SpreadStyleCheckBox(); box.threeState = true; s.cell(1, 1).appendStyle(box);\n"
                  "out.report(s.cell(1, 1).style, s.cell(1, 1).style.threeState, s.cell(1, 1).style.format);\n"
                  "s.cell(1, 1).appendStyle(new SpreadStyleLabel()); s.cell(1, 1).appendStyle(null);\n"
                  "out.report(s.cell(1, 1).style, s.cell(1, 2).style);\n"
                  "s.cell(1, 1).appendStyle(s);\n"),
              (std::vector<std::string>{
                  "\"0.00\" 3 true 3",
                  "<JEX::Common::Spread::SpreadStyleCheckBox> true \"0.00\"",
                  "<JEX::Common::Spread::SpreadStyleCheckBox> <JEX::Common::Spread::SpreadStyle>",
                  "! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadRange, appendStyle)"}));
    // The box given stays the script's own: the cell holds a copy.
    EXPECT_EQ(run("var b2 = new SpreadStyleCheckBox(); s.cell(2, 1).appendStyle(b2); b2.threeState = true;"
                  "out.report(s.cell(2, 1).style.threeState == null, b2.threeState);"),
              (std::vector<std::string>{"true true"}));
}

TEST_F(SpreadRangeBorders, VisibleIsWhatTheViewShowsWithoutScrolling) {
    ASSERT_NE(sheet, nullptr);
    run("s.maxRows = 200; s.maxColumns = 40; s.left = 0; s.top = 0; s.width = 400; s.height = 300;");
    EXPECT_EQ(run("out.report(s.range(\"A1:B2\").isVisible(), s.range(\"A150\").isVisible(), "
                  "s.range(\"AM1\").isVisible(), s.range(\"A1:A150\").isVisible(), "
                  "s.range(\"A1:A150\").isVisible(false), s.rows(150, 150).isVisible());"),
              (std::vector<std::string>{"true false false true false true"}));
    // Frozen rows stay in view whatever the scroll position.
    EXPECT_EQ(run("s.lockRows = 2; s.setScrollPos(100); out.report(s.range(\"A2\").isVisible(), "
                  "s.range(\"A5\").isVisible());"),
              (std::vector<std::string>{"true false"}));
}

} // namespace
} // namespace jex::test
