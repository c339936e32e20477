// Workbooks exchanged with openpyxl (Debian's /usr/bin/python3): it reads the files the sheet
// writes, and files it writes load into the sheet.

#include "calc_peer.h"
#include "excel_peer.h"
#include "support/log_capture.h"
#include "ui_script_support.h"

#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_text_object.h>

#include <jex_core/extras/excel_document.h>
#include <jex_core/objects/excel_sheet_object.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iterator>

namespace jex::test {
namespace {

using namespace objects::spread;
using objects::core::ExcelDocument;
using objects::core::ExcelSheetObject;

class SpreadExcelPeer : public UiScript {
protected:
    SpreadExcelPeer() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) { document.clear(); }

    SpreadObject* spread(std::int64_t rows, std::int64_t columns) {
        run("Spread s { maxRows = " + std::to_string(rows) + "; maxColumns = " + std::to_string(columns) + "; }\n");
        return dynamic_cast<SpreadObject*>(object("s"));
    }
    Reference::Local<ExcelSheetObject> worksheet() {
        return ExcelSheetObject::fromExcelSheet(context(), document.getSheet(0));
    }
    // A new sheet that imported the workbook openpyxl wrote.
    SpreadObject* imported(const PeerRun& written) {
        EXPECT_FALSE(written.file.isEmpty());
        loadBytes(document, written.file);
        SpreadObject* s = spread(1, 1);
        s->importFromExcel(*worksheet());
        return s;
    }
    // What Calc shows of the document's workbook, as comma-separated text.
    std::string shownByCalc(const QString& soffice) {
        QTemporaryDir folder;
        QFile in(folder.filePath(QStringLiteral("sheet.xlsx")));
        if (!in.open(QIODevice::WriteOnly))
            return "(the workbook could not be written)";
        in.write(savedBytes(document));
        in.close();
        const ProgramRun converted =
            convertedToCsv(soffice, folder, in.fileName(), QStringLiteral("44,34,76,1,,0,false,true,true"));
        QFile csv(folder.filePath(QStringLiteral("sheet.csv")));
        if (converted.code != 0 || !csv.open(QIODevice::ReadOnly))
            return "(Calc failed: " + converted.err.toStdString() + ")";
        return QString::fromUtf8(csv.readAll()).trimmed().toStdString();
    }

    // What the sheet shows of a row (its first by default), in Calc's CSV form: numbers, texts,
    // error names.
    static std::string shownRow(const SpreadSheet& sheet, std::int64_t columns, std::int64_t row = 0) {
        QStringList cells;
        for (std::int64_t c = 0; c < columns; ++c) {
            const SpreadCell* cell = sheet.cellRef(row, c);
            cells << (!cell ? QString()
                      : cell->isError() ? SpreadCell::errorNameFromType(cell->errorType()).q_str()
                                        : cell->value().toString().q_str());
        }
        return cells.join(QLatin1Char(',')).toStdString();
    }
    // Calc's error codes (Err:509, Err:522) as the error value it writes into a workbook.
    static std::string asWorkbookErrors(std::string shown) {
        return QString::fromStdString(shown)
            .replace(QRegularExpression(QStringLiteral("Err:5\\d\\d")), QStringLiteral("#VALUE!"))
            .toStdString();
    }
    // The sheet typed row by row as a user types, then computed.
    SpreadObject* typed(const std::vector<const char16_t*>& cells) {
        SpreadObject* s = spread(1, std::int64_t(cells.size()));
        for (std::size_t c = 0; c < cells.size(); ++c)
            s->setFormulaOrValue(0, std::int64_t(c), Primitive::String(string_t(cells[c])), false, 0, true);
        sync();
        return s;
    }

