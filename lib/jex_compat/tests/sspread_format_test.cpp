// The spreadsheet control's cell colours and fonts: what reaches the library, what reads back,
// and the refusals that are warnings.

#include "sspread_support.h"

#include <jex_compat/globals.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace jex::test {
namespace {

SS_FONT fontAt(SS_HWND w, std::int32_t col, std::int32_t row) {
    SS_FONT font{};
    EXPECT_TRUE(SSGetFont(w, col, row, &font));
    return font;
}

TEST_F(SpreadScript, FontPropertiesChangeTheCellsFontAndReadBack) {
    ASSERT_EQ(run("f.s.Col = 2; f.s.Row = 3; f.s.FontSize = 9; f.s.FontFace = 5;\n"), std::vector<std::string>{});
    const SS_FONT font = fontAt(hwnd(), 2, 3);
    EXPECT_EQ(font.height, 12);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(int(font.underline), 1);
    EXPECT_EQ(int(font.italic), 0);
    EXPECT_EQ(int(font.strikeOut), 0);
    // The other cells keep the sheet's font.
    EXPECT_EQ(fontAt(hwnd(), 2, 4).height, 13);
    EXPECT_EQ(fontAt(hwnd(), 2, 4).weight, 0);
    EXPECT_EQ(run("out.report(f.s.FontFace, f.s.FontSize, f.s.FontBold, f.s.FontUnderline, f.s.FontItalic);\n"
                  "f.s.FontFace = 26; out.report(f.s.FontFace, f.s.FontStrikethru, f.s.FontItalic, f.s.FontBold);\n"
                  "f.s.FontBold = true; f.s.FontItalic = false; f.s.FontStrikethru = false; f.s.FontUnderline = true;"
                  " out.report(f.s.FontFace);\n"),
              (std::vector<std::string>{"5 9 true true false", "18 true true false", "5"}));
}

TEST_F(SpreadScript, FaceNamesLongerThanTheRecordChangeNothing) {
    const std::string name31(31, 'F');
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.FontName = \"" + name31 + "\";\n"), std::vector<std::string>{});
    EXPECT_EQ(QString::fromUtf16(fontAt(hwnd(), 1, 1).face).toStdString(), name31);
    for (const char* property : {"FontName", "FontKind"}) {
        ASSERT_EQ(run("f.s." + std::string(property) + " = \"" + std::string(32, 'G') + "\";\n"),
                  std::vector<std::string>{});
        EXPECT_EQ(QString::fromUtf16(fontAt(hwnd(), 1, 1).face).toStdString(), name31) << property;
    }
    EXPECT_EQ(run("f.s.FontKind = \"Mono Face\"; out.report(f.s.FontName, f.s.FontKind);\n"),
              std::vector<std::string>{"\"Mono Face\" \"Mono Face\""});
}

TEST_F(SpreadScript, FontKindNumbersSelectTheFontTable) {
    // A fresh sheet's face is the first entry of the table.
    EXPECT_EQ(run("f.s.Col = 4; f.s.Row = 4; out.report(f.s.FontKind); f.s.FontKind = \"1\"; out.report(f.s.FontKind);\n"),
              (std::vector<std::string>{"\"0\"", "\"1\""}));
    SS_FONT font = fontAt(hwnd(), 4, 4);
    EXPECT_EQ(QString::fromUtf16(font.face), objects::compatible::fontTableName(context(), 1, false).q_str());
    EXPECT_EQ(int(font.charSet), 1);
    // An entry without a face keeps the face.
    ASSERT_TRUE(objects::compatible::fontTableName(context(), 2, false).empty());
    EXPECT_EQ(run("f.s.FontKind = 2; out.report(f.s.FontKind); f.s.FontKind = 0; out.report(f.s.FontKind);\n"),
              (std::vector<std::string>{"\"1\"", "\"0\""}));
    font = fontAt(hwnd(), 4, 4);
    EXPECT_EQ(QString::fromUtf16(font.face), objects::compatible::fontTableName(context(), 0, false).q_str());
}

