#pragma once

// A native call's argument list, borrowed from the frame pool for the duration of the call
// (also when it ends by an exception), so that a call allocates no list of its own. Without a
// pool (an actor without services) the list is an ordinary one.

#include <jexrt/runtime/variant.h>
#include <jexrt/vm/frame_pool.h>

#include <jex/types/non_copy_move.h>

#include <vector>

namespace jex::vm {

class PooledArguments : public non_copy_move {
public:
    explicit PooledArguments(FramePool* pool) noexcept : mPool(pool) {
        if (mPool)
            values = mPool->takeArguments();
    }
    ~PooledArguments() {
        if (mPool)
            mPool->giveBackArguments(std::move(values));
    }

    std::vector<Variant> values;

private:
    FramePool* const mPool;
};

} // namespace jex::vm
