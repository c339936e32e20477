// The Designer's work on the script behind a document: namespaces, classes and functions added
// to it and its elements browsed (designer messages to the document's design-time actor, whose
// design surface or script pane acts on them), lines of files shown and marked for the
// debugger and text pasted (through the main window), and the class descriptions the editors
// show, kept per language for the designer's whole life.

#include <jex_ide/objects/designer_object.h>

#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/widgets/main_window.h>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <utility>

namespace jex::objects::ide {

namespace {

symbol_t scriptSourceKey(const char16_t* name) {
    return symbol_t(string_t(name));
}

// The design-time actor of a contextId when it runs on this thread: only then may its objects
// be read here.
std::shared_ptr<Actor> scriptSourceSameThreadActor(ActorManager& actors, const ActorAddress& address) {
    return address.isNull() ? std::shared_ptr<Actor>() : actors.findSameThreadActor(address);
}

// The optional flag argument at the index: its boolean value when given, else the default.
bool scriptSourceFlag(const std::vector<Variant>& args, std::size_t index, bool otherwise) {
    return args.size() > index ? args[index].toBoolean() : otherwise;
}

QJsonObject scriptSourceMember(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toObject();
}

} // namespace

bool DesignerObject::designPathName(ActorContext& designContext, const Variant& object, string_t& path) const {
    if (object.isString() || object.isNativeString()) {
        path = object.toString();
        return true;
    }
    Handle::Id handle;
    if (object.isReference()) {
        // A reference made in the design-time actor names its object there; any other names none.
        handle = object.getReference().handleId();
        if (handle.tag() != designContext.referenceManager().id())
            return false;
    } else {
        const std::int64_t serial = object.toInteger();
        if (serial <= 0)
            return false;
        handle = Handle::Id(std::uint64_t(serial), designContext.referenceManager().id());
    }
    const Reference::Local<IJEXObject> found(handle);
    if (!found || !found.get())
        return false;
    path = found->makePathName(false);
    return true;
}

std::pair<bool, Variant> DesignerObject::sendToSelf(const char16_t* event, const char16_t* key, const string_t& value) {
    return IJEXObject::sendEvent(self(), scriptSourceKey(event),
                                 {{scriptSourceKey(key), Variant(Primitive::String(value))}}, nullptr);
}

// Posted without asking where the actor runs: the script pane only edits its own text.
Variant DesignerObject::fncAddNamespaceOnScript(std::vector<Variant>&& args) {
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"addNamespaceOnScript")},
                            {scriptSourceKey(u"namespacePath"), args[1].toString()},
                            {scriptSourceKey(u"nameToAdd"), args[2].toString()}});
    return Variant();
}

Variant DesignerObject::fncAddClassOnScript(std::vector<Variant>&& args) {
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"addClassOnScript")},
                            {scriptSourceKey(u"namespacePath"), args[1].toString()},
                            {scriptSourceKey(u"nameToAdd"), args[2].toString()},
                            {scriptSourceKey(u"baseClassName"), args.size() > 3 ? args[3].toString() : string_t()}});
    return Variant();
}

Variant DesignerObject::fncBrowseElementOnScript(std::vector<Variant>&& args) {
    if (!scriptSourceSameThreadActor(context().actorManager(), contextAddress(args[0])))
        return Variant();
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"browseElementOnScript")},
                            {scriptSourceKey(u"namespacePath"), args[1].toString()},
                            {scriptSourceKey(u"findConcatenated"), scriptSourceFlag(args, 2, true)}});
    return Variant();
}

// An argument that is an object gives the texts of its elements; any other value is the one name.
Variant DesignerObject::fncAddFunction(std::vector<Variant>&& args) {
    if (!scriptSourceSameThreadActor(context().actorManager(), contextAddress(args[0])))
        return Variant();
    std::vector<string_t> names;
    if (args[3].object()) {
        for (const QString& name : arrayTexts(args[3], u"addFunction"))
            names.emplace_back(name);
    } else {
        names.push_back(args[3].toString());
    }
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"addFunction")},
                            {scriptSourceKey(u"pathName"), args[1].toString()},
                            {scriptSourceKey(u"functionName"), args[2].toString()},
                            {scriptSourceKey(u"argumentNames"), std::move(names)}});
    return Variant();
}

