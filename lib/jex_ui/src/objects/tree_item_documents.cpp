// Items in bulk: the item document (an element per item, its attributes the item's
// properties, nested elements its children), the JSON and object-tree XML forms turned into
// it, and the names under which a tree is saved.

#include <jex_ui/objects/tree_item_object.h>

#include <jex_ui/objects/tree_view_object.h>

#include "base/ui_declaration.h"

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <functional>
#include <optional>

namespace jex::objects::ui {

namespace {

// Beyond these, a document is refused as a whole: nesting deeper than 20 levels below the
// node read, or more items than one call may make.
constexpr std::int64_t kMaxItemDocumentDepth = 20;
constexpr std::int64_t kMaxItemDocumentItems = 200'000;

// Whether more elements than the limit lie below the node; the walk stops at the first one
// past it, before any item is made.
bool itemDocumentTooLarge(const QDomNode& top) {
    std::int64_t count = 0;
    QDomNode at = top.firstChild();
    while (!at.isNull()) {
        if (at.isElement() && ++count > kMaxItemDocumentItems)
            return true;
        if (at.hasChildNodes()) {
            at = at.firstChild();
            continue;
        }
        while (!at.isNull() && at != top && at.nextSibling().isNull())
            at = at.parentNode();
        if (at.isNull() || at == top)
            break;
        at = at.nextSibling();
    }
    return false;
}

// Whether `name` in lower case is `known` (lower-case ASCII), compared in place rather than
// through a lower-case copy of every name: of the characters outside ASCII only the Kelvin
// sign becomes an ASCII letter in lower case.
bool lowerCaseIs(const QString& name, QLatin1String known) {
    if (name.size() != known.size())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const char16_t lower = u'A' <= c && c <= u'Z' ? char16_t(c - u'A' + u'a') : c == 0x212a ? u'k' : c;
        if (lower != char16_t(known.at(i).unicode()))
            return false;
    }
    return true;
}

// The attributes an item element gives, named in any letter case; of two spellings of one
// name, the later one counts.
struct ItemAttributes {
    std::optional<QString> title, value, openIcon, closeIcon, toolTip, checked;

    explicit ItemAttributes(const QDomElement& element) {
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString name = attribute.name();
            const auto is = [&name](QLatin1String known) { return lowerCaseIs(name, known); };
            std::optional<QString>* slot = is(QLatin1String("title"))       ? &title
                                           : is(QLatin1String("value"))     ? &value
                                           : is(QLatin1String("openicon"))  ? &openIcon
                                           : is(QLatin1String("closeicon")) ? &closeIcon
                                           : is(QLatin1String("tooltip"))   ? &toolTip
                                           : is(QLatin1String("checked"))   ? &checked
                                                                            : nullptr;
            if (slot)
                *slot = attribute.value();
        }
    }
};

} // namespace

void TreeItemObject::createItemsFromXmlNode_v8(const QDomNode& node, QTreeWidgetItem* parent, std::int64_t depth,
                                               const TreeViewObject* view, QList<QTreeWidgetItem*>* top) {
    if (depth > kMaxItemDocumentDepth)
        throw exceptions::Core::General_InvalidValue();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        const ItemAttributes attributes(element);
        if (!attributes.title)
            throw exceptions::Core::General_InvalidValue();
        QTreeItem* item = createItemQt(parent, *attributes.title);
        if (top)
            top->append(item);
        Values& values = item->values;
        if (attributes.value)
            values.value = Primitive::String(string_t(*attributes.value));
        // One icon attribute alone gives both icons.
        if (attributes.openIcon || attributes.closeIcon) {
            values.openIcon = string_t(attributes.openIcon.value_or(attributes.closeIcon.value_or(QString()))).toInteger();
            values.closeIcon = string_t(attributes.closeIcon.value_or(attributes.openIcon.value_or(QString()))).toInteger();
        }
        // "selected" and "expanded" name states of an item in a view; the items are made
        // outside any, where neither holds.
        if (attributes.toolTip)
            item->setToolTip(0, *attributes.toolTip);
        if (attributes.checked)
            values.checked = isStringTrue(*attributes.checked);
        if (view) {
            applyIcon(*view, item, values);
            applyCheckBox(*view, item, values);
            applyEditable(*view, item);
        }
        if (element.hasChildNodes())
            createItemsFromXmlNode_v8(element, item, depth + 1, view, nullptr);
    }
}

// The top-level items stay out of the Qt tree until the caller puts them in: a document that
// fails half-way leaves no Qt item in the view.
QList<QTreeWidgetItem*> TreeItemObject::createItemsFromDocument(const QDomDocument& document,
                                                                const TreeViewObject* view) {
    const QDomElement top = document.documentElement();
    if (top.isNull())
        return {};
    if (itemDocumentTooLarge(top))
        throw exceptions::Core::General_InvalidValue();
    QList<QTreeWidgetItem*> items;
    try {
        createItemsFromXmlNode_v8(top, nullptr, 0, view, &items);
    } catch (...) {
        qDeleteAll(items);
        throw;
    }
    return items;
}

