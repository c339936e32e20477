// Keys on the whole sheet view as a person sees them, in a real window on an Xvfb display: the
// selection frame follows an arrow key, and stays around a block while Tab cycles inside it.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadViewKeysOnScreen, MovesTheFrameOnTheXvfbDisplay) { runOnXvfb(QStringLiteral("SpreadViewKeysScreen.*"), 2); }

const QColor kFrame(33, 115, 70);

// Six rows and four columns of the default sizes.
class SpreadViewKeysScreen : public UiScript {
protected:
    SpreadViewKeysScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadViewKeysOnScreen";
        useSpreadScreenStyle();
        sheet.setMaxRows(6);
        sheet.setMaxColumns(4);
        view = new JEXSpreadView(model, &base());
        view->setGeometry(0, 0, 400, 300);
    }

    void shoot() {
        shot = shownSpreadScreen(base());
        ASSERT_FALSE(shot.isNull());
    }
    QColor pixel(int x, int y) const { return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y))); }
    QRect cell(int r, int c) const {
        return QRect(view->columnViewportPosition(c), view->rowViewportPosition(r), view->columnWidth(c),
                     view->rowHeight(r));
    }
    // The frame's outer lines left of and above the block from `first` to `last`, and its handle.
    void expectFramed(const QRect& first, const QRect& last, const char* what) {
        EXPECT_EQ(pixel(first.left() - 2, first.center().y()), kFrame) << what << ": left";
        EXPECT_EQ(pixel(first.center().x(), first.top() - 1), kFrame) << what << ": top";
        EXPECT_EQ(pixel(last.right() + 2, last.bottom() + 2), kFrame) << what << ": handle";
    }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadView* view = nullptr;
    QImage shot;
};

TEST_F(SpreadViewKeysScreen, TheFrameFollowsTheDownArrow) {
    view->selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Down);
    shoot();
    expectFramed(cell(2, 1), cell(2, 1), "the new cell");
    EXPECT_NE(pixel(cell(1, 1).center().x(), cell(1, 1).top() - 1), kFrame) << "the old cell is no longer framed";
}

TEST_F(SpreadViewKeysScreen, TabInsideABlockKeepsItsFrame) {
    view->selectionModel()->select(QItemSelection(model.index(1, 1), model.index(2, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    view->selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::NoUpdate);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), model.index(2, 1));
    shoot();
    expectFramed(cell(1, 1), cell(2, 2), "the block");
}

} // namespace
} // namespace jex::test
