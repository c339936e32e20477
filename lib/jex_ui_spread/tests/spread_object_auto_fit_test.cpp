// Fitting a column or a row to its content: one pixel more than the widest content, never past
// the maximum; an empty column keeps its width while an empty row takes the default height.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>

#include <QSize>

#include <set>

#include <string>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadAutoFit : public UiScript {
protected:
    SpreadAutoFit() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    SpreadObject* sheet() {
        run("Spread s { maxRows = 4; maxColumns = 3; }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
};

TEST_F(SpreadAutoFit, AColumnTakesItsWidestContentPlusOne) {
    SpreadObject* s = sheet();
    ASSERT_NE(s, nullptr);
    s->sheet().cell(0, 1)->setValue(Primitive::String(u"short"));
    s->sheet().cell(2, 1)->setValue(Primitive::String(u"a much longer text in the column"));
    QSize shorter, longer;
    s->calculateCellContentSize(0, 1, shorter);
    s->calculateCellContentSize(2, 1, longer);
    ASSERT_GT(longer.width(), shorter.width());
    ASSERT_GT(longer.width(), 40);
    const struct {
        std::int64_t maxWidth;
        std::int64_t expected;
    } cases[] = {{-1, longer.width() + 1}, {40, 40}, {1000, longer.width() + 1}};
    for (const auto& c : cases) {
        s->sheet().editColumn(1)->setSize(72);
        s->autoFitColumnWidth(1, c.maxWidth, 10);
        EXPECT_EQ(s->sheet().column(1)->size(), c.expected) << c.maxWidth;
        EXPECT_EQ(s->view()->columnWidth(1), int(c.expected)) << "the view follows";
    }
    s->sheet().editColumn(2)->setSize(33);
    s->autoFitColumnWidth(2, -1, 10);
    EXPECT_EQ(s->sheet().column(2)->size(), 33) << "an empty column keeps its width";
}

TEST_F(SpreadAutoFit, ARowTakesItsTallestContentButAtLeastTheDefault) {
    SpreadObject* s = sheet();
    ASSERT_NE(s, nullptr);
    s->sheet().editRow(1)->setSize(60);
    s->autoFitRowHeight(1, -1, 10);
    EXPECT_EQ(s->sheet().row(1)->size(), s->sheet().defaultRowHeight()) << "an empty row";
    QSize empty;
    s->calculateCellContentSize(3, 0, empty);
    EXPECT_EQ(empty, QSize(0, 0)) << "a cell without storage has no content";
}

// The fit is one undo step that restores the old width.
TEST_F(SpreadAutoFit, UndoRestoresTheFittedWidth) {
    SpreadObject* s = sheet();
    ASSERT_NE(s, nullptr);
    s->sheet().cell(1, 0)->setValue(Primitive::String(u"a text wider than thirty pixels"));
    s->sheet().editColumn(0)->setSize(30);
    s->autoFitColumnWidth(0, -1, 10);
    ASSERT_NE(s->sheet().column(0)->size(), 30);
    std::set<SpreadIndex> changed;
    EXPECT_NE(s->sheet().undoBuffer().undo(s->sheet(), changed), 0);
    EXPECT_EQ(s->sheet().column(0)->size(), 30);
}

} // namespace
} // namespace jex::test
