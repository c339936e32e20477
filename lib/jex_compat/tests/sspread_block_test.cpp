// The spreadsheet control's methods on blocks, spans, per-line values, references, action keys
// and combo-box lists.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// The texts of the first three rows and columns, row by row.
const std::string kCorner = "var t = \"\"; for (var r = 1; r <= 3; r++) { for (var c = 1; c <= 3; c++)"
                            " { f.s.Col = c; f.s.Row = r; t = t + (f.s.Text == \"\" ? \".\" : f.s.Text); } t = t + \"|\"; }"
                            " out.report(t);\n";

TEST_F(SpreadScript, BlocksAndWholeLinesAreCopiedMovedAndSwapped) {
    const struct {
        const char* call;
        const char* corner;
        const char* logged;
    } cases[] = {
        {"CopyRange(1, 1, 1, 2, 3, 1)", "\"a.a|b.b|...|\"", "SSCopyRange(w,1,1,1,2,3,1)"},
        {"MoveRange(1, 1, 1, 2, 2, 2)", "\"...|.a.|.b.|\"", "SSMoveRange(w,1,1,1,2,2,2)"},
        {"SwapRange(1, 1, 1, 1, 1, 2)", "\"b..|a..|...|\"", "SSSwapRange(w,1,1,1,1,1,2)"},
        {"CopyColRange(1, 1, 2)", "\"aa.|bb.|...|\"", "SSCopyRange(w,1,-1,1,-1,2,-1)"},
        {"MoveRowRange(1, 1, 3)", "\"...|b..|a..|\"", "SSMoveRange(w,-1,1,-1,1,-1,3)"},
        {"SwapColRange(1, 1, 3)", "\"..a|..b|...|\"", "SSSwapRange(w,1,-1,1,-1,3,-1)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("f.s.Reset(); f.s.SetText(1, 1, \"a\"); f.s.SetText(1, 2, \"b\");\n"), std::vector<std::string>{});
        const std::string log = logOf("f.s." + std::string(c.call) + ";\n");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(run(kCorner), std::vector<std::string>{c.corner}) << c.call;
    }
    // A refusal names the coordinates the method has.
    const std::vector<std::string> refused = run("f.s.MoveColRange(2, 501, 1);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.MoveColRange( Col=2 Col2=501)"), std::string::npos) << refused[0];
}

TEST_F(SpreadScript, ASpanReportsItsAnchorAndSize) {
    ASSERT_EQ(run("f.s.AddCellSpan(2, 2, 3, 2);\n"), std::vector<std::string>{});
    const std::string span = "var s = f.s.GetCellSpan(%); out.report(s.value, s.ColAnchor.value, s.RowAnchor.value,"
                             " s.NumCols.value, s.NumRows.value);\n";
    const auto at = [&](const std::string& cell) { return run(span.substr(0, span.find('%')) + cell + span.substr(span.find('%') + 1)); };
    EXPECT_EQ(at("2, 2"), std::vector<std::string>{"2 2 2 3 2"});
    EXPECT_EQ(at("4, 3"), std::vector<std::string>{"1 2 2 3 2"});
    EXPECT_EQ(at("5, 2"), std::vector<std::string>{"0 -1 -1 0 0"});
    // Spans do not overlap; a refusal names the cell.
    const std::vector<std::string> refused = run("f.s.AddCellSpan(3, 3, 2, 2);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.AddCellSpan( Col=3 Row=3)"), std::string::npos) << refused[0];
    EXPECT_EQ(run("f.s.RemoveCellSpan(2, 2); f.s.RemoveCellSpan(2, 2);\n"), std::vector<std::string>{});
    EXPECT_EQ(at("4, 3"), std::vector<std::string>{"0 -1 -1 0 0"});
}

TEST_F(SpreadScript, LinesKeepTheirItemDataAndBadArgumentsAreRefusedFirst) {
    EXPECT_EQ(run("f.s.SetColItemData(3, 8589934592); f.s.SetRowItemData(4, -7);"
                  " out.report(f.s.GetColItemData(3), f.s.GetRowItemData(4), f.s.GetColItemData(2), f.s.GetRowItemData(900));\n"),
              std::vector<std::string>{"8589934592 -7 0 0"});
    const struct {
        const char* call;
        const char* function;
    } refusals[] = {{"SetColItemData(-1, 1)", "SSSetColUserData"}, {"SetRowItemData(-2, 1)", "SSSetRowUserData"},
                    {"SetRefStyle(3)", "SSSetRefStyle"}, {"GetActionKey(3)", "SSGetActionKey"},
                    {"SetActionKey(65539, true, false, 9)", "SSSetActionKey"}};
    for (const auto& r : refusals) {
        SSCallLogClear();
        const std::vector<std::string> out = run("f.s." + std::string(r.call) + ";\n");
        ASSERT_EQ(out.size(), 1u) << r.call;
        EXPECT_NE(out[0].find("arg s."), std::string::npos) << out[0];
        EXPECT_EQ(spreadCallLog().find(r.function), std::string::npos) << r.call;
    }
    const std::vector<std::string> refused = run("f.s.SetRowItemData(501, 1);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.SetRowItemData( Row=501)"), std::string::npos) << refused[0];
}

TEST_F(SpreadScript, ReferencesLettersAndActionKeysReadBackWhatWasSet) {
    EXPECT_EQ(run("out.report(f.s.ColLetterToNumber(\"AB\"), f.s.ColLetterToNumber(\"zz\"), f.s.ColLetterToNumber(\"A1\"));\n"),
              std::vector<std::string>{"28 702 0"});
    EXPECT_EQ(run("f.s.SetRefStyle(2); out.report(f.s.GetRefStyle());\n"), std::vector<std::string>{"2"});
    ASSERT_TRUE(SSSetColID(hwnd(), 7, u"price"));
    ASSERT_TRUE(SSSetColID(hwnd(), 4, u"price"));
    EXPECT_EQ(run("out.report(f.s.GetColFromID(\"price\"), f.s.GetColFromID(\"none\"));\n"),
              std::vector<std::string>{"4 0"});
    EXPECT_EQ(run("f.s.SetActionKey(1, true, false, 113); var k = f.s.GetActionKey(1);"
                  " out.report(k.Shift.value, k.Ctrl.value, k.Key.value);\n"),
              std::vector<std::string>{"1 0 113"});
}

TEST_F(SpreadScript, AComboBoxListIsEmptiedOrLosesAnItemOnlyOnAComboBoxCell) {
    SS_CELLTYPE record{};
    ASSERT_TRUE(SSSetTypeComboBoxEx(hwnd(), &record, 0, u"a\tb\tc", 6, 150, 0, 0, 1));
    ASSERT_TRUE(SSSetCellType(hwnd(), 2, 2, &record));
    ASSERT_TRUE(SSSetCellType(hwnd(), 3, 2, &record));
    EXPECT_EQ(run("f.s.TypeComboBoxRemoveItem(2, 2, 1); f.s.TypeComboBoxClear(3, 2);\n"), std::vector<std::string>{});
    ASSERT_TRUE(SSGetCellType(hwnd(), 2, 2, &record));
    EXPECT_EQ(objects::compatible::SSpreadBaseObject::getComboBoxItemsText(record)->q_str(), QStringLiteral("a\tc"));
    ASSERT_TRUE(SSGetCellType(hwnd(), 3, 2, &record));
    EXPECT_EQ(record.count, 0);
    const std::vector<std::string> refused = run("f.s.TypeComboBoxClear(4, 2);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.TypeComboBoxClear( Col=4 Row=2)"), std::string::npos) << refused[0];
}

} // namespace
} // namespace jex::test
