// The debugger's view of the executing frames: their variables, the objects they hold and
// the object that `this` denotes.

#include <jexrt/runtime/engine.h>

#include <jexrt/vm/stack_frame.h>

#include <jex/types/assert.h>

namespace jex {

namespace {

using variable_id_t = compiler::jex5::variable_id_t;

// A debugger names frames and variables from an earlier snapshot: an id outside the frame's
// variables is no longer there.
bool hasVariable(const vm::StackFrame& frame, variable_id_t id) {
    return id.id() >= 0 && static_cast<std::uint64_t>(id.id()) < frame.variableCount();
}

} // namespace

vm::StackFrame* Engine::findFrame(std::uint64_t frameId) const {
    for (vm::StackFrame* frame : mContextStack)
        if (frame->frameId.id() == frameId)
            return frame;
    return nullptr;
}

std::optional<Engine::StackVariable> Engine::getStackVariable(std::uint64_t frameId, const symbol_t& name) const {
    const vm::StackFrame* frame = findFrame(frameId);
    if (!frame)
        return std::nullopt;
    const std::optional<variable_id_t> id = frame->findVisibleVariable(name);
    if (!id)
        return std::nullopt;
    return getStackVariable(frameId, *id);
}

std::optional<Engine::StackVariable> Engine::getStackVariable(std::uint64_t frameId, variable_id_t id) const {
    vm::StackFrame* frame = findFrame(frameId);
    if (!frame || !hasVariable(*frame, id))
        return std::nullopt;
    return StackVariable(vm::VariantDigest::fromVariant(frame->loadVariable(id)), frame->getVariableType(id));
}

void Engine::setStackVariable(std::uint64_t frameId, const symbol_t& name, Variant&& value) {
    const vm::StackFrame* frame = findFrame(frameId);
    if (!frame)
        return;
    if (const std::optional<variable_id_t> id = frame->findVisibleVariable(name))
        setStackVariable(frameId, *id, std::move(value));
}

void Engine::setStackVariable(std::uint64_t frameId, variable_id_t id, Variant&& value) {
    vm::StackFrame* frame = findFrame(frameId);
    if (frame && hasVariable(*frame, id))
        frame->storeVariable(id, std::move(value));
}

bool Engine::isReferencedFromStack(const Handle::Id& handle) const {
    // Innermost first: an object a call is made on is mostly held by the calling frame.
    for (auto frame = mContextStack.rbegin(); frame != mContextStack.rend(); ++frame)
        if ((*frame)->isReferencedHandle(handle))
            return true;
    return false;
}

Reference::Local<IJEXObject> Engine::getTargetObject() const {
    if (mContextStack.empty() || mContextStack.back()->targetStack.empty())
        return {};
    return mContextStack.back()->targetStack.back();
}

const vm::StackFrame& Engine::currentContext() const {
    JEX_ASSERT(!mContextStack.empty());
    return *mContextStack.back();
}

} // namespace jex
