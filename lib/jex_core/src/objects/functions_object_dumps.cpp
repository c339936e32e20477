// The diagnostic global functions: the object tree and the reflect dependency graph written
// into the log, the debug text of a value, and classes and properties described as script
// objects (string arrays, Maps and records).

#include <jex_core/objects/functions_object.h>

#include "record_fields.h"
#include "objects/script_values.h"

#include <jex_core/declaration_text.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/lazy_children_interface.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/logging/log.h>

#include <QRegExp>
#include <QTextStream>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::core {

namespace {

Reference::Local<IJEXObject> numberObject(ActorContext& context, std::int64_t value) {
    return context.makeNumberObject(static_cast<double>(value));
}

Reference::Local<IJEXObject> decimal(ActorContext& context, std::int64_t value) {
    return context.makeStringObject(string_t(QString::number(value)));
}

template <class Spec>
bool isMock(const Spec& spec) {
    const symbol_t mock = sym(u"@mock");
    return std::any_of(spec.annotations().begin(), spec.annotations().end(),
                       [&mock](const auto& annotation) { return annotation.name() == mock; });
}

bool forArraysOnly(PropertyModifier modifiers) {
    return flagged(modifiers & (PropertyModifier::EnableIfArrayPrototype | PropertyModifier::EnableIfArrayElement));
}

bool forArraysOnly(MethodModifier modifiers) {
    return flagged(modifiers & (MethodModifier::EnableIfArrayPrototype | MethodModifier::EnableIfArrayElement));
}

Reference::Local<IJEXObject> methodRecords(ActorContext& context, const ClassSpec& spec, bool isStatic) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const MethodSpec* method : spec.sortedMethods(isStatic)) {
        if (forArraysOnly(method->modifiers()))
            continue;
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"methodName"), context.makeStringObject(method->name().str()));
        appendField(record, sym(u"methodMinArgs"), decimal(context, static_cast<std::int64_t>(method->minArgs())));
        appendField(record, sym(u"methodMaxArgs"), decimal(context, static_cast<std::int64_t>(method->maxArgs())));
        appendField(record, sym(u"methodMods"), decimal(context, static_cast<std::int64_t>(method->modifiers())));
        appendField(record, sym(u"mock"), numberObject(context, isMock(*method) ? 1 : 0));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Reference::Local<IJEXObject>(std::move(array));
}

Reference::Local<IJEXObject> memberPropertyRecords(ActorContext& context, const ClassSpec& spec) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const PropertySpec* property : spec.sortedProperties(false)) {
        if (forArraysOnly(property->modifiers()))
            continue;
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"propName"), context.makeStringObject(property->name().str()));
        appendField(record, sym(u"propType"), context.makeStringObject(property->type().toString()));
        appendField(record, sym(u"propMods"), decimal(context, static_cast<std::int64_t>(property->modifiers())));
        appendField(record, sym(u"propDefault"),
                    context.makeStringObject(string_t(property->name() == spec.defaultPropertyName() ? u"true" : u"false")));
        appendField(record, sym(u"mock"), numberObject(context, isMock(*property) ? 1 : 0));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Reference::Local<IJEXObject>(std::move(array));
}

// The static properties and the constants of every enumeration, sorted together by name.
Reference::Local<IJEXObject> staticPropertyRecords(ActorContext& context, const ClassSpec& spec) {
    struct Entry {
        symbol_t name;
        string_t type;
        std::int64_t modifiers;
        bool mock;
    };
    std::vector<Entry> entries;
    for (const PropertySpec& property : spec.properties(true))
        if (!forArraysOnly(property.modifiers()))
            entries.push_back({property.name(), property.type().toString(),
                               static_cast<std::int64_t>(property.modifiers()), isMock(property)});
    for (const EnumSpec& group : spec.enums())
        for (const ConstantSpec& constant : group.constants())
            entries.push_back({constant.name(), string_t(Primitive::typeToString(constant.value().type())), 1, false});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const Entry& entry : entries) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"propName"), context.makeStringObject(entry.name.str()));
        appendField(record, sym(u"propType"), context.makeStringObject(entry.type));
        appendField(record, sym(u"propMods"), decimal(context, entry.modifiers));
        appendField(record, sym(u"mock"), numberObject(context, entry.mock ? 1 : 0));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Reference::Local<IJEXObject>(std::move(array));
}

