#pragma once

// A designer message down to the IDE's design-time actors: the map (with its "command") goes
// to every actor registered under the service "Quillon.core" and the port "message", from the
// null address. No answer is awaited; without such an actor nothing is sent.

#include <jex/types/symbol.h>

#include <any>
#include <unordered_map>

namespace jex {

class ActorManager;

void sendDesignerDownStreamMessage(const ActorManager& actors, std::unordered_map<symbol_t, std::any>&& message);

} // namespace jex
