// Where an object stands in the tree: array membership, children lists, descendants and
// reachability from the root. Built on the tree operations alone.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

namespace jex {

bool IJEXObject::isArrayParts() const {
    // Walks up (to the holder for an element, to the parent otherwise) until a prototype
    // shows the chain lies inside one, or the chain ends.
    LocalReference held;
    const IJEXObject* object = this;
    for (;;) {
        LocalReference next;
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
        held = std::move(next);
        object = held.get();
    }
}

bool IJEXObject::isArrayFragment() const {
    LocalReference held;
    const IJEXObject* object = this;
    for (;;) {
        switch (object->nodeType()) {
        case NodeType::ArrayPrototype:
            return false;
        case NodeType::ArrayElement: {
            const Reference::Local<IJEXArrayHolder> holder = object->getArrayHolder();
            return holder && holder->isArrayParts();
        }
        default: {
            LocalReference parent = object->getParent();
            if (!parent)
                return false;
            held = std::move(parent);
            object = held.get();
        }
        }
    }
}

bool IJEXObject::isSolidNode() const {
    const NodeType type = nodeType();
    return (type == NodeType::Normal || type == NodeType::ArrayElement) && !isArrayParts();
}

std::vector<IJEXObject::LocalReference> IJEXObject::getChildren(EnumChildrenMode mode) const {
    std::vector<LocalReference> children;
    enumChildren([&children](LocalReference&& child) { children.push_back(std::move(child)); }, mode);
    return children;
}

std::vector<IJEXObject::LocalReference>
IJEXObject::getChildren(const std::function<bool(const LocalReference&)>& filter, EnumChildrenMode mode) const {
    if (!filter)
        return getChildren(mode);
    std::vector<LocalReference> children;
    enumChildren(
        [&children, &filter](LocalReference&& child) {
            if (filter(child))
                children.push_back(std::move(child));
        },
        mode);
    return children;
}

std::vector<IJEXObject::LocalReference> IJEXObject::getChildren(const qname_t& className, EnumChildrenMode mode) const {
    std::vector<LocalReference> children;
    enumChildren(
        [&children, &className](LocalReference&& child) {
            if (child->cls().inheritsFrom(className))
                children.push_back(std::move(child));
        },
        mode);
    return children;
}

std::uint64_t IJEXObject::getChildrenCount(EnumChildrenMode mode) const {
    std::uint64_t count = 0;
    enumChildren([&count](LocalReference&&) { ++count; }, mode);
    return count;
}

namespace {

void visitDescendants(const IJEXObject::LocalReference& object,
                      const std::function<void(const IJEXObject::LocalReference&)>& visitor,
                      IJEXObject::EnumChildrenMode mode) {
    if (visitor)
        visitor(IJEXObject::LocalReference(object));
    object->enumChildren(
        [&visitor, mode](IJEXObject::LocalReference&& child) { visitDescendants(child, visitor, mode); }, mode);
}

} // namespace

void IJEXObject::enumDescendant(const std::function<void(const LocalReference&)>& visitor,
                                EnumChildrenMode mode) const {
    visitDescendants(self(), visitor, mode);
}

bool IJEXObject::isConnectedToRoot(bool useLatestParent) const {
    const std::uint64_t root = context().rootObjectId().id();
    if (mSelfSerial == root)
        return true;
    LocalReference current = useLatestParent ? getLatestParentIfAvailable() : getParent();
    while (current) {
        if (current.handleId().id() == root)
            return true;
        current = useLatestParent ? current->getLatestParentIfAvailable() : current->getParent();
    }
    return false;
}

} // namespace jex
