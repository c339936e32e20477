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

// The same, taking the section that the frame's maker has looked up already.
inline const ExecutableSection& checkedSection(const StackFrame::Lasting& lasting, StackFrame::Mode mode,
                                               compiler::jex5::code_section_id_t sectionId) {
    if (lasting.section) {
        JEX_ASSERT(!runsMainSection(mode) || sectionId.id() == 0);
        return *lasting.section;
    }
    return checkedSection(*lasting.executable, mode, sectionId);
}

template <typename Pointer>
Pointer&& checkedExecutable(Pointer&& executable) {
    JEX_ASSERT(executable != nullptr);
    return std::forward<Pointer>(executable);
}

} // namespace frame_detail

[[gnu::always_inline]] inline FramePool* StackFrame::poolOf(ActorContext& context) {
    return context.hasServices() ? &context.engine().framePool() : nullptr;
}

[[gnu::always_inline]] inline std::unique_ptr<StackFrame::Storage> StackFrame::takeStorage(FramePool* pool) {
    return pool ? pool->lend() : std::make_unique<Storage>();
}

[[gnu::always_inline]] inline std::unique_ptr<ValueRegion> StackFrame::ownRegion(FramePool* pool) {
    return pool ? nullptr : std::make_unique<ValueRegion>();
}

[[gnu::always_inline]] inline ValueRegion& StackFrame::region() const noexcept {
    return mPool ? mPool->region() : *mOwnRegion;
}

[[gnu::always_inline]] inline void StackFrame::makeStacks(std::size_t argumentCells) {
    if (argumentCells)
        calcStack.openOver(argumentCells, code().param_num, mSection->variableCount);
    else
        calcStack.open(mSection->variableCount);
    // Variables come as value cells; those that declare a type take the converting road.
    if (__builtin_expect(!mSection->typedVariables.empty(), false)) {
        Variable* const variables = mVariableStack.data();
        for (const std::uint32_t index : mSection->typedVariables)
            variables[index].markVariable();
    }
    // A section without a declared result type keeps its result unspecified: known at once,
    // so that the first return already takes the short road of an unspecified result.
    if (mSection->untypedResult)
        resultTypeResolved = true;
}

[[gnu::always_inline]] inline StackFrame::StackFrame(ActorContext& context, Mode mode_,
                                                     compiler::jex5::code_section_id_t sectionId_, ObjectRef&& target,
                                                     Lasting lasting)
    : mPool(poolOf(context)), mOwnRegion(ownRegion(mPool)), mStorage(takeStorage(mPool)), ctx(context),
      frameId(frame_detail::issueFrameId()), mode(mode_), sectionId(sectionId_),
      traced(mode_ != Mode::Event && mode_ != Mode::DebugBreak), calcStack(region()),
      targetStack(mStorage->moreTargets), mVariableStack(calcStack),
      mExecutable(&frame_detail::checkedExecutable(lasting.executable)), mNamespace(&lasting.ns),
      mSection(&frame_detail::checkedSection(lasting, mode_, sectionId_)) {
    makeStacks(lasting.argumentCells);
    takeTarget(std::move(target), lasting.heldTarget);
}

[[gnu::always_inline]] inline void StackFrame::open(Mode mode_, compiler::jex5::code_section_id_t sectionId_,
                                                    ObjectRef&& target, Lasting lasting) {
    frameId = frame_detail::issueFrameId();
    mode = mode_;
    sectionId = sectionId_;
    traced = mode_ != Mode::Event && mode_ != Mode::DebugBreak;
    mExecutable = &frame_detail::checkedExecutable(lasting.executable);
    mNamespace = &lasting.ns;
    mSection = &frame_detail::checkedSection(lasting, mode_, sectionId_);
    makeStacks(lasting.argumentCells);
    takeTarget(std::move(target), lasting.heldTarget);
}

[[gnu::always_inline]] inline void StackFrame::takeTarget(ObjectRef&& target, const ObjectRef* held) {
    if (held) {
        // The place made first: growing the stack may fail, and nothing is held until it is made.
        targetStack.emplace_back() = ObjectRef::uncounted(*held);
        mTargetUncounted = true;
    } else if (target) {
        targetStack.push_back(std::move(target));
    }
}

// What a run leaves set beyond its variables and stacks is mostly looked at before it is reset:
// a call's frame rarely has any of it.
[[gnu::always_inline]] inline void StackFrame::close() noexcept {
    calcStack.destroyVariables();
    forgetHeldTarget();
    targetStack.clear();
    calcStack.close();
    if (mRare)
        mRare.reset();
    pc = 0;
    if (resultValue.isPrimitive())
        resultValue.reset();
    else
        resultValue = Variant();
    resultType = nullptr;
    resultTypeResolved = false;
    if (caption)
        caption.reset();
    captionFunction = nullptr;
    captionData = nullptr;
    mNameSites = nullptr;
}

[[gnu::always_inline]] inline void StackFrame::bindParams(CallArguments args) {
    if (!mSection->untypedParams) {
        bindParamsInAnyState(args);
        return;
    }
    bindUntypedParams(args);
}

[[gnu::always_inline]] inline void StackFrame::bindUntypedParams(CallArguments args) {
    // Parameters without declared types are value cells as a new frame has them (void) and take
    // the arguments as they are, which is what storing through them would do. Surplus arguments
    // are dropped, missing ones leave void.
    const std::size_t bound = std::min(args.size(), std::size_t(code().param_num));
    // A section without variables has no cells to offset into.
    if (bound == 0)
        return;
    Variable* const params = mVariableStack.data() + code().param_start;
    for (std::size_t i = 0; i < bound; ++i)
        assignValue(params[i].ownValue(), args.take(i));
}

} // namespace jex::vm
