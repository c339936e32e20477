#pragma once

#include <vector>

class QTextStream;

namespace jex::detail {

// Whether a debugger (any tracer) is attached to this process. A debugger shows
// stacks itself, so printed stacks are left out of log lines while one is attached.
bool debuggerAttached() noexcept;

// Prints a log message's stack, if it has one and no debugger is attached.
void printLogStack(QTextStream& s, const std::vector<void*>* stack);

} // namespace jex::detail
