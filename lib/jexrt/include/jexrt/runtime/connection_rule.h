#pragma once

// Declarations of which children a class accepts and under which parents it may be placed.
// A rule names a class (resolved per actor when the class is made) and says how a
// candidate's class must relate to it.

#include <jexrt/runtime/class_feature.h>

#include <jex/types/qname.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace jex {

// The kind of node an object is in the object tree.
enum class NodeType : std::uint8_t {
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

// Decides whether a rule set applies to a class (its features) and object (its node type).
class Condition {
public:
    // Applies always.
    Condition() = default;
    // Applies when the class has any bit of feature (present) or none of them (!present).
    Condition(ClassFeature feature_, bool present)
        : feature(feature_), byFeature(true), featurePresent(present) {}

    // Applies to array nodes (any node type but Normal).
    static Condition isArray() { return Condition(true); }
    // Applies to Normal nodes.
    static Condition isNotArray() { return Condition(false); }

    bool check(ClassFeature features, NodeType nodeType) const noexcept {
        if (byFeature)
            return flagged(features & feature) == featurePresent;
        if (byNodeType)
            return (nodeType != NodeType::Normal) == arrayExpected;
        return true;
    }

    ClassFeature feature = ClassFeature::None;
    bool byFeature = false;
    bool arrayExpected = false;
    bool byNodeType = false;
    bool featurePresent = false;

private:
    explicit Condition(bool array) : arrayExpected(array), byNodeType(true) {}
};

// Which children an object accepts while the condition holds, with an optional limit.
struct ChildrenRuleSet {
    static constexpr std::uint64_t kNoLimit = ~std::uint64_t(0);

    ChildrenRuleSet() = default;
    explicit ChildrenRuleSet(Condition condition_) : condition(std::move(condition_)) {}
    ChildrenRuleSet(Condition condition_, Rule rule) : condition(std::move(condition_)), rules{std::move(rule)} {}
    ChildrenRuleSet(Condition condition_, std::vector<Rule> rules_)
        : condition(std::move(condition_)), rules(std::move(rules_)) {}
    ChildrenRuleSet(Condition condition_, std::uint64_t maxCount_, Rule rule)
        : condition(std::move(condition_)), rules{std::move(rule)}, maxCount(maxCount_) {}
    ChildrenRuleSet(Condition condition_, std::uint64_t maxCount_, std::vector<Rule> rules_)
        : condition(std::move(condition_)), rules(std::move(rules_)), maxCount(maxCount_) {}

    Condition condition;
    std::vector<Rule> rules;
    std::uint64_t maxCount = kNoLimit;
};

// Under which parents an object may be placed while the condition holds.
struct ParentRuleSet {
    ParentRuleSet() = default;
    explicit ParentRuleSet(Condition condition_) : condition(std::move(condition_)) {}
    ParentRuleSet(Condition condition_, Rule rule) : condition(std::move(condition_)), rules{std::move(rule)} {}
    ParentRuleSet(Condition condition_, std::vector<Rule> rules_)
        : condition(std::move(condition_)), rules(std::move(rules_)) {}

    Condition condition;
    std::vector<Rule> rules;
};

} // namespace ConnectionRule
} // namespace jex