    ExcelDocument document;
};

TEST_F(SpreadExcelPeer, OpenpyxlReadsWhatTheSheetWrites) {
    SpreadObject* s = spread(4, 3);
    SpreadSheet& sheet = s->sheet();
    sheet.cell(0, 0)->setValue(Primitive::Integer(3));
    sheet.setFormula(0, 1, string_t(u"A1*2"));
    sheet.cell(0, 2)->setValue(Primitive::String(string_t(u"text")));
    sheet.cell(1, 0)->setValue(Primitive::Boolean(true));
    sheet.merge(SpreadRange(string_t(u"A2:B2")));
    sheet.editRow(2)->setVisible(false);
    sheet.editRow(0)->setSize(20);
    sheet.editColumn(0)->setSize(80);
    auto styled = SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    styled->style().setNumberFormat(string_t(u"[赤]0.00"));
    styled->style().setRotation(-45);
    styled->style().setDisplayStyle(constants::DISPLAY_MULTILINE);
    styled->style().setPatternType(1);
    styled->style().setPatternBgColor(SpreadThemeColor(QColor(255, 0, 0)));
    sheet.cell(3, 0)->setStyle(SpreadStyleObject::CStrongRef(*s, styled));
    sheet.cell(3, 0)->setValue(Primitive::Number(1.5));
    s->exportToExcel(*worksheet());
    const PeerRun run = openpyxl(
        "ws = openpyxl.load_workbook(src).active\n"
        "print(ws['A1'].value, ws['B1'].value, ws['C1'].value, ws['A2'].value)\n"
        "print([str(r) for r in ws.merged_cells.ranges], ws.row_dimensions[3].hidden, ws.row_dimensions[2].hidden)\n"
        "print(ws.row_dimensions[1].height, ws.column_dimensions['A'].width)\n"
        "a4 = ws['A4']\n"
        "print(a4.value, a4.number_format, a4.alignment.textRotation, a4.alignment.wrap_text)\n"
        "print(a4.fill.fill_type, a4.fill.fgColor.rgb)\n",
        savedBytes(document));
    EXPECT_EQ(run.out.toStdString(),
              "3 =A1*2 text True\n['A2:B2'] True False\n15.0 10.0\n1.5 [Red]0.00 135 True\nsolid FFFF0000");
}

TEST_F(SpreadExcelPeer, WhatOpenpyxlWritesLoads) {
    const PeerRun written = openpyxl(
        "from openpyxl.styles import Alignment, Font, PatternFill\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = 3; ws['B1'] = '=A1*2'; ws['C1'] = 'text'; ws['C3'] = 1\n"
        "ws.merge_cells('A2:B2'); ws.row_dimensions[3].hidden = True\n"
        "ws.row_dimensions[1].height = 15; ws.column_dimensions['A'].width = 10\n"
        "ws['A1'].number_format = '[Color10]0;[Red]-0'\n"
        "ws['C1'].alignment = Alignment(wrap_text=True, text_rotation=135)\n"
        "ws['C1'].font = Font(name='Arial', bold=True, color='FFFF0000')\n"
        "ws['C3'].fill = PatternFill(fill_type='solid', fgColor='FFFFFF00')\n"
        "wb.save(dst)\n");
    SpreadObject* s = imported(written);
    sync();
    const SpreadSheet& sheet = s->sheet();
    ASSERT_EQ(s->maxRows(), 3);
    ASSERT_EQ(s->maxColumns(), 3);
    EXPECT_EQ(sheet.cellRef(0, 0)->value().toInteger(), 3);
    EXPECT_EQ(sheet.cellRef(0, 1)->formula(), string_t(u"A1*2"));
    EXPECT_EQ(sheet.cellRef(0, 1)->value().toNumber(), 6);
    EXPECT_EQ(sheet.cellRef(0, 2)->value().toString(), string_t(u"text"));
    EXPECT_EQ(std::distance(sheet.getMerges().begin(), sheet.getMerges().end()), 1);
    EXPECT_EQ(sheet.getMerges().begin()->text(), string_t(u"A2:B2"));
    EXPECT_FALSE(sheet.row(2)->visible());
    EXPECT_EQ(sheet.row(0)->size(), 20);
    EXPECT_EQ(sheet.column(0)->size(), 80);
    ASSERT_TRUE(sheet.cellRef(0, 0)->style());
    EXPECT_EQ(sheet.cellRef(0, 0)->style()->style().numberFormat, string_t(u"[色10]0;[赤]-0"));
    ASSERT_TRUE(sheet.cellRef(0, 2)->style());
    const SpreadStyle& c1 = sheet.cellRef(0, 2)->style()->style();
    EXPECT_EQ(c1.rotation, -45);
    EXPECT_EQ(c1.displayStyle, constants::DISPLAY_MULTILINE);
    EXPECT_EQ(c1.font.family(), QStringLiteral("Arial"));
    EXPECT_TRUE(c1.font.bold());
    EXPECT_EQ(c1.fontColor.color(), QColor(255, 0, 0));
    ASSERT_TRUE(sheet.cellRef(2, 2)->style());
    EXPECT_EQ(sheet.cellRef(2, 2)->style()->bgColor(), QColor(255, 255, 0));
    // The workbook's theme comes along and goes back out unchanged.
    ASSERT_FALSE(sheet.theme().isEmpty());
    EXPECT_EQ(sheet.theme(), worksheet()->themeXmlData());
    ExcelDocument saved;
    saved.clear();
    s->exportToExcel(*ExcelSheetObject::fromExcelSheet(context(), saved.getSheet(0)));
    EXPECT_EQ(ExcelSheetObject::fromExcelSheet(context(), saved.getSheet(0))->themeXmlData(), sheet.theme());
}

// Dates written with a built-in format (openpyxl names those by id alone) load with their date
// format and show as dates; they go back out as the same dates in the same format.
TEST_F(SpreadExcelPeer, BuiltInDateFormatsLoadAndTravelBack) {
    const PeerRun written = openpyxl(
        "import datetime\nwb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = datetime.datetime(2024, 3, 5); ws['A1'].number_format = 'mm-dd-yy'\n"
        "ws['A2'] = datetime.time(13, 45); ws['A2'].number_format = 'h:mm'\n"
        "ws['A3'] = 0.125; ws['A3'].number_format = '0.00%'\n"
        "wb.save(dst)\n"
        "print(' '.join(str(c._style.numFmtId) for (c,) in ws.iter_rows()))\n");
    ASSERT_EQ(written.out, QStringLiteral("14 20 10")) << "openpyxl names the formats by id";
    SpreadObject* s = imported(written);
    sync();
    const SpreadSheet& sheet = s->sheet();
    const struct {
        std::int64_t row;
        const char16_t* format;
        const char16_t* shown;
    } cells[] = {{0, u"mm-dd-yy", u"03-05-24"}, {1, u"h:mm", u"13:45"}, {2, u"0.00%", u"12.50%"}};
    for (const auto& c : cells) {
        ASSERT_TRUE(sheet.cellRef(c.row, 0) && sheet.cellRef(c.row, 0)->style()) << c.row;
        EXPECT_TRUE(dynamic_cast<SpreadStyleTextObject*>(sheet.cellRef(c.row, 0)->style().get())) << c.row;
        EXPECT_EQ(sheet.cellRef(c.row, 0)->style()->style().numberFormat, string_t(c.format)) << c.row;
        EXPECT_EQ(sheet.text(c.row, 0, context()), string_t(c.shown)) << c.row;
    }
    ExcelDocument saved;
    saved.clear();
    s->exportToExcel(*ExcelSheetObject::fromExcelSheet(context(), saved.getSheet(0)));
    const PeerRun read = openpyxl(
        "ws = openpyxl.load_workbook(src).active\n"
        "for (c,) in ws.iter_rows(): print(c.value, c.number_format, c.is_date, c._style.numFmtId)\n",
        savedBytes(saved));
    EXPECT_EQ(read.out.toStdString(),
              "2024-03-05 00:00:00 mm-dd-yy True 14\n13:45:00 h:mm True 20\n0.125 0.00% False 10");
}

// A sheet written to a file, opened and saved again by openpyxl, and read back into another
// sheet keeps its values, formulas, merges, hidden rows and formats.
TEST_F(SpreadExcelPeer, ASheetComesBackFromTheFileAsItWent) {
    SpreadObject* s = spread(4, 3);
    SpreadSheet& sheet = s->sheet();
    sheet.cell(0, 0)->setValue(Primitive::Integer(3));
    sheet.setFormula(0, 1, string_t(u"A1*2+C2"));
    sheet.cell(0, 2)->setValue(Primitive::String(string_t(u"text")));
    sheet.cell(1, 2)->setValue(Primitive::Number(0.25));
    sheet.merge(SpreadRange(string_t(u"A2:B3")));
    sheet.editRow(3)->setVisible(false);
    auto styled = SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    styled->style().setNumberFormat(string_t(u"[赤]!a0"));
    styled->style().setRotation(-45);
    styled->style().setDisplayStyle(constants::DISPLAY_MULTILINE);
    sheet.cell(3, 0)->setStyle(SpreadStyleObject::CStrongRef(*s, styled));
    sheet.cell(3, 0)->setValue(Primitive::Integer(-7));
    s->exportToExcel(*worksheet());
    const PeerRun resaved = openpyxl(
        "wb = openpyxl.load_workbook(src); ws = wb.active\n"
        "print(ws['B1'].value, ws['A4'].number_format, ws['A4'].alignment.textRotation)\n"
        "wb.save(dst)\n",
        savedBytes(document));
    EXPECT_EQ(resaved.out.toStdString(), "=A1*2+C2 [Red]\\a0 135");
    ASSERT_FALSE(resaved.file.isEmpty());

    ExcelDocument back;
    loadBytes(back, resaved.file);
    run("Spread t { maxRows = 1; maxColumns = 1; }\n");
    auto* t = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(t, nullptr);
    t->importFromExcel(*ExcelSheetObject::fromExcelSheet(context(), back.getSheet(0)));
    sync();
    const SpreadSheet& read = t->sheet();
    ASSERT_EQ(t->maxRows(), 4);
    ASSERT_EQ(t->maxColumns(), 3);
    EXPECT_EQ(read.cellRef(0, 0)->value().toInteger(), 3);
    EXPECT_EQ(read.cellRef(0, 1)->formula(), string_t(u"A1*2+C2"));
    EXPECT_DOUBLE_EQ(read.cellRef(0, 1)->value().toNumber(), 6.25);
    EXPECT_EQ(read.cellRef(0, 2)->value().toString(), string_t(u"text"));
    EXPECT_DOUBLE_EQ(read.cellRef(1, 2)->value().toNumber(), 0.25);
    ASSERT_EQ(std::distance(read.getMerges().begin(), read.getMerges().end()), 1);
    EXPECT_EQ(read.getMerges().begin()->text(), string_t(u"A2:B3"));
    EXPECT_FALSE(read.row(3)->visible());
    EXPECT_TRUE(read.row(2)->visible());
    EXPECT_EQ(read.cellRef(3, 0)->value().toInteger(), -7);
    ASSERT_TRUE(read.cellRef(3, 0)->style());
    const SpreadStyle& a4 = read.cellRef(3, 0)->style()->style();
    EXPECT_EQ(a4.numberFormat, string_t(u"[赤]!a0"));
    EXPECT_EQ(a4.rotation, -45);
    EXPECT_EQ(a4.displayStyle, constants::DISPLAY_MULTILINE);
}

// LibreOffice Calc opens the file the sheet writes and shows what the sheet shows: values,
// the formula's result, formatted numbers and the merged area's text.
TEST_F(SpreadExcelPeer, CalcShowsWhatTheSheetWrote) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    SpreadObject* s = spread(3, 3);
    SpreadSheet& sheet = s->sheet();
    sheet.cell(0, 0)->setValue(Primitive::Integer(3));
    sheet.setFormula(0, 1, string_t(u"A1*2+1"));
    sheet.cell(0, 2)->setValue(Primitive::String(string_t(u"text")));
    auto styled = SpreadStyleObject::createObject(context(), constants::Text, symbol_t());
    styled->style().setNumberFormat(string_t(u"0.00;[赤]-0.00"));
    sheet.cell(1, 0)->setStyle(SpreadStyleObject::CStrongRef(*s, styled));
    sheet.cell(1, 0)->setValue(Primitive::Number(-1.5));
    sheet.cell(2, 1)->setValue(Primitive::String(string_t(u"merged")));
    sheet.merge(SpreadRange(string_t(u"B3:C3")));
    s->exportToExcel(*worksheet());

