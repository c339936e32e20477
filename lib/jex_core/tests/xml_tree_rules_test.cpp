// The insertions the XML node members refuse: a node into itself or into one of its
// descendants (which Qt's DOM loops on for ever), and a node its parent cannot hold (a second
// document element, text beside it, an attribute as a child or an element among the
// attributes, a child of a text, a comment, an instruction, an attribute or an entity
// reference), which Python's minidom refuses as well and which Qt's DOM would write as text
// no reader takes, in the wrong place or not at all. Each is refused with one warning, an
// invalid node as the answer and the tree as it was.

#include "xml_warning_script.h"
#include "support/process.h"

#include <QProcess>

#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using XmlTreeRules = XmlWarningScript;

struct EditCase {
    const char* what;
    const char* edit;   // sets r, on the document d of <a><b><c/></b>t</a>, its element a and a's child b
    const char* member; // the member that refuses it
    const char* why;    // the reason the warning gives; null where the edit is allowed
    const char* after;  // d.toString() afterwards, without blanks and line ends
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class XmlEdits : public XmlTreeRules, public ::testing::WithParamInterface<EditCase> {};

// The answer's isValid and the document afterwards, which reads back as it was written.
TEST_P(XmlEdits, AnswerTreeAndWarning) {
    const EditCase& c = GetParam();
    const std::vector<std::string> reported =
        run(std::string("var d = XML <<-<a><b><c/></b>t</a>->>; var a = d.documentElement; var b = a.firstChild;\n"
                        "var r = null; ") + c.edit + ";\n"
                        "var t = d.toString(); var k = t.replace(\" \", \"\").replace(\"\\n\", \"\");\n"
                        "var again = new XmlDocument(); again.parse(t);\n"
                        "out.report(r.isValid, k, again.toString().trim() == t.trim());");
    const std::string valid = c.why ? "false" : "true";
    EXPECT_EQ(reported, (std::vector<std::string>{valid + " \"" + c.after + "\" true"}));
    const std::vector<QString> seen = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("the tree is unchanged"));
    if (!c.why) {
        EXPECT_TRUE(seen.empty()) << seen.front().toStdString();
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().toStdString(), std::string(c.member) + ": " + c.why + "; the tree is unchanged");
}

const char* const kTree = "<a><b><c/></b>t</a>";
const char* const kCycle = "a node cannot go into itself or into one of its descendants";
const char* const kOneRoot = "a document has one document element";
const char* const kBesideTheElement = " goes only inside the document element; a document holds only blank text beside it";

const std::string kTextBeside = std::string("a text node") + kBesideTheElement;
const std::string kCdataBeside = std::string("a CDATA section") + kBesideTheElement;
const std::string kReferenceBeside = std::string("an entity reference") + kBesideTheElement;

