#pragma once

// Settings values checked against what they must be: a value of the wrong type, outside its
// range or too large for its key is left out with a warning that names the file, the key, the
// value and the default that serves instead of a value nobody meant (a port of 0, a flag read
// from "abc", a time limit that the clock cannot hold).

#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <QString>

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

// The key's value in the INI store read as the type (Boolean: "true", "false", "1" or "0" in
// any letter case; Integer: a decimal number within the range; String: any text). Void when
// the key is absent or its value is not of the type, the latter after a warning that names
// `fallback`, the value that then serves.
Primitive read(const QSettings& store, const QString& key, Primitive::Type type, const Primitive& fallback,
               Range range = {});

// Whether a value read from the settings file `file` for the key has the type of the key's
// default (and, for an integer, lies within the range); a warning that names the default
// tells when not. Without a default every value fits.
bool fits(const QString& file, const qname_t& key, const Primitive& value, const Primitive& fallback,
          Range range = {});

} // namespace jex::setting_values
