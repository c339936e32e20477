#include <jex/xml/dom_tree_walker.h>
#include <jex/xml/dom_xpath_query.h>

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QStringList>

#include <ostream>
#include <vector>

// Readable failure output; QString lives in the global namespace.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Whitespace-only text is dropped by the parser, so the layout below adds no text nodes.
const char* const kProject = R"(<?xml version="1.0"?>
<project>
  <startup src="main.jex"/>
  <import src="a.jex" ID="i1"/>
  <import src="b.jex"/>
  <group>
    <item id="7">x<price>10</price></item>
    <item id="8"><price>4</price></item>
  </group>
  <list><x/></list>
  <list><x n="0"/><x n="1"/><x n="2"/></list>
  <mixed>t1<!--c1--><![CDATA[cd]]><e/>t2<?pi data?></mixed>
  <names xmlns:ns="urn:x"><ns:tag/><a.b/><my-tag/><_u/><é/></names>
</project>)";

QDomDocument parse(const char* xml) {
    QDomDocument doc;
    QString error;
    EXPECT_TRUE(doc.setContent(QString::fromUtf8(xml), &error)) << error.toStdString();
    return doc;
}

// A short, order-preserving description of one node: "name[k=v,...]" for elements (attributes
// sorted, since the DOM keeps them in hash order), "@k=v" for attributes, "#kind:value" else.
QString describe(const QDomNode& node) {
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        QStringList attributes;
        const QDomNamedNodeMap map = node.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << map.item(i).nodeName() + "=" + map.item(i).nodeValue();
        attributes.sort();
        return node.nodeName() + (attributes.isEmpty() ? QString() : "[" + attributes.join(',') + "]");
    }
    case QDomNode::AttributeNode: return "@" + node.nodeName() + "=" + node.nodeValue();
    case QDomNode::DocumentNode: return QStringLiteral("#document");
    case QDomNode::ProcessingInstructionNode: return "?" + node.nodeName();
    default: return node.nodeName() + ":" + node.nodeValue();
    }
}

// Exposes the protected steps.
class Query : public jex::QDomXPathQuery {
public:
    using QDomXPathQuery::changeList;
    using QDomXPathQuery::createToken;
    using QDomXPathQuery::exprexec;
    using QDomXPathQuery::exprtype;
    using QDomXPathQuery::selectIndex;
    using QDomXPathQuery::selectValue;
    using QDomXPathQuery::tokens;

    // Every selected node, read through nextNode up to the first null.
    QString selected() {
        QStringList out;
        for (QDomNode n = nextNode(); !n.isNull(); n = nextNode())
            out << describe(n);
        return out.join(' ');
    }
};

QString walk(jex::QDomTreeWalker& walker) {
    QStringList out;
    for (QDomNode n = walker.nextNode(); !n.isNull(); n = walker.nextNode())
        out << describe(n);
    return out.join(' ');
}

QDomNode firstElement(const QDomDocument& doc, const char* tag) {
    return doc.elementsByTagName(QString::fromUtf8(tag)).item(0);
}

} // namespace

// --- tree walker ---

TEST(QDomTreeWalker, VisitsEveryNodeOfTheDocumentOnceInDocumentOrder) {
    const QDomDocument doc = parse("<r><a><b/>t</a><!--c--><?pi x?><c><![CDATA[d]]></c></r>");
    jex::QDomTreeWalker walker(doc);
    EXPECT_EQ(walk(walker), "r a b #text:t #comment:c ?pi c #cdata-section:d");
    EXPECT_TRUE(walker.getCurrentNode().isNull());
    EXPECT_TRUE(walker.nextNode().isNull());
    EXPECT_TRUE(walker.nextNode().isNull());
}

TEST(QDomTreeWalker, StaysInsideTheSubtreeOfItsRoot) {
    const QDomDocument doc = parse("<r><a><b><c/></b></a><z/></r>");
    const QDomNode a = firstElement(doc, "a");
    jex::QDomTreeWalker walker(a);
    EXPECT_EQ(walk(walker), "b c");

    jex::QDomTreeWalker leaf(firstElement(doc, "c"));
    EXPECT_TRUE(leaf.nextNode().isNull());
    EXPECT_TRUE(leaf.getCurrentNode().isNull());

    // setCurrentNode also moves the root: the walk now covers b's subtree only.
    walker.setCurrentNode(firstElement(doc, "b"));
    EXPECT_EQ(walk(walker), "c");
}

