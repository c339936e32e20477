// The CSV document: editing cells, rows, columns and names, the table interface, cloning, the
// text form against Python's csv module, reading from and writing to script objects, and the key
// queries that select, change, sort, split and join rows.

#include <jex_core/objects/csv_document_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"
#include "support/process.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/types/exception.h>
#include <jex/types/strings.h>

#include <QProcess>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::CsvDocumentObject;

class CsvScript : public CoreScript {
protected:
    CsvScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}
};

class CsvCases : public CsvScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CsvCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// The cells of a String array joined by "|".
#define JOINED                                                                                      \
    "function joined(a) { var t = \"\"; for (var k = 0; k < a.length; k++) { if (k > 0) t = t + \"|\";" \
    " t = t + a[k]; } return t; }\n"

const char* const kFourColumns =
    JOINED "var c = new CsvDocument(); c.parse(\"a,b,c,d\\ne,f,g,h\\n\"); c.setColumnName(0, \"A\"); "
    "c.setColumnName(1, \"B\");\n";

const ScriptCase kEditing[] = {
    {"ANewDocumentIsEmpty", "var c = new CsvDocument(); out.report(c.columns, c.rows, c.getCell(0, 0), c.toString());",
     {"0 0 \"\" \"\""}},
    {"InsertingMakesEmptyCells",
     "var c = new CsvDocument(); c.insertColumn(); c.insertColumn(); c.insertRow(); c.setCell(0, 1, \"x\");\n"
     "c.insertRow(0); out.report(c.columns, c.rows, c.toString());",
     {"2 2 \",\n,x\n\""}},
    {"AColumnInsertedInsideTheNamesShiftsThem",
     std::string(kFourColumns) + "c.insertColumn(1); out.report(c.getColumnName(0), c.getColumnName(1), "
                                 "c.getColumnName(2), c.getCell(0, 2));",
     {"\"A\" \"\" \"B\" \"b\""}},
    {"ABadRowInSetCellIsAColumnError", std::string(kFourColumns) + "c.setCell(5, 0, \"x\");",
     {"! JEX::Common::Core::CSVDocument-2:2 Access_InvalidColumnPosition"}},
    {"SetCellsSkipsNull",
     std::string(kFourColumns) + "c.setCells(0, 1, \"x\", null, \"z\"); out.report(joined(c.getCells(0)));",
     {"\"a|x|c|z\""}},
    {"SetCellsPastTheEndChangesNothing",
     std::string(kFourColumns) + "try { c.setCells(0, 3, \"x\", \"y\"); } catch (e) { out.report(e.message); }\n"
                                 "out.report(joined(c.getCells(0)));",
     {"\"Access_InvalidColumnPosition\"", "\"a|b|c|d\""}},
    {"GetCellsClampsItsRange",
     std::string(kFourColumns) + "out.report(joined(c.getCells(0, 1)), c.getCells(0, 2, 2).length, "
                                 "joined(c.getCells(0, -5, 99)));",
     {"\"b|c|d\" 0 \"a|b|c|d\""}},
    {"NamesMatchIgnoringCase",
     std::string(kFourColumns) + "c.setCellByName(1, \"a\", \"q\"); out.report(c.getCellByName(1, \"A\"));",
     {"\"q\""}},
    {"AnUnknownNameIsAColumnError", std::string(kFourColumns) + "c.getCellByName(0, \"Z\");",
     {"! JEX::Common::Core::CSVDocument-2:2 Access_InvalidColumnPosition"}},
    {"DeletingColumnMinusOneFailsWithRows", std::string(kFourColumns) + "c.deleteColumn(-1);",
     {"! JEX::Common::Core::CSVDocument-2:4 Access_ColumnDeletionFailed"}},
    {"DeletingAColumnWithoutRowsLowersTheCount",
     "var c = new CsvDocument(); c.insertColumn(); c.insertColumn(); c.deleteColumn(-1); out.report(c.columns);",
     {"1"}},
    {"DeletingRowMinusOneFails", std::string(kFourColumns) + "c.deleteRow(-1);",
     {"! JEX::Common::Core::CSVDocument-2:6 Access_RowDeletionFailed"}},
    {"TruncateKeepsTheFirstRows",
     "var c = new CsvDocument(); c.parse(\"1\\n2\\n3\\n4\\n5\\n\"); c.truncate(2); out.report(c.toString());\n"
     "c.truncate(); out.report(c.rows, c.columns); c.truncate(0);",
     {"\"1\n2\n\"", "0 1", "! JEX::Common::Core::CSVDocument-2:1 Access_InvalidRowPosition"}},
    {"ClearKeepsTheSeparator",
     "var c = new CsvDocument(\";\"); c.parse(\"a;b\"); c.clear(); c.parse(\"x;y\"); out.report(c.toString());",
     {"\"x;y\n\""}},
    {"CrCannotSeparate", "new CsvDocument(\"\\r\");", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"AHeaderLineListsTheNamesUnquoted",
     "var c = new CsvDocument(); c.parse(\"1,2,3\"); c.setColumnName(1, \"x,y\"); out.report(c.toString(true));",
     {"\",x,y,\n1,2,3\n\""}},
    {"ShiftingInADocumentCopiesItsTableButNotItsSeparator",
     "var a = new CsvDocument(); a.parse(\"1,2\\n3,4\"); a.setColumnName(1, \"N\"); var b = new CsvDocument(\";\");\n"
     "out.report(b << a == b); a.setCell(0, 0, \"x\"); out.report(b.columns, b.getColumnName(1), b.toString());",
     {"true", "2 \"N\" \"1;2\n3;4\n\""}},
    {"ShiftingOutFillsTheOtherDocument",
     "var a = new CsvDocument(); a.parse(\"1,2\"); var b = new CsvDocument(); b.parse(\"z\"); a >> b; a >> a;\n"
     "out.report(b.toString(), a.rows);",
     {"\"1,2\n\" 1"}},
    {"AnArrayOfNumbersIsOneColumn",
     "Object h { Number n[3]; } h.n[0] = 1; h.n[1] = 2.5; h.n[2] = 3;\n"
     "var c = new CsvDocument(); c.parse(\"a,b\"); c << h.n; out.report(c.columns, c.toString());",
     {"1 \"1\n2.5\n3\n\""}},
    {"AnArrayOfObjectsHasAColumnPerChild",
     "Object h { Object r[2] { Number x; Number y; } } h.r[0].x = 1; h.r[0].y = 2; h.r[1].x = 3;\n"
     "var c = new CsvDocument(); c << h.r; out.report(c.columns, c.toString());",
     {"2 \"1,2\n3,0\n\""}},
};
INSTANTIATE_TEST_SUITE_P(Editing, CsvCases, ::testing::ValuesIn(kEditing),
                         [](const auto& info) { return std::string(info.param.what); });