    EXPECT_EQ(shownByCalc(soffice), "3,7,text\n-1.50,,\n,merged,");
}

// A workbook's error values (a typed #N/A) load as error cells, which the formulas over them take
// up as errors, and go back out as error values, as Calc shows them; a name the sheet knows
// none of (#SPILL!) stays its text, and the sheet's own errors that no workbook knows go out as
// their texts.
TEST_F(SpreadExcelPeer, ErrorValuesLoadAsErrorsAndTravelBack) {
    const PeerRun written = openpyxl(
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for i, code in enumerate(['#N/A', '#VALUE!', '#REF!', '#DIV/0!', '#NUM!', '#NAME?', '#NULL!']):\n"
        "    ws.cell(1, i + 1).value = code\n"
        "ws['A2'] = '=ISBLANK(A1)'; ws['B2'] = '=B1'; ws['C2'] = '=D1+1'; ws['D2'] = '=COUNT(A1:G1)'\n"
        "ws['E2'] = '#SPILL!'; ws['E2'].data_type = 'e'\n"
        "wb.save(dst)\n");
    SpreadObject* s = imported(written);
    EXPECT_EQ(shownRow(s->sheet(), 7), "#N/A,#VALUE!,#REF!,#DIV/0!,#NUM!,#NAME?,#NULL!");
    for (std::int64_t c = 0; c < 7; ++c)
        EXPECT_EQ(s->sheet().cellRef(0, c)->errorType(), c + 1) << c;
    const auto second = [&](std::int64_t c) {
        const SpreadCell* cell = s->sheet().cellRef(1, c);
        return cell->isError() ? SpreadCell::errorNameFromType(cell->errorType()).q_str()
                               : cell->value().toString().q_str();
    };
    EXPECT_EQ(second(0), QStringLiteral("false"));
    EXPECT_EQ(second(1), QStringLiteral("#VALUE!"));
    EXPECT_EQ(second(2), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(second(3), QStringLiteral("0"));
    EXPECT_FALSE(s->sheet().cellRef(1, 4)->isError());
    EXPECT_EQ(second(4), QStringLiteral("#SPILL!"));

    s->sheet().cell(1, 5)->setErrorType(constants::ERROR_FUNCTION);
    document.clear();
    s->exportToExcel(*worksheet());
    const PeerRun read = openpyxl("ws = openpyxl.load_workbook(src).active\n"
                                  "print([(c.data_type, c.value) for c in ws[1]])\n"
                                  "print([(c.data_type, c.value) for c in ws[2]][4:6])\n",
                                  savedBytes(document));
    EXPECT_EQ(read.out.toStdString(),
              "[('e', '#N/A'), ('e', '#VALUE!'), ('e', '#REF!'), ('e', '#DIV/0!'), ('e', '#NUM!'), ('e', '#NAME?'), "
              "('e', '#NULL!')]\n[('s', '#SPILL!'), ('s', '#FUNCTION!')]");
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    const std::string calc = shownByCalc(soffice);
    EXPECT_EQ(calc, "#N/A,#VALUE!,#REF!,#DIV/0!,#NUM!,#NAME?,#NULL!\nFALSE,#VALUE!,#DIV/0!,0,#SPILL!,#FUNCTION!,");
}

// Array formulas of a peer's workbook ({=SUM(A1:A5*B1:B5)}) compute over their ranges element
// by element, beside the values Calc gives the same workbook, a block of several cells giving
// each its element; one the sheet cannot compute keeps the workbook's value after a line naming
// its cell. Written back through the sheet they keep their flag and block, so that Calc and
// openpyxl read them as array formulas again.
TEST_F(SpreadExcelPeer, ArrayFormulasComputeElementByElementAndGoBackAsArrayFormulas) {
    const PeerRun written = openpyxl(
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for r in range(1, 6):\n"
        "    ws.cell(r, 1).value = r * 10; ws.cell(r, 2).value = r\n"
        "def array(cell, block, formula):\n"
        "    ws[cell] = formula; ws.formula_attributes[cell] = {'t': 'array', 'ref': block}\n"
        "array('C1', 'C1', '=SUM(A1:A5*B1:B5)'); array('C2', 'C2', '=MAX(A1:A5-B1:B5)')\n"
        "array('C3', 'C3', '=SUM(IF(A1:A5>20,B1:B5))'); array('C4', 'C4', '=COUNT(IF(B1:B5>2,1))')\n"
        "array('C5', 'C5', '=AVERAGE(IF(B1:B5<>3,A1:A5))'); array('D1', 'D1:D5', '=A1:A5*2+B1:B5')\n"
        "array('E1', 'E1', '=SUM(ABS(A1:A5-30))'); array('F1', 'F1', '=PRODUCT(B1:B5+1)')\n"
        "array('F2', 'F2', '=MIN(IF(A1:A5>15,A1:A5/B1:B5))'); array('F3', 'F3', '=SUM((A1:A5>20)*B1:B5)')\n"
        "array('F4', 'F4', '=SUM(A1:A5/(B1:B5-3))'); array('F5', 'F5', '=SUM(B1:B5^2)-MIN(-A1:A5%)')\n"
        "wb.save(dst)\n"
        "# The cached value of the formula the sheet does not compute, as Excel writes one.\n"
        "def cached(parts):\n"
        "    sheet = 'xl/worksheets/sheet1.xml'\n"
        "    parts[sheet] = parts[sheet].replace(b'A1:A5-30))</f><v></v>', b'A1:A5-30))</f><v>60</v>')\n"
        "rewrite(dst, cached)\n");
    // Calc's values of the same workbook.
    const char* const calc = "10,1,550,21,60,720\n20,2,45,42,,10\n30,3,12,63,,12\n40,4,3,84,,#DIV/0!\n"
                             "50,5,30,105,,55.5";
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    SpreadObject* s = imported(written);
    std::string shown;
    for (std::int64_t r = 0; r < 5; ++r)
        shown += (r ? "\n" : "") + shownRow(s->sheet(), 6, r);
    EXPECT_EQ(shown, calc);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread: the array formula")),
              std::vector<QString>{QStringLiteral(
                  "Spread: the array formula {=SUM(ABS(A1:A5-30))} of E1 keeps the values the workbook holds: the sheet "
                  "computes an array formula whose blocks of values end in operators, IF, SUM, PRODUCT, SUMSQ, AVERAGE, "
                  "MAX, MIN, MEDIAN, COUNT or COUNTA")});
    // An input changed: the blocks follow.
    s->sheet().cell(0, 0)->setValue(Primitive::Integer(100));
    s->updateDependency(0, 0, true);
    s->updateDependencyExec();
    EXPECT_EQ(s->sheet().cellRef(0, 2)->value().toNumber(), 640);
    EXPECT_EQ(s->sheet().cellRef(0, 3)->value().toNumber(), 201);
    EXPECT_EQ(s->sheet().cellRef(1, 3)->value().toNumber(), 42);

    document.clear();
    s->exportToExcel(*worksheet());
    const PeerRun read = openpyxl("ws = openpyxl.load_workbook(src).active\n"
                                  "print(ws['C1'].value, ws.formula_attributes.get('C1'))\n"
                                  "print(ws['D1'].value, ws.formula_attributes.get('D1'), ws['D2'].value)\n",
                                  savedBytes(document));
    EXPECT_EQ(read.out.toStdString(), "=SUM(A1:A5*B1:B5) {'t': 'array', 'ref': 'C1'}\n"
                                      "=A1:A5*2+B1:B5 {'t': 'array', 'ref': 'D1:D5'} 42");
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the workbook is not computed by Calc";
    // Calc computes the formula the sheet kept, too.
    EXPECT_EQ(shownByCalc(soffice), "100,1,640,201,110,720\n20,2,99,42,,10\n30,3,13,63,,13\n40,4,3,84,,#DIV/0!\n"
                                    "50,5,52.5,105,,56");
}

