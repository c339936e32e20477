// Values of the spreadsheet control as they are read and written: a workbook's percent and
// exponent formats open as the kinds that show them, dates before 1900 that a script writes are
// dates that LibreOffice reads back, and a value of the wrong type, an integer the control's bits
// cannot hold and a text that names no colour are refused with the warning that names them,
// where they were taken for 0, written as the word "null" or wrapped round.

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

class SpreadTypedValues : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mFolder.isValid());
        ASSERT_EQ(run(kRecordingSink), std::vector<std::string>{});
    }
    // The book's first sheet as LibreOffice shows it, comma-separated.
    std::string calcShows(const QString& soffice, const QString& book) {
        const ProgramRun run = convertedByCalc(soffice, mFolder, book, kCalcCsvAllSheets);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        const QStringList sheets = QDir(mFolder.path())
                                       .entryList({QFileInfo(book).completeBaseName() + QStringLiteral("-*.csv")});
        return sheets.isEmpty() ? std::string() : fileBytes(mFolder.filePath(sheets.first())).toStdString();
    }

    // A write of a value the control refuses: the one warning it logs.
    struct Refusal {
        const char* write;
        const char* warning;
    };
    // Each write logs its warning alone, and the state the script reports stays `before`.
    template <std::size_t N>
    void expectRefused(const Refusal (&cases)[N], const std::string& state, const std::vector<std::string>& before) {
        for (const Refusal& c : cases) {
            LogRecorder log(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
            EXPECT_EQ(run(std::string(c.write) + "\n"), std::vector<std::string>{}) << c.write;
            EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral(" s.")),
                      std::vector<QString>{QString::fromLatin1(c.warning)})
                << c.write;
            EXPECT_EQ(run(state), before) << c.write;
        }
    }

    QTemporaryDir mFolder;
};

// A percent and an exponent, as LibreOffice writes them into a workbook of its own: the sheet
// shows them as LibreOffice does, and its workbook takes them back as percent and exponent.
TEST_F(SpreadTypedValues, AWorkbooksPercentAndExponentShowAsLibreOfficeShowsThem) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString peer = savedIn(mFolder, openpyxl("wb = openpyxl.Workbook(); ws = wb.active\n"
                                        "ws['A1'] = 0.256; ws['A1'].number_format = '0.0%'\n"
                                        "ws['B1'] = 125000.0; ws['B1'].number_format = '0.00E+00'\n"
                                        "wb.save(dst)\n")
                                   .file,
                               QStringLiteral("peer.xlsx"));
    QTemporaryDir converted;
    ASSERT_EQ(convertedByCalc(soffice, converted, peer, QStringLiteral("xlsx")).code, 0);
    const std::string book = converted.filePath(QStringLiteral("peer.xlsx")).toStdString();
    EXPECT_EQ(run("f.s.OpenExcel2007File(\"" + book + "\", \"\", 0, 0);\n"
                  "f.s.Col = 1; f.s.Row = 1; out.report(f.s.GetText(1, 1), f.s.Value, f.s.CellType);\n"
                  "f.s.Col = 2; out.report(f.s.GetText(2, 1), f.s.Value, f.s.CellType);\n"),
              (std::vector<std::string>{"\"25.6%\" \"0.256\" 14", "\"1.25E+05\" \"125000\" 15"}));
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(calcShows(soffice, savedIn(mFolder, written(), QStringLiteral("back.xlsx"))), "25.6%,1.25E+05\n");
}

