// The Excel workbook and sheet wrappers over the library's own workbook format code, checked
// against openpyxl: sheets, cells of every kind, escaping, merges, print settings, the theme,
// and workbooks that must not be read (zip bombs, document type definitions).

#include "widgets_first_support.h"

#include "excel_peer.h"

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>
#include <jex_core/xlsx/xlsx_workbook.h>
#include <jex_core/xlsx/xlsx_worksheet.h>

#include <QBuffer>
#include <QPointer>
#include <QUrl>
#include <QDateTime>

#include <zlib.h>

#include <memory>

namespace jex::test {
namespace {

using namespace objects::core;

std::unique_ptr<ExcelDocument> documentWith(const QStringList& names) {
    auto document = std::make_unique<ExcelDocument>();
    for (const QString& name : names)
        document->addSheet(name);
    return document;
}

TEST(ExcelWorkbook, ANewDocumentHasNoSheets) {
    ExcelDocument document;
    EXPECT_TRUE(document.getSheetNames().isEmpty());
    EXPECT_EQ(document.getSheet(0), nullptr);
    document.clear();
    EXPECT_EQ(document.getSheetNames(), QStringList{QStringLiteral("Sheet1")});
}

TEST(ExcelWorkbook, NamesAreMadeSafeAsOpenpyxlSeesThem) {
    auto document = documentWith({QStringLiteral("a/b\\c?d*e[f]g:h"), QStringLiteral("x").repeated(40),
                                  QStringLiteral("'Case")});
    EXPECT_EQ(document->addSheet(QStringLiteral(" Case")), nullptr);
    EXPECT_EQ(document->addSheet(QString()), nullptr);
    const QStringList expected{QStringLiteral("a b c d e f g h"), QStringLiteral("x").repeated(31),
                               QStringLiteral(" Case")};
    EXPECT_EQ(document->getSheetNames(), expected);
    EXPECT_EQ(openpyxl("print('|'.join(openpyxl.load_workbook(src).sheetnames))", savedBytes(*document)).out.toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
}

TEST(ExcelWorkbook, NamesDifferingInCaseAreTwoSheets) {
    auto document = documentWith({QStringLiteral("Case"), QStringLiteral("case")});
    EXPECT_EQ(document->getSheetNames().size(), 2);
    EXPECT_EQ(document->findSheetIndex(QStringLiteral("case")), 1);
}

TEST(ExcelWorkbook, InsertPutsFarIndexesAtTheEnds) {
    auto document = documentWith({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_NE(document->insertSheet(QStringLiteral("Last"), 99), nullptr);
    ASSERT_NE(document->insertSheet(QStringLiteral("First"), -5), nullptr);
    EXPECT_EQ(document->getSheetNames().join(QLatin1Char(',')), QStringLiteral("First,A,B,Last"));
    ASSERT_NE(document->moveSheet(QStringLiteral("Last"), 1), nullptr);
    EXPECT_EQ(document->getSheetNames().join(QLatin1Char(',')), QStringLiteral("First,Last,A,B"));
    EXPECT_EQ(document->moveSheet(QStringLiteral("None"), 0), nullptr);
}

TEST(ExcelWorkbook, CopyReplacesTheTargetInPlaceAndDeleteKeepsTheLastSheet) {
    auto document = documentWith({QStringLiteral("B"), QStringLiteral("A")});
    document->getSheet(QStringLiteral("A"))->setCell(1, 1, QStringLiteral("from A"));
    QPointer<ExcelSheet> oldB = document->getSheet(QStringLiteral("B"));
    EXPECT_TRUE(document->copySheet(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(oldB.isNull());
    EXPECT_EQ(document->getSheetNames().join(QLatin1Char(',')), QStringLiteral("B,A"));
    EXPECT_EQ(document->getSheet(0)->getCell(1, 1).toString(), QStringLiteral("from A"));
    EXPECT_FALSE(document->copySheet(QStringLiteral("A"), QStringLiteral("A")));
    EXPECT_FALSE(document->copySheet(QStringLiteral("A"), QStringLiteral("C")));
    EXPECT_TRUE(document->deleteSheet(QStringLiteral("A")));
    QPointer<ExcelSheet> only = document->getSheet(0);
    EXPECT_FALSE(document->deleteSheet(0));
    EXPECT_TRUE(only.isNull());
    EXPECT_EQ(document->getSheetNames(), QStringList{QStringLiteral("B")});
}

// LibreOffice as a second reader, where it is installed.
TEST(ExcelWorkbook, LibreOfficeReadsTheCellsWeWrite) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the second reader is not checked";
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    sheet->setCell(1, 1, QStringLiteral("text"));
    sheet->setCell(1, 2, 2.5);
    sheet->setCell(2, 1, 5);
    sheet->setCell(2, 2, true);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("in.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(savedBytes(*document));
    file.close();
    QProcess process;
    const ProgramRun run = runProgram(
        process, soffice,
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"),
         folder.path(), file.fileName()},
        std::chrono::minutes(2));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile csv(folder.filePath(QStringLiteral("in.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().trimmed(), QByteArray("text,2.5\n5,TRUE"));
}

TEST(ExcelWorkbook, TheSheetLastGotIsTheOnlySelectedTab) {
    auto document = documentWith({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    document->getSheet(1);
    EXPECT_EQ(openpyxl("wb = openpyxl.load_workbook(src)\n"
                       "print(','.join(str(bool(ws.sheet_view.tabSelected)) for ws in wb.worksheets), wb.active.title)",
                       savedBytes(*document))
                  .out,
              QStringLiteral("False,True,False Two"));
}

TEST(ExcelWorkbook, AChartSheetIsDroppedOnLoad) {
    const PeerRun made = openpyxl("wb = openpyxl.Workbook(); wb.active.title = 'Data'; wb.active['A1'] = 5\n"
                                  "wb.create_chartsheet('Chart'); wb.create_sheet('More'); wb.save(dst)");
    ExcelDocument document;
    loadBytes(document, made.file);
    EXPECT_EQ(document.getSheetNames().join(QLatin1Char(',')), QStringLiteral("Data,More"));
    EXPECT_EQ(document.getSheet(0)->getCell(1, 1).toDouble(), 5.0);
}

// What openpyxl reads of each cell we write: its Python type and value.
TEST(ExcelWorkbook, OpenpyxlReadsTheCellsWeWrite) {
    for (const bool date1904 : {false, true}) {
        auto document = documentWith({QStringLiteral("S")});
        document->workbook().date1904 = date1904;
        ExcelSheet* sheet = document->getSheet(0);
        sheet->setCell(1, 1, 2.5);
        sheet->setCell(2, 1, QVariant(qlonglong(-7)));
        sheet->setCell(3, 1, QStringLiteral("text"));
        sheet->setCell(4, 1, true);
        sheet->setCell(5, 1, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
        sheet->setCell(6, 1, QDateTime(QDate(1900, 1, 15), QTime(0, 0)));
        sheet->setCell(7, 1, QStringLiteral("=SUM(A1:A2)"));
        sheet->setCell(8, 1, QByteArray("bytes"));
        EXPECT_EQ(sheet->cellFormulaType(7, 1), FormulaNormal);
        EXPECT_EQ(sheet->getCell(7, 1).toString(), QStringLiteral("=SUM(A1:A2)"));
        EXPECT_FALSE(sheet->getCell(8, 1).isValid());
        const QString seen =
            openpyxl("ws = openpyxl.load_workbook(src).active\n"
                     "print(ws.parent.epoch.year, '|'.join(type(c.value).__name__ + ':' + str(c.value) for (c,) in ws.iter_rows(max_row=8)))",
                     savedBytes(*document))
                .out;
        EXPECT_EQ(seen, QStringLiteral("%1 float:2.5|int:-7|str:text|bool:True|datetime:2024-02-29 13:45:30|"
                                       "datetime:1900-01-15 00:00:00|str:=SUM(A1:A2)|NoneType:None")
                            .arg(date1904 ? 1904 : 1899))
            << date1904;
    }
}

// setText writes a text cell whatever the text begins with, escaped as setCell escapes texts,
// and an address with its link as setCell makes one.
TEST(ExcelWorkbook, ATextWrittenAsTextNeverBecomesAFormula) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    const QStringList texts = {QStringLiteral("=1+1"), QStringLiteral("=_x0041_"),
                               QStringLiteral("https://example.org/")};
    for (int i = 0; i < texts.size(); ++i)
        sheet->setText(i + 1, 1, texts[i], ExcelFormat());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(sheet->cellHasFormula(i + 1, 1)) << i;
        EXPECT_EQ(sheet->getCell(i + 1, 1).toString(), texts[i]) << i;
    }
    const PeerRun read = openpyxl("ws = openpyxl.load_workbook(src).active\n"
                                  "print([(c.data_type, c.value) for (c,) in ws.iter_rows()], ws['A3'].hyperlink.target)",
                                  savedBytes(*document));
    EXPECT_EQ(read.out.toStdString(),
              "[('s', '=1+1'), ('s', '=_x0041_'), ('s', 'https://example.org/')] https://example.org/");
}

TEST(ExcelWorkbook, WeReadTheCellsOpenpyxlWrites) {
    for (const bool date1904 : {false, true}) {
        const PeerRun made = openpyxl(std::string("import datetime\nwb = openpyxl.Workbook()\n") +
                                      (date1904 ? "wb.epoch = openpyxl.utils.datetime.MAC_EPOCH\n" : "") +
                                      "ws = wb.active\nws['A1'] = 2.5; ws['A2'] = 12; ws['A3'] = 'text'; ws['A4'] = False\n"
                                      "ws['A5'] = datetime.datetime(2024, 2, 29, 13, 45, 30); ws['A6'] = '=A1*2'\n"
                                      "ws['A7'] = datetime.datetime(1900, 2, 28); wb.save(dst)");
        ExcelDocument document;
        loadBytes(document, made.file);
        ExcelSheet* sheet = document.getSheet(0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->getCell(1, 1), QVariant(2.5));
        EXPECT_EQ(sheet->getCell(2, 1).toDouble(), 12.0);
        EXPECT_EQ(sheet->getCell(3, 1), QVariant(QStringLiteral("text")));
        EXPECT_EQ(sheet->getCell(4, 1), QVariant(false));
        EXPECT_TRUE(sheet->cellisDateTime(5, 1));
        EXPECT_EQ(sheet->cellDateTime(5, 1), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)));
        // Before 1904 the 1904 system has no serial numbers.
        if (!date1904) {
            EXPECT_EQ(sheet->cellDateTime(7, 1), QDateTime(QDate(1900, 2, 28), QTime(0, 0)));
        }
        EXPECT_EQ(sheet->getCell(6, 1), QVariant(QStringLiteral("=A1*2")));
        EXPECT_FALSE(sheet->cellisDateTime(1, 1));
    }
}

TEST(ExcelWorkbook, RichTextTravelsAsRunsBothWays) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    sheet->setCellRichStringHtml(1, 1, string_t(u"<p><b>bold</b><span style=\"color:#ff0000\">red</span></p>"), ExcelFormat());
    EXPECT_TRUE(sheet->cellisRichString(1, 1));
    EXPECT_EQ(sheet->getCell(1, 1).toString(), QStringLiteral("boldred"));
    const QString html = sheet->cellRichStringHtml(1, 1);
    EXPECT_EQ(html.count(QStringLiteral("<span")), 2) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold;font-style:normal;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ff0000;\">red</span>"))) << html.toStdString();
    sheet->setCell(2, 1, 3.0);
    EXPECT_TRUE(sheet->cellRichStringHtml(2, 1).isEmpty());
    // openpyxl 3.0 reads a rich text as its plain text; the runs are in the file.
    EXPECT_EQ(openpyxl("print(openpyxl.load_workbook(src).active['A1'].value, "
                       "len(re.findall(r'<r>', zipfile.ZipFile(src).read('xl/sharedStrings.xml').decode())))",
                       savedBytes(*document))
                  .out,
              QStringLiteral("boldred 2"));

    const PeerRun made = openpyxl(
        "wb = openpyxl.Workbook(); wb.active['A1'] = 'plain'; wb.save(dst)\n"
        "def runs(parts):\n"
        "    parts['xl/worksheets/sheet1.xml'] = parts['xl/worksheets/sheet1.xml'].replace(b'<is><t>plain</t></is>', "
        "b'<is><r><rPr><b/><sz val=\"12\"/><rFont val=\"Arial\"/></rPr><t>one</t></r><r><t xml:space=\"preserve\"> two</t></r></is>')\n"
        "rewrite(dst, runs)");
    ExcelDocument loaded;
    loadBytes(loaded, made.file);
    ExcelSheet* back = loaded.getSheet(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getCell(1, 1).toString(), QStringLiteral("one two"));
    EXPECT_TRUE(back->cellisRichString(1, 1));
    const QString loadedHtml = back->cellRichStringHtml(1, 1);
    EXPECT_TRUE(loadedHtml.contains(QStringLiteral("font-size:12pt;font-weight:bold;font-style:normal;font-family:Arial;\">one</span>")))
        << loadedHtml.toStdString();
    EXPECT_TRUE(loadedHtml.contains(QStringLiteral("> two</span>"))) << loadedHtml.toStdString();
}

TEST(ExcelWorkbook, ASharedFormulaReadsAsOpenpyxlTranslatesIt) {
    const PeerRun made = openpyxl(
        "wb = openpyxl.Workbook(); ws = wb.active; ws['C2'] = '=A2+$B$2*B2+SUM(A$1:A2)+\"A1\"+LOG10(A2)'; ws['C3'] = 0; ws['C4'] = 0\n"
        "wb.save(dst)\n"
        "def share(parts):\n"
        "    s = parts['xl/worksheets/sheet1.xml'].decode()\n"
        "    s = s.replace('<f>', '<f t=\"shared\" ref=\"C2:C4\" si=\"0\">', 1)\n"
        "    s = re.sub(r'<c r=\"C([34])\"([^>]*)><v>0</v></c>', r'<c r=\"C\\1\"\\2><f t=\"shared\" si=\"0\"/><v>0</v></c>', s)\n"
        "    parts['xl/worksheets/sheet1.xml'] = s.encode()\n"
        "rewrite(dst, share)\n"
        "from openpyxl.formula.translate import Translator\n"
        "print(Translator(ws['C2'].value, origin='C2').translate_formula('C4'))");
    ExcelDocument document;
    loadBytes(document, made.file);
    ExcelSheet* sheet = document.getSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cellFormulaType(4, 3), FormulaShared);
    EXPECT_EQ(sheet->cellFormulaText(4, 3), made.out);
    EXPECT_EQ(sheet->getCell(4, 3).toString(), made.out);
}

TEST(ExcelWorkbook, AddressesBecomeHyperlinks) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    sheet->setCell(1, 1, QStringLiteral("https://example.com/a"));
    sheet->setCell(2, 1, QStringLiteral("mailto:someone@example.com"));
    sheet->setCell(3, 1, QStringLiteral("see https://example.com"));
    sheet->setCellData(4, 1, QUrl(QStringLiteral("file:///tmp/x")), ExcelFormat());
    sheet->setString(5, 1, QStringLiteral("http://plain.example"), ExcelFormat());
    EXPECT_EQ(sheet->getCell(1, 1).toString(), QStringLiteral("https://example.com/a"));
    const QByteArray bytes = savedBytes(*document);
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active\n"
                       "print([(c.value, c.hyperlink.target if c.hyperlink else None) for (c,) in ws.iter_rows(max_row=5)])",
                       bytes)
                  .out,
              QStringLiteral("[('https://example.com/a', 'https://example.com/a'), ('mailto:someone@example.com', "
                             "'mailto:someone@example.com'), ('see https://example.com', None), ('file:///tmp/x', "
                             "'file:///tmp/x'), ('http://plain.example', None)]"));
    const PeerRun made = openpyxl("wb = openpyxl.load_workbook(src); wb.active['B2'].hyperlink = 'https://other.example'\n"
                                  "wb.save(dst)",
                                  bytes);
    ExcelDocument loaded;
    loadBytes(loaded, made.file);
    const auto& links = loaded.getSheet(0)->worksheet()->hyperlinks();
    ASSERT_EQ(links.size(), 4u);
    // Row-major: A1, A2, B2, A4.
    EXPECT_EQ(std::next(links.begin(), 2)->second, QStringLiteral("https://other.example"));
    loaded.getSheet(0)->clearContents();
    EXPECT_TRUE(loaded.getSheet(0)->worksheet()->hyperlinks().empty());
}

