#pragma once

// The module's rule for service names, port ids and event names: at most 30 characters (UTF-16
// units, not the bytes of the locale's encoding, in which a kanji takes three); every
// character one that the scripts' names may hold (merrow/event_names.h) or, where the ANSI
// code page is a double-byte one, a double-byte character of it; no ASCII digit first. The
// length is checked first.

#include <QString>

namespace merrow {

enum class NameCheck { Valid, TooLong, Invalid };

NameCheck checkName(const QString& text);
// The text's length in bytes in the ANSI code page (the buffers of version lookups count it).
int ansiLength(const QString& text);

} // namespace merrow
