#include <jex_core/xml_store.h>

#include "objects/repeated_texts.h"

#include <QDomNamedNodeMap>
#include <QSet>

#include <utility>

namespace jex::objects::core::xml {

StoreUser::~StoreUser() { detach(); }

void StoreUser::attach(const std::shared_ptr<XmlStore>& store) {
    detach();
    if (!store)
        return;
    mStore = store;
    mNext = store->mUsers;
    if (mNext)
        mNext->mPrevious = this;
    store->mUsers = this;
}

void StoreUser::detach() {
    if (!mStore)
        return;
    if (mPrevious)
        mPrevious->mNext = mNext;
    else
        mStore->mUsers = mNext;
    if (mNext)
        mNext->mPrevious = mPrevious;
    mPrevious = mNext = nullptr;
    mStore.reset();
}

void StoreUser::turn() const {
    // Held here: the users let go of the store as it turns, this one among them.
    const std::shared_ptr<XmlStore> store = mStore;
    if (store)
        store->toDocument();
}

StoreNodeRef::~StoreNodeRef() = default;

void StoreNodeRef::set(const std::shared_ptr<XmlStore>& store, std::uint32_t index) {
    attach(store);
    mIndex = index;
}

void StoreNodeRef::adopt(const std::vector<QDomNode>& nodes) { mTarget = nodes[mIndex]; }

StoreListRef::~StoreListRef() = default;

void StoreListRef::set(const std::shared_ptr<XmlStore>& store, std::vector<std::uint32_t>&& indices) {
    attach(store);
    mIndices = std::move(indices);
}

void StoreListRef::adopt(const std::vector<QDomNode>& nodes) {
    mTarget.clear();
    mTarget.reserve(static_cast<int>(mIndices.size()));
    for (const std::uint32_t i : mIndices)
        mTarget.append(nodes[i]);
    mIndices = {};
}

XmlStore::XmlStore(bool namespaces, std::size_t expectedText)
    : mNamespaces(namespaces), mProbeElement(mProbe.createElement(QStringLiteral("p"))) {
    // Reserved, not touched: the pages become resident only as texts arrive.
    mText.reserve(expectedText);
    mNodes.push(Node());
}

XmlStore::~XmlStore() = default;

std::uint32_t XmlStore::append(Node&& n) {
    n.parent = mOpen;
    Node& parent = mNodes[mOpen];
    n.previous = parent.lastChild;
    const std::uint32_t index = mNodes.push(n);
    Node& up = mNodes[mOpen];
    if (up.lastChild != kNoNode)
        mNodes[up.lastChild].next = index;
    else
        up.firstChild = index;
    up.lastChild = index;
    return index;
}

std::uint32_t XmlStore::store(const QString& text) {
    const auto offset = static_cast<std::uint32_t>(mText.size());
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    mText.insert(mText.end(), units, units + text.size());
    return offset;
}

QString XmlStore::textAt(std::uint32_t offset, std::uint32_t length) const {
    return QString(reinterpret_cast<const QChar*>(mText.data() + offset), static_cast<int>(length));
}

XmlStore::Name XmlStore::describe(NameKind kind, const QString& uri, const QString& qName) {
    Name name;
    name.kind = kind;
    name.qName = qName;
    name.uri = uri;
    name.heldName = qName;
    const bool plain = kind == NameKind::PlainElement || kind == NameKind::PlainAttribute;
    if (mNamespaces && !plain) {
        const int colon = qName.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            name.heldPrefix = qName.left(colon);
            name.heldName = qName.mid(colon + 1);
        } else if (!uri.isNull()) {
            name.heldPrefix = QLatin1String("");
        }
    }
    QDomNode probe;
    switch (kind) {
    case NameKind::Target:
        name.nodeName = qName;
        name.made = true;
        return name;
    case NameKind::Element:
    case NameKind::PlainElement: {
        const QDomElement element =
            mNamespaces && !plain ? mProbe.createElementNS(uri, qName) : mProbe.createElement(qName);
        name.tagName = element.tagName();
        probe = element;
        break;
    }
    case NameKind::Attribute:
    case NameKind::PlainAttribute: {
        // The calls the reading (or setAttribute) makes, on an element of the probe that has no
        // other attribute.
        if (!mNamespaces || plain) {
            mProbeElement.setAttribute(qName, QString());
        } else {
            QDomAttr attribute = mProbe.createAttributeNS(uri, qName);
            name.setOnElement = attribute.isNull();
            if (name.setOnElement)
                mProbeElement.setAttributeNS(uri, qName, QString());
            else
                mProbeElement.setAttributeNode(attribute);
        }
        probe = mProbeElement.attributes().item(0);
        mProbeElement.removeAttributeNode(probe.toAttr());
        break;
    }
    }
    if (probe.isNull())
        return name;
    name.made = true;
    name.nodeName = probe.nodeName();
    name.localName = probe.localName();
    name.prefix = probe.prefix();
    name.prefixIsNull = name.prefix.isNull();
    name.namespaceURI = probe.namespaceURI();
    return name;
}

