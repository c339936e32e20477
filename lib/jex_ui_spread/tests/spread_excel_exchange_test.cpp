// The sheet read from and written into workbook worksheets: sizes, hidden lines, values,
// formulas, rich text, locks, merges, the settings a load resets, a load that fails, and the
// table interface.

#include "spread_excel_worksheet.h"
#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <QBuffer>

#include <any>
#include <iterator>
#include <limits>

namespace jex::test {
namespace {

using namespace objects::spread;
using objects::core::ExcelDocument;
using objects::core::ExcelFormat;
using objects::core::ExcelSheetObject;
using objects::core::ExcelThemeColor;

class SpreadExcel : public UiScript {
protected:
    SpreadExcel() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) { document.clear(); }

    SpreadObject* spread(std::int64_t rows = 3, std::int64_t columns = 3) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
    // A new script object on the document's first worksheet.
    Reference::Local<ExcelSheetObject> worksheet() { return ExcelSheetObject::fromExcelSheet(context(), document.getSheet(0)); }
    void load(SpreadObject& s, const IJEXExcelSheetObject& sheet) {
        s.importFromExcel(sheet);
        sync();
    }
    static std::int64_t rowSize(const SpreadObject& s, std::int64_t row) { return s.sheet().row(row)->size(); }
    static std::int64_t columnSize(const SpreadObject& s, std::int64_t column) { return s.sheet().column(column)->size(); }
    static const Primitive& value(const SpreadObject& s, std::int64_t row, std::int64_t column) {
        return s.sheet().cellRef(row, column)->value();
    }

    ExcelDocument document;
};

// Points and character units as pixels, and the defaults for sizes a file leaves empty.
TEST_F(SpreadExcel, LineSizesImportAsPixels) {
    SpreadObject* s = spread();
    auto sheet = worksheet();
    sheet->setRowHeight(1, 15);
    sheet->setRowHeight(2, 30);
    sheet->setRowHidden(3, true);
    sheet->setColumnWidth(1, 10);
    sheet->setColumnHidden(2, true);
    sheet->setCellData(3, 3, QVariant(1), std::any(ExcelFormat()));
    load(*s, *sheet);
    ASSERT_EQ(s->maxRows(), 3);
    ASSERT_EQ(s->maxColumns(), 3);
    EXPECT_EQ(rowSize(*s, 0), 20);
    EXPECT_EQ(rowSize(*s, 1), 40);
    EXPECT_FALSE(s->sheet().row(2)->visible());
    EXPECT_TRUE(s->sheet().row(0)->visible());
    EXPECT_EQ(columnSize(*s, 0), 80);
    EXPECT_FALSE(s->sheet().column(1)->visible());

    for (const double empty : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN()}) {
        AlteredWorksheet altered(*sheet);
        altered.rowHeights = empty;
        altered.columnWidths = empty;
        load(*s, altered);
        EXPECT_EQ(rowSize(*s, 0), 25) << empty;
        EXPECT_EQ(columnSize(*s, 0), 67) << empty;
    }
}

TEST_F(SpreadExcel, LineSizesExportInPointsAndCharacters) {
    SpreadObject* s = spread(2, 2);
    s->sheet().editRow(0)->setSize(20);
    s->sheet().editColumn(0)->setSize(80);
    s->sheet().editRow(1)->setSize(-1);
    s->sheet().editColumn(1)->setSize(-1);
    s->sheet().editRow(1)->setVisible(false);
    s->sheet().editColumn(0)->setVisible(false);
    auto sheet = worksheet();
    s->exportToExcel(*sheet);
    EXPECT_DOUBLE_EQ(sheet->rowHeight(1), 15);
    EXPECT_DOUBLE_EQ(sheet->rowHeight(2), 18.75);
    EXPECT_DOUBLE_EQ(sheet->columnWidth(1), 10);
    EXPECT_DOUBLE_EQ(sheet->columnWidth(2), 8.38);
    EXPECT_TRUE(sheet->isRowHidden(2));
    EXPECT_FALSE(sheet->isRowHidden(1));
    EXPECT_TRUE(sheet->isColumnHidden(1));
}

