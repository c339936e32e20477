#pragma once

// Designer messages, the maps keyed by "command" that the IDE's widgets and the IDE's core
// actors exchange: the keys as literals and the one way up to the core.

#include <jex/types/symbol.h>

#include <any>
#include <cstddef>
#include <unordered_map>

namespace jex {

class AppContext;

using DesignerMessage = std::unordered_map<symbol_t, std::any>;

namespace designer_message {

// u"command"_key: the cached symbol of the literal.
inline const symbol_t& operator""_key(const char16_t* text, std::size_t length) {
    return symbol_t::fromStringLiteral(text, length);
}

// Multicast from the null address to the actors of the service "Quillon.core", port
// "message", in a parcel of the designer's down-stream header; nothing without receivers.
void sendToCore(AppContext& context, DesignerMessage&& message);

} // namespace designer_message

} // namespace jex
