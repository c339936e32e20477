// A script's structure edit as a person sees it, in a real window on an Xvfb display: the
// selected block that inserted columns moved is drawn selected at its new place.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadStructureOnScreen, DrawsTheSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadStructureScreen.*"), 1);
}

class SpreadStructureScreen : public UiScript {
protected:
    SpreadStructureScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadStructureOnScreen";
        useSpreadScreenStyle();
    }
};

// C2:E5 selected, then three columns inserted before column 2: F2:H5 shows selected, C2:E5
// and the cells around the block plain white.
TEST_F(SpreadStructureScreen, InsertedColumnsShowTheSelectionWhereItMoved) {
    run("Spread s { width = 700; height = 200; maxRows = 6; maxColumns = 5; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(2, 3, 5, 5)));
    s->updateSelectionToWidget(true);
    run("s.insertColumns(2, 3);\n");
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    JEXSpreadView* view = s->view();
    ASSERT_EQ(view->model()->columnCount(), 8);
    // The pixel at the middle of a 0-based cell.
    const auto middle = [&](int r, int c) {
        const QPoint p(view->columnViewportPosition(c) + view->columnWidth(c) / 2,
                       view->rowViewportPosition(r) + view->rowHeight(r) / 2);
        return shot.pixelColor(view->viewport()->mapToGlobal(p));
    };
    const QColor white(255, 255, 255);
    for (auto [r, c] : {std::pair{1, 5}, {1, 7}, {4, 5}, {4, 7}, {2, 6}})
        EXPECT_NE(middle(r, c), white) << "selected " << r << "," << c;
    for (auto [r, c] : {std::pair{1, 2}, {1, 4}, {4, 3}, {0, 5}, {5, 7}, {2, 1}})
        EXPECT_EQ(middle(r, c), white) << "plain " << r << "," << c;
}

} // namespace
} // namespace jex::test
