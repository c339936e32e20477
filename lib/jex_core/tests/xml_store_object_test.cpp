// Scripts over read documents, which a compact store serves until they need Qt's DOM: each
// script reports the same with its document first turned into Qt's DOM (its text form is
// written first), through walks, changes after the reading, a reading again while nodes of the
// old content are held, and a failed reading.

#include "converter_peer.h"
#include "core_script_support.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class XmlStoreScript : public CoreScript {
protected:
    XmlStoreScript() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

struct StoreCase {
    const char* what;
    // "%TURN%" marks where the turned run writes the document's text.
    const char* source;
    std::vector<std::string> expected;
};

class XmlStoreCases : public XmlStoreScript, public ::testing::WithParamInterface<StoreCase> {};

std::string withTurn(const std::string& source, const std::string& turn) {
    std::string out = source;
    const std::size_t at = out.find("%TURN%");
    return at == std::string::npos ? out : out.replace(at, 6, turn);
}

TEST_P(XmlStoreCases, ReportAsQtsDom) {
    const StoreCase& c = GetParam();
    const std::vector<std::string> stored = run(withTurn(c.source, ""));
    EXPECT_EQ(stored, c.expected) << c.source;
    EXPECT_EQ(stored, run(withTurn(c.source, "d.toString();"))) << c.source;
}

