#pragma once

// The call of one code section that the dispatch loop runs in place, as script functions and
// methods make it, inline in their call roads: opening, binding and ending the record's frame
// cost as much as a call's own code.

#include <jexrt/runtime/engine.h>

#include "engine_nested.h"
#include "vm/call_record.h"
#include "vm/frame_making.h"

#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>

#include <cstdint>
#include <new>
#include <utility>

namespace jex {

[[gnu::always_inline]] inline vm::CallRecord& Engine::nextCallRecord() { return mCallRecords->at(mContextStack.size()); }

[[gnu::always_inline]] inline vm::CallRecord*
Engine::enterSectionCall(vm::CallRecord& record, const std::shared_ptr<const vm::Executable>& executable,
                         compiler::jex5::code_section_id_t section, const vm::ExecutableSection& callee,
                         Reference::Local<IJEXObject>&& target,
                         const namespace_t& ns, vm::CallArguments arguments, string_t (*caption)(const void* data),
                         const void* captionData, void (*bind)(vm::StackFrame& frame, const void* data),
                         const void* bindData, const Reference::Local<IJEXObject>* heldTarget) {
    // Declared parameter types may convert arguments by running script code, which would
    // start its frames at this very depth: such calls nest on the native stack.
    if (!callee.untypedParams)
        return nullptr;
    // The depth limit, within the records' bound. The native stack stays where the dispatch
    // loop's execution checked it: a call in place takes none of it.
    const std::uint64_t depth = mContextStack.size();
    if (depth > mDepthLimit)
        stackOverflow(depth);
    // Arguments on top of the caller's stack under their count cell become the parameters.
    const vm::StackFrame& caller = *mContextStack.back();
    // A list of values (a native caller's) has no cells: no arithmetic on its null pointer.
    const std::size_t count = arguments.size();
    const vm::Variable* const cells = arguments.cells();
    const bool adopted = callee.paramsAreArguments && !bind && count != 0 && cells &&
                         cells + count + 1 == caller.calcStack.end();
    // What the call needs beyond the region's cells (the frame's storage and targets, its place
    // on the stack of executing frames) is memory it may not get: the call then overflows the
    // stack, its record left unused.
    try {
        vm::StackFrame& frame = record.openFrame(
            context(), vm::StackFrame::Mode::Normal, section, std::move(target),
            vm::StackFrame::Lasting{executable, ns, &callee, adopted ? count : 0, heldTarget});
        // A record's frame comes without a caption text, as a new one.
        frame.captionFunction = caption;
        frame.captionData = captionData;
        if (!adopted)
            frame.bindUntypedParams(arguments);
        if (bind)
            bind(frame, bindData);
        if (frame.targetStack.empty())
            frame.targetStack.push_back(context().rootObject());
        // A call within one unit (a recursive one above all) finds its name sites where its caller
        // has them.
        if (caller.executable() == frame.executable())
            frame.mNameSites = caller.mNameSites;
        mContextStack.push_back(&frame);
    } catch (const std::bad_alloc&) {
        record.end();
        mCallRecords->noMemory(depth);
    } catch (...) {
        record.end();
        throw;
    }
    // Whatever gives the observer work raises the actor's safe-point flag: pending reflections
    // wait behind it.
    if (context().referenceManager().safePointWorkWaits()) {
        try {
            context().pvo().reflect();
        } catch (...) {
            dropSectionCall(record);
            throw;
        }
    }
    return &record;
}

[[gnu::always_inline]] inline Variant Engine::leaveSectionCall(vm::CallRecord& record) {
    vm::StackFrame& frame = *record.frame;
    checkFinishedFrame(frame);
    Variant result = frame.detachResult();
    dropSectionCall(record);
    return result;
}

[[gnu::always_inline]] inline void Engine::dropSectionCall(vm::CallRecord& record) noexcept {
    if (mContextStack.back() != record.frame)
        assertion_failed(__FILE__, __LINE__, "currentStackDepth == mContextStack.size()");
    mContextStack.pop_back();
    record.end();
}

} // namespace jex
