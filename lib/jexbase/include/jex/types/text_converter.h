#pragma once

// Line-end rewriting and Base64 for byte data.

#include <jex/types/binary.h>

#include <cstdint>

namespace jex {

class TextConverter {
public:
    // Every LF, CR LF and lone CR becomes the line end of the kind: 0 CR LF, 1 LF, 2 CR; any
    // other kind removes line ends.
    static binary_t changeCR(std::int64_t kind, const binary_t& data);

    // RFC 4648 Base64 with "=" padding, in one line.
    static binary_t encodeBase64(const binary_t& data);
    // The same cut into lines of 4 * groupsPerLine characters (72 for groupsPerLine <= 0),
    // joined by CR LF with none after the last.
    static binary_t encodeBase64(const binary_t& data, std::int64_t groupsPerLine);
    // Lenient: bytes outside the Base64 alphabet, "=" and line breaks included, are skipped.
    static binary_t decodeBase64(const binary_t& text);
};

} // namespace jex
