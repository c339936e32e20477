// The FlexView's row orders: "sort" by one column (stable and quick, ascending and
// descending, by value or data), "indentSort" as a tree of keys and parent keys, their
// errors, that the order shows only after the next sync and that painting and hits follow
// it, and folding the groups of grouped rows.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>

namespace jex::test {
namespace {

using objects::ui::FlexGrid;
using objects::ui::FlexRow;
using objects::ui::FlexViewObject;
using objects::ui::RowRemoved;

// Two label columns: `a` holds the values sorted, `b` names each row.
const char* const kGrid = "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                          "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                          "    FlexRecord rec { FlexLabel a { width = 80; } FlexLabel b { width = 60; } }\n"
                          "  }\n"
                          "}\n";

// Rows w, x, y, z with the values 3, 1, 2, 1 in `a`, and data texts that order them z, y, x, w.
const char* const kRows = "f.v.insertRow(4); var n = [\"w\", \"x\", \"y\", \"z\"]; var v = [3, 1, 2, 1];"
                          " var d = [\"d\", \"c\", \"b\", \"a\"];\n"
                          "for (var i = 0; i < 4; i++) { var r = f.v.getRow(i); r.a.value = v[i]; r.b.value = n[i];"
                          " r.a.data = d[i]; }\n";

class FlexSort : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    // The texts of one cell index over the rows not removed, in list order.
    std::string column(std::size_t index) {
        std::string out;
        for (const FlexRow* r = grid().rowTop; r; r = r->next)
            if (!r->has(RowRemoved))
                out += r->cells.at(index)->value.toQString().toStdString();
        return out;
    }
};

struct SortCase {
    const char* call;
    const char* values; // column a afterwards
    const char* names;  // column b afterwards; empty where equal rows have no defined order
};

class FlexSortCases : public FlexSort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(FlexSortCases, OrdersTheRows) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    ASSERT_EQ(run(kRows), std::vector<std::string>{});
    ASSERT_EQ(run(GetParam().call), std::vector<std::string>{}) << GetParam().call;
    EXPECT_EQ(column(0), GetParam().values) << GetParam().call;
    if (*GetParam().names) {
        EXPECT_EQ(column(1), GetParam().names) << GetParam().call;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, FlexSortCases,
    ::testing::Values(SortCase{"f.v.sort(0);", "1123", "xzyw"}, SortCase{"f.v.sort(0, \"d\");", "3211", "wyxz"},
                      SortCase{"f.v.sort(0, \"D\");", "1123", "xzyw"}, SortCase{"f.v.sort(0, \"\");", "1123", "xzyw"},
                      SortCase{"f.v.sort(0, \"aq\");", "1123", ""}, SortCase{"f.v.sort(0, \"dq\");", "3211", ""},
                      SortCase{"f.v.sort(1, \"d\");", "1213", "zyxw"},
                      SortCase{"f.v.sort(0, \"a\", \"data\");", "1213", "zyxw"},
                      SortCase{"f.v.sort(0, \"dq\", \"DATA\");", "3121", "wxyz"},
                      SortCase{"f.v.sort(0, \"a\", \"value\");", "1123", "xzyw"},
                      // A removed row neither moves nor counts.
                      SortCase{"f.v.deleteRow(0); f.v.sort(0, \"d\");", "211", "yxz"}));

struct ErrorCase {
    const char* call;
    const char* error;
};

class FlexSortErrors : public FlexSort, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FlexSortErrors, RaiseAndLeaveTheOrder) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    ASSERT_EQ(run(kRows), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().call), std::vector<std::string>{GetParam().error}) << GetParam().call;
    EXPECT_EQ(column(1), "wxyz");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FlexSortErrors,
    ::testing::Values(
        ErrorCase{"f.v.sort(0, \"a\", \"text\");", "! JEX::Common::UI::FlexView-1:5 General_CellPropNotFound"},
        ErrorCase{"f.v.sort(0, \"aq\", \"toolTip\");", "! JEX::Common::UI::FlexView-1:5 General_CellPropNotFound"},
        ErrorCase{"f.v.sort(2);", "! JEX::Common::UI::FlexView-1:4 General_ColumnNotFound"},
        ErrorCase{"f.v.sort(-1);", "! JEX::Common::UI::FlexView-1:4 General_ColumnNotFound"},
        // The template has no indent label.
        ErrorCase{"f.v.indentSort();", "! JEX::Common::UI::FlexView-1:4 General_ColumnNotFound"},
        ErrorCase{"var g = new FlexView(); g.sort(0);", "! JEX::Common::UI::FlexView-1:2 General_RecordNotFound"},
        ErrorCase{"var g = new FlexView(); g.indentSort();", "! JEX::Common::UI::FlexView-1:2 General_RecordNotFound"}));