TEST_F(SpreadScript, BlockFontsGoToTheBlockAsStored) {
    const std::string log = logOf("f.s.BlockMode = true; f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 3; f.s.Row2 = 4;"
                                  " f.s.FontSize = 12;\n");
    EXPECT_NE(log.find("SSSetFontRange(w,1,1,3,4,16,1)"), std::string::npos) << log;
    EXPECT_EQ(fontAt(hwnd(), 3, 4).height, 16);
    EXPECT_EQ(fontAt(hwnd(), 1, 1).height, 16);
    EXPECT_EQ(fontAt(hwnd(), 4, 4).height, 13);
}

TEST_F(SpreadScript, RefusedFontsAndColoursWarnNamingTheCell) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.Col = 900; f.s.Row = 2; out.report(f.s.FontSize, f.s.FontName, f.s.FontBold);"
                  " f.s.FontSize = 9; out.report(f.s.ForeColor == null); f.s.ForeColor = 3;\n"),
              (std::vector<std::string>{"0 \"\" false", "true"}));
    const std::vector<QString> warnings = log.find(LogLevel::Warning, LogType::ClsLib, QString());
    for (const char* text : {"get s.FontSize ( Col=900 Row=2)", "get s.FontName ( Col=900 Row=2)",
                             "set s.FontSize ( Col=900 Row=2)=9", "get s.ForeColor ( Col=900 Row=2)",
                             "set s.ForeColor ( Col=900 Row=2)=3"})
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), QString::fromLatin1(text)), warnings.end()) << text;
}

TEST_F(SpreadScript, CellColoursWriteOneColourAndLeaveTheOther) {
    // 0 is the library's default colour; 0x8000FFFF leaves a colour as it is.
    const std::string log = logOf("f.s.Col = 2; f.s.Row = 3; f.s.BackColor = 0; f.s.ForeColor = \"#102030\";\n");
    EXPECT_NE(log.find("SSSetColor(w,2,3,2147483659,2147549183)"), std::string::npos) << log;
    EXPECT_NE(log.find("SSSetColor(w,2,3,2147549183,3153936)"), std::string::npos) << log;
    EXPECT_EQ(run("out.report(f.s.BackColor, f.s.FgColor);\n"), std::vector<std::string>{"0 \"#102030\""});
    ASSERT_EQ(run("f.s.BgColor = \"#0000FF\";\n"), std::vector<std::string>{});
    SS_COLORREF back = 0, fore = 0;
    ASSERT_TRUE(SSGetColor(hwnd(), 2, 3, &back, &fore));
    EXPECT_EQ(back, 0xFF0000u);
    EXPECT_EQ(fore, 0x302010u);
    const std::string block = logOf("f.s.BlockMode = true; f.s.Col2 = 4; f.s.Row2 = 5; f.s.ForeColor = 0;\n");
    EXPECT_NE(block.find("SSSetColorRange(w,2,3,4,5,2147549183,2147483659)"), std::string::npos) << block;
    ASSERT_TRUE(SSGetColor(hwnd(), 4, 5, &back, &fore));
    EXPECT_EQ(fore, 0x8000000Bu);
    ASSERT_TRUE(SSGetColor(hwnd(), 2, 3, &back, &fore));
    EXPECT_EQ(back, 0xFF0000u);
}

TEST_F(SpreadScript, BackColorStyleTakesZeroToThree) {
    EXPECT_EQ(run("f.s.BackColorStyle = 3; out.report(f.s.BackColorStyle);\n"), std::vector<std::string>{"3"});
    for (const char* value : {"4", "-1"}) {
        SSCallLogClear();
        const std::vector<std::string> out = run("f.s.BackColorStyle = " + std::string(value) + ";\n");
        ASSERT_EQ(out.size(), 1u) << value;
        EXPECT_NE(out[0].find("jex-146"), std::string::npos) << out[0];
        EXPECT_EQ(spreadCallLog().find("SSSetBackColorStyle"), std::string::npos);
    }
    EXPECT_EQ(run("out.report(f.s.BackColorStyle);\n"), std::vector<std::string>{"3"});
}

