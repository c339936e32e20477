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

namespace jex::test {
namespace {

using objects::core::XmlNodeListObject;

class XmlExit : public CoreScript {
protected:
    XmlExit() : CoreScript(ContextOptions::None, ApiVersion(8)) {}

    // Runs a script that holds a document through a node list, the script's objects no longer
    // held by anything but the actor: the first listed element, handed out so the test can
    // see whether its document still links it after the actor's objects have gone.
    QDomElement holdDocument() {
        run("var l = XML <<-<r><a x=\"1\"><b/></a><a/></r>->>.getElementsByTagName(\"a\");\n"
            "out.report(l, l[0], l[0].attributes);");
        const auto* list = values.size() == 1 ? dynamic_cast<XmlNodeListObject*>(values[0][0].object()) : nullptr;
        if (!list || list->getNodeList().isEmpty())
            return {};
        QDomElement first = list->getNodeList().front().toElement();
        values.clear();
        return first;
    }
};

TEST_F(XmlExit, AnActorEndingAloneFreesItsDocuments) {
    ASSERT_FALSE(ContextWorld::app().isQuitting());
    const QDomElement first = holdDocument();
    ASSERT_FALSE(first.isNull()) << ::testing::PrintToString(lines);
    ASSERT_EQ(first.parentNode().nodeName(), QStringLiteral("r"));
    context().dispose();
    // Freeing a document unlinks the nodes that are still held from it.
    EXPECT_TRUE(first.parentNode().isNull());
}

TEST_F(XmlExit, TheShutdownAfterQuittingLeavesDocumentsToTheExit) {
    const QDomElement first = holdDocument();
    ASSERT_FALSE(first.isNull()) << ::testing::PrintToString(lines);
    ContextWorld::app().quit();
    context().dispose();
    // A freed document would leave the node unlinked and its owner dangling.
    ASSERT_EQ(first.parentNode().nodeName(), QStringLiteral("r"));
    EXPECT_EQ(first.firstChild().nodeName(), QStringLiteral("b"));
    EXPECT_EQ(first.ownerDocument().documentElement().childNodes().count(), 2);
}

} // namespace
} // namespace jex::test
