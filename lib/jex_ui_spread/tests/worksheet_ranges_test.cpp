// Worksheet functions over ranges of one fixed sheet: which cells take part under each
// function's rule, what an error cell does, criteria over cells, offsets into a sum range,
// and the IS tests of cell, range, row and error value objects.

#include "worksheet_script_support.h"

#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>

namespace jex::test {
namespace {

using namespace objects::spread;

// Rows 1 to 4 of a 6 x 4 sheet; rows 5 and 6 were never written.
//      A          B   C        D
//   1  1          5   "ABC"    #DIV/0!
//   2  "2"        3   "abc"    TRUE
//   3  TRUE       5   "5"      0
//   4  (empty)    1   5        FALSE
void fillSheet(SpreadObject& s) {
    SpreadSheet& sheet = s.sheet();
    const Primitive rows[4][4] = {
        {Primitive::Integer(1), Primitive::Integer(5), Primitive::String(u"ABC"), Primitive()},
        {Primitive::String(u"2"), Primitive::Integer(3), Primitive::String(u"abc"), Primitive::True()},
        {Primitive::True(), Primitive::Integer(5), Primitive::String(u"5"), Primitive::Integer(0)},
        {Primitive(), Primitive::Integer(1), Primitive::Integer(5), Primitive::False()},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!rows[r][c].isVoid())
                sheet.cell(r, c)->setValue(rows[r][c]);
    sheet.cell(0, 3)->setErrorType(constants::ERROR_DIV0);
}

struct RangeCase {
    std::vector<SpreadRange> selected; // r[0], r[1] ... in the call
    SpreadIndex active;                 // the cell of s.activeCell
    WorksheetCase call;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    printCaseName(os, c.call.call);
}

class WorksheetRanges : public WorksheetScript, public ::testing::WithParamInterface<RangeCase> {
protected:
    WorksheetRanges() {
        run("Spread s { maxRows = 6; maxColumns = 4; }\n");
        fillSheet(*spread());
    }
};

TEST_P(WorksheetRanges, Report) {
    SpreadObject* s = spread();
    ASSERT_NE(s, nullptr);
    SpreadRangeArray selection;
    for (const SpreadRange& range : GetParam().selected)
        selection.push_back(range);
    s->sheet().setSelectedRanges(selection);
    s->sheet().setActiveCellIndex(GetParam().active);
    expectCall("var r = s.selection; var c = s.activeCell;\n", GetParam().call);
}

SpreadRange cells(std::int64_t row1, std::int64_t column1, std::int64_t row2, std::int64_t column2) {
    return SpreadRange(row1, column1, row2, column2);
}

const SpreadRange A1_A3 = cells(1, 1, 3, 1), A1_A4 = cells(1, 1, 4, 1), A1_A6 = cells(1, 1, 6, 1),
                  A3_A4 = cells(3, 1, 4, 1), A5_A6 = cells(5, 1, 6, 1), B1_B2 = cells(1, 2, 2, 2),
                  B1_B4 = cells(1, 2, 4, 2), B2_B2 = cells(2, 2, 2, 2), B3_B8 = cells(3, 2, 8, 2),
                  C1_C2 = cells(1, 3, 2, 3), C1_C3 = cells(1, 3, 3, 3), C1_C4 = cells(1, 3, 4, 3), C3_C3 = cells(3, 3, 3, 3),
                  D1_D2 = cells(1, 4, 2, 4), D1_D4 = cells(1, 4, 4, 4), D3_D4 = cells(3, 4, 4, 4);
const SpreadIndex kA1(1, 1);

RangeCase on(std::vector<SpreadRange> selected, const char* call, const char* reported,
             const char* warning = nullptr) {
    return RangeCase{std::move(selected), kA1, WorksheetCase{call, reported, warning}};
}

RangeCase atCell(SpreadIndex active, const char* call, const char* reported) {
    return RangeCase{{A1_A4}, active, WorksheetCase{call, reported, nullptr}};
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, WorksheetRanges,
    ::testing::Values(
        // Numeric rule: text and booleans are passed over, empty cells count as 0.
        on({A1_A3}, "s.spread_sum(r[0])", "1"), on({A1_A4}, "s.spread_sum(r[0], 2, \"3\")", "6"),
        on({A1_A4}, "s.spread_average(r[0])", "0.5"),
        on({C1_C3}, "s.spread_average(r[0])", "#DIV/0!", "worksheet AVERAGE count is zero"),
        on({A1_A4}, "s.spread_product(r[0], 7)", "0"), on({C1_C3}, "s.spread_product(r[0])", "1"),
        on({B1_B4}, "s.spread_sumsq(r[0])", "60"), on({B1_B4}, "s.spread_max(r[0]), s.spread_min(r[0])", "5 1"),
        on({A3_A4}, "s.spread_max(r[0])", "0"), on({C1_C3}, "s.spread_max(r[0], -4)", "-4"),
        on({B1_B4}, "s.spread_median(r[0])", "4"), on({B3_B8}, "s.spread_sum(r[0])", "6"),
        // Counting: numbers only, or anything but empty and error cells; never raises.
        on({A1_A4}, "s.spread_count(r[0]), s.spread_counta(r[0])", "1 3"),
        on({D1_D4}, "s.spread_count(r[0]), s.spread_counta(r[0])", "1 3"),
        // Convertible rule: 1, "2", TRUE and the empty cell give 1, 2, 1 and 0.
        on({A1_A4}, "s.spread_varp(r[0])", "0.5"), on({C1_C4}, "s.spread_varp(r[0])", "0"),
        // MODE: numbers only; a one-cell range is that cell's value.
        on({B1_B4}, "s.spread_mode(r[0])", "5"),
        on({C1_C4}, "s.spread_mode(r[0])", "#N/A", "worksheet MODE count invalid"),
        on({C3_C3}, "s.spread_mode(r[0], 5)", "#VALUE!"), on({B2_B2, B1_B4}, "s.spread_mode(r[0], r[1])", "3"),
        // An error cell ends every function that takes numbers with its own error.
        on({D1_D4}, "s.spread_sum(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_average(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_product(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_sumsq(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_max(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_min(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_median(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_mode(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_stdev(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_stdevp(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_var(r[0])", "#DIV/0!"), on({D1_D4}, "s.spread_varp(r[0])", "#DIV/0!"),
        on({D1_D4}, "s.spread_rank(0, r[0])", "#DIV/0!"),
        // RANK: equal values share the best rank.
        on({B1_B4}, "s.spread_rank(5, r[0]), s.spread_rank(3, r[0]), s.spread_rank(1, r[0])", "1 3 4"),
        on({B1_B4}, "s.spread_rank(1, r[0], 1), s.spread_rank(3, r[0], 1), s.spread_rank(5, r[0], 1)", "1 2 3"),
        on({B1_B4}, "s.spread_rank(3, r[0], 0.9)", "3"),
        on({B1_B4}, "s.spread_rank(4, r[0])", "#N/A", "worksheet RANK count invalid"),
        on({B1_B4}, "s.spread_rank(true, r[0])", "#N/A", "worksheet RANK parameter x invalid type"),
        on({C1_C2}, "s.spread_rank(1, r[0])", "#N/A", "worksheet RANK target count invalid"),
        // COUNTIF over cells.
        on({B1_B4}, "s.spread_countif(r[0], \">4\")", "2"), on({C1_C4}, "s.spread_countif(r[0], \">4\")", "1"),
        on({C1_C4}, "s.spread_countif(r[0], 5)", "2"), on({C1_C4}, "s.spread_countif(r[0], \"a*\")", "2"),
        on({C1_C4}, "s.spread_countif(r[0], \"<b\")", "3"), on({D1_D4}, "s.spread_countif(r[0], true)", "1"),
        on({D1_D4}, "s.spread_countif(r[0], \"<>\")", "4"), on({A1_A6}, "s.spread_countif(r[0], \"\")", "3"),
        on({D1_D4}, "s.spread_countif(r[0], \"<>0\")", "3"),
        // SUMIF: the matching cell, or the one at its offset within the sum range.
        on({B1_B4}, "s.spread_sumif(r[0], \">3\")", "10"), on({B1_B4, A1_A4}, "s.spread_sumif(r[0], \">3\", r[1])", "1"),
        on({B1_B4, B1_B2}, "s.spread_sumif(r[0], \"<5\", r[1])", "3"),
        on({D1_D4, B1_B4}, "s.spread_sumif(r[0], \"<>\", r[1])", "14"),
        on({B1_B4, D1_D4}, "s.spread_sumif(r[0], \">0\", r[1])", "#DIV/0!"),
        on({D1_D4}, "s.spread_sumif(r[0], \"<>\")", "#DIV/0!"),
        on({B1_B2, A5_A6}, "s.spread_sumif(r[0], \">0\", r[1])", "0"),
        on({B1_B4}, "s.spread_sumif(r[0], \">0\", 7)", "#VALUE!", "worksheet SUMIF parameter z is not range")));

INSTANTIATE_TEST_SUITE_P(
    Logic, WorksheetRanges,
    ::testing::Values(
        // Error cells inside a range are passed over; text and empty cells too.
        on({D1_D4}, "s.spread_and(r[0]), s.spread_or(r[0])", "false true"),
        on({D3_D4}, "s.spread_or(r[0])", "false"), on({D1_D2}, "s.spread_and(r[0])", "true"),
        on({C1_C3}, "s.spread_and(r[0])", "#VALUE!", "worksheet AND parameter invalid"),
        on({A5_A6}, "s.spread_or(r[0])", "#VALUE!", "worksheet OR parameter invalid"),
        on({B1_B4}, "s.spread_isref(r[0]), s.spread_isref(c), s.spread_isref(new SpreadError(2))", "true true false"),
        on({B1_B4}, "s.spread_isblank(r[0]), s.spread_isnumber(r[0]), s.spread_istext(r[0]), s.spread_isnontext(r[0])",
           "false false false true"),
        on({B1_B4}, "s.spread_isblank(new SpreadError(2))", "#VALUE!"),
        on({B1_B4},
           "s.spread_isnumber(new SpreadError(2)), s.spread_istext(new SpreadError(2)), "
           "s.spread_isnontext(new SpreadError(2))",
           "false false true"),
        on({B1_B4}, "s.spread_if(1, r[0], 2) == r[0]", "true"),
        atCell(SpreadIndex(6, 1), "s.spread_isblank(c), s.spread_isnumber(c), s.spread_isnontext(c)", "true false true"),
        atCell(SpreadIndex(3, 4), "s.spread_isblank(c), s.spread_isnumber(c)", "false true"),
        atCell(SpreadIndex(1, 4), "s.spread_isblank(c), s.spread_isnumber(c), s.spread_isnontext(c)",
               "false false true"),
        atCell(SpreadIndex(3, 3), "s.spread_isnumber(c), s.spread_istext(c), s.spread_isnontext(c)",
               "false true false"),
        // A cell object is a range of one cell.
        atCell(SpreadIndex(1, 2), "s.spread_sum(c, c), s.spread_count(c), s.spread_mode(c, 5)", "10 1 5"),
        atCell(SpreadIndex(1, 4), "s.spread_counta(c), s.spread_or(c, false)", "0 false")));

TEST_F(WorksheetScript, ARowObjectIsARangeButNotText) {
    run("Spread s { maxRows = 3; maxColumns = 3; }\n");
    SpreadObject* s = spread();
    ASSERT_NE(s, nullptr);
    s->sheet().cell(1, 1)->setValue(Primitive::String(u"x"));
    const Reference::Local<SpreadRowObject> row = s->createRangeRow();
    row->setRow(2, 2);
    EXPECT_FALSE(s->spread_ISTEXT({Variant(row)}).toBoolean());
    EXPECT_TRUE(s->spread_ISREF({Variant(row)}).toBoolean());
    EXPECT_TRUE(s->spread_ISNONTEXT({Variant(row)}).toBoolean());
    EXPECT_EQ(s->spread_COUNTA({Variant(row)}).toPrimitive(), Primitive::Integer(1));
}

// A range in a formula that wants one value: a one-cell range is its cell, a column (row)
// beside the formula's row (column) is the cell in that row (column), and any other range is
// #VALUE! after a line naming it (at each computation: the script's assignment and the sheet's
// update); the IS functions judge the cell it stands for.
TEST_F(WorksheetScript, ARangeWhereAFormulaWantsOneValueStandsForOneCellOrIsAValueError) {
    struct OperandCase {
        SpreadIndex at;
        const char* formula;
        const char* value;
        const char* warning;
    };
    const OperandCase cases[] = {
        {{5, 4}, "=B1:B1*2", "10", nullptr},
        {{5, 4}, "=B1:B1", "5", nullptr},
        {{6, 4}, "=B2:B6+B2:B2", "3", nullptr},
        {{2, 4}, "=B:B*10", "30", nullptr},
        {{6, 3}, "=A4:D4", "5", nullptr},
        {{6, 3}, "=LEN(2:2)", "3", nullptr},
        {{5, 4}, "=ISNUMBER(B1:B6)", "false", nullptr},
        {{5, 4}, "=ISBLANK(A1:A6)", "true", nullptr},
        {{6, 4}, "=ISNONTEXT(C1:C4)", "true", nullptr},
        {{5, 4}, "=ABS(B1:B4)", "\"#VALUE!\"",
         "worksheet range B1:B4 read as one value in D5 lies beside no row or column of it: #VALUE!"},
        {{5, 4}, "=A1:B2&\"x\"", "\"#VALUE!\"",
         "worksheet range A1:B2 read as one value in D5 lies beside no row or column of it: #VALUE!"},
        {{6, 4}, "=IF(B1:B4,1,2)", "\"#VALUE!\"",
         "worksheet range B1:B4 read as one value in D6 lies beside no row or column of it: #VALUE!"},
        {{5, 4}, "=B1:B4=5", "\"#VALUE!\"",
         "worksheet range B1:B4 read as one value in D5 lies beside no row or column of it: #VALUE!"},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.formula);
        run("Spread s { maxRows = 6; maxColumns = 4; }\n");
        fillSheet(*spread());
        LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
        const std::string cell = "s.cell(" + std::to_string(c.at.row()) + ", " + std::to_string(c.at.column()) + ")";
        EXPECT_EQ(run(cell + ".formula = \"" + QString::fromLatin1(c.formula).replace(u'"', QLatin1String("\\\"")).toStdString() +
                      "\"; var v = " + cell + ".value; out.report(v instanceof SpreadError ? v.errorName : v);\n"),
                  std::vector<std::string>{c.value});
        const std::vector<QString> warnings = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("worksheet "));
        EXPECT_EQ(warnings.empty(), c.warning == nullptr);
        for (const QString& warning : warnings)
            EXPECT_EQ(warning.toStdString(), c.warning);
    }
}

