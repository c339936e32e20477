// What the sheet's view reports becomes script events on the sheet: mouse events with 1-based
// cells, the first selected block as stored, the fill handle's drag as an auto fill with one
// "Change" per filled cell, or "OperationError" when the fill is refused, and a drag selection
// that leaves the active cell where the press was.

#include "spread_selection_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <QItemSelectionRange>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadViewEvents : public UiScript {
protected:
    SpreadViewEvents() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    SpreadObject* sheetWith(const char* handlers) {
        run(std::string("Spread s { maxRows = 6; maxColumns = 3; ") + handlers + " }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
    static SpreadRangeArray ranges(std::initializer_list<SpreadRange> list) {
        SpreadRangeArray array;
        for (const SpreadRange& r : list)
            array.push_back(r);
        return array;
    }
    QItemSelectionRange block(SpreadObject* s, int top, int left, int bottom, int right) {
        const QAbstractItemModel* m = s->view()->model();
        return QItemSelectionRange(m->index(top, left), m->index(bottom, right));
    }
};

// Whole rows keep their -1 columns; only the first of several ranges counts; none, no event.
TEST_F(SpreadViewEvents, BlockSelectedReportsTheFirstRangeAsStored) {
    SpreadObject* s = sheetWith("function onBlockSelected(e) { root.out.report(e.leftColumn, e.topRow, "
                                "e.rightColumn, e.bottomRow); }");
    ASSERT_NE(s, nullptr);
    const struct {
        SpreadRangeArray selection;
        std::vector<std::string> expected;
    } cases[] = {
        {ranges({SpreadRange(3, -1, 5, -1)}), {"-1 3 -1 5"}},
        {ranges({SpreadRange(-1, 2, -1, 3)}), {"2 -1 3 -1"}},
        {ranges({SpreadRange(2, 1, 4, 2), SpreadRange(6, 3, 6, 3)}), {"1 2 2 4"}},
        {SpreadRangeArray(), {}},
    };
    for (const auto& c : cases) {
        s->sheet().setSelectedRanges(c.selection);
        lines.clear();
        emit s->view()->jexBlockSelected();
        EXPECT_EQ(lines, c.expected);
    }
}

// A pane's mouse report reaches the script with 1-based cells; the corner's -1 arrives as 0,
// and a report without a name raises nothing.
TEST_F(SpreadViewEvents, MouseReportsBecomeNamedEvents) {
    SpreadObject* s = sheetWith(
        "function onRClicked(e) { root.out.report(\"R\", e.row, e.column, e.xPos, e.yPos, e.shiftKey); }\n"
        "function onClicked(e) { root.out.report(\"L\", e.row, e.column, e.ctrlKey, e.altKey); }");
    ASSERT_NE(s, nullptr);
    lines.clear();
    emit s->view()->jexMouseEvent(symbol_t(string_t(u"RClicked")), -1, -1, -3, -4, true, false, false);
    emit s->view()->jexMouseEvent(symbol_t(string_t(u"Clicked")), 2, 1, 10, 10, false, true, true);
    emit s->view()->jexMouseEvent(symbol_t(), 2, 1, 10, 10, false, false, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"R\" 0 0 -3 -4 true", "\"L\" 3 2 true true"}));
}

// One cell dragged two cells down fills the two below with one "Change" each; a fill that cuts a
// merged block changes nothing and reports reason 11 at the source's first cell.
TEST_F(SpreadViewEvents, TheFillHandleFillsAndReportsEachChangedCell) {
    SpreadObject* s = sheetWith("function onChange(e) { root.out.report(\"change\", e.row, e.column); }\n"
                                "function onOperationError(e) { root.out.report(\"error\", e.row, e.column, "
                                "e.reason); }");
    ASSERT_NE(s, nullptr);
    s->sheet().cell(0, 1)->setValue(Primitive::String(u"x"));
    lines.clear();
    emit s->view()->startAutoFill(block(s, 0, 1, 0, 1), block(s, 0, 1, 2, 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"change\" 2 2", "\"change\" 3 2"}));
    for (int r = 1; r <= 2; ++r) {
        ASSERT_NE(s->sheet().cellRef(r, 1), nullptr) << r;
        EXPECT_EQ(s->sheet().cellRef(r, 1)->value().toString(), string_t(u"x")) << r;
    }
    ASSERT_TRUE(s->sheet().merge(SpreadRange(5, 1, 6, 2)));
    lines.clear();
    emit s->view()->startAutoFill(block(s, 3, 0, 3, 0), block(s, 3, 0, 5, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"error\" 4 1 11"}));
}

