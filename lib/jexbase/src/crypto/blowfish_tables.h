#pragma once

#include <cstdint>

namespace jex::crypto::detail {

// Initial Blowfish P-array and S-boxes: the fractional hexadecimal digits of pi.
extern const std::uint32_t kBlowfishInitP[18];
extern const std::uint32_t kBlowfishInitS[4][256];

} // namespace jex::crypto::detail
