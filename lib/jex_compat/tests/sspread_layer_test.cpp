// The control library on its own: refusals, block text bounded by its stated length, the hook
// that sees every message and may withhold it, records checked against their size, and the
// call log's lines.

#include <jex_compat/vendor/spread_api.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    std::vector<std::uint32_t> before, after;
    bool withholdLeave = false;
};

int seeBefore(void* data, std::uint32_t msg, std::uint64_t, std::int64_t, std::int64_t* result) {
    auto* seen = static_cast<Seen*>(data);
    seen->before.push_back(msg);
    *result = 7;
    return msg == SS_MSG_LEAVECELL && seen->withholdLeave;
}

void seeAfter(void* data, std::uint32_t msg, std::uint64_t, std::int64_t) {
    static_cast<Seen*>(data)->after.push_back(msg);
}

class SpreadLayer : public ::testing::Test {
protected:
    void SetUp() override {
        w = SSCreateWindow(&parent);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(SSSetHook(w, &seeBefore, &seeAfter, &seen));
    }
    void TearDown() override { SSDestroyWindow(w); }
    std::string log() {
        std::string text(std::size_t(SSCallLogRead(nullptr, 0)), '\0');
        SSCallLogRead(text.data(), std::int64_t(text.size()));
        return text;
    }

    QWidget parent;
    SS_HWND w = nullptr;
    Seen seen;
};

TEST_F(SpreadLayer, RefusesHandlesAndCoordinatesOutsideTheSheet) {
    int other = 0;
    const struct {
        SS_HWND hwnd;
        std::int32_t col, row;
        int result;
    } cases[] = {{w, 1, 1, 1}, {w, 500, 500, 1}, {w, 501, 1, 0}, {w, 1, -2, 0}, {&other, 1, 1, 0}, {nullptr, 1, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SSSetData(c.hwnd, c.col, c.row, u"x"), c.result) << c.col << "," << c.row;
        EXPECT_EQ(SSGetData(c.hwnd, c.col, c.row, nullptr), c.result) << c.col << "," << c.row;
    }
    EXPECT_EQ(SSGetMaxCols(&other), 0);
    EXPECT_TRUE(SSSetMaxRows(w, 3));
    EXPECT_FALSE(SSSetDataRange(w, 1, 1, 1, 4, u"x"));
    EXPECT_TRUE(SSSetDataRange(w, -1, 2, -1, 2, u"row"));
    char16_t text[8] = {};
    EXPECT_EQ(SSGetData(w, 500, 2, text), 3);
    EXPECT_EQ(std::u16string(text), u"row");
}

TEST_F(SpreadLayer, BlockTextComesWithItsLengthAndGoesInByIt) {
    // Only the stated length is read: the rest of the buffer is no cell text.
    const char16_t in[] = u"a\tb\r\nc\td\r\nNOT";
    ASSERT_TRUE(SSClipIn(w, 1, 1, 2, 2, in, 10));
    EXPECT_EQ(SSGetData(w, 1, 3, nullptr), 0);
    std::int64_t length = -1;
    char16_t* out = SSClipOut(w, 1, 1, 2, 2, &length);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out, std::size_t(length)), u"a\tb\r\nc\td\r\n");
    SSFree(out);
    EXPECT_EQ(SSClipOut(w, 2, 1, 1, 1, &length), nullptr);
    EXPECT_FALSE(SSClipIn(w, 1, 1, 1, 1, in, -1));
}

TEST_F(SpreadLayer, TheHookSeesEveryMessageAndMayWithholdOne) {
    // The move to another row reports the row left and the row entered within the leave
    // notification's handling.
    ASSERT_TRUE(SSSetActiveCell(w, 2, 3));
    EXPECT_EQ(seen.before, (std::vector<std::uint32_t>{SS_MSG_LEAVECELL, 1292, 1294}));
    EXPECT_EQ(seen.after, (std::vector<std::uint32_t>{1292, 1294, SS_MSG_LEAVECELL}));
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 3));
    // A withheld leave notification keeps the active cell; the hook's result answers it.
    seen.withholdLeave = true;
    ASSERT_TRUE(SSSetActiveCell(w, 4, 4));
    ASSERT_TRUE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 3));
    EXPECT_EQ(seen.after.size(), 3u);
    SS_NOTIFY record{16, {2, 3, 4, 4}};
    EXPECT_EQ(SSSendMessage(w, SS_MSG_LEAVECELL, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&record))), 7);
    // The last message of a destroyed window still passes.
    SSDestroyWindow(w);
    w = nullptr;
    EXPECT_EQ(seen.before.back(), SS_WM_NCDESTROY);
    EXPECT_EQ(seen.after.back(), SS_WM_NCDESTROY);
}

TEST_F(SpreadLayer, RecordsAreReadOnlyWithinTheirSize) {
    ASSERT_TRUE(SSSetActiveCell(w, 2, 2));
    // A leave record too short for the cell it names moves nothing.
    SS_NOTIFY cut{8, {2, 2, 9, 9}};
    SSSendMessage(w, SS_MSG_LEAVECELL, 0, std::int64_t(reinterpret_cast<std::intptr_t>(&cut)));
    SSSendMessage(w, SS_MSG_LEAVECELL, 0, 0);
    std::int32_t col = 0, row = 0;
    ASSERT_TRUE(SSGetActiveCell(w, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 2));
    SS_NOTIFY oversize{sizeof(SS_NOTIFY::values) + 4, {}};
    EXPECT_FALSE(SSPostNotify(w, 1536, 0, &oversize));
    EXPECT_FALSE(SSPostNotify(w, 1536, 0, nullptr));
}

TEST_F(SpreadLayer, LogsEachCallWithItsArguments) {
    SSCallLogClear();
    SSCallLogEnable(1);
    SSSetDataRange(w, 1, 5, 500, 5, u"t");
    SSSetRowHeight(w, 0, 12.5);
    SSGetBool(w, 7);
    SSCallLogEnable(0);
    SSSetData(w, 1, 1, u"unlogged");
    EXPECT_EQ(log(), "SSSetDataRange(w,1,5,500,5,\"t\")\nSSSetRowHeight(w,0,12.5)\nSSGetBool(w,7)\n");
    SSCallLogClear();
    EXPECT_EQ(log(), "");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
