// Column widths changed on the column header: a border drag sizes the column or every selected
// whole column in one undo step with one "ColumnWidthChange" per block, never wider than the
// view shows; a double click on a border fits the column (or the row) to its content.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadColumnResize : public UiScript {
protected:
    SpreadColumnResize() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // Four rows of six columns of the default width, in a shown window.
    SpreadObject* sheet(const std::string& members = "") {
        run("Spread s { width = 600; height = 300; maxRows = 4; maxColumns = 6; " + members +
            " function onColumnWidthChange(e) { root.out.report(e.startIndex, e.endIndex); } }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        base().show();
        QCoreApplication::processEvents();
        run("");
        lines.clear();
        return s;
    }
    // 1-based whole-column blocks.
    static SpreadRangeArray wholeColumns(const std::vector<std::pair<std::int64_t, std::int64_t>>& blocks) {
        SpreadRangeArray ranges;
        for (const auto& [first, last] : blocks)
            ranges.push_back(SpreadRange::fromColumns(first, last));
        return ranges;
    }
    static std::string widths(const SpreadObject& s) {
        std::string text;
        for (std::int64_t c = 0; c < s.maxColumns(); ++c)
            text += (c ? " " : "") + std::to_string(std::as_const(s.sheet()).column(c)->size());
        return text;
    }
    // The room the view gives its columns: its width less frame, row header and scroll bar.
    static std::int64_t room(JEXSpreadView* view) {
        std::int64_t w = view->width() - 2;
        if (view->verticalHeader()->isVisible())
            w -= view->verticalHeader()->width();
        if (view->verticalScrollBar()->isVisible())
            w -= view->verticalScrollBar()->width();
        return w;
    }
    // Drags the right border of the 0-based column by the given steps on the header's viewport.
    static void dragBorder(QHeaderView* header, int column, std::initializer_list<int> steps) {
        const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                          header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
        QPoint at = edge;
        for (int dx : steps) {
            at = edge + QPoint(dx, 0);
            QMouseEvent move(QEvent::MouseMove, at, header->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(header->viewport(), &move);
        }
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
    }
};

// A drag step then its completion on column 2 (0-based 1): whole selected columns including it
// all take the width, one event per block; a row mode or a selection without it sizes it alone.
TEST_F(SpreadColumnResize, TheDraggedColumnOrEverySelectedWholeColumnTakesTheWidth) {
    const struct {
        const char* mode;
        std::vector<std::pair<std::int64_t, std::int64_t>> selection;
        std::vector<std::string> events;
        const char* widths;
    } cases[] = {
        {"0", {{2, 3}, {6, 6}}, {"2 3", "6 6"}, "72 90 90 72 72 90"},
        {"0", {{2, 2}, {3, 4}}, {"2 4"}, "72 90 90 90 72 72"},
        {"2", {{2, 3}, {6, 6}}, {"2 2"}, "72 90 72 72 72 72"},
        {"0", {{4, 5}}, {"2 2"}, "72 90 72 72 72 72"},
    };
    for (const auto& c : cases) {
        SpreadObject* s = sheet(std::string("operationMode = ") + c.mode + ";");
        s->sheet().setSelectedRanges(wholeColumns(c.selection));
        s->columnResized(1, 72);
        EXPECT_TRUE(s->isResizing());
        s->columnResizeCompleted(1, 90);
        EXPECT_FALSE(s->isResizing());
        EXPECT_EQ(lines, c.events) << c.mode << " " << c.widths;
        EXPECT_EQ(widths(*s), c.widths) << c.mode;
        EXPECT_EQ(s->view()->columnWidth(1), 90);
        std::set<SpreadIndex> changed;
        EXPECT_NE(s->sheet().undoBuffer().undo(s->sheet(), changed), 0);
        EXPECT_EQ(widths(*s), "72 72 72 72 72 72") << "one undo step: " << c.widths;
        EXPECT_FALSE(s->sheet().undoBuffer().canUndo()) << c.widths;
    }
}

// Far too wide a drag stops at the room the view has, less the frozen columns that stay.
TEST_F(SpreadColumnResize, AColumnNeverGrowsPastTheVisibleRoom) {
    const struct {
        int lockColumns;
        std::int64_t column;
        std::int64_t lessThanRoom;
    } cases[] = {{0, 2, 0}, {1, 2, 72}, {2, 0, 72}, {2, 4, 144}};
    for (const auto& c : cases) {
        SpreadObject* s = sheet("lockColumns = " + std::to_string(c.lockColumns) + ";");
        const std::int64_t expected = room(s->view()) - c.lessThanRoom;
        s->columnResized(c.column, 72);
        s->columnResizeCompleted(c.column, 5000);
        EXPECT_EQ(std::as_const(s->sheet()).column(c.column)->size(), expected) << c.lockColumns << " " << c.column;
    }
}

// The mouse on the header border: pressing, moving 28 px and releasing sizes the selected
// columns 2-3 and 6 in one undo step with an event per block.
TEST_F(SpreadColumnResize, DraggingTheHeaderBorderResizesTheSelectedColumns) {
    SpreadObject* s = sheet();
    s->sheet().setSelectedRanges(wholeColumns({{2, 3}, {6, 6}}));
    auto* header = qobject_cast<JEXSpreadHeaderView*>(s->view()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    dragBorder(header, 1, {5, 28});
    EXPECT_FALSE(header->isSectionResizing());
    EXPECT_EQ(lines, (std::vector<std::string>{"2 3", "6 6"}));
    EXPECT_EQ(widths(*s), "72 100 100 72 72 100");
    for (int c : {1, 2, 5})
        EXPECT_EQ(s->view()->columnWidth(c), 100) << c;
    std::set<SpreadIndex> changed;
    EXPECT_NE(s->sheet().undoBuffer().undo(s->sheet(), changed), 0);
    EXPECT_EQ(widths(*s), "72 72 72 72 72 72");
    EXPECT_FALSE(s->sheet().undoBuffer().canUndo()) << "one step";
}

// A double click on the border fits the column to its widest content plus one, undone in one
// step; the auto-size click action does the same for a double click inside the section, and a
// double click past the last column changes nothing.
TEST_F(SpreadColumnResize, ADoubleClickOnTheBorderFitsTheColumn) {
    SpreadObject* s = sheet("columnHeaderClickAction = 4;");
    s->sheet().cell(2, 1)->setValue(Primitive::String(u"a much longer text in the column"));
    QSize content;
    s->calculateCellContentSize(2, 1, content);
    const std::int64_t fitted = content.width() + 1;
    ASSERT_GT(fitted, 100);
    QHeaderView* header = s->view()->horizontalHeader();
    const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(std::as_const(s->sheet()).column(1)->size(), fitted);
    EXPECT_EQ(s->view()->columnWidth(1), int(fitted));
    std::set<SpreadIndex> changed;
    while (s->sheet().undoBuffer().canUndo())
        s->sheet().undoBuffer().undo(s->sheet(), changed);
    s->regSyncUpdateColumnWidth();
    EXPECT_EQ(std::as_const(s->sheet()).column(1)->size(), 72);

    emit header->sectionDoubleClicked(1);
    EXPECT_EQ(std::as_const(s->sheet()).column(1)->size(), fitted) << "the auto-size click action";
    const std::string before = widths(*s);
    emit header->sectionDoubleClicked(6);
    emit header->sectionHandleDoubleClicked(-1);
    EXPECT_EQ(widths(*s), before);
}

// The row header's border double click fits the row likewise: an empty row of 60 px takes the
// default height, and one undo gives the 60 back.
TEST_F(SpreadColumnResize, ADoubleClickOnARowBorderFitsTheRow) {
    SpreadObject* s = sheet();
    s->sheet().editRow(1)->setSize(60);
    s->regSyncUpdateRowHeight();
    run("");
    QHeaderView* rows = s->view()->verticalHeader();
    ASSERT_EQ(rows->sectionSize(1), 60);
    const QPoint edge(rows->width() / 2, rows->sectionViewportPosition(1) + rows->sectionSize(1) - 1);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(std::as_const(s->sheet()).row(1)->size(), s->sheet().defaultRowHeight());
    EXPECT_EQ(rows->sectionSize(1), int(s->sheet().defaultRowHeight()));
    std::set<SpreadIndex> changed;
    while (s->sheet().undoBuffer().canUndo())
        s->sheet().undoBuffer().undo(s->sheet(), changed);
    EXPECT_EQ(std::as_const(s->sheet()).row(1)->size(), 60);
}

} // namespace
} // namespace jex::test