// The used area reaches the sheet's size from row and column 1; formulas are parsed as A1
// text and leave their result to the calculation; cells without a format are locked.
TEST_F(SpreadExcel, CellsImportWithTheirFormulasLocksAndStyles) {
    SpreadObject* s = spread();
    auto sheet = worksheet();
    ExcelFormat unlocked;
    unlocked.setLocked(false);
    unlocked.setFontBold(true);
    sheet->setCellData(3, 3, QVariant(4), std::any(unlocked));
    sheet->setCellData(3, 4, QVariant(QStringLiteral("=C3*2")), std::any(ExcelFormat()));
    sheet->setCellData(4, 3, QVariant(QStringLiteral("text")), std::any(ExcelFormat()));
    sheet->setProtected(true);
    load(*s, *sheet);
    EXPECT_TRUE(s->protect());
    ASSERT_EQ(s->maxRows(), 4);
    ASSERT_EQ(s->maxColumns(), 4);
    for (std::int64_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(value(*s, i, i).isVoid());
        EXPECT_TRUE(s->sheet().cellRef(i, 3)->value().isVoid());
        // A position the worksheet holds no cell for is locked all the same.
        EXPECT_TRUE(s->sheet().cellRef(i, i)->lock());
        EXPECT_TRUE(s->sheet().isLocked(i, i, false));
    }
    EXPECT_EQ(value(*s, 2, 2).toInteger(), 4);
    EXPECT_FALSE(s->sheet().cellRef(2, 2)->lock());
    ASSERT_TRUE(s->sheet().cellRef(2, 2)->style());
    EXPECT_TRUE(s->sheet().cellRef(2, 2)->style()->style().font.bold());
    EXPECT_EQ(s->sheet().cellRef(2, 3)->formula(), string_t(u"C3*2"));
    EXPECT_EQ(value(*s, 2, 3).toNumber(), 8);
    EXPECT_TRUE(s->sheet().cellRef(3, 2)->lock());
    EXPECT_FALSE(s->sheet().cellRef(3, 2)->style());
    EXPECT_EQ(value(*s, 3, 2).toString(), string_t(u"text"));
}

// The sheet level alone: A1 text is read whatever the sheet shows, and the style it shows stays.
TEST_F(SpreadExcel, FormulasAreReadAsA1TextInAnR1C1Sheet) {
    SpreadObject* s = spread();
    auto sheet = worksheet();
    sheet->setCellData(1, 1, QVariant(2), std::any(ExcelFormat()));
    sheet->setCellData(1, 2, QVariant(QStringLiteral("=A1+1")), std::any(ExcelFormat()));
    SpreadSheet target;
    target.setReferenceStyle(constants::REFERENCESTYLE_R1C1);
    target.loadExcel(*s, *sheet);
    EXPECT_EQ(target.referenceStyle(), constants::REFERENCESTYLE_R1C1);
    ASSERT_TRUE(target.cellRef(0, 1)->parsedFormula());
    EXPECT_EQ(target.cellRef(0, 1)->parsedFormula()->toA1Text(), QStringLiteral("A1 + 1"));
}

// The right and bottom borders of a merged area come from its right and bottom edges.
TEST_F(SpreadExcel, MergedAreasCarryTheirEdgeBordersToTheTopLeftCell) {
    SpreadObject* s = spread();
    auto sheet = worksheet();
    ExcelFormat redRight;
    redRight.setRightBorderStyle(objects::core::BorderThick);
    redRight.setRightBorderColor(ExcelThemeColor(QColor(255, 0, 0)));
    redRight.setBottomBorderStyle(objects::core::BorderThin);
    redRight.setBottomBorderColor(ExcelThemeColor(QColor(0, 255, 0)));
    // Merging blanks the covered cells: their formats come after.
    sheet->mergeCells(2, 2, 2, 4);
    sheet->mergeCells(3, 1, 5, 1);
    sheet->setCellData(2, 4, QVariant(), std::any(redRight));
    sheet->setCellData(5, 1, QVariant(), std::any(redRight));
    load(*s, *sheet);
    ASSERT_EQ(std::distance(s->sheet().getMerges().begin(), s->sheet().getMerges().end()), 2);
    const auto b2 = s->sheet().cellRef(1, 1)->style();
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->style().rightBorderIndex, objects::core::BorderThick);
    EXPECT_EQ(b2->style().rightBorderColor.color(), QColor(255, 0, 0));
    EXPECT_FALSE(b2->style().isSpecified(styleMask(STYLE_BOTTOMBORDERINDEX)));
    const auto a3 = s->sheet().cellRef(2, 0)->style();
    ASSERT_TRUE(a3);
    EXPECT_EQ(a3->style().bottomBorderIndex, objects::core::BorderThin);
    EXPECT_EQ(a3->style().bottomBorderColor.color(), QColor(0, 255, 0));
    EXPECT_FALSE(a3->style().isSpecified(styleMask(STYLE_RIGHTBORDERINDEX)));
}

