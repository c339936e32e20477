// Header and line settings set by a script, as a person sees them in a real window on an Xvfb
// display: the column header's colour, two header cells merged into one, a hidden column and a
// taller row.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QHeaderView>
#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadLineSettingsOnScreen, DrawsTheSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadLineSettingsScreen.*"), 1);
}

class SpreadLineSettingsScreen : public UiScript {
protected:
    SpreadLineSettingsScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadLineSettingsOnScreen";
        useSpreadScreenStyle();
    }
};

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

// Columns B and C share one red header cell: no border runs between them, while one runs
// between A and B. Column D is hidden, so E starts where D did; row 2 is drawn 50 px tall.
TEST_F(SpreadLineSettingsScreen, AMergedRedHeaderAHiddenColumnAndATallRow) {
    run("Spread s { width = 560; height = 220; maxRows = 4; maxColumns = 5; }\n"
        "s.columnHeader.bgColor = new Color(200, 40, 40); s.columnHeader.merge(2, 3);\n"
        "s.columns(4).visible = false; s.rows(2).height = 50;\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    JEXSpreadView* view = s->view();
    QHeaderView* header = view->horizontalHeader();
    const QColor red(200, 40, 40);
    const auto headerPixel = [&](int x) {
        return shot.pixelColor(header->viewport()->mapToGlobal(QPoint(x, header->height() / 2 + 6)));
    };
    // Inside A, and on both sides of the B|C boundary: the band's colour.
    const int a = header->sectionViewportPosition(0), b = header->sectionViewportPosition(1);
    const int c = header->sectionViewportPosition(2);
    EXPECT_TRUE(near(headerPixel(a + 5), red)) << headerPixel(a + 5).name().toStdString();
    EXPECT_TRUE(near(headerPixel(c - 1), red)) << "no border inside the merged cell: "
                                               << headerPixel(c - 1).name().toStdString();
    EXPECT_TRUE(near(headerPixel(c), red)) << headerPixel(c).name().toStdString();
    EXPECT_FALSE(near(headerPixel(b - 1), red)) << "the border between A and B";
    // The hidden column takes no room on the screen: E follows C directly.
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_EQ(header->sectionViewportPosition(4), c + header->sectionSize(2));
    EXPECT_TRUE(near(headerPixel(header->sectionViewportPosition(4) + 5), red));
    // The tall row: the next row starts 50 px below it, and the grid between them is no cell.
    EXPECT_EQ(view->rowHeight(1), 50);
    EXPECT_EQ(view->rowViewportPosition(2), view->rowViewportPosition(1) + 50);
    const auto cellPixel = [&](int x, int y) { return shot.pixelColor(view->viewport()->mapToGlobal(QPoint(x, y))); };
    const int x = view->columnViewportPosition(0) + 10;
    const QColor inside = cellPixel(x, view->rowViewportPosition(1) + 40);
    EXPECT_EQ(inside, cellPixel(x, view->rowViewportPosition(1) + 5));
    EXPECT_NE(cellPixel(x, view->rowViewportPosition(2) - 1), inside) << "the grid line below the tall row";
}

} // namespace
} // namespace jex::test
