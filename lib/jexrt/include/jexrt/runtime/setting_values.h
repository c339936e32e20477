#pragma once

// Settings values checked against what they must be: a value of the wrong type, outside its
// range or too large for its key is left out with a warning that names the file, the key, the
// value as it is written and the default that serves instead of a value nobody meant (a port
// of 0, a flag read from "abc", a time limit that the clock cannot hold). The command line
// judges its numbers and words them the same way.

#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>

class QSettings;

namespace jex::setting_values {

// The integers a key takes. A count (a size, a number of seconds) takes any value from `lowest`
// up, and `highest` is only the most the runtime can use: a whole number above it is too large.
// A choice (a port, a mode) takes `lowest` to `highest` and nothing else.
struct Range {
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    bool count = true;
};

// A TCP port that can be listened on, and the debug receiver's unless the user sets another.
inline constexpr Range kPort{1, 65535, false};
inline constexpr std::int64_t kDefaultDebugPort = 18888;
// Seconds a request may take when neither it nor the actor's settings say otherwise.
inline constexpr std::int64_t kDefaultHttpTimeout = 3600;
// The longest time limit of a request, in seconds (about 68 years): a deadline this far ahead
// still fits the clock that waits for it, and a longer one is no limit at all.
inline constexpr std::int64_t kLongestHttpTimeout = 2147483647;

// How a value given for an integer stands against its range. A count's whole number beyond
// its range is too large (or, where the range has no lowest, too small); anything else outside
// it is refused.
struct Judged {
    enum class Verdict { Taken, TooLarge, TooSmall, Refused };
    Verdict verdict = Verdict::Refused;
    std::int64_t value = 0; // when taken
};

// A decimal integer as a text holds it (the user's store, the command line): digits with an
// optional sign, blanks around them aside. Whole numbers of any length are judged exactly.
Judged judgeText(QStringView text, Range range);

// A value of the settings language: an integer, or a number without a fraction (5.0 and 1e3
// are the integers 5 and 1000). `written`, the value's text in the source when there is one,
// is judged exactly where a double is not (9223372036854775808, 1e309).
Judged judge(const Primitive& value, QStringView written, Range range);

// What a refused value is, to follow it in a message: "is too large: the largest it takes is
// 2147483647", "is not an integer from 1 to 65535", "is not an integer of 0 or more".
QString refusal(Judged::Verdict verdict, Range range);

// A value's text as a file or the user wrote it, as a message quotes it: up to a hundred
// characters of it.
QString writtenText(QStringView written);

// A value as a message names it: its text as written when there is one, else the shortest
// text that reads back as the value ("1e+20", "inf"), a text in double quotes.
QString named(const Primitive& value, QStringView written = {});

// What a setting takes: a value of its type and, for an integer, one within its range. A check
// refuses what else a value of the type may not be, saying why ("is no absolute path"), and
// gives an empty text for a value it takes.
using Check = QString (*)(const Primitive& value);
struct Takes {
    Primitive::Type type;
    Range range{};
    Check check = nullptr;
};

// The key's value in the INI store as the setting takes it (Boolean: "true", "false", "1" or
// "0" in any letter case; Integer: a decimal number; String: any text). Void when the key is
// absent or its value is refused, the latter after a warning that names `fallback`, the value
// that then serves.
Primitive read(const QSettings& store, const QString& key, const Takes& takes, const Primitive& fallback);

// Whether a value read from the settings file `file` for the key is one the setting takes; a
// warning that names the value as `written` and `fallback` tells when not. A whole number
// written as a number becomes the integer it is, an integer given for a number the number.
bool fits(const QString& file, const qname_t& key, Primitive& value, QStringView written, const Takes& takes,
          const Primitive& fallback);

// Whether the setting takes the value as it is, giving it the form the setting keeps (as fits
// does), without a word.
bool accepts(const Takes& takes, Primitive& value);

} // namespace jex::setting_values