TEST(QDomTreeWalker, PreviousNodeWalksBackToTheRootThenGivesNull) {
    const QDomDocument doc = parse("<r><a><b/>t</a><c/></r>");
    jex::QDomTreeWalker walker(doc);
    for (int i = 0; i < 5; ++i)
        walker.nextNode();
    ASSERT_EQ(describe(walker.getCurrentNode()), "c");

    QStringList back;
    for (QDomNode n = walker.previousNode(); !n.isNull(); n = walker.previousNode())
        back << describe(n);
    EXPECT_EQ(back.join(' '), "#text:t b a r #document");
    EXPECT_TRUE(walker.getCurrentNode().isNull());
    EXPECT_TRUE(walker.previousNode().isNull());
}

TEST(QDomTreeWalker, NeighboursDoNotMoveTheWalkerAndCopiesKeepThePosition) {
    const QDomDocument doc = parse("<r><a/><b><c/><d/></b><e/></r>");
    jex::QDomTreeWalker walker(doc.documentElement());
    walker.nextNode();
    walker.nextNode();
    ASSERT_EQ(describe(walker.getCurrentNode()), "b");
    EXPECT_EQ(describe(walker.firstChild()), "c");
    EXPECT_EQ(describe(walker.lastChild()), "d");
    EXPECT_EQ(describe(walker.nextSibling()), "e");
    EXPECT_EQ(describe(walker.previousSibling()), "a");
    EXPECT_EQ(describe(walker.parentNode()), "r");
    EXPECT_EQ(describe(walker.getCurrentNode()), "b");

    jex::QDomTreeWalker copy(walker);
    EXPECT_EQ(walk(copy), "c d e");
    EXPECT_EQ(walk(walker), "c d e");
    copy = jex::QDomTreeWalker(firstElement(doc, "b"));
    EXPECT_EQ(walk(copy), "c d");
}

// The document may change under a walker; a current node that left the subtree ends the walk
// instead of climbing forever or escaping the root.
TEST(QDomTreeWalker, CurrentNodeMovedOutOfTheSubtreeEndsTheWalk) {
    QDomDocument doc = parse("<r><a><b/>t</a><c/></r>");
    QDomNode a = firstElement(doc, "a");
    const QDomNode b = firstElement(doc, "b");

    jex::QDomTreeWalker detached(a);
    ASSERT_EQ(describe(detached.nextNode()), "b");
    a.removeChild(b);
    EXPECT_TRUE(detached.nextNode().isNull());

    QDomNode c = firstElement(doc, "c");
    a.insertBefore(b, a.firstChild());
    jex::QDomTreeWalker moved(a);
    ASSERT_EQ(describe(moved.nextNode()), "b");
    c.appendChild(b);
    EXPECT_TRUE(moved.nextNode().isNull());

    jex::QDomTreeWalker back(a);
    back.nextNode(); // #text, now the only child of a
    c.appendChild(a.firstChild());
    EXPECT_EQ(describe(back.previousNode()), "a") << "an outside node moves to the subtree's last node";
}

// --- path queries ---

