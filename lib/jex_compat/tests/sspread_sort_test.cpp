// The spreadsheet control's sort: the library's stable sort of a block by key lines, the spans
// of one line moving with it, and the script method that takes its keys from the stored table
// or from two arrays.

#include "sspread_support.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace jex::test {
namespace {

std::string cellText(SS_HWND w, std::int32_t col, std::int32_t row) {
    std::u16string text(std::size_t(SSGetData(w, col, row, nullptr)), u'\0');
    SSGetData(w, col, row, text.data());
    return QString::fromStdU16String(text).toStdString();
}

// The texts of a block, row by row, cells joined by "," and rows by "/".
std::string blockText(SS_HWND w, std::int32_t cols, std::int32_t rows) {
    std::string text;
    for (std::int32_t r = 1; r <= rows; ++r) {
        if (r > 1)
            text += "/";
        for (std::int32_t c = 1; c <= cols; ++c)
            text += (c > 1 ? "," : "") + cellText(w, c, r);
    }
    return text;
}

void fill(SS_HWND w, const std::vector<std::vector<std::u16string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            SSSetData(w, std::int32_t(c + 1), std::int32_t(r + 1), rows[r][c].c_str());
}

TEST(SpreadLayerSort, SortsRowsOrColumnsStablyByTheirKeys) {
    const std::vector<std::vector<std::u16string>> people = {
        {u"b", u"10", u"1"}, {u"a", u"9", u"2"}, {u"b", u"", u"3"}, {u"a", u"10", u"4"}, {u"c", u"x", u"5"}};
    const struct {
        const char* what;
        std::int32_t col, row, col2, row2;
        std::int16_t by;
        std::vector<SS_SORTKEY> keys;
        int result;
        std::string after;
    } cases[] = {
        {"one key keeps equal rows in their order", 1, 1, 3, 5, 0, {{1, 1, 0}},
         1, "a,9,2/a,10,4/b,10,1/b,,3/c,x,5"},
        {"numbers by value before texts, empty last", 1, 1, 3, 5, 0, {{2, 1, 0}},
         1, "a,9,2/b,10,1/a,10,4/c,x,5/b,,3"},
        {"descending keeps empty cells last", 1, 1, 3, 5, 0, {{2, 2, 0}}, 1, "c,x,5/b,10,1/a,10,4/a,9,2/b,,3"},
        {"a second key breaks ties, a key of order 0 counts for nothing", 1, 1, 3, 5, 0,
         {{3, 0, 0}, {1, 2, 0}, {2, 1, 0}}, 1, "c,x,5/b,10,1/b,,3/a,9,2/a,10,4"},
        {"only the block moves", 1, 2, 2, 4, 0, {{2, 1, 0}}, 1, "b,10,1/a,9,2/a,10,3/b,,4/c,x,5"},
        {"whole rows", -1, 1, -1, 5, 0, {{3, 2, 0}}, 1, "c,x,5/a,10,4/b,,3/a,9,2/b,10,1"},
        {"columns by a row", 1, 1, 3, 5, 1, {{2, 1, 0}}, 1, "1,10,b/2,9,a/3,,b/4,10,a/5,x,c"},
        {"a key outside the sheet", 1, 1, 3, 5, 0, {{501, 1, 0}}, 0, "b,10,1/a,9,2/b,,3/a,10,4/c,x,5"},
        {"a block outside the sheet", 1, 1, 3, 501, 0, {{1, 1, 0}}, 0, "b,10,1/a,9,2/b,,3/a,10,4/c,x,5"},
        {"an unknown direction", 1, 1, 3, 5, 2, {{1, 1, 0}}, 0, "b,10,1/a,9,2/b,,3/a,10,4/c,x,5"},
    };
    QWidget parent;
    for (const auto& c : cases) {
        SS_HWND w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        fill(w, people);
        EXPECT_EQ(SSSortEx(w, c.col, c.row, c.col2, c.row2, c.by, c.keys.data(), std::int16_t(c.keys.size())), c.result)
            << c.what;
        EXPECT_EQ(blockText(w, 3, 5), c.after) << c.what;
        SSDestroyWindow(w);
    }
}

TEST(SpreadLayerSort, CellsKeepTheirSettingsWhenTheyMove) {
    QWidget parent;
    SS_HWND w = SSCreateWindow(&parent);
    fill(w, {{u"b"}, {u"a"}});
    ASSERT_TRUE(SSSetFormula(w, 2, 1, u"=1+1", 0));
    const SS_SORTKEY key{1, 1, 0};
    ASSERT_EQ(SSSortEx(w, -1, -1, -1, -1, 0, &key, 1), 1);
    char16_t formula[32] = {};
    ASSERT_GT(SSGetFormula(w, 2, 2, formula, 32), 0);
    EXPECT_EQ(std::u16string(formula), u"=1+1");
    EXPECT_EQ(SSGetFormula(w, 2, 1, formula, 32), 0);
    EXPECT_EQ(blockText(w, 1, 2), "a/b");
    SSDestroyWindow(w);
}

// The spans of the sheet after a sort, "col,row:cols,rows" in reading order of their anchors.
std::string spansOf(SS_HWND w, std::int32_t cols, std::int32_t rows) {
    std::string text;
    for (std::int32_t r = 1; r <= rows; ++r)
        for (std::int32_t c = 1; c <= cols; ++c) {
            std::int32_t anchorCol = 0, anchorRow = 0, n = 0, m = 0;
            if (SSGetCellSpan(w, c, r, &anchorCol, &anchorRow, &n, &m) == 2)
                text += (text.empty() ? "" : " ") + std::to_string(c) + "," + std::to_string(r) + ":" +
                        std::to_string(n) + "," + std::to_string(m);
        }
    return text;
}

// A span lying in one line of those sorted moves with its line; one joining lines sorted, or
// reaching past the block beside them, refuses the sort and nothing moves; one outside the
// block, or in its lines past the data, stays.
TEST(SpreadLayerSort, ASpanMovesWithItsLineOrRefusesTheSort) {
    const std::vector<std::vector<std::u16string>> rows = {
        {u"c", u"3", u"x"}, {u"a", u"1", u"y"}, {u"b", u"2", u"z"}};
    const struct {
        const char* what;
        std::int32_t col, row, col2, row2;
        std::int16_t by;
        std::vector<std::array<std::int32_t, 4>> spans;
        int result;
        std::string after, spansAfter;
    } cases[] = {
        // Rows by column 2 ascending, columns by row 1 descending.
        {"a span in a row goes with it", -1, -1, -1, -1, 0, {{1, 3, 2, 1}}, 1, "a,1,y/b,2,z/c,3,x", "1,2:2,1"},
        {"two spans in rows", 1, 1, 3, 3, 0, {{1, 1, 2, 1}, {2, 2, 2, 1}}, 1, "a,1,y/b,2,z/c,3,x", "2,1:2,1 1,3:2,1"},
        {"a span joining rows", -1, -1, -1, -1, 0, {{3, 1, 1, 2}}, 0, "c,3,x/a,1,y/b,2,z", "3,1:1,2"},
        {"a span past the block beside the rows", 1, 1, 2, 3, 0, {{2, 2, 2, 1}}, 0, "c,3,x/a,1,y/b,2,z", "2,2:2,1"},
        {"a span outside the block", 1, 1, 3, 2, 0, {{1, 3, 2, 1}}, 1, "a,1,y/c,3,x/b,2,z", "1,3:2,1"},
        {"a span below the data", -1, -1, -1, -1, 0, {{1, 5, 2, 2}}, 1, "a,1,y/b,2,z/c,3,x", "1,5:2,2"},
        {"columns: a span in a column goes with it", 1, 1, 3, 3, 1, {{3, 1, 1, 2}}, 1, "x,c,3/y,a,1/z,b,2", "1,1:1,2"},
        {"columns: a span joining columns", 1, 1, 3, 3, 1, {{1, 2, 2, 1}}, 0, "c,3,x/a,1,y/b,2,z", "1,2:2,1"},
    };
    QWidget parent;
    for (const auto& c : cases) {
        SS_HWND w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        fill(w, rows);
        for (const auto& span : c.spans)
            ASSERT_EQ(SSAddCellSpan(w, span[0], span[1], span[2], span[3]), 1) << c.what;
        const SS_SORTKEY key = c.by == 0 ? SS_SORTKEY{2, 1, 0} : SS_SORTKEY{1, 2, 0};
        EXPECT_EQ(SSSortEx(w, c.col, c.row, c.col2, c.row2, c.by, &key, 1), c.result) << c.what;
        EXPECT_EQ(blockText(w, 3, 3), c.after) << c.what;
        EXPECT_EQ(spansOf(w, 4, 6), c.spansAfter) << c.what;
        SSDestroyWindow(w);
    }
}

class SpreadSort : public SpreadScript {
protected:
    void SetUp() override {
        SpreadScript::SetUp();
        fill(hwnd(), {{u"b", u"1"}, {u"c", u"2"}, {u"a", u"3"}});
    }
};

TEST_F(SpreadSort, TheStoredKeysGiveOneRecordEach) {
    // Right after a reset no key is usable: true, and the library is not asked.
    std::string log = logOf("f.s.Sort(1, 1, 2, 3, 0);\n");
    EXPECT_EQ(log.find("SSSortEx"), std::string::npos) << log;
    EXPECT_EQ(blockText(hwnd(), 2, 3), "b,1/c,2/a,3");
    EXPECT_EQ(run("out.report(f.s.Sort(1, 1, 2, 3, 0));\n"), std::vector<std::string>{"true"});
    // Entry 3 descending by column 1; entry 5 has a key but no order and is skipped.
    log = logOf("f.s.SortKey(3).value = 1; f.s.SortKeyOrder(3).value = 2; f.s.SortKey(5).value = 2;"
                " f.s.SortKeyOrder(5).value = 0;\n");
    EXPECT_EQ(log.find("SSSortEx"), std::string::npos) << log;
    SSCallLogClear();
    EXPECT_EQ(run("out.report(f.s.Sort(1, 1, 2, 3, 0));\n"), std::vector<std::string>{"true"});
    EXPECT_NE(spreadCallLog().find("SSSortEx(w,1,1,2,3,0,1)"), std::string::npos) << spreadCallLog();
    EXPECT_EQ(blockText(hwnd(), 2, 3), "c,2/b,1/a,3");
    // A reset forgets the stored keys: nothing to sort by again.
    SSCallLogClear();
    EXPECT_EQ(run("f.s.Reset(); out.report(f.s.Sort(1, 1, 2, 3, 0));\n"), std::vector<std::string>{"true"});
    EXPECT_EQ(spreadCallLog().find("SSSortEx"), std::string::npos) << spreadCallLog();
}

TEST_F(SpreadSort, KeyArraysGiveAsManyRecordsAsTheShorterHasAndLeaveTheTable) {
    SSCallLogClear();
    EXPECT_EQ(run("out.report(f.s.Sort(1, 1, 2, 3, 0, [2, 1, 2], [2, 1, 1, 1, 1]));\n"),
              std::vector<std::string>{"true"});
    EXPECT_NE(spreadCallLog().find("SSSortEx(w,1,1,2,3,0,3)"), std::string::npos) << spreadCallLog();
    EXPECT_EQ(blockText(hwnd(), 2, 3), "a,3/c,2/b,1");
    EXPECT_EQ(run("out.report(f.s.SortKey(0).value, f.s.SortKeyOrder(0).value);\n"), std::vector<std::string>{"-1 1"});
    // A sort the library refuses is false, not an error.
    EXPECT_EQ(run("out.report(f.s.Sort(1, 1, 2, 3, 0, [600], [1]));\n"), std::vector<std::string>{"false"});
    for (const char* bad : {"f.s.Sort(1, 1, 2, 3, 0, [1]);", "f.s.Sort(1, 1, 2, 3, 0, [], [1]);",
                            "f.s.Sort(1, 1, 2, 3, 0, 1, 1);"}) {
        SSCallLogClear();
        const std::vector<std::string> refused = run(std::string(bad) + "\n");
        ASSERT_EQ(refused.size(), 1u) << bad;
        EXPECT_NE(refused[0].find("arg s.Sort"), std::string::npos) << bad << refused[0];
        EXPECT_EQ(spreadCallLog().find("SSSortEx"), std::string::npos) << bad;
    }
}

} // namespace
} // namespace jex::test
