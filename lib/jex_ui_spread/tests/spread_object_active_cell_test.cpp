// The active cell between the sheet and its view: the user's moves raise "LeaveCell" and
// "AfterLeaveCell" and the sheet follows; the sheet's own moves are shown without events; a
// selection the user makes is reported by "SelectChange".

#include "spread_selection_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kSheet =
    "Spread s { maxRows = 6; maxColumns = 5;\n"
    "  function onLeaveCell(e) { root.out.report(\"LeaveCell\", e.column, e.row, e.newColumn, e.newRow); }\n"
    "  function onAfterLeaveCell(e) {\n"
    "    root.out.report(\"AfterLeaveCell\", e.column, e.row, e.newColumn, e.newRow); }\n"
    "  function onSelectChange(e) {\n"
    "    root.out.report(\"SelectChange\", e.leftColumn, e.topRow, e.rightColumn, e.bottomRow); } }\n";

class SpreadActiveCell : public UiScript {
protected:
    SpreadActiveCell() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run(kSheet);
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        sync();
        lines.clear();
    }

    QModelIndex cell(int row, int column) const { return sheet->model()->index(row - 1, column - 1); }
    void click(int row, int column) {
        QTest::mouseClick(sheet->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          sheet->view()->visualRect(cell(row, column)).center());
    }
    // The reported lines that start with the event's name.
    std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind("\"" + name + "\"", 0) == 0)
                out.push_back(line);
        lines.clear();
        return out;
    }

    std::string stored() const { return selectionText(*sheet); }

    SpreadObject* sheet = nullptr;
};

// The sheet's own leave report, which the sheet's subclasses send.
struct LeaveReport : SpreadObject {
    static void post(SpreadObject& s, std::int64_t row, std::int64_t column) {
        (s.*&LeaveReport::postAfterLeaveCell)(row, column);
    }
};

// The first move into the sheet leaves no cell (-1, -1); the next leaves the cell before it, and
// the sheet's active cell follows each move.
TEST_F(SpreadActiveCell, TheFirstLeaveCellComesFromNoCell) {
    ASSERT_NE(sheet, nullptr);
    base().show();
    QApplication::processEvents();
    click(3, 2);
    click(4, 5);
    const std::vector<std::string> leaves = events("LeaveCell");
    ASSERT_GE(leaves.size(), 2u);
    EXPECT_EQ(leaves.front().substr(0, 18), "\"LeaveCell\" -1 -1 ");
    EXPECT_EQ(leaves.back(), "\"LeaveCell\" 2 3 5 4");
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(4, 5));
}

// A move of the sheet's own reaches the view as its current cell and raises no cell-move event;
// a user's move afterwards raises both, from that cell.
TEST_F(SpreadActiveCell, TheSheetsOwnMoveIsShownWithoutEvents) {
    ASSERT_NE(sheet, nullptr);
    base().show();
    QApplication::processEvents();
    sheet->setActiveCellIndex(SpreadIndex(5, 3));
    lines.clear();
    sheet->updateActiveToWidget();
    EXPECT_EQ(sheet->view()->currentIndex(), cell(5, 3));
    EXPECT_TRUE(lines.empty());
    sheet->view()->selectionModel()->setCurrentIndex(cell(2, 2), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(events("LeaveCell"), std::vector<std::string>{"\"LeaveCell\" 3 5 2 2"});
    sheet->view()->selectionModel()->setCurrentIndex(cell(2, 3), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(events("AfterLeaveCell"), std::vector<std::string>{"\"AfterLeaveCell\" 2 2 3 2"});
}

// A "LeaveCell" handler that moves the active cell elsewhere wins: the move it interrupts
// goes no further (the view's current cell it was told of is gone by then).
TEST_F(SpreadActiveCell, ALeaveCellHandlerThatMovesTheActiveCellWins) {
    ASSERT_EQ(run("Spread t { maxRows = 6; maxColumns = 5;\n"
                  "  function onLeaveCell(e) { if (e.newRow == 4) { t.activeCell = t.cell(1, 1); } } }\n"),
              std::vector<std::string>{});
    auto* other = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(other, nullptr);
    sync();
    base().show();
    QApplication::processEvents();
    other->view()->selectionModel()->setCurrentIndex(other->model()->index(3, 2), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(other->view()->currentIndex(), other->model()->index(0, 0));
    EXPECT_EQ(other->sheet().activeCellIndex(), SpreadIndex(1, 1));
}

// Losing the focus to outside the sheet leaves the active cell to no cell; a popup, or the
// focus staying in the view, leaves nothing.
TEST_F(SpreadActiveCell, LosingTheFocusLeavesTheActiveCell) {
    ASSERT_NE(sheet, nullptr);
    sheet->setActiveCellIndex(SpreadIndex(3, 2));
    struct Case {
        const char* name;
        Qt::FocusReason reason;
        bool focusInView;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"to another widget", Qt::OtherFocusReason, false,
         {"\"LeaveCell\" 2 3 -1 -1", "\"AfterLeaveCell\" 2 3 -1 -1"}},
        {"to a popup", Qt::PopupFocusReason, false, {}},
        {"inside the view", Qt::OtherFocusReason, true, {}},
    };
    for (const Case& c : cases) {
        if (c.focusInView) {
            base().show();
            QApplication::setActiveWindow(sheet->view()->window());
            sheet->view()->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), sheet->view()) << c.name;
        }
        lines.clear();
        sheet->performOnLostFocus(c.reason);
        std::vector<std::string> moves = events("LeaveCell");
        lines.clear();
        sheet->performOnLostFocus(c.reason);
        const std::vector<std::string> after = events("AfterLeaveCell");
        moves.insert(moves.end(), after.begin(), after.end());
        EXPECT_EQ(moves, c.expected) << c.name;
    }
}

