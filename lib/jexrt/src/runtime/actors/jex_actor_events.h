#pragma once

// Helpers of the script actor's message handlers: script events and calls on script objects.

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class IJEXObject;

namespace jex_actor {

using EventProperties = std::vector<std::pair<symbol_t, Variant>>;

// Makes the event with its properties and queues it on the engine; it runs when the actor
// handles PH_RT_EventPosted.
void postScriptEvent(ActorContext& ctx, const symbol_t& name, const Reference::Local<IJEXObject>& source,
                     EventProperties&& properties);

// The root object, or an empty reference while the actor has none.
Reference::Local<IJEXObject> rootOrNone(const ActorContext& ctx);

// Calls the object's member as a script call would.
void invokeMember(const Reference::Local<IJEXObject>& object, const char16_t* name, std::vector<Variant>&& arguments);

} // namespace jex_actor
} // namespace jex
