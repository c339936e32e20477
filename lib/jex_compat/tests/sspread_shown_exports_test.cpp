// What the spreadsheet control exports is what its cells show: HTML pages, XML documents, text
// files, a table copied into a CsvDocument and a sheet added to an older Excel book, each read
// back by its peer (LibreOffice, Python's parsers); the values as they are only with the flag
// that asks for them, and a password's mask in every Excel book.

#include "sspread_support.h"

#include "calc_books.h"
#include "excel_peer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A number shown grouped with two decimals, a percent with one, a date before 1900 shown
// month first, and a ticked and an empty check box, each beside its header.
const char* const kShownSheet =
    "f.s.SetText(1, 1, \"name\"); f.s.SetText(1, 2, \"Smith\");\n"
    "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true;"
    " f.s.TypeNumberDecPlaces = 2; f.s.Value = \"1234567.125\";\n"
    "f.s.Col = 3; f.s.CellType = $CellTypePercent; f.s.TypePercentDecPlaces = 1; f.s.Value = \"0.256\";\n"
    "f.s.Col = 4; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatMMDDYY;"
    " f.s.TypeDateCentury = true; f.s.Value = \"18991225\";\n"
    "f.s.Col = 5; f.s.CellType = $CellTypeCheckBox; f.s.Value = \"1\";\n"
    "f.s.Col = 6; f.s.CellType = $CellTypeCheckBox; f.s.Value = \"0\";\n"
    "f.s.SetText(2, 1, \"amount\"); f.s.SetText(3, 1, \"share\"); f.s.SetText(4, 1, \"since\");\n"
    "f.s.SetText(5, 1, \"paid\"); f.s.SetText(6, 1, \"sent\");\n";

// A writer that keeps every piece it is given, one after the other, as text.
const char* const kLineSink =
    "namespace W { class Lines extends JEX::Common::UI::Form {\n"
    "  property text { get { return v; } set(x) { v = x; } var v = \"\"; }\n"
    "  function Write(d) { text = text + d; } } }\n"
    "W::Lines lines { }\n";

class SpreadShownExports : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mFolder.isValid());
        ASSERT_EQ(run(std::string(kRecordingSink) + kLineSink + kShownSheet + "out.report(f.s.GetText(2, 2), f.s.GetText(3, 2), f.s.GetText(4, 2));\n"),
                  std::vector<std::string>{"\"1,234,567.13\" \"25.6%\" \"12/25/1899\""});
    }
    QByteArray lines() { return object("lines")->property(sym(u"text"), -1).get().toString().q_str().toUtf8(); }
    // The file as LibreOffice reads it with the import filter named, its first sheet as
    // comma-separated text of the cells as LibreOffice shows them.
    std::string calcShows(const QString& soffice, const QString& file, const QString& filter) {
        const ProgramRun run = convertedByCalc(
            soffice, mFolder, file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"), filter);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return QString::fromUtf8(fileBytes(mFolder.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv"))))
            .toStdString();
    }

    QTemporaryDir mFolder;
};

// Every column of a delimited text a text, so that LibreOffice shows what the file holds.
const QString kTextColumns = QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2");

