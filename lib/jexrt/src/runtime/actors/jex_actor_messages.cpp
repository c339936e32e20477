// What the script actor does with the messages it receives once it runs: most become script
// events, queued on the engine and run when the actor handles its posted-event message.

#include <jexrt/runtime/jexvm_actor.h>

#include "jex_actor_events.h"

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/runtime/window_manager.h>

#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

namespace jex_actor {

void postScriptEvent(ActorContext& ctx, const symbol_t& name, const Reference::Local<IJEXObject>& source,
                     EventProperties&& properties) {
    const Reference::Local<IJEXObject> event = ctx.makeEventObject(name, source);
    auto* ev = dynamic_cast<IJEXEventObject*>(event.get());
    JEX_ASSERT(ev != nullptr);
    for (auto& [key, value] : properties)
        ev->addSpecialEventProperty(key, std::move(value), false);
    ctx.engine().postEventObject(event);
}

Reference::Local<IJEXObject> rootOrNone(const ActorContext& ctx) {
    const Handle::Id root = ctx.rootObjectId();
    return root.empty() ? Reference::Local<IJEXObject>() : Reference::Local<IJEXObject>(root);
}

void invokeMember(const Reference::Local<IJEXObject>& object, const char16_t* name, std::vector<Variant>&& arguments) {
    object->method(symbol_t(string_t(name)), -1).invoke(std::move(arguments), false);
}

} // namespace jex_actor

using jex_actor::invokeMember;
using jex_actor::postScriptEvent;
using jex_actor::rootOrNone;

namespace {

symbol_t messageName(const char16_t* text) {
    return symbol_t(string_t(text));
}

} // namespace

void JEXvmActor::onReceiveMessage(const ActorAddress& sender, Parcel&& parcel) {
    // Before its start script has run the actor has nothing to hand a message to.
    if (isLoadingStartScript()) {
        mHeldMessages.emplace_back(sender, std::move(parcel));
        return;
    }
    switch (parcel.header()) {
    case PH_RT_EventPosted:
        onEventPosted(parcel);
        break;
    case PH_RT_ReserveGC:
        onReservedGC(parcel);
        break;
    case PH_RT_ReserveReflect:
        onReservedReflect(parcel);
        break;
    case PH_RT_ReserveSync:
        onReservedSyncObject(parcel);
        break;
    case PH_RT_WindowStateChanged:
        onWindowStateChanged(parcel);
        break;
    case PH_RT_OnContextMessage:
        onContextMessageReceived(parcel);
        break;
    case PH_RT_OnDesignerUpStreamMessage:
        onDesignerUpStreamMessageReceived(parcel);
        break;
    case PH_RT_OnDesignerDownStreamMessage:
        onDesignerDownStreamMessageReceived(parcel);
        break;
    case PH_RT_MenuSelected:
        onMenuSelected(parcel);
        break;
    case PH_RT_Invoke:
        onInvokeReceived(parcel);
        break;
    case PH_RT_TaskProgress:
        onTaskProgressReceived(parcel);
        break;
    case PH_RT_TaskResult:
        onTaskResultReceived(parcel);
        break;
    default:
        break;
    }
}

void JEXvmActor::onEventPosted(Parcel& /*parcel*/) {
    // At most one such message waits, so this one runs every event queued meanwhile.
    Engine& engine = mCtx->engine();
    while (engine.executePostedEvent()) {
    }
}

void JEXvmActor::onReservedReflect(Parcel& /*parcel*/) {
    mCtx->pvo().reflect();
}

void JEXvmActor::onReservedSyncObject(Parcel& /*parcel*/) {
    // The pass shows the executing status on the shell itself.
    mCtx->objectManager().syncObject(true);
}

void JEXvmActor::onWindowStateChanged(Parcel& parcel) {
    const auto state = parcel.read<WindowState>();
    if (const Reference::Local<IJEXObject> root = rootOrNone(*mCtx)) {
        postScriptEvent(*mCtx, messageName(u"WindowStateChanged"), root,
                        {{messageName(u"state"), Variant(Primitive::Integer(static_cast<std::int32_t>(state)))}});
    }
}

void JEXvmActor::onMenuSelected(Parcel& parcel) {
    const auto id = parcel.read<string_t>();
    if (const Reference::Local<IJEXObject> root = rootOrNone(*mCtx))
        postScriptEvent(*mCtx, messageName(u"MenuSelected"), root, {{messageName(u"id"), Variant(Primitive::String(id))}});
}

void JEXvmActor::onContextMessageReceived(Parcel& parcel) {
    const auto message = parcel.read<std::unordered_map<symbol_t, binary_t>>();
    if (message.empty())
        return;
    const Reference::Local<IJEXObject> map = mCtx->makeMapObject();
    for (const auto& [key, value] : message) {
        std::vector<Variant> arguments;
        arguments.emplace_back(Primitive::String(key.str()));
        arguments.emplace_back(Primitive::Binary(value));
        invokeMember(map, u"[]=", std::move(arguments));
    }
    invokeMember(map, u"<freeze>", {});
    if (const Reference::Local<IJEXObject> root = rootOrNone(*mCtx))
        postScriptEvent(*mCtx, messageName(u"InterContextMessage"), root, {{messageName(u"param"), Variant(map)}});
}

} // namespace jex
