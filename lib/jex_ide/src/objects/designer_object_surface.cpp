// The Designer's hold on the objects of the documents under design: edits, selection, added
// objects and property values go to the design-time actor of a contextId as designer messages,
// which its design surface carries out; the classes the tool box offers; the naming rules of
// new objects and the raw text of a document, both kept by the main window.

#include <jex_ide/objects/designer_object.h>

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/main_window.h>

#include <QHash>
#include <QPair>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace jex::objects::ide {

namespace {

symbol_t surfaceKey(const char16_t* name) {
    return symbol_t(string_t(name));
}

// The context of the design-time actor at the address when that actor runs on this thread:
// only then may its objects, handles and classes be read here.
ActorContext* sameThreadDesignContext(ActorContext& own, const ActorAddress& address) {
    if (address.isNull())
        return nullptr;
    const std::shared_ptr<Actor> actor = own.actorManager().findSameThreadActor(address);
    return actor ? &actor->context() : nullptr;
}

// The tool box's entry of a class: icon path, own name, qualified name, namespace.
Variant surfaceClassEntry(ActorContext& own, const qname_t& name) {
    const QString qualified = name.str().q_str();
    const QString icon = QStringLiteral("assets:/internal/rt/designer/classes/") +
                         QString(qualified).replace(QStringLiteral("::"), QStringLiteral("_")) +
                         QStringLiteral(".png");
    const Reference::Local<IJEXObject> made = own.makeArrayObject();
    auto& entry = static_cast<core::ArrayObject&>(*made);
    entry.reserveArrayElements(4);
    entry.setArrayElement(0, Primitive::String(string_t(icon)));
    entry.setArrayElement(1, Primitive::String(name.name().str()));
    entry.setArrayElement(2, Primitive::String(string_t(qualified)));
    entry.setArrayElement(3, Primitive::String(name.ns().str()));
    return made;
}

// The entries of the classes of `classes` that `keep` accepts, in the order of their
// qualified names, as an Array of the designer's own context.
Variant surfaceClassList(ActorContext& own, const ActorContext& classes,
                         const std::function<bool(const Class&)>& keep) {
    const Reference::Local<IJEXObject> made = own.makeArrayObject();
    auto& list = static_cast<core::ArrayObject&>(*made);
    std::int64_t next = 0;
    for (const auto& [name, cls] : classes.classManager().exportSortedAllClasses())
        if (cls && keep(*cls))
            list.setArrayElement(next++, surfaceClassEntry(own, name));
    return made;
}

// The element of a script Map; void when the value is no Map or has no such key.
Variant surfaceMapValue(const Variant& map, const char16_t* key) {
    const auto* found = dynamic_cast<const core::MapObject*>(map.object());
    return found ? found->getMapElement(string_t(key)) : Variant();
}

} // namespace

void DesignerObject::sendObjectCommand(const Variant& contextId, const char16_t* command, const char16_t* key,
                                       const Variant& value) const {
    sendToContext(contextId, {{surfaceKey(u"command"), string_t(command)}, {surfaceKey(key), value.toString()}});
}

Variant DesignerObject::fncCopyObject(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"copyObject", u"pathName", args[1]);
    return Variant();
}

Variant DesignerObject::fncCutObject(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"cutObject", u"pathName", args[1]);
    return Variant();
}

Variant DesignerObject::fncPasteToObject(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"pasteToObject", u"pathName", args[1]);
    return Variant();
}

Variant DesignerObject::fncDeleteObject(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"deleteObject", u"pathName", args[1]);
    return Variant();
}

Variant DesignerObject::fncInlineEditObject(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"inlineEditObject", u"pathName", args[1]);
    return Variant();
}

// The surface's command is "setAddClass": it remembers the class and enters the add state.
Variant DesignerObject::fncSetAddClassMode(std::vector<Variant>&& args) {
    sendObjectCommand(args[0], u"setAddClass", u"className", args[1]);
    return Variant();
}

Variant DesignerObject::fncReselect(std::vector<Variant>&& args) {
    sendToContext(args[0], {{surfaceKey(u"command"), string_t(u"reselect")}});
    return Variant();
}

