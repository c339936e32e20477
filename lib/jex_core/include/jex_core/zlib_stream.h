#pragma once

// zlib streams (RFC 1950) in one piece, for the compressor and decompressor streams and the
// IDE web server's deflated replies.

#include <jex/types/binary.h>

#include <cstdint>

namespace jex::objects::core {

// The zlib stream of the data at level -1 (zlib's default) or 0 to 9; empty data gives none.
binary_t deflateZlib(const binary_t& data, int level);

// The data of one complete zlib stream, or empty when the input is not one (raw deflate,
// gzip, damaged or truncated data) or expands past `limit` bytes. The size is counted before
// anything is kept, so an input that expands enormously costs time, not memory.
binary_t inflateZlib(const binary_t& data, std::uint64_t limit);

} // namespace jex::objects::core
