// The sheet's script methods for column letters, inserted and moved columns, rows and blocks,
// scrolling and the editor's text: what each changes, and what each refuses.

#include "spread_addressed_sheet.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QHeaderView>
#include <QScrollBar>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

struct ScriptCase {
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.source;
}

class SpreadScriptMethods : public UiScript, public ::testing::WithParamInterface<ScriptCase> {
protected:
    SpreadScriptMethods() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(SpreadScriptMethods, Report) {
    EXPECT_EQ(run(std::string("var s = new Spread(); s.maxRows = 6; s.maxColumns = 5;\n") + GetParam().source),
              GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    ColumnNames, SpreadScriptMethods,
    ::testing::Values(
        ScriptCase{"out.report(Spread.numberToLetter(1), Spread.numberToLetter(26), Spread.numberToLetter(27));\n"
                   "out.report(Spread.numberToLetter(702), s.numberToLetter(703), Spread.numberToLetter(16384));\n",
                   {"\"A\" \"Z\" \"AA\"", "\"ZZ\" \"AAA\" \"XFD\""}},
        ScriptCase{"Spread.numberToLetter(0);\n",
                   {kInvalidArgs + "(JEX::Common::Spread::Spread, numberToLetter)"}},
        ScriptCase{"out.report(Spread.letterToNumber(\"A\"), Spread.letterToNumber(\"xfd\"), Spread.letterToNumber(\"\"));\n"
                   "out.report(Spread.letterToNumber(\"ZZZZZZZZZZZZZ\"));\n",
                   {"1 16384 0", "2580398988131886038"}},
        ScriptCase{"Spread.letterToNumber(\"A1\");\n",
                   {kInvalidArgs + "(JEX::Common::Spread::Spread, letterToNumber)"}},
        // Fourteen letters count past 64 bits: refused, not wrapped.
        ScriptCase{"Spread.letterToNumber(\"AAAAAAAAAAAAAA\");\n",
                   {kInvalidArgs + "(JEX::Common::Spread::Spread, letterToNumber)"}}));

INSTANTIATE_TEST_SUITE_P(
    Refusals, SpreadScriptMethods,
    ::testing::Values(ScriptCase{"s.insertColumns(1, 0);\n", {kInvalidArgs}},
                      ScriptCase{"s.insertColumns(0, 1);\n", {kInvalidArgs}},
                      ScriptCase{"s.insertRows(1, -2);\n", {kInvalidArgs}},
                      ScriptCase{"s.moveColumns(2, 3, 5);\n", {kInvalidArgs}},
                      ScriptCase{"s.moveColumns(3, 2, 1);\n", {kInvalidArgs}},
                      ScriptCase{"s.moveColumns(2, 3, 2);\n", {kInvalidArgs}},
                      ScriptCase{"s.moveRows(1, 7, 1);\n", {kInvalidArgs}},
                      ScriptCase{"s.moveRange(\"B:C\", \"D1\");\n", {kInvalidArgs}},
                      ScriptCase{"s.moveRange(\"?\", \"D1\");\n", {kInvalidArgs}},
                      ScriptCase{"s.moveRange(1, 1, 2, 2, 6, 1);\n", {kInvalidArgs}},
                      ScriptCase{"s.getScrollPos(3);\n", {kInvalidArgs}},
                      ScriptCase{"s.setScrollPos(1, 0);\n", {kInvalidArgs}},
                      // Outside edit mode there is no editor text (the declared text type makes it
                      // empty) and nothing opens one.
                      ScriptCase{"out.report(s.getEditingText()); s.setEditingText(\"x\"); out.report(s.editMode);\n",
                                 {"\"\"", "false"}}));

class SpreadStructure : public UiScript {
protected:
    SpreadStructure() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // A sheet of rows × columns whose cells hold their own address ("B3").
    SpreadObject* addressedSheet(std::int64_t rows, std::int64_t columns) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        fillWithAddresses(*s);
        return s;
    }
    // The addresses the cells of one row hold, "-" for an empty cell.
    static std::string row(const SpreadObject& s, std::int64_t r) { return addressRow(s, r); }
    static SpreadRange only(const SpreadObject& s) {
        EXPECT_EQ(s.sheet().selectedRanges().size(), 1u);
        return s.sheet().selectedRanges().empty() ? SpreadRange() : s.sheet().selectedRanges().front();
    }
};

// Three columns before column 2: the cells, the active cell in column 4 and the selected block
// C2:E5 move three to the right; the view selects the moved block.
TEST_F(SpreadStructure, InsertedColumnsMoveCellsActiveCellAndSelection) {
    SpreadObject* s = addressedSheet(6, 5);
    s->sheet().setActiveCellIndex(SpreadIndex(3, 4));
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(2, 3, 5, 5)));
    EXPECT_EQ(run("out.report(s.maxColumns); s.insertColumns(2, 3); out.report(s.maxColumns);\n"),
              (std::vector<std::string>{"5", "8"}));
    EXPECT_EQ(row(*s, 1), "A1 - - - B1 C1 D1 E1");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(3, 7));
    EXPECT_EQ(only(*s).text(), string_t(u"F2:H5"));
    QItemSelectionModel* selection = s->view()->selectionModel();
    EXPECT_TRUE(selection->isSelected(s->model()->index(1, 5)));
    EXPECT_TRUE(selection->isSelected(s->model()->index(4, 7)));
    EXPECT_FALSE(selection->isSelected(s->model()->index(1, 2)));
}