// "SelectChange" reports the first range as stored: whole rows in row mode have -1 columns.
TEST_F(SpreadActiveCell, SelectChangeReportsTheFirstStoredRange) {
    ASSERT_NE(sheet, nullptr);
    base().show();
    QApplication::processEvents();
    struct Case {
        std::int64_t mode;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {constants::OPERATIONMODE_NORMAL, "\"SelectChange\" 2 2 4 3"},
        {constants::OPERATIONMODE_ROW, "\"SelectChange\" -1 2 -1 2"},
    };
    for (const Case& c : cases) {
        sheet->setOperationMode(c.mode);
        sheet->view()->selectionModel()->select(cell(6, 5), QItemSelectionModel::ClearAndSelect);
        sync();
        lines.clear();
        sheet->view()->selectionModel()->select(QItemSelection(cell(2, 2), cell(3, 4)),
                                                QItemSelectionModel::ClearAndSelect);
        const std::vector<std::string> reported = events("SelectChange");
        ASSERT_FALSE(reported.empty()) << c.mode;
        EXPECT_EQ(reported.front(), c.expected) << c.mode;
    }
}

// "activeCell" takes a cell object, and a cell's "activate" does the same: a merged cell
// activates its block's top-left cell and selects the block unless the selection holds it;
// other values and cells outside the sheet change nothing.
TEST_F(SpreadActiveCell, TheActiveCellPropertyAndActivateActivateTheCellsBlock) {
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->merge(SpreadRange(3, 3, 4, 4)));
    sync();
    lines.clear();
    struct Case {
        const char* before;
        int row, column;
        SpreadIndex active;
        std::string selection;
    };
    const std::vector<Case> cases = {
        {"", 4, 4, {3, 3}, "C3:D4"},
        {"", 2, 5, {2, 5}, "E2:E2"},
        {"s.addSelection(s.range(\"A1:B2\")); ", 1, 1, {1, 1}, "E2:E2 A1:B2"},
    };
    for (const char* form : {"s.activeCell = s.cell(%1, %2);", "s.cell(%1, %2).activate();"}) {
        for (const Case& c : cases) {
            const std::string script =
                c.before + QString::fromLatin1(form).arg(c.row).arg(c.column).toStdString();
            for (const std::string& line : run(script.c_str()))
                EXPECT_NE(line.rfind('!', 0), 0u) << script << ": " << line;
            EXPECT_EQ(sheet->sheet().activeCellIndex(), c.active) << script;
            EXPECT_EQ(sheet->view()->currentIndex(), cell(int(c.active.row()), int(c.active.column()))) << script;
            EXPECT_EQ(stored(), c.selection) << script;
        }
    }
    // A value that is no cell object changes nothing.
    sheet->setActiveCell(Variant(Primitive::Integer(5)));
    sheet->setActiveCell(Variant());
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(1, 1));
    for (const SpreadIndex outside : {SpreadIndex(0, 5), SpreadIndex(7, 1), SpreadIndex(1, 6)}) {
        sheet->activateCell(outside);
        EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(1, 1));
        EXPECT_EQ(stored(), "E2:E2 A1:B2");
    }
    EXPECT_TRUE(events("LeaveCell").empty()) << "the sheet's own moves raise no cell-move events";
}

