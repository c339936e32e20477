#pragma once

// Slots for Qt signals that reach a script object only inside its actor context: the object is
// found again by its handle (a signal may outlive it) and the handler runs while the context
// is entered. A script error the handler lets out is reported there (handler_guard.h): it
// never reaches the signal's emitter.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/handler_guard.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>

#include <utility>

namespace jex {

// Runs `handler(object, signal arguments...)`; nothing when the object is gone or its context
// cannot be entered.
template <typename T, typename Handler>
auto inContext(Handle::Id id, Handler handler) {
    return [id, handler](auto&&... args) {
        const Reference::Local<T> object(id);
        if (!object)
            return;
        guardHandler(object->context().appContext(), [&] {
            const ActorContextScope scope = object->context().enter();
            if (scope)
                handler(*object, std::forward<decltype(args)>(args)...);
        });
    };
}

// The same for signals with a result: `outside` answers when the handler cannot run or fails.
template <typename T, typename Result, typename Handler>
auto answerInContext(Handle::Id id, Result outside, Handler handler) {
    return [id, outside, handler](auto&&... args) -> Result {
        const Reference::Local<T> object(id);
        if (!object)
            return outside;
        return guardHandler(object->context().appContext(), outside, [&] {
            const ActorContextScope scope = object->context().enter();
            return scope ? Result(handler(*object, std::forward<decltype(args)>(args)...)) : outside;
        });
    };
}

} // namespace jex
