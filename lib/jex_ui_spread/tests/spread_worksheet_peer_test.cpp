// Worksheet formulas against LibreOffice Calc on one workbook: a Python script writes the
// formulas with openpyxl, Calc recalculates them into a CSV of raw values, a script reads the
// same workbook with the core ExcelDocument and puts each formula into a sheet (one at a time,
// or the whole workbook through the sheet's Excel load), whose values the Python script
// compares with Calc's, but for the differences it allows and names.

#include "ui_script_support.h"
#include "calc_peer.h"
#include "support/process.h"

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

const QString kPeer = QStringLiteral(JEX_WORKSHEET_PEER_SCRIPT);

// Reads the workbook: the values of column B into the same cells of a sheet, then each formula
// of column A, which is evaluated as it is assigned; reports each formula's value, an error by
// its name.
const char* const kReadAndEvaluate =
    "var book = new ExcelDocument();\n"
    "book.load(new ByteStream(new FileSystem().open(\"cases.xlsx\", 1)));\n"
    "var cases = book.getSheet(\"cases\");\n"
    "var s = new Spread(); s.maxRows = cases.rows; s.maxColumns = 2;\n"
    "for (var r = 1; r <= cases.rows; r++)\n"
    "  if (cases.getCell(r, 2) != null) s.cell(r, 2).value = cases.getCell(r, 2);\n"
    "for (var r = 1; r <= cases.rows; r++) {\n"
    "  var cell = s.cell(r, 1); cell.formula = cases.getCell(r, 1);\n"
    "  var v = cell.value; out.report(v instanceof SpreadError ? v.errorName : v);\n"
    "}\n";

// The same formulas on the workbook loaded into a sheet as a whole with the worksheet operator:
// the loader puts each formula and value into its cell and every formula is computed at once.
const char* const kLoadAndUpdate =
    "var book = new ExcelDocument();\n"
    "book.load(new ByteStream(new FileSystem().open(\"cases.xlsx\", 1)));\n"
    "var s = new Spread(); book.getSheet(\"cases\") >> s; s.update();\n"
    "for (var r = 1; r <= s.maxRows; r++) {\n"
    "  var v = s.cell(r, 1).value; out.report(v instanceof SpreadError ? v.errorName : v);\n"
    "}\n";

ProgramRun python(const QStringList& args) {
    QProcess process;
    return runProgram(process, QStringLiteral("/usr/bin/python3"), QStringList{kPeer} + args);
}

class WorksheetAgainstCalc : public UiScript {
protected:
    WorksheetAgainstCalc() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    QString publicRoot() { return context().fileSystemManager().queryPublicRootPath().q_str(); }

    // Writes the workbook, has Calc compute it, runs the script on it and compares what the
    // script reports with Calc's values.
    void compareWithCalc(const char* script) {
        const QString soffice = sofficeProgram();
        if (soffice.isEmpty())
            GTEST_SKIP() << "soffice (LibreOffice) is not installed: the formulas are not checked against Calc";
        QTemporaryDir folder;
        const QString book = folder.filePath(QStringLiteral("cases.xlsx"));
        const ProgramRun written = python({QStringLiteral("write"), book});
        ASSERT_EQ(written.code, 0) << written.err.toStdString();

        const ProgramRun converted =
            convertedToCsv(soffice, folder, book, QStringLiteral("44,34,76,1,,0,false,true,false,false"));
        ASSERT_EQ(converted.code, 0) << converted.err.toStdString();

        ASSERT_TRUE(QDir().mkpath(publicRoot()));
        const QString reachable = publicRoot() + QStringLiteral("/cases.xlsx");
        QFile::remove(reachable);
        ASSERT_TRUE(QFile::copy(book, reachable));
        const std::vector<std::string> values = run(script);
        QFile ours(folder.filePath(QStringLiteral("ours.txt")));
        ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
        for (const std::string& line : values) {
            // A reported text comes quoted, a boolean as true or false; an exception that ended
            // the script stays as it is.
            const bool quoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
            ours.write((quoted ? line.substr(1, line.size() - 2) : line).c_str());
            ours.write("\n");
        }
        ours.close();
        QFile::remove(reachable);

        const ProgramRun compared = python({QStringLiteral("compare"), folder.filePath(QStringLiteral("cases.csv")),
                                            ours.fileName()});
        EXPECT_EQ(compared.code, 0) << compared.out.toStdString() << compared.err.toStdString();
    }
};

TEST_F(WorksheetAgainstCalc, EveryFormulaGivesCalcsValueButTheNamedDifferences) {
    compareWithCalc(kReadAndEvaluate);
}

TEST_F(WorksheetAgainstCalc, TheWorkbookLoadedIntoASheetGivesTheSameValues) {
    compareWithCalc(kLoadAndUpdate);
}

} // namespace
} // namespace jex::test