const StoreCase kCases[] = {
    {"AWalkReadsNamesValuesAndAttributes",
     "var d = XML <<-<?xml version=\"1.0\"?><r xmlns:p=\"urn:p\" a=\"1\"><!--c--><p:e p:k=\"v\" k=\"w\">t<![CDATA[x]]></p:e>"
     "<i>1</i><i>2</i><?pi d?></r>->>; %TURN%\n"
     "var r = d.documentElement; var t = \"\";\n"
     "for (var n = r.firstChild; n.isValid; n = n.nextSibling) t = t + n.nodeName + \"|\" + str(n.nodeType) + \"|\" + "
     "n.nodeValue + \"|\" + n.localName + \"|\" + n.namespaceURI + \"|\" + n.prefix + \";\";\n"
     "out.report(t); var e = r.firstChild.nextSibling;\n"
     "out.report(e.tagName, e.text, e.getAttribute(\"p:k\"), e.getAttributeNS(\"urn:p\", \"k\"), e.getAttribute(\"q\"), "
     "e.hasAttribute(\"k\"), e.hasAttributeNS(\"urn:p\", \"k\"), e.hasAttributes(), e.hasChildNodes());\n"
     "out.report(e.parentNode.nodeName, e.firstChild.data, e.firstChild.length, e.lastChild, r.lastChild.target, "
     "r.lastChild.data, r.lastChild.previousSibling.text);\n"
     "var l = d.getElementsByTagName(\"i\"); out.report(l.length, l[0].text, l[1].firstChild.nodeValue, l[2].isValid, "
     "r.getElementsByTagNameNS(\"urn:p\", \"e\").length, r.childNodes.length, d.firstChild.nodeName, d.firstChild.data);\n"
     "out.report(l[0].isEqualNode(r.getElementsByTagName(\"i\")[0]), l[0].isEqualNode(l[1]), l.nextNode().text, "
     "r.firstChild.previousSibling.isValid);",
     {"\"#comment|8|c|||;p:e|1||e|urn:p|p;i|1||i||;i|1||i||;pi|7|d|||;\"",
      "\"e\" \"tx\" \"v\" \"v\" \"\" true true true true", "\"r\" \"t\" 1 <JEX::Common::Core::XmlCDATASection> \"pi\" \"d\" \"2\"",
      "2 \"1\" \"2\" false 1 5 \"xml\" \"version='1.0'\"", "true false \"1\" false"}},
    {"TheDocumentNodeIsADocumentObject",
     "var d = XML <<-<r><i/></r>->>; %TURN% var r = d.documentElement; var p = r.parentNode;\n"
     "out.report(p, p.nodeName, r.ownerDocument.documentElement.firstChild.nodeName, d.childNodes[0].nodeName);",
     {"<JEX::Common::Core::XmlDocument> \"#document\" \"i\" \"r\""}},
    {"ChangesAfterTheReadingReachEveryHeldNode",
     "var d = XML <<-<r><i>1</i><i>2</i></r>->>; %TURN% var r = d.documentElement; var i = r.firstChild;\n"
     "var t = i.firstChild; var l = d.getElementsByTagName(\"i\"); var k = r.childNodes;\n"
     "r.setAttribute(\"n\", \"1\"); i.appendChild(d.createElement(\"x\")); r.removeChild(r.lastChild);\n"
     "out.report(t.parentNode.parentNode.getAttribute(\"n\"), l.length, l[1].parentNode.isValid, k[0].xml, "
     "t.isEqualNode(i.firstChild), d.toString());",
     {"\"1\" 2 false \"<i>1<x/></i>\r\n\" true \"<r n=\"1\">\n <i>1<x/>\n </i>\n</r>\n\""}},
    {"ReadingAgainLeavesHeldNodesWithTheOldContent",
     "var d = new XmlDocument(); d.parse(\"<a><b>x</b></a>\"); %TURN% var b = d.documentElement.firstChild;\n"
     "var l = d.getElementsByTagName(\"b\"); d.parse(\"<c><b/></c>\");\n"
     "out.report(b.nodeName, b.firstChild.data, l.length, l[0].firstChild.data, d.documentElement.nodeName, "
     "d.getElementsByTagName(\"b\").length);\n"
     "d.parse(\"<e/>\"); out.report(d.toString(), b.firstChild.data);",
     {"\"b\" \"x\" 1 \"x\" \"c\" 1", "\"<e/>\n\" \"x\""}},
    {"ADocumentReadAgainWithNothingHeldIsReadAsNew",
     "var d = new XmlDocument(); d.parse(\"<a/>\"); %TURN% d.parse(\"<b><c/></b>\"); var c = d.documentElement.firstChild;\n"
     "c.setAttribute(\"k\", \"v\"); out.report(d.toString(), c.ownerDocument.documentElement.nodeName);",
     {"\"<b>\n <c k=\"v\"/>\n</b>\n\" \"b\""}},
    {"LoadDropsBlankText",
     "var d = new XmlDocument(); d.load(new ByteStream(new ByteArray(\"<r>\\n <i k=\\\"v\\\">t</i>\\n</r>\"))); %TURN%\n"
     "var r = d.documentElement; out.report(r.childNodes.length, r.childNodes[0].getAttribute(\"k\"), r.text);",
     {"1 \"v\" \"t\""}},
    {"AFailedReadingKeepsTheTextBeforeTheFailure",
     "var d = new XmlDocument(); try { d.parse(\"<r><a>t</a><b>u<c></b>\"); } catch (e) { out.report(e.message); }\n"
     "%TURN% var r = d.documentElement; out.report(r.childNodes.length, r.text, r.lastChild.firstChild.data);",
     {"\"Syntax_ParsingError(1, 22)\"", "2 \"tu\" \"u\""}},
    {"ADocumentTypeIsReadIntoQtsDom",
     "var d = new XmlDocument(); d.parse(\"<!DOCTYPE r [<!ENTITY e \\\"v\\\">]><r>&e;</r>\"); %TURN%\n"
     "out.report(d.documentElement.text, d.documentElement.firstChild.nodeName);",
     {"\"v\" \"#text\""}},
    // Changes the store makes itself, which must leave what Qt's DOM leaves after them.
    {"AttributesSetOnReadElements",
     "var d = XML <<-<r xmlns:p=\"urn:p\" a=\"1\" p:k=\"v\"><i b=\"2\"/><p:e/></r>->>; %TURN% var r = d.documentElement;\n"
     "r.setAttribute(\"a\", \"one\"); r.setAttribute(\"p:k\", \"w\"); r.setAttribute(\"k\", \"x\"); r.setAttribute(\"n\", \"&<\\\"\");\n"
     "r.firstChild.setAttribute(\"c\", \"3\"); r.firstChild.setAttribute(\"b\", \"\\t\"); r.lastChild.setAttribute(\"z2\", \"z\");\n"
     "out.report(r.getAttribute(\"a\"), r.getAttributeNS(\"urn:p\", \"k\"), r.getAttribute(\"n\"), r.hasAttribute(\"k\"), "
     "r.firstChild.getAttribute(\"c\"), r.lastChild.getAttribute(\"z2\"), r.attributes.length);\n"
     "var t = d.toString(); var e = new XmlDocument(); e.parse(t); var q = e.documentElement;\n"
     "out.report(t.length, q.getAttribute(\"a\"), q.getAttribute(\"p:k\"), q.getAttribute(\"n\"), q.firstChild.getAttribute(\"b\"), "
     "q.lastChild.getAttribute(\"z2\"));",
     {"\"one\" \"x\" \"&<\"\" false \"3\" \"z\" 3", "114 \"one\" \"x\" \"&<\"\" \"\t\" \"z\""}},
    {"NodesMadeAndPutIn",
     "var d = XML <<-<r><a/><b>t</b></r>->>; %TURN% var r = d.documentElement; var a = r.firstChild; var b = r.lastChild;\n"
     "var e = d.createElement(\"e\"); e.setAttribute(\"id\", \"1\"); e.appendChild(d.createTextNode(\"x<y\"));\n"
     "r.insertBefore(e, b); b.appendChild(d.createCDATASection(\"c]]>d\")); a.appendChild(d.createComment(\"m\"));\n"
     "r.appendChild(d.createProcessingInstruction(\"p\", \"q\")); var n = d.createElementNS(\"urn:n\", \"n:x\");\n"
     "r.replaceChild(n, a); n.appendChild(a); var t = b.firstChild; b.removeChild(t); r.appendChild(t);\n"
     "out.report(r.childNodes.length, e.parentNode.nodeName, e.text, a.parentNode.nodeName, t.parentNode.nodeName, "
     "b.text, r.text, n.namespaceURI, n.localName, d.createElement(\"z\").parentNode.isValid);\n"
     "out.report(d.toString());",
     {"5 \"r\" \"x<y\" \"n:x\" \"r\" \"c]]>d\" \"x<yc]]>dt\" \"urn:n\" \"x\" false",
      "\"<r>\n <n:x xmlns:n=\"urn:n\">\n  <a>\n   <!--m-->\n  </a>\n </n:x>\n <e id=\"1\">x&lt;y</e>\n"
      " <b><![CDATA[c]]]]><![CDATA[>d]]></b>\n<?p q?>t</r>\n\""}},
    {"DataChangedAndNodesRefused",
     "var d = XML <<-<r><!--c-->t<?p q?></r>->>; %TURN% var r = d.documentElement;\n"
     "var c = r.firstChild; var t = c.nextSibling; var p = r.lastChild;\n"
     "c.data = \"k\"; c.appendData(\"-\"); t.insertData(1, \"ext\"); t.appendData(\"!\"); p.data = \"z\"; t.nodeValue = t.data + \"?\";\n"
     "out.report(d.appendChild(d.createElement(\"second\")).isValid, d.appendChild(d.createTextNode(\"x\")).isValid, "
     "r.appendChild(r).isValid, t.appendChild(d.createElement(\"u\")).isValid, c.data, t.data, p.data);\n"
     "out.report(d.toString());",
     {"false false false false \"k\" \"text!?\" \"z\"", "\"<r>\n <!--k-->text!?<?p z?>\n</r>\n\""}},
};
INSTANTIATE_TEST_SUITE_P(Store, XmlStoreCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A read document is saved as it is walked: its writer gets it in pieces, none cut inside a
// character, which together are the UTF-8 bytes of its text form, and which Python's
// ElementTree reads as the same document.
TEST_F(XmlStoreScript, ADocumentReadIsSavedInPiecesAsItIsWalked) {
    run("namespace T {\n"
        "  class Pieces { property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
        "    function write(b) { sink.report(b); } }\n"
        "}\n"
        "T::Pieces w; w.sink = out;\n"
        "var text = \"<r>\"; for (var i = 0; i < 6000; i++) text = text + \"<i n=\\\"\" + str(i) + \"\\\">\\u00e9\\u263a\\ud83d\\ude00 &amp; \" + str(i) + \"</i>\";\n"
        "var d = new XmlDocument(); d.parse(text + \"</r>\"); d.save(w);\n"
        "out.report(d.toString(), d.getElementsByTagName(\"i\").length);");
    ASSERT_GE(values.size(), 3u) << ::testing::PrintToString(lines);
    const std::vector<Variant>& last = values.back();
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].toInteger(), 6000);
    const QByteArray whole = last[0].toQString().toUtf8();
    QByteArray saved;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const QByteArray piece = *values[i].at(0).toBinary();
        EXPECT_TRUE(QString::fromUtf8(piece).toUtf8() == piece) << "piece " << i << " is whole UTF-8";
        saved += piece;
    }
    EXPECT_EQ(values.size() - 1, static_cast<std::size_t>((last[0].toQString().size() + 65535) / 65536));
    EXPECT_TRUE(saved == whole);
    EXPECT_EQ(elementTreeOfFile(saved, "len(r), r[5999].get('n'), r[5999].text == '\\u00e9\\u263a\\U0001F600 & 5999'"),
              "6000 5999 True");
}