// A selection left of the insertion stays; whole rows stay whole rows; the active cell left of
// the new columns keeps its place.
TEST_F(SpreadStructure, InsertedColumnsLeaveWhatLiesBeforeThem) {
    SpreadObject* s = addressedSheet(3, 4);
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    SpreadRangeArray ranges;
    ranges.push_back(SpreadRange(1, 1, 2, 2));
    ranges.push_back(SpreadRange(3, -1, 3, -1));
    ranges.push_back(SpreadRange(1, 2, 1, 4));
    s->sheet().setSelectedRanges(ranges);
    run("s.insertColumns(3, 1);\n");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(1, 2));
    ASSERT_EQ(s->sheet().selectedRanges().size(), 3u);
    EXPECT_EQ(s->sheet().selectedRanges()[0].text(), string_t(u"A1:B2"));
    EXPECT_EQ(s->sheet().selectedRanges()[1].text(), string_t(u"3:3"));
    // Only the bounds at or past the insertion move.
    EXPECT_EQ(s->sheet().selectedRanges()[2].text(), string_t(u"B1:E1"));
}

// Rows inserted before row 2 push the rows down and forget the sort; the active row moves.
TEST_F(SpreadStructure, InsertedRowsMoveCellsAndForgetTheSort) {
    SpreadObject* s = addressedSheet(4, 2);
    s->setLastSortIndex(1);
    s->setLastSortOrder(constants::SORTORDER_ASCENDING);
    s->sheet().setActiveCellIndex(SpreadIndex(2, 1));
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(-1, 2, -1, 2)));
    run("s.insertRows(2, 2);\n");
    EXPECT_EQ(s->maxRows(), 6);
    EXPECT_EQ(row(*s, 1), "A1 B1");
    EXPECT_EQ(row(*s, 2), "- -");
    EXPECT_EQ(row(*s, 4), "A2 B2");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(4, 1));
    EXPECT_EQ(only(*s).text(), string_t(u"B:B"));
    EXPECT_EQ(s->lastSortIndex(), -1);
    EXPECT_EQ(s->lastSortOrder(), constants::SORTORDER_NONE);
}

// The sort indicator follows inserted columns before it, and a moved block that holds it.
TEST_F(SpreadStructure, TheSortedColumnFollowsInsertionsAndMoves) {
    SpreadObject* s = addressedSheet(2, 6);
    s->setLastSortIndex(2);
    run("s.insertColumns(4, 1);\n");
    EXPECT_EQ(s->lastSortIndex(), 2) << "right of the sorted column";
    run("s.insertColumns(3, 2);\n");
    EXPECT_EQ(s->lastSortIndex(), 4);
    run("s.moveColumns(4, 5, 1);\n");
    EXPECT_EQ(s->lastSortIndex(), 1) << "moved with its block";
    run("s.moveColumns(5, 5, 2);\n");
    EXPECT_EQ(s->lastSortIndex(), -1) << "overwritten by the block";
}

// Columns 2-3 moved to start at 4: what lay at 4-5 is lost, 2-3 are left empty; the active cell
// and the selection stay; the history of earlier edits is gone.
TEST_F(SpreadStructure, MovedColumnsAndRowsTakeTheirCells) {
    SpreadObject* s = addressedSheet(3, 5);
    s->sheet().setActiveCellIndex(SpreadIndex(1, 2));
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(1, 2, 1, 3)));
    s->sheet().undoBuffer().pushSortIndicator(2, s->sheet());
    ASSERT_TRUE(s->sheet().undoBuffer().canUndo());
    run("s.moveColumns(2, 3, 4);\n");
    EXPECT_EQ(row(*s, 1), "A1 - - B1 C1");
    EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(1, 2));
    EXPECT_EQ(only(*s).text(), string_t(u"B1:C1"));
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
    run("s.moveRows(3, 3, 1);\n");
    EXPECT_EQ(row(*s, 1), "A3 - - B3 C3");
    EXPECT_EQ(row(*s, 3), "- - - - -");
}

