// The declaration of "JEX::Common::Core::JsonDocument", its runtime class and the script members
// that read and write JSON text (the conversion to and from Maps and Arrays is in
// json_value_conversion.cpp).

#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/writer_target.h>
#include <jex_core/objects/xml_document_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>

#include "member_binding.h"
#include "objects/json_text_reader.h"
#include "objects/undecodable_bytes.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/text_excerpt.h>

#include <algorithm>
#include <string_view>
#include <jex/types/strings.h>

#include <any>
#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;

JsonDocumentObject& jsonDocumentOf(IJEXObject* object) { return *static_cast<JsonDocumentObject*>(object); }

// The object an operator's argument refers to when it is a JSON document, or null.
JsonDocumentObject* jsonOperand(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? dynamic_cast<JsonDocumentObject*>(args[0].object()) : nullptr;
}

// Syntax_ParsingError unless the UTF-8 text is a document, at the line and column (from 1, in
// characters, a surrogate pair being one) of the first character the reader could not take, as Python's json names
// them. The error names no reason, so a refused depth, which well-formed text may reach, is
// told in the log.
void refuseUnlessJsonDocument(const std::string& bytes) {
    bool tooDeep = false;
    std::size_t stoppedAt = 0;
    if (json::isDocument(bytes.data(), bytes.size(), &tooDeep, &stoppedAt))
        return;
    if (tooDeep)
        Log::w(LogType::ClsLib, [](QTextStream& s) {
            s << "JsonDocument: objects and arrays nested deeper than " << json::kMaxJsonDepth << " levels are not read";
        });
    const std::string_view before(bytes.data(), stoppedAt);
    const std::size_t lineStart = before.rfind('\n');
    const std::int64_t line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::string_view last = lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
    const std::int64_t column = characterCount(QString::fromUtf8(last.data(), static_cast<int>(last.size()))) + 1;
    throw exceptions::Core::JSON::Syntax_ParsingError(line, column);
}

// The live object an argument refers to, or an empty reference.
Reference::Local<IJEXObject> liveObject(ActorContext& context, const Variant& value) {
    return value.isReference() ? value.toReference(context, TypeInfo()) : Reference::Local<IJEXObject>();
}

QJsonDocument emptyArray() { return QJsonDocument(QJsonArray()); }

} // namespace

JsonDocumentObject::JsonDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mDocument(emptyArray()) {}

JsonDocumentObject::~JsonDocumentObject() = default;

const ClassSpec& JsonDocumentObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::JsonDocument")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(v1, u"isValid", PropertyModifier::Readable, u"bool"),
        },
        {
            declareMethod(v1, u"parse", MM::None, signature(u"void (str text)")),
            declareMethod(v1, u"load", MM::None, signature(u"void (readable reader)")),
            declareMethod(v1, u"save", MM::Constant, signature(u"void (writable writer)")),
            declareMethod(v1, u"get", MM::None, signature(u"void (str url[, _any param_1, ... param_N])")),
            declareMethod(v1, u"setObject", MM::None,
                          std::vector<SignatureText>{signature(u"void (Map mapData)"),
                                                     signature(u"void (Array arrayData)")}),
            declareMethod(v1, u"getObject", MM::Constant, signature(u"? ()")),
            declareMethod(v1, u"toString", MM::Constant, signature(u"str ()")),
            declareMethod(v1, u"clear", MM::None, signature(u"void ()")),
            declareMethod(v1, u"<<", MM::Operator | MM::DisablePropagation, signature(u"? (? ref)")),
            declareMethod(v1, u">>", MM::Operator | MM::DisablePropagation | MM::Constant, signature(u"? (? ref)")),
        },
        {}, sym(u"isValid"),
        {{qname_t::fromString(string_t(u"ide.debugger.showContent")), std::any(sym(u"toString"))}});
    return spec;
}

std::unique_ptr<Class> JsonDocumentObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeInstanceClass<JsonDocumentObject>(context);
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"isValid"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(jsonDocumentOf(o).isValid())); }, {},
        TypeInfo::Boolean(false), N);
    bindMember(*cls, sym(u"parse"), 1, &JsonDocumentObject::fncParse);
    bindMember(*cls, sym(u"load"), 1, &JsonDocumentObject::fncLoad);
    bindMember(*cls, sym(u"save"), 1, &JsonDocumentObject::fncSave);
    bindMember(*cls, sym(u"get"), 1, &JsonDocumentObject::fncGet);
    bindMember(*cls, sym(u"setObject"), 1, &JsonDocumentObject::fncSetObject);
    bindMember(*cls, sym(u"getObject"), 1, &JsonDocumentObject::fncGetObject);
    bindMember(*cls, sym(u"toString"), 1, &JsonDocumentObject::fncToString);
    bindMember(*cls, sym(u"clear"), 1, &JsonDocumentObject::fncClear);
    // Through the virtual operators, so that a derived class's override is what they reach.
    cls->registerMemberMethod(
        sym(u"<<"), 1, [](IJEXObject* o, std::vector<Variant>&& args) { return jsonDocumentOf(o).fncInputOperator(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u">>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<const JsonDocumentObject&>(jsonDocumentOf(o)).fncOutputOperator(std::move(args));
        },
        N);
    return cls;
}