// A read document a script changes (attributes set, nodes made and put in, data changed) is
// still served by its store and saved in pieces as it is walked, with every change in them, as
// Python's ElementTree reads them; Qt's DOM of it, many times the size, is never made.
TEST_F(XmlStoreScript, AChangedDocumentIsStillSavedInPiecesAsItIsWalked) {
    run("namespace T {\n"
        "  class Pieces { property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
        "    function write(b) { sink.report(b); } }\n"
        "}\n"
        "T::Pieces w; w.sink = out;\n"
        "var text = \"<r>\"; for (var i = 0; i < 6000; i++) text = text + \"<i n=\\\"\" + str(i) + \"\\\">v \" + str(i) + \"</i>\";\n"
        "var d = new XmlDocument(); d.parse(text + \"</r>\"); var r = d.documentElement; var items = r.childNodes;\n"
        "r.setAttribute(\"edited\", \"yes\"); for (var k = 0; k < items.length; k = k + 1000) items[k].setAttribute(\"seen\", str(k));\n"
        "var added = d.createElement(\"added\"); added.appendChild(d.createTextNode(\"new & last\")); r.appendChild(added);\n"
        "items[1].firstChild.data = \"changed\"; r.removeChild(items[2]);\n"
        "d.save(w); out.report(d.toString());");
    ASSERT_GE(values.size(), 3u) << ::testing::PrintToString(lines);
    QByteArray saved;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        saved += *values[i].at(0).toBinary();
    EXPECT_TRUE(saved == values.back()[0].toQString().toUtf8());
    EXPECT_EQ(elementTreeOfFile(saved, "len(r), r.get('edited'), r[0].get('seen'), r[999].get('seen'), r[1].text, "
                                       "r[2].get('n'), r[-1].tag, r[-1].text"),
              "6000 yes 0 1000 changed 3 added new & last");
}

