// The declaration of "JEX::Common::Core::XmlDocument", its runtime class and the members that
// create nodes, look elements up, read and write the document and exchange it with other
// objects; the "XML" literal. Map and Array values are in xml_document_values.cpp.

#include <jex_core/objects/xml_document_object.h>
#include <jex_core/objects/writer_target.h>

#include <jex_core/objects/json_document_object.h>
#include <jex_core/xml_bounded_reader.h>
#include <jex_core/xml_declared_encoding.h>

#include "xml_deep_walks.h"
#include "xml_markup_rules.h"
#include "xml_class_support.h"
#include "xml_wrap.h"

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/resource_loader.h>

#include <jex/logging/log.h>
#include <jex/xml/dom_tree_walker.h>

#include <QDomImplementation>
#include <QUrl>

namespace jex::objects::core {

using namespace xml;

namespace {

XmlDocumentObject& xmlDocumentOf(IJEXObject* object) { return *static_cast<XmlDocumentObject*>(object); }

// Syntax_ParsingError at the reader's position; the error names no reason, so a refused
// depth, which well-formed text may reach, and bytes that are not the document's encoding are
// told in the log.
[[noreturn]] void refuse(const ParseFailure& failure) {
    if (!failure.undecodable.isEmpty())
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "XmlDocument: the bytes are not " << failure.encoding << ", the document's encoding, from "
              << failure.undecodable << " on: the document is not read";
        });
    if (failure.tooDeep)
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "XmlDocument: elements nested deeper than " << kMaxXmlDepth << " levels are not read (line "
              << failure.line << ", column " << failure.column << ")";
        });
    throw exceptions::Core::XML::Syntax_ParsingError(failure.line, failure.column);
}

// Reads the text or bytes into the document; Syntax_ParsingError at the reader's position.
template <typename Text>
void parseOrThrow(QDomDocument& document, const Text& text, bool keepBlankText) {
    ParseFailure failure;
    if (!parseBounded(document, text, keepBlankText, failure))
        refuse(failure);
}

} // namespace

XmlDocumentObject::XmlDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : XmlDocumentObject(context, cls, name, QDomDocument(QString())) {
    mOwnDocument = true;
}

XmlDocumentObject::XmlDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                     const QDomDocument& document)
    : XmlNodeObject(context, cls, name, document), mDocumentURI(context.getSourceURL().toString()) {}

XmlDocumentObject::~XmlDocumentObject() = default;

