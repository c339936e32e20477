// Workbooks and the spreadsheet control, against openpyxl and LibreOffice: a book one of them made
// opens with its cells, kinds, looks, sizes, locks and spans; a saved book reads back in both
// with the same cells, number formats, dates and looks, a second save into the same book adds a
// sheet beside the first, a password cell is saved as its mask, a workbook password is refused
// instead of being ignored, and formulas over a book's dates compute what LibreOffice computes.

#include "sspread_support.h"

#include "calc_books.h"
#include "excel_peer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A book of openpyxl's: values, a formula, a kind, sizes, hidden lines, a span, protection, an
// unlocked cell, and no default sizes, so that unsized lines read as zero.
const char* const kPeerBook =
    "from openpyxl.styles import Protection\n"
    "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Data'\n"
    "ws['A1'] = 'text'; ws['A1'].protection = Protection(locked=False)\n"
    "ws['B1'] = 3.5; ws['C1'] = '=B1*2'\n"
    "ws['A2'] = 1234; ws['A2'].number_format = '#,##0'\n"
    "ws.row_dimensions[2].height = 30; ws.row_dimensions[3].hidden = True\n"
    "ws.column_dimensions['B'].width = 10; ws.column_dimensions['D'].hidden = True\n"
    "ws.merge_cells('A5:B6'); ws['A5'] = 'span'\n"
    "ws.sheet_format.defaultRowHeight = 0; ws.sheet_format.defaultColWidth = 0\n"
    "ws.protection.sheet = True; ws['E7'] = 'end'\n"
    "ws2 = wb.create_sheet('Second'); ws2['A1'] = 'second'\n"
    "wb.save(dst)\n";

class SpreadWorkbooks : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        ASSERT_TRUE(mBooks.isValid());
        ASSERT_EQ(run(kRecordingSink), std::vector<std::string>{});
    }
    // The sheet saved as a book and converted by LibreOffice to comma-separated text (UTF-8,
    // quoted texts); empty when the conversion failed.
    std::string savedAsLibreOfficeCsv(const QString& soffice) {
        EXPECT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
        const QString path = QString::fromStdString(bookFile(written(), QStringLiteral("saved.xlsx")));
        const ProgramRun converted = convertedToCsv(soffice, mBooks, path, QStringLiteral("44,34,76,1"));
        EXPECT_EQ(converted.code, 0) << converted.err.toStdString();
        QFile csv(mBooks.filePath(QStringLiteral("saved.csv")));
        return csv.open(QIODevice::ReadOnly) ? QString::fromUtf8(csv.readAll()).toStdString() : std::string();
    }
    // The bytes as a file of the test's own; its path for the control.
    std::string bookFile(const QByteArray& bytes, const QString& name = QStringLiteral("book.xlsx")) {
        const QString path = mBooks.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path.toStdString();
    }
    // What the last save handed to the writer, and how many times it was called.
    std::int32_t rowPixels(std::int32_t row) {
        std::int32_t pixels = -1;
        SSGetRowHeightInPixels(hwnd(), row, &pixels);
        return pixels;
    }
    std::int32_t colPixels(std::int32_t col) {
        std::int32_t pixels = -1;
        SSGetColWidthInPixels(hwnd(), col, &pixels);
        return pixels;
    }
    std::string formulaOf(std::int32_t col, std::int32_t row) {
        std::u16string text(std::size_t(SSGetFormulaLen(hwnd(), col, row)) + 1, u'\0');
        SSGetFormula(hwnd(), col, row, text.data(), std::int32_t(text.size()));
        return QString::fromUtf16(text.c_str()).toStdString();
    }
    QTemporaryDir mBooks;
};

