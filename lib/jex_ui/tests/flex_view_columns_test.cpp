// The FlexView's columns as the template changes under live rows: the cursor column when an
// item leaves, the cells a linked set brings, a setting pushed to one item's cells only, and
// the cursor position the grid's input stores.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_view_object.h>

namespace jex::test {
namespace {

using objects::ui::FlexGrid;
using objects::ui::FlexRow;
using objects::ui::FlexRowAc;
using objects::ui::FlexViewObject;

class FlexColumns : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    std::string grid(const char* items) {
        return std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                           "  FlexView v { x = 0; y = 0; width = 300; height = 200; FlexRecord rec {\n") +
               items + "} } }\n";
    }
};

struct DeleteCase {
    const char* items;
    int cursor;
    const char* deleted;
    const char* after; // columnPosition, then the row's cell count
};

class FlexColumnDeletion : public FlexColumns, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(FlexColumnDeletion, KeepsTheCursorOnAColumn) {
    ASSERT_EQ(run(grid(GetParam().items)), std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(1); f.v.columnPosition = " + std::to_string(GetParam().cursor) + ";\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run(std::string("f.v.rec.") + GetParam().deleted + ".delete(); out.report(f.v.columnPosition);\n"),
              std::vector<std::string>{GetParam().after})
        << GetParam().items << " " << GetParam().deleted;
}

#define FLEX_SIX "FlexLabel a {} FlexLabel b {} FlexLabel c {} FlexLabel d {} FlexLabel e {} FlexLabel g {}\n"
INSTANTIATE_TEST_SUITE_P(
    Cursor, FlexColumnDeletion,
    ::testing::Values(DeleteCase{FLEX_SIX, 3, "b", "2"}, DeleteCase{FLEX_SIX, 3, "d", "3"},
                      DeleteCase{FLEX_SIX, 3, "g", "3"},
                      DeleteCase{"FlexLabel a {} FlexLabel b {} FlexLabel c {} FlexLabel d {}\n", 3, "d", "2"},
                      DeleteCase{"FlexLabel a {}\n", 0, "a", "-1"},
                      DeleteCase{"FlexHeader h {} FlexLabel a {} FlexLabel b {}\n", 1, "h", "1"}));
#undef FLEX_SIX

TEST_F(FlexColumns, ALinkedSetBringsTheCellsOfItsDirectItems) {
    ASSERT_EQ(run(grid("FlexLabel a {}\n")), std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(3); var r = f.v.getRow(0);\n"
                  "var s = new FlexRowSet(); s.append(new FlexLabel(), \"p\"); s.append(new FlexTextBox(), \"q\");"
                  " f.v.rec.append(s, \"s\"); out.report(r.isValid, f.v.getRow(2).q.className);\n"),
              std::vector<std::string>{"false \"JEX::Common::UI::FlexTextBoxCell\""});
    for (const FlexRow* r = grid().rowTop; r; r = r->next)
        EXPECT_EQ(r->cells.size(), 3u);
}

TEST_F(FlexColumns, ANestedSetsItemsGetTheirCellsInTheRowsThereAre) {
    ASSERT_EQ(run(grid("FlexLabel a {}\n")), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(3);\n"
                  "var s = new FlexRowSet(); s.append(new FlexLabel(), \"p\"); var t = new FlexRowSet();"
                  " t.append(new FlexLabel(), \"n\"); s.append(t, \"t\"); f.v.rec.append(s, \"s\");"
                  " f.v.getRow(0).n.value = \"kept\"; f.v.insertRow(1);"
                  " out.report(f.v.getRow(0).n.value, f.v.getRow(2).n.className, f.v.getRow(3).n.className);\n"),
              std::vector<std::string>{"\"kept\" \"JEX::Common::UI::FlexLabelCell\" \"JEX::Common::UI::FlexLabelCell\""});
    for (const FlexRow* r = grid().rowTop; r; r = r->next)
        EXPECT_EQ(r->cells.size(), 3u);
    // Items linked under another view's record, or under no record, leave this view alone.
    EXPECT_EQ(run("var g = new FlexView(); var rec = new FlexRecord(); g.append(rec, \"rec\");"
                  " rec.append(new FlexLabel(), \"z\"); var x = new FlexRowSet(); x.append(new FlexLabel(), \"y\");\n"),
              std::vector<std::string>{});
    for (const FlexRow* r = grid().rowTop; r; r = r->next)
        EXPECT_EQ(r->cells.size(), 3u);
}

TEST_F(FlexColumns, ASettingReachesOnlyItsOwnItemsCells) {
    ASSERT_EQ(run(grid("FlexColumnSet s1 { FlexLabel x {} } FlexColumnSet s2 { FlexLabel x {} }\n")),
              std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(2); f.v.rec.s1.x.bgColor = new Color(10, 20, 30);\n"), std::vector<std::string>{});
    for (const FlexRow* r = grid().rowTop; r; r = r->next) {
        ASSERT_EQ(r->cells.size(), 2u);
        EXPECT_EQ(r->cells[0]->bgColor, QColor(10, 20, 30));
        EXPECT_NE(r->cells[1]->bgColor, QColor(10, 20, 30));
    }
}

TEST_F(FlexColumns, TheStoredPositionRelayoutsOnlyWhenAskedAndNotDeferred) {
    ASSERT_EQ(run(grid("FlexLabel a {} FlexLabel b {}\n")), std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(4);\n"), std::vector<std::string>{});
    ASSERT_EQ(view().rowPosition(), 0);
    FlexRowAc off(grid());
    view().setPositionProp(&off, -2, false, true, false);
    EXPECT_EQ(view().rowPosition(), -1);
    EXPECT_EQ(view().columnPosition(), 0);
    FlexRowAc on(grid());
    ASSERT_TRUE(on.seekActive(2));
    view().setPositionProp(&on, 1, false, true, true);
    EXPECT_EQ(view().rowPosition(), 2);
    EXPECT_EQ(view().columnPosition(), 1);
    EXPECT_EQ(grid().focusRow, -1); // deferred: the grid has not moved yet
    ASSERT_TRUE(on.seekActive(3));
    view().setPositionProp(&on, -2, false, true, false);
    EXPECT_EQ(grid().focusRow, 3);
    EXPECT_EQ(grid().focusCol, 1);
}

} // namespace
} // namespace jex::test
