// A sheet's cells as delimited text: what the sheet's and a range's loadText make of a text
// (sizes, titles, formulas, typed values, refusals) and what saveText writes (extent, quoting
// that Python's csv module reads back, titles, check boxes).

#include "ui_script_support.h"
#include "calc_peer.h"
#include "spread_csv_peer.h"
#include "spread_sheet_support.h"
#include "support/log_capture.h"

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_delimited_text.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

// A reader over a text and a writer that keeps what it is given, line by line.
const char* const kStreams =
    "function reader(t) { return new ByteStream(new ByteArray(t)); }\n"
    "namespace T { class Sink {\n"
    "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
    "  property text { get { return mText; } set(v) { mText = v; } var mText = \"\"; }\n"
    "  function write(b) { calls = calls + 1; text = text + new String(b); }\n"
    "} }\n";

class SpreadText : public UiScript {
protected:
    SpreadText() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run(std::string(kStreams) + "Spread s { maxRows = 10; maxColumns = 8; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }

    std::string size() const {
        return std::to_string(sheet->sheet().maxRows()) + "x" + std::to_string(sheet->sheet().maxColumns());
    }
    // Every cell's value by rows, cells joined by "|", rows by "/".
    std::string values() const {
        const SpreadSheet& model = sheet->sheet();
        std::string out;
        for (std::int64_t r = 0; r < model.maxRows(); ++r) {
            if (r > 0)
                out += "/";
            for (std::int64_t c = 0; c < model.maxColumns(); ++c)
                out += (c > 0 ? "|" : "") + model.cellRef(r, c)->value().toQString().toStdString();
        }
        return out;
    }
    std::string saved(const std::string& call) {
        // The one reported line is the text in quotes.
        const std::vector<std::string> out = run("var w = new T::Sink(); " + call + " out.report(w.text);");
        return out.size() == 1 && out.front().size() >= 2 ? out.front().substr(1, out.front().size() - 2)
                                                          : "(" + std::to_string(out.size()) + " lines)";
    }

    SpreadObject* sheet = nullptr;
};

// Whole-sheet loads: the sheet takes the text's rows and columns.
struct LoadCase {
    const char* text;   // a script string literal's contents
    int flags;
    std::string size;   // the sheet afterwards
    std::string values; // as values() writes them
};

TEST_F(SpreadText, TheSheetTakesTheSizeOfTheText) {
    ASSERT_NE(sheet, nullptr);
    const LoadCase cases[] = {
        {"a\\tb\\nc\\td", 0, "2x2", "a|b/c|d"},
        {"a\\tb\\nc\\td\\n", 0, "2x2", "a|b/c|d"},
        {"a\\n\\n", 0, "2x1", "a/"},
        {"\\\"x\\\"\\\"y\\\"\\tz\\n1\\t\\\"two\\nlines\\\"", 0, "2x2", "x\"y|z/1|two\nlines"},
        {"k\\tA\\tB\\nr1\\t1\\t2\\nr2\\t3", 1 | 2, "2x2", "1|2/3|"},
        {"h1\\th2\\tthree\\nv", 1 | 4, "1x3", "v||"},
    };
    for (const LoadCase& c : cases) {
        run("s.maxRows = 10; s.maxColumns = 8;");
        EXPECT_TRUE(run(std::string("s.loadText(reader(\"") + c.text + "\"), \"\", \"\", \"\", " +
                        std::to_string(c.flags) + ");")
                        .empty())
            << c.text;
        EXPECT_EQ(size(), c.size) << c.text;
        EXPECT_EQ(values(), c.values) << c.text;
    }
    // The last load named its columns; the one before its rows and columns.
    EXPECT_EQ(sheet->sheet().column(2)->title().q_str().toStdString(), "three");
}

// A text of one column and more rows than a sheet has: the sheet takes its last row's worth,
// and the log says how many rows were left out. (One column has no column delimiter, which the
// reading of each row once looked for through the rest of the text.)
TEST_F(SpreadText, RowsPastTheSheetsLastAreSaidAndLeftOut) {
    ASSERT_NE(sheet, nullptr);
    QString text;
    text.reserve(int(SpreadSheet::MAX_ROWS) * 8 + 16);
    for (std::int64_t r = 1; r <= SpreadSheet::MAX_ROWS + 1; ++r) {
        text += QString::number(r);
        text += QLatin1Char('\n');
    }
    LogRecorder log(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::ClsLib; });
    const SpreadSheet::LoadResult loaded = sheet->sheet().loadText(
        SpreadRange(), string_t(text), TextDelimiters(), false, false, false, true, false, UNDOPUSH_CLEAR, 8);
    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(size(), std::to_string(SpreadSheet::MAX_ROWS) + "x1");
    EXPECT_EQ(sheet->sheet().cellRef(SpreadSheet::MAX_ROWS - 1, 0)->value(), Primitive::Integer(SpreadSheet::MAX_ROWS));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("Spread.loadText")),
              std::vector<QString>{QStringLiteral(
                  "Spread.loadText: 1 row of the text lies past the sheet's last row 1048576 and is left out")});
}

