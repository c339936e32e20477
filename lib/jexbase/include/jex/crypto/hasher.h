#pragma once

#include <jex/types/binary.h>

#include <cstdint>

namespace jex::crypto {

enum class HashType : std::int64_t {
    SHA1 = 0,   // 20 bytes
    MD4 = 1,    // 16 bytes
    MD5 = 2,    // 16 bytes
    SHA256 = 5, // 32 bytes
};

struct Hasher {
    // The digest of the whole input; empty for a value that is not a HashType enumerator.
    static binary_t hashData(HashType type, const binary_t& input);
};

} // namespace jex::crypto