TEST(QDomXPathQuery, EvaluatesPathsOfTheDialect) {
    struct Case {
        const char* context; // "" the document, else the first element of that name
        const char* path;
        bool ok;
        const char* selected;
    };
    const Case cases[] = {
        {"project", "", true, ""},
        {"", "/project/startup/@src", true, "@src=main.jex"},
        {"project", "/project/import/@src", true, "@src=a.jex @src=b.jex"},
        {"project", "import", true, "import[ID=i1,src=a.jex] import[src=b.jex]"},
        {"project", "import/@ID", true, "@ID=i1"},
        {"project", "import/@missing", true, ""},
        {"", "project/startup", true, "startup[src=main.jex]"},
        {"project", "group/item/price", true, "price price"},
        // "*" takes every kind of child; "//*" only elements.
        {"mixed", "*", true, "#text:t1 #comment:c1 #cdata-section:cd e #text:t2 ?pi"},
        {"mixed", "//*", true, "e"},
        {"mixed", "#text", true, "#text:t1 #text:t2"},
        {"mixed", "#cdata-section", true, "#cdata-section:cd"},
        {"mixed", "#comment", true, "#comment:c1"},
        {"mixed", "pi", true, ""},
        // "//" searches below the context node, not below the document.
        {"list", "//x", true, "x"},
        {"project", "//x", true, "x x[n=0] x[n=1] x[n=2]"},
        {"project", "list//x", true, "x x[n=0] x[n=1] x[n=2]"},
        {"project", "//price/..", true, "item[id=7] item[id=8]"},
        {"list", "/", true, "#document"},
        {"project", "..", true, "#document"},
        {"project", ".", true, "project"},
        {"project", "./startup", true, "startup[src=main.jex]"},
        {"", "..", true, ""},
        {"project", "//*[@ID=\"i1\"]", true, "import[ID=i1,src=a.jex]"},
        // Predicates.
        {"project", "group/item[@id='7']", true, "item[id=7]"},
        {"project", "group/item[@id=7]", true, "item[id=7]"},
        {"project", "group/item[@id!='7']", true, "item[id=8]"},
        {"project", "group/item[@id>='8']/price", true, "price"},
        {"project", "group/item[price<'3']", true, "item[id=7]"}, // "10" < "3" as text
        {"project", "group/item[price='4']", true, "item[id=8]"},
        {"project", "group/item[price>'4']", true, ""},
        {"project", "group/item[.='x10']", true, "item[id=7]"},
        {"project", "group/item[.<='x']", true, "item[id=8]"},
        {"project", "group/item[.>'x']", true, "item[id=7]"},
        {"project", "import[1]", true, "import[src=b.jex]"},
        {"project", "import[\"\"]", true, "import[ID=i1,src=a.jex]"},
        {"project", "import[\xEF\xBC\x91]", true, "import[src=b.jex]"}, // full-width digit one
        {"project", "import[2]", true, ""},
        {"project", "import[99999999999999999999]", true, ""},
        {"project", "list/x[0]", true, "x x[n=0]"},
        {"project", "list/x[1]", true, "x[n=1]"},
        {"project", "list/x[1]/..", true, "list"},
        {"project", "list/x/..", true, "list list list list"},
        {"project", "import[@src='b.jex']/..", true, "project"},
        {"project", "import[0][@src='a.jex']", true, "import[ID=i1,src=a.jex]"},
        // Names keep ":" "." "-", and "_" or non-ASCII letters may start them.
        {"names", "ns:tag", true, "ns:tag"},
        {"names", "a.b", true, "a.b"},
        {"names", "my-tag", true, "my-tag"},
        {"names", "_u", true, "_u"},
        {"names", "\xC3\xA9", true, "\xC3\xA9"},
        {"project", "'group'/item[@id='8']", true, "item[id=8]"},
        {"project", "'unclosed", true, ""},
        // Anything the dialect does not know fails.
        {"project", "import /startup", false, ""},
        {"project", "group/item[@id = '7']", false, ""},
        {"project", "group/item[@id]", false, ""},
        {"project", "group/item[@id='7'", false, ""},
        {"project", "group/item[@id~'7']", false, ""},
        {"project", "group/item[price]", false, ""},
        {"project", "group/item[.]", false, ""},
        {"project", "group/item[.='x10'", false, ""},
        {"project", "import[1", false, ""},
        {"project", "import[0]]", false, ""},
        {"project", "[", false, ""},
        {"project", "@", false, ""},
        {"project", "//", false, ""},
        {"project", "import/@", false, ""},
        {"project", "a::b", false, ""},
        {"project", "child::import", false, ""},
        {"project", "count(import)", false, ""},
        {"project", "import|startup", false, ""},
        {"project", "import,startup", false, ""},
        {"project", "\"\"", false, ""},
        {"project", "-import", false, ""},
        {"project", "!", false, ""},
        {"project", "<", false, ""},
        {"project", "=", false, ""},
        {"project", "]", false, ""},
        {"project", ":", false, ""},
        {"project", "(", false, ""},
    };
    const QDomDocument doc = parse(kProject);
    for (const Case& c : cases) {
        const QDomNode context = *c.context ? firstElement(doc, c.context) : QDomNode(doc);
        ASSERT_FALSE(context.isNull()) << c.context;
        Query q;
        EXPECT_EQ(q.query(context, QString::fromUtf8(c.path)), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(q.selected(), QString::fromUtf8(c.selected)) << c.path;
        }
    }
}

