// The declaration of "JEX::Common::Core::XmlNode", its runtime class, the node members every
// XML class inherits and the wrapping of DOM nodes into script objects.

#include <jex_core/objects/xml_document_object.h>

#include "xml_markup_rules.h"
#include "xml_class_support.h"
#include "xml_exit_keep.h"
#include "xml_deep_walks.h"
#include "xml_insertion.h"
#include "xml_wrap.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/vm/variant_digest.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>
#include <jex/xml/dom_xpath_query.h>

#include <any>

namespace jex::objects::core {

using namespace xml;

XmlNodeObject::XmlNodeObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomNode& node)
    : Object(context, cls, name), mNode(node), mOwner(node.isDocument() ? QDomDocument() : node.ownerDocument()) {}

XmlNodeObject::XmlNodeObject(ActorContext& context, const Class& cls, const symbol_t& name,
                             const xml::StoredNode& node)
    : Object(context, cls, name), mOwner(node.index == 0 ? QDomDocument() : node.store->document()) {
    mStored.set(node.store, node.index);
}

XmlNodeObject::~XmlNodeObject() {
    // The document held, not the node's: Qt finds a node's document by a walk up to the top of
    // its tree, which for each object of a deep tree made its exit quadratic in the depth.
    keepDocumentAtExit(context(), mOwner.isNull() ? mNode : QDomNode(mOwner));
}

const ClassSpec& XmlNodeObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const ApiInfo v1(1);
    const auto constant = [&v1](const symbol_t& name, std::int64_t value) {
        return ConstantSpec(v1, name, Primitive::Integer(value));
    };
    static const ClassSpec spec(
        v1, coreName(u"JEX::Common::Core::XmlNode"), coreName(u"JEX::Common::Core::Object"), {}, kNodeFeatures,
        {EnumSpec(v1, sym(u"NodeType"), EnumType::Enum,
                  {constant(sym(u"ELEMENT_NODE"), 1), constant(sym(u"ATTRIBUTE_NODE"), 2),
                   constant(sym(u"TEXT_NODE"), 3), constant(sym(u"CDATA_SECTION_NODE"), 4),
                   constant(sym(u"ENTITY_REFERENCE_NODE"), 5), constant(sym(u"ENTITY_NODE"), 6),
                   constant(sym(u"PROCESSING_INSTRUCTION_NODE"), 7), constant(sym(u"COMMENT_NODE"), 8),
                   constant(sym(u"DOCUMENT_NODE"), 9), constant(sym(u"DOCUMENT_TYPE_NODE"), 10),
                   constant(sym(u"DOCUMENT_FRAGMENT_NODE"), 11), constant(sym(u"NOTATION_NODE"), 12),
                   constant(sym(u"CHARACTER_DATA_NODE"), 22)})},
        {}, {},
        {
            declareProperty(v1, u"attributes", R, u"XmlNamedNodeMap"),
            declareProperty(v1, u"childNodes", R, u"XmlNodeList"),
            declareProperty(v1, u"firstChild", R, u"XmlNode"),
            declareProperty(v1, u"isValid", R, u"bool"),
            declareProperty(v1, u"lastChild", R, u"XmlNode"),
            declareProperty(v1, u"localName", R, u"str"),
            declareProperty(v1, u"namespaceURI", R, u"str"),
            declareProperty(v1, u"nextSibling", R, u"XmlNode"),
            declareProperty(v1, u"nodeName", R, u"str"),
            declareProperty(v1, u"nodeType", R, u"int"),
            declareProperty(v1, u"nodeValue", RW, u"str"),
            declareProperty(v1, u"ownerDocument", R, u"XmlDocument"),
            declareProperty(v1, u"parentNode", R, u"XmlNode"),
            declareProperty(v1, u"prefix", RW, u"str"),
            declareProperty(v1, u"previousSibling", R, u"XmlNode"),
            declareProperty(v1, u"xml", R, u"str"),
        },
        {
            declareMethod(v1, u"appendChild", MM::None, signature(u"XmlNode (XmlNode xml)")),
            declareMethod(v1, u"cloneNode", MM::None, signature(u"XmlNode ([bool deep])")),
            declareMethod(v1, u"hasAttributes", MM::None, signature(u"bool ()")),
            declareMethod(v1, u"hasChildNodes", MM::None, signature(u"bool ()")),
            declareMethod(v1, u"insertBefore", MM::None, signature(u"XmlNode (XmlNode newxml, XmlNode oldxml)")),
            declareMethod(v1, u"isSupported", MM::None, signature(u"bool (str feature, str version)")),
            declareMethod(v1, u"lookupNamespaceURI", MM::None, signature(u"str (str prefix)")),
            declareMethod(v1, u"lookupPrefix", MM::None, signature(u"str (str uri)")),
            declareMethod(v1, u"normalize", MM::None, signature(u"void ()")),
            declareMethod(v1, u"removeChild", MM::None, signature(u"XmlNode (XmlNode xml)")),
            declareMethod(v1, u"replaceChild", MM::None, signature(u"XmlNode (XmlNode newxml, XmlNode oldxml)")),
            declareMethod(v1, u"selectNodes", MM::None, signature(u"XmlNodeList (str xpath)")),
            declareMethod(v1, u"selectSingleNode", MM::None, signature(u"XmlNode (str xpath)")),
            declareMethod(ApiInfo(5), u"isEqualNode", MM::Constant, signature(u"bool (XmlNode node)")),
        },
        {}, sym(u"isValid"), {{coreName(u"ide.debugger.showContent"), std::any(sym(u"xml"))}});
    return spec;
}

