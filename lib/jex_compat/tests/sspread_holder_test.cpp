// The spreadsheet control's indexed properties: each method returns a new holder of the property
// at its index, which reads and writes through the control on every access.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace jex::test {
namespace {

TEST_F(SpreadScript, ACheckBoxPictureHolderReadsNullAndWritesTheTemplate) {
    EXPECT_EQ(run("out.report(f.s.TypeCheckPicture(1).value == null);\n"), std::vector<std::string>{"true"});
    // A write reaches the check-box template and goes to the current cell; an index past the
    // six pictures changes none of them but still writes the template.
    const std::string log = logOf("f.s.Col = 2; f.s.Row = 3; f.s.CellType = 10; f.s.TypeCheckText = \"t\";"
                                  " f.s.TypeCheckPicture(6).value = null;\n");
    const std::size_t last = log.rfind("SSSetTypeCheckBox(w,0,\"t\")\nSSSetCellType(w,2,3,12)");
    EXPECT_NE(last, std::string::npos) << log;
    EXPECT_NE(log.rfind("SSSetTypeCheckBox(w,0,\"t\")\nSSSetCellType(w,2,3,12)", last - 1), std::string::npos) << log;
}

// The text of the property-index error, which the form's messages lack.
const std::string kIndexMessage = "var m = new XmlDocument(); m.parse(\"<m><message><E31>index %s.%s %s</E31></message></m>\");\n"
                                  "JEX::Compatible::V51::System::Exception.loadMessages(\"";

TEST_F(SpreadScript, SortKeysAreStoredPerIndexAndResetWithTheControl) {
    EXPECT_EQ(run("out.report(f.s.SortKey(0).value, f.s.SortKeyOrder(0).value, f.s.SortKey(255).value);\n"),
              std::vector<std::string>{"-1 1 -1"});
    // Keys keep their low 32 bits, orders their low 16 bits, and nothing reaches the library.
    const std::string log = logOf("f.s.SortKey(255).value = 4294967299; f.s.SortKeyOrder(3).value = 65538;\n");
    EXPECT_EQ(log, "");
    EXPECT_EQ(run("out.report(f.s.SortKey(255).value, f.s.SortKeyOrder(3).value, f.s.SortKey(254).value);\n"),
              std::vector<std::string>{"3 2 -1"});
    EXPECT_EQ(run("f.s.SortKey(7).value = -5; out.report(f.s.SortKey(7).value);\n"), std::vector<std::string>{"-5"});
    EXPECT_EQ(run("f.s.Reset(); out.report(f.s.SortKey(255).value, f.s.SortKeyOrder(3).value);\n"),
              std::vector<std::string>{"-1 1"});
}

TEST_F(SpreadScript, SortKeyIndexesOutsideTheTableRaiseTheIndexError) {
    ASSERT_EQ(run(kIndexMessage + context().localeManager().locale().name().toStdString() + "\", \"EXT\", m);\n"),
              std::vector<std::string>{});
    expectErrors({{"out.report(f.s.SortKey(256).value);", "index s.SortKey 256"},
                 {"out.report(f.s.SortKey(-1).value);", "index s.SortKey -1"},
                 {"f.s.SortKey(-1).value = 2;", "index s.SortKey -1"},
                 {"f.s.SortKeyOrder(256).value = 2;", "index s.SortKeyOrder 256"},
                 {"out.report(f.s.SortKeyOrder(-7).value);", "index s.SortKeyOrder -7"}});
}

TEST_F(SpreadScript, WidthsAndHeightsGoToTheLibraryInTwipsAndReadBackInPixels) {
    // -2 stands for the stored column or row; each holder reads through on every access.
    const std::string log = logOf("f.s.Col = 3; f.s.Row = 4; var w = f.s.ColWidth(-2); w.value = 100;"
                                  " f.s.RowHeight(5).value = 40; f.s.RowHeight(-2).value = 7;\n");
    // An assignment reads the property first.
    EXPECT_EQ(log, "SSGetColWidth(w,3)\nSSSetColWidth(w,3,1500)\nSSGetRowHeight(w,5)\nSSSetRowHeight(w,5,600)\n"
                   "SSGetRowHeight(w,4)\nSSSetRowHeight(w,4,105)\n");
    EXPECT_EQ(run("var w = f.s.ColWidth(3); out.report(w.value, f.s.ColWidth(2).value, f.s.RowHeight(5).value,"
                  " f.s.RowHeight(4).value);\n"
                  "f.s.ColWidth(3).value = 30; out.report(w.value);\n"),
              (std::vector<std::string>{"100 64 40 7", "30"}));
    std::int32_t pixels = 0;
    ASSERT_TRUE(SSGetColWidthInPixels(hwnd(), 3, &pixels));
    EXPECT_EQ(pixels, 30);
    ASSERT_TRUE(SSGetRowHeightInPixels(hwnd(), 5, &pixels));
    EXPECT_EQ(pixels, 40);
}

TEST_F(SpreadScript, RefusedSizeReadsRaiseTheReadErrorNamingTheIndexAsGiven) {
    expectErrors({{"f.s.Col = 900; out.report(f.s.ColWidth(-2).value);", "get s.ColWidth ( Col=-2)"},
                 {"out.report(f.s.ColWidth(501).value);", "get s.ColWidth ( Col=501)"},
                 {"out.report(f.s.RowHeight(-5).value);", "get s.RowHeight ( Row=-5)"},
                 {"out.report(f.s.MaxTextColWidth(0).value);", "get s.MaxTextColWidth ( Col=0)"},
                 {"out.report(f.s.MaxTextRowHeight(501).value);", "get s.MaxTextRowHeight ( Row=501)"}});
}

TEST_F(SpreadScript, LongestTextSizesAreReadOnlyAndFollowTheTexts) {
    ASSERT_EQ(run("f.s.SetText(2, 1, \"a\"); f.s.SetText(2, 3, \"a much longer text\"); f.s.SetText(4, 3, \"b\");\n"),
              std::vector<std::string>{});
    const std::vector<std::string> sizes =
        run("out.report(f.s.MaxTextColWidth(2).value, f.s.MaxTextColWidth(4).value, f.s.MaxTextColWidth(5).value,"
            " f.s.MaxTextRowHeight(3).value, f.s.MaxTextRowHeight(2).value);\n");
    ASSERT_EQ(sizes.size(), 1u);
    int longest = 0, shortest = 0, empty = -1, tallest = 0, none = -1;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "%d %d %d %d %d", &longest, &shortest, &empty, &tallest, &none), 5)
        << sizes[0];
    EXPECT_GT(longest, 4 * shortest) << sizes[0];
    EXPECT_GT(shortest, 0);
    EXPECT_EQ(empty, 0);
    EXPECT_GE(tallest, 10);
    EXPECT_EQ(none, 0);
    ASSERT_EQ(run("var m = new XmlDocument(); m.parse(\"<m><message><E308>read-only %s</E308></message></m>\");\n"
                  "JEX::Compatible::V51::System::Exception.loadMessages(\"" +
                  context().localeManager().locale().name().toStdString() + "\", \"JEX\", m);\n"),
              std::vector<std::string>{});
    expectErrors({{"f.s.MaxTextColWidth(1).value = 5;", "JEX-308 read-only MaxTextColWidth"},
                  {"f.s.MaxTextRowHeight(1).value = 5;", "JEX-308 read-only MaxTextRowHeight"}});
}

TEST_F(SpreadScript, SortIndicatorsGoToTheColumnsAsSixteenBitNumbers) {
    const std::string log =
        logOf("f.s.ColUserSortIndicator(2).value = 1; f.s.ColUserSortIndicator(5).value = 65538;\n");
    EXPECT_EQ(log, "SSGetColUserSortIndicator(w,2)\nSSSetColUserSortIndicator(w,2,1)\nSSGetColUserSortIndicator(w,5)\n"
                   "SSSetColUserSortIndicator(w,5,2)\n");
    EXPECT_EQ(run("out.report(f.s.ColUserSortIndicator(2).value, f.s.ColUserSortIndicator(5).value,"
                  " f.s.ColUserSortIndicator(3).value);\n"),
              std::vector<std::string>{"1 2 0"});
}

TEST_F(SpreadScript, ScriptsCannotMakeAHolder) {
    const std::vector<std::string> made = run("var h = new JEX::Compatible::V51::Extension5::_SSpreadProp();\n");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("! ", 0), 0u) << made[0];
}

} // namespace
} // namespace jex::test
