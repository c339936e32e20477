#pragma once

// The event of a native send as the send road takes it and gives it back: the object with its
// event interface, so that neither the actor's spare event nor a new one is cast again on the
// way. A widget raises the same few events with the same arguments on every input, so a send
// reuses the actor's one spare event when its arguments are the send's.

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

// A "JEX::Common::Core::Event" for a send whose arguments are named as the keys of `arguments`
// and then of `more` (may be null): the actor's spare event when its arguments are those
// (IJEXEventObject::hasArguments), which the caller then gives their values as to a new
// event's. With `sending`, the caller holds the source until the send ends and then gives the
// event back (or, leaving by an exception, has it keepEventFrom): a source that something else
// holds strongly is lent to the event meanwhile (IJEXEventObject::lendEventFrom), except while
// the debugger runs.
SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       const std::unordered_map<symbol_t, Variant>& arguments,
                       const std::unordered_map<symbol_t, Variant>* more, bool sending);
// The same for a send whose arguments are named as `arguments`, in their order. A spare event
// whose arguments are the very ones of the list takes their values at once
// (IJEXEventObject::setListedValues), and `filled` is true; otherwise the caller gives them.
SentEvent takeEventFor(ActorContext& context, const symbol_t& eventName, const Reference::Local<IJEXObject>& source,
                       EventArgumentList arguments, bool sending, bool& filled);
// After a send: an event that nothing but `event` holds any longer, and that parks
// (IJEXEventObject::park), becomes the actor's spare event, which its reference manager keeps
// out of sight (ReferenceManager::keepSpare). Not while the debugger runs, whose views show
// objects by their handles. Any other event keeps its lent source
// (IJEXEventObject::keepEventFrom). `event` is empty afterwards; `ev` is its interface.
void giveBackEvent(ActorContext& context, Reference::Local<IJEXObject>&& event, IJEXEventObject& ev);

} // namespace jex
