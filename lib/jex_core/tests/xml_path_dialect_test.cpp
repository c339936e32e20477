// The path dialect of selectNodes and selectSingleNode: positions count from 0 among each
// parent's matching children (where ElementTree's count from 1), and an expression outside
// the dialect selects nothing with one warning that says so.

#include "converter_peer.h"
#include "xml_warning_script.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

using XmlPaths = XmlWarningScript;

const char* const kShop = "<r><a id=\"1\">x</a><a id=\"2\">y</a><b><a id=\"3\"/></b></r>";

// The ids of the nodes a path selects, joined by blanks.
std::string selectedIds(const std::string& path) {
    return "var l = d.selectNodes(\"" + path + "\"); var s = \"\"; "
           "for (var i = 0; i < l.length; i++) s = s + l[i].getAttribute(\"id\") + \" \"; out.report(s);\n";
}

TEST_F(XmlPaths, PositionsCountFromZeroWhereElementTreeCountsFromOne) {
    const QByteArray python = pythonBytes(
        "(lambda r: ' | '.join(' '.join(e.get('id') for e in r.findall(p)) for p in ['.//a[1]', './/a[2]']).encode())"
        "(__import__('xml.etree.ElementTree').etree.ElementTree.fromstring(d))",
        kShop);
    EXPECT_EQ(python.toStdString(), "1 3 | 2");
    EXPECT_EQ(run(std::string("var d = XML <<-") + kShop + "->>;\n" + selectedIds("//a[0]") + selectedIds("//a[1]") +
                  "out.report(d.selectSingleNode(\"//a[1]\").getAttribute(\"id\"));"),
              (std::vector<std::string>{"\"1 3 \"", "\"2 \"", "\"2\""}));
    EXPECT_TRUE(warnings().empty()) << warnings().front().toStdString();
}

class XmlOutsidePaths : public XmlPaths, public ::testing::WithParamInterface<const char*> {};

TEST_P(XmlOutsidePaths, SelectNothingWithAWarning) {
    const std::string path = GetParam();
    std::string quoted;
    for (const char c : path)
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    EXPECT_EQ(run(std::string("var d = XML <<-") + kShop + "->>; out.report(d.selectNodes(\"" + quoted +
                  "\").length, d.selectSingleNode(\"" + quoted + "\").isValid);"),
              (std::vector<std::string>{"0 false"}));
    const std::string rest =
        "\" is outside the path dialect (no functions, unions, axes or tests without a comparison); nothing is selected";
    EXPECT_EQ(warnings(), (std::vector<QString>{QString::fromStdString("XmlNode.selectNodes: \"" + path + rest),
                                                QString::fromStdString("XmlNode.selectSingleNode: \"" + path + rest)}));
}

INSTANTIATE_TEST_SUITE_P(XPath, XmlOutsidePaths,
                         ::testing::Values("//a[@id]", "//a[last()]", "//a/text()", "//a|//b", "//a[position()=1]",
                                           "/r/a[@id = \"1\"]", "child::a"));

} // namespace
} // namespace jex::test