// The handle names an object of the design-time actor; one that names no live object there
// selects nothing.
Variant DesignerObject::fncSelectObject(std::vector<Variant>&& args) {
    ActorContext* design = sameThreadDesignContext(context(), contextAddress(args[0]));
    if (!design)
        return Variant();
    const std::uint64_t serial = std::uint64_t(args[1].toInteger());
    const Reference::Local<IJEXObject> object(Handle::Id(serial, design->referenceManager().id()));
    if (!object.get())
        return Variant();
    sendToContext(args[0],
                  {{surfaceKey(u"command"), string_t(u"selectObject")}, {surfaceKey(u"pathName"), object->makePathName(false)}});
    return Variant();
}

Variant DesignerObject::fncInsertChildrenTo(std::vector<Variant>&& args) {
    if (!sameThreadDesignContext(context(), contextAddress(args[0])))
        return Variant();
    sendToContext(args[0], {{surfaceKey(u"command"), string_t(u"insertChildrenTo")},
                            {surfaceKey(u"pathName"), args[1].toString()},
                            {surfaceKey(u"className"), args[2].toString()},
                            {surfaceKey(u"count"), std::int64_t(args[3].toInteger())}});
    return Variant();
}

// The value stays text: the surface writes it into the document's script as an assignment.
Variant DesignerObject::fncSetPropertyValue(std::vector<Variant>&& args) {
    if (!sameThreadDesignContext(context(), contextAddress(args[0])))
        return Variant();
    std::vector<string_t> paths;
    for (const QString& path : arrayTexts(args[1], u"setPropertyValue"))
        paths.emplace_back(path);
    sendToContext(args[0], {{surfaceKey(u"command"), string_t(u"setPropertyValue")},
                            {surfaceKey(u"vecPathNames"), std::move(paths)},
                            {surfaceKey(u"refExpr"), args[2].toBoolean()},
                            {surfaceKey(u"propertyName"), args[3].toString()},
                            {surfaceKey(u"strValue"), args[4].toString()},
                            {surfaceKey(u"needCallback"), args[5].toBoolean()}});
    return Variant();
}

// Under a named object the classes its child rules accept; without one (or when the path names
// nothing) every class open to scripts. Without a design-time actor on this thread the answer
// is null: the declared reference result cannot be void.
Variant DesignerObject::fncGetAppendableClasses(std::vector<Variant>&& args) {
    ActorContext* design = sameThreadDesignContext(context(), contextAddress(args[0]));
    if (!design)
        return Primitive::Null();
    const string_t path = args[1].toString();
    const DesignUtils::Object target =
        path.empty() ? DesignUtils::Object() : DesignUtils::findObjectByPathName(*design, path);
    return surfaceClassList(context(), *design, [&target](const Class& cls) {
        return target ? DesignUtils::isAppendable(target, std::vector<const Class*>{&cls}) : DesignUtils::isAppendable(cls);
    });
}

Variant DesignerObject::fncGetNamingAvailableClasses(std::vector<Variant>&&) {
    return surfaceClassList(context(), context(), [](const Class& cls) { return DesignUtils::isNamingAvailable(cls); });
}

// Missing entries read as nothing: no prefixes, numbers from 0 with no fixed width.
Variant DesignerObject::fncSetObjectNaming(std::vector<Variant>&& args) {
    const Variant& info = args[1];
    if (!info.object())
        return Variant();
    QHash<QString, QVariant> naming;
    const Variant list = surfaceMapValue(info, u"namingList");
    if (list.object())
        IJEXObject::forEach(list.getReference(), [&naming](Variant&& key, Variant&& value) {
            naming.insert(key.toString().q_str(), value.toString().q_str());
        });
    const int start = int(surfaceMapValue(info, u"namingStart").toInteger());
    const int digits = int(surfaceMapValue(info, u"namingDigits").toInteger());
    if (MainWindow* window = mainWindow())
        window->setObjectNaming(args[0].toString().q_str(), naming, start, digits);
    return Variant();
}

Variant DesignerObject::fncGetEditingData(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    QPair<QByteArray, QString> editing;
    if (!window || !window->getEditingData(symbol_t::fromString(args[0].toString()), editing))
        return Primitive::Null();
    const Reference::Local<IJEXObject> made = context().makeMapObject();
    auto& map = static_cast<core::MapObject&>(*made);
    map.setMapElement(string_t(u"data"), Primitive::Binary(binary_t(editing.first)));
    map.setMapElement(string_t(u"encoding"), Primitive::String(string_t(editing.second)));
    return made;
}

Variant DesignerObject::fncSetEditingData(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    const binary_t data = args[1].toBinary();
    return Primitive::Boolean(window && window->setEditingData(symbol_t::fromString(args[0].toString()), *data));
}

} // namespace jex::objects::ide
