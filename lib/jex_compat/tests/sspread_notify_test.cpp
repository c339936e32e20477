// The spreadsheet control's notifications of the grid beyond cell moves: the command codes and
// their events, the repaints of header strips, header cells and rows, the cell-tag index with
// its shifts, and the row-mode correction after deleting rows.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class SpreadNotify : public SpreadScript {
protected:
    void command(std::uint32_t code) { SSSendMessage(hwnd(), SS_WM_COMMAND, std::uint64_t(code) << 16, 0); }
    // The invalidations of the call log, one per line.
    static std::vector<std::string> invalidations(const std::string& log) {
        std::vector<std::string> found;
        for (std::size_t at = log.find("SSInvalidateRect"); at != std::string::npos; at = log.find("SSInvalidateRect", at + 1))
            found.push_back(log.substr(at, log.find('\n', at) - at));
        return found;
    }
    void look(std::int16_t appearance, std::int16_t back) {
        ASSERT_TRUE(SSSetAppearanceStyle(hwnd(), appearance));
        ASSERT_TRUE(SSSetBackColorStyle(hwnd(), back));
    }
};

TEST_F(SpreadNotify, CommandCodesRaiseTheirEventsWithTheActiveCell) {
    ASSERT_TRUE(SSSetActiveCell(hwnd(), 3, 4));
    events();
    const struct {
        std::uint32_t code;
        std::vector<std::string> reports;
    } cases[] = {
        {53, {"\"EditError\" 2036 3 4 5"}},
        {68, {"\"EditError\" 2036 3 4 9"}},
        {54, {"\"BlockSelected\" 2026 3 4 3 4"}},
        {55, {"\"SelChange\" 2044 3 4 3 4 3 4"}},
        {56, {"\"UserFormulaEntered\" 2046 3 4"}},
        {59, {"\"ButtonClicked\" 2027 3 4 1"}},
        {60, {"\"ButtonClicked\" 2027 3 4 0"}},
        {61, {"\"TopLeftChange\" 2045 1 1 1 1"}},
        {63, {"\"TopLeftChange\" 2045 1 1 1 1"}},
        {65, {}},
        {67, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportsOf([&] { command(c.code); }), c.reports) << c.code;
    // Without an active cell the codes that report it raise nothing.
    ASSERT_EQ(run("f.s.MaxRows = 0;\n"), std::vector<std::string>{});
    for (std::uint32_t code : {53u, 55u, 56u, 59u, 68u})
        EXPECT_EQ(reportsOf([&] { command(code); }), std::vector<std::string>{}) << code;
}

TEST_F(SpreadNotify, TheEnhancedTintedLookRepaintsOnlyTheHeadersConcerned) {
    static_cast<QWidget*>(hwnd())->resize(400, 300);
    // The cells' part of the window: the window less its scroll bars.
    SS_RECT corner{}, col3{}, client{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 0, 0, &corner));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 3, 0, &col3));
    ASSERT_TRUE(SSGetClientRect(hwnd(), &client));
    ASSERT_EQ(client.right, 400 - 16);
    ASSERT_EQ(client.bottom, 300 - 16);
    const std::string bands = "SSInvalidateRect(w,0," + std::to_string(corner.top) + "," + std::to_string(client.right + 1) + "," +
                              std::to_string(corner.bottom + 1) + ",0)";
    look(0, 0);
    SSCallLogClear();
    command(64);
    const std::int32_t column = 3;
    SSSendMessage(hwnd(), SS_MSG_COLHEADERSTRIP, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&column)));
    EXPECT_EQ(invalidations(spreadCallLog()), std::vector<std::string>{});
    look(2, 1);
    SSCallLogClear();
    command(64);
    SSSendMessage(hwnd(), SS_MSG_COLHEADERSTRIP, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&column)));
    EXPECT_EQ(invalidations(spreadCallLog()),
              (std::vector<std::string>{bands,
                                        "SSInvalidateRect(w,0,0," + std::to_string(corner.right + 1) + "," +
                                            std::to_string(client.bottom + 1) + ",0)",
                                        "SSInvalidateRect(w," + std::to_string(col3.left) + ",0," +
                                            std::to_string(col3.right + 1) + "," + std::to_string(client.bottom) + ",0)"}));
    // Leaving a cell repaints the header cells of the column and the row left.
    SS_RECT header1{}, row1{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 1, 0, &header1));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 0, 1, &row1));
    SSCallLogClear();
    ASSERT_TRUE(SSSetActiveCell(hwnd(), 2, 2));
    EXPECT_EQ(invalidations(spreadCallLog()),
              (std::vector<std::string>{"SSInvalidateRect(w," + std::to_string(header1.left) + ",0," +
                                            std::to_string(header1.right + 1) + "," + std::to_string(header1.bottom + 1) + ",0)",
                                        "SSInvalidateRect(w,0," + std::to_string(row1.top) + "," +
                                            std::to_string(row1.right + 1) + "," + std::to_string(row1.bottom + 1) + ",0)"}));
}

