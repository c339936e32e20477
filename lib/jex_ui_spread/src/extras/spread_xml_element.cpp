#include <jex_ui_spread/extras/spread_xml_element.h>

#include "extras/spread_xml_stream.h"

#include <QXmlStreamReader>

namespace jex::objects::spread {

namespace {

bool sameName(QStringView stored, QStringView name) { return name.isEmpty() || stored == name; }

bool sameName(QStringView stored, QLatin1String name) {
    return name.size() == 0 || QtPrivate::compareStrings(stored, name, Qt::CaseSensitive) == 0;
}

} // namespace

// --- the handle

QStringView SpreadXmlElement::tagName() const {
    if (!mTree)
        return QStringView();
    const SpreadXmlTree::Node& node = mTree->mNodes[mNode];
    return mTree->chars(node.chars, node.length);
}

template <typename Name>
SpreadXmlElement SpreadXmlElement::sibling(std::uint32_t from, Name name) const {
    for (std::uint32_t n = from; n != SpreadXmlTree::kNone; n = mTree->mNodes[n].next) {
        const SpreadXmlTree::Node& node = mTree->mNodes[n];
        if (!node.text && sameName(mTree->chars(node.chars, node.length), name))
            return SpreadXmlElement(mTree, n);
    }
    return SpreadXmlElement();
}

SpreadXmlElement SpreadXmlElement::firstChildElement(QStringView name) const {
    return mTree ? sibling(mTree->mNodes[mNode].firstChild, name) : SpreadXmlElement();
}

SpreadXmlElement SpreadXmlElement::firstChildElement(QLatin1String name) const {
    return mTree ? sibling(mTree->mNodes[mNode].firstChild, name) : SpreadXmlElement();
}

SpreadXmlElement SpreadXmlElement::nextSiblingElement(QStringView name) const {
    return mTree ? sibling(mTree->mNodes[mNode].next, name) : SpreadXmlElement();
}

SpreadXmlElement SpreadXmlElement::nextSiblingElement(QLatin1String name) const {
    return mTree ? sibling(mTree->mNodes[mNode].next, name) : SpreadXmlElement();
}

QStringRef SpreadXmlElement::attributeRef(QStringView name) const {
    if (!mTree)
        return QStringRef();
    const SpreadXmlTree::Node& node = mTree->mNodes[mNode];
    for (std::uint32_t a = node.firstAttribute; a < node.firstAttribute + node.attributes; ++a) {
        const SpreadXmlTree::Attribute& attribute = mTree->mAttributes[a];
        if (mTree->chars(attribute.name, attribute.nameLength) == name)
            return QStringRef(&mTree->mChars, int(attribute.value), int(attribute.valueLength));
    }
    return QStringRef();
}

bool SpreadXmlElement::hasAttribute(QStringView name) const { return !attributeRef(name).isNull(); }

QString SpreadXmlElement::attribute(QStringView name, const QString& otherwise) const {
    const QStringRef value = attributeRef(name);
    return value.isNull() ? otherwise : value.toString();
}

QStringRef SpreadXmlElement::text(QString& joined) const {
    if (!mTree)
        return QStringRef();
    const std::vector<SpreadXmlTree::Node>& nodes = mTree->mNodes;
    const SpreadXmlTree::Node& self = nodes[mNode];
    // One text node and nothing else: the text where it lies.
    if (self.firstChild != SpreadXmlTree::kNone && self.firstChild == self.lastChild && nodes[self.firstChild].text) {
        const SpreadXmlTree::Node& only = nodes[self.firstChild];
        return QStringRef(&mTree->mChars, int(only.chars), int(only.length));
    }
    joined.clear();
    // The descendants in document order, without recursion.
    std::uint32_t n = self.firstChild;
    while (n != SpreadXmlTree::kNone) {
        const SpreadXmlTree::Node& node = nodes[n];
        if (node.text)
            joined.append(mTree->chars(node.chars, node.length));
        if (node.firstChild != SpreadXmlTree::kNone) {
            n = node.firstChild;
            continue;
        }
        while (n != mNode && nodes[n].next == SpreadXmlTree::kNone)
            n = nodes[n].parent;
        n = n == mNode ? SpreadXmlTree::kNone : nodes[n].next;
    }
    return QStringRef(&joined);
}

QString SpreadXmlElement::text() const {
    QString joined;
    const QStringRef text = this->text(joined);
    return text.string() == &joined ? joined : text.toString();
}

// --- the tree

SpreadXmlTree::SpreadXmlTree() = default;

void SpreadXmlTree::clear() {
    mNodes.clear();
    mAttributes.clear();
    // Truncating keeps the buffer's capacity, where clear would free it.
    mChars.truncate(0);
}

std::uint32_t SpreadXmlTree::add(const Node& node, std::uint32_t parent) {
    const auto index = std::uint32_t(mNodes.size());
    mNodes.push_back(node);
    Node& added = mNodes.back();
    added.parent = parent;
    if (parent != kNone) {
        Node& owner = mNodes[parent];
        if (owner.lastChild == kNone)
            owner.firstChild = index;
        else
            mNodes[owner.lastChild].next = index;
        owner.lastChild = index;
    }
    return index;
}

std::uint32_t SpreadXmlTree::addChars(QStringView chars) {
    const auto at = std::uint32_t(mChars.size());
    mChars.append(chars.data(), int(chars.size()));
    return at;
}

std::uint32_t SpreadXmlTree::addElement(QXmlStreamReader& reader, std::uint32_t parent) {
    Node node;
    const QStringRef name = reader.qualifiedName();
    node.chars = addChars(name);
    node.length = std::uint32_t(name.size());
    const QXmlStreamAttributes& attributes = reader.attributes();
    node.firstAttribute = std::uint32_t(mAttributes.size());
    node.attributes = std::uint32_t(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes) {
        Attribute stored;
        stored.nameLength = std::uint32_t(attribute.qualifiedName().size());
        stored.name = addChars(attribute.qualifiedName());
        stored.valueLength = std::uint32_t(attribute.value().size());
        stored.value = addChars(attribute.value());
        mAttributes.push_back(stored);
    }
    return add(node, parent);
}

void SpreadXmlTree::addText(QStringView text, std::uint32_t parent) {
    // Text that the reader hands over in pieces is one text, as the document's.
    Node& owner = mNodes[parent];
    if (owner.lastChild != kNone) {
        Node& last = mNodes[owner.lastChild];
        if (last.text && last.chars + last.length == std::uint32_t(mChars.size())) {
            addChars(text);
            last.length += std::uint32_t(text.size());
            return;
        }
    }
    Node node;
    node.text = true;
    node.chars = addChars(text);
    node.length = std::uint32_t(text.size());
    add(node, parent);
}

SpreadXmlElement SpreadXmlTree::start(QXmlStreamReader& reader, const SpreadXmlElement& parent) {
    return SpreadXmlElement(this, addElement(reader, parent.isNull() ? kNone : parent.mNode));
}

SpreadXmlElement SpreadXmlTree::read(QXmlStreamReader& reader, const SpreadXmlElement& parent, int depth) {
    const SpreadXmlElement top = start(reader, parent);
    std::uint32_t current = top.mNode;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MAX_DEPTH) {
                reader.raiseError(QStringLiteral("elements nest deeper than %1").arg(MAX_DEPTH));
                return SpreadXmlElement();
            }
            current = addElement(reader, current);
            break;
        case QXmlStreamReader::EndElement:
            if (current == top.mNode)
                return top;
            current = mNodes[current].parent;
            --depth;
            break;
        case QXmlStreamReader::Characters: addText(reader.text(), current); break;
        default: break;
        }
    }
    return SpreadXmlElement();
}

SpreadXmlElement SpreadXmlTree::parse(const QString& text) {
    clear();
    SpreadXmlStream stream(text);
    if (!stream.documentElement())
        return SpreadXmlElement();
    const SpreadXmlElement root = stream.read(*this);
    return stream.finish() ? root : SpreadXmlElement();
}

} // namespace jex::objects::spread
