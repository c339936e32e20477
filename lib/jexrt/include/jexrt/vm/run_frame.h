#pragma once

// The frame of one run that native code starts (a formula, an event's marker frame, a script
// function called from native code). For the run's time it is the activation that the actor's
// engine keeps for the next depth of its stack of executing frames, opened over the section and
// closed after it, as the dispatch loop's calls in place use theirs: such a run makes and
// destroys no frame. When that activation is taken (a run started while a frame of that depth is
// being bound), beyond the depths that keep theirs, or without the actor's services, the run
// makes a frame of its own.

#include <jexrt/vm/stack_frame.h>

#include <jexrt/runtime/reference.h>

#include <jexc/jex5/ids.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>

#include <memory>
#include <optional>

namespace jex {
class ActorContext;
class IJEXObject;
} // namespace jex

namespace jex::vm {

class Executable;
struct CallRecord;

class RunFrame : public non_copy_move {
public:
    // The frame's unit and namespace outlive it: it refers to them without copying.
    RunFrame(ActorContext& context, StackFrame::Mode mode, const std::shared_ptr<const Executable>& executable,
             compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject>&& target, const namespace_t& ns);
    ~RunFrame();

    StackFrame& operator*() const noexcept { return *mFrame; }
    StackFrame* operator->() const noexcept { return mFrame; }
    // Whether the run took the engine's kept activation (false: a frame of its own).
    bool kept() const noexcept { return mRecord != nullptr; }

private:
    CallRecord* mRecord = nullptr;
    std::optional<StackFrame> mOwn;
    StackFrame* mFrame = nullptr;
};

} // namespace jex::vm
