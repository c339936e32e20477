// "JEX::Common::Core::XmlElement" and "JEX::Common::Core::XmlAttr": attributes found by their
// qualified name or by namespace, descendant elements by tag name, attribute facts.

#include <jex_core/objects/xml_document_object.h>

#include "xml_class_support.h"
#include "xml_markup_rules.h"
#include "xml_deep_walks.h"
#include "xml_wrap.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/vm/variant_digest.h>

#include <jex/types/assert.h>
#include <jex/types/text_excerpt.h>

namespace jex::objects::core {

using namespace xml;

namespace {

// The attribute of an XmlAttr argument, null for anything else.
QDomAttr attrArgument(const Variant& value) {
    const auto* attr = value.isReference() ? dynamic_cast<const XmlAttrObject*>(value.object()) : nullptr;
    return attr ? attr->node().toAttr() : QDomAttr();
}

} // namespace

XmlElementObject::XmlElementObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                   const QDomElement& element)
    : XmlNodeObject(context, cls, name, element) {}

XmlElementObject::XmlElementObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                   const xml::StoredNode& element)
    : XmlNodeObject(context, cls, name, element) {}

XmlElementObject::~XmlElementObject() = default;

const ClassSpec& XmlElementObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, coreName(u"JEX::Common::Core::XmlElement"), coreName(u"JEX::Common::Core::XmlNode"), {}, kNodeFeatures, {},
        {}, {},
        {
            declareProperty(v1, u"tagName", PropertyModifier::Readable, u"str"),
            declareProperty(v1, u"text", PropertyModifier::Readable, u"str"),
        },
        {
            declareMethod(v1, u"getAttribute", MM::None, signature(u"str (str name)")),
            declareMethod(v1, u"getAttributeNS", MM::None, signature(u"str (str uri, str name)")),
            declareMethod(v1, u"getAttributeNode", MM::None, signature(u"XmlAttr (str name)")),
            declareMethod(v1, u"getAttributeNodeNS", MM::None, signature(u"XmlAttr (str uri, str name)")),
            declareMethod(v1, u"getElementsByTagName", MM::None, signature(u"XmlNodeList (str name)")),
            declareMethod(v1, u"getElementsByTagNameNS", MM::None, signature(u"XmlNodeList (str uri, str name)")),
            declareMethod(v1, u"hasAttribute", MM::None, signature(u"bool (str name)")),
            declareMethod(v1, u"hasAttributeNS", MM::None, signature(u"bool (str uri, str name)")),
            declareMethod(v1, u"removeAttribute", MM::None, signature(u"void (str name)")),
            declareMethod(v1, u"removeAttributeNS", MM::None, signature(u"void (str uri, str name)")),
            declareMethod(v1, u"removeAttributeNode", MM::None, signature(u"XmlAttr (XmlAttr xml)")),
            declareMethod(v1, u"setAttribute", MM::None, signature(u"void (str name, str data)")),
            declareMethod(v1, u"setAttributeNS", MM::None, signature(u"void (str uri, str name, str data)")),
            declareMethod(v1, u"setAttributeNode", MM::None, signature(u"XmlAttr (XmlAttr newxml)")),
            declareMethod(v1, u"setAttributeNodeNS", MM::None, signature(u"XmlAttr (XmlAttr newxml)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlElementObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using E = XmlElementObject;
    const TypeInfo str = TypeInfo::String(false);
    bindGetter<E>(*cls, sym(u"tagName"), str, [](E& o) {
        XmlStore* s = o.servingStore();
        return text(s ? s->tagName(o.storedIndex()) : o.node().toElement().tagName());
    });
    bindGetter<E>(*cls, sym(u"text"), str, [](E& o) {
        XmlStore* s = o.servingStore();
        return text(s ? s->text(o.storedIndex())
                       : xml::elementText(o.node(), o.context().isStackDigestMode() ? vm::VariantDigest::kShownCharacters
                                                                                    : TextExcerpt::kWhole));
    });
    bindMethod<E>(*cls, sym(u"getAttribute"), 1, &E::fncGetAttribute);
    bindMethod<E>(*cls, sym(u"getAttributeNS"), 1, &E::fncGetAttributeNS);
    bindMethod<E>(*cls, sym(u"getAttributeNode"), 1, &E::fncGetAttributeNode);
    bindMethod<E>(*cls, sym(u"getAttributeNodeNS"), 1, &E::fncGetAttributeNodeNS);
    bindMethod<E>(*cls, sym(u"getElementsByTagName"), 1, &E::fncGetElementsByTagName);
    bindMethod<E>(*cls, sym(u"getElementsByTagNameNS"), 1, &E::fncGetElementsByTagNameNS);
    bindMethod<E>(*cls, sym(u"hasAttribute"), 1, &E::fncHasAttribute);
    bindMethod<E>(*cls, sym(u"hasAttributeNS"), 1, &E::fncHasAttributeNS);
    bindMethod<E>(*cls, sym(u"removeAttribute"), 1, &E::fncRemoveAttribute);
    bindMethod<E>(*cls, sym(u"removeAttributeNS"), 1, &E::fncRemoveAttributeNS);
    bindMethod<E>(*cls, sym(u"removeAttributeNode"), 1, &E::fncRemoveAttributeNode);
    bindMethod<E>(*cls, sym(u"setAttribute"), 1, &E::fncSetAttribute);
    bindMethod<E>(*cls, sym(u"setAttributeNS"), 1, &E::fncSetAttributeNS);
    bindMethod<E>(*cls, sym(u"setAttributeNode"), 1, &E::fncSetAttributeNode);
    bindMethod<E>(*cls, sym(u"setAttributeNodeNS"), 1, &E::fncSetAttributeNodeNS);
    return cls;
}

QDomAttr XmlElementObject::searchAttributeNode(const QString& name) const {
    const QDomNamedNodeMap attributes = node().toElement().attributes();
    for (int i = 0; i < attributes.length(); ++i) {
        const QDomNode item = attributes.item(i);
        if (!item.isNull() && item.nodeName() == name)
            return item.toAttr();
    }
    return QDomAttr();
}

Variant XmlElementObject::fncGetAttribute(std::vector<Variant>&& args) const {
    if (XmlStore* s = servingStore()) {
        QString value;
        return text(s->attribute(storedIndex(), args[0].toQString(), value) ? value : QString());
    }
    const QDomAttr found = searchAttributeNode(args[0].toQString());
    return text(found.isNull() ? QString() : found.nodeValue());
}

Variant XmlElementObject::fncGetAttributeNS(std::vector<Variant>&& args) const {
    if (XmlStore* s = servingStore()) {
        QString value;
        return text(s->attributeNS(storedIndex(), args[0].toQString(), args[1].toQString(), value) ? value : QString());
    }
    return text(node().toElement().attributeNS(args[0].toQString(), args[1].toQString(), QString()));
}

Variant XmlElementObject::fncGetAttributeNode(std::vector<Variant>&& args) {
    return xmlValue<XmlAttrObject>(context(), searchAttributeNode(args[0].toQString()));
}

Variant XmlElementObject::fncGetAttributeNodeNS(std::vector<Variant>&& args) {
    return xmlValue<XmlAttrObject>(context(), node().toElement().attributeNodeNS(args[0].toQString(), args[1].toQString()));
}

Variant XmlElementObject::fncGetElementsByTagName(std::vector<Variant>&& args) const {
    if (XmlStore* s = servingStore())
        return Variant(XmlNodeListObject::make(const_cast<XmlElementObject*>(this)->context(), sharedStore(),
                                               s->elementsByTagName(storedIndex(), args[0].toQString())));
    return Variant(XmlNodeListObject::make(const_cast<XmlElementObject*>(this)->context(),
                                           node().toElement().elementsByTagName(args[0].toQString())));
}

Variant XmlElementObject::fncGetElementsByTagNameNS(std::vector<Variant>&& args) const {
    if (XmlStore* s = servingStore())
        return Variant(XmlNodeListObject::make(
            const_cast<XmlElementObject*>(this)->context(), sharedStore(),
            s->elementsByTagNameNS(storedIndex(), args[0].toQString(), args[1].toQString())));
    return Variant(XmlNodeListObject::make(const_cast<XmlElementObject*>(this)->context(),
                                           node().toElement().elementsByTagNameNS(args[0].toQString(), args[1].toQString())));
}

Variant XmlElementObject::fncHasAttribute(std::vector<Variant>&& args) {
    if (XmlStore* s = servingStore()) {
        QString value;
        return flag(s->attribute(storedIndex(), args[0].toQString(), value));
    }
    return flag(!searchAttributeNode(args[0].toQString()).isNull());
}

Variant XmlElementObject::fncHasAttributeNS(std::vector<Variant>&& args) {
    if (XmlStore* s = servingStore()) {
        QString value;
        return flag(s->attributeNS(storedIndex(), args[0].toQString(), args[1].toQString(), value));
    }
    return flag(node().toElement().hasAttributeNS(args[0].toQString(), args[1].toQString()));
}

Variant XmlElementObject::fncRemoveAttribute(std::vector<Variant>&& args) {
    QDomAttr found = searchAttributeNode(args[0].toQString());
    if (found.isNull())
        return Variant();
    QDomElement element = node().toElement();
    if (!found.prefix().isEmpty() && !found.namespaceURI().isEmpty())
        element.removeAttributeNS(found.namespaceURI(), found.localName());
    else
        element.removeAttributeNode(found);
    return Variant();
}

Variant XmlElementObject::fncRemoveAttributeNS(std::vector<Variant>&& args) {
    node().toElement().removeAttributeNS(args[0].toQString(), args[1].toQString());
    return Variant();
}

Variant XmlElementObject::fncRemoveAttributeNode(std::vector<Variant>&& args) {
    const QDomAttr attr = attrArgument(args[0]);
    QDomAttr removed;
    if (!attr.isNull() && attr.isAttr())
        removed = node().toElement().removeAttributeNode(attr);
    return xmlValue<XmlAttrObject>(context(), removed);
}

Variant XmlElementObject::fncSetAttribute(std::vector<Variant>&& args) {
    const QString name = args[0].toQString();
    const QString data = args[1].toQString();
    if (dataRefused("XmlElement.setAttribute", QDomNode::AttributeNode, data, "the element is unchanged"))
        return Variant();
    if (XmlStore* s = changingStore()) {
        s->setAttribute(storedIndex(), name, data);
        return Variant();
    }
    QDomAttr found = searchAttributeNode(name);
    // An existing attribute keeps its node, prefix and namespace; only its value changes.
    if (!found.isNull())
        found.setNodeValue(data);
    else
        node().toElement().setAttribute(name, data);
    return Variant();
}

Variant XmlElementObject::fncSetAttributeNS(std::vector<Variant>&& args) {
    const QString data = args[2].toQString();
    if (dataRefused("XmlElement.setAttributeNS", QDomNode::AttributeNode, data, "the element is unchanged"))
        return Variant();
    node().toElement().setAttributeNS(args[0].toQString(), args[1].toQString(), data);
    return Variant();
}

Variant XmlElementObject::putAttributeNode(std::vector<Variant>& args, bool namespaced) {
    const QDomAttr attr = attrArgument(args[0]);
    if (attr.isNull())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    QDomElement element = node().toElement();
    const QDomAttr removed = element.removeAttributeNode(attr);
    const QDomAttr dummy = namespaced ? element.setAttributeNodeNS(attr) : element.setAttributeNode(attr);
    JEX_ASSERT(dummy.isNull());
    return xmlValue<XmlAttrObject>(context(), removed);
}

Variant XmlElementObject::fncSetAttributeNode(std::vector<Variant>&& args) { return putAttributeNode(args, false); }

Variant XmlElementObject::fncSetAttributeNodeNS(std::vector<Variant>&& args) { return putAttributeNode(args, true); }

XmlAttrObject::XmlAttrObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomAttr& attr)
    : XmlNodeObject(context, cls, name, attr) {}

XmlAttrObject::~XmlAttrObject() = default;

const ClassSpec& XmlAttrObject::spec() {
    const ApiInfo v1(1);
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(v1, coreName(u"JEX::Common::Core::XmlAttr"), coreName(u"JEX::Common::Core::XmlNode"),
                                {}, kNodeFeatures, {}, {}, {},
                                {
                                    declareProperty(v1, u"name", R, u"str"),
                                    declareProperty(v1, u"ownerElement", R, u"JEX::Common::Core::XmlElement"),
                                    declareProperty(v1, u"specified", R, u"bool"),
                                    declareProperty(v1, u"value", R | PropertyModifier::Writable, u"str"),
                                },
                                {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlAttrObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using A = XmlAttrObject;
    const TypeInfo str = TypeInfo::String(false);
    bindGetter<A>(*cls, sym(u"name"), str, [](A& o) { return text(o.node().toAttr().name()); });
    bindGetter<A>(*cls, sym(u"ownerElement"), TypeInfo(),
                  [](A& o) { return xmlValue<XmlElementObject>(o.context(), ownerElementOf(o.node())); });
    bindGetter<A>(*cls, sym(u"specified"), TypeInfo::Boolean(false),
                  [](A& o) { return flag(o.node().toAttr().specified()); });
    bindProperty<A>(
        *cls, sym(u"value"), str, [](A& o) { return text(o.node().toAttr().value()); },
        [](A& o, Variant&& value) {
            QDomAttr attr = o.node().toAttr();
            const QString data = value.toQString();
            if (!attr.isNull() && !dataRefused("XmlAttr.value", QDomNode::AttributeNode, data, "the attribute is unchanged"))
                attr.setValue(data);
        });
    return cls;
}

} // namespace jex::objects::core