class CsvTextCases : public CsvScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CsvTextCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// The rows of a parsed text, cells joined by "|", rows by "/".
std::string rowsOf(const std::string& literal, const std::string& separator = ",") {
    return std::string(JOINED) + "var c = new CsvDocument(\"" + separator + "\"); c.parse(\"" + literal +
           "\"); var r = []; for (var i = 0; i < c.rows; i++) r.push(joined(c.getCells(i)));\n"
           "out.report(c.columns, r.join(\"/\"));";
}

const ScriptCase kText[] = {
    {"TwoLines", rowsOf("a,b\\nc,d\\n"), {"2 \"a|b/c|d\""}},
    {"AnEmptyLineIsARowOfEmptyCells", rowsOf("a,b\\n\\nc,d"), {"2 \"a|b/|/c|d\""}},
    {"EveryLineEnd", rowsOf("a\\r\\nb\\nc\\rd\\n\\re"), {"1 \"a/b/c/d//e\""}},
    {"QuotedCells", rowsOf("\\\"x\\\"\\\"y\\\",\\\"1,\\n2\\\"\\n"), {"2 \"x\"y|1,\n2\""}},
    {"QuotesInsideAnUnquotedCell", rowsOf("a\\\"b,c\\\"\\\"d"), {"2 \"a\"b|c\"d\""}},
    {"ASpaceBeforeTheQuoteKeepsIt", rowsOf("x, \\\"y\\\""), {"2 \"x| \"y\"\""}},
    {"SpacesAfterTheClosingQuoteGo", rowsOf("\\\"a\\\"  ,b"), {"2 \"a|b\""}},
    {"TextAfterTheClosingQuote", rowsOf("p,\\\"a\\\"x,b\\nq"),
     {"! JEX::Common::Core::CSVDocument-1:1 Syntax_ParsingError(1, 2)"}},
    {"LeadingTabsGo", rowsOf("\\ta,\\tb"), {"2 \"a|\tb\""}},
    {"AnOpenQuoteRunsToTheEnd", rowsOf("a,\\\"b\\nc"), {"2 \"a|b\nc\""}},
    {"ShortRowsAreFilledUp", rowsOf("a,b\\nc"), {"2 \"a|b/c|\""}},
    {"AWiderRowIsRefused", rowsOf("a,b\\nc,d,e"), {"! JEX::Common::Core::CSVDocument-2:7 Access_ColumnCountMismatch(2)"}},
    {"EmptyText", rowsOf(""), {"0 \"\""}},
    {"OtherSeparators", rowsOf("a;b,c\\n", ";"), {"2 \"a|b,c\""}},
};
INSTANTIATE_TEST_SUITE_P(Text, CsvTextCases, ::testing::ValuesIn(kText),
                         [](const auto& info) { return std::string(info.param.what); });

