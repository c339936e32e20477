// The XML classes: node wrappers and their compact text form, node lists and attribute maps,
// elements, attributes and character data, the document with its reading, writing and
// fetching (against Python's ElementTree and a loopback server), the "XML" literal, and the
// bounds that outside text cannot pass (entity expansion, nesting, external entities).

#include <jex_core/objects/xml_document_object.h>

#include "converter_peer.h"
#include "core_script_support.h"
#include "loopback_server.h"
#include "support/log_capture.h"

#include <jexrt/runtime/method.h>
#include <jexrt/runtime/reference_manager.h>

#include <QDomDocument>
#include <QTemporaryFile>
#include <QThread>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::XmlNodeObject;

class XmlScript : public CoreScript {
protected:
    XmlScript() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

class XmlCases : public XmlScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(XmlCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kNodes[] = {
    {"AMissingNodeIsAnInvalidNodeNotNull",
     "var d = XML <<-<a><b/></a>->>; var b = d.documentElement.firstChild; var n = b.firstChild;\n"
     "out.report(n, n.isValid, n.xml, n.childNodes.length, b.isValid);\n"
     "var o = XML <<-<a><b/></a>->>; out.report(b.isEqualNode(d.documentElement.firstChild), b.isEqualNode(o.documentElement.firstChild));",
     {"<JEX::Common::Core::XmlNode> false \"\" 0 true", "true false"}},
    {"ScriptsCannotMakeNodes", "new XmlNode();",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::XmlNode)"}},
    {"NodesHaveTheClassOfTheirKind",
     "var d = XML <<-<?xml version=\"1.0\"?><r a=\"1\"><!--c--><![CDATA[x]]>t<?p q?></r>->>;\n"
     "var r = d.documentElement; var k = r.childNodes; out.report(d.firstChild, d.firstChild.nextSibling, r);\n"
     "out.report(r.attributes.item(0), k[0], k[1], k[2], k[3]); out.report(k[1].nodeType, XmlNode.CDATA_SECTION_NODE);",
     {"<JEX::Common::Core::XmlProcessingInstruction> <JEX::Common::Core::XmlElement> <JEX::Common::Core::XmlElement>",
      "<JEX::Common::Core::XmlAttr> <JEX::Common::Core::XmlComment> <JEX::Common::Core::XmlCDATASection> "
      "<JEX::Common::Core::XmlText> <JEX::Common::Core::XmlProcessingInstruction>",
      "4 4"}},
    {"TreeEditing",
     "var d = XML <<-<a><b/><c/></a>->>; var a = d.documentElement; var before = a.childNodes;\n"
     "a.insertBefore(d.createElement(\"z\"), null); a.appendChild(\"text\"); out.report(a.xml, before.length, "
     "a.childNodes.length);\n"
     "a.insertBefore(d.createElement(\"y\"), a.firstChild); a.replaceChild(d.createElement(\"x\"), a.lastChild);\n"
     "a.removeChild(a.firstChild.nextSibling); out.report(a.xml, a.cloneNode(false).xml, a.cloneNode().xml);",
     {"\"<a><b/><c/><z/></a>\r\n\" 2 3", "\"<a><y/><c/><x/></a>\r\n\" \"<a/>\" \"<a><y/><c/><x/></a>\r\n\""}},
    {"PathsSelectNodes",
     "var d = XML <<-<r><i k=\"1\"/><i k=\"2\"/><j/></r>->>;\n"
     "out.report(d.selectNodes(\"//i\").length, d.selectSingleNode(\"//*[@k=\\\"2\\\"]\").xml, "
     "d.selectSingleNode(\"//q\").isValid, d.selectNodes(\"][\").length);",
     {"2 \"<i k=\"2\"/>\" false 0"}},
    {"NamespaceLookups",
     "var d = XML <<-<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:e p:a=\"1\" b=\"2\"/></r>->>;\n"
     "var e = d.documentElement.firstChild; var q = XML <<-<q xmlns:p=\"urn:p\" b=\"2\"/>->>.documentElement;\n"
     "out.report(d.documentElement.lookupNamespaceURI(\"\"), e.lookupNamespaceURI(\"p\"), e.lookupPrefix(\"urn:p\"), "
     "e.getAttributeNode(\"b\").lookupNamespaceURI(\"\"), q.getAttributeNode(\"b\").lookupNamespaceURI(\"\"));",
     {"\"urn:d\" \"urn:p\" \"p\" \"urn:d\" \"\""}},
    {"NormalizeMergesTextAndDropsEmptyTextAtEveryLevel",
     "var d = new XmlDocument(); var a = d.createElement(\"a\"); var b = d.createElement(\"b\"); d.appendChild(a);\n"
     "a.appendChild(d.createTextNode(\"x\")); a.appendChild(d.createTextNode(\"y\")); a.appendChild(b);\n"
     "b.appendChild(d.createTextNode(\"\")); b.appendChild(d.createElement(\"c\")).appendChild(d.createTextNode(\"\"));\n"
     "d.normalize(); out.report(a.childNodes.length, a.firstChild.data, b.childNodes.length, b.firstChild.hasChildNodes());",
     {"2 \"xy\" 1 false"}},
};
INSTANTIATE_TEST_SUITE_P(Nodes, XmlCases, ::testing::ValuesIn(kNodes),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kText[] = {
    {"ChildrenThenEndTagThenTheDepth",
     "var d = new XmlDocument(); var a = d.createElement(\"a\"); var b = d.createElement(\"b\");\n"
     "b.appendChild(d.createTextNode(\"x\")); a.appendChild(b); a.appendChild(d.createElement(\"c\")); out.report(a.xml);",
     {"\"<a><b>x</b>\r\n <c/></a>\r\n\""}},
    {"NestedEndTagsIndentByTheirDepth", "var d = XML <<-<r><p><q>t</q></p></r>->>; out.report(d.documentElement.xml);",
     {"\"<r><p><q>t</q>\r\n  </p>\r\n </r>\r\n\""}},
    {"CommentsAndInstructions",
     "var d = new XmlDocument(); out.report(d.createComment(\"c\").xml, d.createProcessingInstruction(\"t\", \"\").xml);",
     {"\"<!--c-->\r\n\" \"<?t ?>\""}},
    {"NothingIsEscaped",
     "var d = new XmlDocument(); var e = d.createElement(\"e\"); e.setAttribute(\"x\", \"a\\\"b\");\n"
     "e.appendChild(d.createTextNode(\"<&\")); out.report(e.getAttributeNode(\"x\").xml, e.xml);",
     {"\"x=\"a\"b\"\" \"<e x=\"a\"b\"><&</e>\r\n\""}},
    {"ADocumentIsQtsTextIndentedByOne",
     "var d = XML <<-<a><b>x</b></a>->>; out.report(d.xml, d.xml == d.toString());", {"\"<a>\n <b>x</b>\n</a>\n\" true"}},
};
INSTANTIATE_TEST_SUITE_P(Text, XmlCases, ::testing::ValuesIn(kText),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kCollections[] = {
    {"ListsIndexCursorAndIterate",
     "var l = XML <<-<r><a/><b/></r>->>.documentElement.childNodes;\n"
     "out.report(l.item(-1).isValid, l[2].isValid, l.nextNode().nodeName, l.item(1).nodeName, l.nextNode().nodeName, "
     "l.nextNode().isValid);\n"
     "l.reset(); out.report(l.nextNode().nodeName); var t = \"\"; for (var i in l) t = t + str(i) + l[i].nodeName; out.report(t);",
     {"false false \"a\" \"b\" \"b\" false", "\"a\"", "\"0a1b\""}},
    // Also the map of an element that had no attribute yet: one set into it is the element's.
    {"AttributeMapsAreLive",
     "var d = XML <<-<r><a x=\"1\"/><b/></r>->>; var a = d.documentElement.firstChild; var m = a.attributes;\n"
     "var e = a.nextSibling.attributes; a.setAttribute(\"y\", \"2\"); a.nextSibling.setAttribute(\"z\", \"3\");\n"
     "var t = \"\"; for (var n in m) t = t + n + m[n].value; out.report(m.length, e.length, t.length, m[\"y\"].value, "
     "m[\"q\"].isValid);\n"
     "var w = d.createAttribute(\"w\"); w.value = \"4\"; d.documentElement.attributes.setNamedItem(w);\n"
     "out.report(d.documentElement.getAttribute(\"w\"));",
     {"2 1 4 \"2\" false", "\"4\""}},
    {"SetNamedItemReturnsTheReplacedAttribute",
     "var d = XML <<-<r x=\"1\"/>->>; var m = d.documentElement.attributes; var n = d.createAttribute(\"x\"); n.value = \"9\";\n"
     "out.report(m.setNamedItem(n).value, m.length, d.documentElement.getAttribute(\"x\"), "
     "m.setNamedItem(d.createAttribute(\"w\")).isValid); m.setNamedItem(5);",
     {"\"1\" 1 \"9\" false", "! SYS-23:5 MethodAccess_InvalidArgs"}},
};
INSTANTIATE_TEST_SUITE_P(Collections, XmlCases, ::testing::ValuesIn(kCollections),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kElements[] = {
    {"AttributesByQualifiedName",
     "var d = new XmlDocument(); var e = d.createElement(\"e\"); e.setAttributeNS(\"urn:n\", \"p:a\", \"1\");\n"
     "out.report(e.getAttribute(\"p:a\"), e.getAttribute(\"a\"), e.getAttributeNS(\"urn:n\", \"a\"), e.hasAttribute(\"q\"));\n"
     "e.setAttribute(\"p:a\", \"2\"); out.report(e.getAttributeNode(\"p:a\").namespaceURI, e.getAttributeNS(\"urn:n\", "
     "\"a\")); e.removeAttribute(\"p:a\"); out.report(e.hasAttributeNS(\"urn:n\", \"a\"));",
     {"\"1\" \"\" \"1\" false", "\"urn:n\" \"2\"", "false"}},
    {"MissingAttributeNodes",
     "var a = new XmlDocument().createElement(\"e\").getAttributeNode(\"q\");\n"
     "out.report(a.isValid, a.name, a.value, a.specified, a.ownerElement, a.ownerElement.isValid); a.value = \"x\"; "
     "out.report(a.value);\n"
     "var f = new XmlDocument().createAttribute(\"f\"); out.report(f.ownerElement.isValid, f.lookupPrefix(\"u\"));",
     {"false \"\" \"\" false <JEX::Common::Core::XmlElement> false", "\"\"", "false \"\""}},
    {"SetAttributeNodeReturnsTheReplacedOne",
     "var d = XML <<-<r x=\"1\"/>->>; var r = d.documentElement; var n = d.createAttribute(\"x\"); n.value = \"2\";\n"
     "out.report(r.setAttributeNode(n).value, r.getAttribute(\"x\"), r.removeAttributeNode(\"x\").isValid);\n"
     "r.setAttributeNode(null);",
     {"\"1\" \"2\" false", "! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"CharacterData",
     "var d = new XmlDocument(); var t = \"abcdef\";\n"
     "var a = d.createTextNode(t); var s = a.substringData(2, 3); var b = d.createTextNode(t); b.deleteData(1, 2);\n"
     "var c = d.createComment(t); c.replaceData(1, 1, \"ZZ\"); var e = d.createCDATASection(t); e.insertData(0, \"x\");\n"
     "e.appendData(\"!\"); var f = d.createTextNode(t); f.deleteData(4294967297, 1);\n"
     "out.report(s, a.data, b.data, c.data, e.data, f.data, d.createTextNode(\"\\uD83D\\uDE00\").length);",
     {"\"cde\" \"abcdef\" \"adef\" \"aZZcdef\" \"xabcdef!\" \"acdef\" 2"}},
    {"SplitTextGivesText",
     "var d = XML <<-<r><![CDATA[abcd]]></r>->>; var c = d.documentElement.firstChild; var rest = c.splitText(1);\n"
     "out.report(rest, rest.data, c.data, d.createTextNode(\"ab\").splitText(9).isValid); new XmlText();",
     {"<JEX::Common::Core::XmlText> \"bcd\" \"a\" false",
      "! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::XmlText)"}},
};
INSTANTIATE_TEST_SUITE_P(Elements, XmlCases, ::testing::ValuesIn(kElements),
                         [](const auto& info) { return std::string(info.param.what); });

const char* const kSink = "namespace T { class Sink {\n"
                          "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
                          "  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }\n"
                          "  function write(b) { calls = calls + 1; bytes = b; }\n"
                          "} }\n";

const ScriptCase kDocument[] = {
    {"ANewDocumentIsEmpty",
     "var d = new XmlDocument(); out.report(d.toString(), d.documentURI, d.documentElement.isValid, d.docType.isValid);",
     {"\"\" \"file:///test/start.jex\" false false"}},
    {"ParseErrorsGiveTheLineAndColumn",
     "var d = XML <<-<x/>->>; try { d.parse(\"<a>\\n<b></a>\"); } catch (e) { out.report(e.message); }\n"
     "out.report(d.documentElement.tagName); d.load(5);",
     {"\"Syntax_ParsingError(2, 7)\"", "\"a\"", "! JEX::Common::Core-2:1 Exchange_InvalidReaderObject"}},
    {"ParseRefusesNamespaceDeclarationsOutsideTheRules",
     "function probe(t) { var d = new XmlDocument(); try { d.parse(t); out.report(d.toString()); } catch (e) { out.report(e.message); } }\n"
     "probe(\"<a xmlns:=\\\"u\\\"/>\"); probe(\"<a xmlns:xml=\\\"http://other\\\"/>\"); "
     "probe(\"<a xmlns:p=\\\"\\\"/>\");",
     {"\"Syntax_ParsingError(1, 14)\"", "\"Syntax_ParsingError(1, 28)\"", "\"Syntax_ParsingError(1, 14)\""}},
    {"ParseDropsBlankTextLoadVKeepsIt",
     "var t = \"<a>\\n <b/>\\n</a>\"; var d = new XmlDocument(); d.parse(t); var e = new XmlDocument();\n"
     "e.__invokeMethod(\"<load>\", new ByteStream(new ByteArray(t))); var f = new XmlDocument(); "
     "f.load(new ByteStream(new ByteArray(t)));\n"
     "out.report(d.documentElement.childNodes.length, e.documentElement.childNodes.length, "
     "f.documentElement.childNodes.length);",
     {"1 3 1"}},
    {"SaveWritesTheTextOnceWithoutAMark",
     std::string(kSink) + "var d = new XmlDocument(); d.appendChild(d.createElement(\"a\")).appendChild(d.createTextNode(\"\\u00e9\"));\n"
                          "var s = new T::Sink(); d.save(s);\n"
                          "out.report(s.calls, s.bytes.length, new String(s.bytes) == d.toString()); d.save(d);",
     {"1 10 true", "! JEX::Common::Core-2:2 Exchange_InvalidWriterObject"}},
    {"EntityEscapes",
     "out.report(XmlDocument.encodeXML(\"<a href=\\\"x\\\">&'</a>\"), XmlDocument.decodeXML(\"&amp;lt;&apos;&#65;\"),\n"
     "XmlDocument.hasFeature(\"XML\", \"1.0\"), XmlDocument.hasFeature(\"XML\", \"\"), XmlDocument.hasFeature(\"XML\", "
     "\"2.0\"), XmlDocument.hasFeature(\"xml\", \"1.0\"));",
     {"\"&lt;a href=&quot;x&quot;&gt;&amp;'&lt;/a&gt;\" \"&lt;'&#65;\" true true false false"}},
    {"LookupsById",
     "var d = XML <<-<r><a id=\"k\"/><b ID=\"k\"/></r>->>; out.report(d.getElementById(\"k\").tagName, "
     "d.getElementById(\"q\").isValid, d.getElementById(\"a\\\"b\").isValid);\n"
     "var l = d.getElementsByTagName(\"a\"); d.documentElement.appendChild(d.createElement(\"a\")); "
     "d.documentElement.removeChild(d.documentElement.firstChild);\n"
     "out.report(l.length, l[0].parentNode.isValid, d.getElementsByTagName(\"a\").length);",
     {"\"b\" false false", "1 false 1"}},
    {"ImportNodeCopies",
     "var a = XML <<-<a><b/></a>->>; var d = new XmlDocument(); var c = d.importNode(a.documentElement, true);\n"
     "out.report(c.xml, c.ownerDocument.isEqualNode(d), a.documentElement.hasChildNodes()); d.importNode(\"x\", true);",
     {"\"<a><b/></a>\r\n\" true true", "! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"ShiftingInCopiesDeep",
     "var a = XML <<-<a><b/></a>->>; var d = new XmlDocument(); out.report(d << a == d);\n"
     "a.documentElement.appendChild(a.createElement(\"c\")); out.report(d.documentElement.childNodes.length);\n"
     "d << a.documentElement; out.report(d.toString(), d.createElement(\"x\").isValid); d << 5;",
     {"true", "1", "\"\" false", "! SYS-26:1 StreamAccess_NonSupportedStreamInOperator"}},
    {"LiteralsAreTrimmedAndCheckedOnEveryEvaluation",
     "for (var i = 0; i < 2; i++) { try { var d = XML <<-\n\n  <a/>  \n\n->>; out.report(d.toString()); var e = XML <<-<a>->>; }\n"
     "catch (e) { out.report(e.message); } }",
     {"\"<a/>\n\"", "\"Syntax_ParsingError(1, 4)\"", "\"<a/>\n\"", "\"Syntax_ParsingError(1, 4)\""}},
};
INSTANTIATE_TEST_SUITE_P(Document, XmlCases, ::testing::ValuesIn(kDocument),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kValues[] = {
    {"AnEmptyMapIsAnEmptyRoot",
     "var d = new XmlDocument(); d.setObject({}); out.report(d.toString(), d.getObject()[\"root\"]);",
     {"\"<?xml version=\"1.0\"?>\n<root/>\n\" \"\""}},
    {"AtKeysAreAttributesTheEmptyKeyText",
     "var d = new XmlDocument(); d.setObject({p: {\"@id\": 7, \"\": \"Hi\"}}); var o = d.getObject();\n"
     "out.report(d.documentElement.xml, o[\"p\"][\"@id\"], o[\"p\"][\"\"]);",
     {"\"<p id=\"7\">Hi</p>\r\n\" \"7\" \"Hi\""}},
    {"RepeatedSiblingsReadBackAsAnArray",
     "var d = XML <<-<r><x>1</x><y>2</y><x>3</x></r>->>; var o = d.getObject()[\"r\"]; var k = \"\";\n"
     "for (var n in o) k = k + n; out.report(k, o[\"x\"].length, o[\"x\"][1], o[\"y\"]);",
     {"\"xy\" 2 \"3\" \"2\""}},
    {"ArraysAreSiblingsOfOneName",
     "var d = new XmlDocument(); d.setObject([1, [2, 3]]); var a = d.getObject()[\"root\"][\"array\"];\n"
     "out.report(a.length, a[2], d.documentElement.firstChild.xml); d.setObject({k: [1]}); "
     "out.report(d.getObject()[\"root\"][\"k\"]);",
     {"3 \"3\" \"<array>1</array>\r\n\"", "\"1\""}},
    {"CdataSectionsAreTextLikeTextNodes",
     "var d = XML <<-<r><a><![CDATA[x<y]]></a><b>t<![CDATA[1]]>u</b></r>->>; var o = d.getObject()[\"r\"];\n"
     "out.report(o[\"a\"], o[\"b\"]);",
     {"\"x<y\" \"t1u\""}},
    {"OnlyMapsAndArraysAreWritten",
     "var d = XML <<-<keep/>->>; try { d.setObject(5); } catch (e) { out.report(e.message); }\n"
     "var m = {}; m[\"a\"] = {b: m}; try { d.setObject(m); } catch (e) { out.report(e.message); }\n"
     "out.report(d.documentElement.tagName); d << d.createElement(\"e\"); out.report(d.getObject());",
     {"\"MethodAccess_InvalidArgs\"", "\"MethodAccess_InvalidArgs\"", "\"keep\"", "null"}},
};
INSTANTIATE_TEST_SUITE_P(Values, XmlCases, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(XmlScript, ElementTreeReadsWhatWeSave) {
    run(std::string(kSink) +
        "var d = new XmlDocument(); d.appendChild(d.createProcessingInstruction(\"xml\", \"version=\\\"1.0\\\"\"));\n"
        "var r = d.appendChild(d.createElement(\"r\")); r.setAttribute(\"q\", \"a\\\"<b&\");\n"
        "r.appendChild(d.createElement(\"x\")).appendChild(d.createTextNode(\"1 < 2 & \\u00e9\"));\n"
        "r.appendChild(d.createComment(\"c\")); r.appendChild(d.createCDATASection(\"<z>\"));\n"
        "var s = new T::Sink(); d.save(s); out.report(s.bytes);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const QByteArray seen = pythonBytes(
        "(lambda r: (r.tag + '|' + r.get('q') + '|' + r[0].tag + '|' + r[0].text + '|' + (r[0].tail or '').strip()"
        ").encode())(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
        *values[0][0].toBinary());
    EXPECT_EQ(QString::fromUtf8(seen), QString::fromUtf8("r|a\"<b&|x|1 < 2 & \xC3\xA9|<z>"));
    EXPECT_FALSE(values[0][0].toBinary()->startsWith("\xEF\xBB\xBF"));
}

// No script member leads to a document type (docType is always invalid); other libraries
// wrap it from the DOM.
TEST_F(XmlScript, DocumentTypeAndProcessingInstructionFacts) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<!DOCTYPE note SYSTEM \"note.dtd\"><note/>")));
    Reference::Local<IJEXObject> type = XmlNodeObject::fromQDomNode(context(), document.doctype());
    ASSERT_EQ(type->cls().name(), qn(u"JEX::Common::Core::XmlDocumentType"));
    const auto read = [&type](const char16_t* name) {
        return shownValue(type->property(symbol_t(string_t(name)), -1).get());
    };
    EXPECT_EQ(read(u"docTypeName"), "\"note\"");
    EXPECT_EQ(read(u"systemId"), "\"note.dtd\"");
    EXPECT_EQ(read(u"publicId"), "\"\"");
    EXPECT_EQ(read(u"entities"), "<JEX::Common::Core::XmlNamedNodeMap>");
    // Qt frees a document type with its document, whatever handles remain: the wrapper goes first.
    type.reset();
    context().referenceManager().fullGC(false);
    EXPECT_EQ(run("var p = new XmlDocument().createProcessingInstruction(\"t\", \"d\"); p.data = \"e\"; out.report(p.xml);\n"
                  "p.target = \"x\";"),
              (std::vector<std::string>{
                  "\"<?t e?>\"",
                  "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Core::XmlProcessingInstruction, target)"}));
}

// A node keeps its document alive: Qt frees a document with its last handle, though nodes of
// it are still held.
TEST_F(XmlScript, ANodeOutlivesTheDocumentObjectItCameFrom) {
    run("var l = XML <<-<r><a x=\"1\"/></r>->>.getElementsByTagName(\"a\"); var m = l[0].attributes;\n"
        "out.report(new XmlDocument().createElement(\"e\"), l, m);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    context().referenceManager().fullGC(false);
    for (int i = 0; i < 3; ++i)
        QDomDocument(QString()).createElement(QStringLiteral("reuse")); // fills memory a freed document left
    const auto read = [](const Variant& object, const char16_t* name) {
        return object.object()->property(symbol_t(string_t(name)), -1).get();
    };
    const Variant owner = read(values[0][0], u"ownerDocument");
    EXPECT_EQ(shownValue(read(owner, u"xml")), "\"\"");
    EXPECT_EQ(shownValue(read(values[0][1], u"length")), "1");
    EXPECT_EQ(shownValue(read(values[0][2], u"length")), "1");
}

// A large document holds each of its repeated names, attribute values and texts once.
TEST_F(XmlScript, RepeatedNamesValuesAndTextsShareOneText) {
    const std::string text = "\"<r>\\n <i k=\\\"v\\\">t</i>\\n <i k=\\\"v\\\">t</i>\\n</r>\"";
    for (const std::string& read : {"load(new ByteStream(new ByteArray(" + text + ")))", "parse(" + text + ")"}) {
        SCOPED_TRACE(read);
        values.clear();
        run("var d = new XmlDocument(); d." + read + "; out.report(d);");
        ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
        auto* xml = dynamic_cast<objects::core::XmlDocumentObject*>(values[0][0].object());
        ASSERT_NE(xml, nullptr);
        QDomElement first = xml->node().toDocument().documentElement().firstChildElement();
        QDomElement second = first.nextSiblingElement();
        ASSERT_EQ(second.tagName(), QStringLiteral("i"));
        EXPECT_EQ(first.tagName().constData(), second.tagName().constData());
        EXPECT_EQ(first.attributeNode(QStringLiteral("k")).name().constData(),
                  second.attributeNode(QStringLiteral("k")).name().constData());
        EXPECT_EQ(first.attribute(QStringLiteral("k")).constData(), second.attribute(QStringLiteral("k")).constData());
        EXPECT_EQ(first.firstChild().nodeValue().constData(), second.firstChild().nodeValue().constData());
    }
}

// An error's column counts characters, a character beyond the basic plane as one, as
// ElementTree's does: the text with each such character in place of an "x" is refused at the
// column of the text with the "x", and ElementTree refuses both at one place too. So do the
// columns of a W line that names bytes that are no text.
TEST_F(XmlScript, AnErrorsColumnCountsCharacters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString texts[] = {QStringLiteral("<a>XX</a><b/>"), QStringLiteral("<a>\nX x=X <</a>"), QStringLiteral("<a b=\"X\"X/>")};
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, xml.etree.ElementTree as E\nfor t in sys.argv[1:]:\n    try:\n"
                                    "        E.fromstring(bytes.fromhex(t)); print('read')\n"
                                    "    except E.ParseError as e:\n        print('%d %d' % e.position)\n")};
    std::string script;
    for (const QString& text : texts) {
        for (const QString& shown : {QString(text).replace(QLatin1Char('X'), QLatin1Char('x')), QString(text).replace(QLatin1Char('X'), emoji)}) {
            args.append(QString::fromLatin1(shown.toUtf8().toHex()));
            script += "try { new XmlDocument().parse(new String(" + byteArrayOf(shown.toUtf8()) +
                      ")); out.report(\"read\"); } catch (e) { out.report(e.message); }\n";
        }
    }
    QProcess process;
    const ProgramRun python = runProgram(process, QStringLiteral("/usr/bin/python3"), args);
    const QStringList places = python.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(places.size(), 2 * static_cast<int>(std::size(texts))) << python.err.toStdString();
    const std::vector<std::string> seen = run(script);
    ASSERT_EQ(seen.size(), 2 * std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(places[2 * i], places[2 * i + 1]) << texts[i].toStdString();
        EXPECT_NE(seen[2 * i], "\"read\"");
        EXPECT_EQ(seen[2 * i + 1], seen[2 * i]) << texts[i].toStdString();
    }
    LogRecorder log;
    const QByteArray bytes = QStringLiteral("<r>%1%1\xE9</r>").arg(emoji).toUtf8().replace("\xC3\xA9", "\xE9");
    run("try { new XmlDocument().load(new ByteStream(" + byteArrayOf(bytes) + ")); } catch (e) { out.report(e.message); }");
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the bytes are not"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].contains(QStringLiteral("at offset 11 (line 1, column 6)"))) << told[0].toStdString();
}

TEST_F(XmlScript, LoadFollowsTheDeclaredEncodingParseDoesNot) {
    const QByteArray latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>");
    EXPECT_EQ(run("var d = new XmlDocument(); d.load(new ByteStream(" + byteArrayOf(latin1) +
                  ")); var e = new XmlDocument();\n"
                  "e.parse(\"<?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?><a>\\u00e9</a>\");\n"
                  "out.report(d.documentElement.text, e.documentElement.text); d.load(new ByteStream(new ByteArray()));"),
              (std::vector<std::string>{"\"\xC3\xA9\" \"\xC3\xA9\"",
                                        "! JEX::Common::Core::XMLDocument-1:1 Syntax_ParsingError(1, 1)"}));
}

// Bytes that are no text of the document's encoding are a fatal error of XML: every road of
// bytes refuses them at the first such byte, which the W line names and where ElementTree
// refuses them too (its columns count from 0), where Qt's decoder read U+FFFD for each and a
// save then lost the bytes. Text of another declared encoding is held to that encoding.
TEST_F(XmlScript, BytesThatAreNotTheDocumentsEncodingAreRefusedAtTheFirst) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int line;
        int column;
        const char* where; // in the W line
    };
    const Case cases[] = {
        {"Latin-1 without a declaration", QByteArray("<r>caf\xE9</r>"), 1, 7,
         "the bytes are not UTF-8, the document's encoding, from the byte 0xE9 at offset 6 (line 1, column 7) on"},
        {"a declared UTF-8 document with 0xFF in an attribute",
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"x\xFFy\">ok</r>"), 2, 8,
         "from the byte 0xFF at offset 46 (line 2, column 8) on"},
        {"a text cut inside a character",
         QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n ab\xC3</r>"), 3, 4,
         "from the byte 0xC3 at offset 48 (line 3, column 4) on"},
        // The byte that ends a sequence Shift_JIS has no character for.
        {"a character Shift_JIS does not hold",
         QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x82\xA0\x85\x40</r>"), 1, 47,
         "the bytes are not Shift_JIS, the document's encoding, from the byte 0x40 at offset 48 (line 1, column 47) on"},
        // Bytes a Windows code page leaves undefined, which Qt's codecs read as C1 controls.
        {"a byte windows-1252 leaves undefined",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80\x81</r>"), 1, 50,
         "the bytes are not windows-1252, the document's encoding, from the byte 0x81 at offset 49 (line 1, column 50) on"},
        {"a byte windows-1251 leaves undefined",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\x98</r>"), 1, 49,
         "from the byte 0x98 at offset 48 (line 1, column 49) on"},
    };
    const QString peer = QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                        "try:\n    E.fromstring(bytes.fromhex(sys.argv[1])); print('read')\n"
                                        "except E.ParseError as e:\n    print('refused %d %d' % e.position)\n"
                                        "except ValueError:\n    print('unsupported')\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        const ProgramRun python = runProgram(process, QStringLiteral("/usr/bin/python3"),
                                             {QStringLiteral("-c"), peer, QString::fromLatin1(c.bytes.toHex())});
        const std::string told = python.out.trimmed().toStdString();
        if (told != "unsupported") { // expat reads no multi-byte encoding but UTF-8
            EXPECT_EQ(told, "refused " + std::to_string(c.line) + " " + std::to_string(c.column - 1));
        }
        LogRecorder log;
        const std::string stream = "new ByteStream(" + byteArrayOf(c.bytes) + ")";
        const std::string error =
            "\"Syntax_ParsingError(" + std::to_string(c.line) + ", " + std::to_string(c.column) + ")\"";
        EXPECT_EQ(run("var d = new XmlDocument(); try { d.load(" + stream + "); out.report(\"read\"); } catch (e) { "
                      "out.report(e.message); }\n"
                      "try { d.__invokeMethod(\"<load>\", " + stream + "); out.report(\"read\"); } catch (e) { "
                      "out.report(e.message); }"),
                  (std::vector<std::string>{error, error}));
        const std::vector<QString> lines = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the bytes are not"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.where))) << lines[0].toStdString();
    }
}