TEST_F(SpreadScript, TagsAndColumnIdsReadBackAndTagsIgnoreTheBlock) {
    const std::string log = logOf("f.s.BlockMode = true; f.s.Col = 2; f.s.Row = 3; f.s.Col2 = 5; f.s.Row2 = 6;"
                                  " f.s.CellTag = \"tag\"; f.s.ColID = \"id\";\n");
    EXPECT_NE(log.find("SSSetCellTag(w,2,3,\"tag\")"), std::string::npos) << log;
    EXPECT_NE(log.find("SSSetColID(w,2,\"id\")"), std::string::npos) << log;
    EXPECT_EQ(run("out.report(f.s.CellTag, f.s.ColID, f.s.GetColFromID(\"id\")); f.s.Col = 5;"
                  " out.report(f.s.CellTag == \"\", f.s.ColID == \"\");\n"),
              (std::vector<std::string>{"\"tag\" \"id\" 2", "true true"}));
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("f.s.Col = 900; f.s.ColID = \"x\"; f.s.CellTag = \"y\";\n"), std::vector<std::string>{});
    const std::vector<QString> lines = warnings.find(LogLevel::Warning, LogType::ClsLib, QString());
    for (const char* text : {"set s.ColID ( Col=900)=x", "set s.CellTag ( Col=900 Row=3)=y"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), QString::fromLatin1(text)), lines.end()) << text;
}

TEST_F(SpreadScript, ALockedBlockIsRepaintedFromItsFirstToItsLastCell) {
    SS_RECT first{}, last{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 1, 1, &first));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 3, 4, &last));
    const std::string log = logOf("f.s.BlockMode = true; f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 3; f.s.Row2 = 4;"
                                  " f.s.Lock = true;\n");
    const std::string repaint = "SSInvalidateRect(w," + std::to_string(first.left) + "," + std::to_string(first.top) +
                                "," + std::to_string(last.right + 1) + "," + std::to_string(last.bottom + 1) + ",0)";
    EXPECT_NE(log.find("SSSetLockRange(w,1,1,3,4,1)\nSSGetCellRect(w,1,1)\nSSGetCellRect(w,3,4)\n" + repaint),
              std::string::npos)
        << log;
    EXPECT_EQ(SSGetLock(hwnd(), 3, 4), 1);
    EXPECT_EQ(SSGetLock(hwnd(), 4, 4), 0);
    EXPECT_EQ(run("f.s.BlockMode = false; f.s.Col = 2; f.s.Row = 2; out.report(f.s.Lock); f.s.Lock = false;"
                  " out.report(f.s.Lock);\n"),
              (std::vector<std::string>{"true", "false"}));
}

TEST_F(SpreadScript, ShowingTheFirstScrollingLineLaysTheSheetOutAgain) {
    SSSetBool(hwnd(), 3, 1);
    // With the header showing and nothing frozen the first scrolling column is column 1.
    ASSERT_EQ(run("f.s.Col = 1; f.s.ColHidden = true; f.s.Col = 2; f.s.ColHidden = true;"
                  " out.report(f.s.ColHidden);\n"),
              std::vector<std::string>{"true"});
    std::string log = logOf("f.s.Col = 2; f.s.ColHidden = false;\n");
    EXPECT_EQ(log.find("SSSetMaxCols"), std::string::npos) << log;
    log = logOf("f.s.Col = 1; f.s.ColHidden = false;\n");
    EXPECT_NE(log.find("SSShowCol(w,1,1)\nSSGetMaxCols(w)\nSSSetMaxCols(w,501)\nSSSetMaxCols(w,500)\n"), std::string::npos)
        << log;
    EXPECT_EQ(SSIsColHidden(hwnd(), 1), 0);
    ASSERT_EQ(run("f.s.Row = 4; f.s.RowHidden = true;\n"), std::vector<std::string>{});
    EXPECT_NE(SSIsRowHidden(hwnd(), 4), 0);
}

