#pragma once

#include <cstddef>

namespace jex::crypto::detail {

enum class EvpAlgorithm { BlowfishCbc, TripleDesEcb, TripleDesCbc, DesCbc, TwoKeyTripleDesCbc, Rc2Cbc };

// One unpadded libcrypto pass over `length` bytes (a multiple of 8) from `in` into `out`,
// which may be the same buffer. `iv` is 8 bytes for the CBC algorithms, ignored otherwise.
// False when libcrypto cannot provide the algorithm or refuses the data.
bool evpCrypt(EvpAlgorithm algorithm, const unsigned char* key, int keyLength, const unsigned char* iv,
              const unsigned char* in, unsigned char* out, std::size_t length, bool encrypt) noexcept;

} // namespace jex::crypto::detail
