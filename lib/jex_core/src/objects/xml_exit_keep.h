#pragma once

// What the XML objects hold when the process is ending.

#include <QDomNode>
#include <QList>

namespace jex {
class ActorContext;
}

namespace jex::objects::core {

// Called as an object that holds the node goes: when the application is quitting, the node's
// document is kept for the rest of the process. The exit returns its memory whole, while
// freeing it would visit every node of a large tree, and no script sees that freeing.
void keepDocumentAtExit(const ActorContext& context, const QDomNode& node);

// The same for a node list and the document of its nodes: a list of a large document's
// elements would otherwise let go of each of its nodes in turn.
void keepNodesAtExit(const ActorContext& context, const QList<QDomNode>& nodes, const QDomNode& owner);

} // namespace jex::objects::core
