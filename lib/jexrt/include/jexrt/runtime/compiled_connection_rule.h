#pragma once

// Connection rules bound to one actor: each rule resolves its class name in the actor's
// class manager on first use and caches the class's declaration. The object model's link
// checks walk a class's compiled sets (its own first, then its base class's).

#include <jexrt/runtime/connection_rule.h>

#include <jex/types/qname.h>

#include <cstdint>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class IJEXObject;

namespace ConnectionRule {

class CompiledRule {
public:
    // Type 0, no class, no context: resolves to nothing.
    CompiledRule() = default;
    CompiledRule(ActorContext& context, const Rule& rule) : type(rule.type), mClassName(rule.cls), mContext(&context) {}

    // The named class's declaration; null without context or class name. A name that the
    // actor has not registered is a broken invariant.
    const ClassSpec* cls() const;
    const qname_t& className() const noexcept { return mClassName; }

    Type type = Type::Allow;

private:
    qname_t mClassName;
    ActorContext* mContext = nullptr;
    mutable const ClassSpec* mResolved = nullptr;
};

struct CompiledChildrenRuleSet {
    CompiledChildrenRuleSet() = default;
    CompiledChildrenRuleSet(ActorContext& context, const ChildrenRuleSet& set);

    Condition condition;
    std::vector<CompiledRule> rules;
    std::uint64_t maxCount = ChildrenRuleSet::kNoLimit;
};

struct CompiledParentRuleSet {
    CompiledParentRuleSet() = default;
    CompiledParentRuleSet(ActorContext& context, const ParentRuleSet& set);

    Condition condition;
    std::vector<CompiledRule> rules;
};

// The class of the objects that a class's rule sets (its children sets, or its parent sets)
// last accepted, with the node types of both objects then: a long list filled with children of
// one class asks the rules once. Nothing else enters a verdict without a count (the
// conditions read the class's features and the object's node type, the rules the other
// object's class and node type), and every class stays until its actor ends.
class Admitted {
public:
    bool holds(const Class& other, NodeType own, NodeType others) const noexcept {
        return mOther == &other && mOwn == own && mOthers == others;
    }
    void remember(const Class& other, NodeType own, NodeType others) noexcept {
        mOther = &other;
        mOwn = own;
        mOthers = others;
    }

private:
    const Class* mOther = nullptr;
    NodeType mOwn = NodeType::Normal;
    NodeType mOthers = NodeType::Normal;
};

// The link checks of the object tree. Each throws the SYS error of a refusal and returns
// normally when the link is allowed.

// May child be linked under parent? existingChildren are the parent's current children with
// every array holder replaced by its elements (what limited sets count; the caller gathers
// them only when Class::childrenRulesCount); a new array holder counts as the number of its
// elements. Without a count, the verdict for the child's class is remembered by the parent's.
void acceptChild(const IJEXObject& parent, IJEXObject& child, const std::vector<const IJEXObject*>& existingChildren);
// May child be linked under parent, by the child's parent rules? Remembered by the child's
// class for the parent's, as acceptChild's verdict is.
void acceptParent(const IJEXObject& child, const IJEXObject& parent);

} // namespace ConnectionRule
} // namespace jex
