// The script methods that delete columns and rows: where the active cell, the selection and
// the sort indicator end up, and what they refuse.

#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

struct DeleteCase {
    const char* name;
    const char* call;
    std::int64_t mode;
    std::vector<SpreadRange> selection;
    SpreadIndex active;
    std::vector<SpreadRange> selectionAfter;
    SpreadIndex activeAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

std::string text(const std::vector<SpreadRange>& ranges) {
    std::string out;
    for (const SpreadRange& r : ranges)
        out += std::to_string(r.row1()) + "," + std::to_string(r.column1()) + "," + std::to_string(r.row2()) + "," +
               std::to_string(r.column2()) + " ";
    return out;
}

class SpreadDeleteLines : public UiScript, public ::testing::WithParamInterface<DeleteCase> {
protected:
    SpreadDeleteLines() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { maxRows = 8; maxColumns = 8; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }
    SpreadObject* sheet = nullptr;
};

TEST_P(SpreadDeleteLines, TheActiveCellAndSelectionFollowTheSurvivingLines) {
    ASSERT_NE(sheet, nullptr);
    const DeleteCase& c = GetParam();
    sheet->setOperationMode(c.mode);
    sheet->sheet().setSelectedRanges(SpreadRangeArray());
    for (const SpreadRange& r : c.selection)
        const_cast<SpreadRangeArray&>(sheet->sheet().selectedRanges()).push_back(r);
    sheet->setActiveCellIndex(c.active);
    EXPECT_TRUE(run(c.call).empty());
    const SpreadRangeArray& after = sheet->sheet().selectedRanges();
    EXPECT_EQ(text(std::vector<SpreadRange>(after.begin(), after.end())), text(c.selectionAfter));
    EXPECT_EQ(sheet->sheet().activeCellIndex().row(), c.activeAfter.row());
    EXPECT_EQ(sheet->sheet().activeCellIndex().column(), c.activeAfter.column());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SpreadDeleteLines,
    ::testing::Values(
        DeleteCase{"activeInTheBlock", "s.deleteColumns(2, 2);", 0, {}, {1, 3}, {}, {1, 2}},
        DeleteCase{"activeRightOfTheBlock", "s.deleteColumns(2, 2);", 0, {}, {1, 6}, {}, {1, 4}},
        DeleteCase{"rangeRightOfTheBlock", "s.deleteColumns(2, 2);", 0, {{1, 4, 1, 6}}, {1, 1}, {{1, 2, 1, 4}},
                   {1, 1}},
        DeleteCase{"rangeCrossingTheBlock", "s.deleteColumns(2, 2);", 0, {{1, 1, 1, 3}}, {1, 1}, {{1, 1, 1, 1}},
                   {1, 1}},
        DeleteCase{"selectionDeletedNormal", "s.deleteColumns(2, 2);", 0, {{2, 2, 5, 3}}, {2, 2}, {{2, 2, 2, 2}},
                   {2, 2}},
        DeleteCase{"selectionDeletedMultiple", "s.deleteColumns(2, 2);", 4, {{2, 2, 5, 3}}, {2, 2}, {}, {2, 2}},
        DeleteCase{"wholeRowsStay", "s.deleteColumns(2, 2);", 0, {{3, -1, 4, -1}}, {3, 1}, {{3, -1, 4, -1}},
                   {3, 1}},
        DeleteCase{"rowsBelow", "s.deleteRows(2, 3);", 0, {{6, 1, 7, 2}}, {7, 1}, {{3, 1, 4, 2}}, {4, 1}}));

struct SortCase {
    const char* call;
    std::int64_t sorted; // 0-based before
    std::int64_t after;  // the 1-based property after, 0 for none
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.call << " sorted " << c.sorted;
}

class SpreadDeleteSort : public UiScript, public ::testing::WithParamInterface<SortCase> {
protected:
    SpreadDeleteSort() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(SpreadDeleteSort, TheSortIndicatorMovesOrGoes) {
    run("Spread s { maxRows = 8; maxColumns = 8; }\n");
    auto* sheet = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(sheet, nullptr);
    sheet->setLastSortIndex(GetParam().sorted);
    EXPECT_EQ(run(std::string(GetParam().call) + " out.report(s.lastSortIndex);\n"),
              (std::vector<std::string>{std::to_string(GetParam().after)}));
}

INSTANTIATE_TEST_SUITE_P(Lines, SpreadDeleteSort,
                         ::testing::Values(SortCase{"s.deleteColumns(2, 2);", 4, 3},
                                           SortCase{"s.deleteColumns(2, 2);", 1, 0},
                                           SortCase{"s.deleteColumns(2, 2);", 2, 0},
                                           SortCase{"s.deleteColumns(2, 2);", 0, 1},
                                           // Rows always break the order, even below all data.
                                           SortCase{"s.deleteRows(7, 1);", 0, 0}));

TEST_F(SpreadDeleteSort, CountsAndPlacesBelowOneAreRefused) {
    for (const char* call : {"s.deleteColumns(0, 1);", "s.deleteColumns(1, 0);", "s.deleteRows(0, 1);",
                             "s.deleteRows(2, -1);"})
        EXPECT_EQ(run(std::string("var s = new Spread(); s.maxRows = 4; s.maxColumns = 4;\n") + call),
                  (std::vector<std::string>{"! SYS-23:5 MethodAccess_InvalidArgs"}))
            << call;
}

} // namespace
} // namespace jex::test