namespace {

// The UTF-8 text of a JSON text. A lone surrogate has no UTF-8 form (it would become a "?"):
// it is written as the escape that stands for it, which the reader turns back into the same
// unit within a string and refuses anywhere else, as it refuses the unit itself.
std::string jsonUtf8(const string_t& text) {
    const QString& units = text.q_str();
    if (QStringView(units).isValidUtf16())
        return text.toUtf8();
    QString escaped;
    escaped.reserve(units.size() + 16);
    for (int i = 0; i < units.size(); ++i) {
        const QChar c = units[i];
        if (c.isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            escaped.append(c).append(units[++i]);
        } else if (c.isSurrogate()) {
            escaped.append(QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')));
        } else {
            escaped.append(c);
        }
    }
    return string_t(escaped).toUtf8();
}

} // namespace

void JsonDocumentObject::readJson(const string_t& text) {
    const std::string bytes = jsonUtf8(text);
    refuseUnlessJsonDocument(bytes);
    mText = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
    mDocument = QJsonDocument();
}

void JsonDocumentObject::readJson(const QByteArray& bytes, const char* member) {
    // Well-formed UTF-8 is what decoding and encoding again would give, so it is kept as it
    // came; anything else reads as its decoded text does.
    if (const std::optional<UndecodableByte> fault = firstUndecodableByte(bytes))
        tellReplacedBytes(member, *fault);
    if (!json::isDocument(bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        readJson(strings::from_utf8(bytes));
        return;
    }
    mText = bytes;
    mDocument = QJsonDocument();
}

const QJsonDocument& JsonDocumentObject::document() const {
    if (!mText.isNull()) {
        mDocument = QJsonDocument::fromJson(mText);
        JEX_ASSERT_X(mDocument.isObject() || mDocument.isArray(), "# a checked text is a document to Qt's reader");
        mText = QByteArray();
    }
    return mDocument;
}

void JsonDocumentObject::setDocument(QJsonDocument&& document) {
    mDocument = std::move(document);
    mText = QByteArray();
}

// The writer's text is a document by construction: it is not read through again.
void JsonDocumentObject::setWrittenText(QByteArray&& text) {
    mText = std::move(text);
    mDocument = QJsonDocument();
}

Reference::Local<IJEXObject> JsonDocumentObject::parse(ActorContext& context, const string_t& text) {
    const std::string bytes = text.toUtf8();
    refuseUnlessJsonDocument(bytes);
    Reference::Local<IJEXObject> object = context.classManager().get(spec()).instantiation({}, symbol_t(), symbol_t(), false);
    auto* document = dynamic_cast<JsonDocumentObject*>(object.get());
    JEX_ASSERT_X(document != nullptr, "# the JSON document class makes JSON documents");
    document->mText = QByteArray(bytes.data(), static_cast<int>(bytes.size()));
    document->mDocument = QJsonDocument();
    return object;
}

Reference::Local<IJEXObject> JsonDocumentObject::customParser(ActorContext& context, const string_t& text,
                                                              const std::vector<string_t>&) {
    return parse(context, text);
}

void JsonDocumentObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<JsonDocumentObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "# a JSON document clones into a JSON document");
    clone->mDocument = mDocument;
    clone->mText = mText;
}

void JsonDocumentObject::clear() { setDocument(emptyArray()); }

Variant JsonDocumentObject::fncParse(std::vector<Variant>&& args) {
    readJson(args[0].toString());
    return Variant();
}

Variant JsonDocumentObject::fncLoad(std::vector<Variant>&& args) {
    const Reference::Local<IJEXObject> reader = liveObject(context(), args[0]);
    const Engine::Invocable read =
        reader ? context().engine().findInvocable(reader, sym(u"read"), -1) : Engine::Invocable();
    if (!read.first)
        throw exceptions::Core::Exchange_InvalidReaderObject();
    // A reader's bytes (a binary value, or an object's, such as a ByteArray's) are UTF-8, as
    // save writes them.
    Primitive result = read.first.invoke({}, false).toPrimitive();
    if (result.isBinary())
        readJson(*result.toBinary(), "JsonDocument.load");
    else
        readJson(result.toString());
    return Variant();
}

Variant JsonDocumentObject::fncSave(std::vector<Variant>&& args) const {
    WriterTarget(const_cast<JsonDocumentObject*>(this)->context(), args[0]).write(document().toJson());
    return Variant();
}

Variant JsonDocumentObject::fncGet(std::vector<Variant>&& args) {
    loader::Request request(QUrl(args[0].toQString()));
    if (args.size() > 1)
        makeRequestParams(request, std::move(args));
    const loader::Response response = context().resourceLoader().load(std::move(request));
    checkHttpStatus(response);
    readJson(*response.body(), "JsonDocument.get");
    return Variant();
}

Variant JsonDocumentObject::fncToString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(strings::from_utf8(document().toJson())));
}

Variant JsonDocumentObject::fncClear(std::vector<Variant>&&) {
    clear();
    return Variant();
}

Variant JsonDocumentObject::fncInputOperator(std::vector<Variant>&& args) {
    if (JsonDocumentObject* source = jsonOperand(args)) {
        setDocument(QJsonDocument(source->document()));
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    if (auto* xml = args[0].isReference() ? dynamic_cast<XmlDocumentObject*>(args[0].object()) : nullptr) {
        inputXml(xml->node().toDocument());
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncInputOperator(std::move(args));
}

Variant JsonDocumentObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (JsonDocumentObject* target = jsonOperand(args)) {
        target->setDocument(QJsonDocument(document()));
        return Variant(Reference::Local<IJEXObject>(self()));
    }
    return Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::core
