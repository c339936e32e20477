// The spreadsheet control as scripts use it: the stored position, cell addressing with its
// library calls, refusals as warnings, the first readers, the defaults of a fresh control, the
// shared helpers, errors, and the grid's notifications turned into events.

#include "sspread_support.h"

#include <jex_compat/exceptions/compat_errors.h>

#include "widgets/spread_library.h"

#include <QCoreApplication>
#include <functional>
#include <QFocusEvent>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::SSpreadBaseObject;

TEST_F(SpreadScript, AFreshControlHoldsItsPositionAndStoresTheLow32Bits) {
    EXPECT_EQ(run("out.report(f.s.Col, f.s.Row, f.s.Col2, f.s.Row2, f.s.BlockMode);\n"),
              std::vector<std::string>{"-1 -1 0 0 false"});
    EXPECT_EQ(run("f.s.Col = 4294967297; f.s.Row = -1; out.report(f.s.Col, f.s.Row);\n"),
              std::vector<std::string>{"1 -1"});
    // Writing the position calls nothing.
    EXPECT_EQ(spreadCallLog(), "");
    const std::vector<std::string> refused = run("f.s.ActiveCol = 3;\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("NonWritableProperty"), std::string::npos) << refused[0];
}

TEST_F(SpreadScript, CellWritesAddressTheCellTheLinesOrTheBlock) {
    const struct {
        const char* setup;
        const char* property;
        const char* call;
    } cases[] = {
        {"f.s.Col = -1; f.s.Row = 5;", "Text", "SSSetDataRange(w,1,5,500,5,\"v\")\n"},
        {"f.s.Col = 2; f.s.Row = -1;", "Text", "SSSetDataRange(w,2,1,2,500,\"v\")\n"},
        {"f.s.Col = -1; f.s.Row = -1;", "Value", "SSSetValueRange(w,1,1,500,500,\"v\")\n"},
        {"f.s.Col = 3; f.s.Row = 4;", "Text", "SSSetData(w,3,4,\"v\")\n"},
        {"f.s.BlockMode = true; f.s.Col = 2; f.s.Row = 3; f.s.Col2 = -1; f.s.Row2 = 7;", "Value",
         "SSSetValueRange(w,1,3,500,7,\"v\")\n"},
        {"f.s.BlockMode = true; f.s.Col = 2; f.s.Row = 3; f.s.Col2 = 4; f.s.Row2 = 7;", "Formula",
         "SSSetFormulaRange(w,2,3,4,7,\"v\",1)\n"},
        {"f.s.Col = 3; f.s.Row = 4;", "Formula", "SSSetFormula(w,3,4,\"v\",1)\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("f.s.BlockMode = false;" + std::string(c.setup)), std::vector<std::string>{});
        const std::string log = logOf("f.s." + std::string(c.property) + " = \"v\";\n");
        // The sheet's size is asked for each write; the write itself is the last line.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), c.call) << c.setup;
    }
    // With BlockMode the readers still read the single cell, which shows the result of the
    // formula written last (one that does not parse).
    EXPECT_EQ(run("f.s.BlockMode = true; f.s.Col = 3; f.s.Row = 4; f.s.Col2 = 9; f.s.Row2 = 9;\n"
                  "out.report(f.s.Text, f.s.Formula);\n"),
              std::vector<std::string>{"\"#NAME?\" \"v\""});
    EXPECT_EQ(run("f.s.Col = 3; f.s.Row = 5; out.report(f.s.Text, f.s.Value);\n"),
              std::vector<std::string>{"\"#NAME?\" \"#NAME?\""});
}

TEST_F(SpreadScript, ClipTextCoversTheStoredBlockWithOrWithoutBlockMode) {
    for (const char* property : {"Clip", "ClipValue"}) {
        const std::string p = property;
        EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 2; f.s.Row2 = 2; f.s." + p +
                      " = \"a\\tb\\r\\nc\\t" + p + "\";\n"
                      "f.s.Col = 2; f.s.Row = 2; out.report(f.s.Text);\n"
                      "f.s.Col = 1; f.s.Row = 1; out.report(f.s." + p + " == \"a\\tb\\r\\nc\\t" + p + "\\r\\n\");\n"),
                  (std::vector<std::string>{"\"" + p + "\"", "true"}));
    }
    EXPECT_NE(spreadCallLog().find("SSClipValueIn(w,1,1,2,2,"), std::string::npos);
}

