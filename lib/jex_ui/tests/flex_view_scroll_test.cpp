// Scrolling the FlexView: the script methods and their checks, positions asked for before the
// first synchronisation, the wheel's three lines, the scroll bars' actions, the "Scrolled"
// event, horizontal positions and bringing the cursor column into view, and hits and paints
// that start at the new top row.

#include "ui_script_support.h"

#include <jex_ui/objects/flex_view_object.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace jex::test {
namespace {

using objects::ui::FlexGrid;
using objects::ui::FlexViewObject;

// Thirty rows of 20 pixels under a 20-pixel title band in a 200-pixel view; the columns are
// 680 pixels wide in all.
#define FLEX_SCROLL_GRID(rows)                                                                            \
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"                                                 \
    "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"                                           \
    "    function OnScrolled(e) { root.out.report(\"Scrolled\", e.horizontal, e.row, e.xpos); }\n"        \
    "    FlexRecord rec {\n"                                                                              \
    "      FlexHeader h { width = 40; }\n"                                                                \
    "      FlexLabel a { width = 200; } FlexLabel b { width = 200; } FlexLabel c { width = 240; }\n"       \
    "    }\n"                                                                                             \
    "  }\n"                                                                                               \
    "}\n" rows
const char* const kScrollGrid = FLEX_SCROLL_GRID("f.v.insertRow(30);\n");
const char* const kEmptyGrid = FLEX_SCROLL_GRID("");
#undef FLEX_SCROLL_GRID

class FlexViewScrolling : public UiScript {
protected:
    FlexViewObject& view() { return dynamic_cast<FlexViewObject&>(*object("f.v")); }
    FlexGrid& grid() { return view().grid(); }
    std::vector<std::string> wheel(int delta) {
        QWidget* port = view().view()->viewport();
        QWheelEvent event(QPointF(50, 50), QPointF(port->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        lines.clear();
        QApplication::sendEvent(port, &event);
        return lines;
    }
    std::vector<std::string> action(QScrollBar* bar, QAbstractSlider::SliderAction a) {
        lines.clear();
        bar->triggerAction(a);
        return lines;
    }
};

struct ScrollCase {
    const char* source;
    std::vector<std::string> lines;
};

class FlexScrollScripts : public FlexViewScrolling, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(FlexScrollScripts, Report) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FlexScrollScripts,
    ::testing::Values(
        ScrollCase{"f.v.setScrollPos(30);\n", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        ScrollCase{"f.v.setScrollPos(-1, 2);\n", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        ScrollCase{"f.v.setScrollPos(3, 1);\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScrollCase{"f.v.getScrollPos(1);\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScrollCase{"f.v.setScrollPos(12); out.report(f.v.getScrollPos(), f.v.getScrollPos(4));\n",
                   {"\"Scrolled\" false 12 0", "12 12"}},
        // Setting the same position again still tells.
        ScrollCase{"f.v.setScrollPos(0);\n", {"\"Scrolled\" false 0 0"}},
        // A row inserted since the last relayout is not laid out yet.
        ScrollCase{"f.v.insertRow(1); f.v.setScrollPos(30);\n", {"! JEX::Common::UI::FlexView-1:3 General_RowNotFound"}},
        ScrollCase{"f.v.setScrollPos(3, 1);\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}}));

TEST_F(FlexViewScrolling, PositionsAskedBeforeTheFirstSyncApplyAfterIt) {
    loginScript(context(), std::string(kScrollGrid) + "f.v.setScrollPos(3); out.report(f.v.getScrollPos());\n", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"0"});
    lines.clear();
    sync();
    EXPECT_EQ(lines, std::vector<std::string>{"\"Scrolled\" false 3 0"});
    EXPECT_EQ(grid().topRow, 3);
}

TEST_F(FlexViewScrolling, HorizontalPositionsStopAtTheBarsEnd) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    QScrollBar* bar = view().view()->horizontalScrollBar();
    EXPECT_EQ(view().view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // 680 pixels of columns in a view of 300 less its frame and the vertical bar.
    const int maximum = bar->maximum();
    EXPECT_GT(maximum, 380);
    EXPECT_LT(maximum, 400);
    const std::string at = std::to_string(maximum);
    EXPECT_EQ(run("f.v.setScrollPos(1000, 2); out.report(f.v.getScrollPos(2));\n"),
              (std::vector<std::string>{"\"Scrolled\" true 0 " + at, at}));
    EXPECT_EQ(bar->value(), maximum);
}

TEST_F(FlexViewScrolling, AWheelTurnScrollsThreeLinesWhateverItsSize) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    EXPECT_EQ(wheel(-120), (std::vector<std::string>{"\"Scrolled\" false 1 0", "\"Scrolled\" false 2 0",
                                                     "\"Scrolled\" false 3 0"}));
    wheel(-1);
    EXPECT_EQ(grid().topRow, 6);
    wheel(480);
    EXPECT_EQ(grid().topRow, 3);
    // At the first line nothing moves and nothing is told.
    wheel(120);
    EXPECT_EQ(wheel(120), std::vector<std::string>{});
    EXPECT_EQ(grid().topRow, 0);
}

TEST_F(FlexViewScrolling, GroupTitleLinesCountAsLines) {
    // Every row starts a tree group: a title line, then the data line.
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                  "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                  "    FlexRecord rec { FlexTreeHeader t { width = 40; } FlexLabel a { width = 80; } } } }\n"
                  "f.v.insertRow(20); for (var i = 0; i < 20; i++) f.v.getRow(i).t.value = i;\n"),
              std::vector<std::string>{});
    ASSERT_EQ(grid().slideLevelCount, 1);
    wheel(-120);
    EXPECT_EQ(grid().topRow, 1);
    EXPECT_EQ(grid().topRowLine, 1);
    wheel(120);
    EXPECT_EQ(grid().topRow, 0);
    EXPECT_EQ(grid().topRowLine, 0);
    // A folded group shows its title line only.
    grid().findMappedRow(0)->groupState[1] = 1;
    grid().calcTotalHeight();
    wheel(-120);
    EXPECT_EQ(grid().topRow, 2);
    EXPECT_EQ(grid().topRowLine, 0);
}

TEST_F(FlexViewScrolling, TheBarsActionsMoveByLinesAndPages) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    QScrollBar* bar = view().view()->verticalScrollBar();
    EXPECT_EQ(action(bar, QAbstractSlider::SliderSingleStepAdd), std::vector<std::string>{"\"Scrolled\" false 1 0"});
    EXPECT_EQ(bar->value(), bar->sliderPosition());
    const int one = bar->value();
    EXPECT_GT(one, 0);
    action(bar, QAbstractSlider::SliderPageStepAdd);
    const int paged = grid().topRow;
    EXPECT_GT(paged, 5);
    EXPECT_LT(paged, 11);
    action(bar, QAbstractSlider::SliderToMaximum);
    const int last = grid().topRow;
    EXPECT_GT(last, 20);
    // Below the last line there is nothing to scroll to.
    action(bar, QAbstractSlider::SliderToMaximum);
    grid().topRow = 29;
    grid().invalidateTopRowCache();
    EXPECT_EQ(action(bar, QAbstractSlider::SliderSingleStepAdd), std::vector<std::string>{});
    EXPECT_EQ(grid().topRow, 29);
    action(bar, QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(grid().topRow, 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FlexViewScrolling, TheCursorColumnComesIntoView) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    EXPECT_EQ(grid().scrollX, 0);
    // Column c (x 440 to 680) lies beyond the view: the position moves in steps of 16 until
    // its right edge shows.
    const std::vector<std::string> told = run("f.v.columnPosition = 2;\n");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "\"Scrolled\" true 0 " + std::to_string(grid().scrollX));
    const int right = int(view().view()->clientRect().width()) - 1;
    EXPECT_EQ(grid().scrollX % 16, 0);
    EXPECT_LE(680 - grid().scrollX, right);
    EXPECT_GT(680 - grid().scrollX, right - 16);
    // Column a starts right of the locked header column: back to the start.
    run("f.v.columnPosition = 0;\n");
    EXPECT_EQ(grid().scrollX, 0);
    // A column already in view moves nothing.
    EXPECT_EQ(run("f.v.columnPosition = 0;\n"), std::vector<std::string>{});
}

TEST_F(FlexViewScrolling, HitsAndPaintsStartAtTheScrolledTopRow) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    run("f.v.setScrollPos(10);\n");
    const QRect client = view().view()->clientRect();
    objects::ui::FlexCellPtr hit = grid().findPointCell(QPoint(60, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.mappedRow, 10);
    EXPECT_EQ(hit.activeRow, 10);
    // A row removed above the top (no sync yet) lowers the active index of the hit.
    loginScript(context(), "f.v.deleteRow(0);\n", lines);
    hit = grid().findPointCell(QPoint(60, 25), client);
    ASSERT_EQ(hit.kind, 1u);
    EXPECT_EQ(hit.mappedRow, 10);
    EXPECT_EQ(hit.activeRow, 9);
    // Scrolled again before the relayout: still counted from the first row.
    loginScript(context(), "f.v.setScrollPos(12);\n", lines);
    hit = grid().findPointCell(QPoint(60, 25), client);
    EXPECT_EQ(hit.mappedRow, 12);
    EXPECT_EQ(hit.activeRow, 11);
}

TEST_F(FlexViewScrolling, RowsWithoutHeightScrollWithoutDividingByTheirHeight) {
    ASSERT_EQ(run(kScrollGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.rec.height = 0; out.report(f.v.rec.height);\n"), std::vector<std::string>{"0"});
    ASSERT_EQ(grid().totalHeight, 0);
    EXPECT_EQ(run("f.v.setScrollPos(5); out.report(f.v.getScrollPos());\n"),
              (std::vector<std::string>{"\"Scrolled\" false 5 0", "5"}));
    EXPECT_EQ(view().view()->verticalScrollBar()->value(), 0);
    // Rows without height have no lines to step over.
    EXPECT_EQ(wheel(-120), std::vector<std::string>{});
    action(view().view()->verticalScrollBar(), QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid().topRow, 5);
}

TEST_F(FlexViewScrolling, AViewWithoutRowsHasNoPosition) {
    ASSERT_EQ(run(kEmptyGrid), std::vector<std::string>{});
    EXPECT_EQ(run("f.v.setScrollPos(0);\n"), std::vector<std::string>{"! JEX::Common::Core-1:1 General_InvalidValue"});
    EXPECT_EQ(wheel(-120), std::vector<std::string>{});
    EXPECT_EQ(view().view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
} // namespace jex::test
