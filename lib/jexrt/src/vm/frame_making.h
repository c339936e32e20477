#pragma once

// The making of a call's frame and the binding of its parameters, inline: the engine's call
// road makes one frame per script call, and these steps cost about as much as the calls
// between them did.

#include "fast_operands.h"

#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/stack_frame.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace jex::vm {

namespace frame_detail {

// Frames of one section mostly follow each other, so lent storage has the slots it needs: the
// resizing for another section stays out of the way of the common case.
void resizeSlots(std::vector<StackFrame::VariableSlot>& variables, std::size_t count);

// Frame ids are drawn from the thread's block of reference ids: unique in the process like
// those, without a locked increment of a shared counter per call.
inline StackFrame::frame_id_t issueFrameId() noexcept { return StackFrame::frame_id_t(Reference::issueId().id()); }

inline bool runsMainSection(StackFrame::Mode mode) {
    return mode == StackFrame::Mode::Login || mode == StackFrame::Mode::Import || mode == StackFrame::Mode::Get;
}

// The section a frame runs; a login, import or get frame must run the main one.
inline const ExecutableSection& checkedSection(const Executable& executable, StackFrame::Mode mode,
                                               compiler::jex5::code_section_id_t sectionId) {
    JEX_ASSERT(!runsMainSection(mode) || sectionId.id() == 0);
    return executable.section(sectionId);
}

template <typename Pointer>
Pointer&& checkedExecutable(Pointer&& executable) {
    JEX_ASSERT(executable != nullptr);
    return std::forward<Pointer>(executable);
}

} // namespace frame_detail

[[gnu::always_inline]] inline std::unique_ptr<StackFrame::Storage> StackFrame::takeStorage(ActorContext& context) {
    return context.hasServices() ? context.engine().framePool().lend() : std::make_unique<Storage>();
}

[[gnu::always_inline]] inline void StackFrame::makeStacks() {
    const std::size_t count = mSection->variableCount;
    if (mVariableStack.size() != count)
        frame_detail::resizeSlots(mVariableStack, count);
    calcStack.reserve(64);
    // A section without a declared result type keeps its result unspecified: known at once,
    // so that the first return already takes the short road of an unspecified result.
    if (mSection->untypedResult)
        resultTypeResolved = true;
}

[[gnu::always_inline]] inline StackFrame::StackFrame(ActorContext& context, Mode mode_,
                                                     compiler::jex5::code_section_id_t sectionId_, ObjectRef&& target,
                                                     Lasting lasting)
    : mStorage(takeStorage(context)), ctx(context), frameId(frame_detail::issueFrameId()),
      executable(frame_detail::checkedExecutable(lasting.executable)), mode(mode_), sectionId(sectionId_),
      ns(lasting.ns), traced(mode_ != Mode::Event && mode_ != Mode::DebugBreak), calcStack(mStorage->calcStack),
      targetStack(mStorage->targetStack), mVariableStack(mStorage->variables),
      mPool(context.hasServices() ? &context.engine().framePool() : nullptr),
      mSection(&frame_detail::checkedSection(*executable, mode_, sectionId_)) {
    makeStacks();
    if (target)
        targetStack.push_back(std::move(target));
}

[[gnu::always_inline]] inline void StackFrame::bindParams(CallArguments args) {
    const compiler::jex5::Bytecode::CodeSection& section = code();
    if (mSection->variadic) {
        bindVariadicParams(args);
        return;
    }
    const std::size_t count = section.param_num;
    const std::size_t first = section.param_start;
    // The slots lie side by side, as do their declarations (the frame has one slot per
    // declared variable): parameters that lie among them need no check of their own.
    // Surplus arguments are dropped, missing ones leave void.
    const std::size_t bound = std::min(args.size(), count);
    if (bound == 0)
        return;
    if (!mSection->paramsInRange)
        checkedIndex(variable_id_t(std::int64_t(first + bound - 1)), __LINE__);
    VariableSlot* const params = mVariableStack.data() + first;
    const auto* const declared = section.all_vars.data() + first;
    for (std::size_t i = 0; i < bound; ++i) {
        VariableSlot& slot = params[i];
        // A parameter without a declared type, still unresolved and unbound as a new frame has
        // it, takes the argument as it is: what storing through the slot would do, in one step.
        if (!slot.typeResolved && !slot.boundVariant && !slot.boundStrong && declared[i].type.empty()) {
            slot.typeResolved = true;
            slot.plain = true;
            assignValue(slot.value, args.take(i));
        } else {
            storeSlot(first + i, args.take(i));
        }
    }
}

} // namespace jex::vm
