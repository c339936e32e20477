#pragma once

// The block ciphers with password-derived session keys of the previous platform's "enhanced"
// cryptographic provider, byte for byte: the key is made from the MD5 digest of the password's
// bytes (extended by the provider's two-pad rule when the cipher needs more than 16 bytes, with
// odd parity for the DES kinds), the cipher runs in CBC from a zero vector and PKCS#5 pads the
// last block. These kinds are weak: they serve data enciphered by old applications only.

#include <jex/types/binary.h>

#include <cstdint>
#include <string>

namespace jex::crypto {

enum class ProviderAlgorithm : std::int64_t {
    Des = 1,          // 8-byte key
    TripleDes = 2,    // three keys, 24 bytes
    TripleDes112 = 3, // two keys, 16 bytes, the first used again as the third
    Rc2 = 4,          // 16-byte key of 128 effective bits
};

// The provider's own error codes, which old applications reported.
enum class ProviderStatus : std::uint32_t {
    Success = 0,
    BadData = 0x80090005,      // a cipher text that is not whole blocks or carries no valid padding
    BadAlgorithm = 0x80090008, // the cipher library does not offer the algorithm
};

struct ProviderCipher {
    // The session key that the provider derives from the password's bytes.
    static binary_t deriveKey(ProviderAlgorithm algorithm, const std::string& password);
    // Replace the data by its cipher or plain text; on failure it stays as it was.
    static ProviderStatus encrypt(ProviderAlgorithm algorithm, const std::string& password, binary_t& data);
    static ProviderStatus decrypt(ProviderAlgorithm algorithm, const std::string& password, binary_t& data);
};

} // namespace jex::crypto
