// "JEX::Common::Core::XmlNodeList" (a snapshot of nodes) and "JEX::Common::Core::XmlNamedNodeMap"
// (the DOM's live attribute, entity or notation map): indexed access, a cursor, an iterator.

#include <jex_core/objects/xml_document_object.h>

#include "xml_class_support.h"
#include "xml_exit_keep.h"
#include "xml_insertion.h"
#include "xml_wrap.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>
#include <jexrt/runtime/actor_context.h>

namespace jex::objects::core {

using namespace xml;

namespace {

Variant wrapNode(ActorContext& context, const QDomNode& node) {
    return Variant(XmlNodeObject::fromQDomNode(context, node));
}

} // namespace

XmlNodeListObject::XmlNodeListObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                     QList<QDomNode>&& nodes)
    : Object(context, cls, name), mNodes(std::move(nodes)),
      mOwner(mNodes.isEmpty() || mNodes.front().isDocument() ? QDomDocument() : mNodes.front().ownerDocument()) {}

XmlNodeListObject::XmlNodeListObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                     const std::shared_ptr<XmlStore>& store, std::vector<std::uint32_t>&& nodes)
    : Object(context, cls, name), mOwner(store->document()) {
    mStored.set(store, std::move(nodes));
}

XmlNodeListObject::~XmlNodeListObject() {
    keepNodesAtExit(context(), mNodes, mOwner);
}

Reference::Local<IJEXObject> XmlNodeListObject::make(ActorContext& context, QList<QDomNode>&& nodes) {
    return Reference::Local<IJEXObject>(Reference::Local<XmlNodeListObject>::make(
        context, Class::getClassFromSpec(context, spec()), symbol_t(), std::move(nodes)));
}

Reference::Local<IJEXObject> XmlNodeListObject::make(ActorContext& context, const std::shared_ptr<XmlStore>& store,
                                                     std::vector<std::uint32_t>&& nodes) {
    return Reference::Local<IJEXObject>(Reference::Local<XmlNodeListObject>::make(
        context, Class::getClassFromSpec(context, spec()), symbol_t(), store, std::move(nodes)));
}

Reference::Local<IJEXObject> XmlNodeListObject::make(ActorContext& context, const QDomNodeList& live) {
    QList<QDomNode> nodes;
    // The length is read again after each item, as the DOM's list is live.
    for (int i = 0; i < live.length(); ++i)
        nodes.append(live.item(i));
    return make(context, std::move(nodes));
}

const ClassSpec& XmlNodeListObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    static const ClassSpec spec(v1, coreName(u"JEX::Common::Core::XmlNodeList"), coreName(u"JEX::Common::Core::Object"),
                                {}, kCollectionFeatures, {}, {}, {},
                                {declareProperty(v1, u"length", PropertyModifier::Readable, u"int")},
                                {
                                    declareMethod(v1, u"item", MM::None, signature(u"XmlNode (int index)")),
                                    declareMethod(v1, u"nextNode", MM::None, signature(u"XmlNode ()")),
                                    declareMethod(v1, u"reset", MM::None, signature(u"void ()")),
                                    declareMethod(v1, u"[]", kSubscript, signature(u"XmlNode (int index)")),
                                    declareMethod(ApiInfo::hidden(1), u"<iterator>", MM::Constant, signature(u"iter ()")),
                                },
                                {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlNodeListObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using L = XmlNodeListObject;
    bindGetter<L>(*cls, sym(u"length"), TypeInfo::Integer(false), [](L& o) { return integer(o.size()); });
    bindMethod<L>(*cls, sym(u"item"), 1, &L::fncSubscGet);
    bindMethod<L>(*cls, sym(u"nextNode"), 1, &L::fncNextNode);
    bindMethod<L>(*cls, sym(u"reset"), 1, &L::fncReset);
    bindMethod<L>(*cls, sym(u"[]"), 1, &L::fncSubscGet);
    bindMethod<L>(*cls, sym(u"<iterator>"), 1, &L::fncCreateIterator);
    return cls;
}

std::int64_t XmlNodeListObject::size() const {
    return mStored.store() ? static_cast<std::int64_t>(mStored.indices().size()) : mNodes.size();
}

// A stored list's nodes are never null.
Variant XmlNodeListObject::itemAt(std::int64_t index) const {
    ActorContext& actor = const_cast<XmlNodeListObject*>(this)->context();
    const bool inside = index >= 0 && index < size();
    if (mStored.store())
        return Variant(XmlNodeObject::fromStore(actor, mStored.sharedStore(),
                                                inside ? mStored.indices()[static_cast<std::size_t>(index)] : kNoNode));
    return wrapNode(actor, inside ? mNodes[static_cast<int>(index)] : QDomNode());
}

Variant XmlNodeListObject::fncSubscGet(std::vector<Variant>&& args) const { return itemAt(args[0].toInteger()); }

Variant XmlNodeListObject::fncNextNode(std::vector<Variant>&&) {
    if (mCursor >= size() || (!mStored.store() && mNodes[static_cast<int>(mCursor)].isNull()))
        return wrapNode(context(), QDomNode());
    return itemAt(mCursor++);
}

Variant XmlNodeListObject::fncReset(std::vector<Variant>&&) {
    mCursor = 0;
    return Variant();
}

Variant XmlNodeListObject::fncCreateIterator(std::vector<Variant>&&) const {
    return Variant(Reference::Local<IJEXObject>(Reference::Local<builtin::IntegerRangeIteratorObject>::make(
        const_cast<XmlNodeListObject*>(this)->context(), Reference::Local<IJEXObject>(self()), 0, size())));
}

XmlNamedNodeMapObject::XmlNamedNodeMapObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                             const QDomNamedNodeMap& map, const QDomNode& holder)
    // A map without items may be a null one that belongs to no node: an own empty map then. An
    // element's map is its own even while empty, so that an attribute set into it stays.
    : Object(context, cls, name), mMap(holder.isElement() || map.length() > 0 ? map : QDomNamedNodeMap()),
      mHolder(holder),
      mOwner(holder.ownerDocument()) {}

