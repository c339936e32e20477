#pragma once

// Names written as UTF-16 literals in the actor context's set-up, interned on first use.

#include <jex/types/qname.h>

#include <cstddef>

namespace jex::context_literals {

template <std::size_t N>
const namespace_t& literalNamespace(const char16_t (&text)[N]) {
    return namespace_t::fromStringLiteral(text, N - 1);
}

template <std::size_t N>
const qname_t& literalName(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

} // namespace jex::context_literals
