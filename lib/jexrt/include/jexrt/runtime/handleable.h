#pragma once

#include <jexrt/runtime/handle.h>

namespace jex {

// Anything a reference manager owns. The manager deletes it through the virtual
// destructor; nothing else should.
class IHandleable {
public:
    virtual ~IHandleable() = default;
    // Called once by the creator after the first local reference exists.
    virtual void onHandleInstanced() {}
    // Called when the manager queues the object for deletion; the object may still release
    // its own references here.
    virtual void destroy() {}
    virtual Handle::Id handleId() const = 0;
};

} // namespace jex
