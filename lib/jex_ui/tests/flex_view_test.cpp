// The FlexView driven by scripts: the defaults of the view and its template classes, the
// record layout and the template rules, rows and the cursor position through insertions and
// deletions, FlexRow cursors, cell objects, the pending work of the sync pass with its
// "CursorMoved", and the painting of the rows, the cursor and the titles.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>

#include <jexrt/runtime/property.h>

#include <QImage>
#include <QWidget>

namespace jex::test {
namespace {

using objects::ui::FlexGrid;
using objects::ui::FlexItemObject;
using objects::ui::FlexViewObject;

// A grid with a header column and two label columns.
#define FLEX_GRID(handlers)                                                                            \
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"                                                \
    "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n" handlers "    FlexRecord rec {\n"        \
    "      FlexHeader h { width = 40; }\n"                                                               \
    "      FlexLabel a { width = 80; }\n"                                                                \
    "      FlexLabel b { width = 60; }\n"                                                                \
    "    }\n"                                                                                            \
    "  }\n"                                                                                              \
    "}\n"
const char* const kGrid = FLEX_GRID("");
// The same grid reporting its "CursorMoved".
const char* const kReportingGrid =
    FLEX_GRID("    function OnCursorMoved(e) { root.out.report(\"CursorMoved\", e.row.position, e.col.value); }\n");
#undef FLEX_GRID

class FlexViews : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    FlexItemObject& item(const char* name) {
        return dynamic_cast<FlexItemObject&>(
            *view().findRecord()->getChild(symbol_t(string_t(QString::fromLatin1(name)))));
    }
};

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class FlexViewScripts : public FlexViews, public ::testing::WithParamInterface<Case> {};

