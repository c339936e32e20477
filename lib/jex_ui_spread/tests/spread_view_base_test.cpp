// The geometry of a sheet pane offscreen: line sizes and hidden lines taken from the sheet,
// the selection model it installs, and item positions of scrolling by whole lines.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_scroll_geometry.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QHeaderView>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadViewBaseTest : public UiScript {
protected:
    SpreadViewBaseTest() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
};

TEST_F(SpreadViewBaseTest, LinesTakeTheSheetsSizesAndVisibility) {
    sheet.setMaxRows(6);
    sheet.setMaxColumns(4);
    sheet.editColumn(1)->setSize(30);
    sheet.editRow(2)->setSize(40);
    sheet.editRow(3)->setVisible(false);
    JEXSpreadViewBase view;
    view.setModel(&model);
    EXPECT_EQ(view.columnWidth(0), 72);
    EXPECT_EQ(view.columnWidth(1), 30);
    EXPECT_EQ(view.rowHeight(0), 25);
    EXPECT_EQ(view.rowHeight(2), 40);
    EXPECT_TRUE(view.isRowHidden(3));
    EXPECT_EQ(view.rowViewportPosition(4), 25 + 25 + 40) << "the hidden row takes no room";
    sheet.editRow(3)->setVisible(true);
    sheet.editColumn(1)->setSize(50);
    view.syncLineSizes();
    EXPECT_FALSE(view.isRowHidden(3));
    EXPECT_EQ(view.columnWidth(1), 50);
    ASSERT_NE(view.spreadSelectionModel(), nullptr);
    EXPECT_EQ(view.spreadSelectionModel()->model(), &model);
}

TEST_F(SpreadViewBaseTest, ItemPositionsCountWholeNonEmptyLines) {
    sheet.setDefaultColumnWidth(100);
    sheet.setMaxRows(1);
    sheet.setMaxColumns(10);
    JEXSpreadViewBase view;
    view.setModel(&model);
    const QHeaderView& header = *view.horizontalHeader();
    const SpreadItemScrollRange range = itemScrollRange(header, 350, 0);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 7);
    EXPECT_EQ(range.pageStep, 3);
    EXPECT_EQ(nearestItemPosition(header, 0, 49), 0);
    EXPECT_EQ(nearestItemPosition(header, 0, 50), 1);
    EXPECT_EQ(itemPositionBeginningBefore(header, 0, 1), 1);
    EXPECT_EQ(itemPositionBeginningBefore(header, 0, 100), 1);
    EXPECT_EQ(itemsExtent(header, 0, 3), 300);
    EXPECT_EQ(nearestItemPosition(header, 0, 5000), 10) << "past the end: every non-empty section";
    // A hidden column takes no item position; two frozen ones take room from the viewport.
    sheet.editColumn(1)->setVisible(false);
    view.syncLineSizes();
    EXPECT_EQ(itemsExtent(header, 0, 2), 200);
    EXPECT_EQ(nearestItemPosition(header, 0, 150), 2);
    const SpreadItemScrollRange frozen = itemScrollRange(header, 350, 2);
    EXPECT_EQ(frozen.maximum, 8 - 2) << "eight scrolling columns, two fit beside the frozen 100 px";
    EXPECT_EQ(frozen.pageStep, 8 * 250 / 800);
    EXPECT_EQ(itemScrollRange(header, 50, 0).maximum, 8) << "no section fits: one still counts";
}

} // namespace
} // namespace jex::test
