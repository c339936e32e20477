// Connection rules bound to an actor, and the link checks that walk them.

#include <jexrt/runtime/compiled_connection_rule.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

namespace jex::ConnectionRule {

const ClassSpec* CompiledRule::cls() const {
    if (!mContext || mClassName.empty())
        return nullptr;
    if (!mResolved) {
        // Rules may only name classes that the actor registers before any link is checked.
        const Class* named = mContext->classManager().find(mClassName);
        JEX_ASSERT(named != nullptr);
        mResolved = &named->spec();
    }
    return mResolved;
}

CompiledChildrenRuleSet::CompiledChildrenRuleSet(ActorContext& context, const ChildrenRuleSet& set)
    : condition(set.condition), maxCount(set.maxCount) {
    rules.reserve(set.rules.size());
    for (const Rule& rule : set.rules)
        rules.emplace_back(context, rule);
}

CompiledParentRuleSet::CompiledParentRuleSet(ActorContext& context, const ParentRuleSet& set)
    : condition(set.condition) {
    rules.reserve(set.rules.size());
    for (const Rule& rule : set.rules)
        rules.emplace_back(context, rule);
}

namespace {

bool derives(const Class& cls, const CompiledRule& rule) {
    const ClassSpec* named = rule.cls();
    return named && cls.inheritsFrom(*named);
}

// Whether one rule accepts the candidate of that class (and node type, for the array rules).
bool accepts(const CompiledRule& rule, const Class& candidate, NodeType nodeType) {
    switch (rule.type) {
    case Type::Allow:
        return true;
    case Type::InstanceOf:
        return derives(candidate, rule);
    case Type::NotInstanceOf:
        return !derives(candidate, rule);
    case Type::InstanceOfArray:
        return derives(candidate, rule) && nodeType == NodeType::ArrayHolder;
    case Type::InstanceOfNonArray:
        return derives(candidate, rule) && nodeType != NodeType::ArrayHolder;
    }
    return false;
}

template <typename Set>
bool anyRuleAccepts(const Set& set, const Class& candidate, NodeType nodeType) {
    for (const CompiledRule& rule : set.rules)
        if (accepts(rule, candidate, nodeType))
            return true;
    return false;
}

[[noreturn]] void unsupportedChild(const IJEXObject& child, const Class& parentClass) {
    if (child.nodeType() != NodeType::Normal)
        throw exceptions::SYS::ObjectAccess_UnsupportedChildType(child.cls().name(), parentClass.name(), nullptr);
    throw exceptions::SYS::ObjectAccess_UnsupportedChildType(child.cls().name(), parentClass.name());
}

bool derivesFromAny(const Class& cls, const CompiledChildrenRuleSet& set) {
    for (const CompiledRule& rule : set.rules)
        if (derives(cls, rule))
            return true;
    return false;
}

void checkLimit(const CompiledChildrenRuleSet& set, const Class& parentClass, IJEXObject& child,
                const std::vector<const IJEXObject*>& existingChildren) {
    for (const CompiledRule& rule : set.rules)
        JEX_ASSERT(rule.type == ConnectionRule::Type::InstanceOf);
    // Each existing child counts once for every rule whose class it derives from.
    std::uint64_t count = 0;
    for (const CompiledRule& rule : set.rules)
        for (const IJEXObject* existing : existingChildren)
            if (derives(existing->cls(), rule))
                ++count;
    if (derivesFromAny(child.cls(), set)) {
        if (child.nodeType() == NodeType::ArrayHolder) {
            auto* holder = dynamic_cast<IJEXArrayHolder*>(&child);
            JEX_ASSERT(holder != nullptr);
            count += holder->getArrayElementIdList().size();
        } else {
            ++count;
        }
    }
    if (count > set.maxCount)
        throw exceptions::SYS::ObjectAccess_UnsupportedMultipleObject(
            parentClass.name(), child.cls().name().str(), static_cast<std::int64_t>(set.maxCount + 1));
}

} // namespace

void acceptChild(const IJEXObject& parent, IJEXObject& child, const std::vector<const IJEXObject*>& existingChildren) {
    const Class& parentClass = parent.cls();
    const Class& childClass = child.cls();
    const bool remembers = !parentClass.childrenRulesCount();
    if (remembers && parentClass.admittedChild().holds(childClass, parent.nodeType(), child.nodeType()))
        return;
    for (const CompiledChildrenRuleSet& set : parentClass.childrenRuleSets()) {
        if (!set.condition.check(parentClass.features(), parent.nodeType()))
            continue;
        if (set.maxCount != ChildrenRuleSet::kNoLimit)
            checkLimit(set, parentClass, child, existingChildren);
        else if (!anyRuleAccepts(set, childClass, child.nodeType()))
            unsupportedChild(child, parentClass);
    }
    if (remembers)
        parentClass.admittedChild().remember(childClass, parent.nodeType(), child.nodeType());
}

void acceptParent(const IJEXObject& child, const IJEXObject& parent) {
    const Class& childClass = child.cls();
    const Class& parentClass = parent.cls();
    if (childClass.admittedParent().holds(parentClass, child.nodeType(), parent.nodeType()))
        return;
    for (const CompiledParentRuleSet& set : childClass.parentRuleSets()) {
        if (!set.condition.check(childClass.features(), child.nodeType()))
            continue;
        for (const CompiledRule& rule : set.rules)
            JEX_ASSERT(rule.type != Type::InstanceOfArray && rule.type != Type::InstanceOfNonArray);
        if (!anyRuleAccepts(set, parentClass, parent.nodeType()) &&
            !flagged(childClass.features() & ClassFeature::LenientParentRules))
            unsupportedChild(child, parentClass);
    }
    childClass.admittedParent().remember(parentClass, child.nodeType(), parent.nodeType());
}

} // namespace jex::ConnectionRule