// A UTF-16 or UTF-32 unit that is no text (half of a surrogate pair alone, a number past
// U+10FFFF, bytes at the end too few for a unit) is refused at the first, where Qt's decoder
// read U+FFFD for it or dropped it and a save lost it: Python's codec refuses it at the same
// offset, and ElementTree refuses the document; where expat places it exactly, at the same line
// and column (expat's columns count from 0 and count a byte-order mark on the first line).
// Expat reads a high half followed by any unit as a pair, and no UTF-32 at all.
TEST_F(XmlScript, Utf16And32UnitsThatAreNoTextAreRefusedAtTheFirst) {
    struct Case {
        const char* what;
        const char* codec; // Python's, of the units
        std::u32string text;
        const char* tail;  // bytes after the units
        int line;
        int column;
        const char* where; // in the W line
        bool expatPlaces;
    };
    const Case cases[] = {
        {"a low half alone", "utf-16-le", U"\uFEFF<a>x\xDC00y</a>", "", 1, 5,
         "the bytes are not UTF-16, the document's encoding, from the byte 0x00 at offset 10 (line 1, column 5) on", true},
        {"a low half alone on the second line, big-endian", "utf-16-be", U"\uFEFF<a>\nxy\xDC00</a>", "", 2, 3,
         "from the byte 0xDC at offset 14 (line 2, column 3) on", true},
        {"a low half alone without a byte-order mark", "utf-16-le", U"<a>\U0001F600\xDC00</a>", "", 1, 5,
         "from the byte 0x00 at offset 10 (line 1, column 5) on", true},
        {"an odd byte at the end, without a byte-order mark", "utf-16-le", U"<?xml version=\"1.0\"?><a>xy</a>", "\x20", 1,
         31, "from the byte 0x20 at offset 60 (line 1, column 31) on", true},
        {"a high half before no low half", "utf-16-le", U"\uFEFF<a>x\xD800</a>", "", 1, 5,
         "from the byte 0x00 at offset 10 (line 1, column 5) on", false},
        {"a UTF-32 half of a pair", "utf-32-le", U"\uFEFF<a>\r\nx\xDC00</a>", "", 2, 2,
         "the bytes are not UTF-32, the document's encoding, from the byte 0x00 at offset 28 (line 2, column 2) on", false},
        {"a UTF-32 number past U+10FFFF, big-endian without a byte-order mark", "utf-32-be",
         U"<a>\U0001F600\x110000</a>", "", 1, 5, "from the byte 0x00 at offset 16 (line 1, column 5) on", false},
        {"bytes too few for a UTF-32 unit at the end", "utf-32-le", U"\uFEFF<a>x</a>", "\x20\x20", 1, 9,
         "from the byte 0x20 at offset 36 (line 1, column 9) on", false},
    };
    const QString peer = QStringLiteral(
        "import sys, xml.etree.ElementTree as E\n"
        "b = bytes.fromhex(sys.argv[1])\n"
        "try:\n    b.decode(sys.argv[2]); print('decoded', end=' ')\n"
        "except UnicodeDecodeError as e:\n    print('undecodable %d' % e.start, end=' ')\n"
        "try:\n    E.fromstring(b); print('read')\n"
        "except E.ParseError as e:\n    print('refused %d %d' % e.position)\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string codec(c.codec);
        const int width = codec.find("32") != std::string::npos ? 4 : 2;
        const bool big = codec.find("-be") != std::string::npos;
        QByteArray bytes;
        const auto put = [&](std::uint32_t u) {
            for (int k = 0; k < width; ++k)
                bytes.append(static_cast<char>(u >> (8 * (big ? width - 1 - k : k))));
        };
        for (const char32_t u : c.text) {
            if (width == 2 && u > 0xFFFF) {
                put(QChar::highSurrogate(u));
                put(QChar::lowSurrogate(u));
            } else {
                put(u);
            }
        }
        bytes.append(c.tail);
        QProcess process;
        const ProgramRun python = runProgram(process, QStringLiteral("/usr/bin/python3"),
                                             {QStringLiteral("-c"), peer, QString::fromLatin1(bytes.toHex()),
                                              QString::fromLatin1(c.codec)});
        const QStringList told = python.out.trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(told.size(), 5) << python.out.toStdString() << python.err.toStdString();
        EXPECT_EQ(told[0], QStringLiteral("undecodable"));
        EXPECT_TRUE(QString::fromUtf8(c.where).contains(QStringLiteral("at offset %1 ").arg(told[1]))) << told[1].toStdString();
        EXPECT_EQ(told[2], QStringLiteral("refused"));
        if (c.expatPlaces) {
            const bool markCounted = c.line == 1 && c.text[0] == 0xFEFF;
            EXPECT_EQ(told[3].toInt(), c.line);
            EXPECT_EQ(told[4].toInt(), c.column - (markCounted ? 0 : 1));
        }
        LogRecorder log;
        const std::string error =
            "\"Syntax_ParsingError(" + std::to_string(c.line) + ", " + std::to_string(c.column) + ")\"";
        EXPECT_EQ(run("var d = new XmlDocument();\n"
                      "try { d.load(new ByteStream(" + byteArrayOf(bytes) + ")); out.report(\"read\"); } catch (e) { "
                      "out.report(e.message); }"),
                  std::vector<std::string>{error});
        const std::vector<QString> lines = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the bytes are not"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.where))) << lines[0].toStdString();
    }
}

