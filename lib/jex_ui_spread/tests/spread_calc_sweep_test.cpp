// The sheet against LibreOffice Calc on cases generated from a fixed seed: a Python script
// writes one workbook of generated number formats over values and of generated formulas over
// a small grid and of generated array formulas over it, Calc converts it headless once (each sheet to a CSV of the cells as shown),
// a script reads the same workbook into sheets through the worksheet operator, and the Python
// script compares each shown text and value, but for the differences the sheet makes on
// purpose, which it names. JEX_CALC_SWEEP_CASES raises the count of each kind (default 250)
// and JEX_CALC_SWEEP_SEED changes the seed, for a long run.

#include "ui_script_support.h"
#include "calc_peer.h"
#include "support/process.h"

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const QString kSweep = QStringLiteral(JEX_CALC_SWEEP_SCRIPT);

int fromEnvironment(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : otherwise;
}

ProgramRun sweep(const QStringList& args) {
    QProcess process;
    return runProgram(process, QStringLiteral("/usr/bin/python3"), QStringList{kSweep} + args,
                      std::chrono::minutes(10));
}

// The workbook's formats shown by the sheet's cells, then the value of each formula, of each
// expression inside the formulas and of each array formula (an error by its name); both sheets
// are read as a script reads a workbook.
std::string readingScript(int count, int parts, int arrays) {
    const std::string n = std::to_string(count);
    return "var book = new ExcelDocument();\n"
           "book.load(new ByteStream(new FileSystem().open(\"sweep.xlsx\", 1)));\n"
           "var f = new Spread(); book.getSheet(\"formats\") >> f;\n"
           "for (var r = 1; r <= " + n + "; r++) out.report(f.cell(r, 1).text);\n"
           "var g = new Spread(); book.getSheet(\"formulas\") >> g;\n"
           "function shown(v) { return v instanceof SpreadError ? v.errorName : v; }\n"
           "for (var r = 1; r <= " + n + "; r++) out.report(shown(g.cell(r, 7).value));\n"
           "for (var r = 1; r <= " + std::to_string(parts) + "; r++) out.report(shown(g.cell(r, 9).value));\n"
           "for (var r = 1; r <= " + std::to_string(arrays) + "; r++) out.report(shown(g.cell(r, 11).value));\n";
}

class CalcSweep : public UiScript {
protected:
    CalcSweep() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    QString publicRoot() { return context().fileSystemManager().queryPublicRootPath().q_str(); }
};

TEST_F(CalcSweep, EveryFormatShowsAndEveryFormulaComputesAsInCalcButTheNamedDifferences) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the sweep is not run";
    const QString count = QString::number(fromEnvironment("JEX_CALC_SWEEP_CASES", 250));
    const QString seed = QString::number(fromEnvironment("JEX_CALC_SWEEP_SEED", 20270111));
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("sweep.xlsx"));
    const ProgramRun written = sweep({QStringLiteral("write"), seed, count, book});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // The counts of formulas, of the expressions inside them and of array formulas.
    const QStringList counts = written.out.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(counts.size(), 3) << written.out.toStdString();
    const int parts = counts[1].toInt();
    const int arrays = counts[2].toInt();

    // Every sheet to its own CSV, texts quoted, cells as shown.
    const ProgramRun converted =
        convertedToCsv(soffice, folder, book, QStringLiteral("44,34,76,1,,0,true,true,true,false,false,-1"));
    ASSERT_EQ(converted.code, 0) << converted.err.toStdString();

    ASSERT_TRUE(QDir().mkpath(publicRoot()));
    const QString reachable = publicRoot() + QStringLiteral("/sweep.xlsx");
    QFile::remove(reachable);
    ASSERT_TRUE(QFile::copy(book, reachable));
    const int cases = count.toInt();
    const std::vector<std::string> lines = run(readingScript(cases, parts, arrays));
    QFile::remove(reachable);
    ASSERT_EQ(lines.size(), std::size_t(2 * cases + parts + arrays)) << (lines.empty() ? "" : lines.back());

    // A shown text comes quoted; a value keeps its quotes, which tell a text from a number.
    const auto writtenLines = [&](const QString& name, std::size_t from, std::size_t to, bool shownTexts) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (std::size_t i = from; i < to; ++i) {
            const std::string& line = lines[i];
            const bool quoted = line.size() >= 2 && line.front() == '"' && line.back() == '"';
            file.write(((shownTexts && quoted ? line.substr(1, line.size() - 2) : line) + "\n").c_str());
        }
        return file.fileName();
    };
    const std::size_t n = std::size_t(cases);
    const QString formats = writtenLines(QStringLiteral("ours-formats.txt"), 0, n, true);
    const QString formulas = writtenLines(QStringLiteral("ours-formulas.txt"), n, 2 * n, false);
    const std::size_t p = std::size_t(parts);
    const QString expressions = writtenLines(QStringLiteral("ours-parts.txt"), 2 * n, 2 * n + p, false);
    const QString arrayValues = writtenLines(QStringLiteral("ours-arrays.txt"), 2 * n + p, lines.size(), false);

    const ProgramRun compared =
        sweep({QStringLiteral("compare"), seed, count, folder.filePath(QStringLiteral("sweep-formats.csv")),
               folder.filePath(QStringLiteral("sweep-formulas.csv")), formats, formulas, expressions, arrayValues});
    EXPECT_EQ(compared.code, 0) << compared.out.toStdString() << compared.err.toStdString();
    // A long run reports its counts and the differences the sheet makes on purpose.
    if (qEnvironmentVariableIsSet("JEX_CALC_SWEEP_CASES"))
        std::cout << compared.out.toStdString();
}

} // namespace
} // namespace jex::test
