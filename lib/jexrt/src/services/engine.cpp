#include <jexrt/runtime/engine.h>
#include <jexrt/vm/stack_frame.h>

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
    mPreparedSections.clear();
    mImports.clear();
    mImportedBodyHashes.clear();
    mContextStack.clear();
}

void Engine::abort() {
    mAborted = true;
    context().shell().setAbortStatus();
}

vm::StackDigest Engine::getStackTop(vm::StackDigestOption option) const {
    return mContextStack.empty() ? vm::StackDigest() : mContextStack.back()->toDigest(option);
}

std::vector<vm::StackDigest> Engine::getStackTrace(vm::StackDigestOption option) const {
    std::vector<vm::StackDigest> trace;
    for (const vm::StackFrame* frame : mContextStack)
        if (frame->traced)
            trace.push_back(frame->toDigest(option));
    return trace;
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
