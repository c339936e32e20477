// A document that declares an encoding other than UTF-8 is saved in that encoding: Python's
// ElementTree and our own load read back the texts and values that were saved, whether the
// document was only read (its compact store writes it) or changed after its reading (Qt's DOM
// writes it). What the encoding cannot hold is one character reference each; markup it cannot
// hold is refused with a warning, and nothing is written.

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/log_capture.h"

#include <jex_core/xml_declared_encoding.h>

#include <QDomDocument>
#include <QTextCodec>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class XmlDeclaredEncoding : public CoreScript {
protected:
    XmlDeclaredEncoding() : CoreScript(ContextOptions::None, ApiVersion(8)) {}

    std::vector<QString> warnings() {
        return log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("XmlDocument.save"));
    }

    LogRecorder log;
};

const char* const kSink = "namespace T { class Sink {\n"
                          "  property calls { get { return mCalls; } set(v) { mCalls = v; } var mCalls = 0; }\n"
                          "  property bytes { get { return mBytes; } set(v) { mBytes = v; } var mBytes = null; }\n"
                          "  function write(b) { calls = calls + 1; bytes = b; }\n"
                          "} }\n";

struct EncodingCase {
    const char* name;
    const char* encoding;
    // A script text: characters the encoding holds (beyond ASCII where it has any), then
    // characters it does not hold (one outside the BMP among them).
    const char* text;
    // The same as UTF-8.
    const char* utf8;
    // The text as markup, where "<" and "&" are escaped; null: the text itself.
    const char* markup = nullptr;
};

