#pragma once

// The two text modes of the compatibility patterns and matchers: Unicode texts, or native
// strings of the local 8-bit code page whose positions are byte offsets.

#include <jexrt/runtime/variant.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace jex::objects::compatible::regex {

// The mode an optional mode argument chooses: Unicode for 1, native for anything else.
bool unicodeMode(const std::vector<Variant>& args, std::size_t at);

QString textOf(const Variant& value, bool unicode);
Variant textValue(const QString& text, bool unicode);
// The text as the local code page writes it.
std::string nativeBytes(const QString& text);

// Where each character of a native text begins, as the lead bytes of the code page split it,
// then where the last one ends: entry n is the byte offset after n characters.
std::vector<std::uint32_t> characterOffsets(const std::string& bytes);

// The UTF-16 index of the character that begins before `offset` bytes of a text of `size`
// bytes; -1 for an offset outside the bytes.
std::int64_t indexOfByte(const std::vector<std::uint32_t>& offsets, std::size_t size, std::int64_t offset);
// The byte offset after `index` characters; -1 for a negative index or one past the end.
std::int64_t byteOfIndex(const std::vector<std::uint32_t>& offsets, std::size_t size, std::int64_t index);

} // namespace jex::objects::compatible::regex
