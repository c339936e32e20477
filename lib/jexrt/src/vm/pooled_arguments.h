#pragma once

// A native call's argument list, borrowed from the frame pool for the duration of the call
// (also when it ends by an exception), so that a call allocates no list of its own. Without a
// pool (an actor without services) the list is an ordinary one.

#include <jexrt/runtime/method.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/call_arguments.h>
#include <jexrt/vm/frame_pool.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <vector>

namespace jex::vm {

class PooledArguments : public non_copy_move {
public:
    // Inline, as every native call borrows one.
    [[gnu::always_inline]] explicit PooledArguments(FramePool* pool) noexcept
        : mPool(pool), mPooled(pool ? pool->takeArguments() : nullptr), values(mPooled ? *mPooled : mOwn) {}
    [[gnu::always_inline]] ~PooledArguments() {
        if (mPooled)
            mPool->giveBackArguments(*mPooled);
    }

private:
    FramePool* const mPool;
    // The pool's list, or null when there is no pool or the calls nest deeper than it keeps
    // lists; `values` is then the call's own list.
    std::vector<Variant>* const mPooled;
    std::vector<Variant> mOwn;

public:
    // Declared after mOwn, which it may refer to.
    std::vector<Variant>& values;
};

// The registered function of `method` run on `target` with the call's `count` values, which
// `fill` puts into a pooled list.
template <class Fill>
Variant callRegistered(const Method& method, IJEXObject* target, FramePool* pool, std::size_t count, Fill& fill) {
    PooledArguments list(pool);
    // A pooled list mostly has the room already; reserve itself is a call.
    if (list.values.capacity() < count)
        list.values.reserve(count);
    fill(list.values);
    return method.invoker()(target, std::move(list.values));
}

// A method called through its accessor's direct road (Method::Accessor::invokeDirect) with its
// registered function, once the accessor's checks (`admit`, as invokeDirect takes it) have let
// the call through. False, with nothing done, when the call must take the common road.
template <class Admit, class Fill>
bool invokeRegisteredDirect(const Method::Accessor& accessor, Admit&& admit, FramePool* pool, std::size_t count,
                            Fill& fill, Variant& result) {
    const Method* const method = accessor.member();
    if (!method)
        return false;
    return accessor.invokeDirect(count, admit, [&]() -> Variant {
        return callRegistered(*method, accessor.target(), pool, count, fill);
    }, result);
}

template <class Fill>
bool invokeRegisteredDirect(const Method::Accessor& accessor, FramePool* pool, std::size_t count, Fill& fill,
                            Variant& result) {
    return invokeRegisteredDirect(accessor, Method::Accessor::admitsDirectly, pool, count, fill, result);
}

// The full invoke (propagation, IDE mode, the profiler) with the values in a pooled list.
template <class Fill>
void invokeListed(const Method::Accessor& accessor, FramePool* pool, Fill& fill, Variant& result) {
    PooledArguments arguments(pool);
    fill(arguments.values);
    result = accessor.invoke(std::move(arguments.values), false);
}

// The same call on whichever road the accessor lets it take (`admit`): the direct one, else
// the full invoke.
template <class Admit, class Fill>
void invokeRegistered(const Method::Accessor& accessor, Admit&& admit, FramePool* pool, std::size_t count, Fill& fill,
                      Variant& result) {
    if (invokeRegisteredDirect(accessor, admit, pool, count, fill, result))
        return;
    invokeListed(accessor, pool, fill, result);
}

template <class Fill>
void invokeRegistered(const Method::Accessor& accessor, FramePool* pool, std::size_t count, Fill& fill,
                      Variant& result) {
    invokeRegistered(accessor, Method::Accessor::admitsDirectly, pool, count, fill, result);
}

// The method's registered function in the direct form, if it has one.
[[gnu::always_inline]] inline const Method::Direct* directOf(const Method::Accessor& accessor) noexcept {
    const Method* const method = accessor.member();
    return method ? method->direct() : nullptr;
}

// A call of a function in the direct form on the accessor's direct road (`admit`, as
// invokeDirect takes it), with the arguments where the caller keeps them. False, with nothing
// done, when the call must take the common road.
template <class Admit>
[[gnu::always_inline]] inline bool invokeDirectForm(const Method::Accessor& accessor, const Method::Direct& direct,
                                                    Admit&& admit, CallArguments arguments, Variant& result) {
    return accessor.invokeDirect(arguments.size(), admit, [&] {
        return direct.function(*direct.context, accessor.target(), arguments);
    }, result);
}

// The same call with its `count` values in `values`, which the call may take from: a
// function in the direct form reads them where they lie when the accessor lets the call take
// the direct road; otherwise they are moved into a pooled list.
template <class Admit>
void invokeRegisteredWith(const Method::Accessor& accessor, Admit&& admit, FramePool* pool, Variant* values,
                          std::size_t count, Variant& result) {
    const auto fill = [values, count](std::vector<Variant>& list) {
        for (std::size_t i = 0; i < count; ++i)
            list.emplace_back(std::move(values[i]));
    };
    if (const Method::Direct* direct = directOf(accessor)) {
        if (!invokeDirectForm(accessor, *direct, admit, CallArguments(values, count), result))
            invokeListed(accessor, pool, fill, result);
        return;
    }
    invokeRegistered(accessor, admit, pool, count, fill, result);
}

} // namespace jex::vm
