#pragma once

// The insertions that the XML node members refuse before Qt's DOM sees them: Qt's DOM loops
// for ever on a node put into itself or into one of its descendants, and takes nodes that
// their parent cannot hold (a second document element, text beside it, an attribute as a
// child, a child of a text node or of an attribute), which the document then writes as text
// its own reader refuses, writes in the wrong place or loses.

#include <QDomNode>
#include <QString>

#include <vector>

namespace jex::objects::core::xml {

// A node to go under a parent: its kind, and for a text whether it holds only blanks.
struct PlacedNode {
    QDomNode::NodeType type;
    bool blank = false;
};

// What decides whether a node may go under a parent, of a DOM's nodes or a store's.
struct Placement {
    QDomNode::NodeType parent = QDomNode::BaseNode;
    // The parent is the node or lies below it.
    bool cycle = false;
    // The nodes that come under the parent: the node, or a fragment's children.
    std::vector<PlacedNode> brought;
    // The elements among them, and the parent's other element children (but the node itself
    // and the one it replaces, when the parent is a document).
    int elements = 0;
    int otherElements = 0;
};

// Why the placement may not be made; the empty text when it may.
QString placementRefusal(const Placement& placement);

// Why `child` may not become a child of `parent` (in the place of `replaced`, when that is
// given); the empty text when it may.
QString insertionRefusal(const QDomNode& parent, const QDomNode& child, const QDomNode& replaced = QDomNode());

// Why `item` may not go into the named node map of `holder`; the empty text when it may.
QString attributeRefusal(const QDomNode& holder, const QDomNode& item);

// Whether there is a reason to refuse; if so, one W line names the member ("XmlNode.appendChild")
// and the reason.
bool refused(const char* member, const QString& why);

} // namespace jex::objects::core::xml
