// Posting events from scripts: an event object raised on this object, at once or from the
// actor's event loop, or the event being handled passed on to the handlers above.

#include <jex_core/objects/object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::core {

// Arguments: an optional event object and an optional Boolean that asks for immediate
// delivery. Without them, a handler passes the event it is handling on, delivered the way it
// came; outside any handler there is nothing to pass on, which is refused like a non-event.
Variant Object::fncPostEvent(std::vector<Variant>&& args) {
    ActorContext& ctx = context();
    Reference::Local<IJEXObject> target;
    Reference::Local<IJEXObject> event;
    bool immediate = false;
    if (!args.empty()) {
        target = Reference::Local<IJEXObject>(self());
        event = std::move(args[0]).toReference(ctx, TypeInfo::Unspecified());
        // The previous generation delivered every event from the queue.
        immediate = args.size() > 1 ? args[1].toBoolean() : !ctx.isCompatMode();
    } else {
        target = getParent();
        auto handling = ctx.engine().getHandlingEventObject();
        event = std::move(handling.first);
        immediate = handling.second == EventModel::Send;
    }
    auto* ev = dynamic_cast<IJEXEventObject*>(event.get());
    if (ev == nullptr)
        throw exceptions::SYS::Script_NonPostableEvent();

    ev->updateEventFrom(target);
    if (immediate) {
        Engine::EventResult result = ctx.engine().sendEventObject(event);
        return result.first ? std::move(result.second) : Variant();
    }
    ctx.engine().postEventObject(event);
    return Variant();
}

} // namespace jex::objects::core
