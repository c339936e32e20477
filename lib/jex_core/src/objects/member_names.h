#pragma once

// Names of members that several core classes read or declare.

#include <jex/types/symbol.h>

#include <string>

namespace jex::objects::core {

inline const symbol_t& valueName() { return symbol_t::fromStringLiteral(u"value", 5); }
inline const symbol_t& lengthName() { return symbol_t::fromStringLiteral(u"length", 6); }
inline const symbol_t& rowsName() { return symbol_t::fromStringLiteral(u"rows", 4); }
inline const symbol_t& columnsName() { return symbol_t::fromStringLiteral(u"columns", 7); }
// The name of the "<default>" property.
inline const symbol_t& defaultName() { return symbol_t::fromStringLiteral(u"<default>", 9); }

// The name of a zero-terminated text.
inline symbol_t symbolOf(const char16_t* text) {
    return symbol_t::fromStringLiteral(text, std::char_traits<char16_t>::length(text));
}

} // namespace jex::objects::core
