#include <jex/types/qname.h>

#include "qname_parse.h"
#include <jex/types/literal_cache.h>

namespace jex {
namespace {

// The parts of a literal name share the thread's interned records; the cached name keeps
// them, so they need no literal cache of their own.
std::vector<symbol_t> literalParts(const char16_t* text, std::size_t length) {
    std::vector<symbol_t> parts;
    detail::forEachNamePart(text, length, [&parts](const char16_t* part, std::size_t partLength) {
        parts.push_back(symbol_t::intern(part, partLength, symbol_t::calcHash(part, partLength)));
    });
    return parts;
}

// The calling thread's cached name of a literal text.
template <class Name>
const Name& cachedLiteral(const char16_t* text, std::size_t length) {
    if (text == nullptr || length == 0) {
        static const Name empty;
        return empty;
    }
    thread_local detail::owned_literal_cache<Name> cache;
    return cache.get(text, length, [&](const string_t&) { return Name::fromSymbols(literalParts(text, length)); });
}

} // namespace

const namespace_t& namespace_t::fromStringLiteral(const char16_t* text, std::size_t length) {
    return cachedLiteral<namespace_t>(text, length);
}

const qname_t& qname_t::fromStringLiteral(const char16_t* text, std::size_t length) {
    return cachedLiteral<qname_t>(text, length);
}

} // namespace jex
