// The script classes ExcelDocument and ExcelSheet: sheets by name and position, reading and
// writing through reader and writer objects, dead sheet objects, the sheet's members and
// property checks, and the exchange with CSV documents and XML documents.

#include <jex_core/objects/excel_sheet_object.h>

#include "core_script_support.h"
#include "excel_peer.h"
#include "support/log_capture.h"

#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/method.h>

#include <QRegularExpression>

#include <deque>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ExcelSheetObject;

// An XML document as the exchange sees one: it records what it is asked.
class FakeXmlDocument : public ProbeObject, public IJEXXmlDocumentObject {
public:
    using ProbeObject::ProbeObject;
    void getDocument(QDomDocument&) const override { ++calls; }
    void setDocument(QDomDocument&&) override { ++calls; }
    void setDocument(const QDomDocument&) override { ++calls; }
    mutable int calls = 0;
};

class ExcelScript : public CoreScript {
protected:
    ExcelScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {
        std::unique_ptr<Class> cls = Class::make(
            context(), mSpecs.emplace_back(SpecDraft(u"T::Xml").base(u"__builtin::__Object").build()),
            [](ActorContext& c, const Class& k, const symbol_t& name) {
                return Reference::Local<IJEXObject>(Reference::Local<FakeXmlDocument>::make(c, k, name));
            },
            {});
        context().classManager().registerClass(std::move(cls), false);
    }

private:
    std::deque<ClassSpec> mSpecs;
};

class ExcelCases : public ExcelScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ExcelCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// The texts of an array joined by ",".
#define JOINED                                                                                      \
    "function joined(a) { var t = \"\"; for (var k = 0; k < a.length; k++) { if (k > 0) t = t + \",\";" \
    " t = t + a[k]; } return t; }\n"
#define NAMES JOINED "function names(d) { return joined(d.getSheetNames()); }\n"

const char* const kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs";
const char* const kInvalidAccessor = "! JEX::Common::Core::ExcelDocument-1:1 General_InvalidAccessor";