std::unique_ptr<Class> XmlNodeObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using N = XmlNodeObject;
    const TypeInfo untyped;
    const TypeInfo str = TypeInfo::String(false);
    bindGetter<N>(*cls, sym(u"attributes"), untyped, [](N& o) {
        return Variant(XmlNamedNodeMapObject::make(o.context(), o.node().attributes(), o.node()));
    });
    // What a walk reads is served by a store as it is; the rest turns it first.
    const auto link = [&cls](const symbol_t& property, std::uint32_t (XmlStore::*stored)(std::uint32_t) const,
                             QDomNode (QDomNode::*dom)() const) {
        bindGetter<N>(*cls, property, TypeInfo(), [stored, dom](N& o) {
            if (XmlStore* s = o.servingStore())
                return o.wrapStored((s->*stored)(o.storedIndex()));
            return o.wrap((o.node().*dom)());
        });
    };
    const auto name = [&cls](const symbol_t& property, QString (XmlStore::*stored)(std::uint32_t) const,
                             QString (QDomNode::*dom)() const) {
        bindGetter<N>(*cls, property, TypeInfo::String(false), [stored, dom](N& o) {
            XmlStore* s = o.servingStore();
            return text(s ? (s->*stored)(o.storedIndex()) : (o.node().*dom)());
        });
    };
    link(sym(u"firstChild"), &XmlStore::firstChild, &QDomNode::firstChild);
    link(sym(u"lastChild"), &XmlStore::lastChild, &QDomNode::lastChild);
    link(sym(u"nextSibling"), &XmlStore::nextSibling, &QDomNode::nextSibling);
    link(sym(u"parentNode"), &XmlStore::parent, &QDomNode::parentNode);
    link(sym(u"previousSibling"), &XmlStore::previousSibling, &QDomNode::previousSibling);
    name(sym(u"localName"), &XmlStore::localName, &QDomNode::localName);
    name(sym(u"namespaceURI"), &XmlStore::namespaceURI, &QDomNode::namespaceURI);
    name(sym(u"nodeName"), &XmlStore::nodeName, &QDomNode::nodeName);
    bindGetter<N>(*cls, sym(u"childNodes"), untyped, [](N& o) {
        if (XmlStore* s = o.servingStore())
            return Variant(XmlNodeListObject::make(o.context(), o.sharedStore(), s->childNodes(o.storedIndex())));
        return Variant(XmlNodeListObject::make(o.context(), o.node().childNodes()));
    });
    bindGetter<N>(*cls, sym(u"isValid"), TypeInfo::Boolean(false),
                  [](N& o) { return flag(o.servingStore() || !o.mNode.isNull()); });
    bindGetter<N>(*cls, sym(u"nodeType"), TypeInfo::Integer(false), [](N& o) {
        XmlStore* s = o.servingStore();
        return integer(s ? s->nodeType(o.storedIndex()) : o.node().nodeType());
    });
    bindProperty<N>(
        *cls, sym(u"nodeValue"), str,
        [](N& o) {
            XmlStore* s = o.servingStore();
            return text(s ? s->nodeValue(o.storedIndex()) : o.node().nodeValue());
        },
        [](N& o, Variant&& value) {
            const QString data = value.toQString();
            XmlStore* s = o.changingStore();
            const int type = s ? s->nodeType(o.storedIndex()) : o.node().nodeType();
            if (dataRefused("XmlNode.nodeValue", QDomNode::NodeType(type), data, "the node is unchanged"))
                return;
            // An element's or a document's value is none, whatever is set.
            if (!s)
                o.node().setNodeValue(data);
            else if (type != QDomNode::ElementNode && type != QDomNode::DocumentNode)
                s->setValue(o.storedIndex(), data);
        });
    bindGetter<N>(*cls, sym(u"ownerDocument"), untyped, [](N& o) {
        return xmlValue<XmlDocumentObject>(o.context(), o.node().ownerDocument());
    });
    bindProperty<N>(
        *cls, sym(u"prefix"), str,
        [](N& o) {
            XmlStore* s = o.servingStore();
            return text(s ? s->prefix(o.storedIndex()) : o.node().prefix());
        },
        [](N& o, Variant&& value) { o.node().setPrefix(value.toQString()); });
    // A dump reads the excerpt it shows, of a tree of any size.
    bindGetter<N>(*cls, sym(u"xml"), str, [](N& o) {
        return text(o.getXML(o.node(), 0, o.context().isStackDigestMode() ? vm::VariantDigest::kShownCharacters : TextExcerpt::kWhole));
    });

    bindMethod<N>(*cls, sym(u"appendChild"), 1, &N::fncAppendChild);
    bindMethod<N>(*cls, sym(u"cloneNode"), 1, &N::fncCloneNode);
    bindMethod<N>(*cls, sym(u"hasAttributes"), 1, &N::fncHasAttributes);
    bindMethod<N>(*cls, sym(u"hasChildNodes"), 1, &N::fncHasChildNodes);
    bindMethod<N>(*cls, sym(u"insertBefore"), 1, &N::fncInsertBefore);
    bindMethod<N>(*cls, sym(u"isSupported"), 1, &N::fncIsSupported);
    bindMethod<N>(*cls, sym(u"lookupNamespaceURI"), 1, &N::fncLookupNamespaceURI);
    bindMethod<N>(*cls, sym(u"lookupPrefix"), 1, &N::fncLookupPrefix);
    bindMethod<N>(*cls, sym(u"normalize"), 1, &N::fncNormalize);
    bindMethod<N>(*cls, sym(u"removeChild"), 1, &N::fncRemoveChild);
    bindMethod<N>(*cls, sym(u"replaceChild"), 1, &N::fncReplaceChild);
    bindMethod<N>(*cls, sym(u"selectNodes"), 1, &N::fncSelectNodes);
    bindMethod<N>(*cls, sym(u"selectSingleNode"), 1, &N::fncSelectSingleNode);
    bindMethod<N>(*cls, sym(u"isEqualNode"), 5, &N::fncIsEqualNode);
    return cls;
}

