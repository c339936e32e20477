// What XML reads before and around the markup, as every reader reads it and Qt's reader does
// not: line ends read as line feeds, a TAB or line end written in an attribute's value read
// as a space (a reference to one as the character), a no-break space kept as text, and a text
// after an instruction written back without the line feed Qt puts there; text outside the
// document element, a reference to an entity nothing declares and attributes with no blank
// between them are refused. Each is checked
// against Python's ElementTree, by text and by bytes, and read again from its saved form.

#include "converter_peer.h"
#include "core_script_support.h"
#include "support/process.h"

#include <QProcess>
#include <QStringList>

#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct ReadingCase {
    const char* what;
    QByteArray document;
    std::string read; // the attributes a and b, "|", the root's text (UTF-8); empty: refused
};

const ReadingCase kCases[] = {
    {"AttributeWhitespaceIsASpace", "<r a='x\ty\nz' b='p&#9;q&#10;'/>", "x y z;p\tq\n|"},
    {"AttributeLineEndIsOneSpace", "<r a='1\r\n2' b='3\r4'/>", "1 2;3 4|"},
    {"TextLineEndsAreLineFeeds", "<r>t\r\nu\rv&#13;</r>", ";|t\nu\nv\r"},
    {"ANoBreakSpaceIsText", "<r><i/>\xC2\xA0<i/></r>", ";|\xC2\xA0"},
    {"TextAfterAnInstruction", "<r><?p d?>text</r>", ";|text"},
    {"TextAfterTheElement", "<r/>tail", ""},
    {"AReferenceAfterTheElement", "<r/>&#0;", ""},
    {"AnUndefinedEntity", "<r>&u;</r>", ""},
    {"AnUndefinedEntityWithASubset", "<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;&u;</r>", ""},
    {"AControlCharacter", "<r>a\x01</r>", ""},
    {"AttributesWithoutABlankBetween", "<r a='1'b='2'/>", ""},
    {"AnAttributeRightAfterAQuotedOne", "<r a=\"1\"b=\"2\">t</r>", ""},
    {"AttributesApartByALineEnd", "<r a='1'\nb='2'\t/>", "1;2|"},
    {"AValueRightBeforeTheEnd", "<r a='1'b/>", ""},
    {"AValueThenTheTagsEnd", "<r b='2'/>", ";2|"},
};

class XmlReadingRules : public CoreScript, public ::testing::WithParamInterface<ReadingCase> {
protected:
    XmlReadingRules() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.what; }

TEST_P(XmlReadingRules, ReadAsElementTreeReads) {
    const ReadingCase& c = GetParam();
    QProcess process;
    const ProgramRun peer = runProgram(
        process, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                        "try:\n"
                        "    r = E.fromstring(bytes.fromhex(sys.argv[1]))\n"
                        "    print((r.get('a', '') + ';' + r.get('b', '') + '|' + ''.join(r.itertext())).encode().hex())\n"
                        "except E.ParseError:\n"
                        "    print('')\n"),
         QString::fromLatin1(c.document.toHex())});
    ASSERT_EQ(peer.code, 0) << peer.err.toStdString();
    EXPECT_EQ(QByteArray::fromHex(peer.out.trimmed().toLatin1()).toStdString(), c.read);
    const std::string bytes = byteArrayOf(c.document);
    run("function view(d) { var r = d.documentElement; return r.getAttribute(\"a\") + \";\" + r.getAttribute(\"b\") + \"|\" + r.text; }\n"
        "function read(bytes, asText) { try { var d = new XmlDocument(); if (asText) d.parse(new String(bytes)); else "
        "d.load(new ByteStream(bytes));\n"
        "  var again = new XmlDocument(); again.parse(d.toString());\n"
        "  return new ByteArray(view(d) == view(again) ? view(d) : view(d) + \" but saved \" + view(again)); }\n"
        "  catch (e) { return new ByteArray(e.message); } }\n"
        "out.report(read(" + bytes + ", true), read(" + bytes + ", false));");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(lines);
    for (const Variant& answer : values[0]) {
        const std::string seen = QByteArray(*answer.toBinary()).toStdString();
        if (c.read.empty())
            EXPECT_EQ(seen.rfind("Syntax_ParsingError(", 0), 0u) << seen;
        else
            EXPECT_EQ(seen, c.read);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, XmlReadingRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
