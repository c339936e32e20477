// The drop indicator while a drag moves over the sheet: the block a dragged range would land on,
// or the line dragged lines would go before, on every pane; cleared when the drag leaves or
// drops. Near an edge the sheet scrolls, by a timer the tests tick themselves. Over a frozen pane
// the drop lands on the cell that pane shows.

#include "spread_drop_support.h"

#include <QDragLeaveEvent>
#include <QDragMoveEvent>

#include <array>

namespace jex::test {
namespace {

// Top, left, bottom, right of the drop target, then the marker row and column.
using Indicator = std::array<std::int64_t, 6>;
constexpr Indicator kNone = {-1, -1, -1, -1, -1, -1};

class SpreadDragMove : public SpreadDrop {
protected:
    // Enters and moves; no drop.
    void hover(QWidget* target, const QMimeData& data, QPoint at, Qt::KeyboardModifiers mods = {}) {
        QDragEnterEvent enter(at, kBoth, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, kBoth, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target, &move);
    }
    static void leave(QWidget* target) {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(target, &left);
    }
    static Indicator shown(JEXSpreadViewBase* pane) {
        return {pane->dropTargetTop, pane->dropTargetLeft, pane->dropTargetBottom, pane->dropTargetRight,
                pane->dropMarkerRow, pane->dropMarkerColumn};
    }
    // Every pane shows the same.
    static Indicator shownOnEveryPane(SpreadObject* s) {
        const Indicator main = shown(s->view());
        s->view()->eachView([&](JEXSpreadViewBase* pane) { EXPECT_EQ(shown(pane), main); });
        return main;
    }
};

TEST_F(SpreadDragMove, TheIndicatorShowsWhereTheDropWouldLand) {
    const struct {
        const char* name;
        const char* range;  // null: a text drag
        int offsetX, offsetY;
        bool autoInsert;
        Qt::KeyboardModifiers mods;
        int row, column;
        bool upper;
        Indicator expected;
    } cases[] = {
        {"a block", "s.range(2, 1, 3, 2)", 0, 0, false, Qt::NoModifier, 6, 0, true, {6, 0, 7, 1, -1, -1}},
        {"a block grabbed on its second row", "s.range(2, 1, 3, 2)", 0, 1, false, Qt::NoModifier, 6, 1, true,
         {5, 1, 6, 2, -1, -1}},
        {"a block past the sheet's end", "s.range(2, 1, 3, 2)", 0, 0, false, Qt::NoModifier, 11, 2, true,
         {11, 2, 11, 2, -1, -1}},
        {"rows", "s.rows(3, 4)", 0, 0, false, Qt::NoModifier, 7, 1, false, {7, 0, 8, 2, -1, -1}},
        {"rows with Shift, upper half", "s.rows(3, 4)", 0, 0, false, Qt::ShiftModifier, 7, 1, true,
         {-1, -1, -1, -1, 7, -1}},
        {"rows with Shift, lower half", "s.rows(3, 4)", 0, 0, false, Qt::ShiftModifier, 7, 1, false,
         {-1, -1, -1, -1, 8, -1}},
        {"a column inserting by itself", "s.columns(1, 1)", 0, 0, true, Qt::NoModifier, 4, 2, true,
         {-1, -1, -1, -1, -1, 2}},
        {"text", nullptr, 0, 0, false, Qt::NoModifier, 5, 1, true, {5, 1, 5, 1, -1, -1}},
        {"a forged map", "5", 0, 1, true, Qt::ShiftModifier, 5, 1, true, {5, 1, 5, 1, -1, -1}},
    };
    SpreadObject* s = open();
    run("s.lockRows = 1; s.lockColumns = 1;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData text;
        text.setText(QStringLiteral("t"));
        if (c.range)
            dragMap(c.range, "s", c.offsetX, c.offsetY, c.autoInsert);
        QPoint at = inCell(s, c.row, c.column, c.upper);
        if (c.column == 2 && c.autoInsert)
            at.setX(s->view()->columnViewportPosition(2) + 2);
        hover(s->view()->viewport(), c.range ? source().payload() : text, at, c.mods);
        EXPECT_EQ(shownOnEveryPane(s), c.expected);
        leave(s->view()->viewport());
        EXPECT_EQ(shownOnEveryPane(s), kNone);
    }
    // Off the cells nothing is shown; a drop clears what was.
    dragMap("s.range(2, 1, 3, 2)", "s");
    hover(s->view()->viewport(), source().payload(), inCell(s, 6, 1, true));
    ASSERT_NE(shownOnEveryPane(s), kNone);
    hover(s->view()->viewport(), source().payload(), QPoint(40, s->view()->viewport()->height() - 4));
    EXPECT_EQ(shownOnEveryPane(s), kNone);
    hover(s->view()->viewport(), source().payload(), inCell(s, 6, 1, true));
    drop(s, source().payload(), inCell(s, 6, 1, true), Qt::ControlModifier);
    EXPECT_EQ(shownOnEveryPane(s), kNone);
}

// Resting near the bottom edge scrolls one row per tick until the last row shows; the ticks then
// end by themselves. Leaving ends them at once.
TEST_F(SpreadDragMove, NearAnEdgeTheSheetScrollsToItsEndAndStops) {
    SpreadObject* s = open("maxRows = 200;");
    JEXSpreadView* view = s->view();
    QMimeData text;
    text.setText(QStringLiteral("t"));
    QScrollBar* rows = view->itemBar(Qt::Vertical);
    hover(view->viewport(), text, QPoint(60, view->viewport()->height() / 2));
    EXPECT_EQ(rows->value(), 0);
    EXPECT_FALSE(view->dragAutoScrolling());
    const QPoint nearBottom(60, view->viewport()->height() - 5);
    hover(view->viewport(), text, nearBottom);
    EXPECT_EQ(rows->value(), 1);
    ASSERT_TRUE(view->dragAutoScrolling());
    view->dragAutoScrollStep();
    EXPECT_EQ(rows->value(), 2);
    int ticks = 0;
    while (view->dragAutoScrolling() && ticks < 1000) {
        view->dragAutoScrollStep();
        ++ticks;
    }
    EXPECT_FALSE(view->dragAutoScrolling());
    EXPECT_LT(ticks, 200);
    const int last = view->rowViewportPosition(199);
    EXPECT_GE(last, 0);
    EXPECT_LE(last + view->rowHeight(199), view->viewport()->height());
    hover(view->viewport(), text, QPoint(60, 20));
    view->dragAutoScrollStep();
    hover(view->viewport(), text, QPoint(60, 10));
    ASSERT_TRUE(view->dragAutoScrolling());
    leave(view->viewport());
    EXPECT_FALSE(view->dragAutoScrolling());
}

// Two frozen rows over a sheet scrolled by five: a text dropped on the frozen band lands on the
// frozen row under the pointer, not on the scrolled row beneath the band.
TEST_F(SpreadDragMove, ADropOnAFrozenPaneTakesTheCellItShows) {
    SpreadObject* s = open("maxRows = 40; lockRows = 2;");
    JEXSpreadView* view = s->view();
    view->itemBar(Qt::Vertical)->setValue(5);
    JEXSpreadViewBase* band = view->pane(JEXSpreadView::TopPane);
    ASSERT_TRUE(band->isVisible());
    QMimeData text;
    text.setText(QStringLiteral("t"));
    const QRect a2 = band->visualRect(band->model()->index(1, 1));
    dropOn(band->viewport(), text, a2.center());
    EXPECT_EQ(lines, std::vector<std::string>{"dropped 2 2 2 2 2 false"});
    // Rows dragged over the band show their target from the frozen row.
    dragMap("s.rows(10, 10)", "s");
    hover(band->viewport(), source().payload(), a2.center());
    EXPECT_EQ(shownOnEveryPane(s), (Indicator{1, 0, 1, 2, -1, -1}));
    leave(band->viewport());
    EXPECT_EQ(shownOnEveryPane(s), kNone);
}

} // namespace
} // namespace jex::test
