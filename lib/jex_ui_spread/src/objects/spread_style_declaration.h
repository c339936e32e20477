#pragma once

// Declaration helpers of the style classes: a property with its type text, check and hint,
// and a plain integer constant.

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstdint>
#include <vector>

namespace jex::objects::spread {

using core::constant;
using core::sym;

template <std::size_t N>
inline std::vector<CandidateInfo> hint(const char16_t (&text)[N]) {
    return CandidateInfo::fromStringLiteral(text, N - 1);
}

template <std::size_t N, std::size_t T>
PropertySpec declare(const char16_t (&name)[N], PropertyModifier modifier, const char16_t (&type)[T],
                      Validator validator = Validator(), std::vector<CandidateInfo> candidates = {}) {
    return PropertySpec(ApiInfo(1), sym(name), modifier, TypeInfo::fromStringLiteral(type, T - 1), validator,
                        candidates);
}

} // namespace jex::objects::spread
