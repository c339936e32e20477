// The remaining node kinds: document fragment and entity reference (XmlNode's members only),
// document type, entity and notation (read-only facts) and processing instruction.

#include <jex_core/objects/xml_document_object.h>

#include "xml_markup_rules.h"
#include "xml_class_support.h"

namespace jex::objects::core {

using namespace xml;

namespace {

constexpr PropertyModifier R = PropertyModifier::Readable;

ClassSpec nodeSpec(const char16_t* name, std::vector<PropertySpec>&& properties) {
    return ClassSpec(ApiInfo(1), coreName(name), coreName(u"JEX::Common::Core::XmlNode"), {}, kNodeFeatures, {}, {}, {},
                     properties, {}, {}, symbol_t(), {});
}

// The identifiers an entity, a notation and a document type share.
template <typename T, typename Facts>
void bindIds(Class& cls, Facts facts) {
    bindGetter<T>(cls, sym(u"publicId"), TypeInfo::String(false), [facts](T& o) { return text(facts(o).publicId()); });
    bindGetter<T>(cls, sym(u"systemId"), TypeInfo::String(false), [facts](T& o) { return text(facts(o).systemId()); });
}

} // namespace

#define JEX_CORE_XML_NODE_CONSTRUCTOR(Cls, Handle)                                                           \
    Cls::Cls(ActorContext& context, const Class& cls, const symbol_t& name, const Handle& node)              \
        : XmlNodeObject(context, cls, name, node) {}                                                         \
    Cls::Cls(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& node)     \
        : XmlNodeObject(context, cls, name, node) {}                                                         \
    Cls::~Cls() = default;

JEX_CORE_XML_NODE_CONSTRUCTOR(XmlDocumentFragmentObject, QDomDocumentFragment)
JEX_CORE_XML_NODE_CONSTRUCTOR(XmlDocumentTypeObject, QDomDocumentType)
JEX_CORE_XML_NODE_CONSTRUCTOR(XmlEntityObject, QDomEntity)
JEX_CORE_XML_NODE_CONSTRUCTOR(XmlEntityReferenceObject, QDomEntityReference)
JEX_CORE_XML_NODE_CONSTRUCTOR(XmlNotationObject, QDomNotation)
JEX_CORE_XML_NODE_CONSTRUCTOR(XmlProcessingInstructionObject, QDomProcessingInstruction)

#undef JEX_CORE_XML_NODE_CONSTRUCTOR

const ClassSpec& XmlDocumentFragmentObject::spec() {
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlDocumentFragment", {});
    return spec;
}

std::unique_ptr<Class> XmlDocumentFragmentObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

const ClassSpec& XmlEntityReferenceObject::spec() {
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlEntityReference", {});
    return spec;
}

std::unique_ptr<Class> XmlEntityReferenceObject::makeClass(ActorContext& context) {
    return Class::make(context, spec(), {}, {});
}

const ClassSpec& XmlDocumentTypeObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlDocumentType",
                                           {
                                               declareProperty(v1, u"entities", R, u"XmlNamedNodeMap"),
                                               declareProperty(v1, u"docTypeName", R, u"str"),
                                               declareProperty(v1, u"notations", R, u"XmlNamedNodeMap"),
                                               declareProperty(v1, u"publicId", R, u"str"),
                                               declareProperty(v1, u"systemId", R, u"str"),
                                           });
    return spec;
}

std::unique_ptr<Class> XmlDocumentTypeObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using D = XmlDocumentTypeObject;
    bindGetter<D>(*cls, sym(u"entities"), TypeInfo(), [](D& o) {
        return Variant(XmlNamedNodeMapObject::make(o.context(), o.node().toDocumentType().entities(), o.node()));
    });
    bindGetter<D>(*cls, sym(u"docTypeName"), TypeInfo::String(false),
                  [](D& o) { return text(o.node().toDocumentType().name()); });
    bindGetter<D>(*cls, sym(u"notations"), TypeInfo(), [](D& o) {
        return Variant(XmlNamedNodeMapObject::make(o.context(), o.node().toDocumentType().notations(), o.node()));
    });
    bindIds<D>(*cls, [](D& o) { return o.node().toDocumentType(); });
    return cls;
}

const ClassSpec& XmlEntityObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlEntity", {
                                                                                declareProperty(v1, u"notationName", R, u"str"),
                                                                                declareProperty(v1, u"publicId", R, u"str"),
                                                                                declareProperty(v1, u"systemId", R, u"str"),
                                                                            });
    return spec;
}

std::unique_ptr<Class> XmlEntityObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using T = XmlEntityObject;
    bindGetter<T>(*cls, sym(u"notationName"), TypeInfo::String(false),
                  [](T& o) { return text(o.node().toEntity().notationName()); });
    bindIds<T>(*cls, [](T& o) { return o.node().toEntity(); });
    return cls;
}

const ClassSpec& XmlNotationObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlNotation", {
                                                                                  declareProperty(v1, u"publicId", R, u"str"),
                                                                                  declareProperty(v1, u"systemId", R, u"str"),
                                                                              });
    return spec;
}

std::unique_ptr<Class> XmlNotationObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    bindIds<XmlNotationObject>(*cls, [](XmlNotationObject& o) { return o.node().toNotation(); });
    return cls;
}

const ClassSpec& XmlProcessingInstructionObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec = nodeSpec(u"JEX::Common::Core::XmlProcessingInstruction",
                                           {
                                               declareProperty(v1, u"data", R | PropertyModifier::Writable, u"str"),
                                               declareProperty(v1, u"target", R, u"str"),
                                           });
    return spec;
}

std::unique_ptr<Class> XmlProcessingInstructionObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    using P = XmlProcessingInstructionObject;
    bindProperty<P>(
        *cls, sym(u"data"), TypeInfo::String(false),
        [](P& o) {
            XmlStore* s = o.servingStore();
            return text(s ? s->nodeValue(o.storedIndex()) : o.node().toProcessingInstruction().data());
        },
        [](P& o, Variant&& value) {
            const QString data = value.toQString();
            if (dataRefused("XmlProcessingInstruction.data", QDomNode::ProcessingInstructionNode, data,
                            "the node is unchanged"))
                return;
            if (XmlStore* s = o.changingStore())
                s->setValue(o.storedIndex(), data);
            else
                o.node().toProcessingInstruction().setData(data);
        });
    bindGetter<P>(*cls, sym(u"target"), TypeInfo::String(false),
                  [](P& o) {
                      XmlStore* s = o.servingStore();
                      return text(s ? s->nodeName(o.storedIndex()) : o.node().toProcessingInstruction().target());
                  });
    return cls;
}

} // namespace jex::objects::core
