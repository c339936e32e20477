// The Designer's reach into the documents' design-time actors and the debugger: switching to
// the tab of a contextId, the resource id of one, requests, design settings and states sent to
// a design surface as designer messages, and the debugger connection with its breakpoints,
// which the main window's debug pane holds.

#include <jex_ide/objects/designer_object.h>

#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/parcel.h>

#include <QSize>
#include <QUrl>

#include <utility>

namespace jex::objects::ide {

namespace {

symbol_t designerContextResourceId(const Variant& value) {
    return symbol_t::fromString(value.toString());
}

// The entry of a script Map; void when the value is no Map or lacks the key.
Variant designerMapValue(const Variant& map, const char16_t* key) {
    const auto* found = dynamic_cast<const core::MapObject*>(map.object());
    return found ? found->getMapElement(string_t(key)) : Variant();
}

} // namespace

// Compared as text: only the braced lower-case form of the current tab's address matches.
Variant DesignerObject::fncIsActiveContext(std::vector<Variant>&& args) {
    const MainWindow* window = mainWindow();
    return Primitive::Boolean(window && args[0].toString().q_str() == window->currentActorAddress().toString());
}

Variant DesignerObject::fncActivateContext(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->setCurrentTab(contextAddress(args[0]));
    return Variant();
}

Variant DesignerObject::fncGetResourceIdFromContextId(std::vector<Variant>&& args) {
    const MainWindow* window = mainWindow();
    const ActorAddress address = contextAddress(args[0]);
    const auto* document = window && !address.isNull()
                               ? qobject_cast<const IdeManagedWidget*>(window->findIdeActorWidget(address))
                               : nullptr;
    return Primitive::String(document ? document->getId().str() : string_t());
}

// Only an actor of this thread is asked: a request is a question to a document of this window.
Variant DesignerObject::fncRequestDesignWidget(std::vector<Variant>&& args) {
    const ActorAddress address = contextAddress(args[0]);
    if (address.isNull() || !context().actorManager().findSameThreadActor(address))
        return Variant();
    const bool isMap = dynamic_cast<const core::MapObject*>(args[2].object()) != nullptr;
    std::any parameters = isMap ? convertJexObjectToAny(std::move(args[2])) : std::any();
    sendToContext(args[0], {{symbol_t(string_t(u"command")), string_t(u"requestDesigner")},
                            {symbol_t(string_t(u"requestName")), args[1].toString()},
                            {symbol_t(string_t(u"paramRequest")), std::move(parameters)}});
    return Variant();
}

// A document without a design-time actor receives nothing; the answer is true all the same.
Variant DesignerObject::fncSetDesignConfig(std::vector<Variant>&& args) {
    const MainWindow* window = mainWindow();
    const std::vector<ActorAddress> targets =
        window ? window->findActorAddrsFromId(designerContextResourceId(args[0])) : std::vector<ActorAddress>();
    const Variant& config = args[1];
    const Variant grid = designerMapValue(config, u"GridSize");
    const auto flag = [&config](const char16_t* key) { return designerMapValue(config, key).toBoolean(); };
    const Message message{
        {symbol_t(string_t(u"command")), string_t(u"setDesignConfig")},
        {symbol_t(string_t(u"showGrid")), flag(u"ShowGrid")},
        {symbol_t(string_t(u"snapGrid")), flag(u"SnapGrid")},
        {symbol_t(string_t(u"snapObject")), flag(u"SnapObject")},
        {symbol_t(string_t(u"gridSize")), QSize(int(designerMapValue(grid, u"width").toInteger()),
                                                int(designerMapValue(grid, u"height").toInteger()))},
        {symbol_t(string_t(u"editLock")), flag(u"EditLock")},
        {symbol_t(string_t(u"initialize")), args[2].toBoolean()},
    };
    if (!targets.empty()) {
        Parcel parcel(Actor::PH_RT_OnDesignerUpStreamMessage);
        parcel.writeAny(std::any(message));
        context().actorManager().multicast(ActorAddress(), targets, parcel);
    }
    return Primitive::Boolean(true);
}

Variant DesignerObject::fncSetDesignerState(std::vector<Variant>&& args) {
    sendToContext(args[0], {{symbol_t(string_t(u"command")), string_t(u"setDesignerState")},
                            {symbol_t(string_t(u"state")), std::int64_t(args[1].toInteger())}});
    return Variant();
}

Variant DesignerObject::fncDebugConnect(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->debugConnect(QUrl(args[0].toString().q_str(), QUrl::TolerantMode)));
}

Variant DesignerObject::fncBeginDebugConnect(std::vector<Variant>&& args) {
    MainWindow* window = mainWindow();
    return Primitive::Boolean(window && window->beginDebugConnect(QUrl(args[0].toString().q_str(), QUrl::TolerantMode)));
}

Variant DesignerObject::fncDebugDisconnect(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->debugDisconnect();
    return Variant();
}

Variant DesignerObject::fncDebugStop(std::vector<Variant>&&) {
    if (MainWindow* window = mainWindow())
        window->debugStop();
    return Variant();
}

Variant DesignerObject::fncAddBreakPoint(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->addBreakPoint(designerContextResourceId(args[0]), int(args[1].toInteger()));
    return Variant();
}

Variant DesignerObject::fncRemoveBreakPoint(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->removeBreakPoint(designerContextResourceId(args[0]), int(args[1].toInteger()));
    return Variant();
}

Variant DesignerObject::fncClearBreakPoints(std::vector<Variant>&& args) {
    if (MainWindow* window = mainWindow())
        window->clearBreakPoints(designerContextResourceId(args[0]));
    return Variant();
}

Variant DesignerObject::fncGetValueFromDebugger(std::vector<Variant>&& args) {
    const MainWindow* window = mainWindow();
    return Primitive::String(window ? string_t(window->getValueFromDebugger(designerContextResourceId(args[0])))
                                    : string_t());
}

} // namespace jex::objects::ide
