// Drops on the sheet, made of synthetic drag events carrying a drag source's payload: rows
// dragged within the sheet move, insert or copy; a block moved is one undo step with one "Change"
// per changed cell; a drop that would cut a merge is refused; files arrive as one array; a drag
// map naming anything but a sheet's range and a sheet is only a foreign object.

#include "spread_drop_support.h"

#include <jex_core/objects/map_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

#include <QItemSelectionRange>

#include <QAbstractItemView>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// Rows 3-4 grabbed on row 3 and dropped on row 8: overwrite, insert before row 8, or copy.
TEST_F(SpreadDrop, RowsDroppedOnTheirSheetMoveInsertOrCopy) {
    const struct {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool upper;
        std::vector<std::string> column;
        int selectedFirst, selectedLast;
    } cases[] = {
        {"move", Qt::NoModifier, false, {"r1", "r2", "", "", "r5", "r6", "r7", "r3", "r4", "r10", "r11", "r12"}, 8, 9},
        {"insert", Qt::ShiftModifier, true, {"r1", "r2", "r5", "r6", "r7", "r3", "r4", "r8", "r9", "r10", "r11", "r12"},
         6, 7},
        {"copy", Qt::ControlModifier, false, {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r3", "r4", "r10", "r11", "r12"},
         8, 9},
    };
    SpreadObject* s = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(s);
        dragMap("s.rows(3, 4)", "s");
        EXPECT_NE(drop(s, source().payload(), inCell(s, 7, 1, c.upper), c.mods), Qt::IgnoreAction);
        EXPECT_EQ(columnA(s), c.column);
        EXPECT_EQ(s->sheet().selectedRanges(), rowsSelected(c.selectedFirst, c.selectedLast));
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("dropped", 0), std::string::npos) << line;
        s->undo();
        EXPECT_EQ(columnA(s)[2], "r3");
        EXPECT_EQ(columnA(s)[7], "r8");
    }
}

// Ctrl and Shift on one column insert a copy before the drop column; the sort on a column at the
// insertion point moves one place right.
TEST_F(SpreadDrop, CtrlShiftOnAColumnInsertsACopyAndTheSortFollows) {
    SpreadObject* s = open();
    s->setLastSortIndex(2);
    dragMap("s.columns(1, 1)", "s");
    const QRect c = s->view()->visualRect(s->view()->model()->index(4, 2));
    drop(s, source().payload(), QPoint(c.left() + 2, c.center().y()), Qt::ControlModifier | Qt::ShiftModifier);
    const SpreadSheet& sheet = s->sheet();
    ASSERT_NE(sheet.cellRef(4, 2), nullptr);
    EXPECT_EQ(sheet.cellRef(4, 2)->value().toQString(), QStringLiteral("r5"));
    EXPECT_EQ(columnA(s)[4], "r5");
    EXPECT_EQ(s->lastSortIndex(), 3);
    EXPECT_EQ(s->sheet().selectedRanges().front(), SpreadRange(-1, 3, -1, 3));
}

// A block moved within its sheet: one "Change" per vacated and filled cell, one undo restores.
TEST_F(SpreadDrop, ABlockMovedIsOneUndoStepWithAChangePerCell) {
    SpreadObject* s = open();
    s->sheet().cell(1, 1)->setValue(Primitive::Integer(5));
    dragMap("s.range(2, 1, 3, 2)", "s");
    drop(s, source().payload(), inCell(s, 9, 0, true));
    EXPECT_EQ(lines, (std::vector<std::string>{"change 2 1", "change 2 2", "change 3 1", "change 10 1", "change 10 2",
                                               "change 11 1"}));
    EXPECT_EQ(columnA(s)[9], "r2");
    EXPECT_EQ(columnA(s)[1], "");
    s->undo();
    EXPECT_EQ(columnA(s), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11",
                                                    "r12"}));
    EXPECT_EQ(static_cast<const SpreadSheet&>(s->sheet()).cellRef(1, 1)->value().toQString(), QStringLiteral("5"));
}