// A selection stored without the active cell takes it along to its first cell, and the view
// shows it there; one that holds the active cell leaves it.
TEST_F(SpreadActiveCell, ASelectionWithoutTheActiveCellTakesItToItsFirstCell) {
    ASSERT_NE(sheet, nullptr);
    sheet->setActiveCellIndex(SpreadIndex(5, 5));
    sheet->setSelectedRanges(SpreadRangeArray(SpreadRange(2, 2, 3, 3)));
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(2, 2));
    EXPECT_EQ(sheet->view()->currentIndex(), cell(2, 2));
    sheet->setActiveCellIndex(SpreadIndex(3, 3));
    sheet->setSelectedRanges(SpreadRangeArray(SpreadRange(2, 2, 4, 4)));
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(3, 3));
    EXPECT_TRUE(events("LeaveCell").empty());
}

// A cell object added to the selection counts as its one-cell block: moving the active cell
// onto it, or onto a cell of another stored range, keeps the whole selection.
TEST_F(SpreadActiveCell, ACellAddedToTheSelectionHoldsItsCell) {
    ASSERT_NE(sheet, nullptr);
    struct Case {
        const char* script;
        SpreadIndex active;
        std::string selection;
    };
    const std::vector<Case> cases = {
        {"s.clearSelection(); s.addSelection(s.cell(2, 2)); s.addSelection(s.range(\"D4:E5\"));\n"
         "s.activeCell = s.cell(2, 2);",
         {2, 2}, "B2:B2 D4:E5"},
        {"s.clearSelection(); s.addSelection(s.range(\"A1:A2\")); s.addSelection(s.cell(5, 3));\n"
         "s.activeCell = s.cell(5, 3);",
         {5, 3}, "A1:A2 C5:C5"},
    };
    for (const Case& c : cases) {
        for (const std::string& line : run(c.script))
            EXPECT_NE(line.rfind('!', 0), 0u) << c.script << ": " << line;
        EXPECT_EQ(sheet->sheet().activeCellIndex(), c.active) << c.script;
        EXPECT_EQ(stored(), c.selection) << c.script;
        EXPECT_TRUE(sheet->sheet().selectedRanges().contain(c.active)) << c.script;
    }
}

struct ModeSelectionCase {
    const char* name;
    std::int64_t mode;
    std::vector<SpreadRange> selected;
    SpreadIndex active;
    std::string selection;
    SpreadIndex activeAfter;
};

// Each mode's shape of the selection, and where the active cell goes when the shape leaves it out.
TEST_F(SpreadActiveCell, TheOperationModeReshapesTheSelection) {
    ASSERT_NE(sheet, nullptr);
    const std::vector<ModeSelectionCase> cases = {
        {"row: a block of rows becomes its first row", 2, {{2, -1, 4, -1}}, {3, 1}, "2:2", {2, 1}},
        {"single: two rows keep the first", 3, {{3, -1, 3, -1}, {5, -1, 5, -1}}, {5, 2}, "3:3", {3, 1}},
        {"single: nothing becomes row 1", 3, {}, {4, 2}, "1:1", {1, 1}},
        {"multiple: a block becomes its rows", 4, {{2, 2, 4, 3}}, {3, 3}, "2:2 3:3 4:4", {3, 3}},
        {"multiple: nothing stays nothing", 4, {}, {3, 3}, "", {3, 3}},
        {"column: a block becomes its columns", 7, {{2, 2, 3, 3}}, {2, 2}, "B:B C:C", {2, 2}},
        {"cell single: the active cell inside stays", 6, {{2, 2, 4, 4}}, {3, 3}, "C3:C3", {3, 3}},
        {"cell single: else the first cell", 6, {{2, 2, 4, 4}}, {6, 5}, "B2:B2", {2, 2}},
        {"cell single: one cell is left alone", 6, {{5, 4, 5, 4}}, {1, 1}, "D5:D5", {1, 1}},
        {"cell single: nothing becomes A1", 6, {}, {3, 3}, "A1:A1", {1, 1}},
        {"read-only: cleared", 1, {{2, 2, 4, 4}}, {3, 3}, "", {3, 3}},
        {"normal: nothing becomes A1", 0, {}, {4, 4}, "A1:A1", {1, 1}},
        {"normal: a block is left alone", 0, {{2, 2, 4, 4}, {6, 1, 6, 1}}, {3, 3}, "B2:D4 A6:A6", {3, 3}},
    };
    for (const ModeSelectionCase& c : cases) {
        sheet->setOperationMode(c.mode);
        SpreadRangeArray selected;
        for (const SpreadRange& r : c.selected)
            selected.push_back(r);
        sheet->sheet().setSelectedRanges(selected);
        sheet->setActiveCellIndex(c.active);
        sheet->checkOperationModeSelection();
        EXPECT_EQ(stored(), c.selection) << c.name;
        EXPECT_EQ(sheet->sheet().activeCellIndex(), c.activeAfter) << c.name;
    }
}