TEST(ExcelWorkbook, TextIsEscapedAsTheFormatEscapesIt) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    const QString text = QStringLiteral("a_x1\nb");
    sheet->setCell(1, 1, text);
    sheet->setString(2, 1, text, ExcelFormat());
    EXPECT_EQ(sheet->getCell(1, 1).toString(), text);
    const QString raw = openpyxl("import html\nprint(repr(re.findall(r'<t[^>]*>([^<]*)</t>', "
                                 "zipfile.ZipFile(src).read('xl/sharedStrings.xml').decode())))",
                                 savedBytes(*document))
                            .out;
    EXPECT_EQ(raw, QStringLiteral("['a_x005F_x1_x000D_\\nb', 'a_x1\\nb']"));
}

TEST(ExcelWorkbook, MergingEmptiesAllButTheFirstCell) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 11; ++c)
            sheet->setCell(r, c, r * 100 + c);
    EXPECT_TRUE(sheet->mergeCells(2, 2, 10, 10));
    EXPECT_FALSE(sheet->mergeCells(3, 3, 3, 3));
    EXPECT_EQ(sheet->getCell(2, 2).toInt(), 202);
    EXPECT_FALSE(sheet->getCell(2, 3).isValid());
    EXPECT_FALSE(sheet->getCell(10, 10).isValid());
    EXPECT_EQ(sheet->getCell(11, 10).toInt(), 1110);
    EXPECT_EQ(sheet->getMergeCount(), 1);
    EXPECT_EQ(sheet->getMergedRangeLastRow(0), 10);
    EXPECT_EQ(sheet->getMergedRangeLastRow(5), -1);
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active\n"
                       "print([str(r) for r in ws.merged_cells.ranges], ws['B2'].value, ws['C2'].value, ws['K11'].value)",
                       savedBytes(*document))
                  .out,
              QStringLiteral("['B2:J10'] 202 None 1111"));
    EXPECT_FALSE(sheet->unmergeCells(3, 3));
    EXPECT_TRUE(sheet->unmergeCells(2, 2));
    EXPECT_EQ(sheet->getMergeCount(), 0);
}

