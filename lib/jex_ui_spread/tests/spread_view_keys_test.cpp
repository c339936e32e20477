// Keys on a live sheet: the cursor moves over hidden lines and merged areas, stops at the
// sheet's edges with "Advance", Tab cycles inside a selected block, and Delete clears the
// selection as processDelete says unless a locked cell refuses it.

#include "spread_view_script.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kKeysSheet =
    "Spread s { maxRows = 4; maxColumns = 5;\n"
    "  function onAdvance(e) { root.out.report(\"Advance\", e.advanceNext); }\n"
    "  function onChange(e) { root.out.report(\"Change\", e.row, e.column); }\n"
    "  function onOperationError(e) { root.out.report(\"OperationError\", e.row, e.column, e.reason); } }\n";

class SpreadViewKeys : public SpreadViewScript {
protected:
    SpreadViewKeys() : SpreadViewScript(kKeysSheet) {}
};

struct EdgeCase {
    const char* name;
    int row, column;
    Qt::Key key;
    bool processTab;
    std::pair<int, int> landing;
    std::vector<std::string> events;
};

// Each key from a cell: where the cursor lands and which "Advance" comes.
TEST_F(SpreadViewKeys, KeysStopAtTheSheetsEdgesWithAdvance) {
    ASSERT_NE(sheet, nullptr);
    const std::vector<EdgeCase> cases = {
        {"down inside", 2, 2, Qt::Key_Down, true, {3, 2}, {}},
        {"down on the last row", 4, 2, Qt::Key_Down, true, {4, 2}, {"\"Advance\" true"}},
        {"up on row 1", 1, 3, Qt::Key_Up, true, {1, 3}, {"\"Advance\" false"}},
        {"tab inside", 1, 1, Qt::Key_Tab, true, {1, 2}, {}},
        {"tab at the last column", 2, 5, Qt::Key_Tab, true, {2, 5}, {"\"Advance\" true"}},
        {"backtab at the first column", 2, 1, Qt::Key_Backtab, true, {2, 1}, {"\"Advance\" false"}},
        {"tab wraps to the next row", 2, 5, Qt::Key_Tab, false, {3, 1}, {}},
        {"tab at the bottom-right cell", 4, 5, Qt::Key_Tab, false, {4, 5}, {"\"Advance\" true"}},
        {"backtab wraps to the previous row", 3, 1, Qt::Key_Backtab, false, {2, 5}, {}},
        {"right at the last column", 1, 5, Qt::Key_Right, true, {1, 5}, {}},
        {"home", 3, 4, Qt::Key_Home, true, {3, 1}, {}},
    };
    for (const EdgeCase& c : cases) {
        sheet->setProcessTab(c.processTab ? 1 : 2);
        at(c.row, c.column);
        take();
        press(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(current(), c.landing) << c.name;
        EXPECT_EQ(take(), c.events) << c.name;
    }
}

// Control with an arrow jumps over filled cells to the last of them, or over empty cells to the
// next filled one or the sheet's edge.
// A key that reaches the sheet from the current cell's own widget moves the cursor and takes
// the focus back, so that the next key is the sheet's again.
TEST_F(SpreadViewKeys, AMoveFromTheCellsWidgetTakesTheFocusBack) {
    QWidget* window = sheet->view()->window();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    at(1, 1);
    auto* widget = new QLabel(QStringLiteral("w"));
    widget->setFocusPolicy(Qt::StrongFocus);
    sheet->view()->setIndexWidget(cell(1, 1), widget);
    widget->setFocus();
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(current(), (std::pair<int, int>(2, 1)));
    EXPECT_TRUE(sheet->view()->hasFocus());
    press(Qt::Key_Right);
    EXPECT_EQ(current(), (std::pair<int, int>(2, 2))) << "the next key is the sheet's";
}

TEST_F(SpreadViewKeys, ControlArrowsJumpAlongTheData) {
    put(1, 1, u"1");
    put(2, 1, u"2");
    put(4, 1, u"4");
    put(2, 3, u"x");
    sync();
    struct Case {
        int row, column;
        Qt::Key key;
        std::pair<int, int> landing;
    };
    const std::vector<Case> cases = {
        {1, 1, Qt::Key_Down, {2, 1}}, {2, 1, Qt::Key_Down, {4, 1}}, {3, 1, Qt::Key_Down, {4, 1}},
        {1, 2, Qt::Key_Down, {4, 2}}, {4, 1, Qt::Key_Up, {2, 1}},   {2, 1, Qt::Key_Right, {2, 3}},
        {2, 3, Qt::Key_Right, {2, 5}}, {2, 5, Qt::Key_Left, {2, 3}},
    };
    for (const Case& c : cases) {
        at(c.row, c.column);
        press(c.key, Qt::ControlModifier);
        EXPECT_EQ(current(), c.landing) << c.row << "," << c.column << " key " << c.key;
    }
    take();
    at(4, 2);
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(take(), std::vector<std::string>{"\"Advance\" true"});
}

// Return moves the cursor as editEnterAction says, the opposite way with Shift, and wraps
// inside a selected block, which it keeps.
TEST_F(SpreadViewKeys, ReturnMovesByTheEnterAction) {
    struct Case {
        std::int64_t action;
        int row, column;
        bool shift, inBlock;
        std::pair<int, int> landing;
    };
    const std::vector<Case> cases = {
        {2, 2, 2, false, false, {3, 2}}, {2, 2, 2, true, false, {1, 2}},  {1, 2, 2, false, false, {1, 2}},
        {4, 2, 2, false, false, {2, 3}}, {3, 2, 2, false, false, {2, 1}}, {8, 2, 3, false, false, {3, 1}},
        {5, 2, 5, false, false, {3, 1}}, {2, 3, 3, false, true, {2, 2}},  {4, 3, 3, false, true, {2, 2}},
    };
    for (const Case& c : cases) {
        sheet->setEditEnterAction(c.action);
        if (c.inBlock) {
            select(2, 2, 3, 3);
            sheet->view()->selectionModel()->setCurrentIndex(cell(c.row, c.column), QItemSelectionModel::NoUpdate);
        } else {
            at(c.row, c.column);
        }
        press(Qt::Key_Return, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(current(), c.landing) << "action " << c.action << " shift " << c.shift << " block " << c.inBlock;
        if (c.inBlock) {
            EXPECT_EQ(sheet->view()->selectionModel()->selection().first(), QItemSelectionRange(cell(2, 2), cell(3, 3)));
        }
    }
}

TEST_F(SpreadViewKeys, TabCyclesInsideASelectedBlockAndKeepsIt) {
    QItemSelectionModel* selection = sheet->view()->selectionModel();
    selection->select(QItemSelection(cell(2, 2), cell(3, 4)), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(cell(2, 2), QItemSelectionModel::NoUpdate);
    std::vector<std::pair<int, int>> visited;
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        visited.push_back(current());
    }
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {2, 2}}));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), std::make_pair(3, 4));
    ASSERT_EQ(selection->selection().size(), 1);
    EXPECT_EQ(selection->selection().first(), QItemSelectionRange(cell(2, 2), cell(3, 4)));
    EXPECT_TRUE(take().empty()) << "moves inside a block never advance";

    // Two ranges: Tab does nothing.
    selection->select(QItemSelection(cell(1, 1), cell(1, 1)), QItemSelectionModel::Select);
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), std::make_pair(3, 4));
}