TEST_F(SpreadScript, ARefusalIsOneWarningUnlessTheActorSuppressesThem) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.MaxRows = 4; f.s.Col = 3; f.s.Row = 5; f.s.Text = \"abc\"; out.report(f.s.Text);\n"),
              std::vector<std::string>{"\"\""});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("set ")),
              (std::vector<QString>{QStringLiteral("set s.Text ( Col=3 Row=5)=abc")}));
    // A failed read of the active cell answers -1 and warns.
    EXPECT_EQ(run("f.s.MaxRows = 0; out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"-1 -1"});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("get ")),
              (std::vector<QString>{QStringLiteral("get s.ActiveCol "), QStringLiteral("get s.ActiveRow ")}));
}

class SpreadScriptQuiet : public SpreadScript {
protected:
    SpreadScriptQuiet() : SpreadScript(ContextOptions::DebuggingEnabled) {}
};

TEST_F(SpreadScriptQuiet, LogsNoWarning) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("f.s.MaxRows = 4; f.s.Col = 3; f.s.Row = 5; f.s.Text = \"abc\"; f.s.MaxRows = 0;\n"
                  "out.report(f.s.ActiveCol);\n"),
              std::vector<std::string>{"-1"});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QString()), std::vector<QString>{});
}

TEST_F(SpreadScript, AFreshOrResetControlCarriesTheDefaults) {
    const auto expectDefaults = [this] {
        SS_FONT font{};
        ASSERT_TRUE(SSGetFont(hwnd(), 7, 9, &font));
        EXPECT_EQ(font.height, 13);
        EXPECT_EQ(QString::fromUtf16(font.face), QStringLiteral("MS PGothic"));
        EXPECT_EQ(font.charSet, 128);
        std::int16_t status = 0;
        std::int32_t delay = 0;
        SS_COLORREF back = 0, fore = 0;
        ASSERT_TRUE(SSGetTextTip(hwnd(), &status, &delay, &back, &fore));
        EXPECT_EQ(status, 1);
        double header = 0, standard = 0;
        ASSERT_TRUE(SSGetRowHeight(hwnd(), 0, &header));
        ASSERT_TRUE(SSGetRowHeight(hwnd(), -1, &standard));
        EXPECT_EQ(header, standard);
        EXPECT_EQ(SSGetUnitType(hwnd()), 2);
        // The Japanese eras, each once however often a control was reset.
        char16_t eras[64] = {};
        ASSERT_LT(SSGetNengoList(eras, 64), 64);
        EXPECT_EQ(QString::fromUtf16(eras), QStringLiteral("M明治\tT大正\tS昭和\tH平成\tR令和"));
    };
    expectDefaults();
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 2; f.s.Text = \"x\"; f.s.BlockMode = true; f.s.Reset();\n"
                  "out.report(f.s.Col, f.s.Row, f.s.BlockMode, f.s.GetText(2, 2));\n"),
              std::vector<std::string>{"-1 -1 false \"\""});
    expectDefaults();
}