TEST(ExcelWorkbook, PrintSettingsTravelInInches) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    EXPECT_EQ(sheet->getPrintPaperSize(), PaperSizeA4);
    EXPECT_EQ(sheet->getPrintMarginTop(), 0.0);
    sheet->setPrintMarginLeft(2.54);
    sheet->setPrintMarginBottom(5.08);
    sheet->setPrintOrientation(PrintOrientation(7));
    EXPECT_EQ(sheet->getPrintOrientation(), OrientationDefault);
    sheet->setPrintOrientation(OrientationLandscape);
    sheet->setPrintScale(55);
    sheet->setPrintRowBreaks({12, 3, 3});
    sheet->setPrintBlackAndWhite(true);
    sheet->setProtected(true);
    sheet->setGridLineVisible(false);
    sheet->setRowHeight(2, 30);
    sheet->setColumnWidth(3, 20);
    sheet->setColumnHidden(4, true);
    EXPECT_DOUBLE_EQ(sheet->getPrintMarginLeft(), 2.54);
    const QByteArray bytes = savedBytes(*document);
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src).active\n"
                       "m = ws.page_margins; p = ws.page_setup\n"
                       "print(m.left, m.bottom, m.top, p.orientation, p.scale, p.paperSize, bool(p.blackAndWhite), "
                       "[b.id for b in ws.row_breaks.brk], bool(ws.protection.sheet), ws.sheet_view.showGridLines, "
                       "ws.row_dimensions[2].height, ws.column_dimensions['C'].width, ws.column_dimensions['D'].hidden)",
                       bytes)
                  .out,
              QStringLiteral("1.0 2.0 0.0 landscape 55 9 True [12, 3, 3] True False 30.0 20.0 True"));
    ExcelDocument back;
    loadBytes(back, bytes);
    ExcelSheet* loaded = back.getSheet(0);
    EXPECT_DOUBLE_EQ(loaded->getPrintMarginLeft(), 2.54);
    EXPECT_EQ(loaded->getPrintRowBreaks(), (QList<int>{12, 3, 3}));
    EXPECT_EQ(loaded->getRowHeight(2), 30.0);
    EXPECT_TRUE(loaded->getColumnHidden(4));
    EXPECT_TRUE(loaded->getProtected());
}