TEST_F(SpreadViewKeys, MovesPassHiddenLinesAndEnterMergesAtTheirTopRightCell) {
    sheet->sheet().editColumn(1)->setVisible(false);
    ASSERT_TRUE(sheet->sheet().merge(SpreadRange(2, 3, 3, 4)));
    sheet->regSyncMerge();
    sync();
    sheet->view()->syncLineSizes();
    ASSERT_TRUE(sheet->view()->isColumnHidden(1));
    at(2, 1);
    press(Qt::Key_Right);
    EXPECT_EQ(current(), std::make_pair(2, 3)) << "the hidden column B is passed and the merge entered at C2";
    ASSERT_EQ(sheet->view()->selectionModel()->selection().size(), 1);
    EXPECT_EQ(sheet->view()->selectionModel()->selection().first(), QItemSelectionRange(cell(2, 3), cell(3, 4)));
    press(Qt::Key_Right);
    EXPECT_EQ(current(), std::make_pair(2, 5)) << "a further Right leaves the area";
    at(3, 5);
    press(Qt::Key_Left);
    EXPECT_EQ(current(), std::make_pair(2, 3));
    press(Qt::Key_Left);
    EXPECT_EQ(current(), std::make_pair(2, 1));
}

TEST_F(SpreadViewKeys, DeleteClearsValuesAndKeepsFormulasUnlessAll) {
    struct Case {
        std::int64_t processDelete;
        bool formulaKept;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        put(1, 1, u"5");
        put(1, 2, u"=A1*2");
        put(2, 1, u"x");
        sync();
        sheet->setProcessDelete(c.processDelete);
        select(1, 1, 2, 2);
        take();
        press(Qt::Key_Delete);
        const std::vector<std::string> events = take();
        EXPECT_NE(std::find(events.begin(), events.end(), "\"Change\" 1 1"), events.end());
        EXPECT_NE(std::find(events.begin(), events.end(), "\"Change\" 2 1"), events.end());
        EXPECT_TRUE(stored(1, 1)->value().isVoid());
        EXPECT_TRUE(stored(2, 1)->value().isVoid());
        EXPECT_EQ(stored(1, 2)->isFormula(), c.formulaKept) << c.processDelete;
        sync();
        if (c.formulaKept) {
            EXPECT_EQ(stored(1, 2)->value(), Primitive::Integer(0)) << "the kept formula is recalculated";
        }
    }
}