TEST(QDomXPathQuery, AllAttributesAndAFailureKeepingEarlierSteps) {
    const QDomDocument doc = parse(kProject);
    Query q;
    ASSERT_TRUE(q.query(doc.documentElement(), "import/@*"));
    QStringList attributes = q.selected().split(' ');
    attributes.sort();
    EXPECT_EQ(attributes.join(' '), "@ID=i1 @src=a.jex @src=b.jex");

    // The failing step leaves what the steps before it selected.
    EXPECT_FALSE(q.query(doc.documentElement(), "import/(x)"));
    EXPECT_EQ(q.selected(), "import[ID=i1,src=a.jex] import[src=b.jex]");
}

TEST(QDomXPathQuery, NextNodeCyclesThroughTheSelectionAndCopiesKeepTheCursor) {
    const QDomDocument doc = parse(kProject);
    Query q;
    EXPECT_TRUE(q.nextNode().isNull()) << "a fresh query selects nothing";
    ASSERT_TRUE(q.query(doc.documentElement(), "import/@src"));
    EXPECT_EQ(q.nextNode().nodeValue(), "a.jex");

    Query copy(q);
    EXPECT_EQ(copy.nextNode().nodeValue(), "b.jex");
    EXPECT_TRUE(copy.nextNode().isNull());
    EXPECT_EQ(copy.nextNode().nodeValue(), "a.jex");

    EXPECT_EQ(q.nextNode().nodeValue(), "b.jex");
    EXPECT_TRUE(q.nextNode().isNull());
    EXPECT_EQ(q.nextNode().nodeValue(), "a.jex");

    ASSERT_TRUE(q.query(doc.documentElement(), "nothing"));
    EXPECT_TRUE(q.nextNode().isNull());
    EXPECT_TRUE(q.nextNode().isNull());
}

TEST(QDomXPathQuery, NullContextSelectsNothing) {
    Query q;
    for (const char* path : {"x", ".", "/", "[0]", "*", "//*", "@*", ".."}) {
        EXPECT_TRUE(q.query(QDomNode(), path)) << path;
        EXPECT_TRUE(q.nextNode().isNull()) << path;
    }
}

TEST(QDomXPathQuery, StaticShortcuts) {
    const QDomDocument doc = parse(kProject);
    const QDomElement project = doc.documentElement();
    const QString dflt = QStringLiteral("default");

    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(project, "group/item/price", dflt), "10");
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(project, "group/item", dflt), "x10");
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(project, "startup/@src", dflt), dflt) << "not an element";
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(project, "missing", dflt), dflt);
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(project, "import[", dflt), dflt);
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(QDomNode(), "import", dflt), dflt);
    EXPECT_EQ(jex::QDomXPathQuery::querySingleText(firstElement(doc, "mixed"), "e", dflt), "");

    EXPECT_EQ(jex::QDomXPathQuery::queryTextList(doc, "/project/import/@src"), QStringList({"a.jex", "b.jex"}));
    EXPECT_EQ(jex::QDomXPathQuery::queryTextList(firstElement(doc, "mixed"), "*"),
              QStringList({"t1", "c1", "cd", "", "t2", "data"}));
    EXPECT_TRUE(jex::QDomXPathQuery::queryTextList(project, "import /x").isEmpty());
    EXPECT_TRUE(jex::QDomXPathQuery::queryTextList(QDomNode(), "import").isEmpty());
}

