#pragma once

// The names and signature texts of the library's class declarations, made from string literals
// without counting their length at run time, and the methods, properties and constants the
// class libraries declare most. Signature texts are kept exactly as written, blanks included:
// the runtime parses them on a method's first use.

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::core {

template <std::size_t N>
symbol_t sym(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// A signature text, parsed by the method's declaration when the method is first used.
template <std::size_t N>
SignatureText signature(const char16_t (&text)[N]) {
    return SignatureText{text, N - 1};
}

// A method of a declaration with one signature, or with its overloads; no parameter candidates.
template <std::size_t N>
MethodSpec declareMethod(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers, SignatureText sig) {
    return MethodSpec(api, sym(name), modifiers, sig, MethodSpec::ParamCandidates());
}

template <std::size_t N>
MethodSpec declareMethod(ApiInfo api, const char16_t (&name)[N], MethodModifier modifiers,
                         std::vector<SignatureText> overloads) {
    return MethodSpec(api, sym(name), modifiers, std::move(overloads), MethodSpec::ParamCandidates());
}

// A property of a declaration with the default validator and no candidates.
template <std::size_t N, std::size_t T>
PropertySpec declareProperty(ApiInfo api, const char16_t (&name)[N], PropertyModifier modifiers,
                             const char16_t (&type)[T]) {
    return PropertySpec(api, sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), Validator(),
                        std::vector<CandidateInfo>());
}

// A property of the first version with the default validator and no candidates.
template <std::size_t N, std::size_t T>
PropertySpec declareProperty(const char16_t (&name)[N], PropertyModifier modifiers, const char16_t (&type)[T]) {
    return declareProperty(ApiInfo(1), name, modifiers, type);
}

// A read-only property of the first version.
template <std::size_t N, std::size_t T>
PropertySpec readOnly(const char16_t (&name)[N], const char16_t (&type)[T]) {
    return declareProperty(ApiInfo(1), name, PropertyModifier::Readable, type);
}

// A method of the given version with one signature text.
template <std::size_t N, std::size_t S>
MethodSpec declareMethodSince(ApiVersion since, const char16_t (&name)[N], MethodModifier modifiers,
                              const char16_t (&text)[S]) {
    return MethodSpec(ApiInfo(since), sym(name), modifiers, signature(text), MethodSpec::ParamCandidates());
}

// An integer constant, of the first version unless told.
inline ConstantSpec constant(const char16_t* name, std::int64_t value, ApiVersion since = 1) {
    return ConstantSpec(ApiInfo(since), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace jex::objects::core
