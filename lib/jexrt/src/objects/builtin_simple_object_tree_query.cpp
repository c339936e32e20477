// The generic script object in the object tree: what it answers about its links (parent,
// children, array membership), its node marks and its switch into an array node.

#include <jexrt/objects/builtin_simple_object.h>

#include <jexrt/objects/builtin_array_holder_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include "runtime/known_cast.h"

#include <jex/types/assert.h>

#include <list>

namespace jex::objects::builtin {

namespace {

// A reference to a living object, or an empty one (never a dead one).
template <class T>
Reference::Local<T> living(Reference::Local<T>&& reference) {
    if (!reference)
        return {};
    return std::move(reference);
}

bool isHiddenName(const symbol_t& name) {
    return !name.empty() && name.str().q_str().startsWith(QLatin1Char('<'));
}

IJEXArrayHolder& asArrayHolder(IJEXObject& child) {
    auto* ah = dynamic_cast<IJEXArrayHolder*>(&child);
    JEX_ASSERT(ah);
    return *ah;
}

} // namespace

Reference::Local<IJEXObject> SimpleObject::parentReference() const {
    if (mParent.empty())
        return {};
    return Reference::Local<IJEXObject>(parentId(), nullptr);
}

Reference::Local<IJEXObject> SimpleObject::getParent() const {
    if (!linked())
        return {};
    return living(parentReference());
}

Reference::Local<IJEXObject> SimpleObject::getLatestParentIfAvailable() const {
    return living(parentReference());
}

std::int64_t SimpleObject::findChildEntry(const symbol_t& name) const {
    if (!mChildrenInfo || name.empty())
        return -1;
    if (mChildrenInfo->indexDirty)
        _rebuildChildrenMap();
    const auto it = mChildrenInfo->nameIndex.find(name);
    return it == mChildrenInfo->nameIndex.end() ? -1 : static_cast<std::int64_t>(it->second);
}

Reference::Local<IJEXObject> SimpleObject::getChild(const symbol_t& name) const {
    const std::int64_t position = findChildEntry(name);
    if (position < 0)
        return {};
    return living(mChildrenInfo->entries[std::size_t(position)].child.toLocal());
}

void SimpleObject::_rebuildChildrenMap() const {
    if (!mChildrenInfo)
        return;
    ChildrenInfo& info = *mChildrenInfo;
    info.nameIndex.clear();
    for (std::size_t i = 0; i < info.entries.size(); ++i) {
        const Reference::Local<IJEXObject> child = info.entries[i].child.toLocal();
        if (child && !child->name().empty())
            info.nameIndex.emplace(child->name(), i);
    }
    info.indexDirty = false;
}

void SimpleObject::enumChildren(const ChildVisitor& fn, EnumChildrenMode mode) const {
    if (!mChildrenInfo || !fn)
        return;
    const bool skipHidden = has(mode, EnumChildrenMode::SkipHiddenNames);
    const bool skipHolders = has(mode, EnumChildrenMode::SkipArrayHolders);
    const bool withElements = has(mode, EnumChildrenMode::WithArrayElements);
    // Indexed, because the function may change the children.
    for (std::size_t i = 0; i < mChildrenInfo->entries.size(); ++i) {
        Reference::Local<IJEXObject> child = mChildrenInfo->entries[i].child.toLocal();
        if (!child)
            continue;
        if (skipHidden && isHiddenName(child->name()))
            continue;
        switch (child->nodeType()) {
        case NodeType::ArrayHolder: {
            IJEXArrayHolder& ah = asArrayHolder(*child);
            if (!skipHolders)
                fn(Reference::Local<IJEXObject>(child));
            // Slots whose element is made on first access hold no child yet.
            if (withElements)
                for (std::uint64_t index = 0; index < ah.getArraySize(); ++index)
                    if (Reference::Local<IJEXObject> element = ah.existingArrayItemAt(index))
                        fn(std::move(element));
            break;
        }
        case NodeType::ArrayPrototype:
            break;
        default:
            fn(std::move(child));
            break;
        }
    }
}

std::uint64_t SimpleObject::countChildren(const ClassSpec& spec, EnumChildrenMode mode) const {
    if (!mChildrenInfo)
        return 0;
    const bool skipHolders = has(mode, EnumChildrenMode::SkipArrayHolders);
    const bool withElements = has(mode, EnumChildrenMode::WithArrayElements);
    std::uint64_t count = 0;
    for (const ChildEntry& entry : mChildrenInfo->entries) {
        if (!entry.cls->inheritsFrom(spec))
            continue;
        const Reference::Local<IJEXObject> child = entry.child.toLocal();
        if (!child)
            continue;
        switch (child->nodeType()) {
        case NodeType::ArrayHolder: {
            IJEXArrayHolder& ah = asArrayHolder(*child);
            if (!skipHolders)
                ++count;
            if (withElements)
                for (std::uint64_t index = 0; index < ah.getArraySize(); ++index)
                    if (ah.existingArrayItemAt(index))
                        ++count;
            break;
        }
        case NodeType::ArrayPrototype:
            break;
        default:
            ++count;
            break;
        }
    }
    return count;
}

Reference::Local<IJEXArrayHolder> SimpleObject::getArrayHolder() const {
    if (!mArrayHolder)
        return {};
    return living(mArrayHolder->toLocal());
}

Handle::Id SimpleObject::getArrayHolderId() const {
    return mArrayHolder ? mArrayHolder->handleId() : Handle::Id();
}

std::int64_t SimpleObject::getArrayElementIndex() const {
    if (!mArrayHolder)
        return -1;
    const Reference::Local<IJEXArrayHolder> holder = mArrayHolder->toLocal();
    return holder ? holder->arrayElementIndexOf(handleId()) : -1;
}

void SimpleObject::_addRootDirectNodeFlag() {
    mRootDirectNode = true;
    std::list<Reference::Local<IJEXObject>> targets;
    if (enumPropagateTarget(targets, true))
        for (const Reference::Local<IJEXObject>& target : targets)
            target->_addRootDirectNodeFlag();
}

void SimpleObject::_addClassDirectNodeFlag() {
    mClassDirectNode = true;
    std::list<Reference::Local<IJEXObject>> targets;
    if (enumPropagateTarget(targets, false))
        for (const Reference::Local<IJEXObject>& target : targets)
            target->_addClassDirectNodeFlag();
}

void SimpleObject::_switchToArrayPrototype(const Reference::Local<IJEXArrayHolder>& holder) {
    switchToArrayNode(holder, NodeType::ArrayPrototype);
}

void SimpleObject::_switchToArrayElement(const Reference::Local<IJEXArrayHolder>& holder) {
    switchToArrayNode(holder, NodeType::ArrayElement);
}

// Starts at 1, so that an answer never kept does not look current.
std::atomic<std::uint64_t> SimpleObject::sTreeGeneration{1};
std::atomic<std::uint64_t> SimpleObject::sLinkGeneration{1};

bool SimpleObject::isArrayParts() const {
    const std::uint64_t generation = sTreeGeneration.load(std::memory_order_relaxed);
    if (mArrayPartsGeneration == generation)
        return mArrayParts;
    bool keepable = true;
    const bool answer = walkArrayParts(keepable);
    if (keepable) {
        mArrayParts = answer;
        mArrayPartsGeneration = generation;
    }
    return answer;
}

// The walk of IJEXObject::isArrayParts, cut short by an ancestor that still knows its answer.
bool SimpleObject::walkArrayParts(bool& keepable) const {
    const std::uint64_t generation = sTreeGeneration.load(std::memory_order_relaxed);
    Reference::Local<IJEXObject> held;
    const IJEXObject* object = this;
    for (;;) {
        Reference::Local<IJEXObject> next;
        switch (object->nodeType()) {
        case NodeType::ArrayPrototype:
            return true;
        case NodeType::ArrayElement:
            next = object->getArrayHolder();
            break;
        default:
            next = object->getParent();
            break;
        }
        if (!next)
            return false;
        // Asked for each ancestor whenever the tree changed since the last answer (every
        // append of a bulk load): the cast is the walk's main cost.
        if (const auto* simple = knownCast<SimpleObject>(next.get())) {
            if (simple->mArrayPartsGeneration == generation)
                return simple->mArrayParts;
        } else if (!dynamic_cast<const ArrayHolderObject*>(next.get())) {
            // Its links change without moving the generation.
            keepable = false;
        }
        held = std::move(next);
        object = held.get();
    }
}

void SimpleObject::switchToArrayNode(const Reference::Local<IJEXArrayHolder>& newHolder, NodeType nodeType) {
    JEX_ASSERT(newHolder);
    if (linked())
        assertion_failed(__FILE__, __LINE__, "!linked()");
    if (mArrayHolder)
        assertion_failed(__FILE__, __LINE__, "!mArrayHolder");
    mArrayHolder = std::make_unique<Reference::Strong<IJEXArrayHolder>>(handleId(), newHolder.handleId());
    mNodeType = static_cast<std::uint8_t>(nodeType);
    treeChanged();
    // Array prototypes and elements have members of their own in the class.
    context().nameCache().namesChanged();
    setObjectStateFlag(ObjectStateFlags::HasArrayHolder);
}

} // namespace jex::objects::builtin