XmlNamedNodeMapObject::~XmlNamedNodeMapObject() {
    keepDocumentAtExit(context(), mOwner);
}

Reference::Local<IJEXObject> XmlNamedNodeMapObject::make(ActorContext& context, const QDomNamedNodeMap& map,
                                                         const QDomNode& holder) {
    return Reference::Local<IJEXObject>(Reference::Local<XmlNamedNodeMapObject>::make(
        context, Class::getClassFromSpec(context, spec()), symbol_t(), map, holder));
}

const ClassSpec& XmlNamedNodeMapObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, coreName(u"JEX::Common::Core::XmlNamedNodeMap"), coreName(u"JEX::Common::Core::Object"), {},
        kCollectionFeatures, {}, {}, {}, {declareProperty(v1, u"length", PropertyModifier::Readable, u"int")},
        {
            declareMethod(v1, u"getNamedItem", MM::None, signature(u"XmlNode (str name)")),
            declareMethod(v1, u"getNamedItemNS", MM::None, signature(u"XmlNode (str uri, str name)")),
            declareMethod(v1, u"item", MM::None, signature(u"XmlNode (int index)")),
            declareMethod(v1, u"nextNode", MM::None, signature(u"XmlNode ()")),
            declareMethod(v1, u"removeNamedItem", MM::None, signature(u"XmlNode (str name)")),
            declareMethod(v1, u"removeNamedItemNS", MM::None, signature(u"XmlNode (str uri, str name)")),
            declareMethod(v1, u"reset", MM::None, signature(u"void ()")),
            declareMethod(v1, u"setNamedItem", MM::None, signature(u"XmlNode (XmlNode newxml)")),
            declareMethod(v1, u"setNamedItemNS", MM::None, signature(u"XmlNode (XmlNode newxml)")),
            declareMethod(v1, u"[]", kSubscript, signature(u"XmlNode (str index)")),
            declareMethod(ApiInfo::hidden(1), u"<iterator>", MM::Constant, signature(u"iter ()")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlNamedNodeMapObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using M = XmlNamedNodeMapObject;
    bindGetter<M>(*cls, sym(u"length"), TypeInfo::Integer(false), [](M& o) { return integer(o.mMap.length()); });
    bindMethod<M>(*cls, sym(u"getNamedItem"), 1, &M::fncGetNamedItem);
    bindMethod<M>(*cls, sym(u"getNamedItemNS"), 1, &M::fncGetNamedItemNS);
    bindMethod<M>(*cls, sym(u"item"), 1, &M::fncItem);
    bindMethod<M>(*cls, sym(u"nextNode"), 1, &M::fncNextNode);
    bindMethod<M>(*cls, sym(u"removeNamedItem"), 1, &M::fncRemoveNamedItem);
    bindMethod<M>(*cls, sym(u"removeNamedItemNS"), 1, &M::fncRemoveNamedItemNS);
    bindMethod<M>(*cls, sym(u"reset"), 1, &M::fncReset);
    bindMethod<M>(*cls, sym(u"setNamedItem"), 1, &M::fncSetNamedItem);
    bindMethod<M>(*cls, sym(u"setNamedItemNS"), 1, &M::fncSetNamedItemNS);
    bindMethod<M>(*cls, sym(u"[]"), 1, &M::fncSubscGet);
    bindMethod<M>(*cls, sym(u"<iterator>"), 1, &M::fncCreateIterator);
    return cls;
}

Variant XmlNamedNodeMapObject::fncGetNamedItem(std::vector<Variant>&& args) const {
    return wrapNode(const_cast<XmlNamedNodeMapObject*>(this)->context(), mMap.namedItem(args[0].toQString()));
}

Variant XmlNamedNodeMapObject::fncGetNamedItemNS(std::vector<Variant>&& args) const {
    return wrapNode(const_cast<XmlNamedNodeMapObject*>(this)->context(), mMap.namedItemNS(args[0].toQString(), args[1].toQString()));
}

Variant XmlNamedNodeMapObject::fncItem(std::vector<Variant>&& args) const {
    const std::int64_t index = args[0].toInteger();
    const bool inside = index >= 0 && index < mMap.length();
    return wrapNode(const_cast<XmlNamedNodeMapObject*>(this)->context(), inside ? mMap.item(static_cast<int>(index)) : QDomNode());
}

Variant XmlNamedNodeMapObject::fncNextNode(std::vector<Variant>&&) {
    const QDomNode item = mCursor < mMap.length() ? mMap.item(static_cast<int>(mCursor)) : QDomNode();
    if (!item.isNull())
        ++mCursor;
    return wrapNode(context(), item);
}

Variant XmlNamedNodeMapObject::fncRemoveNamedItem(std::vector<Variant>&& args) {
    return wrapNode(context(), mMap.removeNamedItem(args[0].toQString()));
}

Variant XmlNamedNodeMapObject::fncRemoveNamedItemNS(std::vector<Variant>&& args) {
    return wrapNode(context(), mMap.removeNamedItemNS(args[0].toQString(), args[1].toQString()));
}

Variant XmlNamedNodeMapObject::fncReset(std::vector<Variant>&&) {
    mCursor = 0;
    return Variant();
}

Variant XmlNamedNodeMapObject::setItem(std::vector<Variant>& args, bool namespaced) {
    const auto* node = args[0].isReference() ? dynamic_cast<const XmlNodeObject*>(args[0].object()) : nullptr;
    if (!node)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const QDomNode item = node->node();
    if (xml::refused(namespaced ? "XmlNamedNodeMap.setNamedItemNS" : "XmlNamedNodeMap.setNamedItem",
                     xml::attributeRefusal(mHolder, item)))
        return wrapNode(context(), QDomNode());
    // The same-named item leaves first, so the DOM replaces nothing and the old one is known.
    const QDomNode removed = namespaced ? mMap.removeNamedItemNS(item.namespaceURI(), item.localName())
                                        : mMap.removeNamedItem(item.nodeName());
    if (namespaced)
        mMap.setNamedItemNS(item);
    else
        mMap.setNamedItem(item);
    return wrapNode(context(), removed);
}

Variant XmlNamedNodeMapObject::fncSetNamedItem(std::vector<Variant>&& args) { return setItem(args, false); }

Variant XmlNamedNodeMapObject::fncSetNamedItemNS(std::vector<Variant>&& args) { return setItem(args, true); }

Variant XmlNamedNodeMapObject::fncSubscGet(std::vector<Variant>&& args) const { return fncGetNamedItem(std::move(args)); }

Variant XmlNamedNodeMapObject::fncCreateIterator(std::vector<Variant>&&) const {
    std::vector<string_t> names;
    for (int i = 0; i < mMap.length(); ++i)
        names.emplace_back(mMap.item(i).nodeName());
    return Variant(Reference::Local<IJEXObject>(Reference::Local<builtin::StringListIteratorObject>::make(
        const_cast<XmlNamedNodeMapObject*>(this)->context(), Reference::Local<IJEXObject>(self()), std::move(names))));
}

} // namespace jex::objects::core
