// Script calls: how native code (function objects, the members of script-declared classes)
// runs one code section with arguments and takes its result.

#include <jexrt/runtime/engine.h>

#include "section_call.h"

#include <jexrt/vm/run_frame.h>

#include <utility>

namespace jex {

Variant Engine::callSection(const std::shared_ptr<const vm::Executable>& executable,
                            compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject> target,
                            const namespace_t& ns, vm::CallArguments arguments,
                            string_t (*caption)(const void* data), const void* captionData,
                            void (*bind)(vm::StackFrame& frame, const void* data), const void* bindData) {
    const vm::RunFrame run(context(), vm::StackFrame::Mode::Normal, executable, section, std::move(target), ns);
    vm::StackFrame& frame = *run;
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