const ClassSpec& XmlDocumentObject::spec() {
    using MM = MethodModifier;
    const ApiInfo v1(1);
    constexpr MM kOperator = MM::Operator | MM::DisablePropagation;
    static const ClassSpec spec(
        v1, coreName(u"JEX::Common::Core::XmlDocument"), coreName(u"JEX::Common::Core::XmlNode"), {},
        ClassFeature::Volatile | ClassFeature::AccessorClass, {}, {},
        {
            declareMethod(v1, u"decodeXML", MM::None, signature(u"str (str xml)")),
            declareMethod(v1, u"encodeXML", MM::None, signature(u"str (str text)")),
            declareMethod(v1, u"hasFeature", MM::None, signature(u"bool (str feature, str version)")),
        },
        {
            declareProperty(v1, u"docType", PropertyModifier::Readable, u"XmlNode"),
            declareProperty(v1, u"documentElement", PropertyModifier::Readable, u"JEX::Common::Core::XmlElement"),
            declareProperty(v1, u"documentURI", PropertyModifier::Readable | PropertyModifier::Writable, u"str"),
        },
        {
            declareMethod(v1, u"createAttribute", MM::None, signature(u"XmlAttr (str name)")),
            declareMethod(v1, u"createAttributeNS", MM::None, signature(u"XmlAttr (str uri, str name)")),
            declareMethod(v1, u"createCDATASection", MM::None, signature(u"XmlCDATASection (str data)")),
            declareMethod(v1, u"createComment", MM::None, signature(u"XmlComment (str data)")),
            declareMethod(v1, u"createDocumentFragment", MM::None, signature(u"XmlDocumentFragment ()")),
            declareMethod(v1, u"createElement", MM::None, signature(u"XmlElement (str name)")),
            declareMethod(v1, u"createElementNS", MM::None, signature(u"XmlElement (str uri, str name)")),
            declareMethod(v1, u"createEntityReference", MM::None, signature(u"XmlEntityReference (str name)")),
            declareMethod(v1, u"createProcessingInstruction", MM::None,
                          signature(u"XmlProcessingInstruction (str target, str data)")),
            declareMethod(v1, u"createTextNode", MM::None, signature(u"XmlText (str data)")),
            declareMethod(v1, u"getElementById", MM::None, signature(u"XmlElement (str id)")),
            declareMethod(v1, u"getElementsByTagName", MM::None, signature(u"XmlNodeList (str name)")),
            declareMethod(v1, u"getElementsByTagNameNS", MM::None, signature(u"XmlNodeList (str uri, str name)")),
            declareMethod(v1, u"importNode", MM::None, signature(u"XmlNode (XmlNode xml, bool deep)")),
            declareMethod(v1, u"parse", MM::None, signature(u"void (str text)")),
            declareMethod(v1, u"load", MM::None, signature(u"void (readable reader)")),
            declareMethod(v1, u"save", MM::None, signature(u"void (writable writer)")),
            declareMethod(v1, u"get", MM::None, signature(u"void (str url[, _any param_1, ... param_N])")),
            declareMethod(v1, u"setObject", MM::None,
                          std::vector<SignatureText>{signature(u"void (Map mapData)"), signature(u"void (Array arrayData)")}),
            declareMethod(v1, u"getObject", MM::Constant, signature(u"? ()")),
            declareMethod(v1, u"toString", MM::Constant, signature(u"str ()")),
            declareMethod(v1, u"<<", kOperator, signature(u"? (? ref)")),
            declareMethod(v1, u">>", kOperator | MM::Constant, signature(u"? (? ref)")),
            declareMethod(ApiInfo::hidden(8), u"<load>", MM::None, signature(u"void (readable reader)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> XmlDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<XmlDocumentObject>::make(c, k, name));
        },
        {});
    using D = XmlDocumentObject;
    cls->registerStaticMethod(sym(u"decodeXML"), 1, &D::fncDecodeXML);
    cls->registerStaticMethod(sym(u"encodeXML"), 1, &D::fncEncodeXML);
    cls->registerStaticMethod(sym(u"hasFeature"), 1, &D::fncHasFeature);
    bindGetter<D>(*cls, sym(u"docType"), TypeInfo(), [](D& o) { return o.wrap(QDomNode()); });
    bindGetter<D>(*cls, sym(u"documentElement"), TypeInfo(), [](D& o) {
        if (XmlStore* s = o.servingStore()) {
            const std::uint32_t element = s->documentElement();
            if (element != kNoNode)
                return o.wrapStored(element);
        }
        return xmlValue<XmlElementObject>(o.context(), o.node().toDocument().documentElement());
    });
    bindProperty<D>(
        *cls, sym(u"documentURI"), TypeInfo::String(false), [](D& o) { return Variant(Primitive::String(o.mDocumentURI)); },
        [](D& o, Variant&& value) { o.mDocumentURI = value.toString(); });
    bindMethod<D>(*cls, sym(u"createAttribute"), 1, &D::fncCreateAttribute);
    bindMethod<D>(*cls, sym(u"createAttributeNS"), 1, &D::fncCreateAttributeNS);
    bindMethod<D>(*cls, sym(u"createCDATASection"), 1, &D::fncCreateCDATASection);
    bindMethod<D>(*cls, sym(u"createComment"), 1, &D::fncCreateComment);
    bindMethod<D>(*cls, sym(u"createDocumentFragment"), 1, &D::fncCreateDocumentFragment);
    bindMethod<D>(*cls, sym(u"createElement"), 1, &D::fncCreateElement);
    bindMethod<D>(*cls, sym(u"createElementNS"), 1, &D::fncCreateElementNS);
    bindMethod<D>(*cls, sym(u"createEntityReference"), 1, &D::fncCreateEntityReference);
    bindMethod<D>(*cls, sym(u"createProcessingInstruction"), 1, &D::fncCreateProsessingInstruction);
    bindMethod<D>(*cls, sym(u"createTextNode"), 1, &D::fncCreateTextNode);
    bindMethod<D>(*cls, sym(u"getElementById"), 1, &D::fncGetElementById);
    bindMethod<D>(*cls, sym(u"getElementsByTagName"), 1, &D::fncGetElementsByTagName);
    bindMethod<D>(*cls, sym(u"getElementsByTagNameNS"), 1, &D::fncGetElementsByTagNameNS);
    bindMethod<D>(*cls, sym(u"importNode"), 1, &D::fncImportNode);
    bindMethod<D>(*cls, sym(u"parse"), 1, &D::fncParse);
    bindMethod<D>(*cls, sym(u"load"), 1, &D::fncLoad);
    bindMethod<D>(*cls, sym(u"save"), 1, &D::fncSave);
    bindMethod<D>(*cls, sym(u"get"), 1, &D::fncGet);
    bindMethod<D>(*cls, sym(u"setObject"), 1, &D::fncSetObject);
    bindMethod<D>(*cls, sym(u"getObject"), 1, &D::fncGetObject);
    bindMethod<D>(*cls, sym(u"toString"), 1, &D::fncToString);
    // Through the virtual operators, so that a derived class's override is what they reach.
    cls->registerMemberMethod(
        sym(u"<<"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return xmlDocumentOf(o).fncInputOperator(std::move(args)); },
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u">>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const XmlDocumentObject&>(xmlDocumentOf(o)).fncOutputOperator(std::move(args));
        },
        NodeType::Normal);
    bindMethod<D>(*cls, sym(u"<load>"), 8, &D::fncLoadV);
    return cls;
}

void XmlDocumentObject::getDocument(QDomDocument& document) const { document = node().toDocument(); }

namespace {

// A node the document makes, or `none` while the object holds no document: a null document
// would make itself a new one for the node.
template <typename Node, typename Make>
Node madeBy(const QDomNode& wrapped, Make make) {
    return wrapped.isDocument() ? make(wrapped.toDocument()) : Node();
}

} // namespace

void XmlDocumentObject::setDocument(QDomDocument&& document) { node() = std::move(document); }

void XmlDocumentObject::setDocument(const QDomDocument& document) { node() = document; }

Variant XmlDocumentObject::fncCreateAttribute(std::vector<Variant>&& args) {
    return xmlValue<XmlAttrObject>(context(), madeBy<QDomAttr>(node(), [&args](QDomDocument d) { return d.createAttribute(args[0].toQString()); }));
}

Variant XmlDocumentObject::fncCreateAttributeNS(std::vector<Variant>&& args) {
    return xmlValue<XmlAttrObject>(context(), madeBy<QDomAttr>(node(), [&args](QDomDocument d) { return d.createAttributeNS(args[0].toQString(), args[1].toQString()); }));
}

Variant XmlDocumentObject::fncCreateCDATASection(std::vector<Variant>&& args) {
    const QString data = args[0].toQString();
    if (dataRefused("XmlDocument.createCDATASection", QDomNode::CDATASectionNode, data, "no section is made"))
        return xmlValue<XmlCDATASectionObject>(context(), QDomCDATASection());
    if (XmlStore* s = changingStore())
        return wrapStored(s->createData(StoreKind::CDataSection, data));
    return xmlValue<XmlCDATASectionObject>(context(), madeBy<QDomCDATASection>(node(), [&data](QDomDocument d) { return d.createCDATASection(data); }));
}

Variant XmlDocumentObject::fncCreateComment(std::vector<Variant>&& args) {
    const QString data = args[0].toQString();
    if (dataRefused("XmlDocument.createComment", QDomNode::CommentNode, data, "no comment is made"))
        return xmlValue<XmlCommentObject>(context(), QDomComment());
    if (XmlStore* s = changingStore())
        return wrapStored(s->createData(StoreKind::Comment, data));
    return xmlValue<XmlCommentObject>(context(), madeBy<QDomComment>(node(), [&data](QDomDocument d) { return d.createComment(data); }));
}

Variant XmlDocumentObject::fncCreateDocumentFragment(std::vector<Variant>&&) {
    return xmlValue<XmlDocumentFragmentObject>(context(), madeBy<QDomDocumentFragment>(node(), [](QDomDocument d) { return d.createDocumentFragment(); }));
}

Variant XmlDocumentObject::fncCreateElement(std::vector<Variant>&& args) {
    if (XmlStore* s = changingStore())
        return wrapStored(s->createElement(args[0].toQString()));
    return xmlValue<XmlElementObject>(context(), madeBy<QDomElement>(node(), [&args](QDomDocument d) { return d.createElement(args[0].toQString()); }));
}

Variant XmlDocumentObject::fncCreateElementNS(std::vector<Variant>&& args) {
    if (XmlStore* s = changingStore())
        return wrapStored(s->createElementNS(args[0].toQString(), args[1].toQString()));
    return xmlValue<XmlElementObject>(context(), madeBy<QDomElement>(node(), [&args](QDomDocument d) { return d.createElementNS(args[0].toQString(), args[1].toQString()); }));
}

Variant XmlDocumentObject::fncCreateEntityReference(std::vector<Variant>&& args) {
    return xmlValue<XmlEntityReferenceObject>(context(), madeBy<QDomEntityReference>(node(), [&args](QDomDocument d) { return d.createEntityReference(args[0].toQString()); }));
}

Variant XmlDocumentObject::fncCreateProsessingInstruction(std::vector<Variant>&& args) {
    const QString data = args[1].toQString();
    if (dataRefused("XmlDocument.createProcessingInstruction", QDomNode::ProcessingInstructionNode, data,
                    "no instruction is made"))
        return xmlValue<XmlProcessingInstructionObject>(context(), QDomProcessingInstruction());
    if (XmlStore* s = changingStore())
        return wrapStored(s->createInstruction(args[0].toQString(), data));
    return xmlValue<XmlProcessingInstructionObject>(context(), madeBy<QDomProcessingInstruction>(node(), [&args, &data](QDomDocument d) { return d.createProcessingInstruction(args[0].toQString(), data); }));
}

Variant XmlDocumentObject::fncCreateTextNode(std::vector<Variant>&& args) {
    const QString data = args[0].toQString();
    if (dataRefused("XmlDocument.createTextNode", QDomNode::TextNode, data, "no text is made"))
        return xmlValue<XmlTextObject>(context(), QDomText());
    if (XmlStore* s = changingStore())
        return wrapStored(s->createData(StoreKind::Text, data));
    return xmlValue<XmlTextObject>(context(), madeBy<QDomText>(node(), [&data](QDomDocument d) { return d.createTextNode(data); }));
}

Variant XmlDocumentObject::fncGetElementById(std::vector<Variant>&& args) {
    // The attribute is compared itself: an id put into a path would be read as path text.
    const QString id = args[0].toQString();
    QDomTreeWalker walker(node());
    for (QDomNode n = walker.nextNode(); !n.isNull(); n = walker.nextNode()) {
        const QDomElement element = n.toElement();
        if (!element.isNull() && element.hasAttribute(QStringLiteral("ID")) &&
            element.attribute(QStringLiteral("ID")) == id)
            return xmlValue<XmlElementObject>(context(), element);
    }
    return xmlValue<XmlElementObject>(context(), QDomElement());
}

Variant XmlDocumentObject::fncGetElementsByTagName(std::vector<Variant>&& args) {
    if (XmlStore* s = servingStore())
        return Variant(XmlNodeListObject::make(context(), sharedStore(), s->elementsByTagName(0, args[0].toQString())));
    return Variant(XmlNodeListObject::make(context(), node().toDocument().elementsByTagName(args[0].toQString())));
}

Variant XmlDocumentObject::fncGetElementsByTagNameNS(std::vector<Variant>&& args) {
    if (XmlStore* s = servingStore())
        return Variant(XmlNodeListObject::make(
            context(), sharedStore(), s->elementsByTagNameNS(0, args[0].toQString(), args[1].toQString())));
    return Variant(XmlNodeListObject::make(
        context(), node().toDocument().elementsByTagNameNS(args[0].toQString(), args[1].toQString())));
}

Variant XmlDocumentObject::fncImportNode(std::vector<Variant>&& args) {
    bool isNode = false;
    const QDomNode source = nodeArgument(args[0], isNode);
    if (!isNode)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const bool deep = args[1].toBoolean();
    return wrap(madeBy<QDomNode>(node(), [&](QDomDocument d) { return imported("XmlDocument.importNode", d, source, deep); }));
}

template <typename Text>
void XmlDocumentObject::read(const Text& text, bool keepBlankText) {
    // Nodes of the old content that scripts hold keep it, as Qt's DOM keeps them.
    if (servingStore() && sharedStore().use_count() > 1)
        (void)node();
    // A store that turned through another object left Qt nodes that may reach this document.
    const bool stored = mOwnDocument && !domUsed() && (servingStore() || !mWasStored);
    // A handle of the wrapped document, so that its content is replaced in place (a node that
    // is no document gives a null one, and the object stays as it is).
    QDomDocument document = (stored ? heldNode() : node()).toDocument();
    if (!stored) {
        parseOrThrow(document, text, keepBlankText);
        return;
    }
    std::shared_ptr<XmlStore> kept;
    ParseFailure failure;
    const bool read = parseBounded(document, text, keepBlankText, failure, kept);
    setStored(kept, 0);
    mWasStored = kept != nullptr;
    if (!read)
        refuse(failure);
}

void XmlDocumentObject::setContent(const QByteArray& bytes, bool keepBlankText) { read(bytes, keepBlankText); }

Variant XmlDocumentObject::fncParse(std::vector<Variant>&& args) {
    // Already text: a declared encoding has no effect.
    read(args[0].toQString(), false);
    return Variant();
}

binary_t XmlDocumentObject::readBytes(const Variant& reader) {
    const Reference::Local<IJEXObject> object =
        reader.isReference() ? reader.toReference(context(), TypeInfo()) : Reference::Local<IJEXObject>();
    const Engine::Invocable read =
        object ? context().engine().findInvocable(object, sym(u"read"), -1) : Engine::Invocable();
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    Variant result = read.first.invoke({}, false);
    return result.isNull() ? binary_t() : std::move(result).toBinary();
}

Variant XmlDocumentObject::fncLoad(std::vector<Variant>&& args) {
    setContent(readBytes(args[0]), false);
    return Variant();
}

Variant XmlDocumentObject::fncLoadV(std::vector<Variant>&& args) {
    setContent(readBytes(args[0]), true);
    return Variant();
}

Variant XmlDocumentObject::fncSave(std::vector<Variant>&& args) {
    const WriterTarget writer(context(), args[0]);
    // Markup that the declared encoding cannot hold is told, and the save fails as a failed
    // write does, before any byte goes out: a name cannot be a character reference, and the
    // target keeps what it held.
    static const char* const member = "XmlDocument.save";
    // A document read from text is written from its store as it is walked, in pieces. The
    // writer is script code, which may change the document and so let go of the store: the
    // store is held until it is written.
    if (const std::shared_ptr<XmlStore> s = sharedStore()) {
        const QTextCodec* codec = declaredCodec(s->declarationData());
        if (!codec) {
            s->writeText([&writer](QString&& piece) { writer.write(piece.toUtf8()); });
            return Variant();
        }
        // Read through once before the first piece goes out, which cannot be taken back.
        DeclaredEncoding check(codec);
        s->writeText([&check](QString&& piece) { (void)check.text(piece); });
        if (check.told(member))
            writer.fail();
        DeclaredEncoding encoding(codec);
        s->writeText([&writer, &encoding](QString&& piece) { writer.write(encoding.bytes(piece)); });
        return Variant();
    }
    const std::optional<QByteArray> bytes = declaredBytes(node().toDocument(), member);
    if (!bytes)
        writer.fail();
    writer.write(*bytes);
    return Variant();
}

Variant XmlDocumentObject::fncGet(std::vector<Variant>&& args) {
    loader::Request request(QUrl(args[0].toQString(), QUrl::TolerantMode));
    if (args.size() > 1)
        makeRequestParams(request, std::move(args));
    const loader::Response response = context().resourceLoader().load(std::move(request));
    checkHttpStatus(response);
    setContent(*response.body(), false);
    return Variant();
}

Variant XmlDocumentObject::fncToString(std::vector<Variant>&&) const {
    // A document read from text is written from its store, not from Qt's DOM of it.
    if (XmlStore* s = servingStore()) {
        DeclaredEncoding encoding(declaredCodec(s->declarationData()));
        QString whole;
        s->writeText([&whole, &encoding](QString&& piece) { whole += encoding.changesText() ? encoding.text(piece) : piece; });
        return text(whole);
    }
    if (!node().isDocument()) {
        Log::w(LogType::ClsLib, u"XmlDocument.toString: data is not XmlDocument");
        return Variant();
    }
    return text(declaredText(node().toDocument()));
}

Variant XmlDocumentObject::fncInputOperator(std::vector<Variant>&& args) {
    if (auto* exportable = args[0].isReference() ? dynamic_cast<IJEXXmlExportable*>(args[0].object()) : nullptr) {
        exportable->exportToXml(*this);
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    if (auto* json = args[0].isReference() ? dynamic_cast<JsonDocumentObject*>(args[0].object()) : nullptr) {
        node() = json->outputXml();
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    bool isNode = false;
    const QDomNode source = nodeArgument(args[0], isNode);
    if (isNode) {
        node() = copied("XmlDocument.<<", source, true);
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncInputOperator(std::move(args));
}

Variant XmlDocumentObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (auto* importable = args[0].isReference() ? dynamic_cast<IJEXXmlImportable*>(args[0].object()) : nullptr) {
        importable->importFromXml(*this);
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncOutputOperator(std::move(args));
}

Variant XmlDocumentObject::fncEncodeXML(ActorContext&, std::vector<Variant>&& args) {
    return text(args[0].toQString().toHtmlEscaped());
}

Variant XmlDocumentObject::fncDecodeXML(ActorContext&, std::vector<Variant>&& args) {
    QString decoded = args[0].toQString();
    // The ampersand last: a doubly escaped character is decoded one step only.
    decoded.replace(QLatin1String("&apos;"), QLatin1String("'"));
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
    decoded.replace(QLatin1String("&lt;"), QLatin1String("<"));
    decoded.replace(QLatin1String("&gt;"), QLatin1String(">"));
    decoded.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text(decoded);
}

Variant XmlDocumentObject::fncHasFeature(ActorContext&, std::vector<Variant>&& args) {
    return flag(QDomImplementation().hasFeature(args[0].toQString(), args[1].toQString()));
}

Reference::Local<IJEXObject> XmlDocumentObject::customParser(ActorContext& context, const string_t& text,
                                                             const std::vector<string_t>&) {
    const Reference::Local<XmlDocumentObject> document =
        Reference::Local<XmlDocumentObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t());
    document->read(text.q_str().trimmed(), false);
    return Reference::Local<IJEXObject>(document);
}

} // namespace jex::objects::core
