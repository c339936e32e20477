#pragma once

#include <jex/types/binary.h>

#include <QString>

namespace jex::vesk {

// Removes "#" line comments and "/* */" block comments from one script source, in place,
// leaving double-quoted strings (with backslash escapes) alone. Works on raw bytes, so it
// is exact for UTF-8 sources, where these ASCII bytes never occur inside a character.
void removeComment(binary_t& bytes);

// Whether a file is a script source whose comments option c removes: its suffix (the text
// after the last dot) contains "jex" or "jxe" in any ASCII letter case.
bool isScriptSource(const QString& fileName);

} // namespace jex::vesk
