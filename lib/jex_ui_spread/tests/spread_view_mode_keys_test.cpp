// Keys and presses in the modes that select whole rows or columns, or nothing: what each key
// selects, moves or scrolls, and what a press on a cell does to the selected lines.

#include "spread_selection_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadModeKeys : public UiScript {
protected:
    SpreadModeKeys() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { width = 300; height = 200; maxRows = 40; maxColumns = 30; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        base().show();
        QApplication::processEvents();
        sync();
    }

    QModelIndex cell(int row, int column) const { return sheet->model()->index(row - 1, column - 1); }
    // The mode, then the cursor at the 1-based cell with the given stored selection.
    void start(std::int64_t mode, int row, int column, const SpreadRangeArray& selected) {
        sheet->setOperationMode(mode);
        sheet->setActiveCellIndex(SpreadIndex(row, column));
        sheet->updateActiveToWidget();
        sheet->setSelectedRanges(selected);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(sheet->view(), key, mods); }
    std::string stored() const { return selectionText(*sheet); }
    std::pair<int, int> current() const {
        const QModelIndex index = sheet->view()->currentIndex();
        return {index.row() + 1, index.column() + 1};
    }
    int scrolled(Qt::Orientation o) const { return sheet->view()->itemBar(o)->value(); }

    SpreadObject* sheet = nullptr;
};

SpreadRangeArray rows(std::initializer_list<std::int64_t> list) {
    SpreadRangeArray out;
    for (std::int64_t r : list)
        out.push_back(SpreadRange(r, -1, r, -1));
    return out;
}

struct ModeKeyCase {
    const char* name;
    std::int64_t mode;
    SpreadRangeArray selected;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::pair<int, int> landing;
    std::string stored;
};

// From the cell at row 3, column 3, each mode's keys: where the cursor lands and what is stored.
TEST_F(SpreadModeKeys, EachModesKeysMoveAndSelectItsLines) {
    ASSERT_NE(sheet, nullptr);
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const std::vector<ModeKeyCase> cases = {
        {"row: Down selects the next row", 2, rows({3}), {{Qt::Key_Down, none}}, {4, 3}, "4:4"},
        {"single: Up selects the row above", 3, rows({3}), {{Qt::Key_Up, none}}, {2, 3}, "2:2"},
        {"row: Right scrolls and keeps the row", 2, rows({3}), {{Qt::Key_Right, none}}, {3, 3}, "3:3"},
        {"multiple: Down moves and keeps the rows", 4, rows({3}), {{Qt::Key_Down, none}, {Qt::Key_Down, none}}, {5, 3},
         "3:3"},
        {"multiple: Shift+Down selects from the anchor",
         4,
         rows({3}),
         {{Qt::Key_Down, none}, {Qt::Key_Down, shift}, {Qt::Key_Down, shift}},
         {6, 3},
         "4:4 5:5 6:6"},
        {"multiple: Space toggles the row in", 4, rows({3}), {{Qt::Key_Down, none}, {Qt::Key_Space, none}}, {4, 3},
         "3:3 4:4"},
        {"multiple: Space toggles the row out", 4, rows({3, 5}), {{Qt::Key_Space, none}}, {3, 3}, "5:5"},
        {"multiple: Enter toggles, Return does nothing",
         4,
         rows({}),
         {{Qt::Key_Return, none}, {Qt::Key_Enter, none}},
         {3, 3},
         "3:3"},
        {"extended: PageUp does not move", 5, rows({3}), {{Qt::Key_PageUp, none}}, {3, 3}, "3:3"},
        {"column: Right selects the next column",
         7,
         SpreadRangeArray(SpreadRange(-1, 3, -1, 3)),
         {{Qt::Key_Right, none}},
         {3, 4},
         "D:D"},
        {"column: Tab moves and keeps the column",
         7,
         SpreadRangeArray(SpreadRange(-1, 3, -1, 3)),
         {{Qt::Key_Tab, none}, {Qt::Key_Tab, none}, {Qt::Key_Backtab, none}},
         {3, 4},
         "C:C"},
        {"column: Down scrolls and keeps the cell",
         7,
         SpreadRangeArray(SpreadRange(-1, 3, -1, 3)),
         {{Qt::Key_Down, none}},
         {3, 3},
         "C:C"},
        {"read-only: the arrows do not move", 1, rows({}), {{Qt::Key_Down, none}, {Qt::Key_Right, none}}, {3, 3}, ""},
    };
    for (const ModeKeyCase& c : cases) {
        start(c.mode, 3, 3, c.selected);
        for (const auto& [key, mods] : c.keys)
            press(key, mods);
        EXPECT_EQ(current(), c.landing) << c.name;
        EXPECT_EQ(stored(), c.stored) << c.name;
    }
}