// Good UTF-32 and UTF-16 text of either order, with a byte-order mark or a "<" first, reads as
// Qt's input source decodes it (ElementTree reads no UTF-32).
TEST_F(XmlScript, Utf16And32TextIsRead) {
    const std::u32string text = U"<a>x\u4E2D\U0001F600</a>";
    std::string script;
    for (const int width : {2, 4})
        for (const bool big : {false, true})
            for (const bool mark : {false, true}) {
                QByteArray bytes;
                const auto put = [&](std::uint32_t u) {
                    for (int k = 0; k < width; ++k)
                        bytes.append(static_cast<char>(u >> (8 * (big ? width - 1 - k : k))));
                };
                if (mark)
                    put(0xFEFF);
                for (const char32_t u : text) {
                    if (width == 2 && u > 0xFFFF) {
                        put(QChar::highSurrogate(u));
                        put(QChar::lowSurrogate(u));
                    } else {
                        put(u);
                    }
                }
                script += "var d = new XmlDocument(); d.load(new ByteStream(" + byteArrayOf(bytes) +
                          ")); out.report(d.documentElement.text == \"x\\u4e2d\\ud83d\\ude00\");\n";
            }
    EXPECT_EQ(run(script), std::vector<std::string>(8, "true"));
}

TEST_F(XmlScript, LoadFollowsAUtf16ByteOrderMark) {
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = QStringLiteral("<a>\u00e9\u4e2d</a>");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(run("var d = new XmlDocument(); d.load(new ByteStream(" + byteArrayOf(bytes) +
                  ")); out.report(d.documentElement.text);"),
              (std::vector<std::string>{"\"\xC3\xA9\xE4\xB8\xAD\""}));
}

