#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/shell.h>

#include <jex/types/assert.h>

namespace jex {

Engine::Engine(ActorContext& context)
    : ActorService(context), mMaxStackDepth(context.appContext().maxStackDepth()), mFinishFlag(context.finishFlag()) {
    JEX_ASSERT(mFinishFlag != nullptr);
}

Engine::~Engine() = default;

void Engine::dispose() {
    mContextStack.clear();
}

void Engine::abort() {
    mAborted = true;
    context().shell().setAbortStatus();
}

Engine& ActorContext::engine() const {
    return service<Engine>();
}

namespace {
const ActorServiceRegistry::Registrar kRegistrar(ActorServiceKind::Engine, [](ActorContext& context) {
    return std::make_unique<Engine>(context);
});
} // namespace

} // namespace jex