// A load is a fresh sheet: every setting at its default, a text default style that overflows,
// and every formula computed, even with calculation switched off before.
TEST_F(SpreadExcel, LoadingResetsTheSettingsAndComputesEveryFormula) {
    SpreadObject* s = spread();
    run("s.autoCalc = false; s.operationMode = 2; s.protect = true; s.lockRows = 1; s.referenceStyle = 1;\n");
    ASSERT_FALSE(s->autoCalc());
    auto sheet = worksheet();
    sheet->setCellData(1, 1, QVariant(3), std::any(ExcelFormat()));
    sheet->setCellData(2, 1, QVariant(QStringLiteral("=A1*2")), std::any(ExcelFormat()));
    sheet->setCellData(3, 1, QVariant(QStringLiteral("=A2+A1")), std::any(ExcelFormat()));
    load(*s, *sheet);
    EXPECT_TRUE(s->autoCalc());
    EXPECT_EQ(s->operationMode(), 0);
    EXPECT_FALSE(s->protect());
    EXPECT_EQ(s->lockRows(), 0);
    EXPECT_EQ(s->referenceStyle(), constants::REFERENCESTYLE_A1);
    EXPECT_EQ(value(*s, 1, 0).toNumber(), 6);
    EXPECT_EQ(value(*s, 2, 0).toNumber(), 9);
    // The other settings a script may change come back at their defaults too.
    run("s.lockColumns = 2; s.allowUserFormulas = false; s.showVerticalGrid = false; s.defaultColumnWidth = 40;\n"
        "s.defaultRowHeight = 30; s.maxTwoDigitYear = 2030; s.editEnterAction = 0; s.processDelete = 0; s.scale = 2;\n");
    load(*s, *sheet);
    EXPECT_EQ(run("out.report(s.lockColumns, s.allowUserFormulas, s.showVerticalGrid, s.defaultColumnWidth,\n"
                  "           s.defaultRowHeight, s.maxTwoDigitYear, s.editEnterAction, s.processDelete, s.scale);\n"),
              (std::vector<std::string>{"0 true true 72 25 2059 2 2 1"}));
    const auto base = s->sheet().defaultStyle();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->cellType(), constants::Text);
    EXPECT_TRUE(base->style().isSpecified(styleMask(STYLE_DISPLAYSTYLE)));
    EXPECT_EQ(base->style().displayStyle, 1);
}

// A worksheet that fails part way leaves the sheet as it was.
TEST_F(SpreadExcel, AFailedLoadKeepsTheSheet) {
    SpreadObject* s = spread(2, 2);
    s->sheet().cell(0, 0)->setValue(Primitive::String(string_t(u"kept")));
    s->sheet().editRow(0)->setSize(33);
    auto sheet = worksheet();
    sheet->setCellData(3, 3, QVariant(1), std::any(ExcelFormat()));
    AlteredWorksheet broken(*sheet);
    broken.cellFormats = [](std::int64_t row, std::int64_t column) {
        return row == 3 && column == 3 ? std::any(5) : std::any(ExcelFormat());
    };
    EXPECT_THROW(s->importFromExcel(broken), std::bad_any_cast);
    AlteredWorksheet huge(*sheet);
    huge.lastRows = SpreadSheet::MAX_ROWS;
    huge.lastColumns = SpreadSheet::MAX_COLUMNS;
    huge.extraCells = (std::int64_t(1) << 22);
    const jex_exception refused = exceptions::Core::General_InvalidValue();
    try {
        s->importFromExcel(huge);
        ADD_FAILURE() << "a worksheet of cells past the limit loaded";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(e.hitTest(refused.category(), refused.code()));
        EXPECT_EQ(e.sub_code(), refused.sub_code());
        // The script that catches it learns why.
        EXPECT_EQ(e.message().q_str(),
                  QStringLiteral("General_InvalidValue(the worksheet's 4194305 cells pass the 4194304 cells a transfer "
                                 "reads)"));
    }
    sync();
    EXPECT_EQ(s->maxRows(), 2);
    EXPECT_EQ(s->maxColumns(), 2);
    EXPECT_EQ(value(*s, 0, 0).toString(), string_t(u"kept"));
    EXPECT_EQ(rowSize(*s, 0), 33);
}

