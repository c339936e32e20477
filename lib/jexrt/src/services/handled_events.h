#pragma once

// The events whose handlers run on this thread, innermost last, as the engines that run them
// list them (engine_event.cpp).

#include <jexrt/runtime/handle.h>

namespace jex {

class Engine;

// Whether the object is the sender of an event whose handler the engine runs now. A send lends
// its sender to its event instead of holding it (ActorContext::makeEventObject), so while the
// handler runs the event holds the sender as a reference of the event's own would: a sender
// that the handler takes from every other holder is still no temporary object.
bool sendsAHandledEvent(const Engine& engine, const Handle::Id& object);

} // namespace jex