// The rows of a document, cells joined by "|", rows by "/".
#define ALL                                                                                        \
    JOINED "function all(c) { var r = []; for (var i = 0; i < c.rows; i++) r.push(joined(c.getCells(i)));" \
           " return r.join(\"/\"); }\n"

// Four rows; column 1 is named Price, and its cells order differently as texts and as numbers.
#define PRICES                                                                                     \
    ALL "var c = new CsvDocument(); c.parse(\"a,10,x\\nb,9,y\\nc,100,x\\n=c,9,z\\n\"); "              \
        "c.setColumnName(1, \"Price\");\n"

// The first cells of the rows after sorting the text by the keys.
std::string sorted(const char* text, const char* keys) {
    return std::string("var s = new CsvDocument(); s.parse(\"") + text + "\"); s.sort(" + keys +
           "); var r = []; for (var i = 0; i < s.rows; i++) r.push(s.getCell(i, 0)); out.report(r.join(\"/\"));";
}

const ScriptCase kKeys[] = {
    {"EqualAndBareKeysMatchTheSameRows",
     PRICES "out.report(c.find(0, \"0==c\"), c.find(0, \"0c\"), c.find(0, \"0=c\"), c.find(0, \"2!=x\"));",
     {"2 2 3 1"}},
    {"NumericKeysCompareNumbersTextKeysCharacters",
     PRICES "out.report(c.find(0, \"1n>9\"), c.find(0, \"1>9\"), c.find(1, \"1N>=100\"), c.find(0, \"1<2\"));",
     {"0 -1 2 0"}},
    {"NamedColumnsIgnoreCase",
     PRICES "out.report(c.find(0, \"[price]n>=100\"), c.find(1, \"[Price]==9\"), c.find(2, \"[PRICE]==9\"));",
     {"2 1 3"}},
    {"AKeyComparesWithAnotherCell",
     "var c = new CsvDocument(); c.parse(\"3,1,\\n1,3,x\\n\");\n"
     "out.report(c.find(0, \"0<[1]\"), c.find(0, \"0n>[1]\"), c.find(0, \"0<[7]\"), c.find(0, \"2!=\"));",
     {"1 0 -1 1"}},
    {"AMissingCellFailsEveryRow", PRICES "out.report(c.find(0, \"5==x\"), c.find(0, \"5!=x\"));", {"-1 -1"}},
    {"AnUnknownNameIsLeftOut",
     PRICES "out.report(c.find(0, \"[nope]==zz\"), c.find(1, \"[nope]==zz\", \"2==x\"), c.find(0, \"[price==9\"));",
     {"0 2 0"}},
    {"EveryKeyMustHold", PRICES "out.report(c.find(0, \"2==x\", \"1n<50\"), c.find(1, \"2==x\", \"1n<50\"));",
     {"0 -1"}},
    {"StartRows",
     PRICES "out.report(c.find(7, \"2==x\"), c.find(-3, \"2==x\"), c.find(1, \"2==x\"), c.find(4, \"[nope]\"));",
     {"-1 0 2 -1"}},
    {"NoColumnsFindNothing", "out.report(new CsvDocument().find(0, \"0==\"));", {"-1"}},
    {"ReplaceCopiesACellIntoEveryPassingRow", PRICES "out.report(c.replace(0, 2, \"[0]\", \"1n==9\"), all(c));",
     {"2 \"a|10|x/b|9|b/c|100|x/=c|9|=c\""}},
    {"ReplaceWritesEscapedText",
     PRICES "out.report(c.replace(0, 0, \"\\\\[0]\", \"2==x\"), c.replace(2, 1, \"q\\\\\"), all(c));",
     {"2 2 \"[0]|10|x/b|9|y/[0]|q\\|x/=c|q\\|z\""}},
    {"BadReplacementsChangeNothing",
     PRICES "var bad = [[0, \"[x]\"], [0, \"[0]1\"], [0, \"[3]\"], [0, \"[0\"], [3, \"v\"], [-1, \"v\"]];\n"
            "for (var i = 0; i < bad.length; i++) { try { c.replace(0, bad[i][0], bad[i][1]); }\n"
            "  catch (e) { out.report(e.message); } }\n"
            "out.report(all(c));",
     {"\"Access_InvalidColumnPosition\"", "\"Access_InvalidColumnPosition\"", "\"Access_InvalidColumnPosition\"",
      "\"Access_InvalidColumnPosition\"", "\"Access_InvalidColumnPosition\"", "\"Access_InvalidColumnPosition\"",
      "\"a|10|x/b|9|y/c|100|x/=c|9|z\""}},
    {"SortNumeric", sorted("a,10\\nb,9\\nc,10\\nd,100", "\"1n\""), {"\"b/a/c/d\""}},
    {"SortText", sorted("a,10\\nb,9\\nc,10\\nd,100", "\"1\""), {"\"a/c/d/b\""}},
    {"SortDescendingKeepsEqualRowsInOrder", sorted("a,10\\nb,9\\nc,10\\nd,100", "\"1ND\""), {"\"d/a/c/b\""}},
    {"SortByTwoKeys", sorted("a,10\\nb,9\\nc,10\\nd,100", "\"1n\", \"0d\""), {"\"b/c/a/d\""}},
    {"SortLettersInTheirOrderOnly", sorted("a,1,9\\nb,2,10\\nc,3,8", "\"2dn\""), {"\"a/c/b\""}},
    {"SortWithoutKeysKeepsTheOrder", sorted("b\\na\\nc", ""), {"\"b/a/c\""}},
    {"SortEmptyAndMissingCellsAsZero", sorted("x,\\ny,-1\\nz,1e999\\nw", "\"1n\""), {"\"y/x/w/z\""}},
    {"SortNaNLastBothWays", sorted("z,1e999\\ny,-1\\nx,5", "\"1nd\""), {"\"z/x/y\""}},
    {"SpliceMovesTheRowsFromTheStartRow",
     "var d = new CsvDocument(\";\"); d.parse(\"1;a\\n2;b\\n3;c\\n4;d\\n5;e\"); var s = d.splice(2);\n"
     "out.report(d.rows, s.rows, s.columns, s.toString(), d.toString());",
     {"2 3 2 \"3,c\n4,d\n5,e\n\" \"1;a\n2;b\n\""}},
    {"SpliceMovesOnlyPassingRows", PRICES "var s = c.splice(1, \"2!=x\"); out.report(all(c), all(s), s.getColumnName(1));",
     {"\"a|10|x/c|100|x\" \"b|9|y/=c|9|z\" \"\""}},
    {"MergeAppendsTheOtherDocumentFirst",
     ALL "var a = new CsvDocument(\";\"); a.parse(\"1;2\\n3;4\"); var b = new CsvDocument(); b.parse(\"x,y,z\");\n"
         "var m = a.merge(b); out.report(m.columns, all(m), m.toString(), a.columns, all(a), all(b));",
     {"3 \"x|y|z/1|2|/3|4|\" \"x,y,z\n1,2,\n3,4,\n\" 2 \"1|2/3|4\" \"x|y|z\""}},
    {"MergeNeedsACsvDocument", "new CsvDocument().merge(new ByteArray());", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"ParseKeepsThePassingRowsByThePresentNames",
     PRICES "c.setColumnName(0, \"Name\"); c.parse(\"x,1\\ny,2\\nx,3\", \"[name]==x\");\n"
            "out.report(all(c), c.columns, c.getColumnName(0));",
     {"\"x|1/x|3\" 2 \"\""}},
    {"TheFirstRowSetsTheWidthEvenWhenFiltered", "var c = new CsvDocument(); c.parse(\"a\\nb,c\", \"0==b\");",
     {"! JEX::Common::Core::CSVDocument-2:7 Access_ColumnCountMismatch(1)"}},
    {"ToStringWritesThePassingRows",
     PRICES "out.report(c.toString(true, \"1n<50\", \"2!=z\"), c.toString(false, \"0==q\"));",
     {"\",Price,\na,10,x\nb,9,y\n\" \"\""}},
};
INSTANTIATE_TEST_SUITE_P(Keys, CsvCases, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CsvScript, NumericSortAgreesWithPythonsSorted) {
    const QByteArray text("k,7\nb,-2.5\nq,10\na,7\nz,0010\nm,1e3\nc,-11\nd,9.75\n");
    run("var c = new CsvDocument(); c.parse(new String(" + byteArrayOf(text) +
        ")); c.sort(\"1n\", \"0d\"); out.report(new ByteArray(c.toString()));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const QByteArray expected = pythonBytes(
        "''.join(','.join(r) + '\\n' for r in sorted(sorted(__import__('csv').reader(__import__('io').StringIO("
        "d.decode())), key=lambda r: r[0], reverse=True), key=lambda r: float(r[1]))).encode()",
        text);
    EXPECT_EQ(*values[0][0].toBinary(), expected);
}