TEST_F(SpreadText, TitlesGoToTheLinesAndFormulasAreComputed) {
    ASSERT_NE(sheet, nullptr);
    run("s.loadText(reader(\"k\\tA\\tB\\nr1\\t1\\t=A1*10\\nr2\\t=A1+1\"), \"\", \"\", \"\", 3);");
    const SpreadSheet& model = sheet->sheet();
    EXPECT_EQ(model.column(0)->title().q_str().toStdString(), "A");
    EXPECT_EQ(model.column(1)->title().q_str().toStdString(), "B");
    EXPECT_EQ(model.row(1)->title().q_str().toStdString(), "r2");
    EXPECT_EQ(values(), "1|10/2|");
}

TEST_F(SpreadText, LoadedTextIsTypedByTheCellAndAPlainTextRemovesAFormula) {
    ASSERT_NE(sheet, nullptr);
    run("s.maxRows = 1; s.maxColumns = 5; s.cell(1, 5).formula = \"=1+1\";");
    run("s.loadText(reader(\"12\\t1.5\\t1.50\\tTRUE\\tplain\"), \"\", \"\", \"\", 0);");
    EXPECT_EQ(run("out.report(s.cell(1, 1).value + 1, s.cell(1, 2).value * 2, s.cell(1, 3).value,"
                  " s.cell(1, 4).value, s.cell(1, 5).value, s.cell(1, 5).formula);"),
              (std::vector<std::string>{"13 3 1.5 true \"plain\" \"\""}));
}

