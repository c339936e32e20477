// The objects to which a change of an array's prototype (or of anything inside it) is
// carried over: the same objects in every element of the enclosing arrays.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>

#include <algorithm>
#include <unordered_set>

namespace jex {

namespace {

// Appends the holder's live elements in index order. An element appearing twice breaks
// the array; an element whose object is gone has nothing to change and is left out.
void appendElements(std::list<IJEXObject::LocalReference>& targets, IJEXArrayHolder& holder) {
    std::unordered_set<std::uint64_t> seen;
    for (const IJEXObject::LocalReference& target : targets)
        seen.insert(target.handleId().id());
    for (std::uint64_t i = 0; i < holder.getArraySize(); ++i) {
        IJEXObject::LocalReference element = holder.getArrayItemAt(i);
        if (!element)
            continue;
        if (!seen.insert(element.handleId().id()).second)
            assertion_failed(__FILE__, __LINE__, "false");
        targets.push_back(std::move(element));
    }
}

} // namespace

bool IJEXObject::isPropagateTargetEnumeable() const {
    const NodeType type = nodeType();
    return (type != NodeType::Normal && type != NodeType::ArrayElement) || isArrayParts();
}

bool IJEXObject::enumPropagateTarget(std::list<LocalReference>& targets, bool firstElementOnly) const {
    switch (nodeType()) {
    case NodeType::Normal:
        if (!isArrayParts())
            return false;
        if (!isArrayFragment()) {
            const auto [ah, path] = makePathNearestArraHolder();
            enumPropagateTarget(targets, ah, path, firstElementOnly);
        }
        return true;
    case NodeType::ArrayElement:
        // Elements of arrays inside a prototype follow their own array's prototype.
        return isArrayParts();
    case NodeType::ArrayHolder: {
        const Reference::Local<IJEXArrayHolder> holder = self().cast<IJEXArrayHolder>();
        JEX_ASSERT(holder);
        appendElements(targets, *holder);
        if (isArrayParts() && !isArrayFragment()) {
            const auto [ah, path] = makePathNearestArraHolder();
            enumPropagateTarget(targets, ah, path, firstElementOnly);
        }
        return true;
    }
    case NodeType::ArrayPrototype: {
        const Reference::Local<IJEXArrayHolder> ah = getArrayHolder();
        JEX_ASSERT(ah);
        appendElements(targets, *ah);
        if (ah->isArrayParts() && !ah->isArrayFragment()) {
            const IJEXObject& holder = *ah;
            const auto [outer, path] = holder.makePathNearestArraHolder();
            enumPropagateTarget(targets, outer, path, firstElementOnly);
        }
        return true;
    }
    }
    JEX_ASSERT_X(false, "invlid nodeType");
    return false;
}

void IJEXObject::enumPropagateTarget(std::list<LocalReference>& targets, const Reference::Local<IJEXArrayHolder>& ah,
                                     const std::vector<symbol_t>& path, bool firstElementOnly) {
    JEX_ASSERT(ah);
    JEX_ASSERT(!path.empty());
    for (std::uint64_t i = 0; i < ah->getArraySize(); ++i) {
        LocalReference target = ah->getArrayItemAt(i);
        for (auto name = path.begin(); target && name != path.end(); ++name)
            target = target->getChild(*name);
        if (target)
            targets.push_back(std::move(target));
        if (firstElementOnly)
            break;
    }
    // A holder inside another array's prototype: the same path continues from that
    // prototype in each of the outer array's elements.
    if (ah->isArrayParts() && !ah->isArrayFragment()) {
        const IJEXObject& holder = *ah;
        auto [outer, outerPath] = holder.makePathNearestArraHolder();
        outerPath.insert(outerPath.end(), path.begin(), path.end());
        enumPropagateTarget(targets, outer, outerPath, firstElementOnly);
    }
}

std::pair<Reference::Local<IJEXArrayHolder>, std::vector<symbol_t>> IJEXObject::makePathNearestArraHolder() const {
    std::vector<symbol_t> names;
    LocalReference held;
    const IJEXObject* object = this;
    while (object->nodeType() != NodeType::ArrayPrototype) {
        names.push_back(object->name());
        LocalReference parent = object->getParent();
        if (!parent)
            assertion_failed(__FILE__, __LINE__, "false");
        held = std::move(parent);
        object = held.get();
    }
    std::reverse(names.begin(), names.end());
    return {object->getArrayHolder(), std::move(names)};
}

} // namespace jex
