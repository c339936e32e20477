// Books of the older Excel format (BIFF8) against LibreOffice: a book the control writes opens
// in LibreOffice with its sheet, texts, numbers, formulas and their results, dates and number
// formats; a book LibreOffice writes lists its sheets and imports with its values, formulas and
// kinds; a book the format cannot hold, or a file of another format, is refused with the reason
// in the log and no file written.

#include "sspread_support.h"

#include "calc_books.h"
#include "excel_peer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadXlsBooks : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mBooks.isValid());
        ASSERT_EQ(run(std::string(kRecordingSink) +
                      "function names(book) { var l = f.s.GetExcelSheetList(book); var t = \"\";\n"
                      "  for (var i = 0; i < l.length; i++) t = t + \"[\" + l[i].value + \"]\"; return t; }\n"),
                  std::vector<std::string>{});
    }
    // The book's sheets as LibreOffice shows them, as comma-separated text (UTF-8, texts
    // quoted), one file a sheet named after the book and the sheet.
    std::string calcShows(const QString& soffice, const QString& book, const QString& sheet) {
        const ProgramRun run = convertedByCalc(soffice, mBooks, book, kCalcCsvAllSheets);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        const QString base = QFileInfo(book).completeBaseName();
        return QString::fromUtf8(fileBytes(mBooks.filePath(base + QLatin1Char('-') + sheet + QStringLiteral(".csv"))))
            .toStdString();
    }

    QTemporaryDir mBooks;
};

