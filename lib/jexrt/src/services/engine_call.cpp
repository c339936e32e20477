// Script calls: how native code (function objects, the members of script-declared classes)
// runs one code section with arguments and takes its result.

#include <jexrt/runtime/engine.h>

#include "section_call.h"

#include <utility>

namespace jex {

Variant Engine::callSection(const std::shared_ptr<const vm::Executable>& executable,
                            compiler::jex5::code_section_id_t section, Reference::Local<IJEXObject> target,
                            const namespace_t& ns, vm::CallArguments arguments,
                            string_t (*caption)(const void* data), const void* captionData,
                            void (*bind)(vm::StackFrame& frame, const void* data), const void* bindData) {
    return runSectionCall(executable, section, std::move(target), ns, arguments, caption, captionData, bind,
                          bindData);
}

} // namespace jex
