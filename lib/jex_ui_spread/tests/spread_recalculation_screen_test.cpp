// What a person sees of a formula: on the Xvfb display, a cell whose formula computed 42 is drawn
// exactly as the cell beside it into which 42 was typed, and an error cell shows its name.

#include "spread_screen_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QImage>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadRecalculationOnScreen, PaintsFormulaResultsOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadRecalculationScreen.*"), 1);
}

class SpreadRecalculationScreen : public UiScript {
protected:
    SpreadRecalculationScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadRecalculationOnScreen";
        useSpreadScreenStyle();
    }
};

// The dark pixels of an image: text drawn on the white cell.
int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

TEST_F(SpreadRecalculationScreen, AFormulasResultIsDrawnAsTheSameValueTyped) {
    run("Spread s { width = 400; height = 300; maxRows = 10; maxColumns = 4; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    s->setFormulaOrValue(0, 0, Primitive::Integer(42), false, UNDOPUSH_CLEAR, true);
    s->setFormulaOrValue(0, 1, Primitive::String(string_t(u"=6*7")), false, UNDOPUSH_CLEAR, true);
    s->setFormulaOrValue(0, 2, Primitive::String(string_t(u"=1/0")), false, UNDOPUSH_CLEAR, true);
    s->setFormulaOrValue(0, 3, Primitive::String(string_t(u"#DIV/0!")), false, UNDOPUSH_CLEAR, true);
    run("");  // the sync pass recalculates and asks for the repaint
    const QImage screen = shownSpreadScreen(base());
    ASSERT_FALSE(screen.isNull());
    const JEXSpreadView* view = s->view();
    const auto cellImage = [&](int column) {
        const QPoint at = view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(column), 0));
        return screen.copy(QRect(at, QSize(view->columnWidth(column) - 1, view->rowHeight(0) - 1)));
    };
    const QImage typed = cellImage(0), computed = cellImage(1);
    EXPECT_GT(darkPixels(typed), 10) << "the typed number is drawn";
    EXPECT_EQ(computed, typed) << "the formula's result looks the same";
    const QImage failed = cellImage(2), named = cellImage(3);
    EXPECT_GT(darkPixels(failed), 10);
    EXPECT_EQ(failed, named) << "the failed division shows the error's name";
}

} // namespace
} // namespace jex::test
