#include "objects/xml_insertion.h"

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

} // namespace

QString insertionRefusal(const QDomNode& parent, const QDomNode& child, const QDomNode& replaced) {
    if (parent.isNull() || child.isNull())
        return QString();
    if (inSubtree(parent, child))
        return QStringLiteral("a node cannot go into itself or into one of its descendants");
    if (!parent.isDocument())
        return QString();
    // A fragment brings its children; a node already in the document only moves.
    const int brought = child.isElement() ? 1 : child.isDocumentFragment() ? elementChildCount(child, {}, {}) : 0;
    if (brought > 0 && brought + elementChildCount(parent, child, replaced) > 1)
        return QStringLiteral("a document has one document element");
    return QString();
}

} // namespace jex::objects::core::xml