// The script decides where a new namespace or class goes; these two leave the document as it is.
Variant DesignerObject::fncInsertNamespace(std::vector<Variant>&&) {
    return Variant();
}

Variant DesignerObject::fncInsertClass(std::vector<Variant>&&) {
    return Variant();
}

// A handle that names no object of the design-time actor posts nothing.
Variant DesignerObject::fncBrowseObjectOnScript(std::vector<Variant>&& args) {
    const std::shared_ptr<Actor> actor = scriptSourceSameThreadActor(context().actorManager(), contextAddress(args[0]));
    string_t path;
    if (!actor || !designPathName(actor->context(), args[1], path))
        return Variant();
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"browseObjectOnScript")},
                            {scriptSourceKey(u"pathName"), std::move(path)}});
    return Variant();
}

Variant DesignerObject::fncBrowseFunctionOnScript(std::vector<Variant>&& args) {
    const std::shared_ptr<Actor> actor = scriptSourceSameThreadActor(context().actorManager(), contextAddress(args[0]));
    string_t path;
    if (!actor || !designPathName(actor->context(), args[1], path))
        return Variant();
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"browseFunctionOnScript")},
                            {scriptSourceKey(u"pathName"), std::move(path)},
                            {scriptSourceKey(u"functionName"), args[2].toString()},
                            {scriptSourceKey(u"switchToScript"), scriptSourceFlag(args, 3, true)}});
    return Variant();
}

// An object is named by its path or by a reference made in the design-time actor; a number
// names nothing here and posts the empty path.
Variant DesignerObject::fncBrowsePropertyOnScript(std::vector<Variant>&& args) {
    const std::shared_ptr<Actor> actor = scriptSourceSameThreadActor(context().actorManager(), contextAddress(args[0]));
    if (!actor)
        return Variant();
    string_t path;
    const Variant& object = args[1];
    if ((object.isString() || object.isNativeString() || object.isReference()) &&
        !designPathName(actor->context(), object, path))
        return Variant();
    sendToContext(args[0], {{scriptSourceKey(u"command"), string_t(u"browsePropertyOnScript")},
                            {scriptSourceKey(u"pathName"), std::move(path)},
                            {scriptSourceKey(u"propertyName"), args[2].toString()},
                            {scriptSourceKey(u"switchToScript"), scriptSourceFlag(args, 3, true)}});
    return Variant();
}

// A file the window does not have open is first offered to the IDE's scripts, which may open
// it as a project document; a local file nobody opens is shown as a file of its own.
Variant DesignerObject::fncGoToLineOnScript(std::vector<Variant>&& args) {
    const QUrl url(args[0].toString().q_str(), QUrl::TolerantMode);
    const int line = int(args[1].toInteger());
    const int index = int(args[2].toInteger());
    const bool focus = scriptSourceFlag(args, 3, false);
    MainWindow* window = mainWindow();
    const QString localPath = url.isLocalFile() ? url.toLocalFile() : QString();
    symbol_t id = window ? window->findIdFromPath(localPath) : symbol_t();
    if (id.empty()) {
        const auto [handled, answer] =
            url.isLocalFile() ? sendToSelf(u"FindIdFromPath", u"path", string_t(localPath))
                              : sendToSelf(u"FindIdFromUrl", u"url", string_t(url.toString()));
        if (handled) {
            id = symbol_t::fromString(answer.toString());
            sendToSelf(u"RequestOpenFile", u"id", id.str());
        }
    }
    if (id.empty()) {
        if (window && url.isLocalFile())
            window->openCommonFileIde(localPath, line);
        return Variant();
    }
    if (window)
        window->goToLineOnScript(id, line, index, focus);
    return Variant();
}

