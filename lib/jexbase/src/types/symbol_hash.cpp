#include <jex/types/symbol.h>

#include <array>
#include <cstdint>

namespace jex {
namespace {

// The standard reflected CRC-32 table (polynomial 0xEDB88320), built at compile time.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Only the first units decide the hash, so long names cost no more than short ones.
constexpr std::size_t kHashedUnits = 16;

} // namespace

std::size_t symbol_t::calcHash(const char16_t* units, std::size_t length) noexcept {
    const std::size_t n = length < kHashedUnits ? length : kHashedUnits;
    if (n == 0)
        return 0;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<std::uint8_t>(string_t::lower_case(units[i]));
        crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return static_cast<std::size_t>(crc ^ 0xFFFFFFFFu);
}

} // namespace jex
