#pragma once

// The event of a native send as the send road takes it and gives it back: the object with its
// event interface, so that neither the actor's spare event nor a new one is cast again on the
// way (ActorContext::makeEventObject and spareEventObject cast the objects they are given).

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <unordered_map>

namespace jex {

class ActorContext;

struct SentEvent {
    Reference::Local<IJEXObject> object;
    IJEXEventObject* ev = nullptr;
};

// ActorContext::makeEventObject for a send with argument maps.
SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       const std::unordered_map<symbol_t, Variant>& arguments,
                       const std::unordered_map<symbol_t, Variant>* more, bool sending);
// The same for a send whose arguments are named as `arguments`, in their order. A spare event
// whose arguments are the very ones of the list takes their values at once
// (IJEXEventObject::setListedValues), and `filled` is true; otherwise the caller gives them.
SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       EventArgumentList arguments, bool sending, bool& filled);
// ActorContext::spareEventObject for an event whose interface is `ev`.
void giveBackEvent(ActorContext& context, Reference::Local<IJEXObject>&& event, IJEXEventObject& ev);

} // namespace jex
