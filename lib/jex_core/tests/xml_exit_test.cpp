// The end of an actor that holds an XML document: an actor that ends alone frees the document,
// while the shutdown after the application is told to quit leaves it to the process's exit
// instead of taking its tree apart node by node.
//
// Quitting cannot be undone in a process, so the test that quits comes last; CTest runs each
// test in a process of its own.

#include <jex_core/objects/xml_document_object.h>

#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/runtime/app_context.h>

#include <QDomElement>
#include <QList>

namespace jex::test {
namespace {

using objects::core::XmlNodeListObject;

class XmlExit : public CoreScript {
protected:
    XmlExit() : CoreScript(ContextOptions::None, ApiVersion(8)) {}

    struct Held {
        QDomElement first;      // whether its document still links it shows the tree was left whole
        QList<QDomNode> nodes;  // shares the list object's nodes while that list is kept
    };

    // Runs a script that holds a document through a node list, the script's objects no longer
    // held by anything but the actor: what the test holds of them to look at after the
    // actor's objects have gone.
    Held holdDocument() {
        run("var l = XML <<-<r><a x=\"1\"><b/></a><a/></r>->>.getElementsByTagName(\"a\");\n"
            "out.report(l, l[0], l[0].attributes);");
        const auto* list = values.size() == 1 ? dynamic_cast<XmlNodeListObject*>(values[0][0].object()) : nullptr;
        if (!list || list->getNodeList().isEmpty())
            return {};
        Held held{list->getNodeList().front().toElement(), list->getNodeList()};
        values.clear();
        return held;
    }
};

TEST_F(XmlExit, AnActorEndingAloneFreesItsDocuments) {
    ASSERT_FALSE(ContextWorld::app().isQuitting());
    Held held = holdDocument();
    ASSERT_FALSE(held.first.isNull()) << ::testing::PrintToString(lines);
    ASSERT_EQ(held.first.parentNode().nodeName(), QStringLiteral("r"));
    context().dispose();
    // Freeing a document unlinks the nodes that are still held from it.
    EXPECT_TRUE(held.first.parentNode().isNull());
    EXPECT_TRUE(held.nodes.isDetached());
}

TEST_F(XmlExit, TheShutdownAfterQuittingLeavesDocumentsToTheExit) {
    Held held = holdDocument();
    ASSERT_FALSE(held.first.isNull()) << ::testing::PrintToString(lines);
    ContextWorld::app().quit();
    context().dispose();
    // A freed document would leave the node unlinked and its owner dangling.
    ASSERT_EQ(held.first.parentNode().nodeName(), QStringLiteral("r"));
    EXPECT_EQ(held.first.firstChild().nodeName(), QStringLiteral("b"));
    EXPECT_EQ(held.first.ownerDocument().documentElement().childNodes().count(), 2);
    // The list's nodes were not let go one by one either.
    EXPECT_FALSE(held.nodes.isDetached());
}

} // namespace
} // namespace jex::test
