// The selection frame on the whole sheet view as a person sees it, in a real window on an Xvfb
// display: Control+Shift and an arrow frame the block to the data's edge around all of a merged
// area on the way, and a frame that moves away leaves nothing behind in the cells around it.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadKeyExtensionOnScreen, GrowsTheFrameOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadKeyExtensionScreen.*"), 2);
}

const QColor kFrame(33, 115, 70);

// Six rows and four columns of the default sizes; B3:C4 is merged.
class SpreadKeyExtensionScreen : public UiScript {
protected:
    SpreadKeyExtensionScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadKeyExtensionOnScreen";
        useSpreadScreenStyle();
        sheet.setMaxRows(6);
        sheet.setMaxColumns(4);
        ASSERT_TRUE(sheet.merge(SpreadRange(3, 2, 4, 3)));
        view = new JEXSpreadView(model, &base());
        view->setGeometry(0, 0, 400, 300);
        sheet.getMerges().assign(*view);
    }

    QColor pixel(int x, int y) const { return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y))); }
    QRect cell(int r, int c) const {
        return QRect(view->columnViewportPosition(c), view->rowViewportPosition(r), view->columnWidth(c),
                     view->rowHeight(r));
    }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadView* view = nullptr;
    QImage shot;
};

// Control+Shift+Down from B2 runs to the last filled cell of column B, B5, and the block takes
// in the whole of B3:C4 on the way.
TEST_F(SpreadKeyExtensionScreen, ControlShiftDownFramesTheDataAndTheWholeMerge) {
    for (int r = 1; r <= 4; ++r)
        sheet.cell(r, 1)->setValue(Primitive::Integer(r));
    view->selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    const QRect first = cell(1, 1), last = cell(4, 2);
    EXPECT_EQ(pixel(first.left() - 2, first.center().y()), kFrame) << "left edge";
    EXPECT_EQ(pixel(first.center().x(), first.top() - 1), kFrame) << "top edge";
    EXPECT_EQ(pixel(last.right() + 1, last.center().y()), kFrame) << "right edge past the merge's last column";
    EXPECT_EQ(pixel(last.right() + 2, last.bottom() + 2), kFrame) << "the fill handle below the last filled row";
    const QRect sheetEnd = cell(5, 2);
    EXPECT_NE(pixel(sheetEnd.right() + 2, sheetEnd.bottom() + 2), kFrame) << "the block stops at the data";
    EXPECT_NE(pixel(cell(1, 3).center().x(), cell(1, 3).top() - 1), kFrame) << "column D stays out";
}

// The frame is drawn over the grid lines of the cells around the block; moving the selection
// alone (the current cell stays) repaints them.
TEST_F(SpreadKeyExtensionScreen, AMovedFrameLeavesNoLinesBehind) {
    view->selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    const QRect old = cell(1, 1);
    ASSERT_EQ(pixel(old.center().x(), old.top() - 1), kFrame) << "the first frame is drawn";
    view->selectionModel()->select(model.index(4, 3), QItemSelectionModel::ClearAndSelect);
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_NE(pixel(old.center().x(), old.top() - 1), kFrame) << "the old top line, in the cell above";
    EXPECT_NE(pixel(old.left() - 2, old.center().y()), kFrame) << "the old left line, in the cell to the left";
    EXPECT_NE(pixel(old.right() + 2, old.bottom() + 2), kFrame) << "the old fill handle, in the cell below right";
    const QRect now = cell(4, 3);
    EXPECT_EQ(pixel(now.center().x(), now.top() - 1), kFrame) << "the new frame";
}

} // namespace
} // namespace jex::test