// Bringing cell types up to date gives a plain style whose cell type says check box an object
// of the check box's class that keeps its settings; a style of the fitting class stays the
// same object; an empty cell is not made.
TEST_F(SpreadViewEvents, UpdatingCellTypesGivesStylesTheClassOfTheirType) {
    SpreadObject* s = sheetWith("");
    ASSERT_NE(s, nullptr);
    const Reference::Local<SpreadStyleObject> plain = SpreadStyleObject::createObject(context(), constants::None, {});
    plain->style().setCellType(constants::CheckBox);
    plain->style().setThreeState(true);
    const Reference::Local<SpreadStyleObject> button =
        SpreadStyleObject::createObject(context(), constants::Button, {});
    s->sheet().setCellStyle(0, 0, SpreadStyleObject::CStrongRef(*s, plain));
    s->sheet().setCellStyle(1, 0, SpreadStyleObject::CStrongRef(*s, button));
    s->updateCellType(SpreadRange(1, 1, 3, 1));
    const Reference::Local<SpreadStyleObject> first = s->sheet().cellRef(0, 0)->style();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cellTypeOfType(), constants::CheckBox);
    EXPECT_TRUE(std::as_const(*first).style().threeState) << "the settings come along";
    EXPECT_EQ(s->sheet().cellRef(1, 0)->style().get(), button.get());
    EXPECT_FALSE(s->sheet().isMaterialised(2, 0));
}

// A row or column of -1 reaches every row or column: only the held cells of those lines are
// fitted, and no empty cell is made.
TEST_F(SpreadViewEvents, UpdatingTheCellTypesOfWholeLinesReachesTheirHeldCells) {
    struct Case {
        std::int64_t row, column;
        std::vector<bool> fitted; // B2, C5, A1
    };
    const std::vector<Case> cases = {
        {-1, -1, {true, true, true}}, {4, -1, {false, true, false}}, {-1, 1, {true, false, false}}};
    const SpreadIndex cells[] = {{2, 2}, {5, 3}, {1, 1}};
    SpreadObject* s = sheetWith("");
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        for (const SpreadIndex& at : cells) {
            const Reference::Local<SpreadStyleObject> plain =
                SpreadStyleObject::createObject(context(), constants::None, {});
            plain->style().setCellType(constants::CheckBox);
            s->sheet().setCellStyle(at.row() - 1, at.column() - 1, SpreadStyleObject::CStrongRef(*s, plain));
        }
        s->updateCellType(c.row, c.column);
        for (std::size_t i = 0; i < c.fitted.size(); ++i) {
            const Reference::Local<SpreadStyleObject> style =
                s->sheet().cellRef(cells[i].row() - 1, cells[i].column() - 1)->style();
            ASSERT_TRUE(style);
            EXPECT_EQ(style->cellTypeOfType() == constants::CheckBox, c.fitted[i]) << c.row << " " << c.column << " " << i;
        }
        EXPECT_FALSE(s->sheet().isMaterialised(3, 0)) << "no empty cell is made";
    }
}

