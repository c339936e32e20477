// The spreadsheet control's table operators: a table goes into the sheet through a temporary
// file and comes back out through the table copy, its cells intact, the file gone.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A CSV document "csv" whose cells hold commas, a line break and quotes.
const std::string kAwkwardTable =
    R"(var csv = new CsvDocument(); csv.parse("\"a,b\",\"x\ny\",\"q\"\"\"\nplain,\"\"\"start\",end\n");)"
    "\n";
const char* const kAwkwardCells[][3] = {{"a,b", "x\\ny", "q\\\""}, {"plain", "\\\"start", "end"}};

using SpreadTableTransfer = SpreadScriptOwnTemp;

TEST_F(SpreadTableTransfer, CellsWithCommasQuotesAndLineBreaksGoInAndComeBackIntact) {
    std::string check = kAwkwardTable + "var got = f.s << csv; out.report(got == f.s);\n";
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            check += "out.report(f.s.GetText(" + std::to_string(c + 1) + ", " + std::to_string(r + 1) + ") == \"" +
                     kAwkwardCells[r][c] + "\");\n";
    check += "out.report(f.s.DataColCnt, f.s.DataRowCnt);\n";
    std::vector<std::string> expected(7, "true");
    expected.push_back("3 2");
    EXPECT_EQ(run(check), expected) << check;
    EXPECT_EQ(leftFiles(), 0u);
    std::string back = "var copy = new CsvDocument(); var same = f.s >> copy; out.report(same == f.s);\n";
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            back += "out.report(copy.getCell(" + std::to_string(r) + ", " + std::to_string(c) + ") == \"" +
                    kAwkwardCells[r][c] + "\");\n";
    EXPECT_EQ(run(back), std::vector<std::string>(7, "true")) << back;
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadTableTransfer, AnEmptyTableLeavesTheSheetAndGivesVoid) {
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"kept"), 1);
    const std::string log = logOf("var empty = new CsvDocument(); var r = f.s << empty;"
                                  " if (r != null) out.report(\"not void\");\n");
    EXPECT_EQ(log.find("SSLoadTextFile"), std::string::npos) << log;
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"kept\""});
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadTableTransfer, ALoadReplacesTheSheetsTextsAndGoesThroughOneFile) {
    ASSERT_EQ(SSSetData(hwnd(), 4, 4, u"old"), 1);
    const std::string log = logOf(kAwkwardTable + "f.s << csv;\n");
    EXPECT_NE(log.find("SSLoadTextFile(w,\"\",\",\",\"\n\",0,\"\")"), std::string::npos) << log;
    EXPECT_EQ(run("out.report(f.s.GetText(4, 4), f.s.DataColCnt, f.s.DataRowCnt);\n"),
              std::vector<std::string>{"\"\" 3 2"});
}

} // namespace
} // namespace jex::test
