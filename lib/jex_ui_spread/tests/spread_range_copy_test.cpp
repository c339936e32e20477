// Copies of columns, rows and blocks within one sheet: the bounds the Spread object accepts, the
// target cut to the sheet, the copied styles becoming the object's own and the target queued for
// recalculation.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadCopies : public UiScript {
protected:
    SpreadCopies() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    SpreadObject* sheet(std::int64_t rows, std::int64_t columns) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        EXPECT_NE(s, nullptr);
        return s;
    }
    SpreadStyleObject::CStrongRef styled(SpreadObject& s, std::int64_t indent) {
        Reference::Local<SpreadStyleObject> style = SpreadStyleObject::createObject(context(), constants::None, {});
        style->setIndent(indent);
        return SpreadStyleObject::CStrongRef(s, style);
    }
};

struct CopyBoundsCase {
    const char* name;
    bool rows;
    std::int64_t first, last, destination;
    bool accepted;
};

void PrintTo(const CopyBoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class SpreadCopyBounds : public SpreadCopies, public ::testing::WithParamInterface<CopyBoundsCase> {};

// On a sheet of 4 rows and 5 columns; a refused copy changes nothing.
TEST_P(SpreadCopyBounds, OnlyLinesOfTheSheetAreCopied) {
    SpreadObject* s = sheet(4, 5);
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(1));
    const CopyBoundsCase& c = GetParam();
    EXPECT_EQ(c.rows ? s->copyRows(c.first, c.last, c.destination, 1) : s->copyColumns(c.first, c.last, c.destination, 1),
              c.accepted);
    if (!c.accepted) {
        for (std::int64_t r = 0; r < 4; ++r)
            for (std::int64_t col = 0; col < 5; ++col)
                EXPECT_EQ(s->sheet().cellRef(r, col)->value().toInteger(), r == 0 && col == 0 ? 1 : 0) << r << "," << col;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadCopyBounds,
    ::testing::Values(CopyBoundsCase{"RowsLastAtTheCount", true, 0, 4, 0, false},
                      CopyBoundsCase{"RowsDestinationNegative", true, 0, 0, -1, false},
                      CopyBoundsCase{"RowsReversed", true, 2, 1, 0, false},
                      CopyBoundsCase{"RowsFirstNegative", true, -1, 1, 2, false},
                      CopyBoundsCase{"RowsInside", true, 0, 0, 2, true},
                      CopyBoundsCase{"ColumnsLastAtTheCount", false, 0, 5, 0, false},
                      CopyBoundsCase{"ColumnsDestinationNegative", false, 0, 1, -1, false},
                      CopyBoundsCase{"ColumnsReversed", false, 3, 2, 0, false},
                      CopyBoundsCase{"ColumnsInside", false, 0, 0, 3, true}),
    [](const ::testing::TestParamInfo<CopyBoundsCase>& info) { return std::string(info.param.name); });

// Columns A and B onto column J of ten: only J is written; its cell and line styles are copies
// of their own, and its formula runs in the next sync pass.
TEST_F(SpreadCopies, ColumnsCopiedToTheLastColumnAreCutThere) {
    SpreadObject* s = sheet(3, 10);
    s->sheet().cell(0, 2)->setValue(Primitive::Integer(4));
    s->sheet().setFormula(0, 0, string_t(u"$C$1*2"));
    s->sheet().cell(1, 0)->setStyle(styled(*s, 3));
    s->sheet().editColumn(0)->setStyle(styled(*s, 5));
    s->sheet().cell(0, 1)->setValue(Primitive::Integer(9));
    ASSERT_TRUE(s->copyColumns(0, 1, 9, 1));
    EXPECT_TRUE(s->sheet().cellRef(0, 9)->isFormula());
    EXPECT_TRUE(s->sheet().cellRef(0, 9)->value().isVoid()) << "not evaluated before the sync pass";
    EXPECT_EQ(s->recalcQueue().count(SpreadIndex(1, 10)), 1u);
    const auto cellStyle = s->sheet().cellRef(1, 9)->style(), lineStyle = s->sheet().column(9)->style();
    ASSERT_TRUE(cellStyle && lineStyle);
    EXPECT_NE(cellStyle.get(), s->sheet().cellRef(1, 0)->style().get());
    EXPECT_NE(lineStyle.get(), s->sheet().column(0)->style().get());
    EXPECT_EQ(std::as_const(*cellStyle).style().indent, 3);
    EXPECT_EQ(std::as_const(*lineStyle).style().indent, 5);
    run("");
    EXPECT_EQ(s->sheet().cellRef(0, 9)->value().toInteger(), 8);
}

// A block B2:C3 onto A1: A1:B2 is written and queued while automatic calculation is on.
TEST_F(SpreadCopies, ABlockIsCopiedAndItsTargetQueuedOnlyWithAutoCalc) {
    for (const bool autoCalc : {true, false}) {
        SpreadObject* s = sheet(4, 4);
        s->setAutoCalc(autoCalc);
        s->sheet().cell(3, 3)->setValue(Primitive::Integer(1));
        s->sheet().setFormula(1, 1, string_t(u"$D$4+1"));
        s->sheet().cell(2, 2)->setValue(Primitive::Integer(7));
        run("");
        const std::int64_t before = s->sheet().cellRef(1, 1)->value().toInteger();
        ASSERT_TRUE(s->copyRange(1, 1, 2, 2, 0, 0, 1)) << autoCalc;
        EXPECT_TRUE(s->sheet().cellRef(0, 0)->isFormula()) << autoCalc;
        EXPECT_EQ(s->sheet().cellRef(1, 1)->value().toInteger(), 7) << autoCalc;
        EXPECT_EQ(s->recalcQueue().count(SpreadIndex(1, 1)), autoCalc ? 1u : 0u) << autoCalc;
        run("");
        EXPECT_EQ(s->sheet().cellRef(0, 0)->value().toInteger(), autoCalc ? 2 : before) << autoCalc;
        run("s.delete();\n");
    }
}

} // namespace
} // namespace jex::test
