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

// Runs `run()` inside the actor's context; nothing when it cannot be entered. Every handler of a
// Qt signal or virtual that reaches a script goes through here or through answerInContext.
template <typename Run>
void runInContext(ActorContext& context, Run&& run) noexcept {
    guardHandler(context.appContext(), [&] {
        const ActorContextScope scope = context.enter();
        if (scope)
            run();
    });
}

// The same for a caller that needs an answer: `outside` when the context cannot be entered or
// the handler fails.
template <typename Result, typename Run>
Result answerInContext(ActorContext& context, Result outside, Run&& run) noexcept {
    return guardHandler(context.appContext(), outside, [&] {
        const ActorContextScope scope = context.enter();
        return scope ? Result(run()) : outside;
    });
}

// A slot that runs `handler(signal arguments...)` inside the context, for a handler whose
// connection ends with its object.
template <typename Handler>
auto inContext(ActorContext& context, Handler handler) {
    return [&context, handler](auto&&... args) {
        runInContext(context, [&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

// Runs `handler(object, signal arguments...)`; nothing when the object is gone or its context
// cannot be entered.
template <typename T, typename Handler>
auto inContext(Handle::Id id, Handler handler) {
    return [id, handler](auto&&... args) {
        const Reference::Local<T> object(id);
        if (object)
            runInContext(object->context(), [&] { handler(*object, std::forward<decltype(args)>(args)...); });
    };
}

// The same for signals with a result: `outside` answers when the handler cannot run or fails.
template <typename T, typename Result, typename Handler>
auto answerInContext(Handle::Id id, Result outside, Handler handler) {
    return [id, outside, handler](auto&&... args) -> Result {
        const Reference::Local<T> object(id);
        if (!object)
            return outside;
        return answerInContext(object->context(), outside,
                               [&] { return handler(*object, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace jex
