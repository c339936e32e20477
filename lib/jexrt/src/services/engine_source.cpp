// What code the actor executes now: the innermost executing frame's source.

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/vm/stack_frame.h>

namespace jex {

string_t Engine::getSourceCode() const {
    return mContextStack.empty() ? string_t() : mContextStack.back()->src().code();
}

namespace_t Engine::getSourceNamespace() const {
    return mContextStack.empty() ? namespace_t() : mContextStack.back()->ns();
}

QUrl Engine::getSourceURL() const {
    return mContextStack.empty() ? QUrl() : mContextStack.back()->url();
}

QUrl ActorContext::getSourceURL() const {
    // Services made before the engine (the locale manager's set-up) may already ask.
    const ActorService* service = mServices ? mServices->get(ActorServiceKind::Engine) : nullptr;
    return service ? static_cast<const Engine*>(service)->getSourceURL() : QUrl();
}

} // namespace jex