// A script writes a date before 1900 into a date cell as it writes any other: the cell holds
// the date, and LibreOffice reads the dates back from the older book and the workbook alike, as
// does the control. (1899/12/31 is a date of the cell too, but has no day number of its own in
// the books' count, whose day 1 is 1900/01/01.)
TEST_F(SpreadTypedValues, DatesBeforeNineteenHundredAreDatesBothWays) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ(run("f.s.Col = 1; f.s.Row = -1; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD;"
                  " f.s.TypeDateCentury = true;\n"
                  "var days = [\"1899/12/30\", \"1850/02/28\", \"1900/03/01\", \"1899/12/31\"];\n"
                  "for (var i = 0; i < 4; i++) { f.s.Row = i + 1; f.s.Text = days[i]; }\n"
                  "for (var i = 1; i <= 4; i++) { f.s.Row = i; out.report(f.s.Value, f.s.GetText(1, i)); }\n"),
              (std::vector<std::string>{"\"18991230\" \"1899/12/30\"", "\"18500228\" \"1850/02/28\"",
                                        "\"19000301\" \"1900/03/01\"", "\"18991231\" \"1899/12/31\""}));
    ASSERT_EQ(run("f.s.ClearRange(1, 4, 1, 4, true);\n"), std::vector<std::string>{});
    const std::string shown = "1899/12/30\n1850/02/28\n1900/03/01\n";
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Days\");\n"), std::vector<std::string>{});
    const QString xls = savedIn(mFolder, written(), QStringLiteral("older.xls"));
    EXPECT_EQ(calcShows(soffice, xls), shown);
    ASSERT_EQ(run("f.s.SaveExcel2007File(sink, \"\", 0);\n"), std::vector<std::string>{});
    const QString xlsx = savedIn(mFolder, written(), QStringLiteral("workbook.xlsx"));
    EXPECT_EQ(calcShows(soffice, xlsx), shown);
    const std::string read = "for (var i = 1; i <= 3; i++) { f.s.Col = 1; f.s.Row = i; out.report(f.s.Value); }\n";
    const std::vector<std::string> values = {"\"18991230\"", "\"18500228\"", "\"19000301\""};
    EXPECT_EQ(run("f.s.ImportExcelSheet(\"" + xls.toStdString() + "\", 0);\n" + read), values);
    EXPECT_EQ(run("f.s.OpenExcel2007File(\"" + xlsx.toStdString() + "\", \"\", 0, 0);\n" + read), values);
    // The kind's range still bounds what a user types, not what a script writes.
    EXPECT_EQ(run("f.s.Col = 1; f.s.Row = 1; out.report(f.s.TypeDateMin);\n"), std::vector<std::string>{"\"19000101\""});
}

// Each value of the wrong type: the warning that a sheet size that is no number gets, and
// nothing changed; null clears a cell.
TEST_F(SpreadTypedValues, AValueThatIsNoNumberIsRefusedWithTheWarningAndNullClears) {
    ASSERT_EQ(run("f.s.SetText(5, 2, \"kept\"); f.s.SetFloat(4, 2, 2.5);\n"), std::vector<std::string>{});
    const std::string state = "f.s.Col = 3; f.s.Row = 3; out.report(f.s.ColWidth(5).value, f.s.RowHeight(3).value,"
                              " f.s.CellType, f.s.GetText(4, 2), f.s.MaxRows, f.s.Col2, f.s.GetText(5, 2));\n";
    const std::vector<std::string> before = run(state);
    ASSERT_EQ(before, std::vector<std::string>{"64 20 1 \"2.5\" 500 0 \"kept\""});
    const Refusal cases[] = {
        {"f.s.ColWidth(5).value = \"wide\";", "set s.ColWidth (5)=wide"},
        {"f.s.RowHeight(3).value = \"tall\";", "set s.RowHeight (3)=tall"},
        {"f.s.Col = 3; f.s.Row = 3; f.s.CellType = \"number\";", "set s.CellType =number"},
        {"f.s.SetFloat(4, 2, \"abc\");", "arg s.SetFloat: abc"},
        {"f.s.SetInteger(4, 2, \"\");", "arg s.SetInteger: "},
        {"f.s.MaxRows = \"abc\";", "set s.MaxRows =abc"},
        {"f.s.Col2 = null;", "set s.Col2 =null"},
        {"f.s.SetText(\"five\", 2, \"x\");", "arg s.SetText: five"},
    };
    expectRefused(cases, state, before);
    // A text that reads as a number is that number, as it was.
    EXPECT_EQ(run("f.s.ColWidth(5).value = \"90\"; f.s.SetFloat(4, 2, \" 7.5 \"); out.report(f.s.ColWidth(5).value,"
                  " f.s.GetText(4, 2));\n"),
              std::vector<std::string>{"90 \"7.5\""});
    EXPECT_EQ(run("f.s.SetText(5, 2, null); f.s.Col = 4; f.s.Row = 2; f.s.Text = null;"
                  " out.report(f.s.GetText(5, 2), f.s.GetText(4, 2), f.s.DataColCnt);\n"),
              std::vector<std::string>{"\"\" \"\" 0"});
}

// As a compatibility application runs it, where null reads as the word "null": null written to
// a cell's text, value, formula or clip text writes the empty text, which clears the text and
// the value as SetText's null does, and nowhere the word.
class SpreadTypedValuesCompat : public SpreadScript {
protected:
    SpreadTypedValuesCompat() : SpreadScript(ContextOptions::CompatMode) {}
    void SetUp() override { ASSERT_EQ(run(sheetForm()), std::vector<std::string>{}); }
};

