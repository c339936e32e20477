#pragma once

// The members of this library's class declarations, from names and texts that tables hold.

#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method_signature.h>

#include <cstdint>
#include <vector>

namespace jex::objects::compatible {

MethodSpec declaredMethod(ApiVersion since, const char16_t* name, MethodModifier modifier,
                          std::vector<SignatureText> overloads, MethodSpec::ParamCandidates candidates = {});

ConstantSpec declaredConstant(ApiVersion since, const char16_t* name, std::int64_t value);

// The candidates of one parameter from a literal list such as "enum:<name>".
MethodSpec::ParamCandidates enumCandidates(const char16_t* parameter, const char16_t* candidates);

} // namespace jex::objects::compatible
