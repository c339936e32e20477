#pragma once

#include <jex/logging/debugger.h>

#include <vector>

class QTextStream;

namespace jex::detail {

// Prints a log message's stack, if it has one and no debugger is attached (a debugger
// shows stacks itself).
void printLogStack(QTextStream& s, const std::vector<void*>* stack);

} // namespace jex::detail