Reference::Local<IJEXObject> XmlNodeObject::fromQDomNode(ActorContext& context, const QDomNode& node) {
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        return makeXmlObject<XmlElementObject>(context, node.toElement());
    case QDomNode::AttributeNode:
        return makeXmlObject<XmlAttrObject>(context, node.toAttr());
    case QDomNode::TextNode:
        return makeXmlObject<XmlTextObject>(context, node.toText());
    case QDomNode::CDATASectionNode:
        return makeXmlObject<XmlCDATASectionObject>(context, node.toCDATASection());
    case QDomNode::EntityReferenceNode:
        return makeXmlObject<XmlEntityReferenceObject>(context, node.toEntityReference());
    case QDomNode::EntityNode:
        return makeXmlObject<XmlEntityObject>(context, node.toEntity());
    case QDomNode::ProcessingInstructionNode:
        return makeXmlObject<XmlProcessingInstructionObject>(context, node.toProcessingInstruction());
    case QDomNode::CommentNode:
        return makeXmlObject<XmlCommentObject>(context, node.toComment());
    case QDomNode::DocumentNode:
        return makeXmlObject<XmlDocumentObject>(context, node.toDocument());
    case QDomNode::DocumentTypeNode:
        return makeXmlObject<XmlDocumentTypeObject>(context, node.toDocumentType());
    case QDomNode::DocumentFragmentNode:
        return makeXmlObject<XmlDocumentFragmentObject>(context, node.toDocumentFragment());
    case QDomNode::NotationNode:
        return makeXmlObject<XmlNotationObject>(context, node.toNotation());
    case QDomNode::CharacterDataNode:
        return makeXmlObject<XmlCharacterDataObject>(context, node.toCharacterData());
    default:
        return makeXmlObject<XmlNodeObject>(context, node);
    }
}