const ScriptCase kDocument[] = {
    {"WithoutNamesOneSheet1",
     NAMES "out.report(names(new ExcelDocument()), names(new ExcelDocument([])), names(new ExcelDocument([\"a\", \"\", \"b\"])));",
     {"\"Sheet1\" \"Sheet1\" \"a,b\""}},
    {"ANameTwiceIsInvalid", "new ExcelDocument([\"a\", \"a\"]);", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
    {"APlainTextIsInvalid", "new ExcelDocument(\"a\");", {"! JEX::Common::Core-1:1 General_InvalidValue"}},
    {"SheetsByPositionAndName",
     "var d = new ExcelDocument([\"x\", \"y\"]); var a = d.getSheet(1); var b = d.getSheet(\"y\");\n"
     "out.report(a.title, b.title, a == b, d.getSheets().length, d.getSheets()[0].title); d.getSheet(5);",
     {"\"y\" \"y\" false 2 \"x\"", kInvalidArgs}},
    {"DeleteBySheetPositionOrName",
     NAMES "var d = new ExcelDocument([\"a\", \"b\", \"c\", \"d\"]); d.deleteSheet(d.getSheet(\"b\")); d.deleteSheet(0);\n"
           "d.deleteSheet(\"d\"); out.report(names(d)); d.deleteSheet(\"c\");",
     {"\"c\"", kInvalidArgs}},
    {"CopyNeedsBothSheets",
     NAMES "var d = new ExcelDocument([\"A\", \"B\"]); d.getSheet(\"A\").setCell(1, 1, \"a1\"); d.copySheet(\"A\", 1);\n"
           "out.report(names(d), d.getSheet(\"B\").getCell(1, 1)); d.copySheet(\"A\", \"C\");",
     {"\"A,B\" \"a1\"", kInvalidArgs}},
    {"InsertAndMove",
     NAMES "var d = new ExcelDocument([\"a\", \"b\"]); d.insertSheet(\"z\", 99); d.insertSheet(\"f\", -5);\n"
           "d.moveSheet(d.getSheet(\"z\"), -1); out.report(names(d)); d.addSheet(\"a\");",
     {"\"z,f,a,b\"", kInvalidArgs}},
    {"ClearKillsTheSheetObjects",
     NAMES "var d = new ExcelDocument([\"a\", \"b\"]); var s = d.getSheet(0); d.clear(); out.report(names(d), s != null);\n"
           "s.title;",
     {"\"Sheet1\" true", kInvalidAccessor}},
    {"ASheetOfAClearedDocumentFailsEveryMemberFirst",
     "var d = new ExcelDocument(); var s = d.getSheet(0); d.clear(); s.getCell(0, 0);", {kInvalidAccessor}},
    {"ANullReadIsAnIOError",
     "namespace T { class Empty { function read() { return null; } } }\n"
     "new ExcelDocument().load(new T::Empty());",
     {"! JEX::Common::Core::Stream-1:6 General_IOError"}},
    {"LoadNeedsAReader", "new ExcelDocument().load(new ExcelDocument());",
     {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
    {"SaveAndLoadThroughStreams",
     NAMES "var d = new ExcelDocument([\"one\", \"two\"]); d.getSheet(\"two\").setCell(2, 3, 4.5);\n"
           "var bytes = new ByteArray(); var w = new ByteStream(bytes); d.save(w); w.close();\n"
           "var e = new ExcelDocument(); var s = e.getSheet(0); e.load(new ByteStream(bytes));\n"
           "out.report(names(e), e.getSheet(\"two\").getCell(2, 3)); s.title;",
     {"\"one,two\" 4.5", kInvalidAccessor}},
    {"BytesThatAreNoWorkbookLeaveNoSheets",
     NAMES "var d = new ExcelDocument(); d.load(new ByteStream(new ByteArray(\"not a workbook\"))); "
           "out.report(d.getSheetNames().length); d.getSheet(0);",
     {"0", kInvalidArgs}},
    {"ASheetCannotBeMade", "new ExcelSheet();",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::ExcelSheet)"}},
};
INSTANTIATE_TEST_SUITE_P(Document, ExcelCases, ::testing::ValuesIn(kDocument),
                         [](const auto& info) { return std::string(info.param.what); });

#define SHEET "var d = new ExcelDocument(); var s = d.getSheet(0);\n"

const ScriptCase kSheet[] = {
    {"CellsReadBackAsTheyWereWritten",
     SHEET "out.report(s.getCell(1, 1)); s.setCell(1, 1, \"x\"); s.setCell(2, 1, 7); s.setCell(3, 1, true);\n"
           "s.setCell(4, 1, 2.5); s.setCell(5, 1, \"=A2*2\"); s.setCell(6, 1, null);\n"
           "out.report(s.getCell(1, 1), s.getCell(2, 1), s.getCell(3, 1), s.getCell(4, 1), s.getCell(5, 1), s.rows, s.columns);",
     {"null", "\"x\" 7 true 2.5 \"=A2*2\" 6 1"}},
    {"IndexesStartAtOne", SHEET "s.getCell(0, 1);", {kInvalidArgs}},
    {"RowHeightIndexesStartAtOne", SHEET "s.setRowHeight(0, 20);", {kInvalidArgs}},
    {"SizesAndVisibility",
     SHEET "s.setRowHeight(2, 30); s.setColumnWidth(3, 12.5); s.setRowHidden(4, true); s.setColumnHidden(5, true);\n"
           "out.report(s.getRowHeight(2), s.getRowHeight(3), s.getColumnWidth(3), s.getRowHidden(4), s.getColumnHidden(5), "
           "s.getColumnHidden(6));",
     {"30 15 12.5 true true false"}},
    {"PaperSizeOutsideItsRange", SHEET "s.printPaperSize = 10; out.report(s.printPaperSize); s.printPaperSize = 7;",
     {"10", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Core::ExcelSheet, printPaperSize)"}},
    {"ScaleOutsideItsRange", SHEET "s.printScale = 400; s.printScale = 401;",
     {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Core::ExcelSheet, printScale)"}},
    {"NegativeMargin", SHEET "s.printMarginLeft = 2.54; out.report(s.printMarginLeft); s.printMarginLeft = -0.1;",
     {"2.54", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Core::ExcelSheet, printMarginLeft)"}},
    {"ColumnsAreReadOnly", SHEET "s.columns = 3;",
     {"! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Core::ExcelSheet, columns)"}},
    {"PrintSettings",
     SHEET "out.report(s.printPaperSize, s.printScale, s.printOrientation, s.printMarginTop, s.printBlackAndWhite);\n"
           "s.printOrientation = ExcelSheet.ORIENTATION_LANDSCAPE; s.printPaperSize = ExcelSheet.PAPERSIZE_B4;\n"
           "s.printBlackAndWhite = true; out.report(s.printOrientation, s.printPaperSize, s.printBlackAndWhite);",
     {"9 100 0 0 false", "2 12 true"}},
    {"PageBreaksKeepTheirOrder",
     SHEET "s.setPrintRowBreaks([12, 3, 3]); var b = s.getPrintRowBreaks(); out.report(b.length, str(b[0]), str(b[1]), "
           "str(b[2]));\n"
           "s.setPrintRowBreaks(); s.setPrintColumnBreaks([4]); out.report(s.getPrintRowBreaks().length, "
           "str(s.getPrintColumnBreaks()[0])); s.setPrintRowBreaks(5);",
     {"3 \"12\" \"3\" \"3\"", "0 \"4\"", kInvalidArgs}},
    {"TitleAndFlags",
     NAMES "var d = new ExcelDocument([\"a\", \"b\"]); var s = d.getSheet(0); s.title = \"c\"; s.gridVisible = false;\n"
     "s.protect = true; out.report(names(d), s.gridVisible, s.headerVisible, s.protect); s.title = \"b\";",
     {"\"c,b\" false true true", "! SYS-22:6 PropertyAccess_InvalidValue(JEX::Common::Core::ExcelSheet, setTitle)"}},
    {"ClearEmptiesCellsButKeepsTheTitle",
     SHEET "s.setCell(3, 3, \"x\"); s.clear(); out.report(s.getCell(3, 3), s.title);", {"null \"Sheet1\""}},
    {"ACsvDocumentGoesInAsText",
     SHEET "var c = new CsvDocument(); c.parse(\"a,,=1+1\\n,5,\\n\"); c.setColumnName(0, \"N\"); out.report((s << c) == s);\n"
           "out.report(s.getCell(1, 1), s.getCell(1, 2), s.getCell(1, 3), s.getCell(2, 2), s.rows, s.columns);",
     {"true", "\"a\" null \"=1+1\" \"5\" 2 3"}},
    {"ASheetGoesIntoACsvDocument",
     SHEET "s.setCell(1, 1, \"a\"); s.setCell(2, 3, 2.5); s.setCell(3, 2, \"=B1\"); var c = new CsvDocument();\n"
           "out.report((s >> c) == s, c.rows, c.columns, c.getColumnName(0), c.toString());",
     {"true 3 3 \"\" \"a,,\n,,2.5\n,=B1,\n\""}},
    {"ANumberGoesToTheBaseOperator", SHEET "s << 5;", {"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
};
INSTANTIATE_TEST_SUITE_P(Sheet, ExcelCases, ::testing::ValuesIn(kSheet),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ExcelScript, CsvTextNeverBecomesAFormula) {
    run("var d = new ExcelDocument(); var s = d.getSheet(0); var c = new CsvDocument(); c.parse(\"=1+1\");\n"
        "s << c; out.report(s);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    auto* sheet = dynamic_cast<IJEXExcelSheetObject*>(values[0][0].object());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->cellisFormulaValid(1, 1));
    EXPECT_EQ(sheet->getCell(1, 1).toString(), QStringLiteral("=1+1"));
}

TEST_F(ExcelScript, TheTableViewStartsAtA1) {
    run("var d = new ExcelDocument(); out.report(d.getSheet(0));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    auto* table = dynamic_cast<IJEXTableObject*>(values[0][0].object());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->appendRow(), 0);
    table->setCell(0, 0, string_t(u"first"));
    table->setCell(3, 2, string_t(u"last"));
    EXPECT_EQ(table->appendRow(), 4);
    string_t cell;
    EXPECT_TRUE(table->getCell(3, 2, cell));
    EXPECT_EQ(cell, string_t(u"last"));
    EXPECT_FALSE(table->getCell(1, 1, cell));
    EXPECT_EQ(table->getColumnName(1), string_t());
    auto* sheet = dynamic_cast<IJEXExcelSheetObject*>(table);
    EXPECT_EQ(sheet->getMergedRangeFirstRow(-1), -1);
    EXPECT_EQ(sheet->getMergedRangeFirstRow(sheet->getMergeCount()), -1);
    EXPECT_THROW(sheet->setRowFormat(1, std::any(5)), std::bad_any_cast);
    sheet->setCellData(5, 1, QVariant(3), std::any(objects::core::ExcelFormat()));
    EXPECT_EQ(sheet->getCell(5, 1).toInt(), 3);
}

TEST_F(ExcelScript, XmlDocumentsLogOneWarningAndChangeNothing) {
    LogRecorder log;
    EXPECT_EQ(run("var d = new ExcelDocument(); var s = d.getSheet(0); s.setCell(1, 1, \"keep\"); var x = new T::Xml();\n"
                  "out.report((s << x) == s, (s >> x) == s, s.getCell(1, 1), s.rows); out.report(x);"),
              (std::vector<std::string>{"true true \"keep\" 1", "<T::Xml>"}));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(dynamic_cast<FakeXmlDocument*>(values[1][0].object())->calls, 0);
    const auto in = log.find(LogLevel::Warning, LogType::Other, QStringLiteral("import From XmlDocument"));
    const auto outward = log.find(LogLevel::Warning, LogType::Other, QStringLiteral("export to XmlDocument"));
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(outward.size(), 1u);
    EXPECT_TRUE(in[0].contains(QRegularExpression(
        QStringLiteral("^excel_sheet_exchange\\.cpp:\\d+ - ExcelSheet: import From XmlDocument is not implemented$"))))
        << in[0].toStdString();
}

TEST_F(ExcelScript, ACloneStartsWithoutWorkbookUntilCleared) {
    run("var d = new ExcelDocument([\"a\"]); out.report(d);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const Reference::Local<IJEXObject> clone = values[0][0].object()->clone();
    ASSERT_TRUE(clone);
    const Method::Accessor names = clone->method(sym(u"getSheetNames"), -1);
    EXPECT_THROW(names.invoke({}, false), jex_exception);
    clone->method(sym(u"clear"), -1).invoke({}, false);
    EXPECT_TRUE(names.invoke({}, false).isReference());
}

TEST_F(ExcelScript, OpenpyxlReadsTheSavedWorkbook) {
    run("var d = new ExcelDocument([\"a\", \"b\"]); var s = d.getSheet(\"b\"); s.setCell(1, 1, \"x\"); s.setCell(2, 2, 3);\n"
        "s.printMarginLeft = 2.54; var bytes = new ByteArray(); var w = new ByteStream(bytes); d.save(w); w.close();\n"
        "out.report(bytes);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(openpyxl("wb = openpyxl.load_workbook(src); ws = wb['b']\n"
                       "print(wb.sheetnames, ws['A1'].value, ws['B2'].value, ws.page_margins.left, ws.sheet_view.tabSelected)",
                       *values[0][0].toBinary())
                  .out,
              QStringLiteral("['a', 'b'] x 3 1.0 True"));
}

} // namespace
} // namespace jex::test