// A block moved by its texts: the single cell B2 goes to D4; six numbers move the block A1:B2.
TEST_F(SpreadStructure, MovedRangesLandOnTheirDestination) {
    SpreadObject* s = addressedSheet(4, 4);
    run("s.moveRange(\"B2\", \"D4\");\n");
    EXPECT_EQ(row(*s, 2), "A2 - C2 D2");
    EXPECT_EQ(row(*s, 4), "A4 B4 C4 B2");
    run("s.moveRange(1, 1, 2, 2, 3, 2);\n");
    EXPECT_EQ(row(*s, 1), "- - C1 D1");
    EXPECT_EQ(row(*s, 3), "A3 A1 B1 D3");
    EXPECT_EQ(row(*s, 4), "A4 A2 - B2");
}

// A refused move has committed the open editor and dropped the history before it raises.
TEST_F(SpreadStructure, ARefusedMoveStillEndsTheEditorAndTheHistory) {
    SpreadObject* s = addressedSheet(3, 5);
    s->sheet().undoBuffer().pushSortIndicator(2, s->sheet());
    EXPECT_EQ(run("s.editMode = true; out.report(s.editMode); s.moveColumns(2, 3, 2);\n"),
              (std::vector<std::string>{"true", kInvalidArgs}));
    EXPECT_FALSE(s->editMode());
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo());
}

// In edit mode the editor's text is read and replaced; closing the editor commits it.
TEST_F(SpreadStructure, TheOpenEditorsTextIsReadAndReplaced) {
    SpreadObject* s = addressedSheet(2, 2);
    EXPECT_EQ(run("s.editMode = true; out.report(s.getEditingText()); s.setEditingText(\"new\");\n"
                  "out.report(s.getEditingText()); s.insertRows(2, 1);\n"),
              (std::vector<std::string>{"\"A1\"", "\"new\""}));
    EXPECT_FALSE(s->editMode());
    EXPECT_EQ(row(*s, 1), "new B1");
}

// Before the first sync pass a scroll position changes nothing; afterwards it moves the sheet's
// line scroll bar, clamped to its range.
TEST_F(SpreadStructure, ScrollPositionsCountLines) {
    run("Spread s { width = 300; height = 200; maxRows = 100; maxColumns = 30; }\n"
        "s.setScrollPos(10);\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    EXPECT_EQ(s->view()->itemBar(Qt::Vertical)->value(), 0);
    base().show();
    QCoreApplication::processEvents();
    EXPECT_EQ(run("s.setScrollPos(10); s.setScrollPos(3, 2); out.report(s.getScrollPos(), s.getScrollPos(4), s.getScrollPos(2));\n"
                  "s.setScrollPos(100000); out.report(s.getScrollPos() == s.getScrollPos(4), s.getScrollPos() < 100);\n"),
              (std::vector<std::string>{"10 10 3", "true true"}));
    EXPECT_EQ(s->view()->rowAt(0), s->view()->itemBar(Qt::Vertical)->value());
}

TEST_F(SpreadStructure, TheClientAreaIsTheViewportAndTheHeaders) {
    run("Spread s { width = 300; height = 200; maxRows = 10; maxColumns = 3; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    base().show();
    QCoreApplication::processEvents();
    const QPoint origin = s->view()->viewport()->mapTo(s->view(), QPoint(0, 0));
    const std::vector<std::string> area =
        run("var a = s.getClientArea(); out.report(a.x * 1, a.y * 1, a.width * 1, a.height * 1);\n"
            "out.report(s.isHorizontalScrollBarVisible(), s.isVerticalScrollBarVisible());\n");
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], std::to_string(origin.x()) + " " + std::to_string(origin.y()) + " " +
                           std::to_string(s->view()->horizontalHeader()->width()) + " " +
                           std::to_string(s->view()->verticalHeader()->height()));
    EXPECT_GT(origin.x(), 0) << "the row header lies left of the cells";
    EXPECT_EQ(area[1], std::string(s->view()->horizontalScrollBar()->isVisible() ? "true" : "false") + " " +
                           (s->view()->verticalScrollBar()->isVisible() ? "true" : "false"));
}

} // namespace
} // namespace jex::test
