// XmlDocument's getObject and setObject: an element is a Map entry under its tag name, an
// attribute an entry under "@" and its name, an element's text an entry under the empty key,
// siblings of one name an Array; an element with neither child elements nor attributes is the
// string of its text.

#include <jex_core/objects/xml_document_object.h>

#include "xml_class_support.h"

#include <jex_core/xml_bounded_reader.h>

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QMap>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex::objects::core {

using namespace xml;

namespace {

using Entries = std::vector<std::pair<QString, Variant>>;

// The entries of a Map (key, value) or of an Array (index, element), in their order.
Entries entriesOf(const Reference::Local<IJEXObject>& container) {
    Entries entries;
    IJEXObject::forEach(container, [&entries](Variant&& key, Variant&& value) {
        entries.emplace_back(key.toQString(), std::move(value));
    });
    return entries;
}

// One step of writing: a value under a parent by a name, or, once the content of an element
// or the elements of a container are written, attaching that element or closing that container.
struct WriteStep {
    enum Kind { Write, Attach, Close } kind;
    QDomNode parent;
    QString name;
    Variant value;
    QDomElement element;
};

// A value whose Maps nest deeper than a tree of Qt's DOM may be is refused as the walk of a
// recursion too deep: the DOM frees a tree by a native descent per element.
[[noreturn]] void refuseDepth() {
    Log::w(LogType::ClsLib, [](QTextStream& s) {
        s << "XmlDocument.setObject: Maps nested deeper than " << kMaxBuiltXmlDepth
          << " levels make elements deeper than a document may hold";
    });
    throw exceptions::SYS::Script_StackOverFlow();
}

// Writes the values of the steps into the document. A Map or Array that holds itself, at any
// depth, would be written without end: it raises MethodAccess_InvalidArgs instead.
// `elementDepth` counts the elements that hold the first steps' parent.
void writeSteps(QDomDocument& document, std::vector<WriteStep>&& pending, int elementDepth) {
    std::unordered_set<const IJEXObject*> open;
    const auto pushEntries = [&pending](const QDomNode& parent, const QString* name, Entries&& entries) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            pending.push_back({WriteStep::Write, parent, name ? *name : it->first, std::move(it->second), {}});
    };
    while (!pending.empty()) {
        WriteStep step = std::move(pending.back());
        pending.pop_back();
        if (step.kind == WriteStep::Attach) {
            step.parent.appendChild(step.element);
            continue;
        }
        if (step.kind == WriteStep::Close) {
            open.erase(step.value.object());
            if (dynamic_cast<MapObject*>(step.value.object()))
                --elementDepth;
            continue;
        }
        if (step.value.isReference()) {
            IJEXObject* object = step.value.object();
            const bool isMap = dynamic_cast<MapObject*>(object) != nullptr;
            if (!isMap && dynamic_cast<ArrayObject*>(object) == nullptr)
                continue;
            if (!open.insert(object).second)
                throw exceptions::SYS::MethodAccess_InvalidArgs();
            if (isMap && ++elementDepth > kMaxBuiltXmlDepth)
                refuseDepth();
            const Reference::Local<IJEXObject> container = step.value.getReference();
            pending.push_back({WriteStep::Close, {}, {}, std::move(step.value), {}});
            if (isMap) {
                // The element joins its parent once its content is written.
                const QDomElement element = document.createElement(step.name);
                if (element.isNull())
                    continue;
                pending.push_back({WriteStep::Attach, step.parent, {}, {}, element});
                pushEntries(element, nullptr, entriesOf(container));
            } else {
                pushEntries(step.parent, &step.name, entriesOf(container));
            }
            continue;
        }
        const QString text = step.value.toQString();
        if (step.name.isEmpty()) {
            step.parent.appendChild(document.createTextNode(text));
        } else if (step.name.startsWith(QLatin1Char('@'))) {
            if (step.parent.isElement())
                step.parent.toElement().setAttribute(step.name.mid(1), text);
        } else {
            if (elementDepth >= kMaxBuiltXmlDepth)
                refuseDepth();
            QDomElement element = document.createElement(step.name);
            element.appendChild(document.createTextNode(text));
            step.parent.appendChild(element);
        }
    }
}

} // namespace

