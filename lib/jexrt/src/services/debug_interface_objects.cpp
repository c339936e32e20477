// The object inspector of the debug interface: the object tree under the root, the global and
// namespace instances, an object's properties, children and elements, objects found by path
// names with subscripts, and property values typed in the IDE.

#include <jexrt/runtime/debug_interface.h>

#include "debug_display_read.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/lazy_children_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_feature.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>
#include <jex/types/primitive.h>

#include <QRegularExpression>

namespace jex {

namespace {

using Mode = IJEXObject::EnumChildrenMode;
// Every child, array holders and their elements included.
constexpr Mode kAllChildren = Mode::WithArrayElements;
// The same without the array holders themselves.
constexpr Mode kChildrenAndElements = Mode::SkipArrayHolders | Mode::WithArrayElements;

QString handleText(const IJEXObject& object) {
    return QString::number(object.handleId().id());
}

// The framework's own objects that every tree holds: not shown in object lists.
bool isFrameworkObject(const IJEXObject& object) {
    static const qname_t kClass = qname_t::fromString(string_t(u"__builtin::__Class"));
    static const qname_t kObject = qname_t::fromString(string_t(u"__builtin::__Object"));
    const qname_t& name = object.cls().name();
    return name == kClass || name == kObject;
}

bool hasContent(const Class& cls) {
    return !DebugInterface::showContentMember(cls).empty();
}

// The typed text, or false for "0" and "false" when the value it replaces is a boolean.
Variant typedValue(const string_t& text, bool boolean) {
    const QString typed = text.q_str();
    if (boolean && (typed == QLatin1String("0") || typed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0))
        return Variant(Primitive::Boolean(false));
    return Variant(Primitive::String(text));
}

} // namespace

Reference::Local<IJEXObject> DebugInterface::resolveHandle(const QString& text) const {
    return reflect::Key::resolve(Handle::Id(text.toULongLong(nullptr, 10), context().referenceManager().id()));
}

QJsonObject DebugInterface::objectRow(IJEXObject& object, bool withContent) const {
    const ReferenceManager& references = context().referenceManager();
    const std::any& resource = references.getHandleData(object.handleId(), symbol_t(string_t(u"resourceId")));
    const std::any& location = references.getHandleData(object.handleId(), symbol_t(string_t(u"location")));
    const auto* resourceId = std::any_cast<string_t>(&resource);
    const auto* position = std::any_cast<compiler::common::LinePosition>(&location);
    // A script class shows the library class it derives from.
    const Class* builtin = &object.cls();
    if (flagged(builtin->features() & ClassFeature::ScriptDefined)) {
        const Class* walk = builtin;
        while (walk->hasSuper()) {
            walk = &walk->super();
            if (!flagged(walk->features() & ClassFeature::ScriptDefined)) {
                builtin = walk;
                break;
            }
        }
    }
    QJsonObject row{{QStringLiteral("name"), object.makeDetailName(false).q_str()},
                    {QStringLiteral("type"), object.cls().name().str().q_str()},
                    {QStringLiteral("value"), object.toHRString().q_str()},
                    {QStringLiteral("hasChildren"), object.getChildrenCount(kAllChildren) != 0 ||
                                                        IJEXLazyChildren::hasChildrenWithoutObjectsIn(object)},
                    {QStringLiteral("resourceId"), resourceId ? resourceId->q_str() : QString()},
                    {QStringLiteral("line"), position ? qint64(position->line()) : 0},
                    {QStringLiteral("column"), position ? qint64(position->col()) : 0},
                    {QStringLiteral("builtinType"), builtin->name().str().q_str()}};
    if (withContent && hasContent(*builtin))
        row.insert(QStringLiteral("showContent"), true);
    return row;
}

QJsonObject DebugInterface::getChildObjects(const Reference::Local<IJEXObject>& object) const {
    QJsonObject list;
    if (!object)
        return list;
    IJEXLazyChildren::makeChildObjectsOf(*object);
    for (const Reference::Local<IJEXObject>& child : object->getChildren(kAllChildren)) {
        if (child && !isFrameworkObject(*child))
            list.insert(handleText(*child), objectRow(*child, true));
    }
    return list;
}

QJsonObject DebugInterface::getGlobalObjects() const {
    QJsonObject list;
    for (const auto& entry : context().objectManager().getAllGlobalInstances()) {
        const Reference::Local<IJEXObject> object = entry.second.toLocal();
        JEX_ASSERT_X(object, "a global instance outlived its object");
        if (!isFrameworkObject(*object))
            list.insert(handleText(*object), objectRow(*object, false));
    }
    return list;
}

QJsonObject DebugInterface::getNamespaceObjects() const {
    QJsonObject namespaces;
    for (const auto& entry : context().objectManager().getAllNamespaceInstances()) {
        const Reference::Local<IJEXObject> object = entry.second.toLocal();
        JEX_ASSERT_X(object, "a namespace instance outlived its object");
        const QJsonObject children = getChildObjects(object);
        if (!children.isEmpty())
            namespaces.insert(entry.first.str().q_str(), children);
    }
    return namespaces;
}

QJsonArray DebugInterface::objectToArray(Reference::Local<IJEXObject> object) {
    QJsonArray path;
    while (object) {
        path.prepend(handleText(*object));
        object = object->getParent();
    }
    return path;
}

QJsonObject DebugInterface::getObjects() const {
    const Reference::Local<IJEXObject> target = context().engine().getTargetObject();
    if (!target || target->handleId().id() == context().rootObjectId().id()) {
        // An actor that has not set up its root yet has no tree.
        return context().rootObjectId().empty() ? QJsonObject() : getChildObjects(context().rootObject());
    }
    QJsonArray ancestors = objectToArray(target);
    ancestors.removeLast();
    QString previousKey;
    QJsonObject previous;
    // From the target's parent up: each ancestor's list carries the one below it.
    while (!ancestors.isEmpty()) {
        const QString key = ancestors.takeAt(ancestors.size() - 1).toString();
        QJsonObject list = getChildObjects(resolveHandle(key));
        if (!previousKey.isEmpty()) {
            QJsonObject row = list.value(previousKey).toObject();
            row.insert(QStringLiteral("children"), previous);
            list.insert(previousKey, row);
        }
        previousKey = key;
        previous = std::move(list);
    }
    return previous;
}

DebugInterface::Subscript DebugInterface::parseSubscript(const QString& text) {
    static const QRegularExpression kSubscript(QStringLiteral("^([^\\[]+)\\[([^\\]]*)\\]$"));
    static const QRegularExpression kQuoted(QStringLiteral("\"((?:\\\\.|[^\"\\\\])*)\"|'((?:\\\\.|[^'\\\\])*)'"));
    const QRegularExpressionMatch match = kSubscript.match(text);
    if (!match.hasMatch())
        return {false, symbol_t(string_t(text)), Variant()};
    const QString bracket = match.captured(2);
    Variant index;
    if (!bracket.isEmpty()) {
        const QRegularExpressionMatch quoted = kQuoted.match(bracket);
        if (quoted.hasMatch())
            index = Variant(Primitive::String(string_t(quoted.captured(quoted.lastCapturedIndex()))));
        else
            index = Variant(Primitive::Integer(bracket.toInt(nullptr, 10)));
    }
    return {true, symbol_t(string_t(match.captured(1))), std::move(index)};
}

Reference::Local<IJEXObject> DebugInterface::findDescendantObjectByPathName(const Reference::Local<IJEXObject>& start,
                                                                           const QStringList& names) {
    Reference::Local<IJEXObject> current = start;
    for (const QString& name : names) {
        if (!current)
            return current;
        Subscript step = parseSubscript(name);
        current = current->getChild(step.name);
        if (!current || !step.subscripted)
            continue;
        // An element that is an object is the step's end; any other leaves the container.
        if (const Method::Accessor at = current->method(symbol_t(string_t(u"[]")), -1)) {
            std::vector<Variant> arguments;
            arguments.push_back(std::move(step.index));
            const Variant element = at.invoke(std::move(arguments), false);
            if (element.object())
                current = element.getReference();
        }
    }
    return current;
}

QJsonArray DebugInterface::getProperties(const Reference::Local<IJEXObject>& object) const {
    QJsonArray rows;
    if (!object)
        return rows;
    auto addReference = [](QJsonObject& row, const Variant& value) {
        if (IJEXObject* referred = value.object()) {
            row.insert(QStringLiteral("reference"), handleText(*referred));
            if (hasContent(referred->cls()))
                row.insert(QStringLiteral("showContent"), true);
        }
    };
    for (const auto& entry : object->enumVisibleProperties()) {
        const QString name = entry.first.str().q_str();
        if (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('<')))
            continue;
        const Property::Accessor& accessor = entry.second;
        const PropertySpec& spec = accessor.member()->spec();
        QJsonObject row{{QStringLiteral("property"), true},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("type"), spec.type().toString().q_str()},
                        {QStringLiteral("writable"), spec.isWritable()}};
        try {
            row.insert(QStringLiteral("value"), accessor.get().toString().q_str());
            addReference(row, accessor.get());
        } catch (const jex_exception& error) {
            row.insert(QStringLiteral("error"), DisplayRead::errorText(error));
        }
        rows.append(row);
    }
    IJEXLazyChildren::makeChildObjectsOf(*object);
    for (const Reference::Local<IJEXObject>& child : object->getChildren(kChildrenAndElements)) {
        if (!child)
            continue;
        QJsonObject row{{QStringLiteral("property"), false},
                        {QStringLiteral("name"), child->makeDetailName(false).q_str()},
                        {QStringLiteral("type"), child->cls().name().str().q_str()},
                        {QStringLiteral("value"), child->toHRString().q_str()},
                        {QStringLiteral("reference"), handleText(*child)}};
        if (hasContent(child->cls()))
            row.insert(QStringLiteral("showContent"), true);
        rows.append(row);
    }
    if (IJEXObject::isIterableObject(object)) {
        IJEXObject::forEach(object, [&rows, &addReference](Variant&& key, Variant&& value) {
            QString name = key.toString().q_str();
            if (key.isString() || key.isNativeString())
                name = QLatin1Char('"') + name + QLatin1Char('"');
            QJsonObject row{{QStringLiteral("property"), false},
                            {QStringLiteral("element"), true},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("type"), TypeInfo::fromVariant(value).toString().q_str()},
                            {QStringLiteral("value"), value.toString().q_str()},
                            {QStringLiteral("writable"), value.isPrimitive()}};
            addReference(row, value);
            rows.append(row);
        });
    }
    return rows;
}