TEST_F(SpreadViewKeys, DeleteOverALockedCellClearsNothingAndReportsEachLock) {
    put(1, 1, u"1");
    put(2, 2, u"2");
    put(3, 3, u"3");
    sheet->sheet().cell(1, 1)->setLock(true);
    sheet->sheet().cell(2, 2)->setLock(true);
    sheet->sheet().setProtect(true);
    sheet->setProcessDelete(1);
    select(1, 1, 3, 3);
    ASSERT_EQ(sheet->sheet().selectedRanges(), SpreadRangeArray(SpreadRange(1, 1, 3, 3))) << "the view's selection is stored";
    take();
    press(Qt::Key_Delete);
    EXPECT_EQ(take(), (std::vector<std::string>{"\"OperationError\" 2 2 1", "\"OperationError\" 3 3 1"}));
    EXPECT_EQ(stored(1, 1)->value(), Primitive::Integer(1));
    EXPECT_EQ(stored(2, 2)->value(), Primitive::Integer(2));
    EXPECT_EQ(stored(3, 3)->value(), Primitive::Integer(3));

    // DELETE_NONE leaves the key alone.
    sheet->sheet().setProtect(false);
    sheet->setProcessDelete(0);
    press(Qt::Key_Delete);
    EXPECT_EQ(stored(1, 1)->value(), Primitive::Integer(1));
}

// A block the user selects is stored under the operation mode's rules and shown again as
// stored.
TEST_F(SpreadViewKeys, TheViewsSelectionIsStoredUnderTheOperationModesRules) {
    struct Case {
        std::int64_t mode;
        SpreadIndex active;
        SpreadRangeArray stored;
        int shownBlocks;
    };
    const auto ranges = [](std::initializer_list<SpreadRange> list) {
        SpreadRangeArray out;
        for (const SpreadRange& r : list)
            out.push_back(r);
        return out;
    };
    const std::vector<Case> cases = {
        {0, {1, 1}, ranges({{2, 2, 3, 3}}), 1},
        {2, {1, 1}, ranges({{2, -1, 2, -1}, {3, -1, 3, -1}}), 2},
        {7, {1, 1}, ranges({{-1, 2, -1, 2}, {-1, 3, -1, 3}}), 2},
        {6, {3, 3}, ranges({{3, 3, 3, 3}}), 1},
        {6, {1, 1}, ranges({{2, 2, 2, 2}}), 1},
    };
    for (const Case& c : cases) {
        sheet->setOperationMode(c.mode);
        sheet->sheet().setActiveCellIndex(c.active);
        sheet->view()->selectionModel()->clearSelection();
        select(2, 2, 3, 3);
        EXPECT_EQ(sheet->sheet().selectedRanges(), c.stored) << "mode " << c.mode;
        const QItemSelection shown = sheet->view()->selectionModel()->selection();
        EXPECT_EQ(shown.size(), c.shownBlocks) << "mode " << c.mode;
        if (c.mode == 2) {
            EXPECT_TRUE(shown.contains(cell(2, 5)) && shown.contains(cell(3, 1))) << "whole rows are shown";
        }
        if (c.mode == 6) {
            EXPECT_EQ(shown.first(), QItemSelectionRange(cell(int(c.stored[0].row1()), int(c.stored[0].column1()))));
        }
    }
    sheet->setOperationMode(1);
    select(2, 2, 3, 3);
    EXPECT_TRUE(sheet->view()->selectionModel()->selection().isEmpty()) << "read-only selects nothing";
}

} // namespace
} // namespace jex::test
