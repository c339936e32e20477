// The header objects a sheet hands out through rowHeader and columnHeader: their settings read
// from and written to the sheet's header bands, the merged runs of a band, what is refused,
// and that a header object neither clones nor outlives its sheet's settings.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_header.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_header_object.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <QHeaderView>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

std::string invalidArgs(const char* method) {
    return std::string("! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::SpreadHeader, ") + method + ")";
}

class SpreadHeaders : public UiScript {
protected:
    SpreadHeaders() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { maxRows = 100; maxColumns = 12; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }
    // An undo step the setter under test must drop.
    void recordUndoStep() {
        sheet->sheet().undoBuffer().pushCellValue(UNDOPUSH_RECORD, sheet->sheet(), 0, 0);
    }
    bool canUndo() const { return sheet->sheet().undoBuffer().canUndo(); }

    SpreadObject* sheet = nullptr;
};

TEST_F(SpreadHeaders, ANewSheetsBandsReadTheirDefaults) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(run("var r = s.rowHeader, c = s.columnHeader;\n"
                  "out.report(r.autoText, c.autoText, r.visible, c.visible, r.verticalAlign, c.verticalAlign);\n"
                  "out.report(r.width, c.height, r.bgColor.a, c.fgColor.r, r.fgColor.a);\n"),
              (std::vector<std::string>{"1 2 true true 0 0", "0 0 0 0 0"}));
}

// What a script writes lands in the band's settings in the sheet, where a second header object
// of the same band sees it; each read makes a new object.
TEST_F(SpreadHeaders, TwoObjectsOfOneBandShareItsSettings) {
    EXPECT_EQ(run("var a = s.rowHeader, b = s.rowHeader;\n"
                  "a.bgColor = new Color(10, 20, 30); a.autoText = 2; a.width = 40; a.verticalAlign = 4;\n"
                  "out.report(a == b, b.bgColor.g, b.autoText, b.width, b.verticalAlign);\n"
                  "var col = b.bgColor; col.r = 99; out.report(a.bgColor.r);\n"),
              (std::vector<std::string>{"false 20 2 40 4", "10"}));
    const SpreadHeader& rows = sheet->sheet().rowHeader();
    EXPECT_EQ(rows.bgColor(), QColor(10, 20, 30));
    EXPECT_EQ(rows.autoText(), 2);
    EXPECT_EQ(rows.width(), 40);
    EXPECT_EQ(rows.verticalAlignment(), 4);
    // The column band is untouched.
    EXPECT_EQ(sheet->sheet().columnHeader().bgColor().rgba(), 0u);
    EXPECT_EQ(sheet->sheet().columnHeader().autoText(), 2);
}

// A column header has no width and a row header no height: they read 0 whatever is written,
// change no setting, and still empty the undo history as every setter does.
TEST_F(SpreadHeaders, TheSizeABandDoesNotHaveReadsZeroAndIsIgnored) {
    for (const char* assignment : {"s.columnHeader.width = 30;", "s.rowHeader.height = 30;"}) {
        recordUndoStep();
        ASSERT_TRUE(canUndo());
        EXPECT_EQ(run(std::string(assignment) + " out.report(s.columnHeader.width, s.rowHeader.height);\n"),
                  std::vector<std::string>{"0 0"})
            << assignment;
        EXPECT_FALSE(canUndo()) << assignment;
    }
    EXPECT_EQ(sheet->sheet().columnHeader().width(), 0);
    EXPECT_EQ(sheet->sheet().rowHeader().height(), 0);
    // The band that has the size hands it to the view's header as its fixed size.
    run("s.columnHeader.height = 33;\n");
    EXPECT_EQ(sheet->columnHeaderHeight(), 33);
    run("s.columnHeader.height = 0;\n");
    EXPECT_EQ(sheet->columnHeaderHeight(), 0);
}