// A merge laid over the active cell moves it to the block's top-left cell at the next sync; an
// active cell beyond the sheet goes back to A1.
TEST_F(SpreadActiveCell, TheActiveCellIsKeptOnTheSheetAndOffMergedCells) {
    ASSERT_NE(sheet, nullptr);
    sheet->setActiveCellIndex(SpreadIndex(4, 4));
    ASSERT_TRUE(sheet->sheet().merge(SpreadRange(3, 3, 4, 5)));
    sheet->regSyncMerge();
    sync();
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(3, 3));
    EXPECT_EQ(stored(), "C3:E4");
    sheet->setActiveCellIndex(SpreadIndex(9, 2));
    sheet->regSyncMerge();
    sync();
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(1, 1));
    EXPECT_EQ(sheet->view()->currentIndex(), cell(1, 1));
}

// The leave report goes from the last entered cell to the named one, once per new cell; cells
// outside the sheet are refused.
TEST_F(SpreadActiveCell, ALeaveReportIsSentOncePerNewCell) {
    ASSERT_NE(sheet, nullptr);
    base().show();
    QApplication::processEvents();
    click(3, 2);
    lines.clear();
    LeaveReport::post(*sheet, -1, -1);
    LeaveReport::post(*sheet, -1, -1);
    LeaveReport::post(*sheet, 0, 5);
    LeaveReport::post(*sheet, 7, 1);
    LeaveReport::post(*sheet, 4, 4);
    EXPECT_EQ(events("AfterLeaveCell"),
              (std::vector<std::string>{"\"AfterLeaveCell\" 2 3 -1 -1", "\"AfterLeaveCell\" -1 -1 4 4"}));
}

// A click makes its cell the target that "SelectChange" reports and the active cell, which
// `editMode = true` then opens.
TEST_F(SpreadActiveCell, AClickedCellIsReportedAndOpensForEditing) {
    ASSERT_NE(sheet, nullptr);
    base().show();
    QApplication::processEvents();
    run("s { function onSelectChange(e) { root.out.report(\"SelectChange\", e.currentColumn, e.currentRow); } }\n");
    lines.clear();
    click(4, 3);
    const std::vector<std::string> reported = events("SelectChange");
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "\"SelectChange\" 3 4");
    EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(4, 3));
    run("s.editMode = true;\n");
    ASSERT_NE(sheet->view()->delegate()->openEditor(), nullptr);
    EXPECT_EQ(sheet->view()->delegate()->editingIndex(), cell(4, 3));
}

// The click that gives the sheet the focus leaves the active cell where it is when the sheet
// does not move it on focus; the next click moves it. By default the first click moves it.
TEST_F(SpreadActiveCell, TheFocusingClickMovesTheCellOnlyWhenTheSheetSaysSo) {
    ASSERT_NE(sheet, nullptr);
    auto* other = new QLineEdit(&base());
    other->move(0, 400);
    base().show();
    QApplication::setActiveWindow(&base());
    for (const bool moveOnFocus : {false, true}) {
        run(std::string("s.moveActiveOnFocus = ") + (moveOnFocus ? "true" : "false") + ";\n");
        sheet->setActiveCellIndex(SpreadIndex(1, 1));
        sheet->updateActiveToWidget();
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
        // A press gives the focus just before the view gets the press.
        sheet->view()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(sheet->view()->hasFocus()) << moveOnFocus;
        click(3, 2);
        EXPECT_EQ(sheet->sheet().activeCellIndex(), moveOnFocus ? SpreadIndex(3, 2) : SpreadIndex(1, 1)) << moveOnFocus;
        click(4, 2);
        EXPECT_EQ(sheet->sheet().activeCellIndex(), SpreadIndex(4, 2)) << moveOnFocus << ": the next click moves";
    }
}

} // namespace
} // namespace jex::test