// Each export read by LibreOffice, which reads the numbers, percents and dates the cells show
// (and shows them in its own formats); the file holds no raw value.
TEST_F(SpreadShownExports, LibreOfficeReadsWhatTheCellsShow) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const struct {
        const char* name;
        const char* script;
        const char* file;
        QString filter;
        std::string shown;
    } cases[] = {
        {"ExportToHTML", "f.s.ExportToHTML(sink);", "page.html", QStringLiteral("HTML (StarCalc)"),
         "A,B,C,D,E,F\nname,amount,share,since,paid,sent\nSmith,1234567.13,25.6%,12/25/1899,True,\n"},
        {"ExportRangeToHTMLEx", "f.s.ExportRangeToHTMLEx(2, 2, 4, 2, sink, \"t\", \"\", \"\", \"\", \"\", \"\");",
         "range.html", QStringLiteral("HTML (StarCalc)"), "B,C,D\n1234567.13,25.6%,12/25/1899\n"},
        {"ExportToTextFile", "f.s.ExportToTextFile(sink, \"\", \",\", \"\", 0);", "text.txt", kTextColumns,
         "name,amount,share,since,paid,sent\nSmith,\"1,234,567.13\",25.6%,12/25/1899,True,\n"},
        {"ExportToTextFileU", "f.s.ExportToTextFileU(sink, \"\", \",\", \"\", 0);", "unicode.txt",
         QStringLiteral("Text - txt - csv (StarCalc):44,34,65535,1,1/2/2/2/3/2/4/2/5/2/6/2"),
         "name,amount,share,since,paid,sent\nSmith,\"1,234,567.13\",25.6%,12/25/1899,True,\n"},
        // The sheet copied into a CsvDocument, which saves it as its own text line by line.
        {">> CsvDocument", "var csv = new CsvDocument(); f.s >> csv; csv.save(lines);", "copied.txt", kTextColumns,
         "name,amount,share,since,paid,sent\nSmith,\"1,234,567.13\",25.6%,12/25/1899,True,False\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(std::string(c.script) + "\n"), std::vector<std::string>{}) << c.name;
        const QByteArray bytes = std::string(c.name).rfind(">>", 0) == 0 ? lines() : written();
        EXPECT_EQ(calcShows(soffice, savedIn(mFolder, bytes, QString::fromLatin1(c.file)), c.filter), c.shown) << c.name;
    }
    EXPECT_EQ(leftFiles(), 0u);
}