TEST_F(SpreadScript, HelpersConvertAsTheControlsScriptsExpect) {
    EXPECT_EQ(run("out.report(f.s.ColNumberToLetter(28), f.s.ColNumberToLetter(0), f.s.ColNumberToLetter(703));\n"),
              std::vector<std::string>{"\"AB\" \"\" \"AAA\""});
    EXPECT_EQ(SSpreadBaseObject::lpToPt(96), 72);
    EXPECT_EQ(SSpreadBaseObject::lpToPt(16), 12);
    EXPECT_EQ(SSpreadBaseObject::ptToLp(72), 96);
    EXPECT_EQ(SSpreadBaseObject::ptToLp(9), 12);
    EXPECT_EQ(SSpreadBaseObject::lpToTwips(1), 15.0);
    EXPECT_EQ(SSpreadBaseObject::twipsToLp(1440), 96);
    EXPECT_EQ(SSpreadBaseObject::twipsToLp(7), 0);
    EXPECT_EQ(SSpreadBaseObject::twipsToLp(8), 1);
    const struct {
        std::optional<std::int32_t> col, row, col2, row2;
        const char* text;
    } coords[] = {{{}, {}, 7, {}, "( Col2=7)"}, {-1, {}, {}, {}, "( Col=-1)"}, {3, 5, {}, {}, "( Col=3 Row=5)"},
                  {{}, {}, {}, {}, ""}};
    for (const auto& c : coords)
        EXPECT_EQ(SSpreadBaseObject::make_message(c.col, c.row, c.col2, c.row2).toStdString(), c.text);
    const char16_t items[] = u"a\0bc";
    SS_CELLTYPE combo{};
    combo.type = SS_TYPE_COMBOBOX;
    combo.count = 2;
    combo.items = items;
    EXPECT_EQ(SSpreadBaseObject::getComboBoxItemsText(combo)->toStdString(), "a\tbc");
    combo.count = 0;
    EXPECT_FALSE(SSpreadBaseObject::getComboBoxItemsText(combo));
    combo.count = 2;
    combo.type = 1;
    EXPECT_FALSE(SSpreadBaseObject::getComboBoxItemsText(combo));
}

TEST_F(SpreadScript, ColoursDatesAndTimesConvertBothWays) {
    SSpreadBaseObject& s = sheet();
    const SS_COLORREF deflt = 0x8000000B;
    const SS_COLORREF third = s.variantToColor(Variant(Primitive::Integer(3)), deflt);
    const struct {
        Variant value;
        SS_COLORREF native;
    } colours[] = {{Variant(Primitive::String(string_t(u"3"))), third},
                   {Variant(Primitive::Integer(0)), deflt},
                   {Variant(Primitive::Integer(117)), deflt},
                   {Variant(Primitive::Integer(255)), deflt},
                   {Variant(Primitive::String(string_t(u"red"))), 0x0000FF},
                   {Variant(Primitive::String(string_t(u"#0000FF"))), 0xFF0000},
                   {Variant(Primitive::String(string_t(u"#123456"))), 0x563412}};
    for (const auto& c : colours)
        EXPECT_EQ(s.variantToColor(c.value, deflt), c.native) << c.value.toString().toStdString();
    EXPECT_NE(third, deflt);
    // Back again: the table's own number, and a colour of no entry by its name.
    EXPECT_EQ(s.colorToVariant(third, deflt).toInteger(), 3);
    EXPECT_EQ(s.colorToVariant(0x563412, deflt).toString().toStdString(), "#123456");
    EXPECT_EQ(s.colorToVariant(0x80000005, deflt).toInteger(), 0);
    SS_DATE date{1, 2, 3};
    EXPECT_FALSE(SSpreadBaseObject::stringToDate(string_t(u"2024031"), date));
    EXPECT_FALSE(SSpreadBaseObject::stringToDate(string_t(u"2024-3-1"), date));
    EXPECT_EQ(date.year, 3);
    ASSERT_TRUE(SSpreadBaseObject::stringToDate(string_t(u"20240315"), date));
    EXPECT_EQ(std::make_tuple(date.year, date.month, date.day), std::make_tuple(2024, 3, 15));
    EXPECT_EQ(SSpreadBaseObject::dateToVariant({5, 7, 987}).toString().toStdString(), "09870705");
    SS_TIME time{};
    EXPECT_FALSE(SSpreadBaseObject::stringToTime(string_t(u"12345"), time));
    ASSERT_TRUE(SSpreadBaseObject::stringToTime(string_t(u"093005"), time));
    EXPECT_EQ(std::make_tuple(time.hour, time.minute, time.second), std::make_tuple(9, 30, 5));
    EXPECT_EQ(SSpreadBaseObject::timeToVariant({7, 5, 3}).toString().toStdString(), "070503");
}

