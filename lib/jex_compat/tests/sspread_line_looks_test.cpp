// Whole rows and columns keep their looks once for the line: setting a line's colour, font,
// cell type or border makes no cells, the line reads them back, and a cell shows its own look,
// else its column's, else its row's; line looks move with inserted, deleted, copied, moved and
// swapped lines and travel in the library's own sheet bytes.

#include <jex_compat/vendor/spread_api.h>

#include "vendor/grid_window.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using jex::vendor::GridWindow;

constexpr SS_COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr SS_COLORREF kKeep = 0x8000FFFF;

struct Look {
    SS_COLORREF back, fore;
    std::int32_t weight;
    std::int32_t type;
    std::int16_t bottomStyle;
};

class SpreadLineLooks : public ::testing::Test {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { SSDestroyWindow(w); }
    std::size_t cellsMade() const { return std::size_t(static_cast<GridWindow*>(w)->cells().size()); }
    Look lookOf(std::int32_t col, std::int32_t row) {
        Look look{};
        SS_FONT font{};
        SS_CELLTYPE type{};
        std::int16_t styles[4] = {};
        SS_COLORREF colors[4] = {};
        EXPECT_TRUE(SSGetColor(w, col, row, &look.back, &look.fore));
        EXPECT_TRUE(SSGetFont(w, col, row, &font));
        EXPECT_TRUE(SSGetCellType(w, col, row, &type));
        EXPECT_TRUE(SSGetBorderEx(w, col, row, &styles[0], &colors[0], &styles[1], &colors[1], &styles[2], &colors[2],
                                  &styles[3], &colors[3]));
        look.weight = font.weight;
        look.type = type.type;
        look.bottomStyle = styles[3];
        return look;
    }
    // A red bold check-box look with a bottom border, given to the line.
    void giveLook(std::int32_t col, std::int32_t row) {
        ASSERT_TRUE(SSSetColor(w, col, row, kRed, kKeep));
        SS_FONT font{};
        ASSERT_TRUE(SSGetFont(w, col, row, &font));
        font.weight = 700;
        ASSERT_TRUE(SSSetFont(w, col, row, &font, 1));
        SS_CELLTYPE check{};
        ASSERT_NE(SSSetTypeCheckBox(w, &check, 0, u"ok", nullptr, nullptr), nullptr);
        ASSERT_TRUE(SSSetCellType(w, col, row, &check));
        ASSERT_TRUE(SSSetBorderRange(w, col, row, col, row, 8, 11, 0));
    }

    QWidget parent;
    SS_HWND w = nullptr;
};

TEST_F(SpreadLineLooks, ALinesLookMakesNoCellsAndReadsBackOnTheLineAndItsCells) {
    ASSERT_TRUE(SSSetMaxCols(w, 16384));
    ASSERT_TRUE(SSSetData(w, 7, 9, u"kept"));
    const struct {
        std::int32_t col, row;        // the line
        std::int32_t inCol, inRow;    // a cell on it never written
        std::int32_t outCol, outRow;  // a cell off it
    } lines[] = {{-1, 5, 16384, 5, 1, 6}, {3, -1, 3, 500, 4, 1}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.col);
        const Look before = lookOf(l.outCol, l.outRow);
        giveLook(l.col, l.row);
        EXPECT_EQ(cellsMade(), 1u);
        for (const Look& on : {lookOf(l.col, l.row), lookOf(l.inCol, l.inRow)}) {
            EXPECT_EQ(on.back, kRed);
            EXPECT_EQ(on.weight, 700);
            EXPECT_EQ(on.type, SS_TYPE_CHECKBOX_CODE);
            EXPECT_EQ(on.bottomStyle, 11);
        }
        const Look off = lookOf(l.outCol, l.outRow);
        EXPECT_EQ(off.back, before.back);
        EXPECT_EQ(off.weight, before.weight);
        EXPECT_EQ(off.type, SS_TYPE_EDIT_CODE);
        EXPECT_EQ(off.bottomStyle, 0);
        EXPECT_EQ(cellsMade(), 1u);
    }
    // Hundreds of formatted rows of 16,384 columns still make no cells.
    for (std::int32_t row = 10; row < 500; ++row)
        giveLook(-1, row);
    EXPECT_EQ(cellsMade(), 1u);
    // Clearing the lines drops their looks, still without making cells.
    ASSERT_TRUE(SSClearRange(w, -1, 5, -1, 5));
    EXPECT_EQ(lookOf(2, 5).back, lookOf(2, 6).back);
    EXPECT_EQ(cellsMade(), 1u);
}