std::uint32_t XmlStore::intern(NameKind kind, const QString& uri, const QString& qName) {
    std::vector<std::uint32_t>& same = mNameIndex[static_cast<int>(kind)][qName];
    for (const std::uint32_t i : same)
        if (mNames[i].uri == uri && mNames[i].uri.isNull() == uri.isNull())
            return mNames[i].made ? i : kNoNode;
    mNames.push_back(describe(kind, uri, qName));
    const auto index = static_cast<std::uint32_t>(mNames.size() - 1);
    same.push_back(index);
    return mNames[index].made ? index : kNoNode;
}

bool XmlStore::startElement(const QString& uri, const QString& qName) {
    const std::uint32_t name = intern(NameKind::Element, uri, qName);
    if (name == kNoNode)
        return false;
    Node n;
    n.kind = StoreKind::Element;
    n.name = name;
    n.value = mAttributes.size();
    mOpen = append(std::move(n));
    return true;
}

bool XmlStore::addAttribute(const QString& uri, const QString& qName, const QString& value) {
    const std::uint32_t name = intern(NameKind::Attribute, uri, qName);
    if (name == kNoNode)
        return false;
    mAttributes.push({name, store(value), static_cast<std::uint32_t>(value.size())});
    ++mNodes[mOpen].length;
    return true;
}

bool XmlStore::attributesDone() {
    const Node& element = mNodes[mOpen];
    if (element.length < 2)
        return true;
    // Qt's map keys attributes by node name, and finds one by namespace among all: two that
    // meet in either are left to Qt's own reading.
    const auto keysOf = [this](std::uint32_t a) -> const Name& { return mNames[mAttributes[a].name]; };
    const auto clash = [](const Name& x, const Name& y) {
        return x.nodeName == y.nodeName ||
               (!x.prefixIsNull && !y.prefixIsNull && x.namespaceURI == y.namespaceURI && x.localName == y.localName);
    };
    const std::uint32_t end = element.value + element.length;
    if (element.length <= 16) {
        for (std::uint32_t a = element.value; a < end; ++a)
            for (std::uint32_t b = a + 1; b < end; ++b)
                if (clash(keysOf(a), keysOf(b)))
                    return false;
        return true;
    }
    QSet<QString> names;
    QSet<QString> namespaced;
    for (std::uint32_t a = element.value; a < end; ++a) {
        const Name& name = keysOf(a);
        if (names.contains(name.nodeName))
            return false;
        names.insert(name.nodeName);
        if (name.prefixIsNull)
            continue;
        const QString key = name.namespaceURI + QLatin1Char(' ') + name.localName;
        if (namespaced.contains(key))
            return false;
        namespaced.insert(key);
    }
    return true;
}

void XmlStore::endElement() {
    if (mOpen != 0)
        mOpen = mNodes[mOpen].parent;
}

bool XmlStore::characters(const QString& text, bool cdata) {
    // Qt's reading puts no text beside the document's element.
    if (mOpen == 0)
        return false;
    Node n;
    n.kind = cdata ? StoreKind::CDataSection : StoreKind::Text;
    n.value = store(text);
    n.length = static_cast<std::uint32_t>(text.size());
    append(std::move(n));
    return true;
}

void XmlStore::comment(const QString& text) {
    Node n;
    n.kind = StoreKind::Comment;
    n.value = store(text);
    n.length = static_cast<std::uint32_t>(text.size());
    append(std::move(n));
}

void XmlStore::processingInstruction(const QString& target, const QString& data) {
    Node n;
    n.kind = StoreKind::ProcessingInstruction;
    n.name = intern(NameKind::Target, QString(), target);
    n.value = store(data);
    n.length = static_cast<std::uint32_t>(data.size());
    append(std::move(n));
}