TEST_P(FlexViewScripts, Report) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, FlexViewScripts,
    ::testing::Values(
        Case{"var g = new FlexView(); out.report(g.rowCount, g.rowPosition, g.columnPosition, g.titleHeight,"
             " g.showTitle, g.cursorMove);\n",
             {"0 -1 -1 20 true 0"}},
        Case{"var r = new FlexRecord(); out.report(r.height, r.stripedOpacity);\n", {"20 100"}},
        Case{"var l = new FlexLabel(); out.report(l.width, l.titleRows, l.titleVisible, l.titleResize, l.title,"
             " l.titleMarker, l.horizontalAlign);\n",
             {"100 1 true false \"\" 0 0"}},
        Case{"var t = new FlexTextBox(); out.report(t.editable, t.copyable, t.overwrite, t.maxLength, t.inputMode,"
             " t.getSelection(), t.getEditingText());\n",
             {"true true false 0 0 -1 \"\""}},
        Case{"var c = new FlexCheckBox(); var i = new FlexIndentLabel(); out.report(c.active, c.selected,"
             " i.foldable, i.folding, i.indent, i.key);\n",
             {"true true true false true \"\""}},
        Case{"f.v.cursorMove = 32; out.report(f.v.cursorMove); f.v.cursorMove = 33;\n",
             {"32", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::FlexView, cursorMove)"}},
        Case{"f.v.cursorColor = new Color(10, 20, 30, 128); out.report(f.v.cursorColor.a);\n", {"128"}},
        Case{"var d = new FlexData();\n", {"! SYS-21:3 ClassAccess_AbstractClassInstanciation(JEX::Common::UI::FlexData)"}},
        Case{"f.v.titleHeight = -1;\n", {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::FlexView, titleHeight)"}},
        Case{"out.report(f.v.getScrollPos(), f.v.getScrollPos(2));\n", {"0 0"}},
        Case{"f.v.sort(5);\n", {"! JEX::Common::UI::FlexView-1:4 General_ColumnNotFound"}}));

INSTANTIATE_TEST_SUITE_P(
    Template, FlexViewScripts,
    ::testing::Values(
        Case{"f.v.rec.append(new FlexHeader(), \"h2\");\n",
             {"! JEX::Common::UI::FlexView-1:6 General_InvalidLayout(FlexHeader)"}},
        Case{"f.v.rec.append(new FlexIndentLabel(), \"i1\"); f.v.rec.append(new FlexIndentLabel(), \"i2\");\n",
             {"! SYS-20:10 ObjectAccess_UnsupportedMultipleObject(JEX::Common::UI::FlexRecord, FlexIndentLabel, 2)"}},
        Case{"var s = new FlexRowSet(); f.v.rec.append(s, \"s\"); s.append(new FlexGroupHeader(), \"g\");\n",
             {"! JEX::Common::UI::FlexView-1:6 General_InvalidLayout(FlexGroupHeader)"}},
        Case{"f.v.append(new FlexRecord(), \"second\");\n",
             {"! SYS-20:10 ObjectAccess_UnsupportedMultipleObject(JEX::Common::UI::FlexView, JEX::Common::UI::FlexRecord, 2)"}}));

INSTANTIATE_TEST_SUITE_P(
    Rows, FlexViewScripts,
    ::testing::Values(
        Case{"f.v.insertRow(3); f.v.rowPosition = 2; out.report(f.v.rowPosition, f.v.rowCount);\n",
             {"2 3"}},
        Case{"f.v.insertRow(3); f.v.rowPosition = 3;\n", {"! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}},
        Case{"f.v.insertRow(3); f.v.rowPosition = -1;\n", {"! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}},
        Case{"f.v.rowPosition = 0;\n", {"! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}},
        Case{"f.v.insertRow(3); f.v.columnPosition = 2;\n", {"! JEX::Common::UI::FlexView-1:4 General_ColumnNotFound"}},
        Case{"out.report(f.v.insertRow(0)); f.v.insertRow(-1);\n",
             {"null", "! JEX::Common::Core-1:1 General_InvalidValue"}},
        // The cursor on row 4: rows inserted at or before it push it down.
        Case{"f.v.insertRow(6); f.v.rowPosition = 4; f.v.insertRow(2, 4); out.report(f.v.rowPosition);"
             " f.v.insertRow(2, 7); out.report(f.v.rowPosition); f.v.insertRow(1); out.report(f.v.rowPosition);\n",
             {"6", "6", "6"}},
        Case{"f.v.insertRow(6); f.v.rowPosition = 4; f.v.insertRow(2, 5); out.report(f.v.rowPosition);\n", {"4"}},
        Case{"f.v.insertRow(1); f.v.deleteRow(0); out.report(f.v.rowPosition, f.v.columnPosition, f.v.rowCount);\n",
             {"-1 -1 0"}},
        Case{"f.v.insertRow(3); f.v.rowPosition = 2; f.v.deleteRow(2); out.report(f.v.rowPosition);"
             " f.v.deleteRow(0); out.report(f.v.rowPosition);\n",
             {"1", "0"}},
        Case{"f.v.insertRow(2); var r = f.v.deleteRow(1); out.report(r.end, f.v.deleteRow(5));\n",
             {"! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}},
        Case{"f.v.insertRow(2); var r = f.v.getRow(-1); out.report(r.position, f.v.getRow().position);"
             " f.v.getRow(2);\n",
             {"1 0", "! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}}));

INSTANTIATE_TEST_SUITE_P(
    RowObjects, FlexViewScripts,
    ::testing::Values(
        Case{"f.v.insertRow(2); var r = f.v.getRow(1); out.report(r.moveNext(), r.end, r.position, r.isValid,"
             " r.moveNext(), r.movePrev(), r.position);\n",
             {"false true -901 false false true 1"}},
        Case{"f.v.insertRow(2); var r = f.v.getRow(0); f.v.clearRows(); out.report(r.isValid, r.moveNext());"
             " out.report(r.position);\n",
             {"false false", "-901"}},
        Case{"f.v.insertRow(2); var r = f.v.getRow(0); f.v.clearRows(); out.report(r.position);\n",
             {"! JEX::Common::UI::FlexView-1:1 General_InvalidAccessor"}},
        Case{"f.v.insertRow(2); var r = f.v.getRow(0); f.v.deleteRow(0); out.report(r.isValid); out.report(r.position);\n",
             {"false", "! JEX::Common::UI::FlexView-1:1 General_InvalidAccessor"}},
        // A new column makes older row objects stale.
        Case{"f.v.insertRow(1); var r = f.v.getRow(0); f.v.rec.append(new FlexLabel(), \"c\"); out.report(r.isValid);"
             " r.getColumn(0);\n",
             {"false", "! JEX::Common::UI::FlexView-1:1 General_InvalidAccessor"}},
        Case{"f.v.insertRow(1); var r = f.v.getRow(0); out.report(r.getColumn(0).className, r.getHeaderColumn(0).className,"
             " r.getColumn(2), r.getColumn(-1), r.a.className);\n",
             {"\"JEX::Common::UI::FlexLabelCell\" \"JEX::Common::UI::FlexHeaderCell\" null null"
              " \"JEX::Common::UI::FlexLabelCell\""}}));

INSTANTIATE_TEST_SUITE_P(
    Cells, FlexViewScripts,
    ::testing::Values(
        Case{"f.v.insertRow(1); var c = f.v.getRow(0).a; c.value = \"x\"; c.data = \"d\";"
             " var other = f.v.getRow(0).a; out.report(other.value, other.data);\n",
             {"\"x\" \"d\""}},
        Case{"f.v.rec.a.value = \"seed\"; f.v.insertRow(1); out.report(f.v.getRow(0).a.value);"
             " f.v.rec.a.value = \"all\"; out.report(f.v.getRow(0).a.value);\n",
             {"\"seed\"", "\"all\""}},
        Case{"var i = new FlexIndentLabel(); f.v.rec.append(i, \"k\"); f.v.insertRow(1); var c = f.v.getRow(0).k;"
             " c.key = \"ab\"; out.report(c.key);\n",
             {"\"ab\""}},
        Case{"var b = new FlexButton(); f.v.rec.append(b, \"btn\"); f.v.insertRow(1); var c = f.v.getRow(0).btn;"
             " c.icon = 4294967297; out.report(c.icon, c.active);\n",
             {"1 true"}},
        Case{"var c = new FlexCheckBox(); f.v.rec.append(c, \"chk\"); f.v.insertRow(2); c.selected = false;"
             " f.v.insertRow(1); out.report(f.v.getRow(0).chk.selected, f.v.getRow(2).chk.selected);\n",
             {"false false"}}));

TEST_F(FlexViews, HeadersStandLeftmostAndTitlesShareBorders) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.insertRow(1);\n");
    EXPECT_EQ(grid().lockedWidth, 40);
    EXPECT_EQ(grid().slideWidth, 140);
    EXPECT_EQ(item("h").getTitleRect(), QRect(QPoint(0, 0), QPoint(40, 20)));
    EXPECT_EQ(item("a").getTitleRect(), QRect(QPoint(40, 0), QPoint(120, 20)));
    EXPECT_EQ(item("b").getTitleRect(), QRect(QPoint(120, 0), QPoint(180, 20)));
    EXPECT_EQ(item("b").getCellRect(), QRect(QPoint(120, 0), QPoint(180, 20)));
    // A record height set before the record joins a view lays the rows out at it.
    EXPECT_EQ(run("var g = new FlexView(); var r = new FlexRecord(); r.height = 30; g.append(r, \"rec\");"
                  " r.append(new FlexLabel(), \"x\"); f.append(g, \"g\"); g.insertRow(2);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<FlexViewObject&>(*object("f.g")).grid().totalHeight, 60);
}

TEST(FlexListData, EntriesSplitAtCommasOutsideQuotes) {
    using objects::ui::FlexListBoxObject;
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("a,\"b,c\",d\\,e"), {QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("d,e")}},
        {QStringLiteral("a,,b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a,b,"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral(",a"), {QString(), QStringLiteral("a")}},
        {QString(), {}},
        // Inside quotes a doubled quote is one; after the closing quote only a comma goes on.
        {QStringLiteral("\"x\"\"y\",z"), {QStringLiteral("x\"y"), QStringLiteral("z")}},
        {QStringLiteral("\"x\"y,z"), {QStringLiteral("x")}},
    };
    for (const auto& [text, entries] : cases)
        EXPECT_EQ(FlexListBoxObject::parseListItem(text), entries) << text.toStdString();
}

TEST_F(FlexViews, TheFirstCursorColumnCountsNestedItemsAsTheCellsDo) {
    // The first input item stands after a row set of two labels: it is the third cell column.
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200; cursorMove = 1;\n"
                  "    FlexRecord rec { FlexRowSet s { FlexLabel p; FlexLabel q; } FlexTextBox u; } } }\n"
                  "f.v.insertRow(1); out.report(f.v.columnPosition, f.v.getRow(0).getColumn(f.v.columnPosition).className);\n"),
              std::vector<std::string>{"2 \"JEX::Common::UI::FlexTextBoxCell\""});
}

// The first byte of each row's group state at level 0.
std::vector<int> groupBits(const FlexGrid& grid) {
    std::vector<int> bits;
    for (const objects::ui::FlexRow* r = grid.rowTop; r; r = r->next)
        bits.push_back(r->groupState.at(0) & (objects::ui::GroupStart | objects::ui::GroupEnd));
    return bits;
}

TEST_F(FlexViews, GroupsStartWhereTheHeaderValueChangesOrEveryGroupCountRows) {
    using objects::ui::GroupEnd;
    using objects::ui::GroupStart;
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200;\n"
                  "    FlexRecord rec { FlexGroupHeader g { width = 40; } FlexLabel a { width = 80; } } } }\n"
                  "f.v.insertRow(3); f.v.getRow(0).g.value = \"A\"; f.v.getRow(1).g.value = \"A\";"
                  " f.v.getRow(2).g.value = \"B\";\n"),
              std::vector<std::string>{});
    EXPECT_EQ(groupBits(grid()), (std::vector<int>{GroupStart, GroupEnd, GroupStart | GroupEnd}));
    run("f.v.rec.g.groupCount = 2; f.v.insertRow(2);\n");
    EXPECT_EQ(groupBits(grid()), (std::vector<int>{GroupStart, GroupEnd, GroupStart, GroupEnd, GroupStart | GroupEnd}));
}

TEST_F(FlexViews, IndentLabelsTreeTheRowsByKeyAndDrawTheLinesOfLaterSiblings) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200; FlexRecord rec { FlexIndentLabel k { width = 80; } } } }\n"
                  "f.v.insertRow(4); f.v.getRow(0).k.key = \"R\"; f.v.getRow(1).k.parentKey = \"R\";"
                  " f.v.getRow(2).k.parentKey = \"R\"; f.v.getRow(3).k.key = \"S\";\n"),
              std::vector<std::string>{});
    std::vector<std::pair<int, QString>> tree;
    for (objects::ui::FlexRow* r = grid().rowTop; r; r = r->next) {
        auto* cell = dynamic_cast<objects::ui::FlexILabelCell*>(r->cells.at(0).get());
        ASSERT_NE(cell, nullptr);
        tree.emplace_back(cell->indentLevel, cell->treeLines);
    }
    EXPECT_EQ(tree, (std::vector<std::pair<int, QString>>{
                        {0, QString()}, {1, QStringLiteral("1")}, {1, QStringLiteral("0")}, {0, QString()}}));
}

TEST_F(FlexViews, AnItemLeavingTheTemplateTakesItsCellOutOfEveryRow) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.insertRow(2); f.v.getRow(1).b.value = \"kept\"; f.v.rec.a.delete();\n");
    for (const objects::ui::FlexRow* r = grid().rowTop; r; r = r->next)
        EXPECT_EQ(r->cells.size(), 2u);
    EXPECT_EQ(run("out.report(f.v.getRow(1).getColumn(0).value, f.v.getRow(1).b.value);\n"),
              std::vector<std::string>{"\"kept\" \"kept\""});
    // A column linked into the live template adds a cell to every row, at the end.
    run("f.v.rec.append(new FlexCheckBox(), \"c\");\n");
    for (const objects::ui::FlexRow* r = grid().rowTop; r; r = r->next)
        EXPECT_EQ(r->cells.size(), 3u);
    EXPECT_EQ(run("out.report(f.v.getRow(0).c.selected);\n"), std::vector<std::string>{"true"});
}

TEST_F(FlexViews, GroupTitleLinesFollowTheFontSize) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    QFont font = view().font();
    font.setPointSize(20);
    view().setFont(font);
    EXPECT_EQ(grid().groupLineHeight, 36);
}

TEST_F(FlexViews, RowsWithoutACursorRowShowFromTheFirst) {
    // Without data columns the cursor row may be -1 while rows exist; the grid then shows its
    // first row rather than none.
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200; FlexRecord rec { FlexHeader h { width = 40; } } } }\n"
                  "f.v.insertRow(2); f.v.rowPosition = -1;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(grid().focusRow, -1);
    EXPECT_EQ(grid().topRow, 0);
    ASSERT_NE(grid().topRowRecord(), nullptr);
    EXPECT_EQ(grid().topRowRecord(), grid().rowTop);
}