// A merge over rows 8-9 is cut by a two-row block landing on rows 7-8: refused at the drop cell.
TEST_F(SpreadDrop, ADropThatCutsAMergeIsAnOperationError) {
    SpreadObject* s = open();
    ASSERT_TRUE(s->sheet().merge(SpreadRange(8, 1, 9, 2)));
    dragMap("s.range(2, 1, 3, 2)", "s");
    drop(s, source().payload(), inCell(s, 6, 0, true));
    EXPECT_EQ(lines, std::vector<std::string>{"error 11 7 1"});
    EXPECT_EQ(columnA(s)[1], "r2");
}

// Refusals by the merges of the headers and by locked cells of the protected sheet, with the
// reason and the drop cell (1-based); a header merge beside the dragged rows is no reason.
TEST_F(SpreadDrop, ARefusedDropNamesItsReasonAndMovesNothing) {
    const struct {
        const char* name;
        std::function<void(SpreadObject*)> set;
        const char* range;
        int row, column;
        bool upper;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> expected;
    } cases[] = {
        {"rows cutting a row header merge", [](SpreadObject* s) { s->sheet().rowHeader().merges().insert(3, 5); },
         "s.rows(3, 4)", 7, 1, false, Qt::NoModifier, {"error 11 8 2"}},
        {"rows beside a row header merge", [](SpreadObject* s) { s->sheet().rowHeader().merges().insert(4, 5); },
         "s.rows(3, 4)", 7, 1, false, Qt::NoModifier, {"change 3 1", "change 4 1", "change 8 1", "change 9 1"}},
        {"a column cutting a column header merge",
         [](SpreadObject* s) { s->sheet().columnHeader().merges().insert(0, 1); }, "s.columns(2, 2)", 4, 2, false,
         Qt::NoModifier, {"error 11 5 3"}},
        {"an insertion line cutting a row header merge",
         [](SpreadObject* s) { s->sheet().rowHeader().merges().insert(6, 8); }, "s.rows(1, 1)", 7, 1, true,
         Qt::ControlModifier | Qt::ShiftModifier, {"error 11 8 2"}},
        {"a locked destination cell",
         [](SpreadObject* s) {
             s->sheet().cell(8, 0)->setLock(true);
             s->setProtect(true);
         },
         "s.range(2, 1, 3, 2)", 7, 0, true, Qt::NoModifier, {"error 1 8 1"}},
        {"a locked source cell of a move",
         [](SpreadObject* s) {
             s->sheet().cell(1, 0)->setLock(true);
             s->setProtect(true);
         },
         "s.range(2, 1, 3, 2)", 7, 0, true, Qt::NoModifier, {"error 1 8 1"}},
        {"a locked destination beats a merge there",
         [](SpreadObject* s) {
             s->sheet().merge(SpreadRange(9, 2, 10, 2));
             s->sheet().cell(7, 0)->setLock(true);
             s->setProtect(true);
         },
         "s.range(2, 1, 3, 2)", 7, 0, true, Qt::NoModifier, {"error 1 8 1"}},
    };
    SpreadObject* s = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(s);
        c.set(s);
        dragMap(c.range, "s");
        drop(s, source().payload(), inCell(s, c.row, c.column, c.upper), c.mods);
        EXPECT_EQ(lines, c.expected);
        if (c.expected.front().rfind("error", 0) == 0) {
            EXPECT_EQ(columnA(s)[1], "r2");
            EXPECT_EQ(columnA(s)[7], "r8");
        }
        s->sheet().rowHeader().merges().clear();
        s->sheet().columnHeader().merges().clear();
        s->sheet().unMerge(SpreadRange(9, 2, 10, 2));
        for (int r = 0; r < 12; ++r)
            s->sheet().cell(r, 0)->setLock(false);
        s->setProtect(false);
    }
}