TEST(QDomXPathQuery, Tokens) {
    struct Case {
        const char* path;
        std::vector<const char*> tokens;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"/a//b", {"/", "a", "//", "b"}},
        {"<<=>>=!!===", {"<", "<=", ">", ">=", "!", "!=", "=", "="}},
        {"a::b:c", {"a", "::", "b:c"}},
        {"...", {"..", "."}},
        {"*@=[]()", {"*", "@", "=", "[", "]", "(", ")"}},
        {"ns:tag a.b my-tag #text #cdata-section", {"ns:tag", " ", "a.b", " ", "my-tag", " ", "#text", " ",
                                                    "#cdata-section"}},
        {"a#b", {"a", "#b"}},
        {"'x\"y'\"\"'", {"x\"y", "", ""}},
        {"\"a b", {"a b"}},
        {"[@id='7']", {"[", "@", "id", "=", "7", "]"}},
        {"1.5,+x", {"1.5", ",", "+", "x"}},
        {"\xC3\xA9t\xC3\xA9 \xE5\x90\x8D\xE5\x89\x8D", {"\xC3\xA9t\xC3\xA9", " ", "\xE5\x90\x8D\xE5\x89\x8D"}},
        {"a:", {"a:"}},
        {"a:::b", {"a", "::", ":", "b"}},
    };
    Query q;
    for (const Case& c : cases) {
        EXPECT_TRUE(q.createToken(QString::fromUtf8(c.path)));
        std::vector<QString> expected;
        for (const char* t : c.tokens)
            expected.push_back(QString::fromUtf8(t));
        EXPECT_EQ(q.tokens(), expected) << c.path;
    }
}

TEST(QDomXPathQuery, Comparisons) {
    using Q = jex::QDomXPathQuery;
    struct Kind {
        const char* op;
        Q::ExprType type;
        bool less, equal, greater; // results for left < right, left == right, left > right
    };
    const Kind kinds[] = {
        {"<", Q::Less, true, false, false},        {"<=", Q::LessOrEqual, true, true, false},
        {"=", Q::Equal, false, true, false},       {">=", Q::GreaterOrEqual, false, true, true},
        {">", Q::Greater, false, false, true},     {"!=", Q::NotEqual, true, false, true},
        {"==", Q::Invalid, false, false, false},   {"!", Q::Invalid, false, false, false},
        {"", Q::Invalid, false, false, false},     {"=<", Q::Invalid, false, false, false},
        {"<>", Q::Invalid, false, false, false},
    };
    for (const Kind& k : kinds) {
        EXPECT_EQ(Query::exprtype(k.op), k.type) << k.op;
        EXPECT_EQ(Query::exprexec("10", k.type, "9"), k.less) << k.op; // by code units
        EXPECT_EQ(Query::exprexec("b", k.type, "b"), k.equal) << k.op;
        EXPECT_EQ(Query::exprexec("b", k.type, "B"), k.greater) << k.op; // case-sensitive
    }
}

TEST(QDomXPathQuery, FiltersOnAGivenList) {
    const QDomDocument doc = parse("<r><a>1</a><b>2</b><a>3</a></r>");
    const QDomNode r = doc.documentElement();
    std::vector<QDomNode> nodes;
    for (QDomNode c = r.firstChild(); !c.isNull(); c = c.nextSibling())
        nodes.push_back(c);
    nodes.push_back(r); // another parent: a run of its own

    Query q;
    q.changeList(nodes);
    EXPECT_EQ(q.selected(), "a b a r");
    EXPECT_FALSE(q.selectValue("~", "2"));
    EXPECT_EQ(q.selected(), "a b a r") << "an unknown operator changes nothing";
    EXPECT_TRUE(q.selectIndex(-1));
    EXPECT_EQ(q.selected(), "");

    q.changeList(nodes);
    EXPECT_TRUE(q.selectIndex(0));
    EXPECT_EQ(q.selected(), "a r");
    q.changeList(nodes);
    EXPECT_TRUE(q.selectValue(">=", "2"));
    EXPECT_EQ(q.selected(), "b a");
}
