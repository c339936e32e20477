#pragma once

// How a message quotes a text that a user may give at any length.

#include <QString>
#include <QStringView>

namespace jex {

// The position (in UTF-16 units) after the first `characters` characters of the text, a
// surrogate pair being one: never inside a pair. The text's size when it holds no more.
int characterEnd(QStringView text, int characters);
// How many characters the text holds, a surrogate pair being one.
int characterCount(QStringView text);

// The first `characters` characters of the text (a surrogate pair is one), followed by "..."
// when the text holds more.
QString textExcerpt(const QString& text, int characters);

} // namespace jex