Reference::Local<IJEXObject> XmlNodeObject::fromStore(ActorContext& context, const std::shared_ptr<XmlStore>& store,
                                                     std::uint32_t index) {
    if (index == kNoNode)
        return fromQDomNode(context, QDomNode());
    const StoredNode node{store, index};
    switch (store->kind(index)) {
    case StoreKind::Element:
        return makeXmlObject<XmlElementObject>(context, node);
    case StoreKind::Text:
        return makeXmlObject<XmlTextObject>(context, node);
    case StoreKind::CDataSection:
        return makeXmlObject<XmlCDATASectionObject>(context, node);
    case StoreKind::Comment:
        return makeXmlObject<XmlCommentObject>(context, node);
    case StoreKind::ProcessingInstruction:
        return makeXmlObject<XmlProcessingInstructionObject>(context, node);
    case StoreKind::Document:
        break;
    }
    // Held here: the store's users let go of it as it turns.
    const std::shared_ptr<XmlStore> hold = store;
    hold->toDocument();
    return fromQDomNode(context, hold->document());
}

Variant XmlNodeObject::wrap(const QDomNode& node) const {
    return Variant(fromQDomNode(const_cast<XmlNodeObject*>(this)->context(), node));
}

Variant XmlNodeObject::wrapStored(std::uint32_t index) const {
    return Variant(fromStore(const_cast<XmlNodeObject*>(this)->context(), mStored.sharedStore(), index));
}

QDomNode XmlNodeObject::nodeArgument(const Variant& value, bool& isNode) {
    // A primitive never is a node: it is not boxed only to be refused.
    const auto* object = value.isReference() ? dynamic_cast<const XmlNodeObject*>(value.object()) : nullptr;
    isNode = object != nullptr;
    return object ? object->node() : QDomNode();
}

std::uint32_t XmlNodeObject::storedArgument(const Variant& value) const {
    const auto* object = value.isReference() ? dynamic_cast<const XmlNodeObject*>(value.object()) : nullptr;
    XmlStore* s = changingStore();
    return s && object && object->servingStore() == s ? object->storedIndex() : kNoNode;
}

namespace {

// A store's insertion that would nest its tree deeper than a document may be freed is refused.
void refuseStoredTooDeep(const char* member, XmlStore& s, std::uint32_t parent, std::uint32_t child) {
    if (const std::int64_t levels = s.levelsWith(parent, child, kMaxBuiltLevels); levels > kMaxBuiltLevels)
        refuseDepth(member, levels);
}

} // namespace

Variant XmlNodeObject::fncAppendChild(std::vector<Variant>&& args) {
    // Between nodes of one store the store moves them; anything else turns it first.
    if (const std::uint32_t child = storedArgument(args[0]); child != kNoNode) {
        XmlStore* s = changingStore();
        if (refused("XmlNode.appendChild", s->insertionRefusal(storedIndex(), child)))
            return wrap(QDomNode());
        refuseStoredTooDeep("XmlNode.appendChild", *s, storedIndex(), child);
        s->insert(storedIndex(), child, kNoNode);
        return wrapStored(child);
    }
    bool isNode = false;
    const QDomNode child = nodeArgument(args[0], isNode);
    if (!isNode || refused("XmlNode.appendChild", insertionRefusal(node(), child)))
        return wrap(QDomNode());
    refuseTooDeep("XmlNode.appendChild", node(), child);
    return wrap(node().appendChild(child));
}

Variant XmlNodeObject::fncCloneNode(std::vector<Variant>&& args) {
    return wrap(copied("XmlNode.cloneNode", node(), args.empty() || args[0].toBoolean()));
}

Variant XmlNodeObject::fncHasAttributes(std::vector<Variant>&&) const {
    if (XmlStore* s = servingStore())
        return flag(s->hasAttributes(storedIndex()));
    return flag(node().hasAttributes());
}

Variant XmlNodeObject::fncHasChildNodes(std::vector<Variant>&&) const {
    if (XmlStore* s = servingStore())
        return flag(s->firstChild(storedIndex()) != kNoNode);
    return flag(node().hasChildNodes());
}