// An id is compared with the attribute itself, never read as path text.
TEST_F(XmlScript, GetElementByIdTakesTheIdAsPlainText) {
    EXPECT_EQ(run("var d = XML <<-<r><e ID='x\"]|//*[@ID=\"y' n='1'/><e ID='y' n='2'/><e ID='a\"b' n='3'/></r>->>;\n"
                  "out.report(d.getElementById(\"x\\\"]|//*[@ID=\\\"y\").getAttribute(\"n\"), "
                  "d.getElementById(\"a\\\"b\").getAttribute(\"n\"), d.getElementById(\"*\").isValid);"),
              (std::vector<std::string>{"\"1\" \"3\" false"}));
}

// Entities nested to stay below Qt's limit for one entity (3,000 characters each), referenced
// often enough to expand a small text some 500 times.
QByteArray manyLaughs() {
    QByteArray text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 3; ++level) {
        text += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            text += "&l" + QByteArray::number(level - 1) + ";";
        text += "\">";
    }
    text += "]><r>";
    for (int i = 0; i < 5000; ++i)
        text += "&l3;";
    return text + "</r>";
}

// Script text for the bytes as a String, with the literal's quotes and backslashes escaped.
std::string stringOf(const QByteArray& bytes) {
    std::string escaped;
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return "\"" + escaped + "\"";
}

