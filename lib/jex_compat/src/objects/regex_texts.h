#pragma once

// The two text modes of the compatibility patterns and matchers: Unicode texts, or native
// strings of the local 8-bit code page whose positions are byte offsets.

#include <jexrt/runtime/variant.h>

#include <QString>

#include <cstdint>
#include <string>

namespace jex::objects::compatible::regex {

// The mode an optional mode argument chooses: Unicode for 1, native for anything else.
bool unicodeMode(const std::vector<Variant>& args, std::size_t at);

QString textOf(const Variant& value, bool unicode);
Variant textValue(const QString& text, bool unicode);
// The text as the local code page writes it.
std::string nativeBytes(const QString& text);

// The UTF-16 index of the character that begins before `offset` bytes of `bytes`; -1 for an
// offset outside the bytes.
std::int64_t indexOfByte(const std::string& bytes, std::int64_t offset);
// The byte offset after `index` characters of `bytes`; -1 when the bytes end before.
std::int64_t byteOfIndex(const std::string& bytes, std::int64_t index);

} // namespace jex::objects::compatible::regex