TEST_F(SpreadWorkbooks, APeerBookOpensWithItsCellsSizesLocksAndSpans) {
    const std::string book = bookFile(openpyxl(kPeerBook).file);
    SSSetBool(hwnd(), SS_BOOL_REDRAW, 1);
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0);\n"
                  "out.report(f.s.MaxRows, f.s.MaxCols, f.s.GetText(1, 1), f.s.GetText(2, 1), f.s.GetText(1, 5),"
                  " f.s.GetText(5, 7));\n"),
              std::vector<std::string>{"500 16384 \"text\" \"3.5\" \"span\" \"end\""});
    EXPECT_EQ(formulaOf(3, 1), "B1*2");
    // 30 points are 40 pixels, 10 characters 70; lines of no size: 25 and truncate(8.38 * 7).
    EXPECT_EQ(rowPixels(2), 40);
    EXPECT_EQ(rowPixels(1), 25);
    EXPECT_EQ(colPixels(2), 70);
    EXPECT_EQ(colPixels(1), 58);
    EXPECT_EQ(SSIsRowHidden(hwnd(), 3), 1);
    EXPECT_EQ(SSIsRowHidden(hwnd(), 2), 0);
    EXPECT_EQ(SSIsColHidden(hwnd(), 4), 1);
    EXPECT_EQ(SSGetLock(hwnd(), 1, 1), 0);
    EXPECT_EQ(SSGetLock(hwnd(), 2, 1), 1);
    SS_CELLTYPE kind{};
    ASSERT_EQ(SSGetCellType(hwnd(), 1, 2, &kind), 1);
    EXPECT_EQ(kind.type, SS_TYPE_NUMBER_CODE);
    std::int32_t anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    EXPECT_EQ(SSGetCellSpan(hwnd(), 1, 5, &anchorCol, &anchorRow, &cols, &rows), 2);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(SSGetBool(hwnd(), 0), 1);
    // Redraw is back as it was.
    EXPECT_EQ(SSGetBool(hwnd(), SS_BOOL_REDRAW), 1);
    // The second sheet by its index; a longer sheet keeps its rows.
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 1); out.report(f.s.GetText(1, 1), f.s.GetText(5, 7));\n"),
              std::vector<std::string>{"\"second\" \"\""});
    const std::string tall = bookFile(openpyxl("wb = openpyxl.Workbook(); wb.active['B612'] = 'last'; wb.save(dst)\n").file,
                                      QStringLiteral("tall.xlsx"));
    EXPECT_EQ(run("f.s.OpenExcel2007File(\"" + tall + "\", \"\", 0, 0); out.report(f.s.MaxRows, f.s.GetText(2, 612));\n"),
              std::vector<std::string>{"612 \"last\""});
}

TEST_F(SpreadWorkbooks, BadIndexesPasswordsAndMissingBytesChangeNothing) {
    const std::string book = bookFile(openpyxl(kPeerBook).file);
    const std::string empty = bookFile(QByteArray(), QStringLiteral("empty.xlsx"));
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"kept"), 1);
    LogRecorder log(false);
    expectErrors({{("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, -1);").c_str(), "arg s.OpenExcel2007File"},
                  {("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 65535);").c_str(), "arg s.OpenExcel2007File"},
                  {("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 2);").c_str(), "call s.OpenExcel2007File"},
                  {("f.s.OpenExcel2007File(\"" + book + "\", \"secret\", 0, 0);").c_str(), "arg s.OpenExcel2007File"},
                  {"f.s.SaveExcel2007File(sink, \"secret\", 0);", "arg s.SaveExcel2007File"},
                  {("f.s.SaveExcel2007File(sink, \"\", 0, \"S\", \"" + empty + "\");").c_str(),
                   "call s.SaveExcel2007File"}});
    EXPECT_TRUE(log.mentions(QStringLiteral("password-protected workbooks are not supported")))
        << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run("f.s.OpenExcel2007File(\"" + empty + "\", \"\", 0, 0); out.report(f.s.GetText(1, 1));\n"),
              std::vector<std::string>{"\"kept\""});
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadWorkbooks, OnlyWorkbooksAreWorkbooks) {
    const std::string book = bookFile(openpyxl(kPeerBook).file);
    ASSERT_EQ(run("f.s.SaveToFile(sink, false);\n"), std::vector<std::string>{});
    const std::string own = bookFile(written(), QStringLiteral("own.bin"));
    const std::string empty = bookFile(QByteArray(), QStringLiteral("empty.xlsx"));
    EXPECT_EQ(run("out.report(f.s.IsExcel2007File(\"" + book + "\"), f.s.IsExcel2007File(\"" + own +
                  "\"), f.s.IsExcel2007File(\"" + empty + "\"));\n"),
              std::vector<std::string>{"1 0 0"});
}

