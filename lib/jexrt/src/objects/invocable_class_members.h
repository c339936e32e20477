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

// Looked up once: calls ask for them (a literal's symbol is found in a table).
inline const symbol_t& isStaticInvoker() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<is_static_invoker>", 19);
    return name;
}
inline const symbol_t& isConstInvoker() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<is_const_invoker>", 18);
    return name;
}
inline const symbol_t& invoke() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<invoke>", 8);
    return name;
}

// A hidden, readable boolean flag.
inline PropertySpec declareFlag(const symbol_t& name) {
    return PropertySpec(ApiInfo::hidden(1), name, PropertyModifier::Readable, TypeInfo::fromStringLiteral(u"bool", 4),
                        Validator(), std::vector<CandidateInfo>());
}

} // namespace jex::objects::builtin::invocable
