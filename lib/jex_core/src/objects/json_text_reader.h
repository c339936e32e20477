#pragma once

// JSON text read in one pass: checked as Qt's reader (QJsonDocument::fromJson) accepts it, or
// read straight into script values, so that a document whose script values are wanted never
// has a second, Qt-made tree of the whole text. What both accept and give is Qt's, quirks
// included: a byte order mark before the document, an unknown escape as its own letter, raw
// control characters in strings, a number such as ".5" or "1.", and every number that reads as
// zero a positive zero.

#include <jexrt/runtime/variant.h>

#include <cstddef>

namespace jex {
class ActorContext;
}

namespace jex::objects::core::json {

// Qt's reader refuses deeper nesting of objects and arrays.
constexpr int kMaxJsonDepth = 1024;

// Whether the UTF-8 bytes are a document, an object or an array, that Qt's reader accepts;
// `tooDeep`, when given, tells whether they are refused for nesting deeper than kMaxJsonDepth,
// and `stoppedAt` the offset of the first byte that the reading could not take.
bool isDocument(const char* bytes, std::size_t size, bool* tooDeep = nullptr, std::size_t* stoppedAt = nullptr);

// The document's script values: an object becomes a new Map whose members are in ascending
// order of their names (the last of a repeated name kept), an array a new Array, every number
// a Number. Names and short values met again share one text. Only for bytes that isDocument accepts; others
// give the void value.
Variant toScriptValues(ActorContext& context, const char* bytes, std::size_t size);

} // namespace jex::objects::core::json