TEST_F(SpreadWorkbooks, ASavedSheetReadsBackInOpenpyxlWithItsCells) {
    const QString longFormula = QStringLiteral("1") + QStringLiteral("+1").repeated(700);
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"text, with comma"), 1);
    // The library counts texts only towards its data, so a text further right keeps the
    // formula cells inside it.
    ASSERT_EQ(SSSetData(hwnd(), 5, 2, u"edge"), 1);
    ASSERT_EQ(SSSetData(hwnd(), 2, 1, u"=not a formula"), 1);
    ASSERT_EQ(SSSetFormula(hwnd(), 3, 1, u"A2*2", 1), 1);
    ASSERT_EQ(SSSetFormula(hwnd(), 4, 1, reinterpret_cast<const char16_t*>(longFormula.utf16()), 1), 1);
    ASSERT_EQ(SSSetData(hwnd(), 1, 2, u"12.5"), 1);
    ASSERT_EQ(SSSetLock(hwnd(), 1, 2, 0), 1);
    ASSERT_EQ(SSSetLock(hwnd(), 1, 1, 1), 1);
    ASSERT_EQ(SSSetRowHeightInPixels(hwnd(), 2, 40), 1);
    ASSERT_EQ(SSSetColWidthInPixels(hwnd(), 2, 70), 1);
    ASSERT_EQ(SSShowRow(hwnd(), 3, 0), 1);
    ASSERT_EQ(SSSetData(hwnd(), 1, 5, u"span"), 1);
    ASSERT_EQ(SSAddCellSpan(hwnd(), 1, 5, 2, 2), 1);
    SS_CELLTYPE number{};
    ASSERT_NE(SSSetTypeNumberEx(hwnd(), &number, 0, 2, -999, 999, 0, u".", u",", 0, 0, 0, 0, 1.1), nullptr);
    ASSERT_EQ(SSSetCellType(hwnd(), 2, 2, &number), 1);
    ASSERT_EQ(SSSetData(hwnd(), 2, 2, u"7.25"), 1);
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(writes(), 1);
    const PeerRun seen = openpyxl("wb = openpyxl.load_workbook(src); ws = wb['Sheet1']\n"
                                  "print(wb.sheetnames)\n"
                                  "for ref in ('A1', 'B1', 'C1', 'A2', 'B2', 'A5'): print(ref, repr(ws[ref].value))\n"
                                  "print(len(ws['D1'].value), ws['D1'].value[:6])\n"
                                  "print(ws['A1'].protection.locked, ws['A2'].protection.locked)\n"
                                  "print(ws.row_dimensions[2].height, ws.column_dimensions['B'].width,"
                                  " ws.row_dimensions[3].hidden)\n"
                                  "print([str(r) for r in ws.merged_cells.ranges])\n",
                                  written());
    EXPECT_EQ(seen.out.toStdString(),
              "['Sheet1']\n"
              "A1 'text, with comma'\n"
              "B1 '=not a formula'\n"
              "C1 '=A2*2'\n"
              "A2 12.5\n"
              "B2 7.25\n"
              "A5 'span'\n"
              "1402 =1+1+1\n"
              "True False\n"
              "30.0 10.0 True\n"
              "['A5:B6']");
    // Values only: the formula cell keeps its result without its formula.
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 1);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active; print(repr(ws['C1'].value), repr(ws['A1'].value)[:5])\n",
                       written())
                  .out.toStdString(),
              "25 'text");
    // A formula longer than any fixed buffer opens whole as well.
    const std::string book = bookFile(written());
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    const std::string withFormula = bookFile(written(), QStringLiteral("formula.xlsx"));
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + withFormula + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(formulaOf(4, 1), longFormula.toStdString());
    EXPECT_EQ(leftFiles(), 0u);
}