TEST_F(SpreadNotify, InRowModeEndingAnEditAndHidingALineRepaintWhatTheyChanged) {
    look(2, 1);
    ASSERT_TRUE(SSSetOperationMode(hwnd(), 2));
    SS_RECT header{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 0, 1, &header));
    SSCallLogClear();
    SSSetEditMode(hwnd(), 1);
    SSSetEditMode(hwnd(), 0);
    EXPECT_EQ(invalidations(spreadCallLog()),
              std::vector<std::string>{"SSInvalidateRect(w,0," + std::to_string(header.top) + "," +
                                       std::to_string(header.right + 1) + "," + std::to_string(header.bottom + 1) + ",0)"});
    // Row 2 resized to nothing with only hidden rows up to the active one: the whole window.
    ASSERT_TRUE(SSSetActiveCell(hwnd(), 1, 4));
    ASSERT_TRUE(SSSetRowHeight(hwnd(), 2, 0));
    ASSERT_TRUE(SSShowRow(hwnd(), 3, 0));
    const SS_NOTIFY resized{8, {2, 2}}, other{8, {1, 1}};
    SSCallLogClear();
    SSSendMessage(hwnd(), 1296, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&other)));
    EXPECT_EQ(invalidations(spreadCallLog()), std::vector<std::string>{});
    SSSendMessage(hwnd(), 1296, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&resized)));
    EXPECT_EQ(invalidations(spreadCallLog()), std::vector<std::string>{"SSInvalidateRect(w,0)"});
}

TEST_F(SpreadNotify, TheCellTagIndexFollowsTheGridAndTheLineMethods) {
    ASSERT_TRUE(SSSetCellTag(hwnd(), 2, 5, u"five"));
    ASSERT_TRUE(SSSetCellTag(hwnd(), 2, 4, u"four"));
    const std::string find = "var a = f.s.FindCellTag(\"five\"); var b = f.s.FindCellTag(\"four\");"
                             " out.report(a.Col.value, a.Row.value, b.Col.value, b.Row.value);\n";
    EXPECT_EQ(run(find), std::vector<std::string>{"2 5 2 4"});
    EXPECT_EQ(run("f.s.InsertRows(5, 2);\n" + find), std::vector<std::string>{"2 7 2 4"});
    EXPECT_EQ(run("f.s.InsertCols(1, 1); f.s.DeleteRows(1, 1);\n" + find), std::vector<std::string>{"3 6 3 3"});
    // A cell without a tag changes nothing; the same tag on another cell moves the entry there.
    const std::int32_t bare[2] = {9, 9};
    SSSendMessage(hwnd(), SS_MSG_CELLTAGSET, 0, std::int64_t(reinterpret_cast<std::intptr_t>(bare)));
    SSSendMessage(hwnd(), SS_MSG_CELLTAGREMOVED, 0, 0);
    EXPECT_EQ(run(find), std::vector<std::string>{"3 6 3 3"});
    ASSERT_TRUE(SSSetCellTag(hwnd(), 8, 8, u"five"));
    EXPECT_EQ(run(find), std::vector<std::string>{"8 8 3 3"});
    // A tag replaced leaves the index: its record has no members.
    ASSERT_TRUE(SSSetCellTag(hwnd(), 3, 3, u"three"));
    EXPECT_EQ(run("out.report(f.s.FindCellTag(\"four\").Row, f.s.FindCellTag(\"three\").Row.value);\n"),
              std::vector<std::string>{"null 3"});
}

TEST_F(SpreadNotify, InRowModeDeletingRowsMovesTheActiveCellOffHiddenRows) {
    const struct {
        std::int16_t mode;
        std::vector<std::int32_t> hidden;
        const char* active;
    } cases[] = {
        // The active row deleted, the hidden rows after it move up onto the active cell, which
        // walks past them to the first row shown.
        {2, {3, 4}, "1 4"},
        {2, {3, 4, 5}, "1 5"},
        {0, {3, 4}, "1 2"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("f.s.Reset(); f.s.MaxRows = 5; f.s.SetActiveCell(1, 2);\n"), std::vector<std::string>{});
        ASSERT_TRUE(SSSetOperationMode(hwnd(), c.mode));
        for (std::int32_t row : c.hidden)
            ASSERT_TRUE(SSShowRow(hwnd(), row, 0));
        EXPECT_EQ(run("f.s.DeleteRows(2, 1); out.report(f.s.ActiveCol, f.s.ActiveRow);\n"),
                  std::vector<std::string>{c.active})
            << c.mode << " " << c.hidden.size();
    }
}

} // namespace
} // namespace jex::test