TEST_F(SpreadScript, WholeRowsAndColumnsGoAndComeWithTheirArgumentsChecked) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"a\"); f.s.SetText(1, 2, \"b\"); f.s.SetText(1, 3, \"c\");"
                  "f.s.SetText(2, 3, \"d\");\n"),
              std::vector<std::string>{});
    const struct {
        const char* call;
        const char* logged;
        const char* column1; // rows 1 to 3 of column 1 afterwards
    } cases[] = {
        {"f.s.DeleteRows(2, 1);", "SSDelRowRange(w,2,2)\n", "\"a\" \"c\" \"\""},
        {"f.s.InsertRows(1, 2);", "SSInsRowRange(w,1,2)\n", "\"\" \"\" \"a\""},
        {"f.s.DeleteRows(900, 1);", "SSDelRowRange(w,500,500)\n", "\"\" \"\" \"a\""},
        {"f.s.DeleteCols(1, 1);", "SSDelColRange(w,1,1)\n", "\"\" \"\" \"\""},
    };
    for (const auto& c : cases) {
        const std::string log = logOf(c.call);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.call << log;
        EXPECT_EQ(run("out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(1, 3));\n"),
                  std::vector<std::string>{c.column1})
            << c.call;
    }
    // "d" stood in column 2, row 3: the rows moved it down by one, the column deletion left by one.
    EXPECT_EQ(run("out.report(f.s.GetText(1, 4));\n"), std::vector<std::string>{"\"d\""});
    for (const char* bad : {"f.s.DeleteRows(0, 1);", "f.s.InsertCols(1, 0);", "f.s.DeleteCols(-2, 1);"}) {
        const std::vector<std::string> refused = run(std::string(bad) + "\n");
        ASSERT_EQ(refused.size(), 1u) << bad;
        EXPECT_NE(refused[0].find("arg s."), std::string::npos) << refused[0];
    }
    const std::vector<std::string> past = run("f.s.InsertCols(501, 1);\n");
    ASSERT_EQ(past.size(), 1u);
    EXPECT_NE(past[0].find("call s.InsertCols( Col=501)"), std::string::npos) << past[0];
}

TEST_F(SpreadScript, NumbersGoToACellOrItsWholeLinesAndComeBackAsNumbers) {
    const struct {
        const char* call;
        const char* logged;
    } writes[] = {
        {"f.s.SetInteger(2, 3, 7);", "SSSetInteger(w,2,3,7)\n"},
        {"f.s.SetInteger(-1, 4, 5);", "SSSetIntegerRange(w,1,4,500,4,5)\n"},
        {"f.s.SetFloat(3, -1, 2.5);", "SSSetFloatRange(w,3,1,3,500,2.5)\n"},
        {"f.s.SetFloat(4, 4, 0.125);", "SSSetFloat(w,4,4,0.125)\n"},
    };
    for (const auto& w : writes) {
        const std::string log = logOf(w.call);
        EXPECT_NE(log.find(w.logged), std::string::npos) << w.call << log;
    }
    // An integer beyond the library's 32 bits reaches it not at all (it would wrap round to 7).
    EXPECT_EQ(logOf("f.s.SetInteger(2, 3, 4294967303);"), "");
    EXPECT_EQ(run("out.report(f.s.GetInteger(2, 3), f.s.GetInteger(500, 4), f.s.GetFloat(3, 77), f.s.GetFloat(4, 4));\n"),
              std::vector<std::string>{"7 5 2.5 0.125"});
    // The float that row 4 of column 3 got from the later block write.
    EXPECT_EQ(run("out.report(f.s.GetFloat(3, 4));\n"), std::vector<std::string>{"2.5"});
    const std::vector<std::string> empty = run("f.s.GetInteger(9, 9);\n");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_NE(empty[0].find("call s.GetInteger( Col=9 Row=9)"), std::string::npos) << empty[0];
    const std::vector<std::string> outside = run("f.s.SetFloat(-1, 501, 1);\n");
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_NE(outside[0].find("call s.SetFloat( Col=1 Row=501 Col2=500 Row2=501)"), std::string::npos) << outside[0];
}

