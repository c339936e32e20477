// A script's own editor placed over the sheet: the frame it gets over the active cell and the
// selection, what the method refuses and forgets, and, in a real window on an Xvfb display, the
// editor drawn exactly over the cells it covers.

#include "spread_screen_support.h"
#include "spread_sheet_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui/objects/display_object.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

const char* const kForm = "Spread s { x = 0; y = 0; width = 500; height = 220; maxRows = 8; maxColumns = 5; }\n"
                          "Label e { x = 0; y = 300; width = 10; height = 10; bgColor = 0xFFFF0000; }\n";

class SpreadCustomEditor : public UiScript {
protected:
    SpreadCustomEditor() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject& spread() { return *dynamic_cast<SpreadObject*>(object("s")); }
    // The cells' box in the editor's parent: from the top-left of the first to the bottom-right
    // of the last (0-based).
    QRect cellsBox(int top, int left, int bottom, int right) {
        JEXSpreadView* view = spread().view();
        QWidget* parent = dynamic_cast<objects::ui::DisplayObject*>(object("e"))->widget()->parentWidget();
        const QPoint a(view->columnViewportPosition(left), view->rowViewportPosition(top));
        const QPoint b(view->columnViewportPosition(right) + view->columnWidth(right) - 1,
                       view->rowViewportPosition(bottom) + view->rowHeight(bottom) - 1);
        return QRect(parent->mapFromGlobal(view->viewport()->mapToGlobal(a)),
                     parent->mapFromGlobal(view->viewport()->mapToGlobal(b)));
    }
};

// The box spans the active cell and every selected range; null forgets the editor but leaves
// its widget where it was; a display object without a parent widget is refused.
TEST_F(SpreadCustomEditor, TheEditorCoversTheActiveCellAndTheSelection) {
    run(kForm);
    SpreadObject& s = spread();
    s.setActiveCellIndex(SpreadIndex(2, 2));
    s.sheet().setSelectedRanges(rangesOf({SpreadRange(2, 2, 3, 3), SpreadRange(4, 2, 4, 2)}));
    EXPECT_EQ(run("s.setEditor(e); out.report(e.x, e.y, e.width, e.height);\n").size(), 1u);
    const QRect box = cellsBox(1, 1, 3, 2);
    EXPECT_EQ(run("out.report(e.x, e.y, e.width, e.height);\n"),
              (std::vector<std::string>{std::to_string(box.x()) + " " + std::to_string(box.y()) + " " +
                                        std::to_string(box.width()) + " " + std::to_string(box.height())}));
    EXPECT_EQ(run("s.setEditor(null); out.report(e.width);\n"),
              (std::vector<std::string>{std::to_string(box.width())}));
    EXPECT_EQ(run("var loose = new Label(); s.setEditor(loose);\n"),
              (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"}));
    EXPECT_EQ(run("s.setEditor(5);\n"), (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"}));
}

TEST(SpreadCustomEditorOnScreen, DrawsTheEditorOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadCustomEditorScreen.*"), 1);
}

class SpreadCustomEditorScreen : public SpreadCustomEditor {
protected:
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadCustomEditorOnScreen";
        useSpreadScreenStyle();
    }
};

// The red editor over B2:C3 is drawn over exactly those cells: red inside, just inside its
// corners, and not past them.
TEST_F(SpreadCustomEditorScreen, TheEditorIsDrawnOverItsCells) {
    run(kForm);
    SpreadObject& s = spread();
    shownSpreadScreen(base());
    s.setActiveCellIndex(SpreadIndex(2, 2));
    s.sheet().setSelectedRanges(rangesOf({SpreadRange(2, 2, 3, 3)}));
    run("s.setEditor(e);\n");
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    QWidget* parent = dynamic_cast<objects::ui::DisplayObject*>(object("e"))->widget()->parentWidget();
    const QRect box = cellsBox(1, 1, 2, 2);
    const auto at = [&](const QPoint& p) { return shot.pixelColor(parent->mapToGlobal(p)); };
    const QColor red(255, 0, 0);
    EXPECT_EQ(at(box.center()), red);
    EXPECT_EQ(at(box.topLeft() + QPoint(1, 1)), red);
    EXPECT_EQ(at(box.bottomRight() - QPoint(1, 1)), red);
    EXPECT_NE(at(box.topLeft() - QPoint(2, 2)), red);
    EXPECT_NE(at(box.bottomRight() + QPoint(2, 2)), red);
}

} // namespace
} // namespace jex::test
