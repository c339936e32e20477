#pragma once

#include <jex/types/string.h>

#include <cstdint>

namespace jex {

// Where a declaration text (a type, a signature, a candidate list) stops being well formed:
// the offending token's start and length, in UTF-16 units from the start of the text.
struct DeclarationTextError {
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// The report of a malformed declaration text, three lines: "invalid signature ", the text
// in single quotes followed by " @" and the offset, and a line of "^" (at least one) under
// the offending token.
string_t describeInvalidDeclaration(const string_t& text, const DeclarationTextError& error);

} // namespace jex
