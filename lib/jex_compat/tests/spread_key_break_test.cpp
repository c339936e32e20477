// A table loaded into a compatibility sheet's row array with "<<": rows by position, the
// key-break events on the break column, a handler moving the row the load goes on at, and
// "\"LoadBreak\"" after every load.

#include "spread_compat_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace jex::test {
namespace {

using Lines = std::vector<std::string>;

class CompatSpreadKeyBreak : public CompatSpreadScript {};

// Key column 0 with the source rows (x, 1), (x, 2), (y, 3).
TEST_F(CompatSpreadKeyBreak, BreakEventsComeAtTheirTimingAndAHandlerMovesTheLoad) {
    const struct {
        int breakKey;
        int moveTo;  // what the first break handler leaves in "currentIndex"; -9: nothing
        Lines events;
        std::vector<std::string> column1;  // the sheet's column 1 after the load
    } cases[] = {
        {1, -9, {"\"KeyBreak\" 0 1", "\"EndBreak\" 0 2", "\"LoadBreak\""}, {"1", "2", "3"}},
        {1, 2, {"\"KeyBreak\" 0 1", "\"EndBreak\" 0 3", "\"LoadBreak\""}, {"1", "2", "", "3"}},
        {-1, -9, {"\"BeginBreak\" 0 0", "\"KeyBreak\" 0 2", "\"LoadBreak\""}, {"1", "2", "3"}},
        {0, -9, {"\"LoadBreak\""}, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakKey * 10 + c.moveTo);
        makeSheet("T::Row r[] { T::Key k { BreakKey = " + std::to_string(c.breakKey) +
                  "; } JEX::Compatible::V51::Standard::SpreadColumn v; }");
        const Lines lines = run(form() + ".s.r.k.moveTo = " + std::to_string(c.moveTo) +
                                ";\nvar csv = new CsvDocument(); csv.parse(\"x,1\\nx,2\\ny,3\\n\");\n" +
                                form() + ".s.r << csv;\n");
        EXPECT_EQ(lines, c.events);
        ASSERT_EQ(sheet().maxRows(), std::int64_t(c.column1.size()));
        ASSERT_EQ(sheet().maxColumns(), 2);
        for (std::size_t i = 0; i < c.column1.size(); ++i)
            EXPECT_EQ(cellText(std::int64_t(i), 1), c.column1[i]) << i;
        EXPECT_EQ(cellText(std::int64_t(c.column1.size()) - 1, 0), "y");
    }
}

// Two keys changing at once break on the higher one; an empty source still ends its last group.
TEST_F(CompatSpreadKeyBreak, TheHigherKeyWinsAndAnEmptySourceEndsAtMinusOne) {
    makeSheet("T::Row r[] { T::Key a { BreakKey = 1; } T::Key b { BreakKey = 2; } }");
    EXPECT_EQ(run("var csv = new CsvDocument(); csv.parse(\"x,p\\ny,q\\n\"); f0.s.r << csv;\n"),
              (Lines{"\"KeyBreak\" 1 0", "\"EndBreak\" 1 1", "\"LoadBreak\""}));
    EXPECT_EQ(run("var csv = new CsvDocument(); csv.insertColumn(); csv.insertColumn(); f0.s.r << csv;\n"),
              (Lines{"\"EndBreak\" 1 -1", "\"LoadBreak\""}));
}

// Without key columns the array grows ahead to the source's rows; a single row takes every
// source row in turn and keeps the last; the row itself as source copies nothing.
TEST_F(CompatSpreadKeyBreak, PlainLoadsGrowTheArrayOrOverwriteASingleRow) {
    makeSheet("T::Row r[1] { JEX::Compatible::V51::Standard::SpreadColumn v; }\n"
              "T::Row one { JEX::Compatible::V51::Standard::SpreadColumn v; }");
    EXPECT_EQ(run("var csv = new CsvDocument(); csv.parse(\"a\\nb\\nc\\n\"); f0.s.r << csv; f0.s.one << csv;\n"
                  "out.report(f0.s.r.length, f0.s.r[2].v.Value, f0.s.one.v.Value, f0.s.one << f0.s.one == f0.s.one);\n"),
              (Lines{"\"LoadBreak\"", "\"LoadBreak\"", "3 \"c\" \"c\" true"}));
    EXPECT_EQ(sheet().maxRows(), 4);
    EXPECT_EQ(cellText(2, 0), "c");
    EXPECT_EQ(cellText(3, 0), "c");
}

// The sheet's rows read out as a table: display texts by position.
TEST_F(CompatSpreadKeyBreak, RowsAreReadOutAsATable) {
    makeSheet("T::Row r[2] { JEX::Compatible::V51::Standard::SpreadColumn a; "
              "JEX::Compatible::V51::Standard::SpreadColumn b; }");
    EXPECT_EQ(run("f0.s.r[0].a.Value = \"1\"; f0.s.r[0].b.Value = \"2\"; f0.s.r[1].a.Value = \"3\";\n"
                  "var csv = new CsvDocument(); csv << f0.s.r; out.report(csv.rows, csv.toString());\n"),
              (Lines{"2 \"1,2\n3,\n\""}));
}

// With the sheet's key-break setting the array grows row by row and the sheet is brought up to
// date before each row: a break handler sees the rows written so far; without it the array is
// grown ahead and the sheet waits for its next synchronisation.
TEST_F(CompatSpreadKeyBreak, TheSheetsKeyBreakSettingKeepsTheSheetCurrentDuringTheLoad) {
    ASSERT_EQ(run("namespace T { class Counting extends JEX::Compatible::V51::Standard::SpreadColumn {\n"
                  "  property sheet { get { return s; } set(v) { s = v; } var s = null; }\n"
                  "  function OnKeyBreak(e) { root.out.report(sheet.maxRows); } } }\n"),
              Lines{});
    for (const bool setting : {true, false}) {
        makeSheet("T::Row r[] { T::Counting k { BreakKey = 1; } }",
                  std::string("_UseKeyBreak = ") + (setting ? "true;" : "false;"));
        EXPECT_EQ(run(form() + ".s.r.k.sheet = " + form() + ".s;\n"
                      "var csv = new CsvDocument(); csv.parse(\"x\\nx\\ny\\n\"); " + form() + ".s.r << csv;\n"),
                  (Lines{setting ? "2" : "0", "\"LoadBreak\""}))
            << setting;
        EXPECT_EQ(sheet().maxRows(), 3);
    }
}

// A source with named columns is a document of named fields, placed by the generic operator,
// not copied by position.
TEST_F(CompatSpreadKeyBreak, ANamedSourceGoesToTheGenericOperator) {
    makeSheet("T::Row r[] { T::Key k { BreakKey = 1; } }");
    const Lines lines = run("var csv = new CsvDocument(); csv.parse(\"x\\ny\\n\"); csv.setColumnName(0, \"k\");\n"
                            "f0.s.r << csv;\n");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"LoadBreak\""), 0) << lines.front();
}

} // namespace
} // namespace jex::test
