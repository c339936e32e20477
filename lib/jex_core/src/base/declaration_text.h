#pragma once

// The names and signature texts of the library's class declarations, made from string literals
// without counting their length at run time. Signature texts are kept exactly as written,
// blanks included: the runtime parses them.

#include <jexrt/runtime/method_signature.h>

#include <jex/types/symbol.h>

#include <cstddef>

namespace jex::objects::core {

template <std::size_t N>
symbol_t sym(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

template <std::size_t N>
const MethodSignature& signature(const char16_t (&text)[N]) {
    return MethodSignature::fromStringLiteral(text, N - 1);
}

} // namespace jex::objects::core