TEST_F(SpreadLineLooks, ACellTakesItsOwnLookThenItsColumnsThenItsRows) {
    ASSERT_TRUE(SSSetColor(w, -1, 2, kRed, kBlue));
    ASSERT_TRUE(SSSetColor(w, 3, -1, kGreen, kKeep));
    ASSERT_TRUE(SSSetColor(w, 4, 4, kYellow, kKeep));
    ASSERT_TRUE(SSSetColor(w, 4, 2, kYellow, kKeep));
    const struct {
        std::int32_t col, row;
        SS_COLORREF back, fore;
    } cases[] = {
        {3, 2, kGreen, kBlue},  // the column's back, the row's fore: the column has none
        {5, 2, kRed, kBlue},    // the row's only
        {3, 7, kGreen, 0},      // the column's only
        {4, 2, kYellow, kBlue}, // its own back, the row's fore
        {4, 4, kYellow, 0},
        {5, 5, 0, 0},
    };
    SS_COLORREF defaultBack = 0, defaultFore = 0;
    ASSERT_TRUE(SSGetColor(w, 9, 9, &defaultBack, &defaultFore));
    for (const auto& c : cases) {
        SS_COLORREF back = 0, fore = 0;
        ASSERT_TRUE(SSGetColor(w, c.col, c.row, &back, &fore));
        EXPECT_EQ(back, c.back ? c.back : defaultBack) << c.col << ' ' << c.row;
        EXPECT_EQ(fore, c.fore ? c.fore : defaultFore) << c.col << ' ' << c.row;
    }
}

// The whole sheet's colour and outline are kept as the sheet's and its edge lines' looks.
TEST_F(SpreadLineLooks, TheWholeSheetsLookAndOutlineMakeNoCells) {
    ASSERT_TRUE(SSSetMaxCols(w, 16384));
    ASSERT_TRUE(SSSetColorRange(w, -1, -1, -1, -1, kRed, kKeep));
    ASSERT_TRUE(SSSetBorderRange(w, -1, -1, -1, -1, 16, 1, kBlue));
    EXPECT_EQ(cellsMade(), 0u);
    const struct {
        std::int32_t col, row;
        std::int16_t left, top, right, bottom;
    } cases[] = {{1, 1, 1, 1, 0, 0}, {16384, 500, 0, 0, 1, 1}, {1, 500, 1, 0, 0, 1}, {70, 200, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        std::int16_t styles[4] = {};
        SS_COLORREF colors[4] = {};
        ASSERT_TRUE(SSGetBorderEx(w, c.col, c.row, &styles[0], &colors[0], &styles[1], &colors[1], &styles[2],
                                  &colors[2], &styles[3], &colors[3]));
        EXPECT_EQ((std::vector<std::int16_t>{styles[0], styles[1], styles[2], styles[3]}),
                  (std::vector<std::int16_t>{c.left, c.top, c.right, c.bottom}))
            << c.col << ' ' << c.row;
        EXPECT_EQ(lookOf(c.col, c.row).back, kRed);
    }
    EXPECT_EQ(cellsMade(), 0u);
}

TEST_F(SpreadLineLooks, LineLooksMoveWithTheirLinesAndTravelInTheSheetsBytes) {
    ASSERT_TRUE(SSSetColor(w, -1, 4, kRed, kKeep));
    ASSERT_TRUE(SSSetColor(w, 6, -1, kGreen, kKeep));
    ASSERT_TRUE(SSSetBorderRange(w, -1, 4, -1, 4, 8, 1, kBlue));
    ASSERT_TRUE(SSInsRowRange(w, 2, 3));
    ASSERT_TRUE(SSDelColRange(w, 1, 1));
    const auto back = [&](std::int32_t col, std::int32_t row) {
        SS_COLORREF b = 0, f = 0;
        EXPECT_TRUE(SSGetColor(w, col, row, &b, &f));
        return b;
    };
    SS_COLORREF plain = 0, fore = 0;
    ASSERT_TRUE(SSGetColor(w, 9, 9, &plain, &fore));
    EXPECT_EQ(back(1, 6), kRed);
    EXPECT_EQ(back(1, 4), plain);
    EXPECT_EQ(back(5, 1), kGreen);
    EXPECT_EQ(back(6, 1), plain);

    // Whole rows copied, moved and swapped take their looks along.
    ASSERT_TRUE(SSCopyRange(w, -1, 6, -1, 6, -1, 8));
    EXPECT_EQ(back(2, 8), kRed);
    EXPECT_EQ(back(2, 6), kRed);
    ASSERT_TRUE(SSMoveRange(w, -1, 8, -1, 8, -1, 9));
    EXPECT_EQ(back(2, 8), plain);
    EXPECT_EQ(back(2, 9), kRed);
    ASSERT_TRUE(SSSwapRange(w, -1, 9, -1, 9, -1, 10));
    EXPECT_EQ(back(2, 9), plain);
    EXPECT_EQ(back(2, 10), kRed);

    std::int64_t size = 0;
    void* bytes = SSSaveToBuffer(w, &size, 0);
    ASSERT_NE(bytes, nullptr);
    ASSERT_TRUE(SSReset(w));
    EXPECT_EQ(back(1, 6), plain);
    ASSERT_TRUE(SSLoadFromBuffer(w, bytes, size));
    SSFree(bytes);
    EXPECT_EQ(back(1, 6), kRed);
    EXPECT_EQ(back(5, 1), kGreen);
    std::int16_t styles[4] = {};
    SS_COLORREF colors[4] = {};
    ASSERT_TRUE(SSGetBorderEx(w, 3, 6, &styles[0], &colors[0], &styles[1], &colors[1], &styles[2], &colors[2],
                              &styles[3], &colors[3]));
    EXPECT_EQ(styles[3], 1);
    EXPECT_EQ(colors[3], kBlue);
    EXPECT_EQ(cellsMade(), 0u);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