TEST(ExcelWorkbook, TheDefaultThemeAndALoadedOne) {
    auto document = documentWith({QStringLiteral("S")});
    ExcelSheet* sheet = document->getSheet(0);
    QStringList accents;
    for (int i = 4; i < 10; ++i)
        accents << sheet->themeColors().value(i).name().mid(1).toUpper();
    EXPECT_EQ(accents.join(QLatin1Char(',')), QStringLiteral("4472C4,ED7D31,A5A5A5,FFC000,5B9BD5,70AD47"));
    EXPECT_EQ(sheet->themeColors().size(), 12);
    EXPECT_EQ(sheet->themeMinorFontName(), QStringLiteral("游ゴシック"));
    EXPECT_EQ(sheet->themeMajorFontName(), QStringLiteral("游ゴシック Light"));
    // openpyxl keeps the theme part as it is; a changed accent comes back.
    const PeerRun made = openpyxl("wb = openpyxl.load_workbook(src); wb.loaded_theme = wb.loaded_theme.replace(b'4472C4', b'123456')\n"
                                  "wb.save(dst)",
                                  savedBytes(*document));
    ExcelDocument loaded;
    loadBytes(loaded, made.file);
    EXPECT_EQ(loaded.getSheet(0)->themeColors().value(4), QColor(QStringLiteral("#123456")));
    // A new sheet returns the workbook to the default theme.
    EXPECT_EQ(loaded.addSheet(QStringLiteral("New"))->themeColors().value(4), QColor(QStringLiteral("#4472C4")));
}

