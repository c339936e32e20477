#pragma once

// The activation records of the script calls that a dispatch loop runs in place instead of
// nesting on the native stack: the callee's frame, and what the caller's CALL left for the
// return. One record per depth of the engine's stack of executing frames, made at first use
// and kept with its frame: only the frame at that depth uses it, opened for each call.

#include "frame_making.h"
#include "services/script_method.h"

#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/non_copy_move.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace jex::vm {

struct CallRecord : non_copy_move {
    // The caller's frame and its own record (null for the frame the interpreter was made for),
    // and its CALL: the argument cells (with their count) that leave its evaluation stack on
    // the return, the fitting of the result the call was admitted with (with the accessor that
    // fits it; left from an earlier call when the result is kept as it is), and whether the
    // call may change state.
    StackFrame* callerFrame = nullptr;
    CallRecord* callerRecord = nullptr;
    const DecodedInstruction* call = nullptr;
    std::size_t taken = 0;
    Method::Accessor accessor;
    Method::Accessor::DirectAdmission admitted = Method::Accessor::DirectAdmission::Admitted;
    bool sideEffect = false;
    // The function called as itself (null for a method's call), and the entry by which the
    // record holds it for the call (ReferenceManager::holdEntry): a function's frame refers to
    // its unit, namespace and caption, which the function keeps, and its body may unlink it.
    // Null when a caller's record holds it already (a function calling itself).
    IJEXObject* callee = nullptr;
    _ref_info* held = nullptr;
    // Gives back what the record holds of its callee.
    void releaseCallee(ReferenceManager& references) noexcept {
        if (held)
            references.releaseEntry(std::exchange(held, nullptr));
        callee = nullptr;
    }
    // What a method frame's caption is made from, made over the last call's: it holds nothing
    // to destroy, so the record never ends it. The frame's caption data while the call runs.
    const script_member::Caption* makeCaption(const ScriptMemberBinding& binding, const IJEXObject* object,
                                              const char16_t* suffix) noexcept {
        return ::new (static_cast<void*>(mCaption)) script_member::Caption{binding, object, suffix};
    }
    // The callee's frame while the record is in use; null otherwise. The caller's interpreter
    // runs it.
    StackFrame* frame = nullptr;

    // Records of the first depths keep their frame made from one call to the next, so that a
    // call opens and closes it in its storage; deeper ones, which runaway recursion reaches,
    // make and destroy theirs, so that their storage goes back to the pool.
    explicit CallRecord(bool keepsFrame) noexcept : mKeepsFrame(keepsFrame) {}

    // The record's frame opened for a call (made at its first one), as a call's frame is made
    // (StackFrame's constructor of a call's frame, whose arguments these are). A failure (no room
    // for the frame's cells or targets) leaves the record as it was: no frame in use, and none of
    // the frame's window open.
    [[gnu::always_inline]] StackFrame& openFrame(ActorContext& context, StackFrame::Mode mode,
                                                 compiler::jex5::code_section_id_t section,
                                                 Reference::Local<IJEXObject>&& target, StackFrame::Lasting lasting) {
        if (mMade) {
            try {
                mMade->open(mode, section, std::move(target), lasting);
            } catch (...) {
                if (mMade->calcStack.isOpen())
                    mMade->close();
                throw;
            }
        } else {
            mMade = new (mFrame) StackFrame(context, mode, section, std::move(target), lasting);
        }
        frame = mMade;
        return *frame;
    }
    // The frame closed, or destroyed by a record that does not keep it.
    [[gnu::always_inline]] void end() noexcept {
        if (!frame)
            return;
        if (mKeepsFrame) {
            frame->close();
        } else {
            frame->~StackFrame();
            mMade = nullptr;
        }
        frame = nullptr;
    }
    ~CallRecord() {
        if (mMade)
            mMade->~StackFrame();
    }

private:
    const bool mKeepsFrame;
    static_assert(std::is_trivially_destructible_v<script_member::Caption>);
    alignas(script_member::Caption) unsigned char mCaption[sizeof(script_member::Caption)];
    StackFrame* mMade = nullptr; // the frame made in the storage below, open or closed
    // The frame, made in place: its constructor is inline for the call road, which an
    // optional's emplace would call out of line.
    alignas(StackFrame) unsigned char mFrame[sizeof(StackFrame)];
};

class CallRecords : non_copy_move {
public:
    // Deeper calls than this raise Script_StackOverFlow whatever limit is set: records take no
    // native stack, but each live call holds its record (about 0.5 KB) and its cells in the
    // actor's value region (sized for this depth), so that a runaway recursion stops at about
    // a gigabyte.
    static constexpr std::size_t kDepthBound = Engine::kDeepestCallStack;
    // Records up to this depth keep their frames.
    static constexpr std::size_t kKeptFrameDepth = 256;

    CallRecord& at(std::size_t depth) {
        if (depth < mRecords.size())
            return *mRecords[depth];
        return grow(depth);
    }

    // A call that cannot have the memory it needs (its record, its frame's storage, its place on
    // the stack of executing frames) overflows the stack: Script_StackOverFlow, which the script
    // may catch, logged as the depth limit's overflow is. The reserve a deep stack keeps goes
    // back first: the catch and finally clauses the error meets on its way need room to run
    // before any call has ended.
    [[noreturn, gnu::cold]] void noMemory(std::size_t depth);

    // After a deep stack has unwound: the records above `depth` go (none is in use there), as
    // long as there are many of them and the stack has come down to half their count at most,
    // so that an unwinding that passes a catch in every frame releases a few times, not at each
    // frame. Whether they went.
    // An overflow for want of memory that gave the reserve back has the records above a catch
    // go sooner, a reserve's worth of them at a time, so that the reserve is made again from
    // them before a further overflow needs it.
    bool releaseAbove(std::size_t depth) {
        const std::size_t above = mRecords.size() - std::min(mRecords.size(), depth + 1);
        const std::size_t kept = mReserveKept ? depth + 1 : std::min(depth + 1, kReserveDepth);
        if (mRecords.size() <= kReleasedAbove || above <= kept)
            return false;
        release(depth);
        return true;
    }

private:
    static constexpr std::size_t kReleasedAbove = 4 * kKeptFrameDepth;
    // Past this depth (some 8 MB of records) the records keep a reserve of heap that an overflow
    // for want of memory gives back: blocks below the size the allocator maps on their own, so
    // that, freed, they serve the small allocations of the same heap. Their pages are never
    // touched.
    static constexpr std::size_t kReserveDepth = 16384;
    static constexpr std::size_t kReserveBlocks = 32;
    static constexpr std::size_t kReserveBlockBytes = std::size_t(64) << 10;
    // The blocks missing made, as far as the memory goes.
    void keepReserve() noexcept;
    void dropReserve() noexcept;
    CallRecord& grow(std::size_t depth);
    void release(std::size_t depth);

    std::vector<std::unique_ptr<CallRecord>> mRecords; // indexed by depth
    std::array<std::unique_ptr<unsigned char[]>, kReserveBlocks> mReserve;
    bool mReserveKept = false;
};

// Inline for the call road, which enters every call it runs in place.
[[gnu::always_inline]] inline void Interpreter::enterCall(CallRecord& record) noexcept {
    record.callerFrame = mFrame;
    record.callerRecord = mTop;
    mTop = &record;
    runFrame(*record.frame);
}

} // namespace jex::vm
