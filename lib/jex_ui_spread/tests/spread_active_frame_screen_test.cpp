// The active cell's own frame as a person sees it on an Xvfb display: a thin black rectangle
// just inside the cell, left out while the one block shown in colour holds the cell (that
// block's frame marks it then), drawn when several blocks are selected or the selection shows
// no colour.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QImage>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadActiveFrameOnScreen, PaintsTheActiveCellsFrameOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadActiveFrameScreen.*"), 1);
}

class SpreadActiveFrameScreen : public UiScript {
protected:
    SpreadActiveFrameScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadActiveFrameOnScreen";
        useSpreadScreenStyle();
        run("Spread s { width = 400; height = 300; maxRows = 8; maxColumns = 6; }\n");
        s = dynamic_cast<SpreadObject*>(object("s"));
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(shownSpreadScreen(base()).isNull());
    }

    // The black pixels of the row just inside the cell's top grid line, clear of its corners.
    int blackAlongTheTop(const QImage& screen, int row, int column) const {
        const JEXSpreadView* view = s->view();
        const QRect r = view->visualRect(s->model()->index(row, column));
        const QPoint from = view->viewport()->mapToGlobal(QPoint(r.left() + 4, r.top() + 1));
        int count = 0;
        for (int x = 0; x < r.width() - 8; ++x)
            count += qGray(screen.pixel(from.x() + x, from.y())) < 64;
        return count;
    }

    SpreadObject* s = nullptr;
};

// The selection's own frame is off (bit 4) in every case, so that only the active cell's frame
// can darken B2's top.
TEST_F(SpreadActiveFrameScreen, TheActiveCellIsFramedUnlessTheOneColouredBlockHoldsIt) {
    struct Case {
        const char* name;
        const char* script;
        bool framed;
    };
    const std::vector<Case> cases = {
        {"one block in colour", "s.showSelection = 5; s.addSelection(s.range(\"B2:C3\"));", false},
        {"two blocks", "s.showSelection = 5; s.addSelection(s.range(\"B2:C3\")); s.addSelection(s.range(\"E6\"));",
         true},
        {"one block without colour", "s.showSelection = 13; s.addSelection(s.range(\"B2:C3\"));", true},
    };
    for (const Case& c : cases) {
        run(std::string("s.clearSelection();\n") + c.script + "\n");
        ASSERT_EQ(s->sheet().activeCellIndex(), SpreadIndex(2, 2)) << c.name;
        const QImage screen = shownSpreadScreen(base());
        ASSERT_FALSE(screen.isNull()) << c.name;
        const int width = s->view()->visualRect(s->model()->index(1, 1)).width() - 8;
        EXPECT_EQ(blackAlongTheTop(screen, 1, 1), c.framed ? width : 0) << c.name;
    }
}

} // namespace
} // namespace jex::test
