#pragma once

namespace jex::detail {

// Whether a debugger (any tracer) is attached to this process. A debugger shows
// stacks itself, so printed stacks are left out of log lines while one is attached.
bool debuggerAttached() noexcept;

} // namespace jex::detail
