// The changes a store serves without turning into a Qt document: new nodes, attributes set,
// data set, nodes put in and taken out. Each leaves the records as Qt's DOM would hold its
// nodes after the same call, so that the store's text and its Qt document, when it turns, are
// what that DOM gives.

#include <jex_core/xml_store.h>

#include "objects/xml_insertion.h"

#include <algorithm>
#include <utility>

namespace jex::objects::core::xml {

namespace {

QDomNode::NodeType typeOf(StoreKind kind) {
    switch (kind) {
    case StoreKind::Document: return QDomNode::DocumentNode;
    case StoreKind::Element: return QDomNode::ElementNode;
    case StoreKind::Text: return QDomNode::TextNode;
    case StoreKind::CDataSection: return QDomNode::CDATASectionNode;
    case StoreKind::Comment: return QDomNode::CommentNode;
    case StoreKind::ProcessingInstruction: return QDomNode::ProcessingInstructionNode;
    }
    return QDomNode::BaseNode;
}

bool isBlank(QStringView text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

std::uint32_t XmlStore::create(Node&& n) {
    n.parent = n.firstChild = n.lastChild = n.next = n.previous = kNoNode;
    return mNodes.push(n);
}

std::uint32_t XmlStore::createElement(const QString& tagName) {
    Node n;
    n.kind = StoreKind::Element;
    n.name = intern(NameKind::PlainElement, QString(), tagName);
    n.value = mAttributes.size();
    return create(std::move(n));
}

std::uint32_t XmlStore::createElementNS(const QString& uri, const QString& qName) {
    Node n;
    n.kind = StoreKind::Element;
    n.name = intern(mNamespaces ? NameKind::Element : NameKind::PlainElement, mNamespaces ? uri : QString(), qName);
    n.value = mAttributes.size();
    return create(std::move(n));
}

std::uint32_t XmlStore::createData(StoreKind kind, const QString& data) {
    Node n;
    n.kind = kind;
    n.value = store(data);
    n.length = static_cast<std::uint32_t>(data.size());
    return create(std::move(n));
}

std::uint32_t XmlStore::createInstruction(const QString& target, const QString& data) {
    Node n;
    n.kind = StoreKind::ProcessingInstruction;
    n.name = intern(NameKind::Target, QString(), target);
    n.value = store(data);
    n.length = static_cast<std::uint32_t>(data.size());
    return create(std::move(n));
}

void XmlStore::moveAttributesToEnd(std::uint32_t element) {
    Node& e = mNodes[element];
    const std::uint32_t first = mAttributes.size();
    for (std::uint32_t a = e.value; a < e.value + e.length; ++a) {
        const Attribute copy = mAttributes[a];
        mAttributes.push(copy);
    }
    e.value = first;
}

void XmlStore::setAttribute(std::uint32_t element, const QString& name, const QString& value) {
    Node& e = mNodes[element];
    const auto set = [this, &value](std::uint32_t a) {
        mAttributes[a].value = store(value);
        mAttributes[a].length = static_cast<std::uint32_t>(value.size());
    };
    for (std::uint32_t a = e.value; a < e.value + e.length; ++a)
        if (mNames[mAttributes[a].name].nodeName == name) {
            set(a);
            return;
        }
    // Qt's map keys an attribute by the name its node holds (a namespaced one's local part) and
    // finds the last one given under a key.
    for (std::uint32_t a = e.value + e.length; a-- > e.value;)
        if (mNames[mAttributes[a].name].heldName == name) {
            set(a);
            return;
        }
    // A new attribute goes last, as it goes into Qt's map; the element's others move to the end
    // of the records unless they stand there.
    if (e.value + e.length != mAttributes.size())
        moveAttributesToEnd(element);
    mAttributes.push({intern(NameKind::PlainAttribute, QString(), name), store(value),
                      static_cast<std::uint32_t>(value.size())});
    ++mNodes[element].length;
}

void XmlStore::setValue(std::uint32_t n, const QString& value) {
    Node& record = mNodes[n];
    record.value = store(value);
    record.length = static_cast<std::uint32_t>(value.size());
}

QString XmlStore::insertionRefusal(std::uint32_t parent, std::uint32_t child, std::uint32_t replaced) const {
    Placement placement;
    placement.parent = typeOf(kind(parent));
    // A child without children is an ancestor of nothing: the walk up a deep tree that is being
    // built one child at a time is spared.
    placement.cycle = parent == child;
    if (node(child).firstChild != kNoNode)
        for (std::uint32_t up = node(parent).parent; up != kNoNode && !placement.cycle; up = node(up).parent)
            placement.cycle = up == child;
    const Node& c = node(child);
    placement.brought.push_back(PlacedNode{typeOf(c.kind), c.kind == StoreKind::Text &&
                                                               isBlank(QStringView(mText.data() + c.value, c.length))});
    placement.elements = c.kind == StoreKind::Element ? 1 : 0;
    if (kind(parent) == StoreKind::Document)
        for (std::uint32_t m = firstChild(parent); m != kNoNode; m = nextSibling(m))
            if (kind(m) == StoreKind::Element && m != child && m != replaced)
                ++placement.otherElements;
    return placementRefusal(placement);
}

void XmlStore::remove(std::uint32_t child) {
    Node& c = mNodes[child];
    if (c.parent == kNoNode)
        return;
    Node& p = mNodes[c.parent];
    if (c.previous != kNoNode)
        mNodes[c.previous].next = c.next;
    else
        p.firstChild = c.next;
    if (c.next != kNoNode)
        mNodes[c.next].previous = c.previous;
    else
        p.lastChild = c.previous;
    c.parent = c.previous = c.next = kNoNode;
    mChanged = true;
}

std::int64_t XmlStore::levelsWith(std::uint32_t parent, std::uint32_t child, std::int64_t bound) {
    std::int64_t depth = 0;
    std::uint32_t top = parent;
    for (std::uint32_t up = node(parent).parent; up != kNoNode; up = node(up).parent) {
        top = up;
        ++depth;
    }
    std::int64_t below = 0;
    if (child == mKnownTop) {
        below = mKnownLevels;
    } else {
        // The levels below the child: a walk in document order without native recursion.
        std::int64_t at = 1;
        for (std::uint32_t m = firstChild(child); m != kNoNode && below <= bound;) {
            below = std::max(below, at);
            if (firstChild(m) != kNoNode) {
                m = firstChild(m);
                ++at;
                continue;
            }
            while (m != child && nextSibling(m) == kNoNode) {
                m = node(m).parent;
                --at;
            }
            m = m == child ? kNoNode : nextSibling(m);
        }
    }
    const std::int64_t levels = depth + below + 1;
    if (levels > bound)
        return levels;
    if (top == mKnownTop)
        mKnownLevels = std::max(mKnownLevels, levels);
    else if (top == parent && firstChild(parent) == kNoNode && parent != 0) {
        mKnownTop = parent;
        mKnownLevels = levels;
    } else
        mKnownTop = kNoNode;
    return levels;
}

void XmlStore::insert(std::uint32_t parent, std::uint32_t child, std::uint32_t before) {
    remove(child);
    Node& c = mNodes[child];
    Node& p = mNodes[parent];
    c.parent = parent;
    if (before == kNoNode) {
        c.previous = p.lastChild;
        if (p.lastChild != kNoNode)
            mNodes[p.lastChild].next = child;
        else
            p.firstChild = child;
        p.lastChild = child;
    } else {
        Node& b = mNodes[before];
        c.next = before;
        c.previous = b.previous;
        if (b.previous != kNoNode)
            mNodes[b.previous].next = child;
        else
            p.firstChild = child;
        b.previous = child;
    }
    mChanged = true;
}

std::vector<std::uint32_t> XmlStore::orderAfterChanges() const {
    std::vector<std::uint32_t> order;
    order.reserve(mNodes.size());
    // Each subtree in document order, parents first, with a list instead of native recursion.
    const auto walk = [this, &order](std::uint32_t root, bool withRoot) {
        if (withRoot)
            order.push_back(root);
        for (std::uint32_t m = firstChild(root); m != kNoNode; m = following(m, root))
            order.push_back(m);
    };
    walk(0, false);
    for (std::uint32_t i = 1; i < mNodes.size(); ++i)
        if (node(i).parent == kNoNode)
            walk(i, true);
    return order;
}

} // namespace jex::objects::core::xml