// The band's settings reach the view's headers at the next sync: the automatic labels, the row
// labels' vertical alignment, and the band's visibility.
TEST_F(SpreadHeaders, TheViewsHeadersFollowTheBand) {
    run("s.rowHeader.autoText = 2; s.rowHeader.verticalAlign = 1; s.columnHeader.visible = false;\n");
    sheet->doSync();
    QHeaderView* rows = sheet->view()->verticalHeader();
    const auto label = [](QHeaderView* h, int i) {
        return h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_EQ(label(rows, 0), "A");
    EXPECT_EQ(label(rows, 26), "AA");
    EXPECT_EQ(rows->defaultAlignment(), Qt::AlignTop | Qt::AlignHCenter);
    EXPECT_TRUE(sheet->view()->horizontalHeader()->isHidden());
    run("s.rowHeader.autoText = 0; s.columnHeader.visible = true; s.columns(3).title = \"own\";\n");
    sheet->doSync();
    EXPECT_EQ(label(rows, 0), "");
    EXPECT_FALSE(sheet->view()->horizontalHeader()->isHidden());
    QHeaderView* columns = sheet->view()->horizontalHeader();
    EXPECT_EQ(label(columns, 1), "B");
    EXPECT_EQ(label(columns, 2), "own") << "a line's own title wins over the automatic label";
}

struct RefusedValueCase {
    const char* assignment;
    const char* error;
};

void PrintTo(const RefusedValueCase& c, std::ostream* os) {
    printCaseName(os, c.assignment);
}

class SpreadHeaderValues : public SpreadHeaders, public ::testing::WithParamInterface<RefusedValueCase> {};

// The declared value checks refuse what lies outside them before the band changes.
TEST_P(SpreadHeaderValues, OutOfRangeValuesAreRefused) {
    const std::vector<std::string> reported = run(std::string("var h = s.rowHeader; ") + GetParam().assignment + "\n");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(GetParam().error), std::string::npos) << reported[0];
    const SpreadHeader& rows = sheet->sheet().rowHeader();
    EXPECT_EQ(rows.verticalAlignment(), 0);
    EXPECT_EQ(rows.autoText(), 1);
    EXPECT_EQ(rows.width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, SpreadHeaderValues,
                         ::testing::Values(RefusedValueCase{"h.verticalAlign = 5;", "PropertyAccess"},
                                           RefusedValueCase{"h.verticalAlign = -1;", "PropertyAccess"},
                                           RefusedValueCase{"h.autoText = 3;", "PropertyAccess"},
                                           RefusedValueCase{"h.width = -1;", "PropertyAccess"}));

struct MergeCase {
    const char* source;
    std::vector<std::string> reported;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class SpreadHeaderMerges : public SpreadHeaders, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SpreadHeaderMerges, RunsShareNoLineAndCountFromOne) {
    EXPECT_EQ(run(std::string("var h = s.columnHeader; var r = s.rowHeader;\n") + GetParam().source),
              GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Merges, SpreadHeaderMerges,
    ::testing::Values(
        MergeCase{"h.merge(2, 4); out.report(h.getMergeIndex(3), h.getMergeCount(3), h.getMergeIndex(7), "
                  "h.getMergeCount(7), h.getMergeIndex(4), h.getMergeCount(2));\n",
                  {"2 3 7 1 2 3"}},
        MergeCase{"h.merge(2, 4); h.merge(4, 6);\n", {invalidArgs("merge")}},
        MergeCase{"h.merge(2, 4); h.merge(5, 6); out.report(h.getMergeIndex(6), h.getMergeCount(5));\n", {"5 2"}},
        MergeCase{"h.merge(2, 4); h.merge(1, 9);\n", {invalidArgs("merge")}},
        MergeCase{"h.merge(3, 3);\n", {invalidArgs("merge")}},
        MergeCase{"h.merge(0, 2);\n", {invalidArgs("merge")}},
        MergeCase{"h.merge(4, 2);\n", {invalidArgs("merge")}},
        // The column band has 12 lines, the row band 100.
        MergeCase{"h.merge(11, 13);\n", {invalidArgs("merge")}},
        MergeCase{"r.merge(99, 100); out.report(r.getMergeCount(100));\n", {"2"}},
        MergeCase{"r.merge(99, 101);\n", {invalidArgs("merge")}},
        MergeCase{"r.getMergeCount(101);\n", {invalidArgs("getMergeCount")}},
        MergeCase{"r.getMergeIndex(0);\n", {invalidArgs("getMergeIndex")}},
        MergeCase{"h.merge(2, 4); h.unMerge(3); out.report(h.getMergeCount(2)); h.unMerge(3);\n",
                  {"1", invalidArgs("unMerge")}},
        MergeCase{"h.unMerge(13);\n", {invalidArgs("unMerge")}}));

TEST_F(SpreadHeaders, AMergeLandsInTheBandAndOnlyChangesEmptyTheUndoHistory) {
    recordUndoStep();
    EXPECT_EQ(run("var h = s.columnHeader; out.report(h.getMergeCount(3), h.getMergeIndex(3));\n"),
              std::vector<std::string>{"1 3"});
    EXPECT_TRUE(canUndo()) << "reading a merge keeps the history";
    run("s.columnHeader.merge(4, 6);\n");
    EXPECT_FALSE(canUndo());
    const SpreadHeaderMerge& merges = sheet->sheet().columnHeader().merges();
    EXPECT_EQ(merges.getMergeIndex(4), 3);
    EXPECT_EQ(merges.getMergeCount(5), 3);
    EXPECT_EQ(sheet->sheet().rowHeader().merges().getMergeCount(4), 1);
    recordUndoStep();
    run("s.columnHeader.merge(5, 8);\n");
    EXPECT_TRUE(canUndo()) << "a refused merge keeps the history";
    run("s.columnHeader.unMerge(6);\n");
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(merges.getMergeCount(4), 1);
}

TEST_F(SpreadHeaders, AHeaderObjectCannotBeMadeOrClonedAndOutlivesItsSheetSafely) {
    EXPECT_EQ(run("var h = new SpreadHeader();\n"),
              std::vector<std::string>{"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Spread::SpreadHeader)"});
    const Variant header = sheet->rowHeader();
    auto* object = dynamic_cast<SpreadHeaderObject*>(header.object());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->type(), SpreadHeaderObject::Type::Row);
    try {
        (void)object->clone();
        ADD_FAILURE() << "cloned";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonClonableObject(e)) << e.what();
    }
    run("s.delete();\n");
    context().referenceManager().fullGC(false);
    try {
        (void)object->autoText();
        ADD_FAILURE() << "read a band of a collected sheet";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_InvalidReference(e)) << e.what();
    }
}

// Another sheet's header object copies its band's settings into this sheet's band of the same
// kind; this sheet's own band and other values change nothing.
TEST_F(SpreadHeaders, AnotherSheetsHeaderCopiesItsBand) {
    run("Spread t { maxRows = 5; maxColumns = 5; }\nt.rowHeader.bgColor = new Color(1, 2, 3); t.rowHeader.merge(2, 3);\n");
    auto* other = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(other, nullptr);
    sheet->setRowHeader(other->rowHeader());
    EXPECT_EQ(sheet->sheet().rowHeader().bgColor(), QColor(1, 2, 3));
    EXPECT_EQ(sheet->sheet().rowHeader().merges().getMergeCount(1), 2);
    sheet->setRowHeader(Variant(Primitive::Integer(3)));
    sheet->setRowHeader(sheet->rowHeader());
    EXPECT_EQ(sheet->sheet().rowHeader().bgColor(), QColor(1, 2, 3));
}

} // namespace
} // namespace jex::test