TEST(ExcelWorkbook, ClearingASheetKeepsItsNameAndPosition) {
    auto document = documentWith({QStringLiteral("A"), QStringLiteral("B")});
    ExcelSheet* sheet = document->getSheet(QStringLiteral("B"));
    QPointer<ExcelSheet> other = document->getSheet(QStringLiteral("B"));
    sheet->setCell(3, 3, 1);
    sheet->clear();
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(sheet->getTitle(), QStringLiteral("B"));
    EXPECT_EQ(sheet->rows(), 0);
    EXPECT_EQ(sheet->firstRow(), -1);
    EXPECT_EQ(sheet->lastRow(), -2);
    EXPECT_EQ(document->findSheetIndex(*sheet), 1);
    sheet->setCell(2, 2, 1);
    sheet->clearContents();
    EXPECT_EQ(sheet->rows(), 1);
}

TEST(ExcelWorkbook, ValueConversions) {
    EXPECT_TRUE(ExcelSheet::qvariantToPrimitive(QVariant(QStringLiteral("12"))).isString());
    EXPECT_EQ(ExcelSheet::qvariantToPrimitive(QVariant(5)).toInteger(), 5);
    EXPECT_TRUE(ExcelSheet::qvariantToPrimitive(QVariant()).isVoid());
    EXPECT_EQ(ExcelSheet::primitiveToQVariant(Primitive::Integer(3)).userType(), QMetaType::LongLong);
    EXPECT_FALSE(ExcelSheet::primitiveToQVariant(Primitive::Null()).isValid());
}

