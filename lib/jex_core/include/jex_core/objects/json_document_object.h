#pragma once

// The script class "JEX::Common::Core::JsonDocument": one JSON document, an object or an array,
// read from text, a reader object, a URL or script Maps and Arrays, and written as indented
// text, to a writer object or as new Maps and Arrays. The base object's JSON load and save and
// the "JSON" literal work with it through document, setDocument and customParser.
// A document read from text keeps the checked UTF-8 text until Qt's tree of it is asked for:
// its script values are read straight from the text, so a large document is never held as
// both trees at once.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

class QDomDocument;
class QDomNode;

#include <memory>
#include <unordered_set>
#include <vector>

namespace jex::objects::core {

class ArrayObject;
class MapObject;

class JsonDocumentObject : public Object {
public:
    JsonDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~JsonDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A new document holding the parsed text; a syntax error raises before any object exists.
    static Reference::Local<IJEXObject> parse(ActorContext& context, const string_t& text);
    // The literal parser "JSON": what parse gives; the options are not looked at.
    static Reference::Local<IJEXObject> customParser(ActorContext& context, const string_t& text,
                                                     const std::vector<string_t>& options);

    // Qt's tree of the document, made from the kept text at the first call.
    virtual const QJsonDocument& document() const;
    virtual void setDocument(QJsonDocument&& document);
    // Keeps the text of an object or an array that a JsonTextWriter wrote as the document.
    void setWrittenText(QByteArray&& text);

    // JSON to script values: an object becomes a new Map (members ascending by name), an array
    // a new Array, every number a Number.
    Variant jsonValueToVariant(const QJsonValue& value) const;
    Variant jsonArrayToVariant(const QJsonArray& array) const;
    Variant jsonObjectToVariant(const QJsonObject& object) const;

    // XML to JSON: the document becomes an object with one member, named by the root element's
    // tag; without a root element Syntax_ParsingError(1, 1), the document unchanged.
    virtual void inputXml(const QDomDocument& document);
    // JSON to XML: a single element member is the root element, anything else goes into "root".
    virtual QDomDocument outputXml() const;

    // The clone holds a copy of the document.
    void onCloning(IJEXObject& target) const override;

protected:
    // "<<" from another JSON document or an XML document, ">>" into a JSON document; anything
    // else goes to the base.
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    // The containers on the path of a walk, so that a Map or Array inside itself is refused.
    using WalkPath = std::unordered_set<const IJEXObject*>;

    // Keeps the text as the document; anything Qt's reader refuses raises
    // Syntax_ParsingError(1, 1) and leaves the document as it was.
    void readJson(const string_t& text);
    // The same for the bytes of a reader or a response, read as UTF-8 as from_utf8 reads them;
    // bytes that are no UTF-8 read as U+FFFD, which a W line of `member` ("JsonDocument.load")
    // says, naming the first.
    void readJson(const QByteArray& bytes, const char* member);
    void clear();
    bool isValid() const { return !mText.isNull() || !mDocument.isNull(); }

    Variant fncParse(std::vector<Variant>&& args);
    Variant fncLoad(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args) const;
    Variant fncGet(std::vector<Variant>&& args);
    Variant fncSetObject(std::vector<Variant>&& args);
    Variant fncGetObject(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;
    Variant fncClear(std::vector<Variant>&& args);

    // The mapping between XML and JSON values.
    QJsonValue xmlToJsonValue(const QDomNode& node) const;
    void jsonValueToXml(QDomDocument& document, QDomNode& parent, const QString& name, const QJsonValue& value) const;
    void jsonObjectToXml(QDomDocument& document, QDomNode& parent, const QJsonObject& object) const;
    void jsonArrayToXml(QDomDocument& document, QDomNode& parent, const QString& name, const QJsonArray& array) const;

    // Script values to JSON.
    QJsonValue variantToJsonValue(Variant&& value, WalkPath& path) const;
    QJsonObject mapToJsonObject(MapObject& map, WalkPath& path) const;
    QJsonArray arrayToJsonArray(ArrayObject& array, WalkPath& path) const;

    // The document: Qt's tree, or while mText is not null the checked UTF-8 text it is made of.
    mutable QJsonDocument mDocument;
    mutable QByteArray mText;

    JEX_CORE_CLASS_GLUE(JsonDocumentObject)
};

} // namespace jex::objects::core