TEST_F(FlexViews, TheNoPrefixFlagIsHiddenAndTrue) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    const Property::Accessor noPrefix = view().property(symbol_t(string_t(u"<noPrefix>")), -1);
    ASSERT_TRUE(noPrefix);
    EXPECT_TRUE(noPrefix.get().toBoolean());
}

TEST_F(FlexViews, KeyHashesAreSumsButParentsMatchByTheWholeKey) {
    // "ab" and "ba" hash alike (195); the child of "ba" must not hang under "ab".
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { width = 300; height = 200; FlexRecord rec { FlexIndentLabel k { width = 80; } } } }\n"
                  "f.v.insertRow(3); f.v.getRow(0).k.key = \"ab\"; f.v.getRow(1).k.key = \"ba\";"
                  " f.v.getRow(2).k.parentKey = \"ba\";\n"),
              std::vector<std::string>{});
    std::vector<int> levels;
    for (objects::ui::FlexRow* r = grid().rowTop; r; r = r->next) {
        auto* cell = dynamic_cast<objects::ui::FlexILabelCell*>(r->cells.at(0).get());
        ASSERT_NE(cell, nullptr);
        levels.push_back(cell->indentLevel);
        if (r == grid().rowTop) {
            EXPECT_EQ(cell->keyHash, 195);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 1}));
}

