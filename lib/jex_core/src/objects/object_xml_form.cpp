// The XML form of object trees: an "object" element per object, with its name, holding a
// "property" element per written property and then the "object" elements of its children.

#include <jex_core/objects/object.h>

#include <jex_core/objects/xml_document_object.h>

#include "object_exchange_support.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/xml_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>

#include <QDomDocument>
#include <QDomElement>
#include <QHash>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

const QString kObject = QStringLiteral("object");
const QString kProperty = QStringLiteral("property");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");

} // namespace

bool Object::isStringTrue(const QString& text) {
    return !text.isEmpty() && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && text != QLatin1String("0");
}

void Object::saveXml(Reference::Local<IJEXObject>&& document) const {
    QDomDocument xml;
    xml.appendChild(xml.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    saveXmlObject(xml, xml, true);
    dynamic_cast<IJEXXmlDocumentObject&>(*document).setDocument(std::move(xml));
}

void Object::saveXmlObject(QDomDocument& document, QDomNode& parent, bool asObject) const {
    const Reference::Local<IJEXObject> fresh = exchange::freshInstance(cls());
    QDomElement element;
    if (asObject) {
        element = document.createElement(kObject);
        if (!name().empty())
            element.setAttribute(kName, name().str().q_str());
    }
    QDomNode target = asObject ? QDomNode(element) : parent;
    auto* self = const_cast<Object*>(this);
    for (const auto& [propertyName, property] : cls().enumMemberProperties(self)) {
        const PropertySpec& spec = property.spec();
        if (!spec.isReadable() || flagged(spec.modifiers() & PropertyModifier::NoSave))
            continue;
        const Variant current = property.get();
        QDomElement written = document.createElement(kProperty);
        written.setAttribute(kName, spec.name().str().q_str());
        if (current.isReference()) {
            if (auto* object = dynamic_cast<Object*>(current.object())) {
                if (!flagged(object->cls().features() & ClassFeature::EmbeddedValue))
                    continue;
                written.setAttribute(kType, object->cls().name().str(u"::").q_str());
                object->saveXmlObject(document, written, false);
                if (!written.hasChildNodes())
                    continue;
            }
        } else {
            if (current.isNull())
                continue;
            written.appendChild(document.createTextNode(current.getPrimitive().toQString()));
        }
        if (fresh) {
            const Property::Accessor reference = fresh->property(spec.name(), -1);
            if (reference && exchange::bothEmptyOrStrictlyEqual(current, reference.get()))
                continue;
        }
        target.appendChild(written);
    }
    if (!asObject)
        return;
    for (const Reference::Local<IJEXObject>& child : getChildren(kTreeChildren)) {
        if (auto* object = dynamic_cast<Object*>(child.get()))
            object->saveXmlObject(document, element, true);
    }
    parent.appendChild(element);
}

bool Object::loadXml(Reference::Local<IJEXObject>&& document) {
    const QDomNode& node = static_cast<XmlDocumentObject*>(document.get())->node();
    return loadXmlValue(node.toDocument().documentElement());
}

bool Object::loadXmlCreateChild(const QDomElement&) { return false; }

bool Object::loadXmlValue(const QDomElement& element) {
    if (element.isNull())
        return false;
    bool result = true;
    for (QDomElement given = element.firstChildElement(kProperty); !given.isNull();
         given = given.nextSiblingElement(kProperty)) {
        const QString key = given.attribute(kName);
        const Property::Accessor property = this->property(symbol_t(string_t(key)), -1);
        if (!property) {
            warn(QStringLiteral("Object<<Xml property not found: ") + key);
            continue;
        }
        if (!property.spec().isWritable())
            continue;
        Variant newValue;
        if (given.firstChildElement(kProperty).isNull()) {
            const QString text = given.text();
            newValue = property.spec().type() == TypeInfo::Boolean(false) ? Variant(Primitive::Boolean(isStringTrue(text)))
                                                                         : Variant(Primitive::String(string_t(text)));
        } else {
            const QString type = given.attribute(kType);
            Reference::Local<IJEXObject> made =
                exchange::makePropertyObject(context(), cls(), property, type.isEmpty() ? nullptr : &type);
            if (!made) {
                warn(QStringLiteral("Object<<Xml invalid value: property=") + key);
                continue;
            }
            if (auto* object = dynamic_cast<Object*>(made.get()))
                result = object->loadXmlValue(given) && result;
            newValue = Variant(std::move(made));
        }
        bool valid = false;
        Variant fitted = property.estimate(std::move(newValue), &valid);
        if (!valid) {
            warn(QStringLiteral("Object<<Xml invalid value: property=") + key);
            continue;
        }
        property.set(std::move(fitted), false);
    }
    // Array elements are matched by their position among this element's "object" children.
    QHash<QString, std::uint64_t> positions;
    for (QDomElement given = element.firstChildElement(kObject); !given.isNull();
         given = given.nextSiblingElement(kObject)) {
        if (loadXmlCreateChild(given))
            continue;
        const QString key = given.attribute(kName);
        const Reference::Local<IJEXObject> child = getChild(symbol_t(string_t(key)));
        if (!child)
            continue;
        if (auto* holder = child->isArrayHolder() ? dynamic_cast<IJEXArrayHolder*>(child.get()) : nullptr) {
            const std::uint64_t position = positions[key]++;
            if (position >= holder->getArraySize())
                holder->appendArrayItem(IJEXObject::LocalReference(), ~std::uint64_t(0));
            const IJEXObject::LocalReference item = holder->getArrayItemAt(position);
            if (auto* object = dynamic_cast<Object*>(item.get()))
                result = object->loadXmlValue(given) && result;
        } else if (auto* object = dynamic_cast<Object*>(child.get())) {
            result = object->loadXmlValue(given) && result;
        } else {
            warn(QStringLiteral("Object<<Xml child not found: ") + key);
        }
    }
    return result;
}

} // namespace jex::objects::core