const EditCase kEdits[] = {
    {"AnElementIntoItself", "r = a.appendChild(a)", "XmlNode.appendChild", kCycle, kTree},
    {"AnElementIntoItsChild", "r = b.appendChild(a)", "XmlNode.appendChild", kCycle, kTree},
    {"AnElementBeforeAGrandchild", "r = b.firstChild.insertBefore(a, null)", "XmlNode.insertBefore", kCycle, kTree},
    {"AnElementInThePlaceOfItsGrandchild", "r = b.replaceChild(a, b.firstChild)", "XmlNode.replaceChild", kCycle, kTree},
    {"TheDocumentIntoItsElement", "r = b.appendChild(d)", "XmlNode.appendChild", kCycle, kTree},
    {"ASecondDocumentElement", "r = d.appendChild(d.createElement(\"second\"))", "XmlNode.appendChild", kOneRoot, kTree},
    {"ASecondDocumentElementBeforeTheFirst", "r = d.insertBefore(d.createElement(\"second\"), a)",
     "XmlNode.insertBefore", kOneRoot, kTree},
    {"AFragmentWithAnElement",
     "var f = d.createDocumentFragment(); f.appendChild(d.createElement(\"second\")); r = d.appendChild(f)",
     "XmlNode.appendChild", kOneRoot, kTree},
    {"AChildElementInThePlaceOfAComment", "var m = d.insertBefore(d.createComment(\"m\"), a); r = d.replaceChild(b, m)",
     "XmlNode.replaceChild", kOneRoot, "<!--m--><a><b><c/></b>t</a>"},
    // Nodes their parent cannot hold, which the document would write as text its reader
    // refuses, write in the wrong place, or lose.
    {"TextBesideTheDocumentElement", "r = d.appendChild(d.createTextNode(\"stray text\"))", "XmlNode.appendChild",
     kTextBeside.c_str(), kTree},
    {"CdataBesideTheDocumentElement", "r = d.insertBefore(d.createCDATASection(\"c\"), a)", "XmlNode.insertBefore",
     kCdataBeside.c_str(), kTree},
    {"AnEntityReferenceBesideTheDocumentElement", "r = d.appendChild(d.createEntityReference(\"amp\"))",
     "XmlNode.appendChild", kReferenceBeside.c_str(), kTree},
    {"TextInTheDocumentElementsPlace", "var m = d.appendChild(d.createComment(\"m\")); r = d.replaceChild(d.createTextNode(\"x\"), m)",
     "XmlNode.replaceChild", kTextBeside.c_str(), "<a><b><c/></b>t</a><!--m-->"},
    {"AFragmentWithTextIntoTheDocument",
     "var f = d.createDocumentFragment(); f.appendChild(d.createTextNode(\"x\")); r = d.appendChild(f)",
     "XmlNode.appendChild", kTextBeside.c_str(), kTree},
    {"AnAttributeAsAChild", "r = a.appendChild(d.createAttribute(\"x\"))", "XmlNode.appendChild",
     "an attribute is no child node; it goes into an element's attributes", kTree},
    {"AnElementUnderAText", "r = a.lastChild.appendChild(d.createElement(\"e\"))", "XmlNode.appendChild",
     "a text node holds no child nodes", kTree},
    {"AnElementUnderAComment", "var m = a.appendChild(d.createComment(\"m\")); r = m.insertBefore(d.createElement(\"e\"), null)",
     "XmlNode.insertBefore", "a comment holds no child nodes", "<a><b><c/></b>t<!--m--></a>"},
    {"AnElementUnderAnInstruction", "var m = a.appendChild(d.createProcessingInstruction(\"p\", \"q\")); r = m.appendChild(d.createElement(\"e\"))",
     "XmlNode.appendChild", "a processing instruction holds no child nodes", "<a><b><c/></b>t<?pq?></a>"},
    {"AnElementUnderAnAttribute", "a.setAttribute(\"x\", \"1\"); r = a.getAttributeNode(\"x\").appendChild(d.createElement(\"e\"))",
     "XmlNode.appendChild", "an attribute holds no child nodes", "<ax=\"1\"><b><c/></b>t</a>"},
    {"TextUnderAnAttribute", "a.setAttribute(\"x\", \"1\"); r = a.getAttributeNode(\"x\").appendChild(d.createTextNode(\"2\"))",
     "XmlNode.appendChild", "an attribute holds no child nodes", "<ax=\"1\"><b><c/></b>t</a>"},
    {"AnElementIntoItsOwnAttribute", "a.setAttribute(\"x\", \"1\"); r = a.getAttributeNode(\"x\").appendChild(a)",
     "XmlNode.appendChild", "an attribute holds no child nodes", "<ax=\"1\"><b><c/></b>t</a>"},
    {"AnElementUnderAnEntityReference", "var m = a.appendChild(d.createEntityReference(\"amp\")); r = m.appendChild(d.createElement(\"e\"))",
     "XmlNode.appendChild", "an entity reference holds no child nodes", "<a><b><c/></b>t&amp;</a>"},
    {"AnElementAmongTheAttributes", "r = a.attributes.setNamedItem(d.createElement(\"e\"))", "XmlNamedNodeMap.setNamedItem",
     "an element is no attribute; an element's attributes hold attributes only", kTree},
    {"ATextAmongTheAttributes", "r = a.attributes.setNamedItemNS(d.createTextNode(\"e\"))", "XmlNamedNodeMap.setNamedItemNS",
     "a text node is no attribute; an element's attributes hold attributes only", kTree},
    // What the rules let through.
    {"TheElementMovesToTheEnd", "d.insertBefore(d.createComment(\"m\"), null); r = d.appendChild(a)", "", nullptr,
     "<!--m--><a><b><c/></b>t</a>"},
    {"AnotherElementInThePlaceOfTheFirst",
     "d.replaceChild(d.createElement(\"n\"), a); r = d.replaceChild(a, d.documentElement)", "", nullptr, kTree},
    {"AChildMovesUpIntoItsGrandparent", "r = a.appendChild(b.firstChild)", "", nullptr, "<a><b/>t<c/></a>"},
    {"ACommentBesideTheElement", "r = d.appendChild(d.createComment(\"m\"))", "", nullptr, "<a><b><c/></b>t</a><!--m-->"},
    {"AnInstructionBeforeTheElement", "r = d.insertBefore(d.createProcessingInstruction(\"p\", \"q\"), a)", "", nullptr,
     "<?pq?><a><b><c/></b>t</a>"},
    {"BlankTextBesideTheElement", "r = d.appendChild(d.createTextNode(\" \\n \"))", "", nullptr, kTree},
    {"EveryKindAnElementHolds",
     "var f = d.createDocumentFragment(); f.appendChild(d.createTextNode(\"x\")); f.appendChild(d.createCDATASection(\"y\"));\n"
     "f.appendChild(d.createComment(\"z\")); f.appendChild(d.createEntityReference(\"amp\")); r = b.appendChild(f)",
     "", nullptr, "<a><b><c/>x<![CDATA[y]]><!--z-->&amp;</b>t</a>"},
    {"AnAttributeAmongTheAttributes", "var x = d.createAttribute(\"x\"); x.value = \"1\"; r = x; a.attributes.setNamedItem(x)",
     "", nullptr, "<ax=\"1\"><b><c/></b>t</a>"},
};
INSTANTIATE_TEST_SUITE_P(Edits, XmlEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.what); });