void DebugInterface::requestObjectList(const string_t& handleId, const string_t& nodeId) {
    if (!isInspectable())
        return;
    postEvent(symbol_t(string_t(u"objectList")), {{QStringLiteral("nodeId"), nodeId.q_str()},
                                                  {QStringLiteral("objects"), getChildObjects(resolveHandle(handleId.q_str()))}});
}

void DebugInterface::requestProperties(const string_t& handleId, int widgetId, const string_t& nodeId) {
    if (!isInspectable())
        return;
    QJsonArray properties;
    {
        const DisplayRead reading(context());
        properties = getProperties(resolveHandle(handleId.q_str()));
    }
    postEvent(symbol_t(string_t(u"objectProperties")),
              {{QStringLiteral("widgetId"), widgetId}, {QStringLiteral("nodeId"), nodeId.q_str()},
               {QStringLiteral("properties"), properties}});
}

void DebugInterface::setProperty(const string_t& handleId, const string_t& name, const string_t& value) {
    if (context().shell().status() != ContextStatus::Paused)
        return;
    const Reference::Local<IJEXObject> object = resolveHandle(handleId.q_str());
    if (!object)
        return;
    Subscript target = parseSubscript(name.q_str());
    if (target.subscripted) {
        // The handle names the container; what it lacks leaves it unchanged.
        if (!object->isIterableObject())
            return;
        const Method::Accessor at = object->method(symbol_t(string_t(u"[]")), -1);
        const Method::Accessor put = object->method(symbol_t(string_t(u"[]=")), -1);
        if (!at || !put)
            return;
        std::vector<Variant> read;
        read.push_back(target.index);
        const bool boolean = at.invoke(std::move(read), false).isBoolean();
        std::vector<Variant> write;
        write.push_back(std::move(target.index));
        write.push_back(typedValue(value, boolean));
        put.invoke(std::move(write), false);
        return;
    }
    const Property::Accessor accessor = object->property(target.name, -1);
    if (!accessor)
        return;
    const TypeInfo& type = accessor.member()->spec().type();
    accessor.set(typedValue(value, type.isPrimitive() && type.primitiveType() == Primitive::Type::Boolean), false);
}

} // namespace jex
