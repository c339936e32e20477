#include "objects/xml_insertion.h"

#include <jex/logging/log.h>

namespace jex::objects::core::xml {

namespace {

// Whether `node` lies in the subtree of `top`, `top` included. A childless top is only
// itself, which spares the walk up a deep tree that is being built one child at a time. An
// attribute's parent in Qt's DOM is its element, so attributes are walked up as well.
bool inSubtree(const QDomNode& node, const QDomNode& top) {
    if (node == top)
        return true;
    if (!top.hasChildNodes())
        return false;
    for (QDomNode up = node.parentNode(); !up.isNull(); up = up.parentNode())
        if (up == top)
            return true;
    return false;
}

int elementChildCount(const QDomNode& node, const QDomNode& except1, const QDomNode& except2) {
    int count = 0;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n != except1 && n != except2)
            ++count;
    return count;
}

// The kind of node, as the warning names it.
const char* kindOf(QDomNode::NodeType type) {
    switch (type) {
    case QDomNode::ElementNode: return "an element";
    case QDomNode::AttributeNode: return "an attribute";
    case QDomNode::TextNode: return "a text node";
    case QDomNode::CDATASectionNode: return "a CDATA section";
    case QDomNode::EntityReferenceNode: return "an entity reference";
    case QDomNode::EntityNode: return "an entity";
    case QDomNode::ProcessingInstructionNode: return "a processing instruction";
    case QDomNode::CommentNode: return "a comment";
    case QDomNode::DocumentNode: return "a document";
    case QDomNode::DocumentTypeNode: return "a document type";
    case QDomNode::DocumentFragmentNode: return "a document fragment";
    case QDomNode::NotationNode: return "a notation";
    default: return "a character data node";
    }
}

// Only elements, documents and fragments hold children that are written: the others are
// written as their own data (an attribute as its value, an entity reference as its name),
// and the children Qt's DOM would take under them are lost when the document is written.
bool holdsChildren(QDomNode::NodeType parent) {
    return parent == QDomNode::ElementNode || parent == QDomNode::DocumentNode ||
           parent == QDomNode::DocumentFragmentNode;
}

// Blank as XML counts white space: what a document may hold beside its element.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

// Why one node may not go under a parent of the kind (a document, an element or a fragment).
QString kindRefusal(QDomNode::NodeType parent, const PlacedNode& node) {
    const auto kind = [&node] { return QLatin1String(kindOf(node.type)); };
    if (node.type == QDomNode::AttributeNode)
        return QStringLiteral("an attribute is no child node; it goes into an element's attributes");
    if (node.type == QDomNode::DocumentNode || node.type == QDomNode::EntityNode || node.type == QDomNode::NotationNode ||
        node.type == QDomNode::CharacterDataNode)
        return QStringLiteral("%1 goes under no node").arg(kind());
    if (node.type == QDomNode::DocumentTypeNode && parent != QDomNode::DocumentNode)
        return QStringLiteral("a document type goes only into a document");
    if (parent != QDomNode::DocumentNode)
        return QString();
    if (node.type == QDomNode::CDATASectionNode || node.type == QDomNode::EntityReferenceNode ||
        (node.type == QDomNode::TextNode && !node.blank))
        return QStringLiteral("%1 goes only inside the document element; a document holds only blank text beside it")
            .arg(kind());
    return QString();
}

} // namespace

QString placementRefusal(const Placement& placement) {
    if (!holdsChildren(placement.parent))
        return QStringLiteral("%1 holds no child nodes").arg(QLatin1String(kindOf(placement.parent)));
    if (placement.cycle)
        return QStringLiteral("a node cannot go into itself or into one of its descendants");
    // A fragment brings its children; each must be one the parent holds.
    for (const PlacedNode& node : placement.brought)
        if (const QString why = kindRefusal(placement.parent, node); !why.isEmpty())
            return why;
    // A node already in the document only moves.
    if (placement.parent == QDomNode::DocumentNode && placement.elements > 0 &&
        placement.elements + placement.otherElements > 1)
        return QStringLiteral("a document has one document element");
    return QString();
}

QString insertionRefusal(const QDomNode& parent, const QDomNode& child, const QDomNode& replaced) {
    if (parent.isNull() || child.isNull())
        return QString();
    Placement placement;
    placement.parent = parent.nodeType();
    placement.cycle = inSubtree(parent, child);
    const auto placed = [](const QDomNode& n) { return PlacedNode{n.nodeType(), n.isText() && isBlank(n.nodeValue())}; };
    if (child.isDocumentFragment()) {
        for (QDomNode n = child.firstChild(); !n.isNull(); n = n.nextSibling())
            placement.brought.push_back(placed(n));
        placement.elements = elementChildCount(child, {}, {});
    } else {
        placement.brought.push_back(placed(child));
        placement.elements = child.isElement() ? 1 : 0;
    }
    if (parent.isDocument())
        placement.otherElements = elementChildCount(parent, child, replaced);
    return placementRefusal(placement);
}

QString attributeRefusal(const QDomNode& holder, const QDomNode& item) {
    if (holder.isElement() && !item.isAttr())
        return QStringLiteral("%1 is no attribute; an element's attributes hold attributes only")
            .arg(QLatin1String(kindOf(item.nodeType())));
    return QString();
}

bool refused(const char* member, const QString& why) {
    if (why.isEmpty())
        return false;
    Log::w(LogType::ClsLib, [&](QTextStream& s) { s << member << ": " << why << "; the tree is unchanged"; });
    return true;
}

} // namespace jex::objects::core::xml
