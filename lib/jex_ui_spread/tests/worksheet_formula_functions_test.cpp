// Statistical and logical worksheet functions as cell formulas compute them: the value or the
// error type the recalculation leaves in the formula cell.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <utility>

namespace jex::test {
namespace {

using namespace objects::spread;

struct FormulaCase {
    const char16_t* formula; // entered in E5
    Primitive value;         // void when the cell carries an error
    constants::ErrorType error;
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
    printCaseName(os, QString::fromUtf16(c.formula));
}

// A1 holds 1, B1 was never written, D1 carries #DIV/0!.
class WorksheetFormulas : public UiScript, public ::testing::WithParamInterface<FormulaCase> {
protected:
    WorksheetFormulas() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { maxRows = 6; maxColumns = 5; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        SpreadSheet& cells = sheet->sheet();
        cells.cell(0, 0)->setValue(Primitive::Integer(1));
        cells.cell(0, 3)->setErrorType(constants::ERROR_DIV0);
    }

    SpreadObject* sheet = nullptr;
};

TEST_P(WorksheetFormulas, LeaveTheirResultInTheCell) {
    ASSERT_NE(sheet, nullptr);
    sheet->setFormulaOrValue(4, 4, Primitive::String(GetParam().formula), false, UNDOPUSH_CLEAR, true);
    sync();
    const SpreadCell& cell = *std::as_const(sheet->sheet()).cellRef(4, 4);
    EXPECT_EQ(cell.errorType(), GetParam().error);
    if (GetParam().error == constants::ERROR_NONE) {
        EXPECT_EQ(cell.value().type(), GetParam().value.type()) << cell.value().toString().toStdString();
        EXPECT_TRUE(cell.value() == GetParam().value) << cell.value().toString().toStdString();
    }
}

using constants::ERROR_NONE;

INSTANTIATE_TEST_SUITE_P(
    Cases, WorksheetFormulas,
    ::testing::Values(FormulaCase{u"=MEDIAN(1,2,3,4)", Primitive::Number(2.5), ERROR_NONE},
                      FormulaCase{u"=STDEVP(2,4,4,4,5,5,7,9)", Primitive::Number(2), ERROR_NONE},
                      FormulaCase{u"=MODE(1,2,3)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=SUM(1,\"2\",TRUE)", Primitive::Number(4), ERROR_NONE},
                      // A single cell is passed as its value, which raises the cell's error.
                      FormulaCase{u"=AND(D1)", Primitive(), constants::ERROR_DIV0},
                      FormulaCase{u"=SUM(A1,\"3\",COUNTA(B1,A1))", Primitive::Number(5), ERROR_NONE},
                      FormulaCase{u"=ISBLANK(B1)", Primitive::True(), ERROR_NONE},
                      FormulaCase{u"=ISBLANK(A1)", Primitive::False(), ERROR_NONE},
                      FormulaCase{u"=ROW()*10+COLUMN()", Primitive::Integer(55), ERROR_NONE},
                      FormulaCase{u"=SUM()", Primitive(), constants::ERROR_FUNCTION},
                      FormulaCase{u"=NOT(\"yes\")", Primitive(), constants::ERROR_VALUE}));

// An error given to a function, an operator or IF is the result: a literal, a name that names
// nothing (#NAME?), an error cell, an error another function passes on; it is neither the
// text of its name nor a truth value. The counting and logical functions pass it over.
INSTANTIATE_TEST_SUITE_P(
    ErrorArguments, WorksheetFormulas,
    ::testing::Values(FormulaCase{u"=SUM(#N/A)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=SUM(rate)", Primitive(), constants::ERROR_NAME},
                      FormulaCase{u"=MAX(1,#REF!)", Primitive(), constants::ERROR_REF},
                      FormulaCase{u"=STDEV(1,#NUM!,3)", Primitive(), constants::ERROR_NUM},
                      FormulaCase{u"=MODE(1,1,#N/A)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=RANK(1,#REF!)", Primitive(), constants::ERROR_REF},
                      FormulaCase{u"=COUNTIF(#REF!,1)", Primitive(), constants::ERROR_REF},
                      FormulaCase{u"=SUMIF(A1,1,#REF!)", Primitive(), constants::ERROR_REF},
                      FormulaCase{u"=LEN(#N/A)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=CONCATENATE(\"a\",#N/A)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=ABS(#DIV/0!)", Primitive(), constants::ERROR_DIV0},
                      FormulaCase{u"=DATE(#N/A,1,1)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=NOT(#N/A)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=IF(rate,1,2)", Primitive(), constants::ERROR_NAME},
                      FormulaCase{u"=IF(#N/A,1,2)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=IF(IF(TRUE,#N/A),1,2)", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=IF(D1,1,2)", Primitive(), constants::ERROR_DIV0},
                      FormulaCase{u"=IF(FALSE,#N/A,1)", Primitive::Integer(1), ERROR_NONE},
                      FormulaCase{u"=#N/A=\"#N/A\"", Primitive(), constants::ERROR_NA},
                      FormulaCase{u"=COUNT(1,#N/A,D1)", Primitive::Integer(1), ERROR_NONE},
                      FormulaCase{u"=COUNTA(#N/A)", Primitive::Integer(0), ERROR_NONE},
                      FormulaCase{u"=AND(TRUE,#N/A)", Primitive::True(), ERROR_NONE},
                      FormulaCase{u"=ISNUMBER(#N/A)", Primitive::False(), ERROR_NONE}));

} // namespace
} // namespace jex::test
