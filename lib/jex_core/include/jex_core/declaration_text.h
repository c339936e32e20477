#pragma once

// The names and signature texts of the library's class declarations, made from string literals
// without counting their length at run time. Signature texts are kept exactly as written,
// blanks included: the runtime parses them.

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/symbol.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::objects::core {

template <std::size_t N>
symbol_t sym(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

template <std::size_t N>
const MethodSignature& signature(const char16_t (&text)[N]) {
    return MethodSignature::fromStringLiteral(text, N - 1);
}

// A method of a declaration with one signature, or with its overloads; no parameter candidates.
template <std::size_t N>
MethodSpec declareMethod(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers, const MethodSignature& sig) {
    return MethodSpec(api, sym(name), modifiers, sig, MethodSpec::ParamCandidates());
}

template <std::size_t N>
MethodSpec declareMethod(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers,
                         std::vector<MethodSignature> overloads) {
    return MethodSpec(api, sym(name), modifiers, std::move(overloads), MethodSpec::ParamCandidates());
}

// A property of a declaration with the default validator and no candidates.
template <std::size_t N, std::size_t T>
PropertySpec declareProperty(ApiInfo api, const char16_t (&name)[N], PropertyModifier modifiers,
                             const char16_t (&type)[T]) {
    return PropertySpec(api, sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), Validator(),
                        std::vector<CandidateInfo>());
}

} // namespace jex::objects::core
