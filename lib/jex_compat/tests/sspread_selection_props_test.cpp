// The spreadsheet control's selection, scrolling, editing and resizing properties.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

TEST_F(SpreadScript, SelectionCountAnswersByTheOperationMode) {
    const SS_SELBLOCK first{1, 1, 2, 2}, second{4, 4, 5, 6};
    ASSERT_TRUE(SSAddMultiSelBlocks(hwnd(), &first));
    ASSERT_TRUE(SSAddMultiSelBlocks(hwnd(), &second));
    // Without multiple blocks a selection is one.
    EXPECT_EQ(run("f.s.AllowMultiBlocks = false; out.report(f.s.SelectionCount);"
                  " f.s.AllowMultiBlocks = true; out.report(f.s.SelectionCount);\n"),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(run("f.s.OperationMode = 2; out.report(f.s.SelectionCount);\n"), std::vector<std::string>{"0"});
    // The row modes count rows.
    ASSERT_TRUE(SSDeSelectBlock(hwnd()));
    EXPECT_EQ(run("f.s.OperationMode = 3; out.report(f.s.SelectionCount); f.s.SelModeIndex = 4;"
                  " out.report(f.s.SelectionCount, f.s.SelModeIndex);\n"),
              (std::vector<std::string>{"0", "1 4"}));
    EXPECT_EQ(run("f.s.OperationMode = 4; f.s.Row = 7; f.s.SelModeSelected = true; f.s.Row = 9;"
                  " f.s.SelModeSelected = true; out.report(f.s.SelectionCount, f.s.SelModeSelected);"
                  " f.s.Row = 4; f.s.SelModeSelected = false; f.s.Row = 5; out.report(f.s.SelectionCount, f.s.SelModeSelected);\n"),
              (std::vector<std::string>{"3 true", "2 false"}));
}

TEST_F(SpreadScript, RowSelectionRefusalsWarnAndReadNull) {
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_TRUE(SSDeSelectBlock(hwnd()));
    EXPECT_EQ(run("out.report(f.s.SelModeIndex == null);\n"), std::vector<std::string>{"true"});
    // The row at its first -1 goes to the library as it is.
    EXPECT_NE(logOf("f.s.SelModeSelected = true;\n").find("SSSelModeSendMessage(w,8,1,-1)"), std::string::npos);
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              (std::vector<QString>{QStringLiteral("get s.SelModeIndex "), QStringLiteral("get s.SelModeSelected ( Row=-1)"),
                                    QStringLiteral("set s.SelModeSelected ( Row=-1)=true")}));
}

TEST_F(SpreadScript, SelStartAndSelLengthEachKeepTheOtherEnd) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"abcdefgh\"); f.s.EditMode = true; out.report(f.s.EditMode, f.s.SelStart, f.s.SelLength);\n"),
              std::vector<std::string>{"true 8 0"});
    ASSERT_TRUE(SSSetSel(hwnd(), 2, 6));
    EXPECT_EQ(run("f.s.SelStart = 4; out.report(f.s.SelStart, f.s.SelLength, f.s.SelText);\n"),
              std::vector<std::string>{"4 2 \"ef\""});
    EXPECT_EQ(run("f.s.SelLength = 3; out.report(f.s.SelStart, f.s.SelLength, f.s.SelText);"
                  " f.s.SelText = \"XY\"; out.report(f.s.SelStart, f.s.SelLength);\n"),
              (std::vector<std::string>{"4 3 \"efg\"", "6 0"}));
    EXPECT_EQ(run("f.s.EditMode = false; out.report(f.s.GetText(1, 1), f.s.SelStart, f.s.SelText == \"\");\n"),
              std::vector<std::string>{"\"abcdXYh\" 0 true"});
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("f.s.SelStart = 1; f.s.SelText = \"q\";\n"), std::vector<std::string>{});
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              (std::vector<QString>{QStringLiteral("set s.SelStart =1"), QStringLiteral("set s.SelText =q")}));
}

