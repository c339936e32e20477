// The insertions the XML node members refuse: a node into itself or into one of its
// descendants (which Qt's DOM loops on for ever) and a second document element (which
// Python's minidom refuses as well, and no reader takes back once written). Each is refused
// with one warning, an invalid node as the answer and the tree as it was.

#include "xml_warning_script.h"
#include "support/process.h"

#include <QProcess>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using XmlTreeRules = XmlWarningScript;

enum class Rule { None, Cycle, OneRoot };

struct EditCase {
    const char* what;
    const char* edit;   // sets r, on the document d of <a><b><c/></b>t</a>, its element a and a's child b
    const char* member; // the member that refuses it
    Rule rule;
    const char* after;  // d.toString() afterwards, without blanks and line ends
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

std::string warningOf(const EditCase& c) {
    const char* why = c.rule == Rule::Cycle ? "a node cannot go into itself or into one of its descendants"
                                            : "a document has one document element";
    return std::string("XmlNode.") + c.member + ": " + why + "; the tree is unchanged";
}

class XmlEdits : public XmlTreeRules, public ::testing::WithParamInterface<EditCase> {};

// The answer's isValid and the document afterwards, which reads back as it was written.
TEST_P(XmlEdits, AnswerTreeAndWarning) {
    const EditCase& c = GetParam();
    const std::vector<std::string> reported =
        run(std::string("var d = XML <<-<a><b><c/></b>t</a>->>; var a = d.documentElement; var b = a.firstChild;\n"
                        "var r = null; ") + c.edit + ";\n"
                        "var t = d.toString(); var k = t.replace(\" \", \"\").replace(\"\\n\", \"\");\n"
                        "var again = new XmlDocument(); again.parse(t); out.report(r.isValid, k, again.toString() == t);");
    const std::string valid = c.rule == Rule::None ? "true" : "false";
    EXPECT_EQ(reported, (std::vector<std::string>{valid + " \"" + c.after + "\" true"}));
    const std::vector<QString> seen = warnings();
    if (c.rule == Rule::None) {
        EXPECT_TRUE(seen.empty()) << seen.front().toStdString();
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().toStdString(), warningOf(c));
}

const char* const kTree = "<a><b><c/></b>t</a>";

const EditCase kEdits[] = {
    {"AnElementIntoItself", "r = a.appendChild(a)", "appendChild", Rule::Cycle, kTree},
    {"AnElementIntoItsChild", "r = b.appendChild(a)", "appendChild", Rule::Cycle, kTree},
    {"AnElementBeforeAGrandchild", "r = b.firstChild.insertBefore(a, null)", "insertBefore", Rule::Cycle, kTree},
    {"AnElementInThePlaceOfItsGrandchild", "r = b.replaceChild(a, b.firstChild)", "replaceChild", Rule::Cycle, kTree},
    {"TheDocumentIntoItsElement", "r = b.appendChild(d)", "appendChild", Rule::Cycle, kTree},
    {"AnElementIntoItsOwnAttribute", "a.setAttribute(\"x\", \"1\"); r = a.getAttributeNode(\"x\").appendChild(a)",
     "appendChild", Rule::Cycle, "<ax=\"1\"><b><c/></b>t</a>"},
    {"ASecondDocumentElement", "r = d.appendChild(d.createElement(\"second\"))", "appendChild", Rule::OneRoot, kTree},
    {"ASecondDocumentElementBeforeTheFirst", "r = d.insertBefore(d.createElement(\"second\"), a)", "insertBefore",
     Rule::OneRoot, kTree},
    {"AFragmentWithAnElement",
     "var f = d.createDocumentFragment(); f.appendChild(d.createElement(\"second\")); r = d.appendChild(f)",
     "appendChild", Rule::OneRoot, kTree},
    {"AChildElementInThePlaceOfAComment", "var m = d.insertBefore(d.createComment(\"m\"), a); r = d.replaceChild(b, m)",
     "replaceChild", Rule::OneRoot, "<!--m--><a><b><c/></b>t</a>"},
    // What the rules let through.
    {"TheElementMovesToTheEnd", "d.insertBefore(d.createComment(\"m\"), null); r = d.appendChild(a)", "", Rule::None,
     "<!--m--><a><b><c/></b>t</a>"},
    {"AnotherElementInThePlaceOfTheFirst",
     "d.replaceChild(d.createElement(\"n\"), a); r = d.replaceChild(a, d.documentElement)", "", Rule::None, kTree},
    {"AChildMovesUpIntoItsGrandparent", "r = a.appendChild(b.firstChild)", "", Rule::None, "<a><b/>t<c/></a>"},
    {"ACommentBesideTheElement", "r = d.appendChild(d.createComment(\"m\"))", "", Rule::None, "<a><b><c/></b>t</a><!--m-->"},
};
INSTANTIATE_TEST_SUITE_P(Edits, XmlEdits, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.what); });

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