// --- the other forms turned into item documents ---

void TreeItemObject::appendDomElement(QDomDocument& document, QDomElement& target, const QDomElement& source) {
    for (QDomElement child = source.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("property")) {
            target.setAttribute(child.attribute(QStringLiteral("name")), child.text());
        } else if (child.tagName() == QLatin1String("object")) {
            const QString name = child.attribute(QStringLiteral("name"));
            QDomElement element = document.createElement(name.isEmpty() ? QStringLiteral("TreeItem") : name);
            appendDomElement(document, element, child);
            target.appendChild(element);
        }
    }
}

// Stops at an array element that is no object; what came before it stays.
bool TreeItemObject::appendQJsonObject(QDomDocument& document, QDomElement& target, const QJsonObject& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isObject()) {
            QDomElement element = document.createElement(it.key());
            const bool complete = appendQJsonObject(document, element, value.toObject());
            target.appendChild(element);
            if (!complete)
                return false;
        } else if (value.isArray()) {
            for (const QJsonValue entry : value.toArray()) {
                if (!entry.isObject())
                    return false;
                QDomElement element = document.createElement(it.key());
                const bool complete = appendQJsonObject(document, element, entry.toObject());
                target.appendChild(element);
                if (!complete)
                    return false;
            }
        } else if (value.isBool()) {
            target.setAttribute(it.key(), value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        } else if (value.isDouble()) {
            target.setAttribute(it.key(), value.toDouble());
        } else {
            target.setAttribute(it.key(), value.toString());
        }
    }
    return true;
}

// The converter fills the element "rootItem" of a new document, whose children are read.
void TreeItemObject::appendItemsConverted(const std::function<void(QDomDocument&, QDomElement&)>& convert) {
    QDomDocument document;
    QDomElement top = document.createElement(QStringLiteral("rootItem"));
    document.appendChild(top);
    convert(document, top);
    Log::d(LogType::ClsLib, [&](QTextStream& s) { s << "doc=" << document.toString(1); });
    const Reference::Local<TreeViewObject> view = getTree();
    const QList<QTreeWidgetItem*> items = createItemsFromDocument(document, view.get());
    if (hasLiveItem())
        mItem->addChildren(items);
    else
        qDeleteAll(items);
}

bool TreeItemObject::createItemsFromDomElement(const QDomElement& element) {
    if (!element.isNull())
        appendItemsConverted([&element](QDomDocument& d, QDomElement& top) { appendDomElement(d, top, element); });
    return true;
}

bool TreeItemObject::createItemsFromJsonValue(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    if (!object.isEmpty())
        appendItemsConverted([&object](QDomDocument& d, QDomElement& top) { appendQJsonObject(d, top, object); });
    return true;
}

// A document argument of append or insert: an XML document, or a JSON document read through
// its XML form; false for anything else.
bool TreeItemObject::documentOfArgument(const LocalReference& object, QDomDocument& document) {
    if (const auto* xml = dynamic_cast<const core::XmlNodeObject*>(object.get()); xml && xml->node().isDocument()) {
        document = xml->node().toDocument();
        return true;
    }
    if (const auto* json = dynamic_cast<const core::JsonDocumentObject*>(object.get())) {
        document = json->outputXml();
        return true;
    }
    return false;
}

symbol_t TreeItemObject::saveJsonName(const Reference::Local<IJEXObject>& child) const {
    if (dynamic_cast<const TreeItemObject*>(child.get()))
        return sym(u"TreeItem");
    return core::Object::saveJsonName(child);
}

// --- the tree view's whole tree ---

symbol_t TreeViewObject::saveJsonName(const Reference::Local<IJEXObject>& child) const {
    if (dynamic_cast<const TreeItemObject*>(child.get()))
        return sym(u"rootItem");
    return FocusObject::saveJsonName(child);
}

bool TreeViewObject::loadXmlCreateChild(const QDomElement& element) {
    if (!element.attribute(QStringLiteral("name")).isEmpty())
        return false;
    const Reference::Local<TreeItemObject> root = rootItem();
    root->unlinkAllDescendant();
    return root->createItemsFromDomElement(element);
}

bool TreeViewObject::loadJsonCreateChild(const symbol_t& name, const QJsonValue& value) {
    if (name != sym(u"rootItem"))
        return false;
    const Reference::Local<TreeItemObject> root = rootItem();
    root->unlinkAllDescendant();
    return root->createItemsFromJsonValue(value);
}

} // namespace jex::objects::ui