// A password cell is saved as its mask, as the sheet shows it, with its formula's result or
// without, also into a given book: no part of the file holds the password, and openpyxl reads
// the mask; the sheet keeps the password.
TEST_F(SpreadWorkbooks, ASavedBookHoldsAPasswordCellsMask) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"key\"); f.s.Col = 7; f.s.Row = 2; f.s.CellType = $CellTypeEdit;"
                  " f.s.TypeEditPassword = true; f.s.Text = \"s3cret\";\n"
                  "f.s.Row = 3; f.s.CellType = $CellTypeEdit; f.s.TypeEditPassword = true;"
                  " f.s.Formula = \"\\\"s3\\\"&\\\"cret9\\\"\";\n"
                  "out.report(f.s.GetText(7, 2), f.s.GetText(7, 3));\n"),
              std::vector<std::string>{"\"s3cret\" \"s3cret9\""});
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    const std::string earlier = bookFile(written(), QStringLiteral("earlier.xlsx"));
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"formulas", "f.s.SaveExcel2007File(sink, \"\", 0);"},
        {"values only", "f.s.SaveExcel2007File(sink, \"\", 1);"},
        {"into a book", "f.s.SaveExcel2007File(sink, \"\", 0, \"Added\", \"" + earlier + "\");"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.script + "\n"), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(openpyxl("z = zipfile.ZipFile(src)\n"
                           "print(any(b's3cret' in z.read(n) for n in z.namelist()))\n"
                           "ws = openpyxl.load_workbook(src).worksheets[-1]\n"
                           "print(ws['A1'].value, ws['G2'].value, ws['G3'].value)\n",
                           written())
                      .out.toStdString(),
                  "False\nkey ****** *******")
            << c.name;
    }
    EXPECT_EQ(run("out.report(f.s.GetText(7, 2));\n"), std::vector<std::string>{"\"s3cret\""});
}

TEST_F(SpreadWorkbooks, SavingUnderATakenNameAddsANumberedSheet) {
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"first"), 1);
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    const std::string once = bookFile(written(), QStringLiteral("once.xlsx"));
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"second"), 1);
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0, \"Sheet1\", \"" + once + "\");\n"), std::vector<std::string>{});
    const std::string twice = bookFile(written(), QStringLiteral("twice.xlsx"));
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0, \"\", \"" + twice + "\");\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl("wb = openpyxl.load_workbook(src); print(wb.sheetnames)\n"
                       "print([wb[n]['A1'].value for n in wb.sheetnames])\n",
                       written())
                  .out.toStdString(),
              "['Sheet1', 'Sheet1 (1)', 'Sheet1 (1) (1)']\n['first', 'second', 'second']");
}