TEST_F(SpreadText, RefusedLoadsChangeNothing) {
    ASSERT_NE(sheet, nullptr);
    run("s.cell(1, 1).value = \"kept\";");
    // No data rows (a title line alone, or nothing) is not reported; the sheet stays.
    EXPECT_TRUE(run("s.loadText(reader(\"only\\ttitles\"), \"\", \"\", \"\", 1);"
                    "s.loadText(reader(\"\"), \"\", \"\", \"\", 0);")
                    .empty());
    EXPECT_EQ(size(), "10x8");
    EXPECT_EQ(run("s.protect = true; s.cell(2, 2).lock = true; s.loadText(reader(\"x\"), \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-3:3 CopyBuffer_Locked"}));
    EXPECT_EQ(size(), "10x8");
    EXPECT_EQ(run("s.loadText(5, \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}));
    EXPECT_EQ(run("out.report(s.cell(1, 1).value);"), (std::vector<std::string>{"\"kept\""}));
}

TEST_F(SpreadText, SaveCoversA1ToTheLastDataAndQuotesWhatNeedsIt) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(run("s.cell(2, 2).style = new SpreadStyleLabel(); s.saveText(new T::Sink(), \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-1:1 General_NoData"}));
    run("s.cell(5, 3).value = 5;");
    EXPECT_EQ(saved("s.saveText(w, \"\", \"\", \"\", 0);"), "\t\t\n\t\t\n\t\t\n\t\t\n\t\t5\n");
    EXPECT_EQ(run("s.saveText(5, \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}));
}

// A save the writer refuses fails with the writer's error and a W line that says why: a file
// opened for reading, or a writer that answers that it wrote nothing.
TEST_F(SpreadText, ARefusedSaveSaysWhy) {
    ASSERT_NE(sheet, nullptr);
    const QString root = context().fileSystemManager().queryPublicRootPath().q_str();
    ASSERT_TRUE(QDir().mkpath(root));
    QFile existing(root + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    LogRecorder log(true, [](LogLevel level, LogType type) { return level == LogLevel::Warning && type == LogType::ClsLib; });
    EXPECT_EQ(run("s.cell(1, 1).value = 5; var f = new FileSystem().open(\"kept.txt\", 1);\n"
                  "s.saveText(f, \"\", \"\", \"\", 0);\n"),
              std::vector<std::string>{"! JEX::Common::Core::File-1:3 General_NotWriteMode"});
    EXPECT_EQ(run("namespace T { class Full { function write(b) { return false; } } }\n"
                  "s.save(new T::Full());\n"),
              std::vector<std::string>{"! JEX::Common::Core::Stream-1:6 General_IOError"});
    const std::vector<QString> said = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("save: the writer refused"));
    ASSERT_EQ(said.size(), 2u);
    EXPECT_TRUE(said[0].endsWith(QStringLiteral("General_NotWriteMode"))) << said[0].toStdString();
    EXPECT_TRUE(said[1].endsWith(QStringLiteral("it could not write them all"))) << said[1].toStdString();
    QFile::remove(existing.fileName());
}

TEST_F(SpreadText, PythonCsvReadsTheSavedCellsBack) {
    ASSERT_NE(sheet, nullptr);
    run("s.maxRows = 3; s.maxColumns = 3;"
        "s.cell(1, 1).value = \"say \\\"hi\\\"\"; s.cell(1, 2).value = \"tab\\there\"; s.cell(1, 3).value = 7;"
        "s.cell(2, 1).value = \"two\\nlines\"; s.cell(2, 2).value = \"\\\"\"; s.cell(3, 3).value = \" x \";");
    QString text;
    sheet->sheet().saveText(
        context(), SpreadRange(1, 1, 3, 3), [&text](const QString& line) { text += line; }, TextDelimiters(), true,
        false, false, false);
    const ProgramRun read = pythonCsvRows(text);
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(read.out.trimmed().toStdString(),
              R"([["say \"hi\"", "tab\there", "7"], ["two\nlines", "\"", ""], ["", "", " x "]])");
}

// The rows of a peer's JSON answer.
std::vector<QStringList> jsonRows(const QString& json) {
    std::vector<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows.push_back(cells);
    }
    return rows;
}

