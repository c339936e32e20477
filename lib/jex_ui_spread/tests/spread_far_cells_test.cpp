// Cells far from a row's first column: a row costs what its cells hold wherever they stand, its
// cells keep their places as others are made, and columns inserted or deleted before them move
// them as they move a row's first cells (the row store checked against a plain map of columns).

#include "spread_sheet_support.h"
#include "support/address_sanitizer.h"

#include <jex_ui_spread/extras/spread_cell_row.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// The row's cells as a map from column to the value they hold.
std::map<std::int64_t, std::int64_t> held(const SpreadCellRow& row) {
    std::map<std::int64_t, std::int64_t> cells;
    row.each([&cells](std::int64_t column, const SpreadCell& cell) {
        if (!cell.value().isVoid())
            cells[column] = cell.value().toInteger();
    });
    return cells;
}

// Random makes, insertions and deletions near the first columns and far from them, from a
// fixed seed: the row holds what a map of columns holds after the same edits, every made
// cell is found where it stands, and a cell made earlier stays in place while others are made.
TEST(SpreadCellRowAgainstAMap, RandomEditsLeaveEveryValueInItsColumn) {
    std::mt19937_64 random(20250115);
    SpreadCellRow row;
    std::map<std::int64_t, std::int64_t> model;
    const auto column = [&random]() -> std::int64_t {
        switch (random() % 3) {
        case 0:
            return std::int64_t(random() % 24);
        case 1:
            return std::int64_t(random() % 200);
        default:
            return 16000 + std::int64_t(random() % 384);
        }
    };
    const auto noLock = [](std::int64_t) { return false; };
    for (int step = 0; step < 4000; ++step) {
        const unsigned kind = unsigned(random() % 10);
        if (kind < 7) {
            const std::int64_t at = column();
            const SpreadCell* first = model.empty() ? nullptr : row.find(model.begin()->first);
            row.make(at, noLock).setValue(Primitive::Integer(step));
            model[at] = step;
            if (first && model.begin()->first != at) {
                ASSERT_EQ(row.find(model.begin()->first), first) << "a made cell moved, at step " << step;
            }
        } else if (kind < 9) {
            const std::int64_t at = column(), count = 1 + std::int64_t(random() % 20);
            row.insertColumns(at, count, false);
            std::map<std::int64_t, std::int64_t> moved;
            for (const auto& [c, value] : model)
                moved[c >= at ? c + count : c] = value;
            model.swap(moved);
        } else {
            const std::int64_t first = column(), end = first + 1 + std::int64_t(random() % 30);
            row.eraseColumns(first, end);
            std::map<std::int64_t, std::int64_t> kept;
            for (const auto& [c, value] : model)
                if (c < first || c >= end)
                    kept[c >= end ? c - (end - first) : c] = value;
            model.swap(kept);
        }
        ASSERT_EQ(held(row), model) << "after step " << step;
        for (const auto& [c, value] : model) {
            ASSERT_NE(row.find(c), nullptr) << c;
            ASSERT_EQ(row.find(c)->value().toInteger(), value) << c;
        }
        ASSERT_GE(row.extent(), model.empty() ? 0 : model.rbegin()->first + 1);
    }
}

struct FarCase {
    const char* name;
    std::vector<std::int64_t> columns; // 0-based columns each held row holds a value in
};

class SpreadFarCells : public ::testing::TestWithParam<FarCase> {};

