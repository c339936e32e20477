#pragma once

#include <QDomNode>

namespace jex {

// Visits the nodes below a root node in document order (pre-order), one call at a time. Every
// node kind that the DOM keeps as a child is visited; attributes are not children and never are.
// The root itself is not returned by nextNode: the first call gives its first child.
class QDomTreeWalker {
public:
    explicit QDomTreeWalker(const QDomNode& node) : _current(node), _root(node) {}
    QDomTreeWalker(const QDomTreeWalker&) = default;
    QDomTreeWalker& operator=(const QDomTreeWalker&) = default;
    virtual ~QDomTreeWalker();

    // The next node of the walk, which becomes the current node; null once the subtree is
    // exhausted, and null on every call after that.
    QDomNode nextNode();
    // The node before the current one in the same order, which here begins with the root itself;
    // it becomes the current node. Null (and the current node null) when standing on the root;
    // null with nothing changed when the current node is null. A current node outside the
    // subtree (the document was changed under the walker) moves to the subtree's last node.
    QDomNode previousNode();

    QDomNode getCurrentNode() const { return _current; }
    // Makes the node both the current node and the root of the walk.
    void setCurrentNode(const QDomNode& node) {
        _current = node;
        _root = node;
    }

    // Neighbours of the current node; the walker does not move.
    QDomNode firstChild() const { return _current.firstChild(); }
    QDomNode lastChild() const { return _current.lastChild(); }
    QDomNode nextSibling() const { return _current.nextSibling(); }
    QDomNode previousSibling() const { return _current.previousSibling(); }
    QDomNode parentNode() const { return _current.parentNode(); }

private:
    QDomNode _current;
    QDomNode _root;
};

} // namespace jex
