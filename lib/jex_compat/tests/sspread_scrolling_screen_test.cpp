// The spreadsheet control scrolled as a person scrolls it, on an X server of the test's own: its
// scroll bars show as ScrollBars says, the view follows the active cell that the arrow, paging
// and end keys move, the wheel, the scroll bar's arrow and a drag past the edge scroll it, and
// TopRow and IsVisible tell what the screen shows.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace jex::test {
namespace {

class SpreadScrollingOnScreen : public SpreadOnScreenScript {
protected:
    std::int32_t topRow() { return std::stoi(run("out.report(f.s.TopRow);\n").at(0)); }
    // How many pixels of the strip along the window's right edge are neither the sheet's white
    // nor its grid lines' gray: a scroll bar's.
    static int barPixels(const QImage& shown, int width) {
        int count = 0;
        for (int y = 30; y < shown.height() - 30; ++y)
            for (int x = shown.width() - width; x < shown.width(); ++x) {
                const QRgb c = shown.pixel(x, y);
                count += c != qRgb(0xFF, 0xFF, 0xFF) && c != qRgb(0xC0, 0xC0, 0xC0) ? 1 : 0;
            }
        return count;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&frame(), Qt::Key(key), modifiers); }
};

TEST_F(SpreadScrollingOnScreen, TheScrollBarsShowAsScrollBarsSays) {
    EXPECT_EQ(run("out.report(f.s.ScrollBars, f.s.IsVerticalScrollBarVisible(), f.s.IsHorizontalScrollBarVisible());\n"),
              std::vector<std::string>{"3 true true"});
    const QImage both = shownAsPainted(grid());
    ASSERT_FALSE(both.isNull());
    EXPECT_GT(barPixels(both, 16), 16 * 200);
    EXPECT_EQ(cells().right, grid().width() - 16);
    EXPECT_EQ(cells().bottom, grid().height() - 16);
    ASSERT_EQ(run("f.s.ScrollBars = 0; out.report(f.s.IsVerticalScrollBarVisible(), f.s.IsHorizontalScrollBarVisible());\n"),
              std::vector<std::string>{"false false"});
    const QImage none = shownAsPainted(grid());
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(barPixels(none, 16), 0) << "the cells reach the window's edge";
    EXPECT_EQ(cells().right, grid().width());
    ASSERT_EQ(run("f.s.ScrollBars = 2; out.report(f.s.IsVerticalScrollBarVisible(), f.s.IsHorizontalScrollBarVisible());\n"),
              std::vector<std::string>{"true false"});
    EXPECT_GT(barPixels(shownAsPainted(grid()), 16), 16 * 200);
    // A press on the bar's lower arrow scrolls a row.
    const QScrollBar* bar = nullptr;
    for (const QScrollBar* b : grid().findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(const_cast<QScrollBar*>(bar), Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar->width() / 2, bar->height() - bar->width() / 2));
    EXPECT_EQ(topRow(), 2);
    EXPECT_EQ(events(), std::vector<std::string>{"\"TopLeftChange\" 2045 1 1 1 2"});
}

TEST_F(SpreadScrollingOnScreen, ABarDeclaredWithTheSheetShows) {
    ASSERT_EQ(run("JEX::Common::UI::Form g { x = 420; y = 0; width = 300; height = 200;\n"
                  "  T::Sheet t { x = 0; y = 0; width = 300; height = 200; ScrollBars = 1; } }\n"
                  "g.visible = true; out.report(g.t.IsVerticalScrollBarVisible(), g.t.IsHorizontalScrollBarVisible());\n"),
              std::vector<std::string>{"false true"});
}

TEST_F(SpreadScrollingOnScreen, TheViewFollowsTheActiveCellTheKeysMove) {
    ASSERT_EQ(run("f.s.SetText(3, 200, \"WWW\");\n"), std::vector<std::string>{});
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(run("out.report(f.s.ActiveRow, f.s.TopRow > 1, f.s.IsVisible(1, 21, false), f.s.IsVisible(1, 1, true));\n"),
              std::vector<std::string>{"21 true true false"});
    const SS_RECT active = rectOf(1, 21);
    EXPECT_LE(active.bottom, cells().bottom);
    const QImage down = shownAsPainted(grid());
    ASSERT_FALSE(down.isNull());
    EXPECT_TRUE(framed(down, active)) << "the active cell's frame stays on the screen";
    const std::vector<std::string> moved = events();
    EXPECT_NE(std::find_if(moved.begin(), moved.end(), [](const std::string& e) { return e.find("TopLeftChange") != std::string::npos; }),
              moved.end());
    // A page down moves the active cell and the view by the rows shown whole.
    const std::int32_t top = topRow();
    key(Qt::Key_PageDown);
    const std::vector<std::string> paged = run("out.report(f.s.ActiveRow - 21, f.s.TopRow);\n");
    ASSERT_EQ(paged.size(), 1u);
    const int page = std::stoi(paged[0]);
    EXPECT_GT(page, 5);
    EXPECT_EQ(paged[0], std::to_string(page) + " " + std::to_string(top + page));
    // Ctrl+End goes to the data's last cell, shown; Ctrl+Home back to the first.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow, f.s.IsVisible(3, 200, false));\n"),
              std::vector<std::string>{"3 200 true"});
    const QImage end = shownAsPainted(grid());
    ASSERT_FALSE(end.isNull());
    EXPECT_TRUE(framed(end, rectOf(3, 200)));
    EXPECT_GT(ink(end, rectOf(3, 200)), 20);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow, f.s.TopRow, f.s.LeftCol);\n"),
              std::vector<std::string>{"1 1 1 1"});
    EXPECT_TRUE(framed(shownAsPainted(grid()), rectOf(1, 1)));
}

