// The JSON document's conversion between JSON values and script values: objects and Maps,
// arrays and Arrays, scalars and primitives ("getObject" and "setObject").

#include <jex_core/objects/json_document_object.h>

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include "objects/json_text_reader.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>

#include <utility>

namespace jex::objects::core {

namespace {

// Marks a container as being walked for as long as the guard lives; a container met again on
// its own path would make the walk endless.
class PathGuard {
public:
    PathGuard(std::unordered_set<const IJEXObject*>& path, const IJEXObject& container)
        : mPath(path), mContainer(&container) {
        if (!mPath.insert(mContainer).second)
            throw exceptions::SYS::MethodAccess_InvalidArgs(string_t(u"a Map or Array that contains itself"));
    }
    ~PathGuard() { mPath.erase(mContainer); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    std::unordered_set<const IJEXObject*>& mPath;
    const IJEXObject* mContainer;
};

} // namespace

Variant JsonDocumentObject::jsonValueToVariant(const QJsonValue& value) const {
    if (value.isObject())
        return jsonObjectToVariant(value.toObject());
    if (value.isArray())
        return jsonArrayToVariant(value.toArray());
    return Object::jsonValueToVariant(value);
}

Variant JsonDocumentObject::jsonArrayToVariant(const QJsonArray& array) const {
    Reference::Local<IJEXObject> made = const_cast<JsonDocumentObject*>(this)->context().makeArrayObject();
    auto* elements = dynamic_cast<ArrayObject*>(made.get());
    JEX_ASSERT_X(elements != nullptr, "# the Array class makes arrays");
    for (int i = 0; i < array.size(); ++i)
        elements->setArrayElement(i, jsonValueToVariant(array.at(i)));
    return Variant(std::move(made));
}

Variant JsonDocumentObject::jsonObjectToVariant(const QJsonObject& object) const {
    Reference::Local<IJEXObject> made = const_cast<JsonDocumentObject*>(this)->context().makeMapObject();
    auto* entries = dynamic_cast<MapObject*>(made.get());
    JEX_ASSERT_X(entries != nullptr, "# the Map class makes maps");
    for (auto it = object.begin(); it != object.end(); ++it)
        entries->setMapElement(string_t(it.key()), jsonValueToVariant(it.value()));
    return Variant(std::move(made));
}

QJsonValue JsonDocumentObject::variantToJsonValue(Variant&& value, WalkPath& path) const {
    if (value.isReference()) {
        IJEXObject* object = value.object();
        if (auto* map = dynamic_cast<MapObject*>(object))
            return mapToJsonObject(*map, path);
        if (auto* array = dynamic_cast<ArrayObject*>(object))
            return arrayToJsonArray(*array, path);
        return QJsonValue(std::move(value).toQString());
    }
    switch (value.getPrimitive().type()) {
    case Primitive::Type::Boolean:
        return QJsonValue(value.toBoolean());
    case Primitive::Type::Integer:
        return QJsonValue(static_cast<qint64>(value.toInteger()));
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
        return QJsonValue(value.toNumber());
    case Primitive::Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Primitive::Type::String:
        return QJsonValue(std::move(value).toQString());
    case Primitive::Type::Void:
        return QJsonValue(QJsonValue::Undefined);
    default:
        return QJsonValue(std::move(value).toQString());
    }
}

QJsonObject JsonDocumentObject::mapToJsonObject(MapObject& map, WalkPath& path) const {
    const PathGuard guard(path, map);
    QJsonObject object;
    map.forEach([this, &object, &path](Variant&& key, Variant&& value) {
        // Qt leaves a member with an undefined value out of the object.
        object.insert(std::move(key).toQString(), variantToJsonValue(std::move(value), path));
    });
    return object;
}

QJsonArray JsonDocumentObject::arrayToJsonArray(ArrayObject& array, WalkPath& path) const {
    const PathGuard guard(path, array);
    QJsonArray elements;
    array.forEach([this, &elements, &path](Variant&&, Variant&& value) {
        elements.append(variantToJsonValue(std::move(value), path));
    });
    return elements;
}

Variant JsonDocumentObject::fncSetObject(std::vector<Variant>&& args) {
    IJEXObject* object = args[0].isReference() ? args[0].object() : nullptr;
    WalkPath path;
    if (auto* map = dynamic_cast<MapObject*>(object))
        setDocument(QJsonDocument(mapToJsonObject(*map, path)));
    else if (auto* array = dynamic_cast<ArrayObject*>(object))
        setDocument(QJsonDocument(arrayToJsonArray(*array, path)));
    else
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return Variant();
}

Variant JsonDocumentObject::fncGetObject(std::vector<Variant>&&) const {
    if (!mText.isNull())
        return json::toScriptValues(const_cast<JsonDocumentObject*>(this)->context(), mText.constData(),
                                    static_cast<std::size_t>(mText.size()));
    if (mDocument.isObject())
        return jsonObjectToVariant(mDocument.object());
    if (mDocument.isArray())
        return jsonArrayToVariant(mDocument.array());
    return Variant();
}

} // namespace jex::objects::core