TEST_F(SpreadScript, ClearingEmptiesTheBlockAndOnlyTheDataClearReportsARefusal) {
    ASSERT_EQ(run("f.s.SetText(-1, 2, \"r\"); f.s.SetText(2, 3, \"c\");\n"), std::vector<std::string>{});
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 2, 0x123456, 0));
    ASSERT_EQ(run("f.s.ClearRange(2, 2, 2, 2, true); f.s.Col = 2; f.s.Row = 2;\n"
                  "out.report(f.s.GetText(1, 2), f.s.GetText(2, 2), f.s.BackColor);\n"),
              std::vector<std::string>{"\"r\" \"\" \"#563412\""});
    ASSERT_EQ(run("f.s.ClearRange(-1, 2, -1, 3, false); out.report(f.s.GetText(1, 2), f.s.GetText(2, 3), f.s.BackColor);\n"),
              std::vector<std::string>{"\"\" \"\" 0"});
    EXPECT_EQ(run("f.s.ClearRange(1, 1, 1, 501, false);\n"), std::vector<std::string>{});
    const std::vector<std::string> refused = run("f.s.ClearRange(1, 1, 1, 501, true);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.ClearRange( Col=1 Row=1 Col2=1 Row2=501)"), std::string::npos) << refused[0];
}

TEST_F(SpreadScript, AsATableTheControlIsReadFromItsFirstCell) {
    EXPECT_EQ(run("out.report(f.s.DataColCnt, f.s.DataRowCnt);\n"), std::vector<std::string>{"0 0"});
    ASSERT_EQ(run("f.s.SetText(1, 1, \"a\"); f.s.SetText(3, 2, \"b\");\n"), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.DataColCnt, f.s.DataRowCnt);\n"), std::vector<std::string>{"3 2"});
    IJEXTableObject& table = sheet();
    EXPECT_EQ(table.getRows(), 2);
    EXPECT_EQ(table.getColumns(), 3);
    string_t text(u"kept");
    EXPECT_TRUE(table.getCell(0, 0, text));
    EXPECT_EQ(text.toStdString(), "a");
    EXPECT_TRUE(table.getCell(1, 2, text));
    EXPECT_EQ(text.toStdString(), "b");
    // An empty cell reads as true and leaves the text.
    EXPECT_TRUE(table.getCell(0, 1, text));
    EXPECT_EQ(text.toStdString(), "b");
    EXPECT_EQ(table.getColumnName(0).toStdString(), "");
    EXPECT_EQ(table.appendRow(), 0);
    table.setCell(0, 0, string_t(u"x"));
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"a\""});
}

TEST_F(SpreadScript, StyleCodesReadAsUnsigned16BitNumbers) {
    ASSERT_TRUE(SSSetAppearanceStyle(hwnd(), 2));
    ASSERT_TRUE(SSSetBackColorStyle(hwnd(), 3));
    ASSERT_TRUE(SSSetActiveCellHighlightStyle(hwnd(), 1));
    EXPECT_EQ(run("out.report(f.s.AppearanceStyle, f.s.BackColorStyle, f.s.ActiveCellHighlightStyle);\n"),
              std::vector<std::string>{"2 3 1"});
    EXPECT_FALSE(SSSetAppearanceStyle(hwnd(), -1));
}

TEST_F(SpreadScript, BackColorReadsZeroATableIndexOrTheColourName) {
    EXPECT_EQ(run("f.s.Col = 2; f.s.Row = 2; out.report(f.s.BackColor);\n"), std::vector<std::string>{"0"});
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 2, 0x123456, 0));
    EXPECT_EQ(run("out.report(f.s.BackColor);\n"), std::vector<std::string>{"\"#563412\""});
    ASSERT_TRUE(SSSetColor(hwnd(), 2, 2, 0x0000FF, 0));
    const std::vector<std::string> red = run("out.report(f.s.BackColor);\n");
    ASSERT_EQ(red.size(), 1u);
    EXPECT_GT(std::stoi(red[0]), 0) << red[0];
}