Variant XmlNodeObject::fncInsertBefore(std::vector<Variant>&& args) {
    const std::uint32_t before = storedArgument(args[1]);
    const bool beforeIsNode = args[1].isReference() && dynamic_cast<const XmlNodeObject*>(args[1].object());
    // A node of this store before a node of it or before none; anything else turns it first.
    if (const std::uint32_t child = storedArgument(args[0]); child != kNoNode && (before != kNoNode || !beforeIsNode)) {
        XmlStore* s = changingStore();
        if (refused("XmlNode.insertBefore", s->insertionRefusal(storedIndex(), child)))
            return wrap(QDomNode());
        // Before a node that is no child of this one Qt's DOM puts nothing.
        if (before != kNoNode && s->parent(before) != storedIndex())
            return wrap(QDomNode());
        if (before != child) {
            refuseStoredTooDeep("XmlNode.insertBefore", *s, storedIndex(), child);
            s->insert(storedIndex(), child, before);
        }
        return wrapStored(child);
    }
    bool isNode = false;
    const QDomNode child = nodeArgument(args[0], isNode);
    if (!isNode || refused("XmlNode.insertBefore", insertionRefusal(node(), child)))
        return wrap(QDomNode());
    refuseTooDeep("XmlNode.insertBefore", node(), child);
    bool hasReference = false;
    const QDomNode reference = nodeArgument(args[1], hasReference);
    return wrap(hasReference ? node().insertBefore(child, reference) : node().appendChild(child));
}

Variant XmlNodeObject::fncIsSupported(std::vector<Variant>&& args) {
    return flag(node().isSupported(args[0].toQString(), args[1].toQString()));
}

Variant XmlNodeObject::fncLookupNamespaceURI(std::vector<Variant>&& args) const {
    return text(lookupNamespaceURI(args[0].toQString()));
}

Variant XmlNodeObject::fncLookupPrefix(std::vector<Variant>&& args) const {
    return text(lookupPrefix(args[0].toQString()));
}

Variant XmlNodeObject::fncRemoveChild(std::vector<Variant>&& args) {
    if (const std::uint32_t child = storedArgument(args[0]); child != kNoNode) {
        XmlStore* s = changingStore();
        if (s->parent(child) != storedIndex())
            return wrap(QDomNode());
        s->remove(child);
        return wrapStored(child);
    }
    bool isNode = false;
    const QDomNode child = nodeArgument(args[0], isNode);
    return wrap(isNode ? node().removeChild(child) : QDomNode());
}

Variant XmlNodeObject::fncReplaceChild(std::vector<Variant>&& args) {
    const std::uint32_t added = storedArgument(args[0]);
    const std::uint32_t gone = storedArgument(args[1]);
    if (added != kNoNode && gone != kNoNode) {
        XmlStore* s = changingStore();
        if (refused("XmlNode.replaceChild", s->insertionRefusal(storedIndex(), added, gone)))
            return wrap(QDomNode());
        if (s->parent(gone) != storedIndex())
            return wrap(QDomNode());
        if (added != gone) {
            refuseStoredTooDeep("XmlNode.replaceChild", *s, storedIndex(), added);
            s->insert(storedIndex(), added, gone);
            s->remove(gone);
        }
        return wrapStored(gone);
    }
    bool isNew = false;
    bool isOld = false;
    const QDomNode newChild = nodeArgument(args[0], isNew);
    const QDomNode oldChild = nodeArgument(args[1], isOld);
    if (!isNew || !isOld || refused("XmlNode.replaceChild", insertionRefusal(node(), newChild, oldChild)))
        return wrap(QDomNode());
    refuseTooDeep("XmlNode.replaceChild", node(), newChild);
    return wrap(node().replaceChild(newChild, oldChild));
}

namespace {

// Runs the path; one that the dialect does not read selects nothing and is told in the log,
// since the same text may be a fine XPath expression elsewhere.
bool pathQuery(QDomXPathQuery& query, const QDomNode& from, const QString& path, const char* member) {
    if (query.query(from, path))
        return true;
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << "XmlNode." << member << ": \"" << path
          << "\" is outside the path dialect (no functions, unions, axes or tests without a comparison); "
             "nothing is selected";
    });
    return false;
}

} // namespace

Variant XmlNodeObject::fncSelectNodes(std::vector<Variant>&& args) const {
    QList<QDomNode> found;
    QDomXPathQuery query;
    if (pathQuery(query, node(), args[0].toQString(), "selectNodes"))
        for (QDomNode n = query.nextNode(); !n.isNull(); n = query.nextNode())
            found.append(n);
    return Variant(XmlNodeListObject::make(const_cast<XmlNodeObject*>(this)->context(), std::move(found)));
}

