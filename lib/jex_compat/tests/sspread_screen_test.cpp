// The spreadsheet control as a person sees it, on an X server of the test's own: a click at a
// cell's rectangle moves the active cell's frame there, onto a span's anchor for a cell the span
// covers, and the script receives the events of the click in their order.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include <algorithm>

namespace jex::test {
namespace {

class SpreadOnScreen : public SpreadOnScreenScript {};

TEST_F(SpreadOnScreen, AClickAtACellMovesTheActiveCellAndRaisesTheClicksEvents) {
    const QImage before = shownAsPainted(grid());
    ASSERT_FALSE(before.isNull());
    const SS_RECT first = rectOf(1, 1), target = rectOf(3, 4);
    EXPECT_TRUE(framed(before, first));
    EXPECT_FALSE(framed(before, target));
    const QPoint at((target.left + target.right) / 2, (target.top + target.bottom) / 2);
    QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(events(), (std::vector<std::string>{"\"Clicked\" 22 3 4", "\"LeaveCell\" 2040 1 1 3 4",
                                                  "\"LeaveRow\" 2041 1 1 0 0 4 1", "\"LButtonUp\" 49 3 4",
                                                  "\"AfterLeaveCell\" 2050 1 1 3 4", "\"AfterLeaveRow\" 2051 1 1 0 0 4 1"}));
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"3 4"});
    const QImage after = shownAsPainted(grid());
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(framed(after, target));
    EXPECT_FALSE(framed(after, first));
}

TEST_F(SpreadOnScreen, TheRightButtonAndDoubleClicksRaiseTheirEventsWithoutMovingTheActiveCell) {
    const SS_RECT r = rectOf(2, 3);
    const QPoint at(r.left + 5, r.top + 4);
    QTest::mouseClick(&grid(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(events(), (std::vector<std::string>{"\"RClicked\" 35 " + std::to_string(at.x()) + " " +
                                                      std::to_string(at.y()) + " 2 3",
                                                  "\"RButtonUp\" 48 2 3"}));
    QTest::mouseDClick(&grid(), Qt::RightButton, Qt::NoModifier, at);
    const std::vector<std::string> right = events();
    EXPECT_NE(std::find(right.begin(), right.end(), "\"RDoubleClicked\" 2042 2 3"), right.end());
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"1 1"});
    QTest::mouseDClick(&grid(), Qt::LeftButton, Qt::NoModifier, at);
    const std::vector<std::string> left = events();
    EXPECT_NE(std::find(left.begin(), left.end(), "\"DoubleClicked\" 36 2 3"), left.end());
}

TEST_F(SpreadOnScreen, AClickOnAHeaderLeavesTheActiveCell) {
    const SS_RECT header = rectOf(3, 0);
    QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((header.left + header.right) / 2, (header.top + header.bottom) / 2));
    EXPECT_EQ(events(), (std::vector<std::string>{"\"Clicked\" 22 3 0", "\"LButtonUp\" 49 3 0"}));
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"1 1"});
    EXPECT_TRUE(framed(shownAsPainted(grid()), rectOf(1, 1)));
}

TEST_F(SpreadOnScreen, TypingFillsTheActiveCellAndArrowKeysMoveTheFrame) {
    QWidget& frame = *sheet().spreadWidget();
    const SS_RECT first = rectOf(1, 1), right = rectOf(2, 1), below = rectOf(2, 2);
    const QImage before = shownAsPainted(grid());
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(ink(before, first), 0);
    QTest::keyClicks(&frame, "WWW");
    QTest::keyClick(&frame, Qt::Key_Right);
    const QImage typed = shownAsPainted(grid());
    ASSERT_FALSE(typed.isNull());
    EXPECT_GT(ink(typed, first), 20);
    EXPECT_TRUE(framed(typed, right));
    EXPECT_FALSE(framed(typed, first));
    QTest::keyClick(&frame, Qt::Key_Down);
    const QImage moved = shownAsPainted(grid());
    ASSERT_FALSE(moved.isNull());
    EXPECT_TRUE(framed(moved, below));
    EXPECT_FALSE(framed(moved, right));
    EXPECT_EQ(events(), (std::vector<std::string>{"\"BeforeEditMode\" 2023 1 1 0", "\"EditModeOn\" 2038 1 1",
                                                  "\"EditModeOff\" 2037 1 1 1", "\"Change\" 11 1 1",
                                                  "\"LeaveCell\" 2040 1 1 2 1", "\"AfterLeaveCell\" 2050 1 1 2 1",
                                                  "\"LeaveCell\" 2040 2 1 2 2", "\"LeaveRow\" 2041 1 1 1 1 2 1",
                                                  "\"AfterLeaveCell\" 2050 2 1 2 2",
                                                  "\"AfterLeaveRow\" 2051 1 1 1 1 2 1"}));
}