TEST_F(XmlScript, EntityExpansionIsBoundedInEveryReader) {
    const QByteArray laughs = manyLaughs();
    const std::string reader = "new ByteStream(" + byteArrayOf(laughs) + ")";
    EXPECT_EQ(run("var d = new XmlDocument(); var t = " + stringOf(laughs) + ";\n"
                  "try { d.parse(t); } catch (e) { out.report(e.code); }\n"
                  "try { d.load(" + reader + "); } catch (e) { out.report(e.code); }\n"
                  "try { d.__invokeMethod(\"<load>\", " + reader + "); } catch (e) { out.report(e.code); }\n"
                  "try { var l = XML <<-" + laughs.toStdString() + "->>; } catch (e) { out.report(e.code); }\n"),
              (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(XmlScript, TheClassicBillionLaughsFails) {
    QByteArray text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        text += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            text += "&l" + QByteArray::number(level - 1) + ";";
        text += "\">";
    }
    EXPECT_EQ(run("var d = new XmlDocument(); d.parse(" + stringOf(text + "]><r>&l9;</r>") + ");"),
              (std::vector<std::string>{"! JEX::Common::Core::XMLDocument-1:1 Syntax_ParsingError(1, 327)"}));
}

TEST_F(XmlScript, DeepTextFailsInsteadOfExhaustingTheStack) {
    LogRecorder log;
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    EXPECT_EQ(run("var d = new XmlDocument(); var t = \"" + text + "\"; try { d.parse(t); } catch (e) { "
                  "out.report(e.message); }\n"
                  "var s = \"\"; for (var i = 0; i < 1000; i++) s = s + \"<a>\"; for (var i = 0; i < 1000; i++) "
                  "s = s + \"</a>\";\n d.parse(s); out.report(d.getElementsByTagName(\"a\").length);"),
              (std::vector<std::string>{"\"Syntax_ParsingError(1, 3075)\"", "1000"}));
    // The error names no reason; the log says it is the depth.
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("XmlDocument")),
              (std::vector<QString>{QStringLiteral(
                  "XmlDocument: elements nested deeper than 1024 levels are not read (line 1, column 3075)")}));
}