TEST_F(FlexSort, MixedValuesCompareAsPrimitivesWithNullFirst) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(4); var n = [\"w\", \"x\", \"y\", \"z\"];"
                  " for (var i = 0; i < 4; i++) f.v.getRow(i).b.value = n[i];\n"),
              std::vector<std::string>{});
    // A label's values are texts; other kinds of value reach the cells natively.
    const Primitive values[] = {Primitive::Integer(10), Primitive::String(string_t(u"9")), Primitive::Null(),
                                Primitive::Integer(2)};
    std::size_t i = 0;
    for (FlexRow* r = grid().rowTop; r; r = r->next)
        r->cells.at(0)->value = values[i++];
    run("f.v.sort(0);");
    EXPECT_EQ(column(1), "yzxw");
    run("f.v.sort(0, \"d\");");
    EXPECT_EQ(column(1), "wxzy");
    run("f.v.sort(0, \"aq\");");
    EXPECT_EQ(column(1), "yzxw");
}

TEST_F(FlexSort, TheNewOrderShowsAfterTheNextSyncAndHitsFollowItAtOnce) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    ASSERT_EQ(run("f.v.insertRow(30); for (var i = 0; i < 30; i++) f.v.getRow(i).a.value = 170 - i;\n"),
              std::vector<std::string>{});
    grid().topRow = 10;
    run("f.v.rowPosition = 12;\n");
    ASSERT_EQ(grid().topRow, 10);
    const QRect client = view().view()->clientRect();
    objects::ui::FlexCellPtr hit = grid().findPointCell(QPoint(20, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    ASSERT_EQ(hit.row->cells.at(0)->value.toInteger(), 160);
    // Sorted, not synchronised: the row at the top index is another one now.
    loginScript(context(), "f.v.sort(0);\n", lines);
    EXPECT_EQ(grid().rowTop->cells.at(0)->value.toInteger(), 141);
    hit = grid().findPointCell(QPoint(20, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.row->cells.at(0)->value.toInteger(), 151);
    EXPECT_EQ(run("out.report(f.v.getRow(0).a.value, f.v.rowPosition);\n"), std::vector<std::string>{"\"141\" 12"});
}

// An indent-label grid with a value column `a` after the label `k`.
const char* const kTree = "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                          "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                          "    FlexRecord rec { FlexIndentLabel k { width = 80; } FlexLabel a { width = 60; } }\n"
                          "  }\n"
                          "}\n";

struct TreeCase {
    const char* rows;  // "name:key:parentKey:value" per row, separated by spaces
    const char* call;
    const char* order; // names afterwards
};

class FlexIndentSort : public FlexSort, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(FlexIndentSort, PlacesEveryRowAfterItsParent) {
    ASSERT_EQ(run(kTree), std::vector<std::string>{});
    const QStringList rows = QString::fromLatin1(GetParam().rows).split(QLatin1Char(' '));
    std::string source = "f.v.insertRow(" + std::to_string(rows.size()) + ");\n";
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList f = rows[i].split(QLatin1Char(':'));
        source += "{ var r = f.v.getRow(" + std::to_string(i) + "); r.k.value = \"" + f[0].toStdString() +
                  "\"; r.k.key = \"" + f[1].toStdString() + "\"; r.k.parentKey = \"" + f[2].toStdString() +
                  "\"; r.a.value = " + f[3].toStdString() + "; }\n";
    }
    ASSERT_EQ(run(source), std::vector<std::string>{});
    ASSERT_EQ(run(GetParam().call), std::vector<std::string>{}) << GetParam().call;
    EXPECT_EQ(column(0), GetParam().order) << GetParam().rows << " " << GetParam().call;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, FlexIndentSort,
    ::testing::Values(
        // D's parent does not exist: a root, after A's tree.
        TreeCase{"A:a::0 B:b:a:0 C::b:0 D::x:0", "f.v.indentSort();", "ABCD"},
        TreeCase{"C::b:0 D::x:0 B:b:a:0 A:a::0", "f.v.indentSort();", "DABC"},
        // Rows naming each other, and a row its own parent, follow the tree in their old order.
        TreeCase{"P:p:q:0 R:r::0 Q:q:p:0 S:s:s:0 T::r:0", "f.v.indentSort();", "RTPQS"},
        // Roots and siblings ordered by the value column.
        TreeCase{"A:a::1 B:b::2 A1::a:5 A2::a:3 B1::b:9 A3::a:4", "f.v.indentSort(1);", "AA2A3A1BB1"},
        TreeCase{"A:a::1 B:b::2 A1::a:5 A2::a:3 B1::b:9 A3::a:4", "f.v.indentSort(1, \"d\");", "BB1AA1A3A2"},
        // Keys of equal hash ("ab" and "ba") are told apart by their texts.
        TreeCase{"X:ab::0 Y:ba::1 Y1::ba:0 X1::ab:0", "f.v.indentSort();", "XX1YY1"}));

TEST_F(FlexSort, AnIndentChainDeeperThanAnyStackStaysInOrder) {
    ASSERT_EQ(run(kTree), std::vector<std::string>{});
    // 200 000 rows each the child of the next: the deepest first in the list, the root last.
    const int n = 200000;
    ASSERT_EQ(run("f.v.insertRow(" + std::to_string(n) + ");\n"), std::vector<std::string>{});
    int i = 0;
    for (FlexRow* r = grid().rowTop; r; r = r->next, ++i) {
        auto* cell = static_cast<objects::ui::FlexILabelCell*>(r->cells.at(0).get());
        cell->setKey(QString::number(i));
        if (i + 1 < n)
            cell->setParentKey(QString::number(i + 1));
        cell->value = Primitive::Integer(i);
    }
    loginScript(context(), "f.v.indentSort();\n", lines);
    ASSERT_EQ(lines, std::vector<std::string>{});
    i = n - 1;
    bool ordered = true;
    for (const FlexRow* r = grid().rowTop; r; r = r->next, --i)
        ordered = ordered && r->cells.at(0)->value.toInteger() == i;
    EXPECT_TRUE(ordered);
    EXPECT_EQ(i, -1);
    // The rows leave before a relayout would indent them 200 000 levels deep.
    run("f.v.clearRows();\n");
}

TEST_F(FlexSort, FoldingTouchesOnlyRowsThatStartAGroup) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                  "    FlexRecord rec { FlexTreeHeader g { width = 40; groupCount = 2; } FlexLabel a { width = 80; } }\n"
                  "  }\n"
                  "}\n"
                  "f.v.insertRow(4);\n"),
              std::vector<std::string>{});
    FlexRow* first = grid().rowTop;
    FlexRow* second = first->next;
    ASSERT_TRUE(first->groupStart(0));
    ASSERT_FALSE(second->groupStart(0));
    const int height = grid().totalHeight;
    objects::ui::FlexCellPtr cell;
    cell.row = second;
    view().foldGroup(cell, 1, true);
    EXPECT_FALSE(second->folded(0));
    EXPECT_EQ(grid().totalHeight, height);
    cell.row = first;
    view().foldGroup(cell, 2, true); // no such level
    view().foldGroup(cell, 1, true);
    EXPECT_TRUE(first->folded(0));
    EXPECT_LT(grid().totalHeight, height);
    // Unfolding the groups around a row reaches back to the row that starts them.
    EXPECT_TRUE(view().expandFocusLine(second, 0));
    EXPECT_FALSE(first->folded(0));
    EXPECT_FALSE(view().expandFocusLine(second, 0));
    EXPECT_FALSE(view().expandFocusLine(second, 1));
}

} // namespace
} // namespace jex::test