TEST_F(SpreadScript, LeftColAndTopRowScrollTheGrid) {
    base().show();
    EXPECT_NE(logOf("f.s.TopRow = 1;\n").find("SSShowCell(w,-1,1,0)"), std::string::npos);
    // A scroll that moves the top-left cell is reported with the cell it left.
    EXPECT_EQ(reportsOf([&] { run("f.s.LeftCol = 3;\n"); }),
              std::vector<std::string>{"\"TopLeftChange\" 2045 1 1 3 1"});
    EXPECT_EQ(reportsOf([&] { run("f.s.LeftCol = 3;\n"); }), std::vector<std::string>{});
    ASSERT_EQ(run("f.s.LeftCol = 5; f.s.TopRow = 20; out.report(f.s.LeftCol, f.s.TopRow);\n"),
              std::vector<std::string>{"5 20"});
    // The first cell past the headers is now (5, 20), and the cells before it lie off the window.
    SS_RECT header{}, shown{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 0, 0, &header));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 5, 20, &shown));
    EXPECT_EQ(shown.left, header.right);
    EXPECT_EQ(shown.top, header.bottom);
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetCellFromPixel(hwnd(), &col, &row, header.right + 1, header.bottom + 1));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(5, 20));
    EXPECT_EQ(SSGetVisible(hwnd(), 4, 20, 0), 0);
    EXPECT_EQ(SSGetVisible(hwnd(), 5, 20, 1), 1);
    // A line outside the sheet is refused with a warning and scrolls nothing.
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("f.s.LeftCol = 900; out.report(f.s.LeftCol);\n"), std::vector<std::string>{"5"});
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              std::vector<QString>{QStringLiteral("set s.LeftCol =900")});
}

TEST_F(SpreadScript, FrozenLinesStayBesideTheHeadersWhileTheOthersScroll) {
    base().show();
    ASSERT_EQ(run("f.s.ColsFrozen = 2; f.s.RowsFrozen = 1; f.s.LeftCol = 10; f.s.TopRow = 30; f.s.TopRow = 1;"
                  " out.report(f.s.LeftCol, f.s.TopRow);\n"),
              std::vector<std::string>{"10 30"});
    SS_RECT header{}, frozen{}, scrolled{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 0, 0, &header));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 2, 1, &frozen));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 10, 30, &scrolled));
    EXPECT_EQ(frozen.left, header.right + 64);
    EXPECT_EQ(frozen.top, header.bottom);
    EXPECT_EQ(scrolled.left, frozen.right);
    EXPECT_EQ(scrolled.top, frozen.bottom);
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetCellFromPixel(hwnd(), &col, &row, scrolled.left + 1, scrolled.top + 1));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(10, 30));
    ASSERT_TRUE(SSGetCellFromPixel(hwnd(), &col, &row, frozen.left + 1, frozen.top + 1));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 1));
    EXPECT_EQ(SSGetVisible(hwnd(), 1, 1, 1), 1);
    EXPECT_EQ(SSGetVisible(hwnd(), 5, 30, 0), 0);
    EXPECT_EQ(SSGetVisible(hwnd(), 10, 2, 0), 0);
    // Freezing more lines than the scroll had passed moves the top-left cell past them.
    ASSERT_EQ(run("f.s.ColsFrozen = 12; out.report(f.s.LeftCol);\n"), std::vector<std::string>{"13"});
}

TEST_F(SpreadScript, ShowCellPlacesTheCellWhereItsPositionSays) {
    base().show();
    // Position 8 is the lower right: the cell ends the part shown.
    ASSERT_EQ(run("f.s.ShowCell(30, 60, 8); out.report(f.s.LeftCol < 30, f.s.TopRow < 60);\n"),
              std::vector<std::string>{"true true"});
    EXPECT_EQ(SSGetVisible(hwnd(), 30, 60, 1), 1);
    EXPECT_EQ(SSGetVisible(hwnd(), 31, 60, 1), 0);
    EXPECT_EQ(SSGetVisible(hwnd(), 30, 61, 1), 0);
}

TEST_F(SpreadScript, UserResizeSettingsCheckTheirRanges) {
    expectErrors({{"f.s.UserResize = 4;", "jex-146"}, {"f.s.UserResizeCol = 3;", "jex-146"},
                  {"f.s.UserResizeRow = -1;", "jex-146"}});
    EXPECT_EQ(run("f.s.UserResize = 2; f.s.Col = 3; f.s.UserResizeCol = 2; f.s.Row = 4; f.s.UserResizeRow = 1;"
                  " out.report(f.s.UserResize, f.s.UserResizeCol, f.s.UserResizeRow);\n"),
              std::vector<std::string>{"2 2 1"});
    // Col at its first -1 asks about column -1, which the library answers with -1.
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_NE(logOf("f.s.Col = -1; var r = f.s.UserResizeCol;\n").find("SSGetUserResizeCol(w,-1)"),
              std::string::npos);
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              std::vector<QString>{QStringLiteral("get s.UserResizeCol ( Col=-1)")});
}

TEST_F(SpreadScript, TwoDigitYearsWarnWhenTheLibraryRefuses) {
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.TwoDigitYearMax = 2040; f.s.TwoDigitYearMax = 50; out.report(f.s.TwoDigitYearMax);\n"),
              std::vector<std::string>{"2040"});
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              std::vector<QString>{QStringLiteral("set s.TwoDigitYearMax =50")});
}

} // namespace
} // namespace jex::test
