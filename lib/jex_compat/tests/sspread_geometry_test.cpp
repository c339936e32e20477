// The spreadsheet control's pixel geometry and alternating row colours as the script sees them.

#include "sspread_support.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

TEST_F(SpreadScript, CellPositionsAndCellsUnderPointsComeFromTheGrid) {
    SS_RECT cell{};
    ASSERT_EQ(SSGetCellRect(hwnd(), 2, 3, &cell), 1);
    ASSERT_GT(cell.right, cell.left);
    EXPECT_EQ(run("var p = f.s.GetCellPos(2, 3); out.report(p.value, p.X.value, p.Y.value, p.Width.value, p.Height.value);\n"),
              std::vector<std::string>{"1 " + std::to_string(cell.left) + " " + std::to_string(cell.top) + " " +
                                       std::to_string(cell.right - cell.left) + " " +
                                       std::to_string(cell.bottom - cell.top)});
    EXPECT_EQ(run("var q = f.s.GetCellPos(600, 1); out.report(q.value, q.X.value, q.Y.value, q.Width.value, q.Height.value);\n"),
              std::vector<std::string>{"0 0 0 0 0"});
    const std::string inside = std::to_string(cell.left + 2) + ", " + std::to_string(cell.top + 2);
    const struct {
        std::string point;
        const char* cell;
    } points[] = {{inside, "2 3"}, {"2, 2", "0 0"}, {"-5, -5", "-1 -1"}};
    for (const auto& p : points)
        EXPECT_EQ(run("var c = f.s.GetCellFromScreenCoord(" + p.point + "); out.report(c.Col.value, c.Row.value);\n"),
                  std::vector<std::string>{p.cell})
            << p.point;
    // The cells' part of the window, its two scroll bars of 16 pixels aside.
    static_cast<QWidget*>(hwnd())->resize(123, 45);
    EXPECT_EQ(run("var a = f.s.GetClientArea(); out.report(a.Width.value, a.Height.value);\n"),
              std::vector<std::string>{"107 29"});
}

TEST_F(SpreadScript, AlternatingRowColoursGoAsColoursAndComeBackAsScriptColours) {
    SSCallLogClear();
    EXPECT_EQ(run("f.s.SetOddEvenRowColor(0, \"#123456\", 200, \"#0000FF\");\n"), std::vector<std::string>{});
    // 0 is neither a colour text nor a table index: the default goes; #123456 is 0x00563412.
    EXPECT_NE(spreadCallLog().find("SSSetOddEvenRowColor(w,2147483659,5649426,2147483659,16711680)"), std::string::npos)
        << spreadCallLog();
    EXPECT_EQ(run("var c = f.s.GetOddEvenRowColor(); out.report(c.BackOdd.value, c.ForeOdd.value, c.BackEven.value);\n"),
              std::vector<std::string>{"0 \"#123456\" 0"});
}

} // namespace
} // namespace jex::test
