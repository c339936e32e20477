// The mapping between the JSON document and XML DOM documents: elements become members named by
// their tags (repeated names gather into arrays), attributes members named "@" and the name, text
// the member with the empty name; and back, with "root" around what is no single element.

#include <jex_core/objects/json_document_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex/types/assert.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QVariant>

namespace jex::objects::core {

namespace {

const QString& rootName() {
    static const QString name = QStringLiteral("root");
    return name;
}

QString valueText(const QJsonValue& value) { return value.toVariant().toString(); }

} // namespace

void JsonDocumentObject::inputXml(const QDomDocument& document) {
    const QJsonValue value = xmlToJsonValue(document);
    if (value.isArray())
        setDocument(QJsonDocument(value.toArray()));
    else if (value.isObject())
        setDocument(QJsonDocument(value.toObject()));
    else
        throw exceptions::Core::JSON::Syntax_ParsingError(1, 1);
}

QDomDocument JsonDocumentObject::outputXml() const {
    QDomDocument xml;
    xml.appendChild(xml.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    const QJsonDocument& json = document();
    if (json.isObject()) {
        const QJsonObject object = json.object();
        if (object.size() == 1 && !object.begin().value().isArray()) {
            jsonObjectToXml(xml, xml, object);
        } else {
            QDomElement root = xml.createElement(rootName());
            jsonObjectToXml(xml, root, object);
            xml.appendChild(root);
        }
    } else if (json.isArray()) {
        QDomElement root = xml.createElement(rootName());
        for (const QJsonValue& item : json.array())
            jsonValueToXml(xml, root, QStringLiteral("array"), item);
        xml.appendChild(root);
    }
    return xml;
}

QJsonValue JsonDocumentObject::xmlToJsonValue(const QDomNode& node) const {
    enum class Seen { Once, Many };
    QJsonObject members;
    QHash<QString, Seen> seen;
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            const QString name = child.toElement().tagName();
            QJsonValue value = xmlToJsonValue(child);
            const auto found = seen.find(name);
            if (found == seen.end()) {
                members.insert(name, value);
                seen.insert(name, Seen::Once);
            } else if (*found == Seen::Once) {
                members.insert(name, QJsonArray{members.value(name), value});
                *found = Seen::Many;
            } else {
                auto member = members.find(name);
                JEX_ASSERT_X(member != members.end() && member->isArray(), "# a name seen twice holds an array");
                QJsonArray gathered = member->toArray();
                gathered.append(value);
                *member = gathered;
            }
        } else if (child.nodeType() == QDomNode::TextNode || child.nodeType() == QDomNode::CDATASectionNode) {
            text += child.nodeValue();
        }
    }
    if (node.isElement()) {
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            members.insert(QLatin1Char('@') + attribute.name(), attribute.value());
        }
    }
    if (members.isEmpty())
        return text;
    if (!text.isEmpty())
        members.insert(QString(), text);
    return members;
}

void JsonDocumentObject::jsonValueToXml(QDomDocument& document, QDomNode& parent, const QString& name,
                                        const QJsonValue& value) const {
    if (value.isArray()) {
        jsonArrayToXml(document, parent, name, value.toArray());
        return;
    }
    // An element without a name is no XML, and the document node holds no text: such members
    // are not written.
    if (value.isObject()) {
        if (name.isEmpty())
            return;
        QDomElement element = document.createElement(name);
        jsonObjectToXml(document, element, value.toObject());
        parent.appendChild(element);
    } else if (name.isEmpty()) {
        if (!parent.isDocument())
            parent.appendChild(document.createTextNode(valueText(value)));
    } else if (name.startsWith(QLatin1Char('@'))) {
        if (parent.isElement())
            parent.toElement().setAttribute(name.mid(1), valueText(value));
    } else {
        QDomElement element = document.createElement(name);
        element.appendChild(document.createTextNode(valueText(value)));
        parent.appendChild(element);
    }
}

void JsonDocumentObject::jsonObjectToXml(QDomDocument& document, QDomNode& parent, const QJsonObject& object) const {
    for (auto it = object.begin(); it != object.end(); ++it)
        jsonValueToXml(document, parent, it.key(), it.value());
}

void JsonDocumentObject::jsonArrayToXml(QDomDocument& document, QDomNode& parent, const QString& name,
                                        const QJsonArray& array) const {
    for (const QJsonValue& item : array)
        jsonValueToXml(document, parent, name, item);
}

} // namespace jex::objects::core