// A local file and a loopback server, both named by the document: neither is read.
// Counts the requests for anything but its documents.
const char* const kPeerProgram = R"(
    hits = 0
    def do_GET(self):
        if self.path == '/hits':
            return self.reply(200, b'<n>%d</n>' % H.hits)
        if self.path == '/doc.xml':
            return self.reply(200, b'<r><v>1</v></r>')
        if self.path == '/colon.xml':
            return self.reply(200, b'<a :="1"/>')
        H.hits += 1
        self.reply(404, b'<missing/>')
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.reply(200, b'<p>' + body + b'</p>')
)";

class XmlPeer : public XmlScript {
protected:
    std::string url(const char* path) const { return "\"" + mServer.url(path) + "\""; }

    LoopbackServer mServer{kPeerProgram};
    const int mPort = mServer.port();
};

TEST_F(XmlPeer, GetReadsPostsAndRefusesOtherStatuses) {
    ASSERT_NE(mPort, 0);
    EXPECT_EQ(run("var d = new XmlDocument(); d.get(" + url("doc.xml") + "); out.report(d.documentElement.text);\n"
                  "d.get(" + url("echo") + ", \"a=1\"); out.report(d.documentElement.text);\n"
                  "try { d.get(" + url("missing") + "); } catch (e) { out.report(e.message); }\n"
                  "out.report(d.documentElement.text);"),
              (std::vector<std::string>{"\"1\"", "\"a=1\"",
                                        "\"ResourceLoading_CommunicationError(http status failed [404])\"", "\"a=1\""}));
}

