#pragma once

// How a message quotes a text that a user may give at any length.

#include <QString>

namespace jex {

// The first `characters` characters of the text (a surrogate pair is one), followed by "..."
// when the text holds more.
QString textExcerpt(const QString& text, int characters);

} // namespace jex
