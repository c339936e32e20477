// Worksheet formulas against LibreOffice Calc on one workbook: a Python script writes the
// formulas with openpyxl, Calc recalculates them into a CSV of raw values, scripts read the
// same workbook with the core ExcelDocument and put each formula into a sheet, whose values
// the Python script compares with Calc's, but for the differences it allows and names.

#include "ui_script_support.h"
#include "support/process.h"

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const QString kPeer = QStringLiteral(JEX_WORKSHEET_PEER_SCRIPT);

// The workbook's formulas, one a row in column A of the sheet "cases".
const std::string kBook =
    "var book = new ExcelDocument();\n"
    "book.load(new ByteStream(new FileSystem().open(\"cases.xlsx\", 1)));\n"
    "var cases = book.getSheet(\"cases\");\n";

ProgramRun python(const QStringList& args) {
    QProcess process;
    return runProgram(process, QStringLiteral("/usr/bin/python3"), QStringList{kPeer} + args);
}

class WorksheetAgainstCalc : public UiScript {
protected:
    WorksheetAgainstCalc() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    QString publicRoot() { return context().fileSystemManager().queryPublicRootPath().q_str(); }
};

TEST_F(WorksheetAgainstCalc, EveryFormulaGivesCalcsValueButTheNamedDifferences) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the formulas are not checked against Calc";
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("cases.xlsx"));
    const ProgramRun written = python({QStringLiteral("write"), book});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();

    // One conversion, with a profile of its own and one locale so that Calc writes "." numbers.
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    calc.setProcessEnvironment(environment);
    const ProgramRun converted = runProgram(
        calc, soffice,
        {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false"),
         QStringLiteral("--outdir"), folder.path(), book},
        std::chrono::minutes(2));
    ASSERT_EQ(converted.code, 0) << converted.err.toStdString();

    ASSERT_TRUE(QDir().mkpath(publicRoot()));
    QFile::remove(publicRoot() + QStringLiteral("/cases.xlsx"));
    ASSERT_TRUE(QFile::copy(book, publicRoot() + QStringLiteral("/cases.xlsx")));
    // The sheet takes the workbook's formulas row by row in the cell its script reaches, the
    // active one, which evaluates each as it is assigned.
    const std::vector<std::string> counted = run(kBook + "out.report(cases.rows);\n");
    ASSERT_EQ(counted.size(), 1u);
    run("Spread s { maxRows = " + counted[0] + "; maxColumns = 1; }\n");
    auto* sheet = dynamic_cast<objects::spread::SpreadObject*>(object("s"));
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> values;
    for (int row = 1; row <= std::stoi(counted[0]); ++row) {
        sheet->setActiveCellIndex(objects::spread::SpreadIndex(row, 1));
        const std::vector<std::string> value =
            run(kBook + "var cell = s.activeCell; cell.formula = cases.getCell(" + std::to_string(row) + ", 1);\n" +
                "var v = cell.value; out.report(v instanceof SpreadError ? v.errorName : v);\n");
        values.push_back(value.size() == 1 ? value.front() : "(" + std::to_string(value.size()) + " lines)");
    }
    QFile ours(folder.filePath(QStringLiteral("ours.txt")));
    ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
    for (const std::string& line : values) {
        // A reported text comes quoted, a boolean as true or false; an exception that ended the
        // script stays as it is.
        const bool quoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
        ours.write((quoted ? line.substr(1, line.size() - 2) : line).c_str());
        ours.write("\n");
    }
    ours.close();

    const ProgramRun compared = python({QStringLiteral("compare"), folder.filePath(QStringLiteral("cases.csv")),
                                        ours.fileName()});
    EXPECT_EQ(compared.code, 0) << compared.out.toStdString() << compared.err.toStdString();
}

} // namespace
} // namespace jex::test