QDomDocument XmlDocumentObject::arrayOrMapToXmlDocument(const Reference::Local<IJEXObject>& value) const {
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    std::vector<WriteStep> pending;
    const QDomElement root = document.createElement(QStringLiteral("root"));
    bool underRoot = true;
    if (dynamic_cast<MapObject*>(value.get())) {
        Entries entries = entriesOf(value);
        const bool single = entries.size() == 1 && !dynamic_cast<ArrayObject*>(entries.front().second.object());
        // One entry (but an Array) is the top element itself; anything else goes under "root".
        const QDomNode parent = single ? QDomNode(document) : QDomNode(root);
        underRoot = !single;
        if (!single)
            pending.push_back({WriteStep::Attach, document, {}, {}, root});
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            pending.push_back({WriteStep::Write, parent, it->first, std::move(it->second), {}});
    } else if (dynamic_cast<ArrayObject*>(value.get())) {
        pending.push_back({WriteStep::Attach, document, {}, {}, root});
        pending.push_back({WriteStep::Write, root, QStringLiteral("array"), Variant(value), {}});
    }
    writeSteps(document, std::move(pending), underRoot ? 1 : 0);
    return document;
}

Variant XmlDocumentObject::fncSetObject(std::vector<Variant>&& args) {
    IJEXObject* object = args[0].isReference() ? args[0].object() : nullptr;
    if (!dynamic_cast<MapObject*>(object) && !dynamic_cast<ArrayObject*>(object))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    node() = arrayOrMapToXmlDocument(args[0].getReference());
    return Variant();
}

namespace {

// The state of reading one element: its Map, the count of child elements met per tag, the
// text of its text children, and the next child to read.
struct Reading {
    QDomNode node;
    QDomNode next;
    Reference::Local<IJEXObject> map;
    QMap<QString, std::int64_t> counts;
    QString text;
};

Reference::Local<IJEXObject> makeContainer(ActorContext& context, const ClassSpec& spec) {
    return context.classManager().get(spec).instantiation({}, symbol_t(), symbol_t(), false);
}

MapObject& readingMapOf(const Reading& reading) { return *static_cast<MapObject*>(reading.map.get()); }

// Stores a child element's value in its parent's Map: the first under its tag, the second
// makes an Array of both, later ones join that Array.
void store(ActorContext& context, Reading& parent, const QString& tag, Variant&& value) {
    const string_t key(tag);
    std::int64_t& count = parent.counts[tag];
    if (count == 0) {
        readingMapOf(parent).setMapElement(key, std::move(value));
    } else if (count == 1) {
        const Reference::Local<IJEXObject> array = makeContainer(context, ArrayObject::spec());
        auto& elements = *static_cast<ArrayObject*>(array.get());
        elements.setArrayElement(0, readingMapOf(parent).getMapElement(key));
        elements.setArrayElement(1, std::move(value));
        readingMapOf(parent).setMapElement(key, Variant(array));
    } else {
        const Variant held = readingMapOf(parent).getMapElement(key);
        auto* elements = dynamic_cast<ArrayObject*>(held.object());
        JEX_ASSERT_X(elements, "the value of a repeated tag is its Array");
        elements->setArrayElement(count, std::move(value));
    }
    ++count;
}

// The value of a read element: its Map, or the string of its text when the Map is empty.
Variant finish(Reading& reading) {
    const QDomNamedNodeMap attributes = reading.node.attributes();
    if (reading.node.isElement())
        for (int i = 0; i < attributes.length(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            readingMapOf(reading).setMapElement(string_t(QLatin1Char('@') + attribute.name()),
                                         Variant(Primitive::String(string_t(attribute.value()))));
        }
    const bool empty = reading.counts.isEmpty() && !(reading.node.isElement() && attributes.length() > 0);
    if (empty)
        return Variant(Primitive::String(string_t(reading.text)));
    if (!reading.text.isEmpty())
        readingMapOf(reading).setMapElement(string_t(), Variant(Primitive::String(string_t(reading.text))));
    return Variant(std::move(reading.map));
}

} // namespace

Variant XmlDocumentObject::xmlToVariant(const QDomNode& top) const {
    ActorContext& actor = const_cast<XmlDocumentObject*>(this)->context();
    std::vector<Reading> open;
    open.push_back({top, top.firstChild(), makeContainer(actor, MapObject::spec()), {}, {}});
    while (true) {
        Reading& reading = open.back();
        if (!reading.next.isNull()) {
            const QDomNode child = reading.next;
            reading.next = child.nextSibling();
            if (child.isElement())
                open.push_back({child, child.firstChild(), makeContainer(actor, MapObject::spec()), {}, {}});
            else if (child.isCDATASection())  // which Qt answers false to isText
                reading.text += child.toCDATASection().data();
            else if (child.isText())
                reading.text += child.toCharacterData().data();
            continue;
        }
        Variant value = finish(reading);
        const QString tag = reading.node.toElement().tagName();
        open.pop_back();
        if (open.empty())
            return value;
        store(actor, open.back(), tag, std::move(value));
    }
}

Variant XmlDocumentObject::fncGetObject(std::vector<Variant>&&) const {
    if (!node().isDocument()) {
        Log::w(LogType::ClsLib, u"XmlDocument.getObject: data is not XmlDocument");
        return Variant();
    }
    return xmlToVariant(node());
}

} // namespace jex::objects::core