Reference::Local<IJEXObject> classNameRecords(ActorContext& context, const std::vector<qname_t>& names) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const qname_t& name : names) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"class_name"), context.makeStringObject(name.str()));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Reference::Local<IJEXObject>(std::move(array));
}

// A class's member properties for a plain object node, inherited ones included, that the actor
// publishes, sorted by name; `defined` tells the class's own declarations from inherited ones.
Reference::Local<IJEXObject> publishedPropertyRecords(ActorContext& context, const Class& cls) {
    const auto all = cls.enumMemberProperties(NodeType::Normal, false);
    const auto own = cls.enumMemberProperties(NodeType::Normal, true);
    const ApiSet apiSet = context.apiSet();
    std::vector<std::pair<symbol_t, const PropertySpec*>> published;
    for (const auto& [name, property] : all)
        if (property->apiInfo().isPublishing(apiSet, context.apiVersion(), PlatformInfo::platform()))
            published.emplace_back(name, property);
    std::sort(published.begin(), published.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const auto& [name, property] : published) {
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"propName"), context.makeStringObject(property->name().str()));
        appendField(record, sym(u"type"), context.makeStringObject(property->type().toString()));
        appendField(record, sym(u"signature"), context.makeStringObject(property->type().toSignature()));
        appendField(record, sym(u"validator"), context.makeStringObject(property->validator().toString()));
        appendField(record, sym(u"writable"), numberObject(context, property->isWritable() ? 1 : 0));
        appendField(record, sym(u"defined"), numberObject(context, own.count(name) ? 1 : 0));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Reference::Local<IJEXObject>(std::move(array));
}

// The minimum argument count of the constructor a plain object of the class gets, 0 without one.
std::int64_t minInitArgs(const Class& cls) {
    const auto methods = cls.enumMemberMethods(NodeType::Normal, false);
    const auto init = methods.find(sym(u"<init>"));
    return init == methods.end() ? 0 : static_cast<std::int64_t>(init->second->minArgs());
}

MapObject& dumpMapOf(const Reference::Local<IJEXObject>& map) { return *static_cast<MapObject*>(map.get()); }

} // namespace

Variant Functions::fncDumpTree(ActorContext& context, Args&& args) {
    const Reference::Local<IJEXObject> top = args[0].toReference(context, TypeInfo::Any());
    const bool detail = args.size() > 1 && args[1].toBoolean();
    QString buffer;
    QTextStream out(&buffer);
    // Depth first with a stack of its own: a deep tree cannot exhaust the thread's stack.
    std::vector<std::pair<Reference::Local<IJEXObject>, int>> pending;
    pending.emplace_back(top, 0);
    while (!pending.empty()) {
        auto [node, depth] = std::move(pending.back());
        pending.pop_back();
        if (!node)
            continue;
        out << QString(depth * 2, QLatin1Char(' ')) << node->makeDetailName(detail).q_str() << '\n';
        IJEXLazyChildren::makeChildObjectsOf(*node);
        std::vector<Reference::Local<IJEXObject>> children =
            node->getChildren(IJEXObject::EnumChildrenMode::WithArrayElements);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(std::move(*child), depth + 1);
    }
    out.flush();
    Log::d(LogType::DbgLog, [&buffer](QTextStream& s) { s << "tree dump :\n" << buffer; }, false);
    Log::flush();
    return Variant();
}

Variant Functions::fncAllDumpMemberProps(ActorContext& context, Args&&) {
    Reference::Local<IJEXArrayHolder> array = context.makeRecordArrayObject(0);
    for (const auto& [name, cls] : context.classManager().exportSortedAllClasses()) {
        const bool instantable = !flagged(cls->features() & ClassFeature::KindMask);
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"className"), context.makeStringObject(name.str()));
        appendField(record, sym(u"instantable"), numberObject(context, instantable ? 1 : 0));
        appendField(record, sym(u"minInitArgs"), numberObject(context, minInitArgs(*cls)));
        appendField(record, sym(u"props"), publishedPropertyRecords(context, *cls));
        array->appendArrayItem(std::move(record), kAtEnd);
    }
    return Variant(Reference::Local<IJEXObject>(std::move(array)));
}