// 3,000 values in scattered rows of a sheet of the worksheet's size, in its first column, its
// last, or both: the rows cost what they hold (a cell in the last column once cost 90 bytes for
// each column before it), every value reads back, the walks find them and the sheet's document
// holds them alone.
TEST_P(SpreadFarCells, ARowCostsWhatItsCellsHoldWhereverTheyStand) {
    constexpr std::int64_t rows = 3000;
    SpreadSheet sheet = sized(SpreadSheet::MAX_ROWS, SpreadSheet::MAX_COLUMNS);
    const std::size_t before = heapInUse();
    const auto rowOf = [](std::int64_t k) { return (k * 7919 + 13) % SpreadSheet::MAX_ROWS; };
    for (std::int64_t k = 0; k < rows; ++k)
        for (const std::int64_t c : GetParam().columns)
            sheet.cell(rowOf(k), c)->setValue(Primitive::Integer(k));
    // A cell and its row's records take a few hundred bytes; a cell for every column, 1.4 MB a row.
    if (!kAddressSanitizer) {
        EXPECT_LT(heapInUse() - before, std::size_t(rows) * 4096);
    }
    for (std::int64_t k = 0; k < rows; ++k)
        for (const std::int64_t c : GetParam().columns) {
            ASSERT_TRUE(sheet.isMaterialised(rowOf(k), c));
            ASSERT_EQ(sheet.cellRef(rowOf(k), c)->value(), Primitive::Integer(k));
        }
    EXPECT_FALSE(sheet.isMaterialised(rowOf(0), GetParam().columns.back() - 1));
    EXPECT_EQ(sheet.lastDataColumn(false), GetParam().columns.back());
    EXPECT_EQ(sheet.firstDataColumn(false), GetParam().columns.front());
    std::int64_t found = 0;
    sheet.eachMadeCell([&found](const SpreadIndex&) { ++found; });
    EXPECT_EQ(found, rows * std::int64_t(GetParam().columns.size()));
    QByteArray document;
    sheet.saveXml(SpreadRange(), document);
    EXPECT_EQ(document.count("<cell "), int(found));
}

INSTANTIATE_TEST_SUITE_P(Columns, SpreadFarCells,
                         ::testing::Values(FarCase{"First", {0}}, FarCase{"Last", {SpreadSheet::MAX_COLUMNS - 1}},
                                           FarCase{"FirstAndLast", {0, SpreadSheet::MAX_COLUMNS - 1}},
                                           FarCase{"PastTheRun", {0, 1, SpreadCellRow::kGap + 2, 9000}}),
                         [](const ::testing::TestParamInfo<FarCase>& info) { return info.param.name; });

// Columns inserted before a row's cells move them, near and far; a wide insertion inside a row
// gives its new cells the row's lock default, also under a sheet whose lock default is on; the
// deletion brings every cell back to its column.
TEST(SpreadFarCellLines, ColumnsInsertedAndDeletedBeforeCellsMoveThem) {
    SpreadSheet sheet = sized(4, 16000);
    sheet.setDefaultLock(true);
    sheet.setLinesDefaultLock(true, 0, 0, false);
    for (const std::int64_t c : {0, 1, 2, 3, 15000})
        sheet.cell(0, c)->setValue(Primitive::Integer(c));
    sheet.cell(2, 15001)->setValue(Primitive::Integer(-1));
    std::set<SpreadIndex> dependents;
    ASSERT_TRUE(sheet.insertColumns(2, 100, dependents, UNDOPUSH_NONE));
    for (const auto& [from, to] : std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}, {1, 1}, {2, 102}, {3, 103},
                                                                                     {15000, 15100}})
        EXPECT_EQ(sheet.cellRef(0, to)->value(), Primitive::Integer(from)) << from;
    EXPECT_EQ(sheet.cellRef(2, 15101)->value(), Primitive::Integer(-1));
    for (std::int64_t c = 2; c < 102; ++c)
        ASSERT_FALSE(sheet.cellRef(0, c)->lock()) << "column " << c << " takes its row's lock default";
    EXPECT_TRUE(sheet.cellRef(1, 50)->lock());
    ASSERT_TRUE(sheet.deleteColumns(2, 100, dependents, UNDOPUSH_NONE));
    for (const std::int64_t c : {0, 1, 2, 3, 15000})
        EXPECT_EQ(sheet.cellRef(0, c)->value(), Primitive::Integer(c)) << c;
    EXPECT_EQ(sheet.cellRef(2, 15001)->value(), Primitive::Integer(-1));
    EXPECT_EQ(sheet.lastDataColumn(false), 15001);
}

} // namespace
} // namespace jex::test
