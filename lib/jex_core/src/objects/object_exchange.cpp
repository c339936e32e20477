// The exchange operators of every object: "<<" fills the object tree below this object from a
// CSV, XML or JSON document, ">>" writes it into an XML or JSON document; and the JSON form of
// the tree (the XML form is in object_xml_form.cpp).

#include <jex_core/objects/object.h>

#include <jex_core/objects/csv_document_object.h>
#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/json_scalar.h>
#include <jex_core/objects/json_text_writer.h>
#include <jex_core/objects/xml_document_object.h>

#include "object_exchange_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <utility>

namespace jex::objects::core {

namespace {

const QString& typeKey() {
    static const QString key = QStringLiteral("@type");
    return key;
}

void warnInvalidObject(const symbol_t& name) {
    warn(QStringLiteral("Object<<Json invalid value: object=") + name.str().q_str());
}

void warnInvalidProperty(const QString& key) { warn(QStringLiteral("Object<<Json invalid value: property=") + key); }

// Adds a member, gathering a repeated key (and every array element) into a JSON array.
void addMember(QJsonObject& object, const QString& key, QJsonValue&& value, bool alwaysArray) {
    const auto found = object.find(key);
    if (found == object.end()) {
        object.insert(key, alwaysArray ? QJsonValue(QJsonArray{value}) : value);
        return;
    }
    QJsonArray gathered = found->isArray() ? found->toArray() : QJsonArray{*found};
    gathered.append(value);
    *found = gathered;
}

} // namespace

bool Object::loadJsonItems(IJEXArrayHolder& array, const symbol_t& name, const QJsonValue& value) {
    if (!value.isArray()) {
        warnInvalidObject(name);
        return false;
    }
    const QJsonArray items = value.toArray();
    bool result = true;
    for (int i = 0; i < items.size(); ++i) {
        const auto index = static_cast<std::uint64_t>(i);
        if (index >= array.getArraySize())
            array.appendArrayItem(IJEXObject::LocalReference(), ~std::uint64_t(0));
        const IJEXObject::LocalReference element = array.getArrayItemAt(index);
        if (auto* object = dynamic_cast<Object*>(element.get()))
            result = object->loadJsonValue(items.at(i)) && result;
    }
    return result;
}

Variant Object::fncInputOperator(std::vector<Variant>&& args) {
    Reference::Local<IJEXObject> source = std::move(args[0]).toReference(context(), TypeInfo());
    if (dynamic_cast<CsvDocumentObject*>(source.get()) != nullptr)
        loadCsv(std::move(source));
    else if (dynamic_cast<XmlDocumentObject*>(source.get()) != nullptr)
        loadXml(std::move(source));
    else if (dynamic_cast<JsonDocumentObject*>(source.get()) != nullptr)
        loadJson(std::move(source));
    else
        throw exceptions::SYS::StreamAccess_NonSupportedStreamInOperator();
    return Variant(Reference::Local<IJEXObject>(self()));
}

Variant Object::fncOutputOperator(std::vector<Variant>&& args) const {
    Reference::Local<IJEXObject> target = std::move(args[0]).toReference(const_cast<Object*>(this)->context(), TypeInfo());
    // The CSV document has no form to take an object tree.
    if (dynamic_cast<XmlDocumentObject*>(target.get()) != nullptr)
        saveXml(std::move(target));
    else if (dynamic_cast<JsonDocumentObject*>(target.get()) != nullptr)
        saveJson(std::move(target));
    else
        throw exceptions::SYS::StreamAccess_NonSupportedStreamOutOperator();
    return Variant(Reference::Local<IJEXObject>(self()));
}

bool Object::loadJson(Reference::Local<IJEXObject>&& document) {
    const QJsonDocument& json = static_cast<JsonDocumentObject*>(document.get())->document();
    QJsonValue value;
    if (json.isArray()) {
        value = json.array();
    } else if (json.isObject()) {
        const QJsonObject object = json.object();
        // A tree wrapped in one member named after its root.
        const QString ownName = name().str().q_str();
        value = object.size() == 1 && object.begin().key() == ownName ? object.begin().value() : QJsonValue(object);
    }
    return loadJsonValue(value);
}

// Written as text, so that objects with large forms write theirs without a Qt tree of it.
void Object::saveJson(Reference::Local<IJEXObject>&& document) const {
    JsonTextWriter writer;
    QJsonValue value;
    {
        const JsonTextWriter::Collecting collecting(writer);
        saveJsonValue(value);
    }
    auto* target = static_cast<JsonDocumentObject*>(document.get());
    if (!value.isArray() && !value.isObject()) {
        target->setDocument(QJsonDocument());
        return;
    }
    writer.write(value);
    target->setWrittenText(writer.takeText());
}

bool jsonOfPrimitive(const Primitive& value, QJsonValue& json) {
    switch (value.type()) {
    case Primitive::Type::Null:
    case Primitive::Type::Void:
        return false;
    case Primitive::Type::Boolean:
        json = QJsonValue(value.toBoolean());
        return true;
    case Primitive::Type::Integer:
        json = QJsonValue(static_cast<qint64>(value.toInteger()));
        return true;
    case Primitive::Type::Number:
    case Primitive::Type::Fixed:
        json = QJsonValue(value.toNumber());
        return true;
    default:
        json = QJsonValue(value.toQString());
        return true;
    }
}

symbol_t Object::saveJsonName(const Reference::Local<IJEXObject>& child) const { return child->name(); }

bool Object::loadJsonCreateChild(const symbol_t&, const QJsonValue&) { return false; }

Variant Object::jsonValueToVariant(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return Variant(Primitive::Boolean(value.toBool()));
    case QJsonValue::Double:
        return Variant(Primitive::Number(value.toDouble()));
    case QJsonValue::String:
        return Variant(Primitive::String(string_t(value.toString())));
    case QJsonValue::Null:
        return Variant(Primitive::Null());
    default:
        return Variant();
    }
}