TEST_F(SpreadXlsBooks, LibreOfficeReadsTheBookTheControlWrites) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // A text longer than a record, its characters two bytes wide, goes on in the next records.
    const QString longText = QString(6000, QChar(u'\u65E5')) + QStringLiteral("end");
    ASSERT_EQ(run("f.s.SetText(1, 1, \"name\"); f.s.SetText(2, 1, \"a, b\"); f.s.SetText(3, 1, \"\u65E5\u672C\");"
                  " f.s.SetText(4, 1, \"\U0001F600\");\n"
                  "f.s.SetFloat(1, 2, 1234.5); f.s.Col = 2; f.s.Row = 2; f.s.Formula = \"A2*2\";"
                  " f.s.Col = 3; f.s.Formula = \"SUM(A2:B2)\"; f.s.SetFloat(4, 2, 1E300);\n"
                  "f.s.Col = 1; f.s.Row = 3; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true;"
                  " f.s.Value = \"-1234.5\";\n"
                  "f.s.Col = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD;"
                  " f.s.TypeDateCentury = true; f.s.Value = \"20270103\";\n"
                  "f.s.SetText(3, 3, \"TRUE\"); f.s.SetText(4, 3, \"007\");\n"),
              std::vector<std::string>{});
    ASSERT_EQ(SSSetData(hwnd(), 1, 4, reinterpret_cast<const char16_t*>(longText.utf16())), 1);
    // A formula's text result as long goes on in the next records of its own.
    ASSERT_EQ(run("f.s.Col = 2; f.s.Row = 4; f.s.Formula = \"A4\";\n"), std::vector<std::string>{});
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Data\");\n"), std::vector<std::string>{});
    // A compound file, as the format is.
    ASSERT_TRUE(written().startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    const QString book = savedIn(mBooks, written(), QStringLiteral("control.xls"));
    const std::string shown = calcShows(soffice, book, QStringLiteral("Data"));
    // A boolean of the format shows as its number in LibreOffice, as one of LibreOffice's own.
    EXPECT_EQ(shown.substr(0, shown.find('\n', shown.find("-1,234.50"))),
              "\"name\",\"a, b\",\"\u65E5\u672C\",\"\U0001F600\"\n"
              "1234.5,2469,3703.5,1E+300\n"
              "\"-1,234.50\",2027/01/03,1,\"007\"");
    EXPECT_NE(shown.find("\"" + longText.toStdString() + "\",\"" + longText.toStdString() + "\""), std::string::npos);
    // The formulas go as formulas: LibreOffice writes them back into a book of its own.
    const ProgramRun again = convertedByCalc(soffice, mBooks, book, QStringLiteral("xlsx"));
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(openpyxl("ws = openpyxl.load_workbook(src)['Data']; print(ws['B2'].value, ws['C2'].value)\n",
                       fileBytes(mBooks.filePath(QStringLiteral("control.xlsx"))))
                  .out.toStdString(),
              "=A2*2 =SUM(A2:B2)");
    // The whole book names its sheet as the control does.
    ASSERT_EQ(run("f.s.ExportExcelBook(sink);\n"), std::vector<std::string>{});
    const std::string whole = calcShows(soffice, savedIn(mBooks, written(), QStringLiteral("whole.xls")), QStringLiteral("Sheet1"));
    EXPECT_EQ(whole.substr(0, whole.find('\n')), "\"name\",\"a, b\",\"\u65E5\u672C\",\"\U0001F600\"");
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadXlsBooks, TheControlReadsTheBookLibreOfficeWrites) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QByteArray source = openpyxl("wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'First'\n"
                                       "ws['A1'] = 'text, with comma'; ws['B1'] = 3.5; ws['C1'] = True\n"
                                       "ws['A2'] = 1e300; ws['B2'] = -5; ws['B2'].number_format = 'mm/dd/yyyy'\n"
                                       "ws['C2'] = 46390; ws['C2'].number_format = 'mm/dd/yyyy'\n"
                                       "ws['D2'] = 1234.5; ws['D2'].number_format = '#,##0.00'\n"
                                       "for r in range(3, 8): ws.cell(row=r, column=1, value=r); "
                                       "ws.cell(row=r, column=2, value='=A%d*2' % r)\n"
                                       "ws['C3'] = '=SUM(A3:A7)'\n"
                                       "ws2 = wb.create_sheet('Zweite'); ws2['A1'] = 'second'\n"
                                       "wb.save(dst)\n")
                                  .file;
    ASSERT_FALSE(source.isEmpty());
    const QString xlsx = savedIn(mBooks, source, QStringLiteral("peer.xlsx"));
    const ProgramRun converted = convertedByCalc(soffice, mBooks, xlsx, QStringLiteral("xls"));
    ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
    const std::string book = "\"" + mBooks.filePath(QStringLiteral("peer.xls")).toStdString() + "\"";
    EXPECT_EQ(run("out.report(names(" + book + "));\n"), std::vector<std::string>{"\"[First][Zweite]\""});
    EXPECT_EQ(run("f.s.ImportExcelSheet(" + book + ", \"Zweite\"); out.report(f.s.GetText(1, 1));\n"),
              std::vector<std::string>{"\"second\""});
    ASSERT_EQ(run("f.s.ImportExcelSheet(" + book + ", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1), f.s.GetText(2, 1), f.s.GetText(3, 1));\n"
                  "out.report(f.s.GetText(1, 2), f.s.GetText(2, 2), f.s.GetText(3, 2), f.s.GetText(4, 2));\n"
                  "out.report(f.s.GetText(2, 3), f.s.GetText(2, 7), f.s.GetText(3, 3));\n"
                  "f.s.Col = 2; f.s.Row = 7; var b = f.s.Formula; f.s.Col = 3; f.s.Row = 3; out.report(b, f.s.Formula);\n"),
              (std::vector<std::string>{"\"text, with comma\" \"3.5\" \"TRUE\"",
                                        "\"1E+300\" \"12/25/1899\" \"01/03/2027\" \"1,234.50\"", "\"6\" \"14\" \"25\"",
                                        "\"A7*2\" \"SUM(A3:A7)\""}));
    // Its formulas calculate as the sheet's cells change.
    EXPECT_EQ(run("f.s.SetText(1, 7, \"10\"); out.report(f.s.GetText(2, 7), f.s.GetText(3, 3));\n"),
              std::vector<std::string>{"\"20\" \"28\""});
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadXlsBooks, WhatTheFormatCannotHoldIsRefusedWithItsReason) {
    LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    ASSERT_EQ(run("f.s.SetText(300, 2, \"far\");\n"), std::vector<std::string>{});
    expectErrors({{"f.s.ExportExcelBook(sink);", "call s.ExportExcelBook"},
                  {"f.s.ExportToExcel(sink, \"Data\");", "call s.ExportToExcel"}});
    const std::vector<QString> columns =
        log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("ExportExcelBook: "));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_TRUE(columns[0].contains(QStringLiteral("(BIFF8) holds at most 256 columns and 65536 rows"))) << columns[0].toStdString();
    ASSERT_EQ(run("f.s.SetText(300, 2, \"\"); f.s.SetText(1, 1, \"near\");\n"), std::vector<std::string>{});
    expectErrors({{"f.s.ExportToExcel(sink, \"a/b\");", "call s.ExportToExcel"}});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("ExportToExcel: ")).size(), 2u);
    EXPECT_EQ(writes(), 0);
    // A workbook of the newer format is not taken for one of the older.
    const QString xlsx = savedIn(mBooks, openpyxl("wb = openpyxl.Workbook(); wb.active['A1'] = 'x'; wb.save(dst)\n").file,
                               QStringLiteral("newer.xlsx"));
    const std::string import = "f.s.ImportExcelSheet(\"" + xlsx.toStdString() + "\", 0);";
    expectErrors({{import.c_str(), "call s.ImportExcelSheet"}});
    const std::vector<QString> other = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("ImportExcelSheet: "));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_TRUE(other[0].contains(QStringLiteral("Office Open XML workbook (.xlsx), not a book of the older Excel format (BIFF8)")))
        << other[0].toStdString();
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"near\""});
    // A book cut short, or bytes of no book at all, are refused as damaged or as no book.
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Data\");\n"), std::vector<std::string>{});
    const struct {
        QByteArray bytes;
        const char* why;
    } broken[] = {{written().left(written().size() - 700), "the compound file is damaged"},
                  {written().left(600), "the compound file is damaged"},
                  {QByteArray(3000, 'x'), "the file is no compound file"}};
    for (const auto& b : broken) {
        const std::string list = "f.s.GetExcelSheetList(\"" + savedIn(mBooks, b.bytes, QStringLiteral("broken.xls")).toStdString() + "\");";
        expectErrors({{list.c_str(), "call s.GetExcelSheetList"}});
        const std::vector<QString> said = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("GetExcelSheetList: "));
        ASSERT_FALSE(said.empty());
        EXPECT_TRUE(said.back().contains(QLatin1String(b.why))) << said.back().toStdString();
    }
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"near\""});
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
