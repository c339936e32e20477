#pragma once

#include <jex/logging/debugger.h>

#include <vector>

class QString;
class QTextStream;

namespace jex::detail {

// Prints a log message's stack, if it has one and no debugger is attached (a debugger
// shows stacks itself).
void printLogStack(QTextStream& s, const std::vector<void*>* stack);

// Prints a message's text as every sink shows it: a NUL (a script's text, a format it printed),
// which would end the C text that Qt's handler is given and the line with it, and which a file
// would keep as a byte that editors and terminals do not show, is its sign (U+2400).
void printLogText(QTextStream& s, const QString& text);

} // namespace jex::detail