TEST_F(SpreadWorkbooks, PeerFormatsKeepTheirValuesThroughTheSheet) {
    const std::string book = bookFile(
        openpyxl("import datetime\n"
                 "wb = openpyxl.Workbook(); ws = wb.active\n"
                 "for i, (code, value) in enumerate([('#,##0.00;(#,##0.00)', -1234.5), ('#,##0.00;[Red](#,##0.00)', 98.25),"
                 " ('[$$]#,##0.00;-[$$]#,##0.00', 12.75), ('yyyy\\\\/mm\\\\/dd', datetime.datetime(2024, 12, 31)),"
                 " ('0.0E+00;-0.0E+00', 125000.0), ('h:mm', datetime.time(13, 45))]):\n"
                 "    c = ws.cell(row=i + 1, column=1, value=value); c.number_format = code\n"
                 "wb.save(dst)\n")
            .file);
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    // Number formats open as number cells of their decimals and separator (an exponent's as a
    // scientific cell, which shows it as LibreOffice does), the date as a date cell of year,
    // month, day and its separator holding its digits, the time as a time cell.
    const struct {
        std::int32_t row, type;
        std::int16_t decimals;
        std::uint8_t separator;
    } numbers[] = {{1, SS_TYPE_NUMBER_CODE, 2, 1},
                   {2, SS_TYPE_NUMBER_CODE, 2, 1},
                   {3, SS_TYPE_NUMBER_CODE, 2, 1},
                   {5, SS_TYPE_SCIENTIFIC_CODE, 1, 0}};
    for (const auto& n : numbers) {
        SS_CELLTYPE kind{};
        ASSERT_EQ(SSGetCellType(hwnd(), 1, n.row, &kind), 1);
        EXPECT_EQ(kind.type, n.type) << n.row;
        EXPECT_EQ(kind.number.decPlaces, n.decimals) << n.row;
        EXPECT_EQ(kind.number.showSep, n.separator) << n.row;
    }
    SS_CELLTYPE date{};
    ASSERT_EQ(SSGetCellType(hwnd(), 1, 4, &date), 1);
    EXPECT_EQ(date.type, SS_TYPE_DATE_CODE);
    EXPECT_EQ(date.date.format.format, 103);
    EXPECT_EQ(date.date.format.separator, u'/');
    EXPECT_EQ(run("out.report(f.s.GetText(1, 4), f.s.GetText(1, 6));\n"),
              std::vector<std::string>{"\"2024/12/31\" \"13:45:00\""});
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 4; var d = f.s.Value; f.s.Row = 6; out.report(d, f.s.Value);\n"),
              std::vector<std::string>{"\"20241231\" \"134500\""});
    SS_CELLTYPE time{};
    ASSERT_EQ(SSGetCellType(hwnd(), 1, 6, &time), 1);
    EXPECT_EQ(time.type, SS_TYPE_TIME_CODE);

    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active\n"
                       "print([float(ws.cell(row=r, column=1).value) for r in (1, 2, 3, 5)])\n"
                       "print(repr(ws['A4'].value), ws['A4'].is_date, repr(ws['A6'].value))\n",
                       written())
                  .out.toStdString(),
              "[-1234.5, 98.25, 12.75, 125000.0]\n"
              "datetime.datetime(2024, 12, 31, 0, 0) True datetime.time(13, 45)");
}

// Cells of the control's own number kinds as peers see them: the number format each kind gives
// and the value, dates as dates.
class SpreadWorkbookFormats : public SpreadWorkbooks {
protected:
    void SetUp() override {
        SpreadWorkbooks::SetUp();
        if (HasFatalFailure())
            return;
        SS_CELLTYPE kinds[5]{};
        ASSERT_NE(SSSetTypeNumberEx(hwnd(), &kinds[0], 0, 2, -1e6, 1e6, 1, u".", u",", 2, 1, 0, 0, 1.1), nullptr);
        ASSERT_NE(SSSetTypeNumberEx(hwnd(), &kinds[1], 0x10000000, 2, -1e6, 1e6, 1, u".", u",", 2, 1, 0, 0, 1.1), nullptr);
        ASSERT_NE(SSSetTypeCurrencyEx(hwnd(), &kinds[2], 0, 2, -1e6, 1e6, 1, 1, u".", u",", u"$", 2, 2, 1, 0, 0, 1.1),
                  nullptr);
        const SS_DATEFORMAT dated{1, 103, u'/', 0};
        const SS_DATE min{1, 1, 1900}, max{31, 12, 2099};
        ASSERT_NE(SSSetTypeDate(hwnd(), &kinds[3], 0, &dated, &min, &max), nullptr);
        ASSERT_NE(SSSetTypeScientific(hwnd(), &kinds[4], 0, 1, -1e10, 1e10, u"."), nullptr);
        const char16_t* values[5] = {u"-1234.5", u"98.25", u"12.75", u"20241231", u"125000"};
        for (std::int32_t c = 1; c <= 5; ++c) {
            ASSERT_EQ(SSSetCellType(hwnd(), c, 3, &kinds[c - 1]), 1);
            ASSERT_EQ(SSSetData(hwnd(), c, 3, values[c - 1]), 1);
        }
    }
};