// The whole road: a real drag of one cell's fill handle two cells down fills them.
TEST_F(SpreadViewEvents, DraggingTheFillHandleTwoCellsDownFillsThem) {
    SpreadObject* s = sheetWith("width = 300; height = 200;\n"
                                "function onChange(e) { root.out.report(\"change\", e.row, e.column); }");
    ASSERT_NE(s, nullptr);
    base().show();
    QCoreApplication::processEvents();
    s->sheet().cell(0, 1)->setValue(Primitive::String(u"y"));
    JEXSpreadView* v = s->view();
    v->selectionModel()->setCurrentIndex(v->model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
    const QPoint handle(v->columnViewportPosition(1) + v->columnWidth(1) - 1, v->rowHeight(0) - 1);
    const QPoint to = v->visualRect(v->model()->index(2, 1)).center() + QPoint(0, 3);
    lines.clear();
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, handle);
    QMouseEvent move(QEvent::MouseMove, to, v->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(v->viewport(), &move);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"change\" 2 2", "\"change\" 3 2"}));
    ASSERT_NE(s->sheet().cellRef(2, 1), nullptr);
    EXPECT_EQ(s->sheet().cellRef(2, 1)->value().toString(), string_t(u"y"));
}

// A drag over the cells selects the block from the pressed cell to the pointer's and keeps the
// active cell on the pressed one: no "LeaveCell" for the cells passed, one "BlockSelected" at the
// end. A drag back shrinks the block; Control keeps the ranges selected before the press.
TEST_F(SpreadViewEvents, ADragSelectionKeepsTheActiveCellOnThePress) {
    SpreadObject* s = sheetWith("width = 400; height = 300;\n"
                                "function onLeaveCell(e) { root.out.report(\"leave\", e.column, e.row, e.newColumn, "
                                "e.newRow); }\n"
                                "function onBlockSelected(e) { root.out.report(\"block\", e.leftColumn, e.topRow, "
                                "e.rightColumn, e.bottomRow); }");
    ASSERT_NE(s, nullptr);
    base().show();
    QCoreApplication::processEvents();
    JEXSpreadView* v = s->view();
    const auto centre = [v](int row, int column) { return v->visualRect(v->model()->index(row, column)).center(); };
    const struct {
        Qt::KeyboardModifiers modifiers;
        std::pair<int, int> press;
        std::vector<std::pair<int, int>> moves;
        std::string selection;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::NoModifier, {0, 0}, {{0, 1}, {1, 1}, {2, 2}}, "A1:C3", {"\"block\" 1 1 3 3"}},
        {Qt::NoModifier, {0, 0}, {{2, 2}, {1, 1}}, "A1:B2", {"\"block\" 1 1 2 2"}},
        // The press itself moves the active cell from A1 to C4; the drag does not.
        {Qt::NoModifier, {3, 2}, {{2, 1}, {1, 0}}, "A2:C4", {"\"leave\" 1 1 3 4", "\"block\" 1 2 3 4"}},
        {Qt::ControlModifier, {3, 2}, {{4, 2}, {5, 2}}, "A1:A1 C4:C6", {"\"leave\" 1 1 3 4", "\"block\" 1 1 1 1"}},
    };
    for (const auto& c : cases) {
        v->selectionModel()->setCurrentIndex(v->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCoreApplication::processEvents();
        lines.clear();
        const QModelIndex pressed = v->model()->index(c.press.first, c.press.second);
        QTest::mousePress(v->viewport(), Qt::LeftButton, c.modifiers, centre(c.press.first, c.press.second));
        QPoint at;
        for (const auto& [row, column] : c.moves) {
            at = centre(row, column);
            QMouseEvent move(QEvent::MouseMove, at, v->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             c.modifiers);
            QCoreApplication::sendEvent(v->viewport(), &move);
            EXPECT_EQ(v->currentIndex(), pressed) << c.selection;
        }
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, c.modifiers, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(selectionText(*s), c.selection);
        EXPECT_EQ(v->currentIndex(), pressed) << c.selection;
        EXPECT_EQ(s->sheet().activeCellIndex(), SpreadIndex(c.press.first + 1, c.press.second + 1)) << c.selection;
        EXPECT_EQ(lines, c.expected) << c.selection;
    }
}

} // namespace
} // namespace jex::test