Variant Functions::fncGetClassSpec(ActorContext& context, Args&& args) {
    const Class* cls =
        context.classManager().find(qname_t::fromString(args[0].toString()), context.engine().getSourceNamespace());
    if (!cls)
        return Variant(Primitive::Void());
    const ClassSpec spec = cls->spec();
    Reference::Local<IJEXObject> map = context.makeMapObject();
    MapObject& elements = dumpMapOf(map);
    elements.setMapElement(string_t(u"features"),
                           Variant(Primitive::Integer(static_cast<std::int64_t>(spec.features()))));
    elements.setMapElement(string_t(u"super"), Variant(classNameRecords(context, {spec.super()})));
    elements.setMapElement(string_t(u"mixins"), Variant(classNameRecords(context, spec.mixins())));
    elements.setMapElement(string_t(u"mock"), Variant(Primitive::Boolean(isMock(spec))));
    elements.setMapElement(string_t(u"member_prop"), Variant(memberPropertyRecords(context, spec)));
    elements.setMapElement(string_t(u"static_prop"), Variant(staticPropertyRecords(context, spec)));
    elements.setMapElement(string_t(u"member_method"), Variant(methodRecords(context, spec, false)));
    elements.setMapElement(string_t(u"static_method"), Variant(methodRecords(context, spec, true)));
    return Variant(std::move(map));
}

Variant Functions::fncVarExport(ActorContext&, Args&& args) {
    const Variant value = args[0];
    QString buffer;
    QTextStream out(&buffer);
    out << value;
    out.flush();
    return Variant(Primitive::String(string_t(buffer)));
}

Variant Functions::fncEnumProps(ActorContext& context, Args&& args) {
    const Reference::Local<IJEXObject> target = args[0].toReference(context, TypeInfo::Any());
    if (!target)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    Reference::Local<IJEXObject> map = context.makeMapObject();
    for (const auto& [name, accessor] : target->enumVisibleProperties()) {
        const PropertySpec& spec = accessor.spec();
        Reference::Local<IJEXObject> record = context.makeRecordObject();
        appendField(record, sym(u"name"), context.makeStringObject(name.str()));
        appendField(record, sym(u"type"), context.makeStringObject(spec.type().toString()));
        appendField(record, sym(u"signature"), context.makeStringObject(spec.type().toSignature()));
        appendField(record, sym(u"readable"), numberObject(context, spec.isReadable() ? 1 : 0));
        appendField(record, sym(u"writable"), numberObject(context, spec.isWritable() ? 1 : 0));
        appendField(record, sym(u"volatile"), numberObject(context, spec.isVolatile() ? 1 : 0));
        dumpMapOf(map).setMapElement(name.str(), Variant(std::move(record)));
    }
    return Variant(std::move(map));
}

Variant Functions::fncEnumClasses(ActorContext& context, Args&& args) {
    const QString pattern = args.empty() ? QString() : args[0].toQString();
    const QRegExp filter(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
    Reference::Local<IJEXArrayHolder> array = context.makeStringArrayObject(0);
    for (const auto& [name, cls] : context.classManager().getAllClasses()) {
        const QString text = name.str().q_str();
        if (!pattern.isEmpty() && !filter.exactMatch(text))
            continue;
        context.appendStringArrayItem(*array, string_t(name.str()));
    }
    return Variant(Reference::Local<IJEXObject>(std::move(array)));
}

Variant Functions::fncDumpReflectDependency(ActorContext& context, Args&& args) {
    const bool detail = !args.empty() && args[0].toBoolean();
    QString buffer;
    QTextStream out(&buffer);
    context.pvo().dumpReflectDependency(out, detail);
    out.flush();
    Log::d(LogType::DbgLog, [&buffer](QTextStream& s) { s << "dump reflect dependency :\n" << buffer; }, false);
    Log::flush();
    return Variant();
}

} // namespace jex::objects::core