// A click on a covered cell of a span frames the span and types into its anchor, whose text the
// span shows; the arrow keys step over the span as one cell and back onto its anchor.
TEST_F(SpreadOnScreen, AClickIntoASpanTypesIntoItsAnchorAndArrowKeysStepOverIt) {
    ASSERT_TRUE(SSAddCellSpan(hwnd(), 2, 2, 2, 2));
    QWidget& frame = *sheet().spreadWidget();
    const SS_RECT anchor = rectOf(2, 2), covered = rectOf(3, 3), right = rectOf(4, 2), below = rectOf(2, 4);
    const SS_RECT span{anchor.left, anchor.top, covered.right, covered.bottom};
    QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((covered.left + covered.right) / 2, (covered.top + covered.bottom) / 2));
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"2 2"});
    QTest::keyClicks(&frame, "WWW");
    const QImage typing = shownAsPainted(grid());
    ASSERT_FALSE(typing.isNull());
    EXPECT_TRUE(framed(typing, span));
    EXPECT_GT(ink(typing, span), 20) << "the text being typed shows in the span";
    QTest::keyClick(&frame, Qt::Key_Right);
    const QImage typed = shownAsPainted(grid());
    ASSERT_FALSE(typed.isNull());
    EXPECT_GT(ink(typed, span), 20) << "the span shows its anchor's text";
    EXPECT_TRUE(framed(typed, right)) << "Right steps past the span";
    EXPECT_FALSE(framed(typed, span));
    QTest::keyClick(&frame, Qt::Key_Left);
    EXPECT_TRUE(framed(shownAsPainted(grid()), span));
    QTest::keyClick(&frame, Qt::Key_Down);
    const QImage down = shownAsPainted(grid());
    ASSERT_FALSE(down.isNull());
    EXPECT_TRUE(framed(down, below)) << "Down steps past the span";
    EXPECT_FALSE(framed(down, span));
    QTest::keyClick(&frame, Qt::Key_Up);
    EXPECT_TRUE(framed(shownAsPainted(grid()), span));
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 2; out.report(f.s.ActiveCol, f.s.ActiveRow, f.s.Text);\n"),
              std::vector<std::string>{"2 2 \"WWW\""});
}

TEST_F(SpreadOnScreen, WithReDrawOffTheScreenKeepsWhatItShowed) {
    const SS_RECT cell = rectOf(3, 3);
    ASSERT_FALSE(shownAsPainted(grid()).isNull());
    ASSERT_EQ(run("f.s.ReDraw = false; f.s.Col = 3; f.s.Row = 3; f.s.Text = \"WWW\";\n"), std::vector<std::string>{});
    grid().update();
    EXPECT_EQ(ink(onScreen(), cell), 0);
    ASSERT_EQ(run("f.s.ReDraw = true;\n"), std::vector<std::string>{});
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(ink(shown, cell), 20);
}

TEST_F(SpreadOnScreen, ScrollingShowsTheTopLeftCellRightAfterTheHeaders) {
    ASSERT_EQ(run("f.s.SetText(6, 25, \"WWWW\");\n"), std::vector<std::string>{});
    const SS_RECT corner = rectOf(1, 1);
    const QImage before = onScreen();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(ink(before, corner), 0);
    ASSERT_EQ(run("f.s.LeftCol = 6; f.s.TopRow = 25; out.report(f.s.LeftCol, f.s.TopRow);\n"),
              std::vector<std::string>{"6 25"});
    // The cell now drawn where (1, 1) was is (6, 25), with its text; (1, 1) lies off the window.
    const SS_RECT shown = rectOf(6, 25);
    EXPECT_EQ(std::make_pair(shown.left, shown.top), std::make_pair(corner.left, corner.top));
    EXPECT_LT(rectOf(1, 1).right, corner.left);
    const QImage after = onScreen();
    ASSERT_FALSE(after.isNull());
    EXPECT_GT(ink(after, shown), 20);
    // A click there reaches the scrolled cell.
    QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, QPoint(shown.left + 10, shown.top + 5));
    events();
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"6 25"});
}

TEST_F(SpreadOnScreen, AFrozenColumnKeepsItsTextWhileTheSheetScrolls) {
    ASSERT_EQ(run("f.s.SetText(1, 3, \"WWWW\"); f.s.SetText(2, 3, \"WWWW\"); f.s.ColsFrozen = 1; f.s.LeftCol = 8;\n"),
              std::vector<std::string>{});
    const SS_RECT frozen = rectOf(1, 3), next = rectOf(8, 3);
    EXPECT_EQ(next.left, frozen.right);
    const QImage shown = onScreen();
    ASSERT_FALSE(shown.isNull());
    // Column 1 still shows its text; column 2 scrolled away, so the cell beside it is empty.
    EXPECT_GT(ink(shown, frozen), 20);
    EXPECT_EQ(ink(shown, next), 0);
}

} // namespace
} // namespace jex::test