// "BeforeSelfDrop" (its handler cancels drops on row 9), the self-drop event policy for rows,
// and a drop below the cells: only a performed drop changes the sheet and the undo history.
TEST_F(SpreadDrop, SelfDropsAskFirstAndFollowThePolicy) {
    const struct {
        const char* name;
        std::int64_t policy;
        const char* range;
        QPoint (*at)(SpreadObject*);
        std::vector<std::string> expected;
        bool moved;
        bool firstOnly = false;
    } cases[] = {
        {"performed", 0, "s.rows(3, 4)", [](SpreadObject* s) { return inCell(s, 7, 1, false); },
         {"before 8 8 true", "change 3 1", "change 4 1", "change 8 1", "change 9 1"}, true},
        {"cancelled", 0, "s.rows(3, 4)", [](SpreadObject* s) { return inCell(s, 8, 1, false); }, {"before 9 9 true"},
         false},
        {"rows as an event", 2, "s.rows(3, 4)", [](SpreadObject* s) { return inCell(s, 7, 1, false); },
         {"dropped 4 8 2 8 1 true"}, false},
        {"columns still performed", 2, "s.columns(1, 1)", [](SpreadObject* s) { return inCell(s, 7, 1, false); },
         {"before 8 1 true"}, true, true},
        {"below the cells", 0, "s.rows(3, 4)", [](SpreadObject* s) { return QPoint(40, s->view()->viewport()->height() - 4); },
         {"before 0 1 true"}, false},
    };
    SpreadObject* s = open("function onBeforeSelfDrop(e) { root.out.report(\"before\", e.row, e.topRow, e.isSelfDrop);\n"
                           "  return e.row == 9; }");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(s);
        s->setSelfDropEventPolicy(c.policy);
        dragMap(c.range, "s");
        drop(s, source().payload(), c.at(s));
        if (c.firstOnly) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), c.expected.front());
        } else {
            EXPECT_EQ(lines, c.expected);
        }
        EXPECT_EQ(s->sheet().undoBuffer().canUndo(), c.moved);
        EXPECT_EQ(columnA(s)[2] == "r3", !c.moved);
    }
}

// Maps of a sheet's range lying past the sheet change nothing and send nothing; offsets far out
// of the area are taken as its nearest cell.
TEST_F(SpreadDrop, AnAreaPastTheSheetChangesNothingAndOffsetsAreClamped) {
    SpreadObject* s = open();
    const std::vector<std::string> untouched = columnA(s);
    for (const char* range : {"s.range(20, 1, 21, 2)", "s.rows(30, 31)", "s.columns(7, 9)"}) {
        SCOPED_TRACE(range);
        dragMap(range, "s");
        drop(s, source().payload(), inCell(s, 7, 1, false));
        EXPECT_EQ(lines, std::vector<std::string>{});
        EXPECT_EQ(columnA(s), untouched);
        EXPECT_EQ(s->maxRows(), 12);
        EXPECT_EQ(s->maxColumns(), 3);
    }
    // Grabbed "a million columns right and above" of A2:B3: at B2, its top-right cell.
    dragMap("s.range(2, 1, 3, 2)", "s", 1000000, -1000000);
    drop(s, source().payload(), inCell(s, 7, 1, false));
    EXPECT_EQ(columnA(s)[7], "r2");
    EXPECT_EQ(columnA(s)[8], "r3");
}

// Below the last row there is no cell: text lands on row and column 0.
TEST_F(SpreadDrop, TextBelowTheCellsLandsOnNoCell) {
    SpreadObject* s = open();
    QMimeData text;
    text.setText(QStringLiteral("t"));
    drop(s, text, QPoint(40, s->view()->viewport()->height() - 4));
    EXPECT_EQ(lines, std::vector<std::string>{"dropped 2 0 0 0 0 false"});
}

TEST_F(SpreadDrop, TwoFilesAreOneDroppedArray) {
    SpreadObject* s = open();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
    drop(s, data, inCell(s, 1, 2, true));
    // Qt offers file URLs as text too; both kinds are taken, text first.
    EXPECT_EQ(lines, (std::vector<std::string>{"dropped 2 2 3 2 3 false", "dropped 1 2 3 2 3 false", "files 2"}));
}

