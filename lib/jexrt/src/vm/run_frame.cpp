#include <jexrt/vm/run_frame.h>

#include "frame_making.h"
#include "services/section_call.h"
#include "vm/call_record.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>

#include <utility>

namespace jex::vm {

RunFrame::RunFrame(ActorContext& context, StackFrame::Mode mode, const std::shared_ptr<const Executable>& executable,
                   compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject>&& target,
                   const namespace_t& ns) {
    if (context.hasServices()) {
        Engine& engine = context.engine();
        if (engine.getStackDepth() < CallRecords::kKeptFrameDepth) {
            CallRecord& record = engine.nextCallRecord();
            // Taken while a frame of that depth is being bound, before it runs.
            if (!record.frame)
                mRecord = &record;
        }
    }
    if (mRecord) {
        mFrame = &mRecord->openFrame(context, mode, section, std::move(target), StackFrame::Lasting{executable, ns});
        return;
    }
    mFrame = &mOwn.emplace(context, mode, section, std::move(target), StackFrame::Lasting{executable, ns});
}

RunFrame::~RunFrame() {
    if (mRecord)
        mRecord->end();
}

} // namespace jex::vm