// A ZIP file of one deflated entry, written by hand: the sizes are those given.
QByteArray zipOf(const QByteArray& name, const QByteArray& deflated, quint32 crc, quint32 size) {
    QByteArray zip;
    const auto put16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&](QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); };
    const auto fields = [&](QByteArray& b) {
        put16(b, 20); put16(b, 0); put16(b, 8); put16(b, 0); put16(b, 0x21);
        put32(b, crc); put32(b, quint32(deflated.size())); put32(b, size);
        put16(b, quint16(name.size())); put16(b, 0);
    };
    put32(zip, 0x04034B50);
    fields(zip);
    zip += name + deflated;
    const int directory = zip.size();
    put32(zip, 0x02014B50);
    put16(zip, 20);
    fields(zip);
    put16(zip, 0); put16(zip, 0); put16(zip, 0); put32(zip, 0); put32(zip, 0);
    zip += name;
    const int directorySize = zip.size() - directory;
    put32(zip, 0x06054B50);
    put16(zip, 0); put16(zip, 0); put16(zip, 1); put16(zip, 1);
    put32(zip, quint32(directorySize)); put32(zip, quint32(directory)); put16(zip, 0);
    return zip;
}

QByteArray rawDeflate(const QByteArray& data) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<int>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A workbook whose sheet part is replaced by other bytes.
QByteArray withSheetPart(const QByteArray& sheetXml) {
    return openpyxl("wb = openpyxl.Workbook(); wb.active['A1'] = 1; wb.save(dst)\n"
                    "rewrite(dst, lambda parts: parts.update({'xl/worksheets/sheet1.xml': open(src, 'rb').read()}))",
                    sheetXml)
        .file;
}