// Many rows with many equal keys, numbers that are no numbers (read as 0) and empty cells,
// sorted by one and by two keys both ways: the order of Python's stable sorted() with the
// same keys (the second key sorted first).
TEST_F(CsvScript, ManyRowsSortAsPythonsStableSorted) {
    std::mt19937 random(11);
    // Texts of more units than a sort packs into its first words, sharing those.
    const char* const words[] = {"pear", "apple", "fig", "", "kiwi", "Fig", "a prefix of many units b",
                                 "a prefix of many units", "a prefix of many units a", "\xC3\xA9" "clair"};
    QByteArray text;
    for (int i = 0; i < 3000; ++i) {
        const int pick = static_cast<int>(random() % 40);
        const QByteArray number = pick < 3 ? QByteArray("n/a") : pick < 5 ? QByteArray() : QByteArray::number((pick % 17) * 0.5 - 3);
        text += QByteArray::number(i) + "," + number + "," + words[random() % std::size(words)] + "\n";
    }
    struct Keys {
        const char* script;
        const char* python; // sorted() calls over r, the rows, innermost first
    };
    const Keys cases[] = {
        {"\"1n\"", "r = sorted(r, key=num)"},
        {"\"1nd\"", "r = sorted(r, key=num, reverse=True)"},
        {"\"2\", \"1n\"", "r = sorted(r, key=num); r = sorted(r, key=lambda x: x[2])"},
        {"\"2d\", \"1nd\"", "r = sorted(r, key=num, reverse=True); r = sorted(r, key=lambda x: x[2], reverse=True)"},
        {"\"2\"", "r = sorted(r, key=lambda x: x[2])"},
        {"\"2d\"", "r = sorted(r, key=lambda x: x[2], reverse=True)"},
    };
    for (const Keys& k : cases) {
        SCOPED_TRACE(k.script);
        values.clear();
        run("var c = new CsvDocument(); c.parse(new String(" + byteArrayOf(text) + ")); c.sort(" + k.script +
            "); var ids = \"\"; for (var i = 0; i < c.rows; i++) ids = ids + c.getCell(i, 0) + \" \";\n"
            "out.report(new ByteArray(ids));");
        ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
        QProcess process;
        const ProgramRun python = runProgram(
            process, QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys\n"
                            "def num(x):\n"
                            "    try: return float(x[1])\n"
                            "    except ValueError: return 0.0\n"
                            "r = [l.split(',') for l in sys.argv[1].splitlines()]\n") +
                 QString::fromUtf8(k.python) + QStringLiteral("\nprint(' '.join(x[0] for x in r) + ' ', end='')\n"),
             QString::fromUtf8(text)});
        ASSERT_EQ(python.code, 0) << python.err.toStdString();
        EXPECT_EQ(values[0][0].toBinary()->toStdString(), python.out.toStdString());
    }
}

