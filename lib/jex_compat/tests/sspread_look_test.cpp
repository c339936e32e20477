// The spreadsheet control's sheet look: the library's enumerated settings with their ranges,
// the sheet's colours written beside their partners, scroll-bar sizes, starting numbers, the
// repaint of ReDraw, and the cursor kind and style properties.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace jex::test {
namespace {

TEST_F(SpreadScript, EnumeratedLookSettingsCheckTheirRangeBeforeWriting) {
    const struct {
        const char* name;
        int maximum;
        const char* call;
    } settings[] = {{"UseVisualStyles", 2, "SSSetUseVisualStyles"},     {"ScrollBarStyle", 3, "SSSetScrollBarStyle"},
                    {"ColHeadersAutoText", 2, "SSSetColHeaderDisplay"}, {"RowHeadersAutoText", 2, "SSSetRowHeaderDisplay"},
                    {"OperationMode", 5, "SSSetOperationMode"},         {"EditEnterAction", 8, "SSSetEditEnterAction"},
                    {"UserColAction", 3, "SSSetUserColAction"}};
    for (const auto& s : settings) {
        const std::string name = s.name, top = std::to_string(s.maximum);
        for (const std::string& bad : {std::to_string(s.maximum + 1), std::string("-1")}) {
            SSCallLogClear();
            const std::vector<std::string> out = run("f.s." + name + " = " + bad + ";\n");
            ASSERT_EQ(out.size(), 1u) << name << bad;
            EXPECT_NE(out[0].find("jex-146"), std::string::npos) << out[0];
            EXPECT_EQ(spreadCallLog().find(s.call), std::string::npos) << name;
        }
        const std::string log = logOf("f.s." + name + " = " + top + ";\n");
        EXPECT_NE(log.find(std::string(s.call) + "(w," + top + ")"), std::string::npos) << log;
        EXPECT_EQ(run("out.report(f.s." + name + ");\n"), std::vector<std::string>{top}) << name;
    }
    // Flags pass unchecked.
    EXPECT_NE(logOf("f.s.ButtonDrawMode = 3;\n").find("SSSetButtonDrawMode(w,3)"), std::string::npos);
    EXPECT_NE(logOf("f.s.SelectBlockOptions = 5; f.s.ClipboardOptions = 4;\n").find("SSSetClipboardOptions(w,4)"),
              std::string::npos);
    EXPECT_EQ(run("out.report(f.s.ButtonDrawMode, f.s.SelectBlockOptions, f.s.ClipboardOptions);\n"),
              std::vector<std::string>{"3 5 4"});
}

TEST_F(SpreadScript, HeaderLabelsFollowTheirDisplayAndStartingNumbers) {
    ASSERT_EQ(run("f.s.StartingColNumber = 3; f.s.StartingRowNumber = 10; f.s.RowHeadersAutoText = 2;"
                  " out.report(f.s.StartingColNumber, f.s.StartingRowNumber);\n"),
              std::vector<std::string>{"3 10"});
    // Each write keeps the other number as the library had it.
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetStartingNumbers(hwnd(), &col, &row));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 10);
    ASSERT_EQ(run("f.s.ColHeadersAutoText = 1;\n"), std::vector<std::string>{});
    EXPECT_EQ(SSGetColHeaderDisplay(hwnd()), 1);
    EXPECT_EQ(SSGetRowHeaderDisplay(hwnd()), 2);
}

TEST_F(SpreadScript, SheetColoursReadAsTextAndKeepTheirPartners) {
    // "0" is the default, which reads back as "0".
    ASSERT_EQ(run("f.s.SelBackColor = \"0\";\n"), std::vector<std::string>{});
    SS_COLORREF back = 0, fore = 0;
    ASSERT_TRUE(SSGetSelColor(hwnd(), &back, &fore));
    EXPECT_EQ(back, 0x8000000Bu);
    EXPECT_EQ(run("out.report(f.s.SelBackColor);\n"), std::vector<std::string>{"\"0\""});
    // Only the third of the four shadow colours changes.
    ASSERT_TRUE(SSSetShadowColor(hwnd(), 0x010101, 0x020202, 0x030303, 0x040404));
    ASSERT_EQ(run("f.s.ShadowDark = \"#123456\";\n"), std::vector<std::string>{});
    SS_COLORREF c[4] = {};
    ASSERT_TRUE(SSGetShadowColor(hwnd(), &c[0], &c[1], &c[2], &c[3]));
    EXPECT_EQ(c[0], 0x010101u);
    EXPECT_EQ(c[1], 0x020202u);
    EXPECT_EQ(c[2], 0x563412u);
    EXPECT_EQ(c[3], 0x040404u);
    ASSERT_EQ(run("f.s.ScrollBarHColor = \"#654321\"; f.s.GridColor = \"#112233\";\n"), std::vector<std::string>{});
    SS_COLORREF vertical = 0, horizontal = 0;
    ASSERT_TRUE(SSGetScrollBarColor(hwnd(), &vertical, &horizontal));
    EXPECT_EQ(vertical, 0x8000000Bu);
    EXPECT_EQ(horizontal, 0x214365u);
    EXPECT_EQ(SSGetGridColor(hwnd()), 0x332211u);
    EXPECT_EQ(run("out.report(f.s.ShadowDark, f.s.ScrollBarHColor, f.s.ScrollBarVColor, f.s.GridColor);\n"),
              std::vector<std::string>{"\"#123456\" \"#654321\" \"0\" \"#112233\""});
}

