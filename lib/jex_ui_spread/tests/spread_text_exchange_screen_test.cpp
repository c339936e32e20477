// Loaded text and a range's borders as a person sees them, in a real window on an Xvfb
// display: the sheet takes the text's size and shows its cells, and a framed range is drawn
// with its coloured lines around it and none inside.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadTextExchangeOnScreen, DrawsTheSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadTextExchangeScreen.*"), 1);
}

class SpreadTextExchangeScreen : public UiScript {
protected:
    SpreadTextExchangeScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadTextExchangeOnScreen";
        useSpreadScreenStyle();
    }
};

// A 4 x 3 text loaded into a 9 x 9 sheet, then B2:C3 framed red.
TEST_F(SpreadTextExchangeScreen, LoadedCellsShowAndAFramedRangeHasItsLinesOutsideOnly) {
    run("Spread s { width = 500; height = 300; maxRows = 9; maxColumns = 9; }\n"
        "s.loadText(new ByteStream(new ByteArray(\"WWWW\\t\\tWW\\n\\t\\t\\n\\t\\t\\n\\t\\tWWW\")), \"\", \"\", \"\", 0);\n"
        "s.range(\"B2:C3\").setBorderIndex(1); s.range(\"B2:C3\").setBorderColor(0xffff0000);\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    JEXSpreadView* view = s->view();
    EXPECT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(view->model()->columnCount(), 3);
    const auto rect = [&](int r, int c) {
        return QRect(view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(c), view->rowViewportPosition(r))),
                     QSize(view->columnWidth(c), view->rowHeight(r)));
    };
    // Pixels of a screen rectangle that pass a test.
    const auto count = [&shot](const QRect& area, bool (*test)(const QColor&)) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(shot.pixelColor(x, y));
        return n;
    };
    const auto dark = [](const QColor& c) { return c.red() < 128 && c.green() < 128 && c.blue() < 128; };
    const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    // Text shows where the text had cells, nothing where it had none.
    EXPECT_GT(count(rect(0, 0).adjusted(2, 2, -2, -2), dark), 10) << "A1";
    EXPECT_GT(count(rect(0, 2).adjusted(2, 2, -2, -2), dark), 10) << "C1";
    EXPECT_GT(count(rect(3, 2).adjusted(2, 2, -2, -2), dark), 10) << "C4";
    EXPECT_EQ(count(rect(0, 1).adjusted(2, 2, -2, -2), dark), 0) << "B1";
    EXPECT_EQ(count(rect(3, 0).adjusted(2, 2, -2, -2), dark), 0) << "A4";
    // The frame: red along the block's outer edges, none through its middle or elsewhere.
    const QRect block = rect(1, 1).united(rect(2, 2));
    const QRect middleRow(block.left() + 4, rect(1, 1).bottom() - 1, block.width() - 8, 3);
    const QRect middleColumn(rect(1, 1).right() - 1, block.top() + 4, 3, block.height() - 8);
    EXPECT_GT(count(QRect(block.left() + 4, block.top() - 2, block.width() - 8, 5), red), block.width() / 2) << "top";
    EXPECT_GT(count(QRect(block.left() + 4, block.bottom() - 2, block.width() - 8, 5), red), block.width() / 2)
        << "bottom";
    EXPECT_GT(count(QRect(block.left() - 2, block.top() + 4, 5, block.height() - 8), red), block.height() / 2)
        << "left";
    EXPECT_GT(count(QRect(block.right() - 2, block.top() + 4, 5, block.height() - 8), red), block.height() / 2)
        << "right";
    EXPECT_EQ(count(middleRow, red) + count(middleColumn, red), 0) << "inside";
    EXPECT_EQ(count(rect(0, 0).united(rect(0, 2)).adjusted(0, 0, 0, -4), red), 0) << "row 1";
}

} // namespace
} // namespace jex::test
