// Character references above U+FFFF read as the characters they name, by every reader of the
// XML document, as Python's minidom reads them: in element text, attribute values and entity
// values, while comments, CDATA sections and processing instructions keep the reference's own
// text. The document writes the characters back, and a parse error after such a reference is
// reported at the column of the text.

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

class XmlReferences : public CoreScript {
protected:
    XmlReferences() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

// The root's attributes a and b, then each child's node type and data (a processing
// instruction's target and data), joined by "|".
const char* const kPythonView =
    "(lambda r: '|'.join([r.getAttribute('a'), r.getAttribute('b')] + [str(n.nodeType) + ' ' + "
    "(n.target + ' ' + n.data if n.nodeType == 7 else n.data) for n in r.childNodes]).encode())"
    "(__import__('xml.dom.minidom').dom.minidom.parseString(d).documentElement)";
const char* const kScriptView =
    "function view(d) { var r = d.documentElement; var s = r.getAttribute(\"a\") + \"|\" + r.getAttribute(\"b\");\n"
    "  for (var i = 0; i < r.childNodes.length; i++) { var n = r.childNodes[i]; s = s + \"|\" + str(n.nodeType) + \" \";\n"
    "    if (n.nodeType == 7) s = s + n.target + \" \" + n.data; else s = s + n.data; }\n"
    "  return s; }\n";

// Quotes and ">" where they open or end nothing: in a comment and an instruction of the
// internal subset, in an attribute value.
const QByteArray kDocument =
    "<!DOCTYPE r [<!-- it's \"> --><?i '>?><!ENTITY e \"&#x1F601;\"><!-- &#x1F602; -->]>"
    "<r a=\"&#x1F600;>x\" b='&#128512;&#x10FFFF;'>&#x1F603;&#0000128516;&e;&#xFFFD;&#65;"
    "<!--&#x1F605;--><![CDATA[&#x1F606;]]]><?p &#x1F607;?>&amp;&#x1F608;</r>";

TEST_F(XmlReferences, EveryReaderReadsThemAsMinidomDoes) {
    const QString python = QString::fromUtf8(pythonBytes(kPythonView, kDocument));
    ASSERT_TRUE(python.startsWith(QString::fromUtf8("\xF0\x9F\x98\x80>x|")));
    const std::string bytes = byteArrayOf(kDocument);
    run(std::string(kScriptView) + "var p = new XmlDocument(); p.parse(new String(" + bytes + "));\n"
        "var l = new XmlDocument(); l.load(new ByteStream(" + bytes + "));\n"
        "var v = new XmlDocument(); v.__invokeMethod(\"<load>\", new ByteStream(" + bytes + "));\n"
        "var x = XML <<-" + kDocument.toStdString() + "->>;\n"
        "out.report(view(p), view(l), view(v), view(x));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    for (const Variant& seen : values[0])
        EXPECT_EQ(seen.toQString().toStdString(), python.toStdString());
}

// Without a document type the document is read into its compact store: the same characters.
TEST_F(XmlReferences, TheCompactStoreReadsThemToo) {
    const QByteArray text = "<r a='&#x1F600;'>&#x1F603;<i>&#128516;</i></r>";
    const QByteArray python = pythonBytes(
        "(lambda r: (r.get('a') + '|' + r.text + '|' + r[0].text).encode())"
        "(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
        text);
    EXPECT_EQ(run("var d = XML <<-" + text.toStdString() + "->>; var r = d.documentElement;\n"
                  "out.report(r.getAttribute(\"a\") + \"|\" + r.firstChild.data + \"|\" + r.lastChild.text, "
                  "r.firstChild.length);"),
              (std::vector<std::string>{"\"" + python.toStdString() + "\" 2"}));
}

// What the document writes holds the characters themselves, as Python reads them back.
TEST_F(XmlReferences, TheCharactersAreWrittenBack) {
    run("var d = XML <<-<r a=\"&#x1F600;\">&#128515;</r>->>; out.report(new ByteArray(d.toString()));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    const QByteArray written = *values[0][0].toBinary();
    EXPECT_EQ(pythonBytes("(lambda r: (r.get('a') + r.text).encode())"
                          "(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
                          written),
              QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x83"));
}

// Bytes reach the reader in pieces of 1,024 characters: references across the joints, and
// the words around them, read as Python reads them.
TEST_F(XmlReferences, ReferencesAcrossThePiecesOfTheBytesReadWhole) {
    QByteArray text = "<r>";
    for (int i = 0; i < 700; ++i)
        text += i % 3 ? "&#x1F600;" : "<!-- &#x1F601; --><a b='&#128513;'>&#128514;</a>";
    text += "</r>";
    const QByteArray python = pythonBytes(
        "(lambda r: (''.join(r.itertext()) + '|' + ''.join(a.get('b') for a in r)).encode())"
        "(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
        text);
    ASSERT_EQ(python.count("\xF0\x9F\x98"), 700 + 234);
    run("var d = new XmlDocument(); d.load(new ByteStream(" + byteArrayOf(text) + ")); var r = d.documentElement;\n"
        "var b = \"\"; var l = r.getElementsByTagName(\"a\"); for (var i = 0; i < l.length; i++) b = b + "
        "l[i].getAttribute(\"b\");\n"
        "out.report(r.text + \"|\" + b);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(values[0][0].toQString(), QString::fromUtf8(python));
}

// A reference read as two units leaves the columns after it as they stand in the text: the
// same as after a reference of the same length below U+10000, from text and from bytes.
TEST_F(XmlReferences, AnErrorAfterOneIsReportedAtTheColumnOfTheText) {
    const auto error = [this](const std::string& text) {
        const std::vector<std::string> reported =
            run("var t = \"" + text + "\"; try { new XmlDocument().parse(t); } catch (e) { out.report(e.message); }\n"
                "try { new XmlDocument().load(new ByteStream(new ByteArray(t))); } catch (e) { out.report(e.message); }");
        return reported.size() == 2 && reported[0] == reported[1] ? reported[0] : ::testing::PrintToString(reported);
    };
    EXPECT_EQ(error("<r>&#x1F600;&#128512;<</r>"), error("<r>&#x0F600;&#062512;<</r>"));
    EXPECT_EQ(error("<r a='&#x1F600;'>\\n&#x1F600;&</r>"), error("<r a='&#x0F600;'>\\n&#x0F600;&</r>"));
    EXPECT_EQ(error("<r>&#x1F600;&#x1F600;\\n<</r>"), error("<r>&#x0F600;&#x0F600;\\n<</r>"));
}

// A reference to a character no document can hold and write back (U+FFFF and U+FFFE, which the
// reader takes for the marks of its text's end, half of a surrogate pair, a number past U+10FFFF)
// is read as U+FFFD, in element text, attribute values and entity values, by text and by bytes,
// with one warning that names the first; the document is written as text that reads again (a
// reference to U+FFFF used to be taken as it stood, and its document could not be read back).
// Characters XML refuses but the document holds (NUL, control characters) read as before, and a
// reference of many leading zeros as the character it names, as Python reads it.
TEST_F(XmlReferences, AReferenceToACharacterNoDocumentHoldsIsReadAsTheReplacement) {
    struct Case {
        QByteArray document;
        std::string read; // the attribute a, "|", the root's text (UTF-8)
        const char* warned; // the first reference named by the warning, or none
    };
    const Case cases[] = {
        {"<r>&#xFFFF;</r>", "|\xEF\xBF\xBD", "&#xFFFF;"},
        {"<r>&#xFFFE;&#xFFFF;</r>", "|\xEF\xBF\xBD\xEF\xBF\xBD", "&#xFFFE;"},
        {"<r>&#xD800;</r>", "|\xEF\xBF\xBD", "&#xD800;"},
        {"<r>&#56319;</r>", "|\xEF\xBF\xBD", "&#56319;"},
        {"<r>&#x110000;</r>", "|\xEF\xBF\xBD", "&#x110000;"},
        {"<r>&#99999999999999999999;</r>", "|\xEF\xBF\xBD", "&#99999999999999999999;"},
        {"<r a='&#xFFFF;'/>", "\xEF\xBF\xBD|", "&#xFFFF;"},
        {"<!DOCTYPE r [<!ENTITY e \"&#xDFFF;\">]><r>&e;</r>", "|\xEF\xBF\xBD", "&#xDFFF;"},
        {"<r>&#x000000000000000000000000000000FFFF;</r>", "|\xEF\xBF\xBD", "&#x000000000000000000000...;"},
        {"<r>&#0;&#x1;</r>", std::string("|\0\x01", 3), nullptr},
        {"<r>&#x000000000000000000000000000000000041;</r>", "|A", nullptr},
        {"<r a='&#00000000000000000000000000000000128512;'>x</r>", "\xF0\x9F\x98\x80|x", nullptr},
        {"<r>&#x9;&#xFFFD;&#x10FFFF;&#x1F600;</r>", "|\t\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        const std::string text = byteArrayOf(c.document);
        LogRecorder log;
        const std::vector<std::string> seen =
            run("function view(d) { var r = d.documentElement; var s = r.getAttribute(\"a\") + \"|\";\n"
                "  for (var i = 0; i < r.childNodes.length; i++) s = s + r.childNodes[i].data; return s; }\n"
                "function again(d) { var back = new XmlDocument(); back.parse(d.toString()); return view(back); }\n"
                "var t = new XmlDocument(); t.parse(new String(" + text + "));\n"
                "var b = new XmlDocument(); b.load(new ByteStream(" + text + "));\n"
                "out.report(new ByteArray(view(t)), new ByteArray(view(b)), new ByteArray(again(t)));");
        ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(seen);
        for (const Variant& v : values[0])
            EXPECT_EQ(QByteArray(*v.toBinary()).toStdString(), c.read);
        const std::vector<QString> warnings = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("read as U+FFFD"));
        if (!c.warned) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
            continue;
        }
        // Once for the text, once for the bytes; the written document has nothing to replace.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("(the first, %1, at line 1, column ").arg(QLatin1String(c.warned))))
            << warnings[0].toStdString();
    }
    // Python reads the characters that a document holds as the document does.
    EXPECT_EQ(pythonBytes("(lambda r: (r.get('a') + '|' + r.text).encode())"
                          "(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
                          "<r a='&#00000000000000000000000000000000128512;'>&#x000000000000000000000000000000000041;</r>"),
              QByteArray("\xF0\x9F\x98\x80|A"));
}

} // namespace
} // namespace jex::test
