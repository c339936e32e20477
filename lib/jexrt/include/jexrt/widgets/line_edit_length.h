#pragma once

// How long a text a line edit takes for an object's maxLength: that many UTF-16 units (and a
// margin above them where the object counts and trims the text itself), or any length at all
// for 0, as the IDE's fields that hold script values and search texts take them. Qt's own
// default of 32,767 units would cut a longer text without a word.

#include <cstdint>

namespace jex {

int lineEditLengthLimit(std::int64_t maxLength, int margin = 0);

} // namespace jex
