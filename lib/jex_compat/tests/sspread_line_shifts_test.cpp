// Lines keep what they hold by line when other lines are inserted, deleted, copied, moved,
// swapped or dragged by their headers: a row's height, a column's width and user data, a hidden
// mark, and the spans, which grow by the lines inserted inside them, shrink by those deleted
// from them and go with their anchors. A size set for every line is also the size of the lines
// inserted later.

#include <jex_compat/vendor/spread_api.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr double kTall = 40, kWide = 120;
constexpr std::int64_t kWideData = 77;
// The lines looked at after each change; the sheet beyond them is left alone.
constexpr std::int32_t kLines = 24;

struct Span {
    std::int32_t col, row, cols, rows;
};

struct LineCase {
    const char* name;
    std::function<int(SS_HWND)> change;
    std::vector<std::int32_t> tallRows, wideCols, hiddenRows, hiddenCols;
    std::vector<Span> spans;
};

bool holds(const std::vector<std::int32_t>& lines, std::int32_t line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Drags column `from` by its header onto column `to`'s header, with column moves allowed.
int dragHeader(SS_HWND w, std::int32_t from, std::int32_t to) {
    constexpr std::int16_t kAllowColMove = 35;
    SS_RECT a{}, b{};
    SSSetBool(w, kAllowColMove, 1);
    if (!SSGetBool(w, kAllowColMove) || !SSGetCellRect(w, from, 0, &a) || !SSGetCellRect(w, to, 0, &b))
        return 0;
    const auto at = [](const SS_RECT& r) { return std::int64_t(((r.top + 2) << 16) | (r.left + 2)); };
    SSSendMessage(w, SS_WM_LBUTTONDOWN, 1, at(a));
    SSSendMessage(w, SS_WM_LBUTTONUP, 0, at(b));
    return 1;
}

class SpreadLineShifts : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(SSGetRowHeight(w, kLines + 1, &defaultHeight));
        ASSERT_TRUE(SSGetColWidth(w, kLines + 1, &defaultWidth));
        // A tall row 5, a wide column 4, hidden row 8 and column 7, a 2x2 span at (10, 10).
        ASSERT_TRUE(SSSetRowHeight(w, 5, kTall));
        ASSERT_TRUE(SSSetColWidth(w, 4, kWide));
        ASSERT_TRUE(SSSetColUserData(w, 4, kWideData));
        ASSERT_TRUE(SSShowRow(w, 8, 0));
        ASSERT_TRUE(SSShowCol(w, 7, 0));
        ASSERT_TRUE(SSAddCellSpan(w, 10, 10, 2, 2));
    }
    void TearDown() override { SSDestroyWindow(w); }

    QWidget parent;
    SS_HWND w = nullptr;
    double defaultHeight = 0, defaultWidth = 0;
};

TEST_P(SpreadLineShifts, SizesHiddenMarksAndSpansFollowTheirLines) {
    const LineCase& c = GetParam();
    ASSERT_TRUE(c.change(w));
    for (std::int32_t line = 1; line <= kLines; ++line) {
        double height = 0, width = 0;
        ASSERT_TRUE(SSGetRowHeight(w, line, &height));
        ASSERT_TRUE(SSGetColWidth(w, line, &width));
        EXPECT_EQ(height, holds(c.tallRows, line) ? kTall : defaultHeight) << "row " << line;
        EXPECT_EQ(width, holds(c.wideCols, line) ? kWide : defaultWidth) << "column " << line;
        EXPECT_EQ(SSIsRowHidden(w, line) != 0, holds(c.hiddenRows, line)) << "row " << line;
        EXPECT_EQ(SSIsColHidden(w, line) != 0, holds(c.hiddenCols, line)) << "column " << line;
    }
    for (const std::int32_t col : c.wideCols) {
        std::int64_t data = 0;
        ASSERT_TRUE(SSGetColUserData(w, col, &data));
        EXPECT_EQ(data, kWideData) << "column " << col;
    }
    // Every cell answers for the span covering it, if any.
    for (std::int32_t row = 1; row <= kLines; ++row)
        for (std::int32_t col = 1; col <= kLines; ++col) {
            std::int32_t anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
            const std::int16_t got = SSGetCellSpan(w, col, row, &anchorCol, &anchorRow, &cols, &rows);
            const auto covering = std::find_if(c.spans.begin(), c.spans.end(), [&](const Span& s) {
                return col >= s.col && col < s.col + s.cols && row >= s.row && row < s.row + s.rows;
            });
            if (covering == c.spans.end()) {
                EXPECT_EQ(got, 0) << col << ' ' << row;
                continue;
            }
            EXPECT_EQ(got, col == covering->col && row == covering->row ? 2 : 1) << col << ' ' << row;
            EXPECT_EQ((std::vector<std::int32_t>{anchorCol, anchorRow, cols, rows}),
                      (std::vector<std::int32_t>{covering->col, covering->row, covering->cols, covering->rows}))
                << col << ' ' << row;
        }
}

