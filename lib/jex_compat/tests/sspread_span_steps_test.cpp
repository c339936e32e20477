// A span is one cell to the clicks and keys that move the active cell: a click on any of its
// cells makes its anchor (top-left) cell active, and the arrow keys and Tab step over it whole,
// landing on the anchor of a span they step into.

#include <jex_compat/vendor/spread_api.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t kMaxCols = 500; // a fresh sheet's
enum Key : std::uint64_t { Click = 0, Tab = 0x09, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28 };

struct StepCase {
    const char* name;
    // The active cell before; a click's cell.
    std::int32_t col, row;
    Key key;
    std::int32_t activeCol, activeRow;
};

class SpreadSpanSteps : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(SSGetMaxCols(w), kMaxCols);
        // C3:D4, F2:F4 and the last two columns of row 1.
        ASSERT_TRUE(SSAddCellSpan(w, 3, 3, 2, 2));
        ASSERT_TRUE(SSAddCellSpan(w, 6, 2, 1, 3));
        ASSERT_TRUE(SSAddCellSpan(w, kMaxCols - 1, 1, 2, 1));
    }
    void TearDown() override { SSDestroyWindow(w); }

    QWidget parent;
    SS_HWND w = nullptr;
};

TEST_P(SpreadSpanSteps, TheActiveCellTakesASpanAsOneCell) {
    const StepCase& c = GetParam();
    if (c.key == Click) {
        SS_RECT r{};
        ASSERT_TRUE(SSGetCellRect(w, c.col, c.row, &r));
        const std::int64_t at = ((std::int64_t(r.top + r.bottom) / 2) << 16) | ((r.left + r.right) / 2);
        SSSendMessage(w, SS_WM_LBUTTONDOWN, 1, at);
        SSSendMessage(w, SS_WM_LBUTTONUP, 0, at);
    } else {
        ASSERT_TRUE(SSSetActiveCell(w, c.col, c.row));
        SSSendMessage(w, SS_WM_KEYDOWN, c.key, 1);
    }
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(std::to_string(col) + " " + std::to_string(row),
              std::to_string(c.activeCol) + " " + std::to_string(c.activeRow));
}

const StepCase kStepCases[] = {
    {"AClickOnACoveredCell", 4, 4, Click, 3, 3},
    {"AClickOnTheAnchor", 3, 3, Click, 3, 3},
    {"AClickOnATallSpansLastCell", 6, 4, Click, 6, 2},
    {"AClickBesideTheSpans", 5, 3, Click, 5, 3},
    {"RightIntoASpan", 2, 4, Right, 3, 3},
    {"RightOutOfASpan", 3, 3, Right, 5, 3},
    {"TabOutOfASpan", 3, 3, Tab, 5, 3},
    {"LeftIntoASpan", 5, 4, Left, 3, 3},
    {"LeftOutOfASpan", 6, 2, Left, 5, 2},
    {"DownOutOfASpan", 3, 3, Down, 3, 5},
    {"DownOutOfATallSpan", 6, 2, Down, 6, 5},
    {"UpIntoASpan", 4, 5, Up, 3, 3},
    {"UpOutOfASpan", 3, 3, Up, 3, 2},
    {"RightFromASpanIntoAnother", 5, 3, Right, 6, 2},
    {"RightFromACoveredCell", 4, 4, Right, 5, 4},
    {"DownFromACoveredCell", 4, 4, Down, 4, 5},
    {"RightAtTheSheetsEndInASpan", kMaxCols - 1, 1, Right, kMaxCols - 1, 1},
    {"UpAtTheSheetsTop", 3, 1, Up, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Moves, SpreadSpanSteps, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