// Maps that name no sheet's range or no sheet: a foreign object, nothing moves.
TEST_F(SpreadDrop, AForgedDragMapIsAForeignObject) {
    const char* const forged[][2] = {{"5", "s"}, {"s.rows(3, 4)", "new Map()"}, {"ds", "s"}, {"s.rows(3, 4)", "null"}};
    SpreadObject* s = open();
    for (const auto& f : forged) {
        SCOPED_TRACE(std::string(f[0]) + " / " + f[1]);
        dragMap(f[0], f[1]);
        drop(s, source().payload(), inCell(s, 7, 1, false));
        EXPECT_EQ(lines, std::vector<std::string>{"dropped 4 8 2 8 2 false"});
        EXPECT_EQ(columnA(s)[2], "r3");
    }
}

// The map a drag carries: the area object by the selection's shape, this sheet, the grab offsets
// and the auto-insert bit of dragEnabled, in the order set.
TEST_F(SpreadDrop, TheDragMapNamesTheAreaTheSheetAndTheGrab) {
    SpreadObject* s = open();
    run("s.dragEnabled = 12;");
    const QAbstractItemModel* m = s->view()->model();
    const auto kindOf = [](IJEXObject* o) -> std::string {
        if (dynamic_cast<SpreadRowObject*>(o))
            return "rows";
        if (dynamic_cast<SpreadColumnObject*>(o))
            return "columns";
        if (dynamic_cast<SpreadCellObject*>(o))
            return "cell";
        return dynamic_cast<SpreadRangeObject*>(o) ? "range" : "none";
    };
    const struct {
        int top, left, bottom, right;
        const char* kind;
        std::int64_t row, column, rows, columns;
    } cases[] = {
        {2, 1, 2, 1, "cell", 3, 2, 1, 1},     {2, 1, 4, 2, "range", 3, 2, 3, 2},  {1, 0, 3, 2, "rows", 2, 1, 3, 0},
        {0, 1, 11, 2, "columns", 1, 2, 0, 2}, {0, 0, 11, 2, "rows", 1, 1, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const IJEXObject::LocalReference map =
            s->dragRangeMap(QItemSelectionRange(m->index(c.top, c.left), m->index(c.bottom, c.right)), QPoint(1, 1),
                            QPoint(3, 4));
        const auto& entries = dynamic_cast<const objects::core::MapObject&>(*map);
        const Variant range = entries.getMapElement(string_t(u"range"));
        auto* area = dynamic_cast<SpreadRangeObject*>(range.object());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(kindOf(area), c.kind);
        EXPECT_EQ(area->row(), c.row);
        EXPECT_EQ(area->column(), c.column);
        if (c.rows) {
            EXPECT_EQ(area->rowsCount(), c.rows);
        }
        if (c.columns) {
            EXPECT_EQ(area->columnsCount(), c.columns);
        }
        EXPECT_EQ(entries.getMapElement(string_t(u"sourceObject")).object(), s);
        EXPECT_EQ(entries.getMapElement(string_t(u"offsetIndexX")).toInteger(), 1);
        EXPECT_EQ(entries.getMapElement(string_t(u"offsetIndexY")).toInteger(), 1);
        EXPECT_EQ(entries.getMapElement(string_t(u"offsetVisualX")).toInteger(), 3);
        EXPECT_EQ(entries.getMapElement(string_t(u"offsetVisualY")).toInteger(), 4);
        EXPECT_TRUE(entries.getMapElement(string_t(u"autoInsertMode")).toBoolean());
    }
    run("s.dragEnabled = 4;");
    const IJEXObject::LocalReference map =
        s->dragRangeMap(QItemSelectionRange(m->index(2, 1), m->index(2, 1)), QPoint(), QPoint());
    EXPECT_FALSE(dynamic_cast<const objects::core::MapObject&>(*map)
                     .getMapElement(string_t(u"autoInsertMode"))
                     .toBoolean());
}

} // namespace
} // namespace jex::test
