#pragma once

// A script handler that Qt runs from inside a signal or a virtual of a widget (a web page's
// navigation request, a delegate, a model, a validator, a paint or an event filter): a script
// error must not go on into that code, which is not exception-safe (the web engine's callers
// are not C++ at all, and the process would end in the terminate handler). The error is
// reported as one that no script caught, and the caller gets its default answer.

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <jex/types/exception.h>

#include <utility>

namespace jex {

// A script exception that must not go on up the calling thread's stack (Qt code, or a web
// engine's, is below): held for the actor that raised it when that actor's context is entered
// on this thread (it rethrows it later on its own stack), otherwise reported as unhandled.
void isolateException(AppContext& app, const jex_exception& e);

// isolateException for a guarded handler; never throws. A report (no actor holds the error)
// is made from the event loop, after the handler's caller has its answer.
void guardedHandlerFailed(AppContext& app, const jex_exception& e) noexcept;

// `run()`'s answer, or `fallback` when a script error escaped it.
template <typename Result, typename Run>
Result guardHandler(AppContext& app, Result fallback, Run&& run) noexcept {
    try {
        return Result(std::forward<Run>(run)());
    } catch (const jex_exception& e) {
        guardedHandlerFailed(app, e);
        return fallback;
    }
}

template <typename Run>
void guardHandler(AppContext& app, Run&& run) noexcept {
    try {
        std::forward<Run>(run)();
    } catch (const jex_exception& e) {
        guardedHandlerFailed(app, e);
    }
}

} // namespace jex