// An attribute named by a colon alone has no local part: every reader refuses it as not
// well-formed, since it could not be written back.
TEST_F(XmlPeer, AnAttributeWithoutALocalPartIsRefusedByEveryReader) {
    ASSERT_NE(mPort, 0);
    const auto refused = [](const std::string& read) {
        return "try { " + read + " out.report(\"read\"); } catch (e) { out.report(e.message); }\n";
    };
    EXPECT_EQ(run("var t = \"<a :=\\\"1\\\"/>\"; var d = new XmlDocument();\n" + refused("d.parse(t);") +
                  refused("d.load(new ByteStream(new ByteArray(t)));") +
                  refused("d.__invokeMethod(\"<load>\", new ByteStream(new ByteArray(t)));") +
                  refused("d = XML <<-<a :=\"1\"/>->>;") + refused("d.get(" + url("colon.xml") + ");")),
              (std::vector<std::string>(5, "\"Syntax_ParsingError(1, 9)\"")));
}

// Attributes with no blank between them are not well-formed: every reader refuses them at the
// second attribute's name, where ElementTree does (its columns count from 0).
TEST_F(XmlScript, AttributesWithoutABlankBetweenAreRefusedByEveryReaderWhereTheSecondBegins) {
    QProcess process;
    const ProgramRun python = runProgram(
        process, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import xml.etree.ElementTree as E\n"
                                              "try:\n    E.fromstring(\"<r>\\n <a b='1'c='2'/></r>\")\n"
                                              "except E.ParseError as e:\n    print('%d %d' % e.position)\n")});
    EXPECT_EQ(python.out.trimmed().toStdString(), "2 9");
    const auto refused = [](const std::string& read) {
        return "try { " + read + " out.report(\"read\"); } catch (e) { out.report(e.message); }\n";
    };
    EXPECT_EQ(run("var t = \"<r>\\n <a b='1'c='2'/></r>\"; var d = new XmlDocument();\n" + refused("d.parse(t);") +
                  refused("d.load(new ByteStream(new ByteArray(t)));") +
                  refused("d.__invokeMethod(\"<load>\", new ByteStream(new ByteArray(t)));") +
                  refused("d = XML <<-<r>\n <a b='1'c='2'/></r>->>;") + refused("d.parse(\"<a b='1' c='2'/>\");")),
              (std::vector<std::string>{"\"Syntax_ParsingError(2, 10)\"", "\"Syntax_ParsingError(2, 10)\"",
                                        "\"Syntax_ParsingError(2, 10)\"", "\"Syntax_ParsingError(2, 10)\"", "\"read\""}));
}

