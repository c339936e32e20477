#include "base/member_declarations.h"

#include <jex_core/declaration_text.h>
#include <jexrt/runtime/candidate_info.h>

#include <jex/types/string.h>

#include <string>
#include <utility>

namespace jex::objects::compatible {

MethodSpec declaredMethod(ApiVersion since, const char16_t* name, MethodModifier modifier,
                          std::vector<SignatureText> overloads, MethodSpec::ParamCandidates candidates) {
    return MethodSpec(ApiInfo(since), symbol_t(string_t(name)), modifier, std::move(overloads), std::move(candidates));
}

ConstantSpec declaredConstant(ApiVersion since, const char16_t* name, std::int64_t value) {
    return core::constant(name, value, since);
}

MethodSpec::ParamCandidates enumCandidates(const char16_t* parameter, const char16_t* candidates) {
    return {{symbol_t(string_t(parameter)),
             CandidateInfo::fromStringLiteral(candidates, std::char_traits<char16_t>::length(candidates))}};
}

} // namespace jex::objects::compatible