// Cells that need every rule of the writer: separators, quotes, line ends, blanks.
const char* const kAwkward =
    "var c = new CsvDocument(SEP); c.insertColumn(); c.insertColumn(); c.insertColumn();\n"
    "var cells = [\"plain\", \"has,comma\", \"has;semi\", \"say \\\"hi\\\"\", \"two\\nlines\", \"cr\\rend\", \" lead\", "
    "\"\", \"x\"];\n"
    "for (var i = 0; i < 3; i++) { c.insertRow(); for (var j = 0; j < 3; j++) c.setCell(i, j, cells[i * 3 + j]); }\n";

std::string awkward(const char* separator) {
    std::string source = kAwkward;
    source.replace(source.find("SEP"), 3, std::string("\"") + separator + "\"");
    return source;
}

TEST_F(CsvScript, PythonsReaderReadsOurCommaText) {
    run(awkward(",") + "out.report(new ByteArray(c.toString()));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const QByteArray seen = pythonBytes(
        "'\\x1e'.join('\\x1f'.join(r) for r in __import__('csv').reader(__import__('io').StringIO(d.decode(), "
        "newline=''))).encode()",
        *values[0][0].toBinary());
    EXPECT_EQ(seen, QByteArray("plain\x1fhas,comma\x1fhas;semi\x1esay \"hi\"\x1ftwo\nlines\x1f"
                               "cr\rend\x1e lead\x1f\x1fx"));
}