TEST_F(SpreadWorkbookFormats, OpenpyxlReadsTheirFormatsAndValues) {
    // Digits naming no real date stay the cell's text.
    SS_CELLTYPE date{};
    ASSERT_EQ(SSGetCellType(hwnd(), 4, 3, &date), 1);
    ASSERT_EQ(SSSetCellType(hwnd(), 4, 4, &date), 1);
    ASSERT_EQ(SSSetData(hwnd(), 4, 4, u"20240231"), 1);
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl("print(repr(openpyxl.load_workbook(src).active['D4'].value))\n", written()).out.toStdString(),
              "'20240231'");
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active\n"
                       "for c in ws[3]: print(c.number_format, repr(c.value))\n",
                       written())
                  .out.toStdString(),
              "#,##0.00;(#,##0.00) -1234.5\n"
              "#,##0.00;[Red](#,##0.00) 98.25\n"
              "[$$]#,##0.00;-[$$]#,##0.00 12.75\n"
              "yyyy\\/mm\\/dd datetime.datetime(2024, 12, 31, 0, 0)\n"
              "0.0E+00;-0.0E+00 125000");
    // Opened again, the date cell holds its digits once more, and shows them as its date.
    const std::string book = bookFile(written());
    EXPECT_EQ(run("f.s.Reset(); f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0); f.s.Col = 4; f.s.Row = 3;"
                  " out.report(f.s.Value, f.s.GetText(4, 3));\n"),
              std::vector<std::string>{"\"20241231\" \"2024/12/31\""});
}

TEST_F(SpreadWorkbookFormats, LibreOfficeShowsThemFormatted) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    EXPECT_EQ(savedAsLibreOfficeCsv(soffice), ",,,,\n,,,,\n\"(1,234.50)\",98.25,$12.75,2024/12/31,1.3E+05\n");
}

// Fonts, colours, borders and alignment of a peer's book reach the cells, and the saved book
// gives the peer the same back (a medium border is the library's thick one, which saves as
// thick; a double border too).
TEST_F(SpreadWorkbooks, APeerBooksLooksGoThroughTheSheet) {
    const std::string book = bookFile(
        openpyxl("from openpyxl.styles import Font, PatternFill, Border, Side, Alignment\n"
                 "wb = openpyxl.Workbook(); ws = wb.active\n"
                 "ws['B2'] = 'look'\n"
                 "ws['B2'].font = Font(name='Arial', size=12, bold=True, italic=True, color='FF0000')\n"
                 "ws['B2'].fill = PatternFill('solid', fgColor='FFFF00')\n"
                 "ws['B2'].border = Border(left=Side('thin', color='0000FF'), top=Side('medium'),"
                 " right=Side('dashed'), bottom=Side('double'))\n"
                 "ws['B2'].alignment = Alignment(horizontal='center', vertical='bottom')\n"
                 "ws['C2'] = 'plain'; ws['C2'].font = Font(bold=True)\n"
                 "wb.save(dst)\n")
            .file);
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    SS_FONT font{};
    ASSERT_EQ(SSGetFont(hwnd(), 2, 2, &font), 1);
    EXPECT_EQ(QString::fromUtf16(font.face).toStdString(), "Arial");
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.height, 16);
    SS_COLORREF back = 0, fore = 0;
    ASSERT_EQ(SSGetColor(hwnd(), 2, 2, &back, &fore), 1);
    EXPECT_EQ(back, 0x00FFFFu);
    EXPECT_EQ(fore, 0x0000FFu);
    std::int16_t styles[4] = {};
    SS_COLORREF colors[4] = {};
    ASSERT_EQ(SSGetBorderEx(hwnd(), 2, 2, &styles[0], &colors[0], &styles[1], &colors[1], &styles[2], &colors[2],
                            &styles[3], &colors[3]),
              1);
    // Left, top, right, bottom: thin, medium, dashed, double.
    EXPECT_EQ(std::vector<int>(styles, styles + 4), (std::vector<int>{11, 1, 12, 1}));
    EXPECT_EQ(colors[0], 0xFF0000u);
    // A format without a fill is white.
    ASSERT_EQ(SSGetColor(hwnd(), 3, 2, &back, &fore), 1);
    EXPECT_EQ(back, 0xFFFFFFu);

    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active; c = ws['B2']\n"
                       "print(c.value, c.font.name, c.font.sz, c.font.b, c.font.i, c.font.color.rgb[2:])\n"
                       "print(c.fill.fill_type, c.fill.fgColor.rgb[2:])\n"
                       "print(c.border.left.style, c.border.left.color.rgb[2:], c.border.top.style,"
                       " c.border.right.style, c.border.bottom.style)\n"
                       "print(c.alignment.horizontal, c.alignment.vertical)\n"
                       "print(ws['C2'].value, ws['C2'].fill.fill_type, ws['C2'].border.left.style)\n",
                       written())
                  .out.toStdString(),
              "look Arial 12.0 True True FF0000\n"
              "solid FFFF00\n"
              "thin 0000FF thick dashed thick\n"
              "center bottom\n"
              "plain None None");
}