// Python's minidom refuses what the members refuse, with its HierarchyRequestErr, and takes
// what they take; each line a Python edit on the same document and the member's answer. Two
// differ on purpose: minidom takes text under an attribute (which Qt's DOM keeps beside the
// value and never writes) and refuses blank text beside the document element (which every
// reader takes).
TEST_F(XmlTreeRules, PythonsMinidomRefusesTheSameNodes) {
    struct Edit {
        const char* python; // on d, a and b as the script's
        const char* script;
    };
    const Edit edits[] = {
        {"d.appendChild(d.createTextNode('stray'))", "d.appendChild(d.createTextNode(\"stray\"))"},
        {"d.appendChild(d.createCDATASection('c'))", "d.appendChild(d.createCDATASection(\"c\"))"},
        {"a.appendChild(d.createAttribute('x'))", "a.appendChild(d.createAttribute(\"x\"))"},
        {"a.lastChild.appendChild(d.createElement('e'))", "a.lastChild.appendChild(d.createElement(\"e\"))"},
        {"a.appendChild(d.createComment('m')).appendChild(d.createElement('e'))",
         "a.appendChild(d.createComment(\"m\")).appendChild(d.createElement(\"e\"))"},
        {"a.appendChild(d.createProcessingInstruction('p', 'q')).appendChild(d.createElement('e'))",
         "a.appendChild(d.createProcessingInstruction(\"p\", \"q\")).appendChild(d.createElement(\"e\"))"},
        {"(a.setAttribute('x', '1'), a.getAttributeNode('x').appendChild(d.createElement('e')))",
         "a.setAttribute(\"x\", \"1\"); r = a.getAttributeNode(\"x\").appendChild(d.createElement(\"e\"))"},
        {"d.appendChild(d.createElement('second'))", "d.appendChild(d.createElement(\"second\"))"},
        {"d.appendChild(d.createComment('m'))", "d.appendChild(d.createComment(\"m\"))"},
        {"d.insertBefore(d.createProcessingInstruction('p', 'q'), a)",
         "d.insertBefore(d.createProcessingInstruction(\"p\", \"q\"), a)"},
        {"b.appendChild(d.createCDATASection('y'))", "b.appendChild(d.createCDATASection(\"y\"))"},
    };
    QString program = QStringLiteral("import xml.dom.minidom as m\n"
                                     "def tried(edit):\n"
                                     "    d = m.parseString('<a><b><c/></b>t</a>'); a = d.documentElement; b = a.firstChild\n"
                                     "    try:\n"
                                     "        eval(edit)\n"
                                     "        return 'true'\n"
                                     "    except Exception as e:\n"
                                     "        return 'false' if type(e).__name__ == 'HierarchyRequestErr' else type(e).__name__\n");
    std::vector<std::string> answers;
    for (const Edit& e : edits) {
        program += QStringLiteral("print(tried(\"%1\"))\n").arg(QString::fromUtf8(e.python));
        const std::string edit = std::string(e.script).rfind("a.setAttribute", 0) == 0 ? e.script : "r = " + std::string(e.script);
        const std::vector<std::string> answer =
            run("var d = XML <<-<a><b><c/></b>t</a>->>; var a = d.documentElement; var b = a.firstChild; var r = null;\n" +
                edit + "; out.report(r.isValid);\n");
        answers.push_back(answer.size() == 1 ? answer[0] : "no answer");
    }
    QProcess process;
    const ProgramRun python = runProgram(process, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), program});
    ASSERT_EQ(python.code, 0) << python.err.toStdString();
    std::vector<std::string> minidom;
    for (const QString& line : python.out.trimmed().split(QLatin1Char('\n')))
        minidom.push_back(line.toStdString());
    EXPECT_EQ(answers, minidom);
}

// Python's minidom refuses a second document element as well (it has no guard against a
// node put into itself: it loops as Qt's DOM does).
TEST_F(XmlTreeRules, PythonsMinidomRefusesASecondDocumentElementAsWeDo) {
    QProcess process;
    const ProgramRun python = runProgram(
        process, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import xml.dom.minidom as m\n"
                                              "d = m.parseString('<a/>')\n"
                                              "try:\n"
                                              "    d.appendChild(d.createElement('second'))\n"
                                              "    print('accepted', d.toxml())\n"
                                              "except Exception as e:\n"
                                              "    print(type(e).__name__, d.toxml())\n")});
    EXPECT_EQ(python.out.trimmed().toStdString(), "HierarchyRequestErr <?xml version=\"1.0\" ?><a/>");
    EXPECT_EQ(run("var d = XML <<-<a/>->>; out.report(d.appendChild(d.createElement(\"second\")).isValid, "
                  "d.toString());"),
              (std::vector<std::string>{"false \"<a/>\n\""}));
}

} // namespace
} // namespace jex::test
