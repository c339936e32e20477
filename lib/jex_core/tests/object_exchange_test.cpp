// The exchange operators of every object: object trees written into JSON documents and read
// back, the warnings of the reader, the value classes a document may name, and rows of CSV
// documents read into arrays.

#include "core_script_support.h"
#include "support/log_capture.h"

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