TEST_F(SpreadWorkbooks, LibreOfficeReadsTheSameCells) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"name"), 1);
    ASSERT_EQ(SSSetData(hwnd(), 2, 1, u"a, b"), 1);
    ASSERT_EQ(SSSetData(hwnd(), 1, 2, u"two\nlines"), 1);
    ASSERT_EQ(SSSetFormula(hwnd(), 3, 2, u"1+2", 1), 1);
    ASSERT_EQ(SSSetData(hwnd(), 4, 1, u"end"), 1);
    SS_CELLTYPE number{};
    ASSERT_NE(SSSetTypeNumberEx(hwnd(), &number, 0, 2, -999, 999, 0, u".", u",", 0, 0, 0, 0, 1.1), nullptr);
    ASSERT_EQ(SSSetCellType(hwnd(), 2, 2, &number), 1);
    ASSERT_EQ(SSSetData(hwnd(), 2, 2, u"7.25"), 1);
    EXPECT_EQ(savedAsLibreOfficeCsv(soffice), "\"name\",\"a, b\",,\"end\"\n\"two\nlines\",7.25,3,\n");
}

// A book LibreOffice wrote, with formulas, a date before 1900, a date, a boolean and a number
// near the doubles' largest: opened, it shows what LibreOffice shows, and saved, LibreOffice
// reads back the same values of the same kinds.
TEST_F(SpreadWorkbooks, ABookLibreOfficeWroteOpensAsLibreOfficeShowsIt) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QByteArray peer = openpyxl("import datetime\n"
                                     "wb = openpyxl.Workbook(); ws = wb.active\n"
                                     "ws['A1'] = 2.5; ws['B1'] = 5; ws['C1'] = '=A1*3'\n"
                                     "ws['A2'] = -1234567.125; ws['B2'] = '=A2*4'; ws['C2'] = '=SUM(A1:B2)'\n"
                                     "ws['A3'] = -5; ws['A3'].number_format = 'mm/dd/yyyy'\n"
                                     "ws['B3'] = datetime.datetime(2027, 1, 3); ws['B3'].number_format = 'mm/dd/yyyy'\n"
                                     "ws['C3'] = True; ws['D3'] = 1e300\n"
                                     "wb.save(dst)\n")
                                .file;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("peer.xlsx"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(peer);
    file.close();
    QTemporaryDir converted;
    const ProgramRun calc = convertedByCalc(soffice, converted, source, QStringLiteral("xlsx"));
    ASSERT_EQ(calc.code, 0) << calc.err.toStdString();
    const std::string book = bookFile(fileBytes(converted.filePath(QStringLiteral("peer.xlsx"))));
    ASSERT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.AutoCalc, f.s.GetText(3, 1), f.s.GetText(2, 2), f.s.GetText(3, 2));\n"
                  "out.report(f.s.GetText(1, 3), f.s.GetText(2, 3), f.s.GetText(3, 3), f.s.GetText(4, 3));\n"),
              (std::vector<std::string>{"true \"7.5\" \"-4938268.5\" \"-6172828.125\"",
                                        "\"12/25/1899\" \"01/03/2027\" \"TRUE\" \"1E+300\""}));
    // Its formulas calculate as their cells change.
    EXPECT_EQ(run("f.s.SetText(1, 1, \"4\"); out.report(f.s.GetText(3, 1));\n"), std::vector<std::string>{"\"12\""});
    EXPECT_EQ(savedAsLibreOfficeCsv(soffice), "4,5,12,\n-1234567.125,-4938268.5,-6172826.625,\n"
                                              "12/25/1899,01/03/2027,TRUE,1E+300\n");
}

