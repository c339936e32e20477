#pragma once

// An event raised by native code with its arguments listed as names and values, in the order
// the event keeps them, instead of an argument map: a source that raises the same event on
// every input names its arguments once (function statics) and builds no map per raise, and
// the actor's spare event is sent again while its arguments have those names in that order.

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>

namespace jex {

// Sends as IJEXObject::sendEvent does with the same arguments as read-only ones (posted
// instead in compatibility mode), without in-out arguments.
IJEXObject::EventResult sendListedEvent(IJEXObject::LocalReference&& target, const symbol_t& eventName,
                                        EventArgumentList arguments);

} // namespace jex
