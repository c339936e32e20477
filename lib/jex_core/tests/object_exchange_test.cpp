// The exchange operators of every object: object trees written into JSON and XML documents and
// read back, the warnings of the readers, the value classes a document may name, and rows of CSV
// documents read into arrays.

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"
#include "support/case_names.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ExchangeScript : public CoreScript {
protected:
    ExchangeScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}

    // The ClsLib warnings that begin with the text.
    std::vector<QString> warnings(const char* start) {
        return log.find(LogLevel::Warning, LogType::ClsLib, QString::fromUtf8(start));
    }

    LogRecorder log;
};

const char* const kItem =
    "namespace T { class Item extends JEX::Common::Core::Object {\n"
    "  property price { get { return mPrice; } set(v) { mPrice = v; } var mPrice = 7; }\n"
    "  property label { get { return mLabel; } set(v) { mLabel = v; } var mLabel = \"none\"; }\n"
    "  property fixed { get { return \"ro\"; } }\n"
    "} }\n";

TEST_F(ExchangeScript, ATreeComesBackThroughAJsonDocument) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item src { T::Item part; T::Item rows[2]; }\n"
                  "src.price = 3; src.part.label = \"p\"; src.rows[0].price = 10; src.rows[1].price = 11;\n"
                  "var j = new JsonDocument(); out.report(src >> j == src);\n"
                  "var o = j.getObject(); out.report(o[\"price\"], o[\"part\"][\"label\"], o[\"rows\"].length, "
                  "o[\"label\"], o[\"fixed\"]);\n"
                  "T::Item dst { T::Item part; T::Item rows[0]; }\n"
                  "out.report(dst << j == dst, dst.price, dst.label, dst.part.label, dst.part.price, dst.rows.length, "
                  "dst.rows[1].price);"),
              (std::vector<std::string>{"true", "3 \"p\" 2 null null", "true 3 \"none\" \"p\" 7 2 11"}));
    EXPECT_TRUE(warnings("Object<<Json").empty()) << warnings("Object<<Json").front().toStdString();
}

TEST_F(ExchangeScript, AnUnknownKeyIsLoggedAndTheRestIsRead) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item dst {} var j = new JsonDocument(); j.parse(\"{\\\"zz\\\": 1, \\\"price\\\": 4, "
                  "\\\"@type\\\": \\\"x\\\", \\\"fixed\\\": \\\"w\\\"}\");\n"
                  "dst << j; out.report(dst.price);"),
              (std::vector<std::string>{"4"}));
    EXPECT_EQ(warnings("Object<<Json"), (std::vector<QString>{QStringLiteral("Object<<Json child/property not found: zz")}));
}

TEST_F(ExchangeScript, ATreeWrappedInItsRootsNameIsUnwrapped) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item dst {} var j = new JsonDocument(); j.parse(\"{\\\"dst\\\": {\\\"price\\\": 5}}\"); dst << j;\n"
                  "var k = new JsonDocument(); k.parse(\"{\\\"dst\\\": {\\\"price\\\": 6}, \\\"price\\\": 8}\");\n"
                  "dst << k; out.report(dst.price);"),
              (std::vector<std::string>{"8"}));
    EXPECT_EQ(warnings("Object<<Json"), (std::vector<QString>{QStringLiteral("Object<<Json child/property not found: dst")}));
}

TEST_F(ExchangeScript, AScalarForAnObjectAndAnArrayForAPropertyAreInvalid) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item dst { T::Item part; } var j = new JsonDocument(); "
                  "j.parse(\"{\\\"part\\\": 1, \\\"price\\\": [1]}\"); dst << j; out.report(dst.price);"),
              (std::vector<std::string>{"7"}));
    EXPECT_EQ(warnings("Object<<Json"), (std::vector<QString>{QStringLiteral("Object<<Json invalid value: object=part"),
                                                              QStringLiteral("Object<<Json invalid value: property=price")}));
}