TEST_F(CsvScript, AnyOtherSeparatorQuotesTheCellsThatNeedIt) {
    // Written unquoted, "has;semi" would read back as two cells.
    run(awkward(";") + "var t = c.toString(); var back = new CsvDocument(\";\"); back.parse(t);\n"
                       "out.report(back.columns, back.getCell(0, 2), back.getCell(1, 0), back.getCell(1, 2));\n"
                       "out.report(new ByteArray(t));");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "3 \"has;semi\" \"say \"hi\"\" \"cr\rend\"");
    const QByteArray seen = pythonBytes(
        "'\\x1e'.join('\\x1f'.join(r) for r in __import__('csv').reader(__import__('io').StringIO(d.decode(), "
        "newline=''), delimiter=';')).encode()",
        *values[1][0].toBinary());
    EXPECT_EQ(seen, QByteArray("plain\x1fhas,comma\x1fhas;semi\x1esay \"hi\"\x1ftwo\nlines\x1f"
                               "cr\rend\x1e lead\x1f\x1fx"));
}

TEST_F(CsvScript, WeReadPythonsWriterOutput) {
    const QByteArray written = pythonBytes(
        "(lambda s, w: ([w.writerow(r) for r in [['a', 'b,c', 'd\"e'], ['1\\r\\n2', '', ' x ']]], "
        "s.getvalue().encode())[1])(*(lambda s: (s, __import__('csv').writer(s)))(__import__('io').StringIO()))");
    ASSERT_TRUE(written.contains("\r\n"));
    run(JOINED "var c = new CsvDocument(); c.parse(new String(" + byteArrayOf(written) +
        ")); var r = []; for (var i = 0; i < c.rows; i++) r.push(joined(c.getCells(i)));\n"
        "out.report(c.columns, c.rows, r.join(\"/\"));");
    EXPECT_EQ(lines, (std::vector<std::string>{"3 2 \"a|b,c|d\"e/1\r\n2|| x \""}));
}

const char* const kSink = "namespace T { class Sink {\n"
                          "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
                          "  property text { get { return mText; } set(v) { mText = v; } var mText = \"\"; }\n"
                          "  function write(b) { calls = calls + 1; text = text + new String(b); }\n"
                          "} }\n"
                          "function rows(n) { var c = new CsvDocument(); c.insertColumn(); c.insertColumn();\n"
                          "  for (var i = 0; i < n; i++) { c.insertRow(); c.setCell(i, 0, str(i)); }\n"
                          "  return c; }\n";

TEST_F(CsvScript, SaveWritesChunksOfATenthOfTheRows) {
    EXPECT_EQ(run(std::string(kSink) +
                  "var counts = []; var sizes = [0, 5, 30, 5000];\n"
                  "for (var i = 0; i < 4; i++) { var s = new T::Sink(); rows(sizes[i]).save(s); counts.push(s.calls); }\n"
                  "var s = new T::Sink(); rows(3).save(s); out.report(counts.join(\",\"), s.text);"),
              (std::vector<std::string>{"\"0,5,8,50\" \"0,\n1,\n2,\n\""}));
}