void XmlStore::toDocument() {
    if (mTurned)
        return;
    mTurned = true;
    std::vector<QDomNode> dom(mNodes.size());
    dom[0] = mDocument;
    // Repeated short values share one text, as the reading shares them.
    RepeatedTexts texts;
    std::uint32_t attributesPassed = 0;
    // After changes, in an order that makes each parent first, and nothing is freed early.
    const std::vector<std::uint32_t> changedOrder = mChanged ? orderAfterChanges() : std::vector<std::uint32_t>();
    for (std::uint32_t at = 1; at < mNodes.size(); ++at) {
        const std::uint32_t i = mChanged ? changedOrder[at - 1] : at;
        // The records are read in order and once: those passed leave while the DOM grows
        // (unless a writing of the text still walks them).
        if (mWriting == 0 && !mChanged) {
            mNodes.releaseBefore(i);
            mAttributes.releaseBefore(attributesPassed);
        }
        const Node& n = mNodes[i];
        const QString value = n.kind == StoreKind::Element ? QString() : texts.share(textAt(n.value, n.length));
        QDomNode made;
        switch (n.kind) {
        case StoreKind::Element: {
            const Name& name = mNames[n.name];
            const bool namespaced = mNamespaces && name.kind != NameKind::PlainElement;
            QDomElement element =
                namespaced ? mDocument.createElementNS(name.uri, name.qName) : mDocument.createElement(name.qName);
            if (n.parent != kNoNode)
                dom[n.parent].appendChild(element);
            for (std::uint32_t a = n.value; a < n.value + n.length; ++a) {
                const Attribute& attribute = mAttributes[a];
                const Name& an = mNames[attribute.name];
                const QString v = texts.share(textAt(attribute.value, attribute.length));
                if (!mNamespaces || an.kind == NameKind::PlainAttribute) {
                    element.setAttribute(an.qName, v);
                } else if (an.setOnElement) {
                    element.setAttributeNS(an.uri, an.qName, v);
                } else {
                    QDomAttr node = mDocument.createAttributeNS(an.uri, an.qName);
                    node.setValue(v);
                    element.setAttributeNode(node);
                }
            }
            dom[i] = element;
            attributesPassed = n.value + n.length;
            continue;
        }
        case StoreKind::Text:
            made = mDocument.createTextNode(value);
            break;
        case StoreKind::CDataSection:
            made = mDocument.createCDATASection(value);
            break;
        case StoreKind::Comment:
            made = mDocument.createComment(value);
            break;
        case StoreKind::ProcessingInstruction:
            made = mDocument.createProcessingInstruction(mNames[n.name].qName, value);
            break;
        case StoreKind::Document:
            break;
        }
        if (n.parent != kNoNode)
            dom[n.parent].appendChild(made);
        dom[i] = made;
    }
    while (StoreUser* user = mUsers) {
        mUsers = user->mNext;
        if (mUsers)
            mUsers->mPrevious = nullptr;
        user->mNext = nullptr;
        user->adopt(dom);
        user->mStore.reset();
    }
    // A writing of the text that calls out (a script's writer) may have turned the store:
    // it goes on over the records, which leave when it ends.
    if (mWriting == 0)
        releaseRecords();
}

void XmlStore::releaseRecords() {
    mNodes.clear();
    mAttributes.clear();
    mText = {};
    mNames = {};
    for (auto& index : mNameIndex)
        index.clear();
}

int XmlStore::nodeType(std::uint32_t n) const {
    switch (kind(n)) {
    case StoreKind::Document:
        return QDomNode::DocumentNode;
    case StoreKind::Element:
        return QDomNode::ElementNode;
    case StoreKind::Text:
        return QDomNode::TextNode;
    case StoreKind::CDataSection:
        return QDomNode::CDATASectionNode;
    case StoreKind::Comment:
        return QDomNode::CommentNode;
    case StoreKind::ProcessingInstruction:
        return QDomNode::ProcessingInstructionNode;
    }
    return QDomNode::BaseNode;
}

QString XmlStore::nodeName(std::uint32_t n) const {
    switch (kind(n)) {
    case StoreKind::Document:
        return QStringLiteral("#document");
    case StoreKind::Element:
    case StoreKind::ProcessingInstruction:
        return mNames[node(n).name].nodeName;
    case StoreKind::Text:
        return QStringLiteral("#text");
    case StoreKind::CDataSection:
        return QStringLiteral("#cdata-section");
    case StoreKind::Comment:
        return QStringLiteral("#comment");
    }
    return QString();
}

