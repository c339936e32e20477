// The spreadsheet control's cell borders: a block's outline or every cell's sides written, one
// side read back by its index bits.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

TEST_F(SpreadScript, AnOutlineBordersTheBlocksEdgesAndEachIndexReadsOneSide) {
    ASSERT_EQ(run("f.s.SetCellBorder(1, 1, 2, 2, 16, \"#123456\", 1);\n"), std::vector<std::string>{});
    const struct {
        const char* cell;
        const char* reported;
    } reads[] = {
        {"1, 1, 5", "\"#123456\" 1"}, // bit 1: left
        {"1, 1, 6", "\"#123456\" 1"}, // no bit 1, bit 4: top
        {"2, 1, 2", "\"#123456\" 1"}, // right
        {"1, 1, 2", "0 0"},           // inside the block
        {"1, 2, 8", "\"#123456\" 1"}, // bottom
        {"1, 1, 16", "0 0"},          // anything else: bottom
        {"1, 1, 0", "0 0"},
        {"600, 1, 1", "0 0"},         // off the sheet: never an error
    };
    for (const auto& r : reads)
        EXPECT_EQ(run("var b = f.s.GetCellBorder(" + std::string(r.cell) + "); out.report(b.Color.value, b.Style.value);\n"),
                  std::vector<std::string>{r.reported})
            << r.cell;
    // Every cell's own sides, with a colour-table index.
    SSCallLogClear();
    ASSERT_EQ(run("f.s.SetCellBorder(3, 3, 4, 3, 2, 0, 11);\n"), std::vector<std::string>{});
    EXPECT_NE(spreadCallLog().find("SSSetBorderRange(w,3,3,4,3,2,11,2147483659)"), std::string::npos) << spreadCallLog();
    EXPECT_EQ(run("var c = f.s.GetCellBorder(3, 3, 2); var d = f.s.GetCellBorder(4, 3, 2);"
                  " out.report(c.Style.value, d.Style.value);\n"),
              std::vector<std::string>{"11 11"});
    const std::vector<std::string> refused = run("f.s.SetCellBorder(1, 1, 2, 501, 1, \"#000000\", 1);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.SetCellBorder( Col=1 Row=1 Col2=2 Row2=501)"), std::string::npos) << refused[0];
}

} // namespace
} // namespace jex::test