TEST_F(SpreadScript, ScrollBarSizesPassTheOtherAsZero) {
    EXPECT_NE(logOf("f.s.ScrollBarWidth = 20;\n").find("SSSetScrollBarSize(w,20,0)"), std::string::npos);
    EXPECT_NE(logOf("f.s.ScrollBarHeight = 12;\n").find("SSSetScrollBarSize(w,0,12)"), std::string::npos);
    EXPECT_EQ(run("out.report(f.s.ScrollBarWidth, f.s.ScrollBarHeight);\n"), std::vector<std::string>{"20 12"});
}

TEST_F(SpreadScript, ReDrawRepaintsOnceWhenTurnedOn) {
    const std::string off = logOf("f.s.ReDraw = false;\n");
    EXPECT_EQ(off.find("SSInvalidateRect"), std::string::npos) << off;
    const std::string on = logOf("f.s.ReDraw = true;\n");
    EXPECT_NE(on.find("SSSetBool(w,8,1)\nSSInvalidateRect(w,0)\n"), std::string::npos) << on;
}

TEST_F(SpreadScript, CursorTypeChoosesTheKindCursorStyleSets) {
    EXPECT_EQ(run("out.report(f.s.CursorType, f.s.CursorStyle);\n"), std::vector<std::string>{"0 1"});
    expectErrors({{"f.s.CursorType = 10;", "jex-146"}, {"f.s.CursorType = -1;", "jex-146"},
                  {"f.s.CursorStyle = 1;", "jex-146"}, {"f.s.CursorStyle = 5;", "jex-146"}});
    // Kind 3 (buttons) is the bit 8; style 2 the library's arrow -1.
    EXPECT_NE(logOf("f.s.CursorType = 3; f.s.CursorStyle = 2;\n").find("SSSetCursor(w,8,-1)"), std::string::npos);
    EXPECT_EQ(SSGetCursor(hwnd(), 8), -1);
    EXPECT_EQ(SSGetCursor(hwnd(), 1), 0);
    EXPECT_EQ(run("out.report(f.s.CursorType, f.s.CursorStyle); f.s.CursorStyle = 4; out.report(f.s.CursorStyle);\n"),
              (std::vector<std::string>{"3 2", "4"}));
}

TEST_F(SpreadScriptOwnTemp, CursorIconReachesTheWindowOnlyThroughCursorStyleZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.cur"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cursorFileOf(QColor(200, 30, 40)));
    file.close();
    const std::string log = logOf("f.s.CursorIcon = \"" + path.toStdString() + "\";\n");
    EXPECT_EQ(log.find("SSSetCursor"), std::string::npos) << log;
    EXPECT_EQ(leftFiles(), 0u);
    EXPECT_EQ(run("out.report(f.s.CursorIcon == null); f.s.CursorStyle = 0; out.report(f.s.CursorStyle);\n"),
              (std::vector<std::string>{"true", "0"}));
    const std::intptr_t icon = SSGetCursor(hwnd(), 1);
    EXPECT_GT(icon, 0);
    // Null forgets the icon: style 0 then passes no cursor.
    EXPECT_NE(logOf("f.s.CursorIcon = null; f.s.CursorStyle = 0;\n").find("SSSetCursor(w,1,0)"), std::string::npos);
    EXPECT_EQ(SSGetCursor(hwnd(), 1), 0);
}

TEST_F(SpreadScript, WithItsWindowGoneLookAndSelectionSettingsAnswerWithAnError) {
    delete sheet().spreadWidget();
    // An assignment reads the property first.
    expectErrors({{"out.report(f.s.UseVisualStyles);", "get s.UseVisualStyles"},
                  {"out.report(f.s.GridColor);", "get s.GridColor"},
                  {"f.s.ShadowDark = \"#123456\";", "get s.ShadowDark"},
                  {"out.report(f.s.CursorStyle);", "get s.CursorStyle"},
                  {"out.report(f.s.LeftCol);", "get s.LeftCol"},
                  {"out.report(f.s.SelectionCount);", "get s.SelectionCount"},
                  {"f.s.SelText = \"x\";", "get s.SelText"},
                  {"out.report(f.s.StartingRowNumber);", "get s.StartingRowNumber"}});
    // Writers without a reader of the library first raise the write error.
    expectErrors({{"f.s.CursorIcon = null;", "set s.CursorIcon"}, {"f.s.ReDraw = true;", "get s.ReDraw"}});
}

} // namespace
} // namespace jex::test
