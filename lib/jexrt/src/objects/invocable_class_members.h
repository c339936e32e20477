#pragma once

// The members every invocable builtin class declares: "<invoke>" and the two hidden flags
// through which a method accessor bound to one of its objects learns whether the call is
// static and constant.

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/symbol.h>

#include <vector>

namespace jex::objects::builtin::invocable {

inline const symbol_t& isStaticInvoker() {
    return symbol_t::fromStringLiteral(u"<is_static_invoker>", 19);
}
inline const symbol_t& isConstInvoker() {
    return symbol_t::fromStringLiteral(u"<is_const_invoker>", 18);
}
inline const symbol_t& invoke() {
    return symbol_t::fromStringLiteral(u"<invoke>", 8);
}

// A hidden, readable boolean flag.
inline PropertySpec declareFlag(const symbol_t& name) {
    return PropertySpec(ApiInfo::hidden(1), name, PropertyModifier::Readable, TypeInfo::fromStringLiteral(u"bool", 4),
                        Validator(), std::vector<CandidateInfo>());
}

} // namespace jex::objects::builtin::invocable
