// Data that no XML text can hold as it stands: a CDATA section holding "]]>" is written as
// sections one after the other, which read back as the same text; a comment holding "--" or
// ending in "-", an instruction's data holding "?>", and any text or value holding a character
// XML does not have (U+0001, U+000B, U+FFFE, a lone surrogate), are refused with one warning (the
// node is not made, or stays as it was), as Python's minidom refuses to write them. Whatever
// the edits, the document's text is read back by its own parse and by Python's ElementTree.

#include "converter_peer.h"
#include "xml_warning_script.h"

#include <QRegularExpression>

#include <string>
#include <vector>

namespace jex::test {
namespace {

struct DataCase {
    const char* what;
    const char* edit;    // on the document d of <a/> and its element a; sets r to the node
    const char* written; // what d.toString() holds afterwards, inside <a>...</a>
    const char* data;    // r's data afterwards (r.isValid is false where null)
    const char* warning; // the warning's start; null where nothing is refused
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.what; }

const DataCase kCases[] = {
    {"ASectionHoldingItsEnd", "r = a.appendChild(d.createCDATASection(\"x]]>y\"))", "<![CDATA[x]]]]><![CDATA[>y]]>",
     "x]]>y", nullptr},
    {"ASectionHoldingItsEndTwice", "r = a.appendChild(d.createCDATASection(\"]]>]]>\"))",
     "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>", "]]>]]>", nullptr},
    {"ASectionGivenItsEndLater", "r = a.appendChild(d.createCDATASection(\"a\")); r.appendData(\"]]>b\")",
     "<![CDATA[a]]]]><![CDATA[>b]]>", "a]]>b", nullptr},
    {"ACommentHoldingTwoDashes", "r = d.createComment(\"a--b\")", "", nullptr,
     "XmlDocument.createComment: a comment cannot hold \"--\""},
    {"ACommentEndingInADash", "r = d.createComment(\"a-\")", "", nullptr,
     "XmlDocument.createComment: a comment cannot end in \"-\""},
    {"ACommentGivenTwoDashes", "r = a.appendChild(d.createComment(\"c\")); r.data = \"x--y\"", "<!--c-->", "c",
     "XmlCharacterData.data: a comment cannot hold \"--\""},
    {"ACommentGivenADashAtItsEnd", "r = a.appendChild(d.createComment(\"c\")); r.appendData(\"-\")", "<!--c-->", "c",
     "XmlCharacterData.appendData: a comment cannot end in \"-\""},
    {"ACommentInsertedTwoDashes", "r = a.appendChild(d.createComment(\"ab\")); r.insertData(1, \"--\")", "<!--ab-->",
     "ab", "XmlCharacterData.insertData: a comment cannot hold \"--\""},
    {"ACommentReplacedIntoTwoDashes", "r = a.appendChild(d.createComment(\"a-b\")); r.replaceData(2, 1, \"-\")",
     "<!--a-b-->", "a-b", "XmlCharacterData.replaceData: a comment cannot hold \"--\""},
    {"ACommentDeletedIntoTwoDashes", "r = a.appendChild(d.createComment(\"a-b-c\")); r.deleteData(2, 1)",
     "<!--a-b-c-->", "a-b-c", "XmlCharacterData.deleteData: a comment cannot hold \"--\""},
    {"ACommentsValueGivenTwoDashes", "r = a.appendChild(d.createComment(\"c\")); r.nodeValue = \"--\"", "<!--c-->", "c",
     "XmlNode.nodeValue: a comment cannot hold \"--\""},
    {"AnInstructionHoldingItsEnd", "r = d.createProcessingInstruction(\"p\", \"a?>b\")", "", nullptr,
     "XmlDocument.createProcessingInstruction: a processing instruction's data cannot hold \"?>\""},
    {"AnInstructionGivenItsEnd", "r = a.appendChild(d.createProcessingInstruction(\"p\", \"q\")); r.data = \"?>\"",
     "<?p q?>", "q", "XmlProcessingInstruction.data: a processing instruction's data cannot hold \"?>\""},
    {"AnInstructionsValueGivenItsEnd",
     "r = a.appendChild(d.createProcessingInstruction(\"p\", \"q\")); r.nodeValue = \"x?>\"", "<?p q?>", "q",
     "XmlNode.nodeValue: a processing instruction's data cannot hold \"?>\""},
    // A character XML does not have, in any text or value: no reference stands for it either.
    {"ATextHoldingAControlCharacter", "r = d.createTextNode(\"a\\u0001b\")", "", nullptr,
     "XmlDocument.createTextNode: the character U+0001 at position 1 is no character of XML"},
    {"ATextGivenAVerticalTab", "r = a.appendChild(d.createTextNode(\"t\")); r.data = \"x\\u000by\"", "t", "t",
     "XmlCharacterData.data: the character U+000B at position 1 is no character of XML"},
    {"ASectionHoldingANonCharacter", "r = d.createCDATASection(\"\\ufffe\")", "", nullptr,
     "XmlDocument.createCDATASection: the character U+FFFE at position 0 is no character of XML"},
    {"AnAttributeGivenALoneSurrogate", "r = a; a.setAttribute(\"k\", \"x\\ud800\")", "", "",
     "XmlElement.setAttribute: the lone surrogate U+D800 at position 1 is no character of XML"},
    {"ATextsValueGivenALoneSurrogate", "r = a.appendChild(d.createTextNode(\"t\")); r.nodeValue = \"\\udc00\"", "t",
     "t", "XmlNode.nodeValue: the lone surrogate U+DC00 at position 0 is no character of XML"},
    // What every reader takes.
    {"ATextWithAPairTabAndLineEnd", "r = a.appendChild(d.createTextNode(\"\\ud83d\\ude00\\t\"))",
     "\xF0\x9F\x98\x80\t", "\xF0\x9F\x98\x80\t", nullptr},
    {"ACommentWithSingleDashes", "r = a.appendChild(d.createComment(\"-a-b\"))", "<!---a-b-->", "-a-b", nullptr},
    {"AnInstructionWithAQuestionMarkAndAnAngle", "r = a.appendChild(d.createProcessingInstruction(\"p\", \"a? >\"))",
     "<?p a? >?>", "a? >", nullptr},
};

class XmlMarkupData : public XmlWarningScript, public ::testing::WithParamInterface<DataCase> {};

TEST_P(XmlMarkupData, IsWrittenAsItReadsBackOrRefused) {
    const DataCase& c = GetParam();
    const std::vector<std::string> reported =
        run(std::string("var d = new XmlDocument(); d.parse(\"<a/>\"); var a = d.documentElement; var r = null;\n") +
            c.edit + ";\nvar t = d.toString(); var again = new XmlDocument(); again.parse(t);\n"
                     "out.report(r.isValid, r.isValid ? r.nodeValue : \"\", t, again.toString() == t);");
    ASSERT_EQ(values.size(), 1u) << ::testing::PrintToString(reported);
    ASSERT_EQ(values[0].size(), 4u);
    EXPECT_EQ(values[0][0].toBoolean(), c.data != nullptr);
    EXPECT_EQ(values[0][1].toQString().toStdString(), c.data ? c.data : "");
    const QString written = values[0][2].toQString();
    const std::string inside = std::string(c.written).empty() ? "<a/>" : std::string("<a>") + c.written + "</a>";
    // Without the line ends and indentation between the nodes.
    EXPECT_EQ(written.trimmed().remove(QRegularExpression(QStringLiteral("\n *"))).toStdString(), inside);
    EXPECT_TRUE(values[0][3].toBoolean()) << "the document's own parse reads it back as written";
    // ElementTree reads what a section holds as its element's text.
    const char* const check = c.data && std::string(c.edit).find("CDATA") != std::string::npos
                                  ? "r.text"
                                  : "len(list(r))";
    const std::string expected = check == std::string("r.text") ? c.data : "0";
    EXPECT_EQ(elementTreeOfFile(written.toUtf8(), check), expected) << written.toStdString();
    const std::vector<QString> seen = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("which no XML text can hold"));
    if (!c.warning) {
        EXPECT_EQ(seen.size(), 0u);
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().left(static_cast<int>(std::string(c.warning).size())).toStdString(), c.warning);
}

INSTANTIATE_TEST_SUITE_P(Data, XmlMarkupData, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace jex::test
