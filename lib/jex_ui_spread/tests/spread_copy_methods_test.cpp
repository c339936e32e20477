// The script methods that make Column objects and copy columns, rows and blocks: the ranges
// they read, what lands where, the sort indicator they drop and what they refuse.

#include "spread_script_case.h"
#include "support/log_capture.h"

#include <jex_ui_spread/objects/spread_object.h>

namespace jex::test {
namespace {

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";

TEST_P(SpreadScriptCases, Report) {
    EXPECT_EQ(run(std::string("var s = new Spread(); s.maxRows = 8; s.maxColumns = 8;\n"
                              "s.cell(2, 2).value = 22; s.cell(2, 3).value = 23; s.cell(3, 2).value = 32;\n"
                              "s.cell(3, 3).value = 33;\n") +
                  GetParam().source),
              GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SpreadScriptCases,
    ::testing::Values(
        SpreadScriptCase{"var all = [s.columns(3), s.columns(\"3\"), s.columns(\"C\"), s.columns(\"C:E\"), "
                         "s.columns(5, 2)];\n"
                         "for (var i = 0; i < all.length; i++) out.report(all[i].column, all[i].columnsCount);\n",
                         {"3 1", "3 1", "3 1", "3 3", "2 4"}},
        SpreadScriptCase{"s.columns(0);\n", {kInvalidArgs}},
        SpreadScriptCase{"s.columns(\"2:4\");\n", {kInvalidArgs}}));

INSTANTIATE_TEST_SUITE_P(
    Copies, SpreadScriptCases,
    ::testing::Values(
        SpreadScriptCase{"s.copyRange(\"B2:C3\", \"E5\");\n"
                         "out.report(s.cell(5, 5).value, s.cell(5, 6).value, s.cell(6, 5).value, s.cell(6, 6).value);\n",
                         {"22 23 32 33"}},
        SpreadScriptCase{"s.copyRange(2, 2, 3, 3, 5, 5);\n"
                         "out.report(s.cell(5, 5).value, s.cell(6, 6).value, s.cell(7, 7).value);\n",
                         {"22 33 null"}},
        SpreadScriptCase{"s.copyRange(\"B2\", \"E5\"); out.report(s.cell(5, 5).value, s.cell(5, 6).value);\n",
                         {"22 null"}},
        SpreadScriptCase{"s.copyRange(\"B:C\", \"E1\");\n", {kInvalidArgs}},
        SpreadScriptCase{"s.copyRange(2, 2, 3, 3, 5, 9);\n", {kInvalidArgs}},
        SpreadScriptCase{"s.copyRows(2, 3, 6); out.report(s.cell(6, 2).value, s.cell(7, 3).value);\n", {"22 33"}},
        SpreadScriptCase{"s.copyRows(3, 2, 6);\n", {kInvalidArgs}},
        SpreadScriptCase{"s.copyColumns(2, 3, 6); out.report(s.cell(2, 6).value, s.cell(3, 7).value);\n",
                         {"22 33"}},
        SpreadScriptCase{"s.copyColumns(2, 3, 0);\n", {kInvalidArgs}}));

// A block copied onto itself is refused, and a W line says why.
class SpreadCopyOntoItself : public UiScript {
protected:
    SpreadCopyOntoItself() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_F(SpreadCopyOntoItself, IsRefusedWithAWarning) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    EXPECT_EQ(run("var s = new Spread(); s.maxRows = 8; s.maxColumns = 8; s.copyRange(\"B2:C3\", \"B2\");\n"),
              std::vector<std::string>{kInvalidArgs});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.copyRange")),
              std::vector<QString>{QStringLiteral("Spread.copyRange: B2:C3 copied onto itself is refused")});
}

struct SortCase {
    const char* copy;
    std::int64_t sorted; // 0-based before the copy
    std::int64_t after;  // the property, 1-based, 0 for none
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.copy << " sorted " << c.sorted;
}

class SpreadCopySort : public UiScript, public ::testing::WithParamInterface<SortCase> {
protected:
    SpreadCopySort() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

// The indicator goes only where copied cells land in the sorted column; copied rows always
// break the order.
TEST_P(SpreadCopySort, TheSortIndicatorGoesWhereTheCopyLands) {
    run("Spread s { maxRows = 8; maxColumns = 8; }\n");
    auto* sheet = dynamic_cast<objects::spread::SpreadObject*>(object("s"));
    ASSERT_NE(sheet, nullptr);
    sheet->setLastSortIndex(GetParam().sorted);
    EXPECT_EQ(run(std::string(GetParam().copy) + " out.report(s.lastSortIndex);\n"),
              (std::vector<std::string>{std::to_string(GetParam().after)}));
}

INSTANTIATE_TEST_SUITE_P(Copies, SpreadCopySort,
                         ::testing::Values(SortCase{"s.copyColumns(1, 2, 5);", 4, 0},
                                           SortCase{"s.copyColumns(1, 2, 5);", 5, 0},
                                           SortCase{"s.copyColumns(1, 2, 5);", 6, 7},
                                           SortCase{"s.copyColumns(1, 2, 5);", 3, 4},
                                           SortCase{"s.copyRange(\"A1:B2\", \"E1\");", 5, 0},
                                           SortCase{"s.copyRange(\"A1:B2\", \"E1\");", 2, 3},
                                           SortCase{"s.copyRows(1, 1, 6);", 7, 0}));

} // namespace
} // namespace jex::test
