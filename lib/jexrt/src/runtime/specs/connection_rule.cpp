#include <jexrt/runtime/connection_rule.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::ConnectionRule {

Rule::Rule(qname_t cls_, Type type_) : type(type_), cls(std::move(cls_)) {
    // A class library that names no class for a typed rule has a definition fault.
    JEX_ASSERT(type == Type::Allow || !cls.empty());
}

} // namespace jex::ConnectionRule