QString XmlStore::nodeValue(std::uint32_t n) const {
    const Node& record = node(n);
    if (record.kind == StoreKind::Document || record.kind == StoreKind::Element)
        return QString();
    return textAt(record.value, record.length);
}

QString XmlStore::localName(std::uint32_t n) const {
    return kind(n) == StoreKind::Element ? mNames[node(n).name].localName : QString();
}

QString XmlStore::namespaceURI(std::uint32_t n) const {
    return kind(n) == StoreKind::Element ? mNames[node(n).name].namespaceURI : QString();
}

QString XmlStore::prefix(std::uint32_t n) const {
    return kind(n) == StoreKind::Element ? mNames[node(n).name].prefix : QString();
}

QString XmlStore::tagName(std::uint32_t n) const {
    return kind(n) == StoreKind::Element ? mNames[node(n).name].tagName : QString();
}

QString XmlStore::text(std::uint32_t n) const {
    // The texts and sections of the subtree in document order, as QDomElement::text joins them.
    QString out(QLatin1String(""));
    if (kind(n) != StoreKind::Element)
        return out;
    for (std::uint32_t m = firstChild(n); m != kNoNode; m = following(m, n)) {
        const Node& record = node(m);
        if (record.kind == StoreKind::Text || record.kind == StoreKind::CDataSection)
            out.append(reinterpret_cast<const QChar*>(mText.data() + record.value), static_cast<int>(record.length));
    }
    return out;
}

bool XmlStore::attribute(std::uint32_t n, const QString& name, QString& value) const {
    const Node& element = node(n);
    if (element.kind != StoreKind::Element)
        return false;
    for (std::uint32_t a = element.value; a < element.value + element.length; ++a) {
        const Attribute& attribute = mAttributes[a];
        if (mNames[attribute.name].nodeName == name) {
            value = textAt(attribute.value, attribute.length);
            return true;
        }
    }
    return false;
}

bool XmlStore::attributeNS(std::uint32_t n, const QString& uri, const QString& localName, QString& value) const {
    const Node& element = node(n);
    if (element.kind != StoreKind::Element)
        return false;
    for (std::uint32_t a = element.value; a < element.value + element.length; ++a) {
        const Attribute& attribute = mAttributes[a];
        const Name& name = mNames[attribute.name];
        // Qt's map finds by namespace only the attributes that have a prefix, an empty one too.
        if (!name.prefixIsNull && name.namespaceURI == uri && name.localName == localName) {
            value = textAt(attribute.value, attribute.length);
            return true;
        }
    }
    return false;
}

std::vector<std::uint32_t> XmlStore::childNodes(std::uint32_t n) const {
    std::vector<std::uint32_t> children;
    for (std::uint32_t m = firstChild(n); m != kNoNode; m = nextSibling(m))
        children.push_back(m);
    return children;
}

std::uint32_t XmlStore::following(std::uint32_t m, std::uint32_t root) const {
    if (firstChild(m) != kNoNode)
        return firstChild(m);
    while (m != root && nextSibling(m) == kNoNode)
        m = parent(m);
    return m == root ? kNoNode : nextSibling(m);
}

template <typename Match>
std::vector<std::uint32_t> XmlStore::descendants(std::uint32_t n, Match match) const {
    std::vector<std::uint32_t> found;
    for (std::uint32_t m = firstChild(n); m != kNoNode; m = following(m, n)) {
        const Node& record = node(m);
        if (record.kind == StoreKind::Element && match(mNames[record.name]))
            found.push_back(m);
    }
    return found;
}

std::vector<std::uint32_t> XmlStore::elementsByTagName(std::uint32_t n, const QString& name) const {
    if (name.isNull())
        return childNodes(n);
    // Qt compares an element's own name: the local part of a name read with namespaces.
    return descendants(n, [&name](const Name& element) { return element.tagName == name; });
}

std::vector<std::uint32_t> XmlStore::elementsByTagNameNS(std::uint32_t n, const QString& uri,
                                                        const QString& localName) const {
    if (localName.isNull())
        return childNodes(n);
    if (uri.isNull())
        return elementsByTagName(n, localName);
    return descendants(n, [&](const Name& element) {
        return element.tagName == localName && element.namespaceURI == uri;
    });
}

std::uint32_t XmlStore::documentElement() const {
    for (std::uint32_t m = firstChild(0); m != kNoNode; m = nextSibling(m))
        if (kind(m) == StoreKind::Element)
            return m;
    return kNoNode;
}

} // namespace jex::objects::core::xml