// An XML document, read by Python's ElementTree: the texts shown, and the values as they are
// only with the flag 1.
TEST_F(SpreadShownExports, XmlHoldsTheShownTextsAndTheValuesOnlyWithTheFlag) {
    const char* const rows = "[print([(e.tag, e.text) for e in row]) for row in "
                             "__import__('xml.etree.ElementTree').etree.ElementTree.parse(src).getroot()]\n";
    ASSERT_EQ(run("f.s.ExportRangeToXML(1, 2, 6, 2, sink, \"Sheet\", \"Row\", 0);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl(rows, written()).out.toStdString(),
              "[('A', 'Smith'), ('B', '1,234,567.13'), ('C', '25.6%'), ('D', '12/25/1899'), ('E', 'True')]");
    ASSERT_EQ(run("f.s.ExportToXML(sink, \"Sheet\", \"Row\", 1);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl(rows, written()).out.toStdString(),
              "[('A', 'name'), ('B', 'amount'), ('C', 'share'), ('D', 'since'), ('E', 'paid'), ('F', 'sent')]\n"
              "[('A', 'Smith'), ('B', '1234567.125'), ('C', '0.256'), ('D', '18991225'), ('E', '1'), ('F', '0')]");
}

// The text export's flags: the values as they are (4), the headers' texts before the columns
// (8) and the rows (16), and "False" for a check box not ticked (32); the tab file keeps the
// values, as it loads them back.
TEST_F(SpreadShownExports, TextFlagsAskForValuesHeadersAndCheckBoxWords) {
    const auto exported = [this](const std::string& call) {
        EXPECT_EQ(run(call + ";\n"), std::vector<std::string>{}) << call;
        return written().toStdString();
    };
    ASSERT_EQ(run("f.s.Row = 0; f.s.Col = 2; f.s.Text = \"Sum\";\n"), std::vector<std::string>{});
    const struct {
        const char* call;
        std::string text;
    } cases[] = {
        {"f.s.ExportRangeToTextFile(1, 2, 6, 2, sink, \"\", \",\", \"\", 4)", "Smith,1234567.125,0.256,18991225,1,0\r\n"},
        {"f.s.ExportRangeToTextFile(1, 2, 3, 2, sink, \"\", \",\", \"\", 8)",
         "A,Sum,C\r\nSmith,\"1,234,567.13\",25.6%\r\n"},
        {"f.s.ExportRangeToTextFile(2, 1, 3, 2, sink, \"\", \",\", \"\", 24)",
         ",Sum,C\r\n1,amount,share\r\n2,\"1,234,567.13\",25.6%\r\n"},
        {"f.s.ExportRangeToTextFile(5, 2, 6, 2, sink, \"\", \",\", \"\", 32)", "True,False\r\n"},
        {"f.s.ExportRangeToTextFile(5, 2, 6, 2, sink, \"\", \",\", \"\", 0)", "True,\r\n"},
        {"f.s.SaveTabFile(sink)",
         "name\tamount\tshare\tsince\tpaid\tsent\r\nSmith\t1234567.125\t0.256\t18991225\t1\t0\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exported(c.call), c.text) << c.call;
}

// A sheet added to a book of the older Excel format keeps its cells' kinds, as the sheet
// written alone does: LibreOffice shows its number, percent and date as the control does (and
// the check boxes' values).
TEST_F(SpreadShownExports, ASheetAddedToAnExcelBookKeepsItsNumberFormats) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"First\");\n"), std::vector<std::string>{});
    const QString book = savedIn(mFolder, written(), QStringLiteral("book.xls"));
    ASSERT_EQ(run("f.s.SetText(1, 2, \"Jones\"); f.s.ExportToExcelEx(sink, \"Second\", 0, \"" + book.toStdString() +
                  "\");\n"),
              std::vector<std::string>{});
    savedIn(mFolder, written(), QStringLiteral("both.xls"));
    const ProgramRun converted = convertedByCalc(soffice, mFolder, mFolder.filePath(QStringLiteral("both.xls")),
                                                 kCalcCsvAllSheets);
    ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
    for (const auto& [sheet, name] : {std::pair{"First", "Smith"}, std::pair{"Second", "Jones"}}) {
        const std::string shown =
            fileBytes(mFolder.filePath(QStringLiteral("both-") + QLatin1String(sheet) + QStringLiteral(".csv"))).toStdString();
        EXPECT_EQ(shown.substr(shown.find('\n') + 1, shown.find('\n', shown.find('\n') + 1) - shown.find('\n') - 1),
                  std::string("\"") + name + "\",\"1,234,567.13\",25.6%,12/25/1899,1,0")
            << sheet << ": " << shown;
    }
    EXPECT_EQ(leftFiles(), 0u);
}

// Each Excel export writes a password cell's mask, as the cell shows it, and the password
// nowhere in the file: LibreOffice shows the mask.
TEST_F(SpreadShownExports, EveryExcelExportMasksAPasswordCell) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ASSERT_EQ(run("f.s.Col = 7; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEditPassword = true;"
                  " f.s.Text = \"s3cret\"; f.s.SetText(7, 1, \"key\");\n"
                  "out.report(f.s.GetText(7, 2));\n"),
              std::vector<std::string>{"\"s3cret\""});
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Kept\");\n"), std::vector<std::string>{});
    const QString earlier = savedIn(mFolder, written(), QStringLiteral("earlier.xls"));
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"ExportToExcel", "f.s.ExportToExcel(sink, \"Sheet\");"},
        {"ExportExcelBook", "f.s.ExportExcelBook(sink);"},
        {"ExportExcelBookEx", "f.s.ExportExcelBookEx(sink, 1);"},
        {"ExportToExcelEx", "f.s.ExportToExcelEx(sink, \"Added\", 0);"},
        {"ExportToExcelEx into a book", "f.s.ExportToExcelEx(sink, \"Added\", 0, \"" + earlier.toStdString() + "\");"},
    };
    const QByteArray password("s3cret");
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.script + "\n"), std::vector<std::string>{}) << c.name;
        const QByteArray bytes = written();
        EXPECT_FALSE(bytes.contains(password)) << c.name;
        EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(u"s3cret"), 12))) << c.name;
        const QString book = savedIn(mFolder, bytes, QStringLiteral("masked.xls"));
        const ProgramRun converted = convertedByCalc(soffice, mFolder, book, kCalcCsvAllSheets);
        ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
        const QStringList sheets = QDir(mFolder.path()).entryList({QStringLiteral("masked-*.csv")});
        ASSERT_FALSE(sheets.isEmpty()) << c.name;
        for (const QString& sheet : sheets) {
            const std::string shown = fileBytes(mFolder.filePath(sheet)).toStdString();
            EXPECT_NE(shown.find("key"), std::string::npos) << c.name << ": " << shown;
            EXPECT_NE(shown.find("******"), std::string::npos) << c.name << ", " << sheet.toStdString() << ": " << shown;
            QFile::remove(mFolder.filePath(sheet));
        }
    }
    // The control itself keeps the password.
    EXPECT_EQ(run("out.report(f.s.GetText(7, 2));\n"), std::vector<std::string>{"\"s3cret\""});
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