const EncodingCase kEncodings[] = {
    {"Latin1", "ISO-8859-1", "\\u00e9\\u00ff<&\\u4e2d\\ud83d\\ude00", "\xC3\xA9\xC3\xBF<&\xE4\xB8\xAD\xF0\x9F\x98\x80",
     "\\u00e9\\u00ff&lt;&amp;\\u4e2d\\ud83d\\ude00"},
    {"ShiftJis", "Shift_JIS", "\\u4e2d\\u3042\\uff71\\u00e9\\ud83d\\ude00",
     "\xE4\xB8\xAD\xE3\x81\x82\xEF\xBD\xB1\xC3\xA9\xF0\x9F\x98\x80"},
    {"Ascii", "US-ASCII", "~\\u00e9\\u4e2d\\ud83d\\ude00", "~\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    {"Windows1252", "windows-1252", "\\u20ac\\u00e9\\u4e2d\\ud83d\\ude00", "\xE2\x82\xAC\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    {"Utf8", "UTF-8", "\\u00e9\\u4e2d\\ud83d\\ude00", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    {"Utf16", "UTF-16", "\\u00e9\\u4e2d\\ud83d\\ude00", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
};

struct Road {
    const char* name;
    // Makes the document d, declaring %ENC% and holding %TEXT% (as markup: %MARKUP%) in the
    // text and in the attribute "a" of its element.
    const char* source;
};

const Road kRoads[] = {
    {"Read", "var d = new XmlDocument(); d.parse(\"<?xml version=\\\"1.0\\\" encoding=\\\"%ENC%\\\"?>"
             "<r a=\\\"%MARKUP%\\\">%MARKUP%</r>\");\n"},
    {"Changed", "var d = new XmlDocument(); d.parse(\"<?xml version=\\\"1.0\\\" encoding=\\\"%ENC%\\\"?><r/>\");\n"
                "d.documentElement.setAttribute(\"a\", \"%TEXT%\"); "
                "d.documentElement.appendChild(d.createTextNode(\"%TEXT%\"));\n"},
};

std::string substituted(std::string source, const std::string& mark, const std::string& by) {
    for (std::size_t at = source.find(mark); at != std::string::npos; at = source.find(mark, at + by.size()))
        source.replace(at, mark.size(), by);
    return source;
}

class XmlDeclaredEncodingCases : public XmlDeclaredEncoding,
                                 public ::testing::WithParamInterface<std::tuple<EncodingCase, Road>> {};

TEST_P(XmlDeclaredEncodingCases, SavedBytesReadBackAsTheDocument) {
    const EncodingCase& c = std::get<0>(GetParam());
    const Road& road = std::get<1>(GetParam());
    const std::string make = substituted(substituted(substituted(road.source, "%ENC%", c.encoding), "%TEXT%", c.text),
                                         "%MARKUP%", c.markup ? c.markup : c.text);
    run(std::string(kSink) + make +
        "var s = new T::Sink(); d.save(s); var e = new XmlDocument(); e.load(new ByteStream(new ByteArray(s.bytes)));\n"
        "out.report(s.calls, s.bytes, d.toString(), d.xml, e.documentElement.text, e.documentElement.getAttribute(\"a\"));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines) << make;
    const std::vector<Variant>& seen = values[0];
    ASSERT_EQ(seen.size(), 6u);
    const QString expected = QString::fromUtf8(c.utf8);
    EXPECT_EQ(seen[0].toInteger(), 1);
    const QByteArray bytes = *seen[1].toBinary();
    // Python reads the file as the encoding it declares; its expat takes no multi-byte
    // encoding but UTF-8, so Python's codec decodes a Shift_JIS one first.
    const QByteArray python = pythonBytes(
        "(lambda r: (r.text + '|' + r.get('a')).encode('utf-8'))(__import__('xml.etree.ElementTree').etree."
        "ElementTree.fromstring(d.decode('shift_jis') if b'Shift_JIS' in d[:50] else d))",
        bytes);
    EXPECT_EQ(QString::fromUtf8(python).toStdString(), (expected + QLatin1Char('|') + expected).toStdString())
        << bytes.toStdString();
    EXPECT_EQ(seen[4].toQString().toStdString(), expected.toStdString());
    EXPECT_EQ(seen[5].toQString().toStdString(), expected.toStdString());
    // One reference for a character outside the BMP, never one per surrogate.
    EXPECT_FALSE(bytes.contains("&#xd83d;")) << bytes.toStdString();
    // toString is the text the bytes are, declaration and references alike; so is xml.
    const QString text = seen[2].toQString();
    EXPECT_EQ(QTextCodec::codecForName(c.encoding)->toUnicode(bytes).toStdString(), text.toStdString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version='1.0' encoding='%1'?>\n").arg(QLatin1String(c.encoding))))
        << text.toStdString();
    EXPECT_EQ(seen[3].toQString().toStdString(), text.toStdString());
    EXPECT_TRUE(warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Encodings, XmlDeclaredEncodingCases,
                         ::testing::Combine(::testing::ValuesIn(kEncodings), ::testing::ValuesIn(kRoads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A document read is saved in pieces as it is walked, each in the declared encoding, a
// character outside the BMP one reference wherever the pieces are cut.
TEST_F(XmlDeclaredEncoding, ADocumentReadIsSavedInPiecesInItsEncoding) {
    run("namespace T {\n"
        "  class Pieces { property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
        "    function write(b) { sink.report(b); } }\n"
        "}\n"
        "T::Pieces w; w.sink = out;\n"
        "var text = \"<?xml version='1.0' encoding='ISO-8859-1'?><r>\"; for (var i = 0; i < 6000; i++) "
        "text = text + \"<i n=\\\"\\u00e9\\ud83d\\ude00\" + str(i) + \"\\\">\\u00e9\\ud83d\\ude00 &amp; \" + str(i) + \"</i>\";\n"
        "var d = new XmlDocument(); d.parse(text + \"</r>\"); d.save(w); out.report(d.toString());");
    ASSERT_GE(values.size(), 3u) << ::testing::PrintToString(lines);
    QByteArray saved;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        saved += *values[i].at(0).toBinary();
    EXPECT_EQ(QString::fromLatin1(saved).toStdString(), values.back()[0].toQString().toStdString());
    EXPECT_FALSE(saved.contains("&#xd83d;"));
    EXPECT_EQ(elementTreeOfFile(saved, "len(r), r[5999].get('n') == '\\u00e9\\U0001F6005999', "
                                       "r[5999].text == '\\u00e9\\U0001F600 & 5999'"),
              "6000 True True");
    EXPECT_TRUE(warnings().empty());
}

// A UTF-8 document is written as Qt writes it, and so is the text of a document whose
// characters its encoding holds.
TEST(XmlDeclaredText, IsQtsTextWhereTheEncodingHoldsEveryCharacter) {
    const char* const texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"\xC3\xA9\">&e;\xF0\x9F\x98\x80</r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE r SYSTEM \"r.dtd\"><!--c--><r a=\"x&amp;\xC3\xA9\">"
        "<i>t<![CDATA[<>]]></i><?p d?></r><!--z-->",
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r xmlns=\"urn:a\"><b:i xmlns:b=\"urn:b\" b:k=\"\xE4\xB8\xAD\"/></r>",
        "<r>\xF0\x9F\x98\x80</r>",
    };
    for (const char* text : texts) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString::fromUtf8(text), true)) << text;
        EXPECT_EQ(objects::core::xml::documentText(document).toStdString(), document.toString(1).toStdString());
        EXPECT_EQ(objects::core::xml::declaredText(document).toStdString(), document.toString(1).toStdString());
    }
}

// A CDATA section cannot hold a reference either, but its text can be written as sections
// and references between them, which read back as the same text.
struct CDataCase {
    const char* name;
    const char* encoding;
    const char* make; // a document "d" whose element holds the section "euro \u20ac inside"
};

const CDataCase kCDataCases[] = {
    {"ReadLatin1", "ISO-8859-1",
     "var d = new XmlDocument(); d.parse(\"<?xml version='1.0' encoding='ISO-8859-1'?><r><![CDATA[euro \\u20ac inside]]></r>\");"},
    {"MadeAscii", "US-ASCII",
     "var d = new XmlDocument(); d.parse(\"<?xml version='1.0' encoding='US-ASCII'?><r/>\");\n"
     "d.documentElement.appendChild(d.createCDATASection(\"euro \\u20ac inside\"));"},
};

class XmlDeclaredEncodingCData : public XmlDeclaredEncoding, public ::testing::WithParamInterface<CDataCase> {};

TEST_P(XmlDeclaredEncodingCData, ASectionIsWrittenInPartsAroundWhatTheEncodingCannotHold) {
    run(std::string(kSink) + GetParam().make +
        "\nvar s = new T::Sink(); d.save(s); var e = new XmlDocument(); e.load(new ByteStream(new ByteArray(s.bytes)));\n"
        "out.report(s.calls, s.bytes, e.documentElement.text);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(values[0][0].toInteger(), 1);
    const QByteArray bytes = *values[0][1].toBinary();
    EXPECT_TRUE(bytes.contains("<![CDATA[euro ]]>&#x20ac;<![CDATA[ inside]]>")) << bytes.toStdString();
    EXPECT_EQ(values[0][2].toQString().toStdString(), "euro \xE2\x82\xAC inside");
    EXPECT_EQ(elementTreeOfFile(bytes, "r.text == 'euro \\u20ac inside'"), "True") << bytes.toStdString();
    EXPECT_TRUE(warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Sections, XmlDeclaredEncodingCData, ::testing::ValuesIn(kCDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name, a comment or an instruction cannot hold a reference: the save of a document with
// one the encoding cannot hold fails as a failed write does, before any byte, and the warning
// names what.
TEST_F(XmlDeclaredEncoding, MarkupTheEncodingCannotHoldIsRefused) {
    const char* const sources[] = {
        "var d = new XmlDocument(); d.parse(\"<?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?>"
        "<r><\\u4e2d\\u6587 k=\\\"v\\\"/><!--\\ud83d\\ude00--></r>\");\n",
        "var d = new XmlDocument(); d.parse(\"<?xml version=\\\"1.0\\\" encoding=\\\"ISO-8859-1\\\"?><r/>\");\n"
        "d.documentElement.appendChild(d.createElement(\"\\u4e2d\\u6587\")).setAttribute(\"k\", \"v\");\n"
        "d.documentElement.appendChild(d.createComment(\"\\ud83d\\ude00\"));\n",
    };
    std::size_t count = 0;
    for (const char* source : sources) {
        run(std::string(count == 0 ? kSink : "") + source +
            "var s = new T::Sink(); var raised = \"\"; try { d.save(s); } catch (e) { raised = e.message; }\n"
            "out.report(s.calls, d.toString(), raised);");
        ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(values[0][0].toInteger(), 0);
        EXPECT_TRUE(values[0][1].toQString().contains(QString::fromUtf8("<\xE4\xB8\xAD\xE6\x96\x87 k=\"v\"/>")));
        EXPECT_EQ(values[0][2].toQString().toStdString(), "General_IOError");
        const std::vector<QString> told = warnings();
        ASSERT_EQ(told.size(), ++count);
        EXPECT_TRUE(told.back().contains(QString::fromUtf8("the name \"\xE4\xB8\xAD\xE6\x96\x87\""))) << told.back().toStdString();
        EXPECT_TRUE(told.back().contains(QString::fromUtf8("\"\xF0\x9F\x98\x80\" (U+1F600) in a comment"))) << told.back().toStdString();
        EXPECT_TRUE(told.back().contains(QStringLiteral("ISO-8859-1"))) << told.back().toStdString();
        values.clear();
        lines.clear();
    }
}

} // namespace
} // namespace jex::test
