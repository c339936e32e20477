// The JSON document: its text form against Python's json module, reading from and writing to
// script objects, the "JSON" literal, the exchange between documents, and the conversion to and
// from Maps and Arrays.

#include <jex_core/objects/json_document_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class JsonScript : public CoreScript {
protected:
    JsonScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}
};

class JsonCases : public JsonScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(JsonCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// The error of a text refused at the line and column.
std::string parseError(int line, int column) {
    return "! JEX::Common::Core::JSONDocument-1:1 Syntax_ParsingError(" + std::to_string(line) + ", " +
           std::to_string(column) + ")";
}

const ScriptCase kDocument[] = {
    {"ANewDocumentIsTheEmptyArray",
     "var j = new JsonDocument(); out.report(j.isValid, j.toString(), j.getObject().length);", {"true \"[\n]\n\" 0"}},
    {"OneMemberIsThreeLines", "var j = new JsonDocument(); j.parse(\"{\\\"a\\\": 1}\"); out.report(j.toString());",
     {"\"{\n    \"a\": 1\n}\n\""}},
    {"TheEmptyTextIsRefused", "new JsonDocument().parse(\"\");", {parseError(1, 1)}},
    {"ABareNumberIsRefused", "new JsonDocument().parse(\"5\");", {parseError(1, 1)}},
    {"ALoneBraceIsRefused", "new JsonDocument().parse(\"{\");", {parseError(1, 2)}},
    {"AFaultOnALaterLineIsReportedWhereItStands", "new JsonDocument().parse(\"[\\n1,\\n2,,\\n]\");", {parseError(3, 3)}},
    {"AFailedParseKeepsTheDocument",
     "var j = new JsonDocument(); j.parse(\"[7]\"); try { j.parse(\"[\"); } catch (e) { out.report(e.message); }\n"
     "out.report(j.getObject()[0]);",
     {"\"Syntax_ParsingError(1, 2)\"", "7"}},
    {"ClearGivesTheEmptyArray",
     "var j = new JsonDocument(); j.parse(\"{\\\"a\\\": 1}\"); j.clear(); out.report(j.isValid, j.toString());",
     {"true \"[\n]\n\""}},
    {"ShiftingInCopiesTheOtherDocument",
     "var a = new JsonDocument(); var b = new JsonDocument(); b.parse(\"[1]\"); out.report(a << b == a);\n"
     "b.parse(\"[2]\"); out.report(a.getObject()[0]);",
     {"true", "1"}},
    {"ShiftingOutFillsTheOtherDocument",
     "var a = new JsonDocument(); a.parse(\"[3]\"); var b = new JsonDocument(); out.report(a >> b == a, "
     "b.getObject()[0]);",
     {"true 3"}},
    {"ALiteralIsADocument", "var j = JSON <<-[1, {\"x\": true}]->>; out.report(j.getObject()[1][\"x\"]);", {"true"}},
    {"ALiteralIgnoresItsOptions", "var j = JSON(a, b) <<-{\"k\": \"v\"}->>; out.report(j.getObject()[\"k\"]);",
     {"\"v\""}},
    {"ABadLiteralIsASyntaxError", "var j = JSON <<-[1,]->>; out.report(1);", {parseError(1, 4)}},
    {"LoadNeedsAReader", "new JsonDocument().load(5);", {"! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
    {"SaveNeedsAWriter", "new JsonDocument().save(new JsonDocument());",
     {"! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}},
    {"LoadReadsAReadersUtf8",
     "var j = new JsonDocument(); j.load(new ByteStream(new ByteArray(\"[\\\"\\u00e9\\\"]\"))); "
     "out.report(j.getObject()[0]);",
     {"\"\xC3\xA9\""}},
};
INSTANTIATE_TEST_SUITE_P(Document, JsonCases, ::testing::ValuesIn(kDocument),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kConversion[] = {
    {"MembersComeInNameOrder",
     "var j = new JsonDocument(); j.parse(\"{\\\"b\\\": 1, \\\"a\\\": 2}\"); var k = [];\n"
     "for (var e in j.getObject()) k.push(e); out.report(k.join(\",\"));",
     {"\"a,b\""}},
    {"NestedContainers",
     "var j = new JsonDocument(); j.parse(\"{\\\"a\\\": [{\\\"b\\\": []}, {}]}\"); var o = j.getObject();\n"
     "out.report(o[\"a\"].length, o[\"a\"][0][\"b\"].length);",
     {"2 0"}},
    {"TheObjectsAreNew",
     "var j = new JsonDocument(); j.parse(\"[1]\"); var a = j.getObject(); a[0] = 9; out.report(j.getObject()[0]);",
     {"1"}},
    {"IntegerAndNumberAreBothTheNumberFive",
     "var m = {i: 5, n: 5.0}; var j = new JsonDocument(); j.setObject(m); out.report(j.toString());",
     {"\"{\n    \"i\": 5,\n    \"n\": 5\n}\n\""}},
    {"AVoidMemberIsLeftOut",
     "var m = new Map(); m[\"v\"] = m[\"absent\"]; var j = new JsonDocument(); j.setObject(m); out.report(j.toString());",
     {"\"{\n}\n\""}},
    {"AVoidElementIsNull",
     "var m = {}; var a = [m[\"absent\"]]; var j = new JsonDocument(); j.setObject(a); out.report(j.toString());", {"\"[\n    null\n]\n\""}},
    {"AMapInAnArrayInAMap",
     "var m = new Map(); var inner = new Map(); inner[\"x\"] = \"y\"; m[\"a\"] = [inner]; var j = new JsonDocument();\n"
     "j.setObject(m); var back = new JsonDocument(); back.parse(j.toString()); out.report(back.getObject()[\"a\"][0][\"x\"]);",
     {"\"y\""}},
    {"OtherObjectsAreTheirText",
     "var m = new Map(); m[\"s\"] = new String(\"t\"); var j = new JsonDocument(); j.setObject(m);\n"
     "out.report(j.getObject()[\"s\"]);",
     {"\"t\""}},
    {"SetObjectNeedsAMapOrAnArray",
     "var j = new JsonDocument(); j.parse(\"[1]\"); try { j.setObject(new JsonDocument()); } catch (e) { "
     "out.report(e.message); }\nout.report(j.getObject()[0]);",
     {"\"MethodAccess_InvalidArgs\"", "1"}},
    {"AMapInsideItselfIsRefused",
     "var m = new Map(); m[\"me\"] = m; var j = new JsonDocument(); j.parse(\"[2]\");\n"
     "try { j.setObject(m); } catch (e) { out.report(e.code); } out.report(j.getObject()[0]);",
     {"23", "2"}},
    {"TheSameMapTwiceIsNoLoop",
     "var inner = new Map(); inner[\"x\"] = 1; var j = new JsonDocument(); j.setObject([inner, inner]); "
     "out.report(j.getObject()[1][\"x\"]);",
     {"1"}},
};
INSTANTIATE_TEST_SUITE_P(Conversion, JsonCases, ::testing::ValuesIn(kConversion),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kXml[] = {
    {"AnAttributeAndTextGoApart",
     "var j = new JsonDocument(); j << XML <<-<a x=\"1\">t</a>->>; var a = j.getObject()[\"a\"]; "
     "out.report(a[\"@x\"], a[\"\"]);",
     {"\"1\" \"t\""}},
    {"AnAttributeWithoutTextHasNoTextMember",
     "var j = new JsonDocument(); j << XML <<-<a x=\"1\"/>->>; out.report(j.toString());",
     {"\"{\n    \"a\": {\n        \"@x\": \"1\"\n    }\n}\n\""}},
    {"AnEmptyElementIsTheEmptyText", "var j = new JsonDocument(); j << XML <<-<r><a/></r>->>; out.report(j.getObject()[\"r\"][\"a\"]);",
     {"\"\""}},
    {"RepeatedNamesGatherInDocumentOrder",
     "var j = new JsonDocument(); j << XML <<-<r><b>1</b><c>2</c><b>3</b><b>4</b></r>->>; var r = j.getObject()[\"r\"];\n"
     "out.report(r[\"b\"].length, r[\"b\"][0], r[\"b\"][1], r[\"b\"][2], r[\"c\"]);",
     {"3 \"1\" \"3\" \"4\" \"2\""}},
    {"SplitTextIsJoinedAndCommentsLeaveNoTrace",
     "var j = new JsonDocument(); j << XML <<-<a>x<e/><!--c-->y<?p q?><![CDATA[z]]></a>->>; var a = j.getObject()[\"a\"];\n"
     "out.report(a[\"\"], a[\"e\"], j.toString().indexOf(\"c\"));",
     {"\"xyz\" \"\" -1"}},
    {"ADocumentWithoutARootIsRefusedAndKept",
     "var j = new JsonDocument(); j.parse(\"[1]\"); try { j << new XmlDocument(); } catch (e) { out.report(e.message); }\n"
     "out.report(j.getObject()[0]);",
     {"\"Syntax_ParsingError(1, 1)\"", "1"}},
    {"OneObjectMemberIsTheRoot",
     "var j = new JsonDocument(); j.parse(\"{\\\"r\\\": {\\\"a\\\": 1, \\\"@k\\\": \\\"v\\\", \\\"n\\\": null, \\\"t\\\": true}}\");\n"
     "var x = new XmlDocument(); out.report(x << j == x, x.toString());",
     {"true \"<?xml version=\"1.0\"?>\n<r k=\"v\">\n <a>1</a>\n <n></n>\n <t>true</t>\n</r>\n\""}},
    {"TwoMembersGoIntoRoot",
     "var j = new JsonDocument(); j.parse(\"{\\\"b\\\": 2.5, \\\"a\\\": \\\"s\\\"}\"); var x = new XmlDocument(); x << j;\n"
     "out.report(x.toString());",
     {"\"<?xml version=\"1.0\"?>\n<root>\n <a>s</a>\n <b>2.5</b>\n</root>\n\""}},
    {"OneArrayMemberGoesIntoRootAsRepeatedElements",
     "var j = new JsonDocument(); j.parse(\"{\\\"b\\\": [1, [2, 3]]}\"); var x = new XmlDocument(); x << j;\n"
     "out.report(x.documentElement.tagName, x.getElementsByTagName(\"b\").length);",
     {"\"root\" 3"}},
    {"AnArrayIsRootWithArrayElements",
     "var j = new JsonDocument(); j.parse(\"[1, 2]\"); var x = new XmlDocument(); x << j; out.report(x.toString());",
     {"\"<?xml version=\"1.0\"?>\n<root>\n <array>1</array>\n <array>2</array>\n</root>\n\""}},
    {"TheEmptyNameIsText",
     "var j = new JsonDocument(); j.parse(\"{\\\"a\\\": {\\\"\\\": \\\"t\\\", \\\"@x\\\": \\\"1\\\"}}\"); var x = new XmlDocument();\n"
     "x << j; out.report(x.toString());",
     {"\"<?xml version=\"1.0\"?>\n<a x=\"1\">t</a>\n\""}},
    {"NamelessElementsAndTopLevelAttributesAreDropped",
     "var j = new JsonDocument(); j.parse(\"{\\\"a\\\": {\\\"\\\": {\\\"b\\\": 1}, \\\"c\\\": 2}}\"); var x = new XmlDocument();\n"
     "x << j; out.report(x.toString());\n"
     "j.parse(\"{\\\"@a\\\": 1}\"); x << j; out.report(x.toString());\n"
     "j.parse(\"{\\\"\\\": 1}\"); x << j; out.report(x.toString());",
     {"\"<?xml version=\"1.0\"?>\n<a>\n <c>2</c>\n</a>\n\"", "\"<?xml version=\"1.0\"?>\n\"", "\"<?xml version=\"1.0\"?>\n\""}},
};
INSTANTIATE_TEST_SUITE_P(Xml, JsonCases, ::testing::ValuesIn(kXml),
                         [](const auto& info) { return std::string(info.param.what); });

const char* const kSink = "namespace T { class Sink {\n"
                          "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
                          "  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }\n"
                          "  function write(b) { calls = calls + 1; bytes = b; }\n"
                          "} }\n";

// The error names no reason: the log says the depth is why the text is refused.
TEST_F(JsonScript, TooDeepANestingIsRefusedWithAWarningThatSaysSo) {
    LogRecorder log;
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(run("var j = new JsonDocument(); j.parse(\"" + nested(1024) + "\"); out.report(j.getObject().length);\n"
                  "try { j.parse(\"" + nested(1025) + "\"); } catch (e) { out.report(e.message); }\n"
                  "try { j.load(new ByteStream(new ByteArray(\"" + nested(1025) + "\"))); } catch (e) { out.report(e.message); }\n"
                  "try { j.parse(\"[" + nested(2) + "\"); } catch (e) { out.report(e.message); }"),
              (std::vector<std::string>{"1", "\"Syntax_ParsingError(1, 1025)\"", "\"Syntax_ParsingError(1, 1025)\"",
                                        "\"Syntax_ParsingError(1, 6)\""}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("JsonDocument")),
              std::vector<QString>(2, QStringLiteral("JsonDocument: objects and arrays nested deeper than 1024 "
                                                     "levels are not read")));
}

// A text that is no document is refused where Python's json stops reading it: the line and the
// column from 1 (in characters) of the first character that cannot be taken.
TEST_F(JsonScript, ARefusedTextIsReportedWherePythonsJsonStops) {
    const char* const texts[] = {"{\"a\": }", "[1, 2", "[\n1,\n2,,\n]", "{\"k\": [true, fals]}", "\n\n  [1] x",
                                 "[\"\xC3\xA9\", @]",
                                 // Characters beyond the basic plane are one column each, as Python counts them.
                                 "[\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\", x]", "{\"\xF0\x9F\x98\x80\":\n \"\xF0\x9F\x98\x80\" 1}"};
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import json, sys\nfor t in sys.argv[1:]:\n    try:\n"
                                    "        json.loads(bytes.fromhex(t).decode()); print('read')\n"
                                    "    except json.JSONDecodeError as e:\n"
                                    "        print('\"Syntax_ParsingError(%d, %d)\"' % (e.lineno, e.colno))\n")};
    std::string script;
    for (const char* text : texts) {
        args.append(QString::fromLatin1(QByteArray(text).toHex()));
        script += "try { new JsonDocument().parse(new String(" + byteArrayOf(QByteArray(text)) +
                  ")); out.report(\"read\"); } catch (e) { out.report(e.message); }\n";
    }
    QProcess process;
    const ProgramRun python = runProgram(process, QStringLiteral("/usr/bin/python3"), args);
    ASSERT_EQ(python.code, 0) << python.err.toStdString();
    const QStringList expected = python.out.trimmed().split(QLatin1Char('\n'));
    const std::vector<std::string> seen = run(script);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(expected.size()));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[static_cast<int>(i)].toStdString()) << texts[i];
}

// A reader's bytes that are no UTF-8 read as U+FFFD, as the document's decoding is defined, and
// one W line names the first (Python's json refuses them).
TEST_F(JsonScript, LoadSaysWhereItsBytesAreNoUtf8) {
    LogRecorder log;
    EXPECT_EQ(run("var j = new JsonDocument(); j.load(new ByteStream(" +
                  byteArrayOf(QByteArray("{\"a\":\n \"caf\xE9\", \"b\": \"\xC3\"}")) +
                  ")); out.report(j.getObject()[\"a\"], j.getObject()[\"b\"]);"),
              (std::vector<std::string>{"\"caf\xEF\xBF\xBD\" \"\xEF\xBF\xBD\""}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("JsonDocument")),
              (std::vector<QString>{QStringLiteral("JsonDocument.load: the bytes are not UTF-8 from the byte 0xE9 at offset "
                                                   "11 (line 2, column 6) on: each byte that is no part of a character "
                                                   "reads as U+FFFD")}));
}

TEST_F(JsonScript, ScalarsBecomePrimitivesAndEveryNumberANumber) {
    run("var j = new JsonDocument(); j.parse(\"[1, 2.5, \\\"s\\\", true, null]\"); var a = j.getObject();\n"
        "var m = {i: 5, n: 5.0}; var k = new JsonDocument(); k.setObject(m); var o = k.getObject();\n"
        "out.report(a[0], a[1], a[2], a[3], a[4], o[\"i\"], o[\"n\"]);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const std::vector<Primitive::Type> expected = {Primitive::Type::Number, Primitive::Type::Number,
                                                   Primitive::Type::String, Primitive::Type::Boolean,
                                                   Primitive::Type::Null,   Primitive::Type::Number,
                                                   Primitive::Type::Number};
    ASSERT_EQ(values[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(values[0][i].getPrimitive().type(), expected[i]) << i;
    EXPECT_EQ(lines[0], "1 2.5 \"s\" true  5 5");
}

TEST_F(JsonScript, NumbersFromXmlStayStrings) {
    run("var j = new JsonDocument(); j << XML <<-<a n=\"2\"><m>5</m></a>->>; var a = j.getObject()[\"a\"];\n"
        "out.report(a[\"@n\"], a[\"m\"]);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    ASSERT_EQ(values[0].size(), 2u);
    EXPECT_EQ(values[0][0].getPrimitive().type(), Primitive::Type::String);
    EXPECT_EQ(values[0][1].getPrimitive().type(), Primitive::Type::String);
    EXPECT_EQ(lines[0], "\"2\" \"5\"");
}

TEST_F(JsonScript, ACloneCarriesTheDocument) {
    run("var j = new JsonDocument(); j.parse(\"[4]\"); out.report(j);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const Reference::Local<IJEXObject> clone = values[0][0].object()->clone();
    auto* json = dynamic_cast<objects::core::JsonDocumentObject*>(clone.get());
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->document().toJson(QJsonDocument::Compact), QByteArray("[4]"));
}

// A reader's bytes that are no UTF-8 read as their decoded text does, each bad byte a
// replacement character; the script values and the text agree whichever is asked for first.
TEST_F(JsonScript, BytesThatAreNoUtf8ReadAsTheirDecodedText) {
    const std::string bytes = byteArrayOf(QByteArray("{\"k\": [\"a\xFF" "b\", 1.5, {\"z\": null, \"y\": true}]}"));
    const std::string shown = "function shown(o) { var k = []; for (var e in o[\"k\"][2]) k.push(e);\n"
                              "  return o[\"k\"][0] + \" \" + str(o[\"k\"][1]) + \" \" + k.join(\",\") + str(o[\"k\"][2][\"y\"]); }\n";
    EXPECT_EQ(run(shown + "var j = new JsonDocument(); j.load(new ByteStream(" + bytes + "));\n"
                  "var first = shown(j.getObject()); var text = j.toString(); var second = shown(j.getObject());\n"
                  "var k = new JsonDocument(); k.parse(text); out.report(first, second == first, shown(k.getObject()));"),
              (std::vector<std::string>{"\"a\xEF\xBF\xBD" "b 1.5 y,ztrue\" true \"a\xEF\xBF\xBD" "b 1.5 y,ztrue\""}));
}

// A text holding a lone surrogate inside a string keeps it, as Python's json.loads keeps it
// (there is no UTF-8 form of it, which made it a "?"); outside a string it is refused.
TEST_F(JsonScript, ALoneSurrogateInATextIsKeptWhereAStringHoldsIt) {
    EXPECT_EQ(run("var j = new JsonDocument(); j.parse(\"[\\\"a\\udc00b\\\", \\\"\\ud83d\\ude00\\\"]\");\n"
                  "var o = j.getObject(); out.report(o[0].charCodeAt(1), o[0].length, o[1].length, j.toString().indexOf(\"\\\\udc00\") > 0);\n"
                  "try { j.parse(\"[1\\ud800]\"); } catch (e) { out.report(e.message); }"),
              (std::vector<std::string>{"56320 3 2 true", "\"Syntax_ParsingError(1, 3)\""}));
    EXPECT_EQ(pythonBytes("str(ord(__import__('json').loads('[\"a\\udc00b\"]')[0][1])).encode()").toStdString(), "56320");
}

TEST_F(JsonScript, PythonReadsWhatSaveWrites) {
    run(std::string(kSink) +
        "var m = new Map(); m[\"t\"] = \"\\u00e9\\\"\\n\"; m[\"n\"] = 0.1; m[\"big\"] = 9007199254740991; "
        "m[\"l\"] = [true, null, -2];\n"
        "var j = new JsonDocument(); j.setObject(m); var s = new T::Sink(); j.save(s); out.report(s.calls, s.bytes);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(values[0][0].toInteger(), 1);
    const QByteArray seen = pythonBytes(
        "repr(__import__('json').loads(d.decode('utf-8'))).encode()", *values[0][1].toBinary());
    EXPECT_EQ(seen.toStdString(), std::string("{'big': 9007199254740991, 'l': [True, None, -2], 'n': 0.1, 't': '\xC3\xA9\"\\n'}"));
}

TEST_F(JsonScript, WeReadPythonsDumps) {
    const QByteArray written = pythonBytes(
        "__import__('json').dumps({'z': [1.5e300, -0.0, 12345678901], 'a': 'x\\u2028\\ud83d\\ude00', "
        "'m': {'k': None}}).encode()");
    run("var j = new JsonDocument(); j.parse(new String(" + byteArrayOf(written) +
        ")); var o = j.getObject();\n"
        "out.report(o[\"z\"][0] == 1.5e300, o[\"z\"][2], o[\"a\"], o[\"m\"][\"k\"] == null);");
    EXPECT_EQ(lines, (std::vector<std::string>{"true 12345678901 \"x\xE2\x80\xA8\xF0\x9F\x98\x80\" true"}));
}

TEST_F(JsonScript, PythonReadsTheXmlForm) {
    run("var j = new JsonDocument(); j.parse(\"{\\\"r\\\": {\\\"@id\\\": \\\"7\\\", \\\"b\\\": [\\\"x<&\\\", \\\"\\u00e9\\\"], "
        "\\\"c\\\": {\\\"d\\\": 1}}}\");\n"
        "var x = new XmlDocument(); x << j; out.report(x.toString());");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const QByteArray seen = pythonBytes(
        "repr([(e.tag, e.attrib, (e.text or '').strip()) for e in "
        "__import__('xml.etree.ElementTree', fromlist=['x']).fromstring(d).iter()]).encode()",
        values[0][0].toQString().toUtf8());
    EXPECT_EQ(seen.toStdString(), std::string("[('r', {'id': '7'}, ''), ('b', {}, 'x<&'), ('b', {}, '\xC3\xA9'), "
                                              "('c', {}, ''), ('d', {}, '1')]"));
}

TEST_F(JsonScript, WeMapPythonsXml) {
    const QByteArray written = pythonBytes(
        "(lambda ET: (lambda r: [[setattr(ET.SubElement(r, n), 'text', t) for n, t in "
        "(('b', '1'), ('c', '\\u00e9<'), ('b', '3'))], ET.tostring(r, encoding='utf-8')][1])"
        "(ET.Element('r', {'a': '1'})))(__import__('xml.etree.ElementTree', fromlist=['x']))");
    run("var x = new XmlDocument(); x.parse(new String(" + byteArrayOf(written) +
        ")); var j = new JsonDocument(); j << x; var r = j.getObject()[\"r\"];\n"
        "out.report(r[\"@a\"], r[\"b\"][0], r[\"b\"][1], r[\"c\"]);");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"1\" \"1\" \"3\" \"\xC3\xA9<\""}));
}

} // namespace
} // namespace jex::test