TEST_F(SpreadScrollingOnScreen, TheWheelScrollsThreeRowsANotch) {
    ASSERT_EQ(run("f.s.SetText(1, 4, \"WWW\");\n"), std::vector<std::string>{});
    const SS_RECT first = rectOf(1, 1);
    const QPoint at(first.left + 10, first.top + 5);
    QWheelEvent wheel(at, grid().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid(), &wheel);
    EXPECT_EQ(run("out.report(f.s.TopRow, f.s.IsVisible(1, 1, true));\n"), std::vector<std::string>{"4 false"});
    // Row 4 now shows where row 1 did, with its text.
    const SS_RECT shown = rectOf(1, 4);
    EXPECT_EQ(shown.top, first.top);
    EXPECT_GT(ink(shownAsPainted(grid()), shown), 20);
    QWheelEvent back(at, grid().mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid(), &back);
    EXPECT_EQ(topRow(), 1);
}

TEST_F(SpreadScrollingOnScreen, ADragPastTheBottomScrollsOnAndSelectsTheBlock) {
    const SS_RECT start = rectOf(2, 2);
    const QPoint from((start.left + start.right) / 2, (start.top + start.bottom) / 2);
    QTest::mousePress(&grid(), Qt::LeftButton, Qt::NoModifier, from);
    const QPoint below(from.x(), cells().bottom + 5);
    QMouseEvent move(QEvent::MouseMove, below, grid().mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid(), &move);
    // Held there, the sheet scrolls on by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() >= 6; }, 5000));
    QTest::mouseRelease(&grid(), Qt::LeftButton, Qt::NoModifier, below);
    const std::vector<std::string> block = run("out.report(f.s.SelBlockCol, f.s.SelBlockRow, f.s.SelBlockCol2,"
                                               " f.s.SelBlockRow2 > 15, f.s.ActiveCol, f.s.ActiveRow);\n");
    EXPECT_EQ(block, std::vector<std::string>{"2 2 2 true 2 2"});
    const std::vector<std::string> raised = events();
    EXPECT_NE(std::find_if(raised.begin(), raised.end(), [](const std::string& e) { return e.find("\"BlockSelected\" 2026 2 2 2") == 0; }),
              raised.end());
    // The scrolling stopped with the release.
    const std::int32_t top = topRow();
    QTest::qWait(200);
    EXPECT_EQ(topRow(), top);
}

TEST_F(SpreadScrollingOnScreen, ShowCellAndIsVisibleTellWhatTheScreenShows) {
    ASSERT_EQ(run("f.s.SetText(1, 100, \"WWW\"); f.s.ShowCell(1, 100, $PositionUpperLeft);\n"
                  "out.report(f.s.TopRow, f.s.IsVisible(1, 100, false), f.s.IsVisible(1, 1, true));\n"),
              std::vector<std::string>{"100 true false"});
    const SS_RECT shown = rectOf(1, 100);
    EXPECT_EQ(shown.top, rectOf(0, 0).bottom);
    EXPECT_GT(ink(shownAsPainted(grid()), shown), 20);
    // A cell below the last row shown whole, behind the horizontal bar, is only partly shown.
    std::int32_t lastCol = 0, lastRow = 0;
    ASSERT_TRUE(SSGetBottomRightCell(hwnd(), &lastCol, &lastRow));
    EXPECT_LE(rectOf(1, lastRow).bottom, cells().bottom);
    EXPECT_GT(rectOf(1, lastRow + 1).bottom, cells().bottom);
    EXPECT_EQ(run("out.report(f.s.IsVisible(1, " + std::to_string(lastRow + 1) + ", false));\n"),
              std::vector<std::string>{"false"});
}

} // namespace
} // namespace jex::test
