// Header and corner actions as a person sees them, in a real window on an Xvfb display: a corner
// click shows every cell selected, a sort click shows the rows in their new order, and a column
// dragged wider on its header border is drawn wider.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadHeaderActionsOnScreen, DrawsTheSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadHeaderActionsScreen.*"), 2);
}

class SpreadHeaderActionsScreen : public UiScript {
protected:
    SpreadHeaderActionsScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadHeaderActionsOnScreen";
        useSpreadScreenStyle();
    }
};

// B2 selected, then the corner clicked: every cell of the 4 × 3 sheet is drawn selected, and
// the area past the sheet is not.
TEST_F(SpreadHeaderActionsScreen, ACornerClickShowsEveryCellSelected) {
    run("Spread s { width = 500; height = 200; maxRows = 4; maxColumns = 3; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(2, 2, 2, 2)));
    s->updateSelectionToWidget(true);
    s->cornerClicked();
    run("");
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    JEXSpreadView* view = s->view();
    const auto middle = [&](int r, int c) {
        const QPoint p(view->columnViewportPosition(c) + view->columnWidth(c) / 2,
                       view->rowViewportPosition(r) + view->rowHeight(r) / 2);
        return shot.pixelColor(view->viewport()->mapToGlobal(p));
    };
    const QColor white(255, 255, 255);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NE(middle(r, c), white) << "selected " << r << "," << c;
    const QPoint past(view->columnViewportPosition(2) + view->columnWidth(2) + 20,
                      view->rowViewportPosition(1) + view->rowHeight(1) / 2);
    ASSERT_LT(past.x(), view->viewport()->width());
    EXPECT_NE(shot.pixelColor(view->viewport()->mapToGlobal(past)), middle(1, 1)) << "past the last column";
}

// Column A selected and its header border dragged from 72 to 150 px: the selection colour now
// reaches past the old border up to the new one, and column B starts there, unselected.
TEST_F(SpreadHeaderActionsScreen, ADraggedHeaderBorderDrawsTheColumnWider) {
    run("Spread s { width = 500; height = 200; maxRows = 4; maxColumns = 3; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange::fromColumns(1, 1)));
    s->updateSelectionToWidget(true);
    run("");
    shownSpreadScreen(base());
    JEXSpreadView* view = s->view();
    QHeaderView* header = view->horizontalHeader();
    ASSERT_EQ(header->sectionSize(0), 72);
    const QPoint edge(header->sectionSize(0) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    const QPoint to = edge + QPoint(78, 0);
    QMouseEvent move(QEvent::MouseMove, to, header->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    run("");
    EXPECT_EQ(std::as_const(s->sheet()).column(0)->size(), 150);
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(view->columnViewportPosition(1), 150);
    const int y = view->rowViewportPosition(2) + view->rowHeight(2) / 2;
    const auto at = [&](int x) { return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y))); };
    const QColor white(255, 255, 255);
    EXPECT_NE(at(110), white) << "column A past its old border is drawn selected";
    EXPECT_NE(at(140), white);
    EXPECT_EQ(at(190), white) << "column B begins at the new border";
}

} // namespace
} // namespace jex::test
