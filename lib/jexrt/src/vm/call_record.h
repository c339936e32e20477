#pragma once

// The activation records of the script calls that a dispatch loop runs in place instead of
// nesting on the native stack: the callee's frame, and what the caller's CALL
// left for the return. One record per depth of the engine's stack of executing frames, made
// at first use and kept: only the frame at that depth uses it.

#include "services/script_method.h"

#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace jex::vm {

struct CallRecord : non_copy_move {
    // The caller's frame and its own record (null for the frame the interpreter was made for),
    // and its CALL: the argument cells (with their count) that leave its evaluation stack on
    // the return, the fitting of the result the call was admitted with, and whether the call
    // may change state.
    StackFrame* callerFrame = nullptr;
    CallRecord* callerRecord = nullptr;
    const DecodedInstruction* call = nullptr;
    std::size_t taken = 0;
    Method::Accessor accessor;
    Method::Accessor::DirectAdmission admitted = Method::Accessor::DirectAdmission::Admitted;
    bool sideEffect = false;
    // The callee held for the call: a function's frame refers to its unit, namespace and
    // caption, which the function keeps.
    Reference::Local<IJEXObject> held;
    // What a method frame's caption is made from.
    std::optional<script_member::Caption> caption;
    // The callee's frame while the record is in use, made in place in the storage below (the
    // frame's constructor is inline for the call road: an optional's emplace would call it out
    // of line); null otherwise. The caller's interpreter runs it.
    StackFrame* frame = nullptr;

    template <class... Arguments>
    [[gnu::always_inline]] StackFrame& makeFrame(Arguments&&... arguments) {
        frame = new (mFrame) StackFrame(std::forward<Arguments>(arguments)...);
        return *frame;
    }
    // The frame, when made.
    [[gnu::always_inline]] void end() noexcept {
        if (frame) {
            frame->~StackFrame();
            frame = nullptr;
        }
    }
    ~CallRecord() { end(); }

private:
    alignas(StackFrame) unsigned char mFrame[sizeof(StackFrame)];
};

class CallRecords : non_copy_move {
public:
    // Deeper calls than this raise Script_StackOverFlow even without a depth limit: records
    // take no native stack, but each live frame holds its stacks and variables (some 6 KiB).
    // A little more than the 8 MiB native stack of a thread carried when calls nested there.
    static constexpr std::size_t kDepthBound = std::size_t(1) << 13;

    CallRecord& at(std::size_t depth) {
        if (depth < mRecords.size())
            return *mRecords[depth];
        return grow(depth);
    }

private:
    CallRecord& grow(std::size_t depth);

    std::vector<std::unique_ptr<CallRecord>> mRecords; // indexed by depth
};

// Inline for the call road, which enters every call it runs in place.
[[gnu::always_inline]] inline void Interpreter::enterCall(CallRecord& record) noexcept {
    record.callerFrame = mFrame;
    record.callerRecord = mTop;
    mTop = &record;
    runFrame(*record.frame);
}

} // namespace jex::vm
