#pragma once

// The call of one code section as script functions and methods make it, inline in their call
// roads: making, binding, running and ending the frame cost as much as a call's own code.

#include <jexrt/runtime/engine.h>

#include "engine_nested.h"
#include "vm/frame_making.h"

#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>

#include <utility>

namespace jex {

[[gnu::always_inline]] inline Variant
Engine::runSectionCall(const std::shared_ptr<const vm::Executable>& executable,
                       compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject>&& target,
                       const namespace_t& ns, vm::CallArguments arguments, string_t (*caption)(const void* data),
                       const void* captionData, void (*bind)(vm::StackFrame& frame, const void* data),
                       const void* bindData) {
    vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, section, std::move(target),
                         vm::StackFrame::Lasting{executable, ns});
    if (caption)
        frame.setCaption(caption, captionData);
    frame.bindParams(arguments);
    if (bind)
        bind(frame, bindData);
    // A traced frame of this actor's own, as runsNested asks.
    if (callsNested())
        executeNested(frame);
    else
        execute(frame);
    return frame.detachResult();
}

} // namespace jex
