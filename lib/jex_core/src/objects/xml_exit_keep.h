#pragma once

// The XML objects' documents when the process is ending.

#include <QDomNode>

namespace jex {
class ActorContext;
}

namespace jex::objects::core {

// Called as an object that holds the node goes: when the application is quitting, the node's
// document is kept for the rest of the process. The exit returns its memory whole, while
// freeing it would visit every node of a large tree, and no script sees that freeing.
void keepDocumentAtExit(const ActorContext& context, const QDomNode& node);

} // namespace jex::objects::core
