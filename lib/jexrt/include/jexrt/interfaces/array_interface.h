#pragma once

#include <jexrt/interfaces/interface.h>

#include <vector>

namespace jex {

// The holder of a script array: one object in the tree that owns the array's prototype
// and its elements.
class IJEXArrayHolder : public IJEXObject {
public:
    explicit IJEXArrayHolder(ActorContext& context) : IJEXObject(context) {}

    virtual Handle::Id getArrayPrototypeId() = 0;
    // The elements' handles in index order.
    virtual std::vector<Handle::Id> getArrayElementIdList() = 0;

protected:
    // A holder of a bare reference manager, as IJEXObject offers one.
    explicit IJEXArrayHolder(ReferenceManager& manager) : IJEXObject(manager) {}
};

} // namespace jex