TEST_F(SpreadScript, MergesTakeZeroToTwoAndLockColoursChangeOneOfTheTwo) {
    EXPECT_EQ(logOf("f.s.Col = 3; f.s.Row = 4; f.s.ColMerge = 2; f.s.RowMerge = 1;\n"),
              "SSGetColMerge(w,3)\nSSSetColMerge(w,3,2)\nSSGetRowMerge(w,4)\nSSSetRowMerge(w,4,1)\n");
    for (const char* write : {"f.s.ColMerge = 3;", "f.s.RowMerge = -1;"}) {
        SSCallLogClear();
        const std::vector<std::string> out = run(std::string(write) + "\n");
        ASSERT_EQ(out.size(), 1u) << write;
        EXPECT_NE(out[0].find("jex-146"), std::string::npos) << out[0];
        EXPECT_EQ(spreadCallLog().find("Set"), std::string::npos) << write;
    }
    EXPECT_EQ(run("out.report(f.s.ColMerge, f.s.RowMerge); f.s.LockBackColor = \"#010203\";"
                  " out.report(f.s.LockBackColor, f.s.LockForeColor); f.s.LockBackColor = 0;"
                  " out.report(f.s.LockBackColor);\n"),
              (std::vector<std::string>{"2 1", "\"#010203\" 0", "0"}));
    SS_COLORREF back = 0, fore = 0;
    ASSERT_TRUE(SSGetLockColor(hwnd(), &back, &fore));
    EXPECT_EQ(back, 0x8000000Bu);
    EXPECT_EQ(fore, 0x80000008u);
}

TEST_F(SpreadScript, TheLongestTextOfACellReadsInPixels) {
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 2; out.report(f.s.MaxTextCellWidth, f.s.MaxTextCellHeight);\n"),
              std::vector<std::string>{"0 0"});
    const std::vector<std::string> sizes =
        run("f.s.Text = \"a long text\"; out.report(f.s.MaxTextCellWidth > 20, f.s.MaxTextCellHeight > 5,"
            " f.s.MaxTextCellWidth == f.s.MaxTextColWidth(2).value);\n");
    EXPECT_EQ(sizes, std::vector<std::string>{"true true true"});
}

TEST_F(SpreadScript, NotesGoToTheCellOrTheBlockAndRefusalsWarnButForTheWholeSheet) {
    const std::string log = logOf("f.s.Col = 2; f.s.Row = 3; f.s.CellNote = \"n\"; f.s.BlockMode = true;"
                                  " f.s.Col2 = 4; f.s.Row2 = 5; f.s.CellNote = \"m\";\n");
    EXPECT_NE(log.find("SSSetCellNote(w,2,3,\"n\")"), std::string::npos) << log;
    EXPECT_NE(log.find("SSSetCellNoteRange(w,2,3,4,5,\"m\")"), std::string::npos) << log;
    EXPECT_EQ(run("f.s.BlockMode = false; f.s.Col = 4; f.s.Row = 5; out.report(f.s.CellNote);\n"),
              std::vector<std::string>{"\"m\""});
    // The header row has no notes: the library refuses.
    LogRecorder warnings(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("f.s.Col = -1; f.s.Row = 0; f.s.CellNote = \"x\"; f.s.Col = 2; f.s.CellNote = \"y\";\n"),
              std::vector<std::string>{});
    const std::vector<QString> lines = warnings.find(LogLevel::Warning, LogType::ClsLib, QString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("set s.CellNote ( Col=-1 Row=0)=x")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("set s.CellNote ( Col=2 Row=0)=y")), lines.end());
}

} // namespace
} // namespace jex::test
