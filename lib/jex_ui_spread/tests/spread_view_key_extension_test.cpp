// Shift with the arrow keys grows and shrinks the selected block from the current cell, which
// stays, over whole merged areas; with Control the block's edge jumps along the data.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadKeyExtension : public UiScript {
protected:
    SpreadKeyExtension() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        // C3:D4 is merged; column A holds data in rows 1 to 4, row 6 in columns A to C.
        run("Spread s { maxRows = 8; maxColumns = 6; }\n"
            "for (var r = 1; r <= 4; r++) s.cell(r, 1).value = r;\n"
            "for (var c = 1; c <= 3; c++) s.cell(6, c).value = c;\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        sheet->merge(SpreadRange(3, 3, 4, 4));
        sync();
    }

    QModelIndex cell(int row, int column) const { return sheet->model()->index(row - 1, column - 1); }
    std::string block() const {
        const QItemSelection shown = sheet->view()->selectionModel()->selection();
        std::string text;
        for (const QItemSelectionRange& r : shown) {
            const SpreadRange range = r.height() == 1 && r.width() == 1
                                          ? SpreadRange(r.top() + 1, r.left() + 1)
                                          : SpreadRange(r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1);
            text += (text.empty() ? "" : " ") + range.text().toUtf8();
        }
        return text;
    }

    SpreadObject* sheet = nullptr;
};

struct ExtensionCase {
    const char* name;
    std::pair<int, int> start;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::string block;
    std::pair<int, int> target;
};

TEST_F(SpreadKeyExtension, ShiftArrowsGrowTheBlockOverWholeMerges) {
    ASSERT_NE(sheet, nullptr);
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, both = Qt::ShiftModifier | Qt::ControlModifier;
    const std::vector<ExtensionCase> cases = {
        {"one column right", {2, 2}, {{Qt::Key_Right, shift}}, "B2:C2", {2, 3}},
        {"down into the merge takes all of it", {2, 3}, {{Qt::Key_Down, shift}}, "C2:D4", {4, 4}},
        {"right into the merge takes its rows too", {3, 2}, {{Qt::Key_Right, shift}}, "B3:D4", {4, 4}},
        {"a block grows by a line, then into the merge",
         {2, 2},
         {{Qt::Key_Down, shift}, {Qt::Key_Right, shift}},
         "B2:D4",
         {4, 4}},
        {"back up keeps the merged columns", {2, 3}, {{Qt::Key_Down, shift}, {Qt::Key_Up, shift}}, "C2:D2", {2, 3}},
        {"up from the top row does nothing", {1, 2}, {{Qt::Key_Up, shift}}, "B1", {1, 2}},
        {"Control jumps to the data's last row", {1, 1}, {{Qt::Key_Down, both}}, "A1:A4", {4, 1}},
        {"Control jumps to the data's last column", {6, 1}, {{Qt::Key_Right, both}}, "A6:C6", {6, 3}},
        {"Shift+Home runs back to the row's start", {2, 3}, {{Qt::Key_Home, shift}}, "A2:C2", {2, 1}},
        {"Shift+End runs to the last filled cell", {1, 1}, {{Qt::Key_End, both}}, "A1:C6", {6, 3}},
    };
    for (const ExtensionCase& c : cases) {
        const QModelIndex start = cell(c.start.first, c.start.second);
        sheet->view()->selectionModel()->setCurrentIndex(start, QItemSelectionModel::ClearAndSelect);
        QSignalSpy targets(sheet->view(), &JEXSpreadViewBase::targetCellChanged);
        for (const auto& [key, mods] : c.keys)
            QTest::keyClick(sheet->view(), key, mods);
        EXPECT_EQ(block(), c.block) << c.name;
        EXPECT_EQ(sheet->view()->currentIndex(), start) << c.name << ": the current cell stays";
        const QModelIndex target = targets.isEmpty() ? start : targets.last().at(0).value<QModelIndex>();
        EXPECT_EQ(std::make_pair(target.row() + 1, target.column() + 1), c.target) << c.name;
    }
    ASSERT_FALSE(sheet->sheet().selectedRanges().empty());
    EXPECT_EQ(sheet->sheet().selectedRanges().front(), SpreadRange(1, 1, 6, 3)) << "the sheet stores the block";
}

// Where only one cell may be selected, Shift and an arrow move the cursor as the arrow alone.
TEST_F(SpreadKeyExtension, WithoutSeveralRangesShiftOnlyMoves) {
    ASSERT_NE(sheet, nullptr);
    sheet->setOperationMode(6);
    sheet->view()->selectionModel()->setCurrentIndex(cell(1, 2), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(sheet->view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet->view()->currentIndex(), cell(2, 2));
    EXPECT_EQ(block(), "B2");
}

} // namespace
} // namespace jex::test
