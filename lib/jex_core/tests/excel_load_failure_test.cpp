// Files that hold no workbook the library can read: a workbook cut short, one without the part
// of its texts, one with a row past a sheet's last and a comma-separated text named .xlsx. Each
// loads as a workbook without sheets, as before, and says why in one warning that names the
// file; LibreOffice refuses the two that are no intact package as well.

#include "file_system_support.h"

#include "excel_peer.h"
#include "support/log_capture.h"

#include <jex_core/extras/excel_document.h>
#include <jex_core/extras/excel_sheet.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <memory>
#include <string>

namespace jex::test {
namespace {

using objects::core::ExcelDocument;
using objects::core::ExcelFormat;

struct BrokenWorkbook {
    const char* file;
    // A Python function of the parts of a good workbook (None: the bytes below as they are).
    const char* change;
    const char* bytes;
    const char* fault;
    bool calcRefuses;
};

const BrokenWorkbook kBroken[] = {
    {"cut.xlsx", nullptr, nullptr, "its ZIP package is cut short or damaged", true},
    {"nostrings.xlsx", "def change(parts): parts.pop('xl/sharedStrings.xml')\n", nullptr,
     "its part xl/sharedStrings.xml is missing", false},
    {"far.xlsx",
     "def change(parts):\n"
     "    s = parts['xl/worksheets/sheet1.xml']\n"
     "    s = re.sub(rb'<row r=\"1\"', b'<row r=\"1048577\"', s)\n"
     "    parts['xl/worksheets/sheet1.xml'] = re.sub(rb'r=\"([A-Z]+)1\"', rb'r=\"\\g<1>1048577\"', s)\n",
     nullptr, "row 1048577 lies outside a sheet's rows 1 to 1048576", false},
    {"table.xlsx", nullptr, "name,count\nred,1\n", "it is no ZIP package", true},
};

class ExcelLoadFailure : public FileSystemScript {};

TEST_F(ExcelLoadFailure, AFileThatHoldsNoWorkbookIsNamedWithItsFault) {
    ExcelDocument good;
    good.clear();
    good.getSheet(0)->setCell(1, 1, QStringLiteral("text"));
    good.getSheet(0)->setCell(1, 2, 5);
    const QByteArray whole = savedBytes(good);
    ASSERT_TRUE(QDir().mkpath(publicRoot()));
    for (const BrokenWorkbook& c : kBroken) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = c.bytes ? QByteArray(c.bytes) : whole.left(whole.size() / 2);
        if (c.change) {
            bytes = openpyxl(std::string(c.change) + "rewrite(src, change)\nimport shutil; shutil.copy(src, dst)\n",
                             whole)
                        .file;
            ASSERT_FALSE(bytes.isEmpty());
        }
        const QString path = publicRoot() + QLatin1Char('/') + QLatin1String(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        LogRecorder log;
        EXPECT_EQ(run(std::string("var d = new ExcelDocument(); d.load(new FileSystem().open(\"") + c.file +
                      "\", 1)); out.report(d.getSheetNames().length);"),
                  (std::vector<std::string>{"0"}));
        const auto warnings = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("ExcelDocument.load"));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].contains(QLatin1Char('"') + path + QLatin1Char('"'))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QLatin1String(c.fault))) << warnings[0].toStdString();

        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty() || !c.calcRefuses)
            continue;
        QTemporaryDir folder;
        QProcess calc;
        const ProgramRun converted = runProgram(
            calc, soffice,
            {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
             QStringLiteral("--outdir"), folder.path(), path},
            std::chrono::minutes(2));
        EXPECT_TRUE(converted.err.contains(QLatin1String("source file could not be loaded"))) << converted.err.toStdString();
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
    }

    // A workbook read whole says nothing.
    QFile file(publicRoot() + QStringLiteral("/good.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole);
    file.close();
    LogRecorder log;
    EXPECT_EQ(run("var d = new ExcelDocument(); d.load(new FileSystem().open(\"good.xlsx\", 1));"
                  "out.report(d.getSheetNames().length);"),
              (std::vector<std::string>{"1"}));
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("ExcelDocument.load")).empty());
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
