#pragma once

// The script class "JEX::Common::Core::Object": the base of the script classes of every class
// library. It holds no data beyond the generic object's; it adds the members every such
// object answers, the "onInitialized" call when an object is linked, a check point of its
// own in the marshalled form and the conversion of assigned values to the sub-type.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;
class QDomNode;

namespace jex::loader {
class Response;
}
class QJsonValue;
class QString;

namespace jex {
class ActorContext;
class Class;
class ClassSpec;
} // namespace jex

namespace jex::objects::core {

class Object : public builtin::SimpleObject {
public:
    Object(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~Object() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Runs the script method "onInitialized" of a deriving script class after the generic
    // linking (not in compatibility mode). Overrides call this first.
    void onLinked() override;
    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;
    bool isDeleteChildrenMethodTarget() const override { return true; }

    // Compatibility mode: this object's own form field (its name, or the default name, with its
    // "<default>" text, which may name the field itself as "name=value"), and one field per
    // child.
    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;
    bool addChildParamCompatV(loader::Request& request) override;

    // A value assigned to a value-holding object, as the primitive kind of its sub-type.
    Primitive variantToSubtype(const Variant& value) const;

protected:
    // The form fields of the arguments after the first ("arg0", "arg1", ... unless a text
    // names its field as "name=value"); the request becomes a POST.
    void makeRequestParams(loader::Request& request, std::vector<Variant>&& args);
    // A status other than 200 raises ResourceLoading_CommunicationError (see loader::checkStatus).
    static void checkHttpStatus(const loader::Response& response);

    // The script operators "<<" and ">>", and "truncate" on an array prototype; derived
    // classes change what the script members do by overriding these.
    virtual Variant fncInputOperator(std::vector<Variant>&& args);
    virtual Variant fncOutputOperator(std::vector<Variant>&& args) const;
    virtual Variant fncTruncateAP(std::vector<Variant>&& args);
    // Binds "<<" and ">>" of a class that declares them to the virtual operators, so that a
    // derived class's override is what they reach.
    static void bindStreamOperators(Class& cls);

    // The JSON form of the object tree below this object. saveJsonValue replaces the value by
    // this object's form; saveJsonName is the key of a child there (by default its name);
    // loadJsonValue fills this object from a value, false when some part could not be taken
    // (each such part is logged); loadJsonCreateChild may take a member that names a property
    // itself (true), before the property is set.
    virtual void saveJsonValue(QJsonValue& value) const;
    virtual symbol_t saveJsonName(const Reference::Local<IJEXObject>& child) const;
    virtual bool loadJsonValue(const QJsonValue& value);
    virtual bool loadJsonCreateChild(const symbol_t& name, const QJsonValue& value);
    // An array child filled from a JSON array, item by item, appending elements as needed.
    bool loadJsonArray(Reference::Local<IJEXObject>&& array, const QJsonValue& value);
    // A JSON scalar as a primitive (every number a Number); void for an array or an object.
    static Variant jsonValueToVariant(const QJsonValue& value);
    // The XML form of the object tree. saveXmlObject appends this object's "object" element
    // (asObject) or only its "property" elements, the form of a value stored in a property;
    // loadXmlValue fills this object from an element, false when it is null or a nested load
    // failed; loadXmlCreateChild may take an "object" element itself (true).
    virtual void saveXmlObject(QDomDocument& document, QDomNode& parent, bool asObject) const;
    virtual bool loadXmlValue(const QDomElement& element);
    virtual bool loadXmlCreateChild(const QDomElement& element);
    // False for the empty text, "0" and "false" in any letter case; true for any other text.
    static bool isStringTrue(const QString& text);
    // The object and property that a column path ("a.b.c" split at the full stops) names
    // below the element of this array prototype; null when the path leads nowhere.
    Reference::Local<IJEXObject> objectFromPath(const Reference::Local<IJEXObject>& element,
                                                const std::vector<symbol_t>& path, symbol_t& property) const;

private:
    // The document forms of the exchange operators.
    bool loadJson(Reference::Local<IJEXObject>&& document);
    void saveJson(Reference::Local<IJEXObject>&& document) const;
    void loadCsv(Reference::Local<IJEXObject>&& document);
    bool loadXml(Reference::Local<IJEXObject>&& document);
    void saveXml(Reference::Local<IJEXObject>&& document) const;
    // Fills the elements of an array holder from the items of a JSON array, appending clones
    // of the prototype where the array is shorter; elements beyond the items stay as they are.
    static bool loadJsonItems(IJEXArrayHolder& array, const symbol_t& name, const QJsonValue& value);

    // "insert" on an ordinary object, an array prototype and an array element.
    virtual Variant fncInsertN(std::vector<Variant>&& args);
    virtual Variant fncInsertAP(std::vector<Variant>&& args);
    virtual Variant fncInsertAE(std::vector<Variant>&& args);

    // Editing and searching the object tree.
    Variant fncAppend(std::vector<Variant>&& args);
    Variant fncDelete(std::vector<Variant>&& args);
    Variant fncDeleteChild(std::vector<Variant>&& args);
    Variant fncFindObject(std::vector<Variant>&& args) const;
    Variant fncGetChildObjects(std::vector<Variant>&& args) const;

    // "[]" and "<iterator>" on an array prototype.
    Variant fncSubscGetAP(std::vector<Variant>&& args) const;
    Variant fncCreateIteratorAP(std::vector<Variant>&& args) const;

    // Reflection: members named at run time, per-object property variables, and script text
    // evaluated on this object (only when the setting allows it).
    Variant fncGetProperty(std::vector<Variant>&& args) const;
    Variant fncSetProperty(std::vector<Variant>&& args);
    Variant fncInvokeMethod(std::vector<Variant>&& args);
    Variant fncNotifyChange(std::vector<Variant>&& args);
    Variant fncEnumPropagateTarget(std::vector<Variant>&& args);
    Variant fncGetPropertyInternalVariable(std::vector<Variant>&& args) const;
    Variant fncSetPropertyInternalVariable(std::vector<Variant>&& args);
    Variant fncEval(std::vector<Variant>&& args);
    // "get" and "__makeRequestParams".
    Variant fncGet(std::vector<Variant>&& args);
    Variant fncMakeRequestParams(std::vector<Variant>&& args) const;

    // Raises an event object on this object, or passes the one being handled on upwards.
    Variant fncPostEvent(std::vector<Variant>&& args);

    // The script constructor "<init>": takes nothing, so derived script classes need not
    // call a base constructor.
    Variant constructor(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(Object)
};

} // namespace jex::objects::core