// The sum range is looked up, never extended: cells the sheet does not hold stay unmade.
TEST_F(WorksheetScript, SumifLeavesMissingCellsOfTheSumRangeUnmade) {
    run("Spread s { maxRows = 6; maxColumns = 4; }\n");
    SpreadObject* s = spread();
    ASSERT_NE(s, nullptr);
    fillSheet(*s);
    const Reference::Local<SpreadRangeObject> tested = s->createRange(), sum = s->createRange();
    tested->setRange(B1_B4);
    sum->setRange(A5_A6);
    EXPECT_EQ(s->spread_SUMIF({Variant(tested), Variant(Primitive::String(u">0")), Variant(sum)}).toPrimitive(),
              Primitive::Number(0));
    EXPECT_FALSE(s->sheet().isMaterialised(4, 0));
    EXPECT_FALSE(s->sheet().isMaterialised(5, 0));
}

// Whole rows are open on their column side; the sum row is read at the matching column.
TEST_F(WorksheetScript, SumifOverWholeRowsAddsTheCellsInTheMatchingColumns) {
    run("Spread s { maxRows = 3; maxColumns = 3; }\n");
    SpreadObject* s = spread();
    ASSERT_NE(s, nullptr);
    for (int c = 0; c < 3; ++c) {
        s->sheet().cell(0, c)->setValue(Primitive::Integer(c + 1));
        s->sheet().cell(1, c)->setValue(Primitive::Integer(10 * (c + 1)));
    }
    const Reference::Local<SpreadRowObject> tested = s->createRangeRow(), sum = s->createRangeRow();
    tested->setRow(1, 1);
    sum->setRow(2, 2);
    EXPECT_EQ(s->spread_SUMIF({Variant(tested), Variant(Primitive::String(u">1")), Variant(sum)}).toPrimitive(),
              Primitive::Number(50));
}

} // namespace
} // namespace jex::test