Variant XmlNodeObject::fncSelectSingleNode(std::vector<Variant>&& args) const {
    QDomXPathQuery query;
    return wrap(pathQuery(query, node(), args[0].toQString(), "selectSingleNode") ? query.nextNode() : QDomNode());
}

Variant XmlNodeObject::fncIsEqualNode(std::vector<Variant>&& args) const {
    const auto* stored = args[0].isReference() ? dynamic_cast<const XmlNodeObject*>(args[0].object()) : nullptr;
    if (stored && servingStore() && stored->servingStore() == servingStore())
        return flag(stored->storedIndex() == storedIndex());
    bool isNode = false;
    const QDomNode other = nodeArgument(args[0], isNode);
    return flag(isNode && other == node());
}

namespace {

// The walk both lookups share: from the node through its ancestors (an attribute's owner
// element, a document's element), asking `answer` at each element or attribute until it
// gives a text. A loop rather than recursion: an ancestor chain may be very long.
template <typename Answer>
QString lookUp(QDomNode m, Answer answer) {
    QString found;
    while (!m.isNull()) {
        switch (m.nodeType()) {
        case QDomNode::ElementNode: {
            if (answer(m, found))
                return found;
            const QDomNamedNodeMap attributes = m.attributes();
            for (int i = 0; i < attributes.length(); ++i)
                if (answer(attributes.item(i), found))
                    return found;
            break;
        }
        case QDomNode::AttributeNode:
            if (answer(m, found))
                return found;
            m = ownerElementOf(m);
            continue;
        case QDomNode::DocumentNode:
            m = m.toDocument().documentElement();
            continue;
        case QDomNode::EntityNode:
        case QDomNode::DocumentTypeNode:
        case QDomNode::DocumentFragmentNode:
        case QDomNode::NotationNode:
            return QString();
        default:
            break;
        }
        const QDomNode parent = m.parentNode();
        if (parent.isNull() || parent.isDocument())
            return QString();
        m = parent;
    }
    return QString();
}

} // namespace

QString XmlNodeObject::lookupNamespaceURI(const QString& prefix) const {
    return lookUp(node(), [&prefix](const QDomNode& n, QString& found) {
        // An element may answer the empty prefix with its own namespace; an attribute only
        // a prefix it bears.
        const bool ok = !n.namespaceURI().isEmpty() && n.prefix() == prefix && (n.isElement() || !n.prefix().isEmpty());
        if (ok)
            found = n.namespaceURI();
        return ok;
    });
}

QString XmlNodeObject::lookupPrefix(const QString& uri) const {
    return lookUp(node(), [&uri](const QDomNode& n, QString& found) {
        const bool ok = !n.namespaceURI().isEmpty() && n.namespaceURI() == uri && !n.prefix().isEmpty();
        if (ok)
            found = n.prefix();
        return ok;
    });
}

namespace {

// QDomNode::normalize for the children of one node: each run of adjacent text nodes (CDATA
// sections count as text, as there) joined into its first. Written with the public DOM, as Qt's
// own never frees the nodes it takes out.
void joinAdjacentTexts(QDomNode& node) {
    QDomCharacterData run;
    for (QDomNode child = node.firstChild(); !child.isNull();) {
        QDomNode next = child.nextSibling();
        if (!child.isText()) {
            run = QDomCharacterData();
        } else if (run.isNull()) {
            run = child.toCharacterData();
        } else {
            run.appendData(child.nodeValue());
            node.removeChild(child);
        }
        child = next;
    }
}

} // namespace

Variant XmlNodeObject::fncNormalize(std::vector<Variant>&&) {
    // Depth first through the elements with a list of its own instead of native recursion.
    std::vector<QDomNode> pending{node()};
    while (!pending.empty()) {
        QDomNode m = pending.back();
        pending.pop_back();
        joinAdjacentTexts(m);
        for (QDomNode child = m.firstChild(); !child.isNull();) {
            const QDomNode next = child.nextSibling();
            if (child.isText() && child.toCharacterData().length() == 0)
                m.removeChild(child);
            else if (child.isElement())
                pending.push_back(child);
            child = next;
        }
    }
    return Variant();
}

} // namespace jex::objects::core