TEST_F(SpreadTypedValuesCompat, NullWrittenToACellsTextsIsTheEmptyText) {
    const auto written = [&](const std::string& property, const char* value) {
        return run("f.s.Col = 2; f.s.Row = 3; f.s.Formula = \"\"; f.s.SetText(2, 3, \"kept\"); f.s." + property +
                   " = " + value + "; out.report(f.s.GetText(2, 3), f.s.Formula);\n");
    };
    for (const char* property : {"Text", "Value", "Formula", "Clip", "ClipValue"})
        EXPECT_EQ(written(property, "null"), written(property, "\"\"")) << property;
    EXPECT_EQ(written("Text", "null"), std::vector<std::string>{"\"\" \"\""});
    EXPECT_EQ(written("Value", "null"), std::vector<std::string>{"\"\" \"\""});
    // Other values are their texts, as before.
    EXPECT_EQ(written("Text", "12"), std::vector<std::string>{"\"12\" \"\""});
}

// An integer that the member's bits cannot hold, a number cell's places outside 0 to 14 and a
// text that names no colour: each is refused with the warning a value that is no number gets,
// and nothing changes; what the bits hold is taken as it is.
TEST_F(SpreadTypedValues, AValueItsBitsCannotHoldOrNoColourIsRefusedWithTheWarning) {
    ASSERT_EQ(run("f.s.SetInteger(4, 2, 7); f.s.SetText(1, 2, \"kept\");\n"
                  "f.s.Col = 3; f.s.Row = 3; f.s.CellType = $CellTypeNumber; f.s.TypeNumberDecPlaces = 2;"
                  " f.s.BackColor = 5; f.s.GrayAreaBackColor = 5;\n"
                  "f.s.Col = 6; f.s.CellType = $CellTypeEdit; f.s.TypeMaxEditLen = 10;\n"),
              std::vector<std::string>{});
    const std::string state = "f.s.Row = 3; f.s.Col = 3; var places = f.s.TypeNumberDecPlaces; var back = f.s.BackColor;"
                              " f.s.Col = 6; out.report(f.s.GetInteger(4, 2), f.s.GetText(1, 2), places, back,"
                              " f.s.TypeMaxEditLen, f.s.GrayAreaBackColor, f.s.TwoDigitYearMax);\n";
    const std::vector<std::string> before = run(state);
    ASSERT_EQ(before, std::vector<std::string>{"7 \"kept\" 2 5 10 \"5\" 2059"});
    const Refusal cases[] = {
        {"f.s.SetInteger(4, 2, 3000000000);", "arg s.SetInteger: 3000000000"},
        {"f.s.SetInteger(4, 2, 2147483648);", "arg s.SetInteger: 2147483648"},
        {"f.s.SetInteger(4, 2, -2147483649);", "arg s.SetInteger: -2147483649"},
        {"f.s.SetInteger(4, 2, 9007199254740993);", "arg s.SetInteger: 9007199254740993"},
        {"f.s.SetInteger(4, 2, 9223372036854775807);", "arg s.SetInteger: 9223372036854775807"},
        {"f.s.SetInteger(4, 2, 3.0e9);", "arg s.SetInteger: 3000000000"},
        {"f.s.SetText(4294967297, 2, \"x\");", "arg s.SetText: 4294967297"},
        {"f.s.Col = 3; f.s.TypeNumberDecPlaces = -1;", "set s.TypeNumberDecPlaces =-1"},
        {"f.s.Col = 3; f.s.TypeNumberDecPlaces = 300;", "set s.TypeNumberDecPlaces =300"},
        {"f.s.Col = 3; f.s.TypeNumberDecPlaces = 15;", "set s.TypeNumberDecPlaces =15"},
        {"f.s.Col = 6; f.s.TypeMaxEditLen = 40000;", "set s.TypeMaxEditLen =40000"},
        {"f.s.TwoDigitYearMax = 70000;", "set s.TwoDigitYearMax =70000"},
        {"f.s.Col = 3; f.s.BackColor = \"nocolour\";", "set s.BackColor =nocolour"},
        {"f.s.GrayAreaBackColor = \"nocolour\";", "set s.GrayAreaBackColor =nocolour"},
        {"f.s.SetCellBorder(1, 1, 1, 1, 1, \"nocolour\", 1);", "arg s.SetCellBorder: nocolour"},
    };
    expectRefused(cases, state, before);
    // The largest each holds is taken; a colour's name and a table number are colours.
    EXPECT_EQ(run("f.s.SetInteger(4, 2, 2147483647); f.s.SetInteger(5, 2, -2147483648); f.s.Col = 3;"
                  " f.s.TypeNumberDecPlaces = 14; f.s.BackColor = \"red\"; var red = f.s.BackColor; f.s.BackColor = 0;"
                  " out.report(f.s.GetInteger(4, 2), f.s.GetInteger(5, 2), f.s.TypeNumberDecPlaces, red, f.s.BackColor);\n"),
              std::vector<std::string>{"2147483647 -2147483648 14 6 0"});
}

} // namespace
} // namespace jex::test
