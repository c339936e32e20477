#pragma once

namespace jex {

// Whether a debugger (any tracer) is attached to this process: TracerPid in
// /proc/self/status is not 0. Safe on the fatal path (plain stdio, no allocation by Qt).
bool isDebuggerAttached() noexcept;

} // namespace jex