TEST_F(CsvScript, LoadReadsAReadersUtf8) {
    EXPECT_EQ(run("var c = new CsvDocument(); c.load(new ByteStream(new ByteArray(\"\\u00e9,b\\n\"))); "
                  "out.report(c.getCell(0, 0), c.columns);\n"
                  "c.load(new ByteStream(new ByteArray())); out.report(c.columns, c.rows); c.load(5);"),
              (std::vector<std::string>{"\"\xC3\xA9\" 2", "0 0",
                                        "! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}));
}

// A reader's bytes that are no UTF-8 read as U+FFFD, as the document's decoding is defined, and
// one W line names the first (Python's csv, reading the file as UTF-8, refuses it).
TEST_F(CsvScript, LoadSaysWhereItsBytesAreNoUtf8) {
    LogRecorder log;
    EXPECT_EQ(run("var c = new CsvDocument(); c.load(new ByteStream(" + byteArrayOf(QByteArray("a,b\ncaf\xE9,\xFF\n")) +
                  ")); out.report(c.getCell(1, 0), c.getCell(1, 1), c.rows);"),
              (std::vector<std::string>{"\"caf\xEF\xBF\xBD\" \"\xEF\xBF\xBD\" 2"}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("CsvDocument")),
              (std::vector<QString>{QStringLiteral("CsvDocument.load: the bytes are not UTF-8 from the byte 0xE9 at offset 7 "
                                                   "(line 2, column 4) on: each byte that is no part of a character "
                                                   "reads as U+FFFD")}));
}

// A key naming no column is left out, as the key language has it, so a query holds for rows
// the key would have refused: the W line says so.
TEST_F(CsvScript, AKeyOfANameNoColumnBearsIsLeftOutAndSaidSo) {
    LogRecorder log;
    EXPECT_EQ(run("var c = new CsvDocument(); c.parse(\"a,b\\nc,d\\ne,f\\n\"); c.setColumnName(1, \"second\");\n"
                  "out.report(c.find(0, \"[Second]==f\"), c.find(1, \"[nope]==zz\"), c.find(0, \"1==d\", \"[nope]==zz\"));"),
              (std::vector<std::string>{"2 1 1"}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("CsvDocument")),
              std::vector<QString>(2, QStringLiteral("CsvDocument: no column is named \"nope\": the key \"[nope]==zz\" is "
                                                     "left out, and the query holds without it")));
}

// A sort key without a column index sorts by column 0, as its index reads, and says so once
// for each such key; a key with an index says nothing.
TEST_F(CsvScript, ASortKeyThatNamesNoColumnIndexIsSaid) {
    LogRecorder log;
    EXPECT_EQ(run(sorted("b,1\\na,3\\nc,2", "\"[second]\"") + sorted("b,1\\na,3\\nc,2", "\"1n\", \"d\"")),
              (std::vector<std::string>{"\"a/b/c\"", "\"b/c/a\""}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("CsvDocument")),
              (std::vector<QString>{
                  QStringLiteral("CsvDocument.sort: the key \"[second]\" names no column index; it sorts by column 0"),
                  QStringLiteral("CsvDocument.sort: the key \"d\" names no column index; it sorts by column 0")}));
}

TEST_F(CsvScript, SaveNeedsAWriter) {
    EXPECT_EQ(run("new CsvDocument().save(new CsvDocument());"),
              (std::vector<std::string>{"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}));
}

TEST_F(CsvScript, LoadAndSaveTakeKeys) {
    EXPECT_EQ(run(std::string(kSink) +
                  "var c = new CsvDocument(); c.load(new ByteStream(new ByteArray(\"a,1\\nb,2\\nc,3\\n\")), \"1n>=2\");\n"
                  "var s = new T::Sink(); c.save(s, \"0!=b\"); var e = new T::Sink(); c.save(e, \"0==q\");\n"
                  "out.report(c.rows, s.calls, s.text, e.calls);"),
              (std::vector<std::string>{"2 1 \"c,3\n\" 0"}));
}

TEST_F(CsvScript, OtherTablesReadItThroughTheTableInterface) {
    run("var c = new CsvDocument(); c.parse(\"a,b\\nc,d\"); c.setColumnName(1, \"B\"); out.report(c);");
    ASSERT_EQ(values.size(), 1u);
    auto* table = dynamic_cast<IJEXTableObject*>(values[0][0].object());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 2);
    EXPECT_EQ(table->getColumns(), 2);
    string_t cell;
    EXPECT_TRUE(table->getCell(1, 0, cell));
    EXPECT_EQ(cell, string_t(u"c"));
    EXPECT_FALSE(table->getCell(1, 2, cell));
    EXPECT_EQ(table->getColumnName(1), string_t(u"B"));
    EXPECT_EQ(table->getColumnName(-1), string_t());
    table->initialize(1, 3);
    EXPECT_EQ(table->appendRow(), 1);
    table->setCell(1, 2, string_t(u"z"));
    EXPECT_TRUE(table->getCell(1, 2, cell));
    EXPECT_EQ(cell, string_t(u"z"));
}

TEST_F(CsvScript, ALiteralDropsItsFirstLineAndNamesColumnsByItsOptions) {
    EXPECT_EQ(run("var c = CSV(A, B) {dropped\n1,2,3\n4,5,6\n};\n"
                  "out.report(c.rows, c.columns, c.getColumnName(0), c.getColumnName(1), c.getColumnName(2), "
                  "c.getCell(1, 2));\n"
                  "var d = CSV {\na\nb,c\n};"),
              (std::vector<std::string>{"2 3 \"A\" \"B\" \"\" \"6\"",
                                        "! JEX::Common::Core::CSVDocument-2:7 Access_ColumnCountMismatch(2)"}));
}

class CompatCsvScript : public CoreScript {
protected:
    CompatCsvScript() : CoreScript(ContextOptions::CompatMode, ApiVersion(7)) {}
};

TEST_F(CompatCsvScript, ALiteralKeepsWiderRowsInCompatibilityMode) {
    EXPECT_EQ(run("var d = CSV {\na\nb,c\n}; out.report(d.rows, d.columns, d.getCell(1, 0));"),
              (std::vector<std::string>{"2 1 \"b\""}));
}

TEST(CsvColumnName, SplitsNameAndProperty) {
    const CsvDocumentObject::CsvColumnName both(string_t(u"price.value.x"));
    EXPECT_EQ(both.mName, symbol_t(string_t(u"PRICE")));
    EXPECT_EQ(both.mProperty, symbol_t(string_t(u"value")));
    const CsvDocumentObject::CsvColumnName plain(string_t(u"price"));
    EXPECT_EQ(plain.mProperty, symbol_t());
}

// A reader's bytes are read as bytes, a text as UTF-16 units: both give the rows, the cells and
// the faults that the decoded text gives, whatever the separator, the quoting, the line ends,
// a byte order mark or bytes that are no UTF-8.
class CsvBytesAndText : public CsvScript {
protected:
    Reference::Local<IJEXObject> document(const char16_t* separator) {
        return context().classManager().get(CsvDocumentObject::spec()).instantiation(
            {Variant(Primitive::String(string_t(separator)))}, symbol_t(), symbol_t(), false);
    }

    // The rows' cells (each cell's units, so that replacement characters show), or the fault.
    template <typename Source>
    std::string read(const char16_t* separator, const Source& source) {
        const Reference::Local<IJEXObject> made = document(separator);
        auto* csv = dynamic_cast<CsvDocumentObject*>(made.get());
        long long line = 0;
        long long column = 0;
        try {
            csv->parse(Source(source), line, column, {}, true);
        } catch (const jex_exception& e) {
            return "! " + shownException(e);
        }
        std::string shown = std::to_string(csv->getColumns()) + ":";
        for (const CsvDocumentObject::CsvRow& row : csv->getRow()) {
            for (std::int64_t i = 0; i < row.getColumns(); ++i) {
                string_t cell;
                row.getColumn(i, cell);
                for (const QChar c : cell.q_str())
                    shown += std::to_string(c.unicode()) + ".";
                shown += "|";
            }
            shown += "\n";
        }
        return shown;
    }

    void expectAlike(const char16_t* separator, const QByteArray& bytes) {
        EXPECT_EQ(read(separator, bytes), read(separator, strings::from_utf8(bytes)));
    }
};

TEST_F(CsvBytesAndText, GiveTheSameRowsAndFaults) {
    const char* const texts[] = {
        "", "a", "a,b\nc,d\n", "a,b\r\nc,d\r\n", "a\rb", "\"a,b\",c\n", "\"a\"\"b\",\"\"\"\"\n", "a\"\"b,c",
        "\"never closed,\n", "\"a\"  ,b", "\"a\"x,b", "a,b,c\nd\ne,f,g,h\n", "\ta,\tb\n", "\xEF\xBB\xBF" "a,b",
        "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xC3\xA9,\xE2\x82\xAC\n", "a\xFF,b\n", "\"\xC3\",b",
        "K\xC3\xB6ln;Paris\n", "a\xC2\xA7" "b\xC2\xA7\n",
    };
    for (const char16_t* separator : {u",", u";", u"\t", u" ", u"\u00A7", u"\u00F6"}) {
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            expectAlike(separator, QByteArray(text));
        }
        expectAlike(separator, QByteArray("a\0b,c\n", 7)); // a zero byte ends its cell
    }
    const char* const pieces[] = {"a", "\xC3\xA9", "\"", "\"\"", ",", ";", "\t", " ", "\r", "\n", "\r\n", "\xFF", "\xC2\xA7", "\xE2\x82"};
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int count = static_cast<int>(random() % 16);
        for (int j = 0; j < count; ++j)
            text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        expectAlike(i % 3 == 0 ? u";" : i % 3 == 1 ? u"\u00A7" : u",", QByteArray(text.data(), static_cast<int>(text.size())));
    }
}

} // namespace
} // namespace jex::test
