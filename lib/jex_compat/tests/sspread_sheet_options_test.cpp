// The spreadsheet control's sheet-wide settings: numbered options, option pairs, ranged styles,
// the border, grid lines and frozen lines, and what they do once the window is gone.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

TEST_F(SpreadScript, NumberedOptionsReachTheLibraryByNumber) {
    const struct {
        const char* name;
        int option;
    } options[] = {{"Protect", 0},           {"RestrictRows", 1},      {"RestrictCols", 2},     {"ColHeadersShow", 3},
                   {"RowHeadersShow", 4},    {"EditModePermanent", 13}, {"ScrollBarExtMode", 15},
                   {"ScrollBarShowMax", 16}, {"ScrollBarMaxAlign", 17}, {"MoveActiveOnFocus", 20},
                   {"RetainSelBlock", 21},   {"EditModeReplace", 22},   {"NoBorder", 23},        {"NoBeep", 24},
                   {"ChangeMade", 30},       {"FormulaSync", 31}};
    for (const auto& o : options) {
        const std::string name = o.name;
        SSSetBool(hwnd(), std::int16_t(o.option), 0);
        EXPECT_EQ(logOf("f.s." + name + " = true;\n"),
                  "SSGetBool(w," + std::to_string(o.option) + ")\nSSSetBool(w," + std::to_string(o.option) + ",1)\n");
        EXPECT_EQ(run("out.report(f.s." + name + ");\n"), std::vector<std::string>{"true"}) << name;
    }
}

TEST_F(SpreadScript, OptionPairsAreBitsOfZeroToThree) {
    // The second option is written first.
    std::string log = logOf("f.s.ScrollBars = 2;\n");
    EXPECT_NE(log.find("SSSetBool(w,11,1)\nSSSetBool(w,10,0)\n"), std::string::npos) << log;
    EXPECT_EQ(SSGetBool(hwnd(), 10), 0);
    EXPECT_NE(SSGetBool(hwnd(), 11), 0);
    log = logOf("f.s.ScrollBarTrack = 2;\n");
    EXPECT_NE(log.find("SSSetBool(w,32,1)\nSSSetBool(w,33,0)\n"), std::string::npos) << log;
    EXPECT_EQ(run("out.report(f.s.ScrollBars, f.s.ScrollBarTrack); f.s.ScrollBars = 3; out.report(f.s.ScrollBars);\n"),
              (std::vector<std::string>{"2 2", "3"}));
}

TEST_F(SpreadScript, RangedSettingsRefuseValuesOutsideTheirRangeAndWriteNothing) {
    for (const char* write : {"ScrollBars = 4", "ScrollBars = -1", "ScrollBarTrack = 4", "ProcessDelete = 4",
                              "ProcessDelete = -1", "ActiveCellHighlightStyle = 2", "AppearanceStyle = 3",
                              "Appearance = 3", "AppearanceStyle = -1"}) {
        SSCallLogClear();
        const std::vector<std::string> out = run("f.s." + std::string(write) + ";\n");
        ASSERT_EQ(out.size(), 1u) << write;
        EXPECT_NE(out[0].find("jex-146"), std::string::npos) << out[0];
        EXPECT_EQ(spreadCallLog().find("SSSet"), std::string::npos) << write;
    }
    EXPECT_EQ(run("f.s.ProcessDelete = 3; f.s.ActiveCellHighlightStyle = 1; f.s.AppearanceStyle = 2;"
                  " out.report(f.s.ProcessDelete, f.s.ActiveCellHighlightStyle, f.s.AppearanceStyle);\n"),
              std::vector<std::string>{"3 1 2"});
}