TEST_F(SpreadScript, MethodErrorsNameTheObjectAndTheMethod) {
    const std::vector<std::string> refused = run("f.s.SetText(3, 900, \"x\");\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.SetText( Col=3 Row=900)"), std::string::npos) << refused[0];
    const struct {
        std::function<void()> raise;
        const char* text;
    } reporters[] = {
        {[this] { sheet().exception_methodarg(u"DeleteRows"); }, "arg s.DeleteRows"},
        {[this] { sheet().exception_methoderror(u"ShowCell", SSpreadBaseObject::make_message(2, 3)); },
         "call s.ShowCell( Col=2 Row=3)"},
        {[this] { sheet().exception_getprop(u"TopRow", SSpreadBaseObject::make_message({}, {}, 7)); },
         "get s.TopRow ( Col2=7)"},
    };
    for (const auto& r : reporters) {
        try {
            r.raise();
            ADD_FAILURE() << r.text;
        } catch (const jex_exception& e) {
            EXPECT_EQ(e.info()->message().toStdString(), r.text);
        }
    }
    EXPECT_NO_THROW(sheet().checkRange(sym(u"TypeMaxEditLen"), 9, 9));
    EXPECT_THROW(sheet().checkRange(sym(u"TypeMaxEditLen"), -1, 9), jex_exception);
    const std::vector<std::string> tooFew = run("f.s.ColWidth();\n");
    ASSERT_EQ(tooFew.size(), 1u);
    EXPECT_NE(tooFew[0].find("TooFewArgs"), std::string::npos) << tooFew[0];
}

// Notifications with their records, as the grid sends them.
TEST_F(SpreadScript, NotificationsBecomeEventsInTheirOrder) {
    SS_NOTIFY change{8, {4, 6}};
    SSSendMessage(hwnd(), SS_MSG_CHANGE, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&change)));
    SSSendMessage(hwnd(), SS_WM_COMMAND, std::uint64_t(SS_CMD_ADVANCENEXT) << 16, 0);
    // A record too short for what the notification carries raises nothing.
    SS_NOTIFY cut{4, {4, 6}};
    SSSendMessage(hwnd(), SS_MSG_CHANGE, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&cut)));
    SSSendMessage(hwnd(), SS_MSG_CHANGE, 0, 0);
    ASSERT_TRUE(SSSetActiveCell(hwnd(), 3, 2));
    EXPECT_EQ(events(), (std::vector<std::string>{"\"Change\" 11 4 6", "\"Advance\" 2021 1",
                                                 "\"LeaveCell\" 2040 1 1 3 2", "\"LeaveRow\" 2041 1 1 0 0 2 1",
                                                 "\"AfterLeaveCell\" 2050 1 1 3 2",
                                                 "\"AfterLeaveRow\" 2051 1 1 0 0 2 1"}));
    EXPECT_EQ(run("out.report(f.s.ActiveCol, f.s.ActiveRow);\n"), std::vector<std::string>{"3 2"});
}

TEST_F(SpreadScript, EachNotificationCarriesItsValuesFromItsRecordOrItsParameter) {
    const struct {
        std::uint32_t message;
        SS_NOTIFY record;
        std::int64_t lParam; // used when the record is empty
        std::vector<std::string> raised;
    } cases[] = {
        {1285, {0, {}}, 0x700000009, {"\"EditError\" 2036 -1 9 3"}},
        {1286, {0, {}}, 12, {"\"EditError\" 2036 12 -1 2"}},
        {1284, {8, {5, 6}}, 0, {"\"EditError\" 2036 5 6 1"}},
        {1305, {12, {2, 3, 0x1FFFF}}, 0, {"\"ComboCloseUp\" 2031 2 3 -1"}},
        {1320, {12, {2, 3, 0x1FFFF}}, 0, {"\"BeforeEditMode\" 2023 2 3 65535"}},
        {1315, {0, {}}, 0x100000000, {"\"AfterUserSort\" 2049 4294967296"}},
        {1332, {12, {9, 4, 5}}, 0, {"\"CircularFormula\" 2029 4 5"}},
        // Too short for its last value: no event.
        {1332, {8, {9, 4, 5}}, 0, {}},
        {1292, {28, {3, 4, 0, 1, 0, 1, 7}}, 0,
         {"\"LeaveRow\" 2041 3 7 1 1 4 0", "\"AfterLeaveRow\" 2051 3 7 1 1 4 0"}},
    };
    for (const auto& c : cases) {
        const std::int64_t lParam =
            c.record.size ? std::int64_t(reinterpret_cast<std::intptr_t>(&c.record)) : c.lParam;
        SSSendMessage(hwnd(), c.message, 0, lParam);
        EXPECT_EQ(events(), c.raised) << c.message;
    }
}