TEST_F(FlexViews, TheCursorMovedEventCarriesRowAndColumn) {
    ASSERT_EQ(run(kReportingGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.insertRow(3);\n"), std::vector<std::string>{"\"CursorMoved\" 0 0"});
    EXPECT_EQ(run("f.v.rowPosition = 2;\n"), std::vector<std::string>{"\"CursorMoved\" 2 0"});
    // Setting the cursor row again schedules the passes but moves nothing.
    EXPECT_EQ(run("f.v.rowPosition = 2;\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.columnPosition = 1;\n"), std::vector<std::string>{"\"CursorMoved\" 2 1"});
    EXPECT_EQ(run("f.v.clearRows();\n"), std::vector<std::string>{"\"CursorMoved\" -901 -999"});
}

// --- painting ---

class FlexViewPaint : public FlexViews {
protected:
    QImage grab() {
        base().show();
        QWidget* viewport = view().view()->viewport();
        return viewport->grab().toImage();
    }
};

TEST_F(FlexViewPaint, RowsStripesCursorGridLinesAndTheTitleBand) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.rec.bgColor = new Color(200, 220, 240); f.v.insertRow(3);\n");
    const QImage image = grab();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    // The title band, the rows (20 high from y 20), and the dark gray below the last row.
    EXPECT_EQ(at(250, 5), QColor(240, 240, 240));
    EXPECT_EQ(at(250, 190), QColor(128, 128, 128));
    // Row 0 carries the cursor: its cell of column a is the cursor cell, its other data cell
    // shows the row band (the cursor line is invisible by default).
    EXPECT_EQ(at(80, 30), QColor(64, 64, 128));
    EXPECT_EQ(at(150, 30), QColor(Qt::white));
    // Row 1 (odd) has the record's colour, row 2 (even) white.
    EXPECT_EQ(at(80, 50), QColor(200, 220, 240));
    EXPECT_EQ(at(80, 70), QColor(Qt::white));
    // The grid lines: the shared border of a and b, and the line between rows 1 and 2.
    EXPECT_EQ(at(120, 70), QColor(192, 192, 192));
    EXPECT_EQ(at(150, 60), QColor(192, 192, 192));
}