TEST_F(SpreadScript, AppearanceWaitsWhileTheSheetHasNoBorder) {
    // A border before any appearance write is the flat one.
    EXPECT_EQ(logOf("f.s.Border = true;\n"), "SSGetAppearance(w)\nSSSetAppearance(w,0)\n");
    ASSERT_EQ(run("f.s.Border = false; f.s.Appearance = 2;\n"), std::vector<std::string>{});
    EXPECT_EQ(SSGetAppearance(hwnd()), 3);
    EXPECT_EQ(run("out.report(f.s.Appearance, f.s.Border); f.s.Border = true; out.report(f.s.Border);\n"),
              (std::vector<std::string>{"2 false", "true"}));
    EXPECT_EQ(SSGetAppearance(hwnd()), 2);
    EXPECT_EQ(logOf("f.s.Appearance = 1;\n"), "SSGetAppearance(w)\nSSSetAppearance(w,1)\n");
}

TEST_F(SpreadScript, BorderStyleIsTheBordersOtherName) {
    ASSERT_EQ(run("f.s.BorderStyle = false;\n"), std::vector<std::string>{});
    EXPECT_EQ(SSGetAppearance(hwnd()), 3);
    EXPECT_EQ(run("out.report(f.s.Border, f.s.BorderStyle); f.s.Border = true; out.report(f.s.BorderStyle);\n"),
              (std::vector<std::string>{"false false", "true"}));
}

TEST_F(SpreadScript, GridLineFlagsChangeOneBit) {
    ASSERT_TRUE(SSSetGridType(hwnd(), 3));
    ASSERT_EQ(run("f.s.GridShowVert = false; f.s.GridSolid = true;\n"), std::vector<std::string>{});
    EXPECT_EQ(SSGetGridType(hwnd()), 5);
    EXPECT_EQ(run("out.report(f.s.GridShowHoriz, f.s.GridShowVert, f.s.GridSolid);\n"),
              std::vector<std::string>{"true false true"});
}

TEST_F(SpreadScript, FreezingLaysTheSheetOutAgainAndWarnsOnARefusal) {
    ASSERT_TRUE(SSSetFreeze(hwnd(), 0, 1));
    std::string log = logOf("f.s.ColsFrozen = 2;\n");
    EXPECT_NE(log.find("SSSetFreeze(w,2,1)\nSSGetMaxCols(w)\nSSSetMaxCols(w,501)\nSSSetMaxCols(w,500)\n"),
              std::string::npos)
        << log;
    log = logOf("f.s.RowsFrozen = 3;\n");
    EXPECT_NE(log.find("SSSetFreeze(w,2,3)\nSSGetMaxRows(w)\nSSSetMaxRows(w,501)\nSSSetMaxRows(w,500)\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(run("out.report(f.s.ColsFrozen, f.s.RowsFrozen, f.s.MaxCols);\n"), std::vector<std::string>{"2 3 500"});
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    log = logOf("f.s.ColsFrozen = 600;\n");
    EXPECT_EQ(log.find("SSSetMaxCols"), std::string::npos) << log;
    EXPECT_EQ(warnings.find(LogLevel::Warning, LogType::ClsLib, QString()),
              std::vector<QString>{QStringLiteral("set s.ColsFrozen ( Col=600 Row=3)=600")});
}

TEST_F(SpreadScript, WithItsWindowGoneSheetSettingsAnswerWithAnError) {
    delete sheet().spreadWidget();
    // An assignment reads the property first.
    expectErrors({{"out.report(f.s.AutoCalc);", "get s.AutoCalc"},
                  {"f.s.Protect = true;", "get s.Protect"},
                  {"out.report(f.s.ScrollBars);", "get s.ScrollBars"},
                  {"f.s.ScrollBars = 1;", "get s.ScrollBars"},
                  {"out.report(f.s.Border);", "get s.Border"},
                  {"f.s.GridSolid = true;", "get s.GridSolid"},
                  {"f.s.ColsFrozen = 1;", "get s.ColsFrozen"}});
    // A writer without its own reader check raises the write error.
    expectErrors({{"f.s.AppearanceStyle = 1;", "set s.AppearanceStyle =1"}});
}

} // namespace
} // namespace jex::test
