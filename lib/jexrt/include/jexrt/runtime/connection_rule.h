#pragma once

// Declarations of which children a class accepts and under which parents it may be placed.
// A rule names a class (resolved per actor when the class is made) and says how a
// candidate's class must relate to it.

#include <jex/types/qname.h>

#include <cstdint>
#include <utility>

namespace jex {

// The kind of node an object is in the object tree.
enum class NodeType : std::int32_t {
    Normal = 0,
    ArrayHolder = 1,
    ArrayPrototype = 2,
    ArrayElement = 3,
};

namespace ConnectionRule {

// How a candidate class C must relate to the rule's class.
enum class Type : std::int32_t {
    Allow = 0,              // always; no class is named
    InstanceOf = 1,         // C is the class or derives from it
    NotInstanceOf = 2,      // C neither is the class nor derives from it
    InstanceOfArray = 3,    // C derives from the class and the candidate is an array holder (children only)
    InstanceOfNonArray = 4, // C derives from the class and the candidate is no array holder (children only)
};

struct Rule {
    // Accepts every class.
    Rule() = default;
    // Accepts the class and classes derived from it.
    explicit Rule(qname_t cls) : Rule(std::move(cls), Type::InstanceOf) {}
    // Every type but Allow needs a class.
    Rule(qname_t cls, Type type);

    Type type = Type::Allow;
    qname_t cls;
};

} // namespace ConnectionRule
} // namespace jex