// The scripts open a document the window does not have before its line is marked.
Variant DesignerObject::fncMarkDebugLineOnScript(std::vector<Variant>&& args) {
    const symbol_t id = symbol_t::fromString(args[0].toString());
    const int line = int(args[1].toInteger());
    MainWindow* window = mainWindow();
    QHash<QString, QVariant> info;
    if (!window || !window->getFileInfo(id, info))
        sendToSelf(u"RequestOpenFile", u"id", id.str());
    if (window)
        window->markDebugLineOnScript(id, line);
    return Variant();
}

Variant DesignerObject::fncUnmarkDebugLineOnScript(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->unmarkDebugLineOnScript(symbol_t::fromString(args[0].toString()));
    return Variant();
}

Variant DesignerObject::fncPasteTextToEditor(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->pasteTextToEditor(args[0].toString().q_str());
    return Variant();
}

// Text that is no JSON changes nothing; a document whose top is no object describes nothing
// (its language is the empty name). Each call hands only its own texts to the window.
Variant DesignerObject::fncAddDescriptions(std::vector<Variant>&& args) {
    const QJsonDocument document = QJsonDocument::fromJson(*args[0].toBinary());
    if (document.isNull())
        return Variant();
    const QJsonObject top = document.object();
    const QString language = top.value(QLatin1String("language")).toString();

    auto* store = dynamic_cast<core::MapObject*>(mDescriptions.to_variant().object());
    if (!store)
        return Variant();
    Variant entry = store->getMapElement(string_t(language));
    if (!dynamic_cast<core::MapObject*>(entry.object())) {
        entry = Variant(context().makeMapObject());
        store->setMapElement(string_t(language), Variant(entry));
    }
    auto* texts = static_cast<core::MapObject*>(entry.object());

    QHash<QString, QString> table;
    // The texts are written for the reference pages, where backticks mark code; F1, the class
    // view and the property view show them as plain text.
    const auto describe = [texts, &table](const QString& key, const QJsonValue& text) {
        const QString value = text.toString().remove(QLatin1Char('`'));
        texts->setMapElement(string_t(key), Variant(Primitive::String(string_t(value))));
        table.insert(key, value);
    };
    const QJsonObject classes = scriptSourceMember(top, "classes");
    for (auto c = classes.begin(); c != classes.end(); ++c) {
        const QString& name = c.key();
        const QJsonObject cls = c.value().toObject();
        const QString prefix = name + QLatin1Char('.');
        describe(name, cls.value(QLatin1String("description")));
        const QJsonObject properties = scriptSourceMember(cls, "properties");
        for (auto p = properties.begin(); p != properties.end(); ++p)
            describe(prefix + p.key(), p.value());
        const QJsonObject methods = scriptSourceMember(cls, "methods");
        for (auto m = methods.begin(); m != methods.end(); ++m) {
            const QJsonObject method = m.value().toObject();
            describe(prefix + m.key(), method.value(QLatin1String("description")));
            const QJsonObject signatures = scriptSourceMember(method, "signatures");
            for (auto s = signatures.begin(); s != signatures.end(); ++s)
                describe(prefix + m.key() + QLatin1Char('.') + s.key(), s.value());
        }
        const QJsonObject events = scriptSourceMember(cls, "events");
        for (auto e = events.begin(); e != events.end(); ++e)
            describe(prefix + e.key(), e.value());
        const QJsonObject enums = scriptSourceMember(cls, "enums");
        for (auto n = enums.begin(); n != enums.end(); ++n) {
            const QJsonObject constants = scriptSourceMember(n.value().toObject(), "constants");
            for (auto k = constants.begin(); k != constants.end(); ++k)
                describe(prefix + k.key(), k.value());
        }
    }
    if (MainWindow* window = mainWindow())
        window->setClassDescriptions(language, table);
    return Variant();
}

// The editors describe classes in Japanese. Before any is added the answer is an empty Map, which
// is what the declared result allows.
Variant DesignerObject::fncGetDescriptions(std::vector<Variant>&&) {
    const auto* store = dynamic_cast<const core::MapObject*>(mDescriptions.to_variant().object());
    Variant found = store ? store->getMapElement(string_t(u"ja")) : Variant();
    if (dynamic_cast<core::MapObject*>(found.object()))
        return found;
    return Variant(context().makeMapObject());
}

} // namespace jex::objects::ide