// A writer may change the document it is given in pieces: the save goes on with the document
// as it was when the save began, and the change is there afterwards.
TEST_F(XmlStoreScript, AWriterThatChangesTheDocumentGetsItAsItWasWhenTheSaveBegan) {
    run("namespace T {\n"
        "  class Changing { property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
        "    property doc { get { return d; } set(v) { d = v; } var d = null; }\n"
        "    property calls { get { return n; } set(v) { n = v; } var n = 0; }\n"
        "    function write(b) { if (calls == 0) { doc.documentElement.setAttribute(\"z\", \"1\");\n"
        "      doc.documentElement.appendChild(doc.createElement(\"late\")); }\n"
        "      calls = calls + 1; sink.report(b); } }\n"
        "}\n"
        "var text = \"<r>\"; for (var i = 0; i < 6000; i++) text = text + \"<i n=\\\"\" + str(i) + \"\\\">\\ud83d\\ude00 \" + str(i) + \"</i>\";\n"
        "var d = new XmlDocument(); d.parse(text + \"</r>\"); var before = d.toString();\n"
        "T::Changing w; w.sink = out; w.doc = d; d.save(w);\n"
        "out.report(before, d.toString());");
    ASSERT_GE(values.size(), 3u) << ::testing::PrintToString(lines);
    const std::vector<Variant>& last = values.back();
    ASSERT_EQ(last.size(), 2u);
    QByteArray saved;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        saved += *values[i].at(0).toBinary();
    EXPECT_TRUE(saved == last[0].toQString().toUtf8()) << saved.size() << " bytes saved";
    const QString after = last[1].toQString();
    EXPECT_TRUE(after.startsWith(QStringLiteral("<r z=\"1\">"))) << after.left(40).toStdString();
    EXPECT_TRUE(after.endsWith(QStringLiteral(" <late/>\n</r>\n"))) << after.right(40).toStdString();
}

} // namespace
} // namespace jex::test