// A field that holds a line end of any kind, the column delimiter or a quote is quoted whatever
// the row delimiter is: Python's csv and LibreOffice read every saved row back as it was (Calc
// keeps each line break in a cell as LF).
TEST_F(SpreadText, EveryFieldReadsBackOnEveryLineEnd) {
    ASSERT_NE(sheet, nullptr);
    const QStringList fields = {QStringLiteral("a\rb"), QStringLiteral("c\nd"), QStringLiteral("e\r\nf"),
                                QStringLiteral("g\th"), QStringLiteral("say \"hi\""), QStringLiteral("plain")};
    SpreadSheet& model = sheet->sheet();
    model.setMaxRows(2);
    model.setMaxColumns(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        model.cell(0, i)->setValue(Primitive::String(string_t(fields[i])));
    model.cell(1, 0)->setValue(Primitive::String(u"x"));
    const QStringList second = {QStringLiteral("x"), QString(), QString(), QString(), QString(), QString()};
    QStringList asCalcKeepsThem = fields;
    asCalcKeepsThem.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
    asCalcKeepsThem.replaceInStrings(QStringLiteral("\r"), QStringLiteral("\n"));

    const QString soffice = sofficeProgram();
    for (const QString& lineEnd : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n")}) {
        SCOPED_TRACE(lineEnd.toUtf8().toHex().toStdString());
        QString text;
        model.saveText(
            context(), SpreadRange(1, 1, 2, fields.size()), [&text](const QString& line) { text += line; },
            TextDelimiters(QString(), QString(), lineEnd), true, false, false, false);
        const ProgramRun read = pythonCsvRows(text);
        ASSERT_EQ(read.code, 0) << read.err.toStdString();
        EXPECT_EQ(jsonRows(read.out), (std::vector<QStringList>{fields, second}));
        if (soffice.isEmpty())
            continue;
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("fields.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // Read as tab-separated text, written back as comma-separated text for Python's csv.
        const ProgramRun converted = convertedToCsv(soffice, folder, file.fileName(), QStringLiteral("44,34,76,1"),
                                                    QStringLiteral("9,34,76,1"));
        ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
        QFile csv(folder.filePath(QStringLiteral("fields.csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        QProcess python;
        const ProgramRun calc = runProgram(
            python, QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import csv, io, json, sys\n"
                                                  "print(json.dumps(list(csv.reader(io.StringIO(sys.argv[1], newline='')))))"),
             QString::fromUtf8(csv.readAll())});
        ASSERT_EQ(calc.code, 0) << calc.err.toStdString();
        EXPECT_EQ(jsonRows(calc.out), (std::vector<QStringList>{asCalcKeepsThem, second}));
    }
}

// Stored numbers are written as the shortest text that reads back as the same double: Python's
// float and the sheet's own loadText get every bit back, and LibreOffice reads the tiny and the
// huge as the numbers they are (it keeps fifteen digits itself and flushes subnormals).
TEST_F(SpreadText, SavedNumbersReadBackAsTheSameDouble) {
    ASSERT_NE(sheet, nullptr);
    const std::vector<double> numbers = {1e-300, 0.1 + 0.2, 1.0 / 3, -1.7976931348623157e308,
                                         6.02214076e23, -2.5e-20, 5e-324};
    SpreadSheet& model = sheet->sheet();
    model.setMaxRows(1);
    model.setMaxColumns(std::int64_t(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i)
        model.cell(0, std::int64_t(i))->setValue(Primitive::Number(numbers[i]));
    QString text;
    model.saveText(
        context(), SpreadRange(1, 1, 1, std::int64_t(numbers.size())), [&text](const QString& line) { text += line; },
        TextDelimiters(), true, false, false, false);
    EXPECT_EQ(text.section(QLatin1Char('\t'), 0, 1).toStdString(), "1e-300\t0.30000000000000004");

    const QString hex = QString::fromStdString(hexDoubles(numbers));
    QProcess python;
    const ProgramRun read = runProgram(
        python, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                              "got = [float(x) for x in sys.argv[1].rstrip('\\n').split('\\t')]\n"
                                              "want = [float.fromhex(x) for x in sys.argv[2].split()]\n"
                                              "print([repr(a) == repr(b) for a, b in zip(got, want)])"),
         text, hex});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(read.out.trimmed().toStdString(), "[True, True, True, True, True, True, True]");

    SpreadSheet back = sized(1, 1);
    ASSERT_TRUE(back.loadText(SpreadRange(), string_t(text), TextDelimiters(), false, false, false, true, false,
                              UNDOPUSH_CLEAR, 8)
                    .loaded);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const Primitive& value = back.cellRef(0, std::int64_t(i))->value();
        EXPECT_TRUE(value.isNumber() && hexDoubles({value.getNumber()}) == hexDoubles({numbers[i]}))
            << numbers[i] << " read back as " << value.toQString().toStdString();
    }

    const QString soffice = sofficeProgram();
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed: the text is not opened in Calc";
    // Without the subnormal, which Calc reads as 0.
    QString shown;
    model.saveText(
        context(), SpreadRange(1, 1, 1, std::int64_t(numbers.size()) - 1),
        [&shown](const QString& line) { shown += line; }, TextDelimiters(), true, false, false, false);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("numbers.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shown.toUtf8());
    file.close();
    // Read as tab-separated text, written back as comma-separated stored values.
    const ProgramRun converted = convertedToCsv(soffice, folder, file.fileName(),
                                                QStringLiteral("44,34,76,1,,0,false,true,false"),
                                                QStringLiteral("9,34,76,1"));
    ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
    QFile csv(folder.filePath(QStringLiteral("numbers.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).trimmed().toStdString(),
              "1E-300,0.3,0.333333333333333,-1.7976931348623157E+308,6.02214076E+023,-2.5E-020");
}

TEST_F(SpreadText, SavedTitlesAndCheckBoxes) {
    ASSERT_NE(sheet, nullptr);
    run("s.maxRows = 2; s.maxColumns = 3;"
        "var box = new SpreadStyleCheckBox(); var three = new SpreadStyleCheckBox(); three.threeState = true;"
        "s.cell(1, 1).style = box; s.cell(1, 2).style = three; s.cell(1, 3).style = three;"
        "s.cell(1, 1).value = 0; s.cell(1, 2).value = 2; s.cell(1, 3).value = 1; s.cell(2, 1).value = 1.5;");
    sheet->sheet().editColumn(1)->setTitle(string_t(u"Named"));
    EXPECT_EQ(saved("s.saveText(w, \"\", \";\", \"\", 24);"), ";A;Named;C\n1;;2;1\n2;1.5;;\n");
    EXPECT_EQ(saved("s.saveText(w, \"\", \"\", \"\\r\\n\", 32);"), "0\t2\t1\r\n1.5\t\t\r\n");
}

TEST_F(SpreadText, ARangeLoadsIntoItselfAndWritesItself) {
    ASSERT_NE(sheet, nullptr);
    // Without extending, a 2 x 2 range takes two data rows and two columns of the text.
    run("s.range(\"B2:C3\").loadText(reader(\"h1\\th2\\th3\\n1\\t2\\t3\\n4\\t5\\t6\\n7\\t8\\t9\"), \"\", \"\", \"\", 1);");
    const auto at = [this](std::int64_t r, std::int64_t c) {
        return sheet->sheet().cellRef(r - 1, c - 1)->value().toQString().toStdString();
    };
    EXPECT_EQ((std::vector<std::string>{at(2, 2), at(2, 3), at(3, 2), at(3, 3), at(4, 2), at(2, 4)}),
              (std::vector<std::string>{"1", "2", "4", "5", "", ""}));
    EXPECT_EQ(sheet->sheet().column(1)->title().q_str().toStdString(), "h1");
    EXPECT_EQ(saved("s.range(\"B2:C3\").saveText(w, \"'\", \",\", \"|\", 0);"), "1,2|4,5|");
    EXPECT_EQ(saved("s.range(\"B2:B3\").saveText(w, \"\", \"\", \"\", 16);"), "2\t1\n3\t4\n");
    sheet->sheet().merge(SpreadRange(3, 3, 4, 4));
    EXPECT_EQ(run("s.range(\"A1:C3\").loadText(reader(\"x\"), \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::UI::Spread-3:2 CopyBuffer_CrossingToMergedCells"}));
    EXPECT_EQ(run("s.range(\"A1\").saveText(null, \"\", \"\", \"\", 0);"),
              (std::vector<std::string>{"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}));
}

// The pre-check answers what the load would do, without doing it.
TEST_F(SpreadText, ThePreCheckAnswersAsTheLoadWould) {
    ASSERT_NE(sheet, nullptr);
    SpreadSheet& model = sheet->sheet();
    ASSERT_TRUE(model.merge(SpreadRange(5, 5, 6, 6)));
    struct Case {
        SpreadRange range;
        const char16_t* text;
        bool extend;
        std::int64_t error;
        SpreadRange target;
    };
    const Case cases[] = {
        {SpreadRange(1, 1, 1, 1), u"a\tb\nc", true, 0, SpreadRange(1, 1, 2, 2)},
        {SpreadRange(1, 1, 1, 1), u"a\tb\nc", false, 0, SpreadRange(1, 1, 1, 1)},
        {SpreadRange(9, 7, 9, 7), u"a\tb\tc\nd\ne", true, 0, SpreadRange(9, 7, 10, 8)},
        {SpreadRange(4, 4, 4, 4), u"a\tb\nc", true, constants::OPERATIONERROR_CROSSINGMERGEDCELL, SpreadRange()},
        {SpreadRange(), u"a\tb\nc", true, 0, SpreadRange(1, 1, 2, 2)},
        {SpreadRange(1, 1, 2, 2), u"", true, constants::OPERATIONERROR_INPUTINVALID, SpreadRange()},
        // Without extending, a whole-sheet load keeps the sheet's size rather than emptying it.
        {SpreadRange(), u"a\tb\nc", false, 0, SpreadRange(1, 1, 10, 8)},
    };
    for (const Case& c : cases) {
        const SpreadSheet::LoadResult result =
            model.preCheckloadText(c.range, string_t(c.text), TextDelimiters(), false, false, c.extend, false);
        EXPECT_EQ(result.error, c.error) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(result.loaded, c.error == 0);
        if (c.error == 0) {
            EXPECT_TRUE(result.range == c.target) << result.range.text().q_str().toStdString();
        }
    }
    // A title line leaves no data: a text of one line with column titles is invalid input,
    // while two lines load one row.
    for (const bool titles : {false, true}) {
        const SpreadSheet::LoadResult one = model.preCheckloadText(
            SpreadRange(), string_t(u"a\tb"), TextDelimiters(), titles, false, true, false);
        EXPECT_EQ(one.error, titles ? std::int64_t(constants::OPERATIONERROR_INPUTINVALID) : 0) << titles;
        EXPECT_EQ(one.loaded, !titles);
    }
    const SpreadSheet::LoadResult two = model.preCheckloadText(
        SpreadRange(), string_t(u"a\tb\nc\td"), TextDelimiters(), true, false, true, false);
    EXPECT_TRUE(two.loaded);
    EXPECT_EQ(two.range.row2(), 1);
    // A text wider than the worksheet fills it to its last column and no further.
    const SpreadSheet::LoadResult wide = model.preCheckloadText(
        SpreadRange(), string_t(QString(20000, QLatin1Char('\t'))), TextDelimiters(), false, false, true, false);
    EXPECT_TRUE(wide.loaded);
    EXPECT_EQ(wide.range.column2(), SpreadSheet::MAX_COLUMNS);
    EXPECT_EQ(wide.sourceRange.column2(), 19999);
    EXPECT_EQ(size(), "10x8");
    EXPECT_TRUE(model.cellRef(0, 0)->value().isNull() || model.cellRef(0, 0)->value().isVoid());
}

// The API version of the caller types the loaded texts: up to 1 only numbers written the
// canonical way become numbers; later the cell's type reads them, decimals as fixed point.
TEST(SpreadSheetText, TheCallersApiVersionTypesTheValues) {
    struct Case {
        std::int64_t api;
        const char* types; // one letter per cell: i integer, n number, f fixed, s string, b boolean
    };
    for (const Case c : {Case{1, "insss"}, Case{2, "iffib"}}) {
        SpreadSheet sheet = sized(1, 5);
        const SpreadSheet::LoadResult result =
            sheet.loadText(SpreadRange(1, 1, 1, 5), string_t(u"12\t1.5\t1.50\t012\tTRUE"), TextDelimiters(), false,
                           false, true, false, false, UNDOPUSH_CLEAR, c.api);
        ASSERT_TRUE(result.loaded);
        std::string types;
        for (std::int64_t k = 0; k < 5; ++k) {
            const Primitive& v = sheet.cellRef(0, k)->value();
            types += v.type() == Primitive::Type::Integer  ? 'i'
                     : v.type() == Primitive::Type::Number ? 'n'
                     : v.type() == Primitive::Type::Fixed  ? 'f'
                     : v.type() == Primitive::Type::Boolean ? 'b'
                                                            : 's';
        }
        EXPECT_EQ(types, c.types) << "API " << c.api;
    }
}

} // namespace
} // namespace jex::test