// Where the arrows do not move they scroll by one line, and PageDown by half a page; the cursor
// keeps its cell.
TEST_F(SpreadModeKeys, KeysThatDoNotMoveScrollTheSheet) {
    ASSERT_NE(sheet, nullptr);
    for (const std::int64_t mode : {std::int64_t(1), std::int64_t(7)}) {
        start(mode, 1, 1, mode == 7 ? SpreadRangeArray(SpreadRange(-1, 1, -1, 1)) : SpreadRangeArray());
        sheet->view()->verticalScrollByItemPosition(0);
        sheet->view()->horizontalScrollByItemPosition(0);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(scrolled(Qt::Vertical), 2) << "mode " << mode;
        press(Qt::Key_Up);
        EXPECT_EQ(scrolled(Qt::Vertical), 1) << "mode " << mode;
        const int half = sheet->view()->itemBar(Qt::Vertical)->pageStep() / 2;
        ASSERT_GT(half, 0);
        press(Qt::Key_PageDown);
        EXPECT_EQ(scrolled(Qt::Vertical), 1 + half) << "mode " << mode;
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_PageUp);
        EXPECT_EQ(scrolled(Qt::Vertical), 0) << "mode " << mode << ": never above the first row";
        EXPECT_EQ(current(), std::make_pair(1, 1)) << "mode " << mode;
    }
    start(1, 1, 1, {});
    press(Qt::Key_Right);
    EXPECT_EQ(scrolled(Qt::Horizontal), 1) << "read-only: Right scrolls by a column";
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(scrolled(Qt::Horizontal), 0);
}

struct LinePressCase {
    const char* name;
    std::int64_t mode;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> presses; // rows, column 2
    std::string stored;
};

// Presses on cells select their whole lines: one row, toggled rows, a run from the anchor, or the
// column.
TEST_F(SpreadModeKeys, APressSelectsThePressedLineAsTheModeSays) {
    ASSERT_NE(sheet, nullptr);
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<LinePressCase> cases = {
        {"row: the pressed row only", 2, {{2, none}, {4, none}}, "4:4"},
        {"multiple: each press toggles its row", 4, {{2, none}, {4, none}, {2, none}}, "4:4"},
        {"extended: a plain press replaces", 5, {{2, none}, {4, none}}, "4:4"},
        {"extended: Control toggles", 5, {{2, none}, {4, Qt::ControlModifier}, {2, Qt::ControlModifier}}, "4:4"},
        {"extended: Shift runs from the anchor", 5, {{2, none}, {4, Qt::ShiftModifier}}, "2:2 3:3 4:4"},
        {"column: the pressed column", 7, {{2, none}, {4, none}}, "B:B"},
    };
    for (const LinePressCase& c : cases) {
        start(c.mode, 1, 1, {});
        sheet->setSelectedRanges({});
        for (const auto& [row, mods] : c.presses)
            QTest::mouseClick(sheet->view()->viewport(), Qt::LeftButton, mods,
                              sheet->view()->visualRect(cell(row, 2)).center());
        EXPECT_EQ(stored(), c.stored) << c.name;
        EXPECT_EQ(current(), std::make_pair(c.presses.back().first, 2)) << c.name;
    }
}

} // namespace
} // namespace jex::test