TEST_F(FlexViewPaint, AHalfTransparentCursorMixesWithTheCellBelow) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    // Alpha 128 of 255 keeps 49 percent of the white cell.
    run("f.v.insertRow(2); f.v.cursorColor = new Color(0, 0, 255, 128);\n");
    const QImage image = grab();
    EXPECT_EQ(QColor(image.pixel(80, 30)), QColor(124, 124, 255));
}

TEST_F(FlexViews, HitsStartAtTheTopRowRelayoutLeftAndCountRowsRemovedSince) {
    ASSERT_EQ(run(kGrid), std::vector<std::string>{});
    run("f.v.insertRow(30);\n");
    grid().topRow = 10;
    run("f.v.rowPosition = 12;\n");
    ASSERT_EQ(grid().topRow, 10);
    const QRect client = view().view()->clientRect();
    objects::ui::FlexCellPtr hit = grid().findPointCell(QPoint(60, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.mappedRow, 10);
    EXPECT_EQ(hit.activeRow, 10);
    // A row removed above the top one (no sync yet) lowers the active index of the hit.
    loginScript(context(), "f.v.deleteRow(0);\n", lines);
    hit = grid().findPointCell(QPoint(60, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.mappedRow, 10);
    EXPECT_EQ(hit.activeRow, 9);
}

} // namespace
} // namespace jex::test
