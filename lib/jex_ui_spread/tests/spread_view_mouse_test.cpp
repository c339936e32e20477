// The mouse on a sheet pane and its corner: what presses report, how Control adds to the
// selection, how the fill handle's drag grows the selection and asks for an auto fill, and how
// the corner tells a click from a double click by the events' own times.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadViewMouse : public UiScript {
protected:
    SpreadViewMouse() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(6);
        sheet.setMaxColumns(4);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
    }
    QPoint centre(int row, int column) const { return view.visualRect(model.index(row, column)).center(); }
    // The grid corner at the bottom right of the cell, where the fill handle sits.
    QPoint handle(int row, int column) const {
        return QPoint(view.columnViewportPosition(column) + view.columnWidth(column),
                      view.rowViewportPosition(row) + view.rowHeight(row));
    }
    void moveHeld(const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
    }
    void selectOne(int row, int column) {
        view.selectionModel()->setCurrentIndex(model.index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    std::vector<std::pair<int, int>> selectedCells() const {
        std::vector<std::pair<int, int>> cells;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            cells.emplace_back(index.row(), index.column());
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadViewBase view;
};

// Presses, releases and double clicks on a cell name it (0-based) with the button's event.
TEST_F(SpreadViewMouse, ButtonsOnACellReportTheirEvents) {
    std::vector<std::string> seen;
    QObject::connect(&view, &JEXSpreadViewBase::jexMouseEvent,
                     [&seen](symbol_t name, int_t row, int_t column, int_t, int_t, bool shift, bool, bool) {
                         seen.push_back(name.str().toStdString() + " " + std::to_string(row) + " " +
                                        std::to_string(column) + (shift ? " shift" : ""));
                     });
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::ShiftModifier, centre(2, 1));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::ShiftModifier, centre(2, 1));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centre(1, 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre(1, 3));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(1, 3));
    EXPECT_EQ(seen, (std::vector<std::string>{"RClicked 2 1 shift", "RButtonUp 2 1 shift", "Clicked 1 3",
                                              "LButtonUp 1 3", "DoubleClicked 1 3"}));
}

// Control on a selected cell adds it again: the cell stays selected.
TEST_F(SpreadViewMouse, ControlClickNeverDeselects) {
    selectOne(1, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(3, 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(1, 1));
    EXPECT_EQ(selectedCells(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 2}}));
}

// Dragging the fill handle of one cell to the lower half of the cell two below selects the three
// cells and asks for an auto fill from the cell over them; a drag into the upper half of a cell
// stops one short. Without auto fill the handle is an ordinary press.
struct FillDrag {
    const char* name;
    bool allowed;
    int toRow;
    int dy; // from the target cell's centre
    int lastRow; // of the selection after the release
    bool fill;
};

class SpreadViewFillDrag : public SpreadViewMouse, public ::testing::WithParamInterface<FillDrag> {};

TEST_P(SpreadViewFillDrag, TheHandleGrowsTheSelectionAndAsksForTheFill) {
    const FillDrag& c = GetParam();
    view.allowAutoFill = c.allowed;
    selectOne(0, 0);
    std::vector<std::pair<QItemSelectionRange, QItemSelectionRange>> fill;
    QObject::connect(&view, &JEXSpreadViewBase::startAutoFill,
                     [&fill](const QItemSelectionRange& source, const QItemSelectionRange& target) {
                         fill.emplace_back(source, target);
                     });
    int blocks = 0;
    QObject::connect(&view, &JEXSpreadViewBase::jexBlockSelected, [&blocks] { ++blocks; });
    const QPoint from = handle(0, 0) - QPoint(1, 1);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    const QPoint to = centre(c.toRow, 0) + QPoint(0, c.dy);
    moveHeld(centre(1, 0) + QPoint(0, 2));
    moveHeld(to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    std::vector<std::pair<int, int>> expected;
    for (int r = 0; r <= c.lastRow; ++r)
        expected.emplace_back(r, 0);
    EXPECT_EQ(selectedCells(), expected);
    ASSERT_EQ(fill.size(), c.fill ? 1u : 0u);
    EXPECT_EQ(blocks, 1) << "either drag ends a block selection";
    if (!c.fill)
        return;
    EXPECT_EQ(fill[0].first, QItemSelectionRange(model.index(0, 0)));
    EXPECT_EQ(fill[0].second, QItemSelectionRange(model.index(0, 0), model.index(c.lastRow, 0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadViewFillDrag,
                         ::testing::Values(FillDrag{"LowerHalfTwoDown", true, 2, 3, 2, true},
                                           FillDrag{"UpperHalfTwoDown", true, 2, -3, 1, true},
                                           FillDrag{"NoAutoFill", false, 2, 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The corner counts a second left press within the double-click interval of the last click as a
// double click, by the events' times; the press after a double click is a click again.
struct CornerPresses {
    const char* name;
    std::vector<ulong> times;
    std::vector<std::string> expected;
};

class SpreadViewCorner : public UiScript, public ::testing::WithParamInterface<CornerPresses> {
protected:
    SpreadViewCorner() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        view.resize(300, 200);
        view.show();
    }
    QAbstractButton* corner() const {
        return view.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
    SpreadSheet sheet = threeByThree();
    JEXSpreadModel model{sheet, context()};
    JEXSpreadView view{model};

private:
    static SpreadSheet threeByThree() {
        SpreadSheet s;
        s.setMaxRows(3);
        s.setMaxColumns(3);
        return s;
    }
};

TEST_P(SpreadViewCorner, PressTimesDecideClickOrDoubleClick) {
    QAbstractButton* button = corner();
    ASSERT_NE(button, nullptr);
    std::vector<std::string> seen;
    QObject::connect(&view, &JEXSpreadView::jexCornerClicked, [&seen] { seen.push_back("clicked"); });
    QObject::connect(&view, &JEXSpreadView::jexCornerDoubleClicked, [&seen] { seen.push_back("double"); });
    const ulong base = ulong(QTest::lastMouseTimestamp) + 100000;
    const QPoint at = button->rect().center();
    for (ulong t : GetParam().times) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            e.setTimestamp(base + t);
            QCoreApplication::sendEvent(button, &e);
        }
    }
    EXPECT_EQ(seen, GetParam().expected);
}

const ulong kQuick = 10;
const ulong kSlow = 5000;

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadViewCorner,
    ::testing::Values(CornerPresses{"ThreeQuick", {0, kQuick, 2 * kQuick}, {"clicked", "double", "clicked"}},
                      CornerPresses{"SlowThenQuick", {0, kSlow, kSlow + kQuick}, {"clicked", "clicked", "double"}},
                      CornerPresses{"AllSlow", {0, kSlow, 2 * kSlow}, {"clicked", "clicked", "clicked"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A right press on the corner names no cell and does not click it.
TEST_F(SpreadViewCorner, ARightPressOnTheCornerNamesNoCell) {
    QAbstractButton* button = corner();
    ASSERT_NE(button, nullptr);
    std::vector<std::string> seen;
    QObject::connect(&view, &JEXSpreadViewBase::jexMouseEvent,
                     [&seen](symbol_t name, int_t row, int_t column, int_t, int_t, bool, bool, bool) {
                         seen.push_back(name.str().toStdString() + " " + std::to_string(row) + " " +
                                        std::to_string(column));
                     });
    QObject::connect(&view, &JEXSpreadView::jexCornerClicked, [&seen] { seen.push_back("clicked"); });
    QTest::mousePress(button, Qt::RightButton, {}, button->rect().center());
    EXPECT_EQ(seen, std::vector<std::string>{"RClicked -1 -1"});
}

} // namespace
} // namespace jex::test
