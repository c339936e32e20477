#include <jexrt/runtime/class_manager.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>

#include <algorithm>

namespace jex {

namespace {

// The first character of a constant's name decides its kind.
bool isDollar(const symbol_t& name) noexcept {
    return !name.empty() && name.str()[0] == u'$';
}

bool has(ClassManager::ConstantType flags, ClassManager::ConstantType bit) noexcept {
    return flagged(flags & bit);
}

void appendOnce(std::vector<namespace_t>& list, const namespace_t& ns) {
    if (std::find(list.begin(), list.end(), ns) == list.end())
        list.push_back(ns);
}

} // namespace

ClassManager::ConstantMap& ClassManager::constantsFor(const qname_t& name) {
    return isDollar(name.name()) ? mDollarConstants : mNamespaceConstants;
}

detail::QNameIndex& ClassManager::constantIndexFor(const qname_t& name) {
    return isDollar(name.name()) ? mDollarConstantIndex : mNamespaceConstantIndex;
}

void ClassManager::registerNamespaceConstant(const qname_t& name, Primitive&& value) {
    ConstantMap& constants = constantsFor(name);
    if (constants.find(name) != constants.end())
        throw exceptions::SYS::NamespaceConstantDefinition_DuplicatedNamespaceConstantName(name.ns(), name.name());
    const auto entry = constants.emplace(name, std::move(value)).first;
    constantIndexFor(name).insert(entry->first);
    // A namespace instance's constants come before its children and members.
    context().nameCache().namesChanged();
}

void ClassManager::unregisterNamespaceConstant(const qname_t& name) {
    ConstantMap& constants = constantsFor(name);
    const auto found = constants.find(name);
    if (found == constants.end())
        return;
    constantIndexFor(name).erase(found->first);
    constants.erase(found);
    // No remembered name answer changes: constants are never remembered.
}

void ClassManager::addUsingNamespaceConstants(const namespace_t& ns, ConstantType flags) {
    if (has(flags, ConstantType::Dollar))
        appendOnce(mUsingDollarConstantNamespaces, ns);
    if (has(flags, ConstantType::Namespace))
        appendOnce(mUsingConstantNamespaces, ns);
}

void ClassManager::addUsingNamespace(const namespace_t& ns) {
    appendOnce(mUsingNamespaces, ns);
    addUsingClass(qname_t(ns, symbol_t::fromStringLiteral(u"*", 1)), symbol_t());
    appendOnce(mUsingDollarConstantNamespaces, ns);
}

const Primitive* ClassManager::findNamespaceConstant(const qname_t& name, ConstantType flags) const {
    if (has(flags, ConstantType::Dollar) && isDollar(name.name())) {
        const auto found = mDollarConstants.find(name);
        if (found != mDollarConstants.end())
            return &found->second;
    }
    if (has(flags, ConstantType::Namespace)) {
        const auto found = mNamespaceConstants.find(name);
        if (found != mNamespaceConstants.end())
            return &found->second;
    }
    return nullptr;
}

const Primitive* ClassManager::findNamespaceConstant(const symbol_t& name, const namespace_t& from,
                                                     ConstantType flags) const {
    if (has(flags, ConstantType::Dollar) && isDollar(name)) {
        if (const Primitive* value =
                searchConstants(name, from, mUsingDollarConstantNamespaces, mDollarConstants, mDollarConstantIndex))
            return value;
    }
    if (has(flags, ConstantType::Namespace))
        return searchConstants(name, from, mUsingConstantNamespaces, mNamespaceConstants, mNamespaceConstantIndex);
    return nullptr;
}

bool ClassManager::isStandInBeforeWaitingExtras(const symbol_t& name, const Primitive* found) const {
    if (mWaitingExtras.empty() || found == nullptr)
        return false;
    static const namespace_t& standIns = namespace_t::fromStringLiteral(u"__compat", 8);
    const qname_t* key = mDollarConstantIndex.find({&standIns, standIns.size(), nullptr, &name});
    return key != nullptr && &mDollarConstants.find(*key)->second == found;
}

// Opened namespaces win (the newest first), then from and its enclosing namespaces; the
// global namespace itself is not searched.
const Primitive* ClassManager::searchConstants(const symbol_t& name, const namespace_t& from,
                                               const std::vector<namespace_t>& opened, const ConstantMap& constants,
                                               const detail::QNameIndex& index) const {
    const auto valueOf = [&constants](const qname_t* key) -> const Primitive* {
        return key ? &constants.find(*key)->second : nullptr;
    };
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
        if (const Primitive* value = valueOf(index.find({&*it, it->size(), nullptr, &name})))
            return value;
    }
    for (std::size_t kept = from.size(); kept > 0; --kept) {
        if (const Primitive* value = valueOf(index.find({&from, kept, nullptr, &name})))
            return value;
    }
    return nullptr;
}

} // namespace jex