TEST(ExcelWorkbook, AZipBombGivesAWorkbookWithoutSheets) {
    // One part that inflates past the per-part limit; the bytes on disk stay small.
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray bomb = withSheetPart(zeros);
    ASSERT_LT(bomb.size(), 64 * 1024);
    xlsx::Workbook::setInflateLimits(4 << 20, 64 << 20);
    ExcelDocument document;
    loadBytes(document, bomb);
    EXPECT_TRUE(document.getSheetNames().isEmpty());
    // Within the limits the same file is read (and its part is no worksheet).
    xlsx::Workbook::setInflateLimits(16 << 20, 64 << 20);
    loadBytes(document, withSheetPart(QByteArray("<worksheet/>")));
    EXPECT_EQ(document.getSheetNames().size(), 1);
    xlsx::Workbook::setInflateLimits(xlsx::Workbook::kDefaultPartLimit, xlsx::Workbook::kDefaultTotalLimit);
    // A header that claims 4 GiB is refused before anything is allocated.
    const QByteArray claimed = zipOf("xl/workbook.xml", rawDeflate(QByteArray(1024, 'a')), 0, 0xFFFFFFF0u);
    loadBytes(document, claimed);
    EXPECT_TRUE(document.getSheetNames().isEmpty());
}

TEST(ExcelWorkbook, PartsAreReadWithoutDocumentTypeDefinitions) {
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>";
    ExcelDocument document;
    loadBytes(document, withSheetPart(laughs));
    EXPECT_TRUE(document.getSheetNames().isEmpty());
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE worksheet SYSTEM \"file:///etc/passwd\">"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>";
    loadBytes(document, withSheetPart(external));
    EXPECT_TRUE(document.getSheetNames().isEmpty());
    loadBytes(document, QByteArray("not a workbook"));
    EXPECT_TRUE(document.getSheetNames().isEmpty());
}

// The styles and the theme are optional parts: a workbook without them, or whose relationship
// names one that is not in the package, is read with the default formats.
TEST(ExcelWorkbook, AWorkbookWithoutStylesOrThemeIsRead) {
    const char* const drops[] = {
        // the parts with their relationships and content types
        "def drop(parts):\n"
        "    for n in ('xl/styles.xml', 'xl/theme/theme1.xml'): parts.pop(n)\n"
        "    for n in ('xl/_rels/workbook.xml.rels', '[Content_Types].xml'):\n"
        "        parts[n] = re.sub(rb'<(Relationship|Override)[^>]*(styles|theme)[^>]*/>', b'', parts[n])\n",
        // the parts only
        "def drop(parts):\n"
        "    for n in ('xl/styles.xml', 'xl/theme/theme1.xml'): parts.pop(n)\n",
    };
    for (const char* drop : drops) {
        const PeerRun made = openpyxl("wb = openpyxl.Workbook(); wb.active.title = 'Data'; wb.active['A1'] = 5; "
                                      "wb.active['B1'] = 'text'; wb.save(dst)\n" +
                                      std::string(drop) + "rewrite(dst, drop)");
        ExcelDocument document;
        loadBytes(document, made.file);
        ASSERT_EQ(document.getSheetNames(), QStringList{QStringLiteral("Data")}) << drop;
        EXPECT_EQ(document.getSheet(0)->getCell(1, 1).toDouble(), 5.0);
        EXPECT_EQ(document.getSheet(0)->getCell(1, 2).toString(), QStringLiteral("text"));
    }
}

} // namespace
} // namespace jex::test
