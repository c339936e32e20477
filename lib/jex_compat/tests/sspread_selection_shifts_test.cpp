// The active cell and the selected blocks move with their lines when lines are inserted or
// deleted: a block grows by the lines inserted inside it, keeps what remains of it after a
// deletion and is gone with its last line; an active cell on a deleted line takes the line that
// came after the deleted ones, and one pushed past the sheet's end the last line.

#include <jex_compat/vendor/spread_api.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

struct Block {
    std::int32_t col, row, col2, row2;
    bool operator==(const Block& o) const { return col == o.col && row == o.row && col2 == o.col2 && row2 == o.row2; }
};
std::ostream& operator<<(std::ostream& out, const Block& b) {
    return out << '{' << b.col << ',' << b.row << ',' << b.col2 << ',' << b.row2 << '}';
}

struct ShiftCase {
    const char* name;
    std::function<int(SS_HWND)> change;
    std::int32_t activeCol, activeRow;
    std::vector<Block> blocks;
};

// Before each change: the active cell (5, 6), a block B2:D8, whole rows 10 and 11, whole columns
// G and H, and a block given from its lower-right corner, L14 back to K13.
constexpr std::int32_t kMaxRows = 500; // a fresh sheet's
constexpr Block kCells{2, 3, 4, 8}, kRows{-1, 10, -1, 11}, kCols{7, -1, 8, -1}, kBackwards{12, 14, 11, 13};

class SpreadSelectionShifts : public ::testing::TestWithParam<ShiftCase> {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(SSGetMaxRows(w), kMaxRows);
        ASSERT_TRUE(SSSetActiveCell(w, 5, 6));
        const SS_CELLCOORD from{kCells.col, kCells.row}, to{kCells.col2, kCells.row2};
        ASSERT_TRUE(SSSetSelectBlock(w, &from, &to));
        for (const Block& b : {kRows, kCols, kBackwards}) {
            const SS_SELBLOCK block{b.col, b.row, b.col2, b.row2};
            ASSERT_TRUE(SSAddMultiSelBlocks(w, &block));
        }
        ASSERT_EQ(blocks(), (std::vector<Block>{kCells, kRows, kCols, kBackwards}));
    }
    void TearDown() override { SSDestroyWindow(w); }

    std::vector<Block> blocks() const {
        std::int16_t count = 0;
        SS_SELBLOCK* got = SSGetMultiSelBlocks(w, &count);
        std::vector<Block> out;
        for (std::int16_t i = 0; got && i < count; ++i)
            out.push_back({got[i].col, got[i].row, got[i].col2, got[i].row2});
        SSFree(got);
        return out;
    }

    QWidget parent;
    SS_HWND w = nullptr;
};

TEST_P(SpreadSelectionShifts, TheActiveCellAndTheBlocksMoveWithTheirLines) {
    const ShiftCase& c = GetParam();
    ASSERT_TRUE(c.change(w));
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(col, c.activeCol);
    EXPECT_EQ(row, c.activeRow);
    EXPECT_EQ(blocks(), c.blocks);
    // What the blocks say is what the sheet answers for a cell.
    for (const Block& b : c.blocks)
        if (b.col != -1 && b.row != -1) {
            EXPECT_TRUE(SSIsCellInSelection(w, b.col2, b.row2)) << b;
        }
}

const ShiftCase kShiftCases[] = {
    {"RowsInsertedAboveAll", [](SS_HWND w) { return SSInsRowRange(w, 1, 2); }, 5, 8,
     {{2, 5, 4, 10}, {-1, 12, -1, 13}, kCols, {12, 16, 11, 15}}},
    {"RowInsertedInsideABlock", [](SS_HWND w) { return SSInsRowRange(w, 5, 5); }, 5, 7,
     {{2, 3, 4, 9}, {-1, 11, -1, 12}, kCols, {12, 15, 11, 14}}},
    {"RowsInsertedBelowAll", [](SS_HWND w) { return SSInsRowRange(w, 20, 21); }, 5, 6,
     {kCells, kRows, kCols, kBackwards}},
    {"ActiveRowDeleted", [](SS_HWND w) { return SSDelRowRange(w, 6, 6); }, 5, 6,
     {{2, 3, 4, 7}, {-1, 9, -1, 10}, kCols, {12, 13, 11, 12}}},
    {"RowsAcrossABlocksTopDeleted", [](SS_HWND w) { return SSDelRowRange(w, 2, 4); }, 5, 3,
     {{2, 2, 4, 5}, {-1, 7, -1, 8}, kCols, {12, 11, 11, 10}}},
    {"AWholeBlocksRowsDeleted", [](SS_HWND w) { return SSDelRowRange(w, 10, 11); }, 5, 6,
     {kCells, kCols, {12, 12, 11, 11}}},
    {"EveryRowFromTheActiveOneDeleted", [](SS_HWND w) { return SSDelRowRange(w, 6, SSGetMaxRows(w)); }, 5, 6,
     {{2, 3, 4, 5}, kCols}},
    {"ActiveRowPushedPastTheEnd", [](SS_HWND w) { return SSInsRowRange(w, 1, kMaxRows - 3); }, 5, kMaxRows,
     {{2, kMaxRows, 4, kMaxRows}, kCols}},
    {"ColumnInsertedBeforeAll", [](SS_HWND w) { return SSInsColRange(w, 1, 1); }, 6, 6,
     {{3, 3, 5, 8}, kRows, {8, -1, 9, -1}, {13, 14, 12, 13}}},
    {"ActiveColumnDeleted", [](SS_HWND w) { return SSDelColRange(w, 5, 5); }, 5, 6,
     {kCells, kRows, {6, -1, 7, -1}, {11, 14, 10, 13}}},
    {"AWholeBlocksColumnsDeleted", [](SS_HWND w) { return SSDelColRange(w, 7, 8); }, 5, 6,
     {kCells, kRows, {10, 14, 9, 13}}},
    {"ColumnsAcrossABlocksEndDeleted", [](SS_HWND w) { return SSDelColRange(w, 4, 5); }, 4, 6,
     {{2, 3, 3, 8}, kRows, {5, -1, 6, -1}, {10, 14, 9, 13}}},
};

INSTANTIATE_TEST_SUITE_P(Changes, SpreadSelectionShifts, ::testing::ValuesIn(kShiftCases),
                         [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
