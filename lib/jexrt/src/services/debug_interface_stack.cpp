// The stack inspector of the debug interface: stack traces, the variables of a frame, their
// editing, and watch expressions.

#include <jexrt/runtime/debug_interface.h>

#include "debug_display_read.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/vm/stack_digest.h>

#include <jex/types/primitive.h>

namespace jex {

namespace {

std::uint64_t frameIdOf(const string_t& text) {
    return text.q_str().toULongLong(nullptr, 10);
}

// The object's row fields: its text, class and handle.
void describeObject(QJsonObject& row, IJEXObject& object) {
    row.insert(QStringLiteral("value"), object.toHRString().q_str());
    row.insert(QStringLiteral("type"), object.cls().name().str().q_str());
    row.insert(QStringLiteral("reference"), QString::number(object.handleId().id()));
}

// A digest as a variable row: its type, text, and the object it refers to, with whether
// that object, when it still lives, has a content to show.
QJsonObject digestRow(const vm::VariantDigest& digest) {
    QJsonObject row{{QStringLiteral("type"), digest.typeInfo().toString().q_str()},
                    {QStringLiteral("value"), digest.str().q_str()}};
    if (digest.isReference() && !digest.isNullReference()) {
        row.insert(QStringLiteral("reference"), QString::number(digest.getReference().id()));
        const Reference::Local<IJEXObject> object = reflect::Key::resolve(digest.getReference());
        if (object && !DebugInterface::showContentMember(object->cls()).empty())
            row.insert(QStringLiteral("showContent"), true);
    }
    return row;
}

// A value as a row: its text, type, and the living object it refers to with whether that
// object has a content to show.
QJsonObject valueRow(const Variant& value) {
    QJsonObject row{{QStringLiteral("value"), value.toString().q_str()},
                    {QStringLiteral("type"), TypeInfo::fromVariant(value).toString().q_str()}};
    if (IJEXObject* object = value.object()) {
        row.insert(QStringLiteral("reference"), QString::number(object->handleId().id()));
        if (!DebugInterface::showContentMember(object->cls()).empty())
            row.insert(QStringLiteral("showContent"), true);
    }
    return row;
}

bool isRootName(const QString& part) {
    return part == QLatin1String("//") || part.compare(QLatin1String("root"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool DebugInterface::isInspectable() const {
    const ContextStatus status = context().shell().status();
    return status == ContextStatus::Paused || status == ContextStatus::Aborted;
}

QJsonArray DebugInterface::getStackTrace(const std::vector<vm::StackDigest>& digests) {
    QJsonArray trace;
    for (const vm::StackDigest& digest : digests) {
        QString url = digest.url().url();
        // A scheme put before the web one ("jex-http:") is not shown.
        int at = url.indexOf(QLatin1String("http:"), 1, Qt::CaseInsensitive);
        if (at < 0)
            at = url.indexOf(QLatin1String("https:"), 1, Qt::CaseInsensitive);
        if (at > 0)
            url = url.mid(at);
        trace.prepend(QJsonObject{{QStringLiteral("id"), QString::number(digest.frameId)},
                                  {QStringLiteral("name"), digest.caption.q_str()},
                                  {QStringLiteral("url"), url},
                                  {QStringLiteral("line"), qint64(digest.position.line() - 1)},
                                  {QStringLiteral("column"), qint64(digest.position.col() - 1)},
                                  {QStringLiteral("resourceId"), digest.src().resourceId.q_str()}});
    }
    return trace;
}

std::optional<vm::VariantDigest> DebugInterface::findStackVariable(std::uint64_t frameId, const symbol_t& name) const {
    if (mAbortedStack.empty()) {
        if (auto found = context().engine().getStackVariable(frameId, name))
            return std::move(found->first);
        return std::nullopt;
    }
    for (const vm::StackDigest& digest : mAbortedStack) {
        if (digest.frameId != frameId)
            continue;
        for (const vm::StackDigest::Variable& variable : digest.variables) {
            if (variable.visible && variable.name == name)
                return variable.value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QJsonObject DebugInterface::getStackVariables(std::uint64_t frameId) const {
    QJsonObject variables;
    const std::vector<vm::StackDigest> digests =
        mAbortedStack.empty() ? context().engine().getStackTrace(vm::StackDigestOption::WithVariables) : mAbortedStack;
    for (const vm::StackDigest& digest : digests) {
        if (digest.frameId != frameId)
            continue;
        for (const vm::StackDigest::Variable& variable : digest.variables) {
            if (variable.visible)
                variables.insert(variable.name.str().q_str(), digestRow(variable.value));
        }
    }
    return variables;
}

QJsonObject DebugInterface::getStackVariable(std::uint64_t frameId, const QString& name) const {
    Subscript subscript = parseSubscript(name);
    const std::optional<vm::VariantDigest> digest = findStackVariable(frameId, subscript.name);
    if (!digest)
        return QJsonObject();
    QJsonObject row;
    if (!subscript.subscripted) {
        row = digestRow(*digest);
    } else {
        // The element of the object the variable holds, through its "[]".
        if (!digest->isReference() || digest->isNullReference())
            return QJsonObject();
        const Reference::Local<IJEXObject> container = reflect::Key::resolve(digest->getReference());
        if (!container)
            return QJsonObject();
        const Method::Accessor at = container->method(symbol_t(string_t(u"[]")), -1);
        if (!at)
            return QJsonObject();
        std::vector<Variant> arguments;
        arguments.push_back(std::move(subscript.index));
        const Variant element = at.invoke(std::move(arguments), false);
        if (element.isNullReference())
            return QJsonObject();
        row = valueRow(element);
    }
    row.insert(QStringLiteral("symbol"), name);
    return row;
}

void DebugInterface::requestLocalVariables(const string_t& frameId) {
    if (!isInspectable())
        return;
    postEvent(symbol_t(string_t(u"localVariables")),
              {{QStringLiteral("id"), frameId.q_str()}, {QStringLiteral("variables"), getStackVariables(frameIdOf(frameId))}});
}

void DebugInterface::setLocalVariable(const string_t& frameId, const string_t& name, const string_t& value) {
    if (context().shell().status() != ContextStatus::Paused)
        return;
    const std::uint64_t frame = frameIdOf(frameId);
    const symbol_t symbol(name);
    Engine& engine = context().engine();
    const auto current = engine.getStackVariable(frame, symbol);
    if (!current)
        return;
    Primitive text = Primitive::String(value);
    Variant assigned;
    const TypeInfo& type = current->first.typeInfo();
    if (!type.isPrimitive()) {
        assigned = Variant(std::move(text));
    } else if (type.primitiveType() == Primitive::Type::Boolean) {
        const QString t = value.q_str();
        assigned = Variant(Primitive::Boolean(!(t.isEmpty() || t == QLatin1String("0") ||
                                                t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)));
    } else {
        assigned = Variant(std::move(text).cast(type.primitiveType()));
    }
    try {
        engine.setStackVariable(frame, symbol, std::move(assigned));
    } catch (const jex_exception& error) {
        postException(error);
    }
}

QJsonObject DebugInterface::watchRow(std::uint64_t frameId, const QString& expression) const {
    auto found = [&expression](QJsonObject&& shown) {
        shown.insert(QStringLiteral("exists"), true);
        shown.insert(QStringLiteral("symbol"), expression);
        return std::move(shown);
    };
    const QJsonObject notFound{{QStringLiteral("exists"), false}, {QStringLiteral("symbol"), expression}};
    auto objectRow = [](IJEXObject& object, bool withContent) {
        QJsonObject shown;
        describeObject(shown, object);
        if (withContent && !showContentMember(object.cls()).empty())
            shown.insert(QStringLiteral("showContent"), true);
        return shown;
    };
    auto constantRow = [](const Primitive& constant) {
        return QJsonObject{{QStringLiteral("value"), constant.toString().q_str()},
                           {QStringLiteral("type"), Primitive::typeToString(constant.type()).q_str()}};
    };
    const QStringList parts = expression.split(QLatin1Char('.'));
    const QString& first = parts.front();
    if (parts.size() == 1) {
        if (isRootName(first)) {
            if (const Reference::Local<IJEXObject> root = context().rootObject())
                return found(objectRow(*root, false));
        } else if (QJsonObject variable = getStackVariable(frameId, first); !variable.isEmpty()) {
            variable.insert(QStringLiteral("exists"), true);
            return variable;
        }
        return notFound;
    }
    // The start: the root, a variable's object, else a class's constant or instance, a
    // namespace constant, a global or a namespace instance.
    Reference::Local<IJEXObject> start;
    ObjectManager& objects = context().objectManager();
    if (isRootName(first)) {
        start = context().rootObject();
    } else if (const QJsonObject variable = getStackVariable(frameId, first); !variable.isEmpty()) {
        const QString handle = variable.value(QStringLiteral("reference")).toString();
        if (!handle.isEmpty())
            start = resolveHandle(handle);
    } else {
        const qname_t name = qname_t::fromString(string_t(first));
        if (parts.size() == 2) {
            const ClassManager& classes = context().classManager();
            if (const Class* cls = classes.find(name, context().engine().getSourceNamespace())) {
                if (const Primitive* constant = cls->findConstant(symbol_t(string_t(parts[1])), -1))
                    return found(constantRow(*constant));
                start = objects.findPermanentReference(PermanentReferenceType::ClassInstance, cls->spec().name());
            } else if (const Primitive* constant = classes.findNamespaceConstant(
                           qname_t::fromString(string_t(expression)), ClassManager::ConstantType::Both)) {
                return found(constantRow(*constant));
            }
        }
        if (Reference::Local<IJEXObject> global = objects.findPermanentReference(PermanentReferenceType::GlobalObject, name))
            start = std::move(global);
        else if (Reference::Local<IJEXObject> ns =
                     objects.findPermanentReference(PermanentReferenceType::NamespaceInstance, name))
            start = std::move(ns);
    }
    if (start) {
        QStringList path = parts.mid(1);
        if (const Reference::Local<IJEXObject> target = findDescendantObjectByPathName(start, path))
            return found(objectRow(*target, true));
        // A property at the path's end.
        const QString last = path.takeLast();
        const Reference::Local<IJEXObject> owner = path.isEmpty() ? start : findDescendantObjectByPathName(start, path);
        if (owner) {
            if (const Property::Accessor accessor = owner->property(symbol_t(string_t(last)), -1)) {
                QJsonObject shown = valueRow(accessor.get());
                shown.insert(QStringLiteral("owner"), QString::number(owner->handleId().id()));
                return found(std::move(shown));
            }
        }
    }
    return notFound;
}

void DebugInterface::requestWatchInfo(const string_t& frameId, const QJsonArray& symbols) {
    if (!isInspectable())
        return;
    const std::uint64_t frame = frameIdOf(frameId);
    const DisplayRead reading(context());
    QJsonArray rows;
    for (const QJsonValue& entry : symbols) {
        const QJsonArray pair = entry.toArray();
        const QString expression = pair.at(0).toString();
        QJsonObject row;
        try {
            row = watchRow(frame, expression);
        } catch (const jex_exception& error) {
            row = {{QStringLiteral("exists"), true},
                   {QStringLiteral("symbol"), expression},
                   {QStringLiteral("error"), DisplayRead::errorText(error)}};
        }
        row.insert(QStringLiteral("nodeId"), pair.at(1).toString());
        rows.append(row);
    }
    postEvent(symbol_t(string_t(u"watchInfo")), {{QStringLiteral("listData"), rows}});
}

} // namespace jex