TEST_F(ExchangeScript, ADocumentNamesOnlyValueClasses) {
    // The class named would have its script constructor run; it is no value class.
    EXPECT_EQ(run(std::string(kItem) +
                  "namespace T { class Evil extends JEX::Common::Core::Object { function onInitialized() { "
                  "out.report(\"ran\"); } } }\n"
                  "T::Item dst {} var j = new JsonDocument();\n"
                  "j.parse(\"{\\\"label\\\": {\\\"@type\\\": \\\"T::Evil\\\"}, \\\"price\\\": 2}\"); dst << j;\n"
                  "j.parse(\"{\\\"label\\\": {\\\"@type\\\": \\\"JEX::Common::Core::JsonDocument\\\"}}\"); dst << j;\n"
                  "out.report(dst.label, dst.price);"),
              (std::vector<std::string>{"\"none\" 2"}));
    EXPECT_EQ(warnings("Object<<Json"), (std::vector<QString>{QStringLiteral("Object<<Json invalid value: property=label"),
                                                              QStringLiteral("Object<<Json invalid value: property=label")}));
}

TEST_F(ExchangeScript, ATreeComesBackThroughAnXmlDocument) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item src { T::Item part; T::Item rows[2]; }\n"
                  "src.price = 3; src.part.label = \"p\"; src.rows[0].price = 10; src.rows[1].price = 11;\n"
                  "var x = new XmlDocument(); out.report(src >> x == src);\n"
                  "T::Item other { T::Item part; T::Item rows[0]; }\n"
                  "out.report(other << x == other, other.price, other.label, other.part.label, other.part.price, "
                  "other.rows.length, other.rows[1].price);"),
              (std::vector<std::string>{"true", "true \"3\" \"none\" \"p\" 7 2 \"11\""}));
    EXPECT_TRUE(warnings("Object<<Xml").empty()) << warnings("Object<<Xml").front().toStdString();
}

TEST_F(ExchangeScript, PythonReadsTheXmlForm) {
    run(std::string(kItem) +
        "T::Item src { T::Item part; T::Item rows[2]; } src.price = \"<&\"; src.rows[1].label = \"\\u00e9\";\n"
        "var x = new XmlDocument(); src >> x; out.report(x.toString());");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    // The order of one object's properties carries no meaning; that of the objects does.
    const QByteArray seen = pythonBytes(
        "repr([(o.tag, o.get('name'), sorted((p.get('name'), p.text) for p in o.findall('property'))) for o in "
        "__import__('xml.etree.ElementTree', fromlist=['x']).fromstring(d).iter('object')]).encode()",
        values[0][0].toQString().toUtf8());
    EXPECT_EQ(seen.toStdString(),
              std::string("[('object', 'src', [('name', 'src'), ('price', '<&')]), ('object', 'part', [('name', 'part')]), "
                          "('object', 'rows', [('index', '0'), ('name', 'rows')]), "
                          "('object', 'rows', [('index', '1'), ('label', '\xC3\xA9'), ('name', 'rows')])]"));
}

TEST_F(ExchangeScript, TheXmlReaderLogsWhatItCannotTake) {
    EXPECT_EQ(run(std::string(kItem) +
                  "T::Item dst { T::Item rows[2]; } var x = XML <<-<object name=\"other\"><property name=\"zz\">1</property>"
                  "<property name=\"fixed\">w</property><property name=\"price\">4</property><object name=\"nobody\"/>"
                  "<object name=\"rows\"><property name=\"price\">1</property></object>"
                  "<object name=\"rows\"/><object name=\"rows\"><property name=\"price\">3</property></object></object>->>;\n"
                  "out.report(dst << x == dst, dst.price, dst.rows.length, dst.rows[0].price, dst.rows[2].price);"),
              (std::vector<std::string>{"true \"4\" 3 \"1\" \"3\""}));
    EXPECT_EQ(warnings("Object<<Xml"), (std::vector<QString>{QStringLiteral("Object<<Xml property not found: zz")}));
}