// A peer's workbook holds what a sheet does not (hyperlinks, cell comments, defined names): the
// load says in one line what it left out, and says nothing for a workbook of cells alone.
TEST_F(SpreadExcelPeer, WhatASheetHoldsNoneOfIsNamedOnceWhenAWorkbookLoads) {
    const PeerRun written = openpyxl(
        "from openpyxl.comments import Comment\n"
        "from openpyxl.workbook.defined_name import DefinedName\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws['A1'] = 10; ws['A2'] = 20; ws['B1'] = '=SUM(Sales)'\n"
        "ws['C1'] = 'site'; ws['C1'].hyperlink = 'https://example.com/'\n"
        "ws['A1'].comment = Comment('checked', 'me')\n"
        "wb.defined_names.append(DefinedName('Sales', attr_text='Sheet!$A$1:$A$2'))\n"
        "wb.save(dst)\n");
    const auto said = [](LogRecorder& log) { return log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread: the worksheet's")); };
    {
        LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
        imported(written);
        EXPECT_EQ(said(log), std::vector<QString>{QStringLiteral(
                                 "Spread: the worksheet's hyperlinks, cell comments and defined names are left out "
                                 "of the sheet, which holds none")});
    }
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    imported(openpyxl("wb = openpyxl.Workbook(); wb.active['A1'] = 1; wb.save(dst)\n"));
    EXPECT_TRUE(said(log).empty());
}

// A sheet of the worksheet's full height holding a few cells writes the rows that hold cells or
// settings of their own, the others taking the default height the file names; read back, the
// rows keep their heights.
TEST_F(SpreadExcelPeer, ATallSheetWritesOnlyTheRowsThatHoldSomething) {
    SpreadObject* s = spread(SpreadSheet::MAX_ROWS, 4);
    SpreadSheet& sheet = s->sheet();
    sheet.cell(0, 0)->setValue(Primitive::Integer(1));
    sheet.cell(SpreadSheet::MAX_ROWS - 1, 3)->setValue(Primitive::String(string_t(u"last")));
    sheet.editRow(9)->setSize(50);
    sheet.editRow(99)->setVisible(false);
    s->exportToExcel(*worksheet());
    const QByteArray saved = savedBytes(document);
    const PeerRun read = openpyxl(
        "xml = zipfile.ZipFile(src).read('xl/worksheets/sheet1.xml')\n"
        "print(re.findall(rb'<row r=\"(\\d+)\"', xml), re.search(rb'<sheetFormatPr[^>]*>', xml).group().decode())\n"
        "ws = openpyxl.load_workbook(src).active\n"
        "print(ws['A1'].value, ws['D1048576'].value, ws.row_dimensions[10].height, ws.row_dimensions[100].hidden)\n",
        saved);
    EXPECT_EQ(read.out.toStdString(),
              "[b'1', b'10', b'100', b'1048576'] <sheetFormatPr baseColWidth=\"8\" defaultColWidth=\"8.43\" "
              "defaultRowHeight=\"18.75\"/>\n1 last 37.5 True");
    // Read back: the default height is the plain rows' again.
    loadBytes(document, saved);
    SpreadObject* back = spread(1, 1);
    back->importFromExcel(*worksheet());
    EXPECT_EQ(back->maxRows(), SpreadSheet::MAX_ROWS);
    EXPECT_EQ(back->sheet().row(0)->size(), s->sheet().row(0)->size());
    EXPECT_EQ(back->sheet().row(5)->size(), s->sheet().row(5)->size());
    EXPECT_EQ(back->sheet().row(9)->size(), 50);
    EXPECT_FALSE(back->sheet().row(99)->visible());
}

// A text that begins with "=" goes into the file as a text and a formula as a formula: openpyxl
// reads their kinds, Calc shows the texts and the formula's result (no Err:509, no 2 for the
// text "=1+1"), and the sheet reads them back as it wrote them.
TEST_F(SpreadExcelPeer, ATextThatBeginsWithAnEqualsSignStaysAText) {
    SpreadObject* s = spread(2, 3);
    run("s.cell(1, 1).value = \"=1+1\"; s.cell(1, 2).value = \"=not a formula?\"; s.cell(2, 1).value = 3;\n"
        "s.cell(1, 3).formula = \"=A2*2\";\n");
    ASSERT_TRUE(s->sheet().cellRef(0, 0)->formula().empty());
    s->exportToExcel(*worksheet());
    const PeerRun read = openpyxl("ws = openpyxl.load_workbook(src).active\n"
                                  "print([(c.data_type, c.value) for c in ws[1]])\n",
                                  savedBytes(document));
    EXPECT_EQ(read.out.toStdString(), "[('s', '=1+1'), ('s', '=not a formula?'), ('f', '=A2*2')]");

    run("Spread t { maxRows = 1; maxColumns = 1; }\n");
    auto* t = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(t, nullptr);
    t->importFromExcel(*worksheet());
    sync();
    const SpreadSheet& back = t->sheet();
    EXPECT_TRUE(back.cellRef(0, 0)->formula().empty());
    EXPECT_EQ(back.cellRef(0, 0)->value().toString(), string_t(u"=1+1"));
    EXPECT_EQ(back.cellRef(0, 1)->value().toString(), string_t(u"=not a formula?"));
    EXPECT_EQ(back.cellRef(0, 2)->formula(), string_t(u"A2*2"));
    EXPECT_EQ(back.cellRef(0, 2)->value().toNumber(), 6);

    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    EXPECT_EQ(shownByCalc(soffice), "=1+1,=not a formula?,6\n3,,");
}

// A number with an exponent without its sign is the number it reads as, and nothing may
// stand after a whole formula: the sheet computes 1E3 as Calc computes the file it wrote, the
// formula text stays as typed through a sort, and Calc refuses the two formulas the sheet
// refuses.
TEST_F(SpreadExcelPeer, NumbersWithAnExponentAndLeftOverTokensReadAsCalcReadsThem) {
    SpreadObject* s = typed({u"=1E3", u"=2.5E2", u"=1E3*2", u"=1 2", u"=A1)"});
    EXPECT_EQ(shownRow(s->sheet(), 5), "1000,250,2000,#VALUE!,#VALUE!");
    EXPECT_TRUE(s->sheet().cellRef(0, 3)->refusedFormula());
    EXPECT_TRUE(s->sheet().cellRef(0, 4)->refusedFormula());
    run("s.sort(s.range(\"A1:C1\"), 1, [1], [2]);\n");
    EXPECT_EQ(s->sheet().cellRef(0, 0)->formula(), string_t(u"1E3*2"));
    EXPECT_EQ(s->sheet().cellRef(0, 1)->formula(), string_t(u"1E3"));
    EXPECT_EQ(shownRow(s->sheet(), 5), "2000,1000,250,#VALUE!,#VALUE!");
    s->exportToExcel(*worksheet());
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    const std::string calc = shownByCalc(soffice);
    EXPECT_EQ(asWorkbookErrors(calc), "2000,1000,250,#VALUE!,#VALUE!") << calc;
}

// A result past the range of numbers is the number error, as Calc computes the file the sheet
// wrote, where the cell showed inf or nan.
TEST_F(SpreadExcelPeer, AResultPastTheRangeOfNumbersIsTheNumberError) {
    SpreadObject* s = typed({u"=1E308*10", u"=-1E308*10", u"=1E308*10-1E308*10", u"=1E308+1E308", u"=2.5E2"});
    EXPECT_EQ(shownRow(s->sheet(), 5), "#NUM!,#NUM!,#NUM!,#NUM!,250");
    s->exportToExcel(*worksheet());
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    EXPECT_EQ(shownByCalc(soffice), "#NUM!,#NUM!,#NUM!,#NUM!,250");
}

// A formula goes into the file as it is, where a text is escaped: Calc computes the texts in
// the formulas as written, and every save and load keeps the formula as it was.
TEST_F(SpreadExcelPeer, AFormulaGoesIntoTheFileAsItIs) {
    SpreadObject* s = typed({u"=\"a_x\"&\"b\"", u"=LEN(\"_x0041_\")", u"a_x", u"=LEN(C1)", u"=A1&C1"});
    EXPECT_EQ(shownRow(s->sheet(), 5), "a_xb,7,a_x,3,a_xba_x");
    s->exportToExcel(*worksheet());
    const PeerRun read = openpyxl("ws = openpyxl.load_workbook(src).active\n"
                                  "print([c.value for c in ws[1]])\n",
                                  savedBytes(document));
    EXPECT_EQ(read.out.toStdString(), "['=\"a_x\"&\"b\"', '=LEN(\"_x0041_\")', 'a_x', '=LEN(C1)', '=A1&C1']");
    // Loaded and saved twice, the formulas and the text are those typed.
    for (int round = 0; round < 2; ++round) {
        run("Spread t" + std::to_string(round) + " { maxRows = 1; maxColumns = 1; }\n");
        auto* t = dynamic_cast<SpreadObject*>(object(("t" + std::to_string(round)).c_str()));
        ASSERT_NE(t, nullptr);
        t->importFromExcel(*worksheet());
        sync();
        EXPECT_EQ(t->sheet().cellRef(0, 0)->formula(), string_t(u"\"a_x\"&\"b\"")) << round;
        EXPECT_EQ(t->sheet().cellRef(0, 1)->formula(), string_t(u"LEN(\"_x0041_\")")) << round;
        EXPECT_EQ(shownRow(t->sheet(), 5), "a_xb,7,a_x,3,a_xba_x") << round;
        document.clear();
        t->exportToExcel(*worksheet());
    }
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    EXPECT_EQ(shownByCalc(soffice), "a_xb,7,a_x,3,a_xba_x");
}

// A refused formula's cell holds an error value, and so does every cell of a circle, which the
// formulas that read them take up, while every other formula is computed: as Calc computes the
// file the sheet writes (Err:5xx, which a workbook holds as #VALUE!), and as the sheet computes
// the file again when it reads it back.
TEST_F(SpreadExcelPeer, RefusedAndCircularFormulasAreErrorsAndTheRestIsComputedAsCalcComputesIt) {
    SpreadObject* s = spread(1, 8);
    const char16_t* cells[] = {u"40", u"=A1*2", u"=D1+1", u"=C1+1", u"=C1*2", u"5", u"=F1*3", u"=SUM(F1:G1)"};
    for (std::size_t c = 0; c < std::size(cells); ++c)
        s->setFormulaOrValue(0, std::int64_t(c), Primitive::String(string_t(cells[c])), false, 0, true);
    sync();
    EXPECT_EQ(shownRow(s->sheet(), 8), "40,80,#VALUE!,#VALUE!,#VALUE!,5,15,20");
    // A1 refused where it held 40: its reader no longer shows 80. (Calc closes the brackets of
    // a formula such as SUM( where the sheet refuses it; it refuses this one as the sheet does.)
    s->setFormulaOrValue(0, 0, Primitive::String(string_t(u"=40 1")), false, 0, true);
    sync();
    const std::string expected = "#VALUE!,#VALUE!,#VALUE!,#VALUE!,#VALUE!,5,15,20";
    EXPECT_EQ(shownRow(s->sheet(), 8), expected);
    s->exportToExcel(*worksheet());
    run("Spread t { maxRows = 1; maxColumns = 1; }\n");
    auto* t = dynamic_cast<SpreadObject*>(object("t"));
    ASSERT_NE(t, nullptr);
    t->importFromExcel(*worksheet());
    sync();
    EXPECT_EQ(shownRow(t->sheet(), 8), expected) << "read back from the file";
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the written file is not opened in Calc";
    const std::string calc = shownByCalc(soffice);
    EXPECT_EQ(asWorkbookErrors(calc), expected) << calc;
    EXPECT_NE(calc.find("Err:522"), std::string::npos) << "Calc names the circle: " << calc;
}

} // namespace
} // namespace jex::test
