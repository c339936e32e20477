// Character references above U+FFFF read as the characters they name, by every reader of the
// XML document, as Python's minidom reads them: in element text, attribute values and entity
// values, while comments, CDATA sections and processing instructions keep the reference's own
// text. The document writes the characters back, and a parse error after such a reference is
// reported at the column of the text.

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"
#include "support/process.h"

#include <QProcess>
#include <QStringList>

#include <iterator>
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

// A reference to a character XML does not have (U+FFFF and U+FFFE, which the reader takes for
// the marks of its text's end, half of a surrogate pair, a number past U+10FFFF, NUL and the
// control characters but TAB and the line ends) is refused where it stands, in element text,
// attribute values and entity values, by text and by bytes, as Python's ElementTree refuses it
// (such references used to be read as U+FFFD, or NUL as nothing); so is such a character
// itself. A reference of many leading zeros reads as the character it names, as Python reads it.
TEST_F(XmlReferences, AReferenceToACharacterXmlDoesNotHaveIsRefusedAsPythonRefusesIt) {
    struct Case {
        QByteArray document;
        std::string read; // the attribute a, "|", the root's text (UTF-8); empty: refused
    };
    const Case cases[] = {
        {"<r>&#xFFFF;</r>", ""},
        {"<r>&#xFFFE;&#xFFFF;</r>", ""},
        {"<r>&#xD800;</r>", ""},
        {"<r>&#56319;</r>", ""},
        {"<r>&#x110000;</r>", ""},
        {"<r>&#99999999999999999999;</r>", ""},
        {"<r a='&#xFFFF;'/>", ""},
        {"<!DOCTYPE r [<!ENTITY e \"&#xDFFF;\">]><r>&e;</r>", ""},
        {"<r>&#x000000000000000000000000000000FFFF;</r>", ""},
        {"<r>&#0;</r>", ""},
        {"<r a='&#x1;'/>", ""},
        {"<r>\x01</r>", ""},
        {"<r>&#x000000000000000000000000000000000041;</r>", "|A"},
        {"<r a='&#00000000000000000000000000000000128512;'>x</r>", "\xF0\x9F\x98\x80|x"},
        {"<r>&#x9;&#xFFFD;&#x10FFFF;&#x1F600;</r>", "|\t\xEF\xBF\xBD\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80"},
    };
    QString program = QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                     "for h in sys.argv[1:]:\n"
                                     "    try:\n"
                                     "        r = E.fromstring(bytes.fromhex(h)); print((r.get('a', '') + '|' + (r.text or '')).encode().hex())\n"
                                     "    except E.ParseError:\n"
                                     "        print('')\n");
    QStringList arguments{QStringLiteral("-c"), program};
    for (const Case& c : cases)
        arguments << QString::fromLatin1(c.document.toHex());
    QProcess python;
    const ProgramRun peer = runProgram(python, QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_EQ(peer.code, 0) << peer.err.toStdString();
    const QStringList theirs = peer.out.split(QLatin1Char('\n'));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.document.toStdString());
        EXPECT_EQ(QByteArray::fromHex(theirs.value(static_cast<int>(i)).toLatin1()).toStdString(), c.read);
        const std::string text = byteArrayOf(c.document);
        const std::vector<std::string> seen =
            run("function view(d) { var r = d.documentElement; var s = r.getAttribute(\"a\") + \"|\";\n"
                "  for (var i = 0; i < r.childNodes.length; i++) s = s + r.childNodes[i].data; return s; }\n"
                "function again(d) { var back = new XmlDocument(); back.parse(d.toString()); return view(back); }\n"
                "function fromText(bytes) { try { var t = new XmlDocument(); t.parse(new String(bytes));\n"
                "  return new ByteArray(view(t) + \"/\" + again(t)); } catch (e) { return new ByteArray(e.message); } }\n"
                "function fromBytes(bytes) { try { var b = new XmlDocument(); b.load(new ByteStream(bytes));\n"
                "  return new ByteArray(view(b)); } catch (e) { return new ByteArray(e.message); } }\n"
                "out.report(fromText(" + text + "), fromBytes(" + text + "));");
        ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(seen);
        const std::string first = QByteArray(*values[0][0].toBinary()).toStdString();
        const std::string second = QByteArray(*values[0][1].toBinary()).toStdString();
        values.clear();
        lines.clear();
        if (c.read.empty()) {
            EXPECT_EQ(first.rfind("Syntax_ParsingError(", 0), 0u) << first;
            EXPECT_EQ(second.rfind("Syntax_ParsingError(", 0), 0u) << second;
        } else {
            EXPECT_EQ(first, c.read + "/" + c.read);
            EXPECT_EQ(second, c.read);
        }
    }
}

} // namespace
} // namespace jex::test