TEST_F(SpreadScript, AColumnMovedDuringAReleaseIsReportedAfterIt) {
    ASSERT_EQ(run("f.s.AllowColMove = true; f.s.Col = 2; f.s.Row = 1; f.s.Text = \"moved\";\n"),
              std::vector<std::string>{});
    SS_RECT from{}, to{};
    ASSERT_TRUE(SSGetCellRect(hwnd(), 2, 0, &from));
    ASSERT_TRUE(SSGetCellRect(hwnd(), 4, 0, &to));
    const auto at = [](const SS_RECT& r) { return std::int64_t(((r.top + 2) << 16) | (r.left + 2)); };
    SSSendMessage(hwnd(), SS_WM_LBUTTONDOWN, 1, at(from));
    SSSendMessage(hwnd(), SS_WM_LBUTTONUP, 0, at(to));
    // A later release without a move reports none.
    SSSendMessage(hwnd(), SS_WM_LBUTTONUP, 0, at(to));
    EXPECT_EQ(events(), (std::vector<std::string>{"\"Clicked\" 22 2 0", "\"LButtonUp\" 49 4 0",
                                                 "\"BeforeColMove\" 2022 2 4",
                                                 "\"AfterColMove\" 2047 2 4", "\"LButtonUp\" 49 4 0"}));
    EXPECT_EQ(run("f.s.Col = 4; out.report(f.s.Text);\n"), std::vector<std::string>{"\"moved\""});
}

TEST_F(SpreadScript, TheFrameKeepsTheGridItsSizeAndEndsEditingWhenItLosesTheFocus) {
    QWidget* frame = sheet().spreadWidget();
    auto* grid = static_cast<QWidget*>(hwnd());
    base().show();
    EXPECT_EQ(grid->size(), frame->size());
    for (const QSize size : {QSize(123, 45), QSize(0, 0)}) {
        frame->resize(size);
        EXPECT_EQ(grid->geometry(), QRect(QPoint(0, 0), size));
    }
    const auto loseFocus = [&] {
        SSCallLogClear();
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(frame, &out);
        return spreadCallLog();
    };
    EXPECT_EQ(loseFocus(), "");
    ASSERT_TRUE(SSSetEditMode(hwnd(), 1));
    EXPECT_EQ(loseFocus(), "SSSetEditMode(w,0)\n");
    EXPECT_EQ(SSGetEditMode(hwnd()), 0);
}

TEST_F(SpreadScript, WithItsGridGoneTheControlAnswersDefaults) {
    delete sheet().spreadWidget();
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; f.s.Text = \"x\";\n"
                  "out.report(f.s.Text, f.s.MaxCols, f.s.Active, f.s.AppearanceStyle, f.s.GetText(1, 1));\n"),
              std::vector<std::string>{"\"\" 0 false 0 \"\""});
}

using SpreadControlMaking = CompatWindowScript;

TEST_F(SpreadControlMaking, AMissingLibraryIsAScriptErrorAndNoControl) {
    using objects::compatible::SpreadLibrary;
    const QString own = SpreadLibrary::file();
    SpreadLibrary::setFile(QStringLiteral("/nonexistent/libspr64du80.so"));
    const std::vector<std::string> made =
        run(kSpreadForm.substr(0, kSpreadForm.find("JEX::Common::UI::Form")) +
            "var made = new T::Sheet(); out.report(made == null);\n");
    SpreadLibrary::setFile(own);
    ASSERT_FALSE(made.empty());
    EXPECT_NE(made.back().find("ExternalLibraryNotFound(SPR64DU80.DLL)"), std::string::npos) << made.back();
    EXPECT_EQ(made.size(), 1u);
}

} // namespace
} // namespace jex::test