TEST_F(ExchangeScript, AnXmlDocumentNamesOnlyValueClasses) {
    EXPECT_EQ(run(std::string(kItem) +
                  "namespace T { class Evil extends JEX::Common::Core::Object { function onInitialized() { "
                  "out.report(\"ran\"); } } }\n"
                  "T::Item dst {} var x = XML <<-<object><property name=\"label\" type=\"T::Evil\"><property name=\"name\">e"
                  "</property></property><property name=\"price\">2</property></object>->>; dst << x;\n"
                  "out.report(dst.label, dst.price);"),
              (std::vector<std::string>{"\"none\" \"2\""}));
    EXPECT_EQ(warnings("Object<<Xml"), (std::vector<QString>{QStringLiteral("Object<<Xml invalid value: property=label")}));
}

struct TruthCase {
    const char* what;
    const char* text;
    const char* expected;
};

void PrintTo(const TruthCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class XmlTruth : public ExchangeScript, public ::testing::WithParamInterface<TruthCase> {};

TEST_P(XmlTruth, ReadsABooleanProperty) {
    const TruthCase& c = GetParam();
    EXPECT_EQ(run(std::string("Object f {} f.useChange = ") + (std::string(c.expected) == "true" ? "false" : "true") +
                  "; var x = XML <<-<object><property name=\"useChange\">" + c.text + "</property></object>->>; f << x; "
                  "out.report(f.useChange);"),
              (std::vector<std::string>{c.expected}));
}

const TruthCase kTruth[] = {
    {"Empty", "", "false"},        {"Zero", "0", "false"},         {"False", "false", "false"},
    {"Capitals", "FALSE", "false"}, {"One", "1", "true"},           {"True", "true", "true"},
    {"Yes", "yes", "true"},        {"ZeroPointZero", "0.0", "true"}, {"BlankZero", " 0", "true"},
};
INSTANTIATE_TEST_SUITE_P(Texts, XmlTruth, ::testing::ValuesIn(kTruth),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kOperands[] = {
    {"ANumberIsNoReader", "Object o {} o << 5;", {"! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
    {"ANumberIsNoWriter", "Object o {} o >> 5;", {"! SYS-26:2 StreamAccess_NonSupportedStreamOutOperator"}},
    {"ACsvDocumentTakesNoTree", "Object o {} o >> new CsvDocument();",
     {"! SYS-26:2 StreamAccess_NonSupportedStreamOutOperator"}},
    {"CsvRowsFillAnEmptyArray",
     std::string(kItem) +
         "T::Item h { T::Item r[0]; } var c = new CsvDocument(); c.parse(\"1,a\\n2,b\\n3,c\");\n"
         "c.setColumnName(0, \".price\"); c.setColumnName(1, \"r.label\");\n"
         "h.r << c; out.report(h.r.length, h.r[2].price, h.r[1].label);",
     {"3 \"3\" \"b\""}},
    {"CsvRowsFillOnlyTheElementsThere",
     std::string(kItem) +
         "T::Item h { T::Item r[2]; } var c = new CsvDocument(); c.parse(\"1,9\\n2,9\\n3,9\"); c.setColumnName(0, \".price\");\n"
         "c.setColumnName(1, \"label\"); h.r << c; out.report(h.r.length, h.r[0].price, h.r[1].price, h.r[1].label);",
     {"2 \"1\" \"2\" \"none\""}},
    {"WithoutNamesColumnsGoToTheChildren",
     "Object h { Object r[0] { Number a; Number b; Number c; } } var c = new CsvDocument(); c.parse(\"1,2\\n3,4\");\n"
     "h.r << c; out.report(h.r.length, h.r[1].a + 0, h.r[1].b + 0, h.r[1].c + 0);",
     {"2 3 4 0"}},
    {"WithoutNamesOrChildrenColumnZeroIsTheDefaultValue",
     "Object h { Number n[0]; } var c = new CsvDocument(); c.parse(\"5,x\\n6,y\"); h.n << c; "
     "out.report(h.n.length, h.n[0] + 0, h.n[1] + 0);",
     {"2 5 6"}},
    {"AnObjectThatIsNoArrayTakesNoRows",
     "Object h { Number x; } var c = new CsvDocument(); c.parse(\"5\"); out.report(h << c == h, h.x + 0);", {"true 0"}},
};

class ExchangeCases : public ExchangeScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ExchangeCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

INSTANTIATE_TEST_SUITE_P(Operands, ExchangeCases, ::testing::ValuesIn(kOperands),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