const LineCase kLineCases[] = {
    {"RowsInsertedAboveAll", [](SS_HWND w) { return SSInsRowRange(w, 2, 3); }, {7}, {4}, {10}, {7}, {{10, 12, 2, 2}}},
    {"RowInsertedInsideTheSpan", [](SS_HWND w) { return SSInsRowRange(w, 11, 11); }, {5}, {4}, {8}, {7},
     {{10, 10, 2, 3}}},
    {"RowInsertedAfterAll", [](SS_HWND w) { return SSInsRowRange(w, 12, 12); }, {5}, {4}, {8}, {7},
     {{10, 10, 2, 2}}},
    {"RowDeletedAboveAll", [](SS_HWND w) { return SSDelRowRange(w, 2, 2); }, {4}, {4}, {7}, {7}, {{10, 9, 2, 2}}},
    {"TallRowDeleted", [](SS_HWND w) { return SSDelRowRange(w, 5, 5); }, {}, {4}, {7}, {7}, {{10, 9, 2, 2}}},
    {"HiddenRowDeleted", [](SS_HWND w) { return SSDelRowRange(w, 8, 8); }, {5}, {4}, {}, {7}, {{10, 9, 2, 2}}},
    {"SpansLastRowDeleted", [](SS_HWND w) { return SSDelRowRange(w, 11, 11); }, {5}, {4}, {8}, {7},
     {{10, 10, 2, 1}}},
    {"SpansAnchorRowDeleted", [](SS_HWND w) { return SSDelRowRange(w, 10, 10); }, {5}, {4}, {8}, {7}, {}},
    {"RowsAcrossTheSpansTopDeleted", [](SS_HWND w) { return SSDelRowRange(w, 9, 10); }, {5}, {4}, {8}, {7}, {}},
    {"RowsAcrossTheSpansBottomDeleted", [](SS_HWND w) { return SSDelRowRange(w, 11, 13); }, {5}, {4}, {8}, {7},
     {{10, 10, 2, 1}}},
    {"ColumnsInsertedBeforeAll", [](SS_HWND w) { return SSInsColRange(w, 1, 2); }, {5}, {6}, {8}, {9},
     {{12, 10, 2, 2}}},
    {"ColumnInsertedInsideTheSpan", [](SS_HWND w) { return SSInsColRange(w, 11, 11); }, {5}, {4}, {8}, {7},
     {{10, 10, 3, 2}}},
    {"WideColumnDeleted", [](SS_HWND w) { return SSDelColRange(w, 4, 4); }, {5}, {}, {8}, {6}, {{9, 10, 2, 2}}},
    {"HiddenColumnDeleted", [](SS_HWND w) { return SSDelColRange(w, 7, 7); }, {5}, {4}, {8}, {}, {{9, 10, 2, 2}}},
    {"ColumnsAcrossTheSpansRightDeleted", [](SS_HWND w) { return SSDelColRange(w, 11, 12); }, {5}, {4}, {8}, {7},
     {{10, 10, 1, 2}}},
    {"SpansAnchorColumnDeleted", [](SS_HWND w) { return SSDelColRange(w, 10, 10); }, {5}, {4}, {8}, {7}, {}},
    {"TallRowMoved", [](SS_HWND w) { return SSMoveRange(w, -1, 5, -1, 5, -1, 15); }, {15}, {4}, {8}, {7},
     {{10, 10, 2, 2}}},
    {"SpansRowsSwapped", [](SS_HWND w) { return SSSwapRange(w, -1, 10, -1, 11, -1, 20); }, {5}, {4}, {8}, {7},
     {{10, 20, 2, 2}}},
    {"HiddenRowSwappedWithTheTallOne", [](SS_HWND w) { return SSSwapRange(w, -1, 5, -1, 5, -1, 8); }, {8}, {4}, {5},
     {7}, {{10, 10, 2, 2}}},
    {"WideColumnCopied", [](SS_HWND w) { return SSCopyRange(w, 4, -1, 4, -1, 14, -1); }, {5}, {4, 14}, {8}, {7},
     {{10, 10, 2, 2}}},
    {"SpansColumnsCopied", [](SS_HWND w) { return SSCopyRange(w, 10, -1, 11, -1, 13, -1); }, {5}, {4}, {8}, {7},
     {{10, 10, 2, 2}, {13, 10, 2, 2}}},
    {"HiddenColumnMoved", [](SS_HWND w) { return SSMoveRange(w, 7, -1, 7, -1, 3, -1); }, {5}, {4}, {8}, {3},
     {{10, 10, 2, 2}}},
    // A span crossing the lines brought over gives way to the one they bring.
    {"SpanMovedOntoACrossingOne",
     [](SS_HWND w) { return SSAddCellSpan(w, 10, 2, 2, 2) && SSMoveRange(w, -1, 10, -1, 11, -1, 3); }, {5}, {4},
     {8}, {7}, {{10, 3, 2, 2}}},
    // A header drag: the columns between close up, and their spans go with them.
    {"WideColumnDraggedRight", [](SS_HWND w) { return dragHeader(w, 4, 12); }, {5}, {12}, {8}, {6},
     {{9, 10, 2, 2}}},
    {"ColumnDraggedLeftPastAll", [](SS_HWND w) { return dragHeader(w, 13, 2); }, {5}, {5}, {8}, {8},
     {{11, 10, 2, 2}}},
    {"ColumnDraggedWithItsOwnSpan",
     [](SS_HWND w) { return SSAddCellSpan(w, 15, 2, 1, 3) && dragHeader(w, 15, 3); }, {5}, {5}, {8}, {8},
     {{3, 2, 1, 3}, {11, 10, 2, 2}}},
    {"ColumnDraggedPastTheSpan", [](SS_HWND w) { return dragHeader(w, 9, 14); }, {5}, {4}, {8},
     {7}, {{9, 10, 2, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Changes, SpreadLineShifts, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct AllLinesCase {
    const char* name;
    bool rows;
    std::function<int(SS_HWND)> change;
    double size;
    // The lines, the header among them, that keep a size of their own.
    std::vector<std::pair<std::int32_t, double>> own;
};

class SpreadAllLinesSize : public ::testing::TestWithParam<AllLinesCase> {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        // A tall row 5, a wide column 4 and a taller header row.
        ASSERT_TRUE(SSSetRowHeight(w, 5, kTall));
        ASSERT_TRUE(SSSetColWidth(w, 4, kWide));
        ASSERT_TRUE(SSSetRowHeight(w, 0, kTall));
    }
    void TearDown() override { SSDestroyWindow(w); }

    QWidget parent;
    SS_HWND w = nullptr;
};

TEST_P(SpreadAllLinesSize, LinesInsertedLaterTakeTheSizeSetForEveryLine) {
    const AllLinesCase& c = GetParam();
    ASSERT_TRUE(c.change(w));
    const std::int32_t last = c.rows ? SSGetMaxRows(w) : SSGetMaxCols(w);
    std::vector<std::int32_t> lines{last};
    for (std::int32_t line = c.rows ? 0 : 1; line <= kLines; ++line)
        lines.push_back(line);
    for (const std::int32_t line : lines) {
        double size = 0;
        ASSERT_TRUE(c.rows ? SSGetRowHeight(w, line, &size) : SSGetColWidth(w, line, &size)) << line;
        const auto own = std::find_if(c.own.begin(), c.own.end(), [&](const auto& o) { return o.first == line; });
        EXPECT_EQ(size, own == c.own.end() ? c.size : own->second) << "line " << line;
    }
}

const AllLinesCase kAllLinesSizes[] = {
    {"ColumnsInsertedAfterAWidthForAll", false,
     [](SS_HWND w) { return SSSetColWidth(w, -1, 100) && SSInsColRange(w, 3, 4); }, 100, {}},
    {"ColumnInsertedAfterAPixelWidthForAll", false,
     [](SS_HWND w) { return SSSetColWidthInPixels(w, -1, 90) && SSInsColRange(w, 1, 1); }, 90, {}},
    {"ColumnsGivenTheirOwnWidthAfterwardsKeepIt", false,
     [](SS_HWND w) { return SSSetColWidth(w, -1, 100) && SSSetColWidth(w, 6, 30) && SSInsColRange(w, 2, 2); },
     100, {{7, 30}}},
    {"ColumnsInsertedAfterAWidthInTwipsForAll", false,
     [](SS_HWND w) { return SSSetUnitType(w, 2) && SSSetColWidth(w, -1, 1500) && SSInsColRange(w, 2, 3); }, 1500,
     {}},
    {"ColumnsAddedToTheSheetAfterAWidthForAll", false,
     [](SS_HWND w) { return SSSetColWidth(w, -1, 100) && SSSetMaxCols(w, SSGetMaxCols(w) + 5); }, 100, {}},
    {"RowsInsertedAfterAHeightForAll", true,
     [](SS_HWND w) { return SSSetRowHeight(w, -1, 33) && SSInsRowRange(w, 2, 3); }, 33, {{0, kTall}}},
    {"RowInsertedAfterAPixelHeightForAll", true,
     [](SS_HWND w) { return SSSetRowHeightInPixels(w, -1, 27) && SSInsRowRange(w, 6, 6); }, 27, {{0, kTall}}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, SpreadAllLinesSize, ::testing::ValuesIn(kAllLinesSizes),
                         [](const ::testing::TestParamInfo<AllLinesCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
