#pragma once

// The texts of the event link as scripts write them: service names, port ids and event names of
// 1 to 30 letters (Latin, hiragana, katakana or kanji), underscores, full-width digits and the
// long-vowel mark, with ASCII digits after the first; a parameter of up to 4096 characters. Both
// limits count UTF-16 units, as a script's String.length does (a character outside the BMP,
// an emoji, counts two), whatever the locale's encoding.

#include <QChar>
#include <QString>

#include <QtGlobal>

namespace merrow {

constexpr int kNameLimit = 30;
constexpr int kParameterLimit = 4096;

// Whether a name may hold the character there (`first`: as its first character).
Q_DECL_EXPORT bool isNameCharacter(QChar c, bool first);
// 1 to kNameLimit characters that a name may hold.
Q_DECL_EXPORT bool isEventName(const QString& text);

} // namespace merrow