// A sparse sheet the sheet writes as a workbook reads back, however far its cells lie: the
// limit counts the cells a worksheet holds, not its used area (here every row of every column).
TEST_F(SpreadExcel, AFarColumnOfAFewThousandValuesComesBackFromItsWorkbook) {
    SpreadObject* s = spread(SpreadSheet::MAX_ROWS, SpreadSheet::MAX_COLUMNS);
    constexpr std::int64_t kValues = 3000;
    const auto rowOf = [](std::int64_t k) { return (k * 7919 + 13) % SpreadSheet::MAX_ROWS; };
    for (std::int64_t k = 0; k < kValues; ++k)
        s->sheet().cell(rowOf(k), SpreadSheet::MAX_COLUMNS - 1)->setValue(Primitive::Integer(k));
    s->exportToExcel(*worksheet());
    ExcelDocument read;
    QBuffer bytes;
    ASSERT_TRUE(document.save(bytes));
    bytes.seek(0);
    read.load(bytes);
    SpreadObject* back = spread(1, 1);
    load(*back, *ExcelSheetObject::fromExcelSheet(context(), read.getSheet(0)));
    EXPECT_EQ(back->maxColumns(), SpreadSheet::MAX_COLUMNS);
    std::int64_t found = 0;
    for (std::int64_t k = 0; k < kValues; ++k)
        found += value(*back, rowOf(k), SpreadSheet::MAX_COLUMNS - 1) == Primitive::Integer(k) ? 1 : 0;
    EXPECT_EQ(found, kValues);
}

// A cell that looks as its column does is written with an empty format; rich text stays rich.
TEST_F(SpreadExcel, CellsExportWithTheirOwnFormatOnlyWhenTheyDiffer) {
    SpreadObject* s = spread(3, 3);
    SpreadSheet& sheet = s->sheet();
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    sheet.setFormula(0, 1, string_t(u"A1+1"));
    sheet.cell(1, 0)->setHtml(string_t(u"<b>bold</b>"));
    auto styled = SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    styled->style().setIndent(2);
    sheet.cell(1, 1)->setStyle(SpreadStyleObject::CStrongRef(*s, styled));
    sheet.cell(1, 1)->setValue(Primitive::Number(2.5));
    sheet.merge(SpreadRange(string_t(u"C2:C3")));
    sheet.setProtect(true);
    auto target = worksheet();
    target->setCellData(5, 5, QVariant(9), std::any(ExcelFormat()));
    s->exportToExcel(*target);
    EXPECT_TRUE(target->isProtected());
    EXPECT_FALSE(target->getCell(5, 5).isValid()) << "what the worksheet held before is gone";
    EXPECT_EQ(target->getCell(1, 1).toInt(), 1);
    EXPECT_TRUE(target->cellisFormulaValid(1, 2));
    EXPECT_EQ(target->cellFormulaText(1, 2), QStringLiteral("=A1+1"));
    EXPECT_TRUE(target->cellisRichString(2, 1));
    EXPECT_DOUBLE_EQ(target->getCell(2, 2).toDouble(), 2.5);
    EXPECT_TRUE(std::any_cast<ExcelFormat>(target->cellFormat(1, 1)).isEmpty());
    EXPECT_EQ(std::any_cast<ExcelFormat>(target->cellFormat(2, 2)).indent(), 2);
    ASSERT_EQ(target->getMergeCount(), 1);
    EXPECT_EQ(target->getMergedRangeFirstColumn(0), 3);
    EXPECT_EQ(target->getMergedRangeLastRow(0), 3);
}

// Scripts exchange sheets with the worksheet's stream operators.
TEST_F(SpreadExcel, TheWorksheetOperatorsLoadAndSave) {
    spread();
    EXPECT_EQ(run("var d = new ExcelDocument([\"a\"]); var x = d.getSheet(0); x.setCell(2, 3, 7); x >> s;\n"
                  "out.report(s.maxRows, s.maxColumns); s.maxRows = 1; var y = d.getSheet(0); y << s;\n"
                  "out.report(y.getCell(2, 3), y.getCell(1, 1));\n"),
              (std::vector<std::string>{"2 3", "null null"}));
}

// The table interface over the whole sheet, as other table objects copy through it.
TEST_F(SpreadExcel, TheTableInterfaceCoversTheWholeSheet) {
    SpreadObject* s = spread();
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(5));
    s->initialize(2, 3);
    EXPECT_TRUE(value(*s, 0, 0).isNull());
    s->setCell(1, 2, string_t(u"12"));
    s->setColumnName(1, string_t(u"name"));
    s->setColumnName(9, string_t(u"nowhere"));
    EXPECT_EQ(s->getRows(), 3);
    EXPECT_EQ(s->getColumns(), 3);
    string_t text;
    EXPECT_TRUE(s->getCell(1, 2, text));
    EXPECT_EQ(text, string_t(u"12"));
    EXPECT_EQ(s->getColumnName(1), string_t(u"name"));
    EXPECT_EQ(s->getColumnName(9), string_t());
    EXPECT_FALSE(s->getCell(5, 0, text));
    EXPECT_EQ(text, string_t());
}

} // namespace
} // namespace jex::test
