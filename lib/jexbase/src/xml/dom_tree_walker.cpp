#include <jex/xml/dom_tree_walker.h>

namespace jex {

QDomTreeWalker::~QDomTreeWalker() = default;

QDomNode QDomTreeWalker::nextNode() {
    if (_current.isNull())
        return _current;
    QDomNode next = _current.firstChild();
    if (next.isNull() && _current != _root)
        next = _current.nextSibling();
    if (next.isNull()) {
        // Climb to the nearest ancestor below the root that has a next sibling. Running into the
        // root's parent, or into no parent at all, means the current node was moved out of the
        // subtree (or detached) while walking: the walk is over rather than escaping the root.
        const QDomNode outside = _root.parentNode();
        QDomNode node = _current;
        while (node != _root) {
            node = node.parentNode();
            if (node.isNull() || node == outside)
                break;
            if (node != _root && !node.nextSibling().isNull()) {
                next = node.nextSibling();
                break;
            }
        }
    }
    _current = next;
    return _current;
}

QDomNode QDomTreeWalker::previousNode() {
    if (_current.isNull())
        return _current;
    if (_current == _root) {
        _current.clear();
        return _current;
    }
    // Only a node inside the subtree has a predecessor in it; anything else falls back to the
    // subtree's last node.
    bool inside = false;
    for (QDomNode up = _current.parentNode(); !up.isNull(); up = up.parentNode()) {
        if (up == _root) {
            inside = true;
            break;
        }
    }
    QDomNode node;
    if (!inside) {
        node = _root;
    } else {
        node = _current.previousSibling();
        if (node.isNull()) {
            _current = _current.parentNode();
            return _current;
        }
    }
    // The predecessor of a node is the deepest last descendant of its previous sibling.
    for (QDomNode last = node.lastChild(); !last.isNull(); last = node.lastChild())
        node = last;
    _current = node;
    return _current;
}

} // namespace jex
