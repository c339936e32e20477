#pragma once

// The module's rule for service names, port ids and event names, on their text in the ANSI
// code page: at most 30 bytes; a double-byte character, an ASCII letter or an underscore first,
// then double-byte characters, ASCII letters, digits or underscores. The length is checked first.

#include <QString>

namespace merrow {

enum class NameCheck { Valid, TooLong, Invalid };

NameCheck checkName(const QString& text);
// The text's length in bytes in the ANSI code page.
int ansiLength(const QString& text);

} // namespace merrow
