#pragma once

#include <cstddef>
#include <cstdint>

namespace jex::crypto {

// The library's own Blowfish block cipher, used for ECB data. Each 8-byte block is read
// and written as two little-endian 32-bit words (left half first); stored archives depend
// on this byte order, which differs from the big-endian halves of the published algorithm
// and of libcrypto. The key schedule itself is the standard one.
// One engine serves one call; it is not shared between threads.
class BlowfishEngine {
public:
    // Loads the key schedule. Only the first 72 key bytes count; shorter keys repeat.
    // No key bytes act like a key of zero bytes (every all-zero key gives the same schedule).
    void initialize(const unsigned char* key, std::size_t keyLength) noexcept;

    // Enciphers `length` bytes from `in` into `out`; a final partial block is completed
    // with zero bytes, so `out` must hold `length` rounded up to a multiple of 8, which is
    // returned. `in` and `out` may be the same buffer; `in` is never read past `length`.
    std::size_t encode(const unsigned char* in, unsigned char* out, std::size_t length) const noexcept;

    // Deciphers `length` bytes from `in` into `out` block by block. A final partial block
    // is completed with zero bytes before deciphering and only its first bytes are written,
    // so neither buffer is touched past `length`. `in` and `out` may be the same buffer.
    void decode(const unsigned char* in, unsigned char* out, std::size_t length) const noexcept;

    void encipherBlock(std::uint32_t& left, std::uint32_t& right) const noexcept;
    void decipherBlock(std::uint32_t& left, std::uint32_t& right) const noexcept;

private:
    std::uint32_t f(std::uint32_t x) const noexcept {
        return ((_s[0][x >> 24] + _s[1][(x >> 16) & 0xFF]) ^ _s[2][(x >> 8) & 0xFF]) + _s[3][x & 0xFF];
    }

    std::uint32_t _p[18];
    std::uint32_t _s[4][256];
};

} // namespace jex::crypto