void Object::saveJsonValue(QJsonValue& value) const {
    // A fresh instance shows which values are defaults and need not be written. A class whose
    // constructor needs arguments has none: all its values are written.
    const Reference::Local<IJEXObject> fresh = exchange::freshInstance(cls());
    QJsonObject members;
    auto* self = const_cast<Object*>(this);
    for (const auto& [propertyName, property] : cls().enumMemberProperties(self)) {
        const PropertySpec& spec = property.spec();
        if (!spec.isReadable() || flagged(spec.modifiers() & PropertyModifier::NoSave))
            continue;
        Variant current = property.get();
        QJsonValue json;
        if (current.isReference()) {
            auto* object = dynamic_cast<Object*>(current.object());
            if (object == nullptr) {
                json = QJsonValue(QJsonValue::Null);
            } else {
                if (!flagged(object->cls().features() & ClassFeature::EmbeddedValue))
                    continue;
                object->saveJsonValue(json);
                QJsonObject form = json.toObject();
                if (form.isEmpty())
                    continue;
                form.insert(typeKey(), object->cls().name().str(u"::").q_str());
                json = form;
            }
        } else if (!jsonOfPrimitive(current.getPrimitive(), json)) {
            continue;
        }
        if (fresh) {
            const Property::Accessor reference = fresh->property(spec.name(), -1);
            if (reference && exchange::bothEmptyOrStrictlyEqual(current, reference.get()))
                continue;
        }
        members.insert(spec.name().str().q_str(), json);
    }
    for (const Reference::Local<IJEXObject>& child : getChildren(kTreeChildren)) {
        auto* object = dynamic_cast<Object*>(child.get());
        if (object == nullptr)
            continue;
        QJsonValue form;
        object->saveJsonValue(form);
        addMember(members, saveJsonName(child).str().q_str(), std::move(form), child->isArrayElement());
    }
    value = members;
}

bool Object::loadJsonArray(Reference::Local<IJEXObject>&& array, const QJsonValue& value) {
    auto* holder = dynamic_cast<IJEXArrayHolder*>(array.get());
    if (holder == nullptr) {
        warnInvalidObject(array->name());
        return false;
    }
    return loadJsonItems(*holder, array->name(), value);
}

bool Object::loadJsonValue(const QJsonValue& value) {
    if (isArrayHolder()) {
        auto* holder = dynamic_cast<IJEXArrayHolder*>(this);
        return holder != nullptr ? loadJsonItems(*holder, name(), value) : false;
    }
    if (!value.isObject()) {
        warnInvalidObject(name());
        return false;
    }
    const QJsonObject members = value.toObject();
    bool result = true;
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QString key = it.key();
        if (key.startsWith(QLatin1Char('@')))
            continue;
        const symbol_t memberName{string_t(key)};
        if (Reference::Local<IJEXObject> child = getChild(memberName)) {
            if (child->isArrayHolder())
                result = loadJsonArray(std::move(child), it.value()) && result;
            else if (auto* object = dynamic_cast<Object*>(child.get()))
                result = object->loadJsonValue(it.value()) && result;
            else
                warn(QStringLiteral("Object<<Json ") + name().str().q_str() + QLatin1Char('.') + key +
                     QStringLiteral(" is not Object"));
            continue;
        }
        const Property::Accessor property = this->property(memberName, -1);
        if (!property) {
            warn(QStringLiteral("Object<<Json child/property not found: ") + key);
            result = false;
            continue;
        }
        if (loadJsonCreateChild(memberName, it.value()) || !property.spec().isWritable())
            continue;
        Variant newValue;
        if (it.value().isArray()) {
            warnInvalidProperty(key);
            result = false;
            continue;
        }
        if (it.value().isObject()) {
            const QJsonValue type = it.value().toObject().value(typeKey());
            const QString typeName = type.toString();
            Reference::Local<IJEXObject> made =
                exchange::makePropertyObject(context(), cls(), property, type.isString() ? &typeName : nullptr);
            if (!made) {
                warnInvalidProperty(key);
                result = false;
                continue;
            }
            if (auto* object = dynamic_cast<Object*>(made.get()))
                result = object->loadJsonValue(it.value()) && result;
            newValue = Variant(std::move(made));
        } else {
            newValue = jsonValueToVariant(it.value());
        }
        bool valid = false;
        Variant fitted = property.estimate(std::move(newValue), &valid);
        if (!valid) {
            warnInvalidProperty(key);
            result = false;
            continue;
        }
        property.set(std::move(fitted), false);
    }
    return result;
}

} // namespace jex::objects::core
