// The active cell between the sheet and its view: the user's moves raise "LeaveCell" and
// "AfterLeaveCell" and the sheet follows; the sheet's own moves are shown without events; a
// selection the user makes is reported by "SelectChange".

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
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

    SpreadObject* sheet = nullptr;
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

} // namespace
} // namespace jex::test