// A book whose formulas count with dates, LibreOffice's own, opened as .xlsx and imported as
// .xls: the control's formulas read each date as its day number and compute what LibreOffice
// computes, where they took the date's digits.
TEST_F(SpreadWorkbooks, FormulasOverDatesComputeAsLibreOfficeComputesThem) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QByteArray peer = openpyxl("import datetime\n"
                                     "wb = openpyxl.Workbook(); ws = wb.active\n"
                                     "ws['A1'] = datetime.datetime(2027, 1, 30); ws['B1'] = datetime.datetime(2027, 2, 2)\n"
                                     "ws['C2'] = 1234567; ws['C3'] = datetime.datetime(1875, 5, 20)\n"
                                     "for ref in ('A1', 'B1', 'C3'): ws[ref].number_format = 'yyyy/mm/dd'\n"
                                     "ws['A4'] = '=B1-A1'; ws['B4'] = '=A1+5'; ws['D4'] = '=SUM(C2:C3)'\n"
                                     "ws['E4'] = '=A1+5'; ws['E4'].number_format = 'yyyy/mm/dd'\n"
                                     "wb.save(dst)\n")
                                .file;
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("dates.xlsx"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(peer);
    file.close();
    QTemporaryDir converted;
    for (const QString& target : {QStringLiteral("xlsx"), QStringLiteral("xls")}) {
        const ProgramRun calc = convertedByCalc(soffice, converted, source, target);
        ASSERT_EQ(calc.code, 0) << calc.err.toStdString();
    }
    // LibreOffice's own values of its book, as plain numbers.
    const ProgramRun shown = convertedToCsv(soffice, converted, converted.filePath(QStringLiteral("dates.xlsx")),
                                            QStringLiteral("44,34,76,1,,0,false,true,false"));
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QStringList lines = QString::fromUtf8(fileBytes(converted.filePath(QStringLiteral("dates.csv")))).split(u'\n');
    ASSERT_GE(lines.size(), 4) << lines.join(u'|').toStdString();
    const QStringList calcRow = lines[3].split(u',');
    ASSERT_EQ(calcRow.size(), 5) << lines[3].toStdString();
    EXPECT_EQ(calcRow[3].toStdString(), "1225577");
    // The date cell's formula shows the day LibreOffice shows.
    EXPECT_EQ(calcRow[4].toStdString(), "02/04/2027");
    const std::vector<std::string> expected{"\"" + calcRow[0].toStdString() + "\" \"" + calcRow[1].toStdString() +
                                            "\" \"" + calcRow[3].toStdString() + "\" \"2027/02/04\""};
    const std::string report = "out.report(f.s.GetText(1, 4), f.s.GetText(2, 4), f.s.GetText(4, 4), f.s.GetText(5, 4));\n";
    const std::string xlsx = bookFile(fileBytes(converted.filePath(QStringLiteral("dates.xlsx"))), QStringLiteral("lo.xlsx"));
    EXPECT_EQ(run("f.s.OpenExcel2007File(\"" + xlsx + "\", \"\", 0, 0);\n" + report), expected);
    const std::string xls = bookFile(fileBytes(converted.filePath(QStringLiteral("dates.xls"))), QStringLiteral("lo.xls"));
    EXPECT_EQ(run("f.s.ClearRange(-1, -1, -1, -1, false); f.s.ImportExcelSheet(\"" + xls + "\", 0);\n" + report),
              expected);
    // The date cells' values stay their digits.
    EXPECT_EQ(run("f.s.Col = 3; f.s.Row = 3; out.report(f.s.Value);\n"), std::vector<std::string>{"\"18750520\""});
}

} // namespace
} // namespace jex::test