TEST_F(XmlPeer, ExternalEntitiesAndDtdsAreNeverRead) {
    ASSERT_NE(mPort, 0);
    QTemporaryFile secret;
    ASSERT_TRUE(secret.open());
    secret.write("SECRET-CONTENT");
    secret.flush();
    const std::string file = "file://" + secret.fileName().toStdString();
    const std::string served = "http://127.0.0.1:" + std::to_string(mPort);
    const std::string text = "<!DOCTYPE r SYSTEM '" + served + "/ext.dtd' [<!ENTITY f SYSTEM '" + file +
                             "'><!ENTITY h SYSTEM '" + served + "/ent'><!ENTITY % p SYSTEM '" + served +
                             "/pe'>%p;]><r>&f;&h;</r>";
    EXPECT_EQ(run("var t = " + stringOf(QByteArray::fromStdString(text)) + "; var d = new XmlDocument(); d.parse(t);\n"
                  "var e = new XmlDocument(); e.load(new ByteStream(new ByteArray(t))); var l = XML <<-" + text +
                  "->>;\n"
                  "out.report(d.documentElement.text, e.documentElement.text, l.toString().indexOf(\"SECRET\"));\n"
                  "var n = new XmlDocument(); n.get(" + url("hits") + "); out.report(n.documentElement.text);"),
              (std::vector<std::string>{"\"\" \"\" -1", "\"0\""}));
}

// Writing, normalising and converting walk a tree of any depth without native recursion.
TEST_F(XmlScript, DeepTreesAreWalkedWithoutNativeRecursion) {
    EXPECT_EQ(run("var d = new XmlDocument(); var e = d.createElement(\"a\"); e.appendChild(d.createTextNode(\"\"));\n"
                  "for (var i = 1; i < 100000; i++) { var p = d.createElement(\"a\"); p.appendChild(e); e = p; }\n"
                  "d.appendChild(e); d.normalize(); var o = d.getObject(); var m = \"x\";\n"
                  "for (var i = 0; i < 100000; i++) m = {a: m};\n"
                  "var w = new XmlDocument(); w.setObject(m); out.report(w.getElementsByTagName(\"a\").length, "
                  "d.getElementsByTagName(\"a\").length, o[\"a\"][\"a\"][\"a\"][\"a\"] != null);"),
              (std::vector<std::string>{"100000 100000 true"}));
}

// A tree built a hundred thousand elements deep one child at a time, in a document read from
// text and in a new one: each child goes in without a walk up the tree, and the text of such a
// document, which no reader would take back and whose indentation alone would cost the square
// of its depth, is refused as a recursion too deep, before anything is written; the tree stays.
TEST_F(XmlScript, ATreeBuiltDeepOneChildAtATimeIsKeptAndItsTextRefused) {
    LogRecorder log;
    const std::string build =
        "var c = d.documentElement; for (var i = 0; i < 100000; i++) { var e = d.createElement(\"e\"); c.appendChild(e); c = e; }\n"
        "try { d.toString(); } catch (x) { out.report(x.message); }\n"
        "var s = new ByteStream(new ByteArray(\"kept\")); try { d.save(s); } catch (x) { out.report(x.message); }\n"
        "out.report(d.getElementsByTagName(\"e\").length, c.parentNode.parentNode.nodeName);\n";
    EXPECT_EQ(run("var d = new XmlDocument(); d.parse(\"<r/>\");\n" + build),
              (std::vector<std::string>{"\"Script_StackOverFlow\"", "\"Script_StackOverFlow\"", "100000 \"e\""}));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib,
                       QStringLiteral("XmlDocument: nodes nested deeper than 1024 levels are not written as text"))
                  .size(),
              2u);
    // Qt's DOM walks up to its document at each insertion: a tree of a thousand levels more
    // than a reader takes shows the same refusal there.
    EXPECT_EQ(run("var d = new XmlDocument(); d.appendChild(d.createElement(\"r\"));\n"
                  "var c = d.documentElement; for (var i = 0; i < 2000; i++) { var e = d.createElement(\"e\"); c.appendChild(e); c = e; }\n"
                  "try { d.toString(); } catch (x) { out.report(x.message); } out.report(d.getElementsByTagName(\"e\").length);"),
              (std::vector<std::string>{"\"Script_StackOverFlow\"", "2000"}));
}

TEST_F(XmlScript, TheCompactWriterNeedsNoStackPerLevel) {
    run("out.report(new XmlDocument());");
    ASSERT_EQ(values.size(), 1u);
    const auto* writer = dynamic_cast<const XmlNodeObject*>(values[0][0].object());
    ASSERT_NE(writer, nullptr);
    QDomDocument document;
    QDomNode top = document.createTextNode(QStringLiteral("t"));
    constexpr int kDepth = 3000;
    for (int i = 0; i < kDepth; ++i) {
        QDomElement parent = document.createElement(QStringLiteral("a"));
        parent.appendChild(top);
        top = parent;
    }
    QString text;
    // A thread with a stack far smaller than a recursive walk of this depth would use.
    QThread* thread = QThread::create([&] { text = writer->getXML(top, 0); });
    thread->setStackSize(128 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    delete thread;
    EXPECT_TRUE(text.startsWith(QStringLiteral("<a><a>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</a>\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("</a>\r\n")), kDepth);
}

} // namespace
} // namespace jex::test
