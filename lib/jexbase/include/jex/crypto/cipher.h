#pragma once

#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>

namespace jex::crypto {

enum class CryptType : std::int64_t {
    Blowfish = 0,
    TripleDES3 = 2, // three independent keys
    TripleDES2 = 3, // two keys, the first used again as the third
};

enum class CryptPaddingType : std::int64_t {
    DataHeader = 0, // a BlowfishDataHeader before the data, zero bytes after it
    Raw = 1,        // zero bytes after the data; nothing is removed on decryption
    PKCS5 = 2,      // n bytes of value n after the data, n from 1 to 8
};

enum class CryptMode : std::int64_t {
    ECB = 0,
    CBC = 1, // chained from the first 8 bytes of CIPHER_IV
};

enum class EncryptStatus : std::int64_t {
    Success = 0,
    Failure = 99, // the cipher step failed or the kind, padding or mode is unknown
};

enum class DecryptStatus : std::int64_t {
    Success = 0,
    InvalidData = 4,        // wrong padding or header, wrong block length, unknown kind
    UnsupportedVersion = 5, // the header's version is newer than this library's
};

// Header that padding kind DataHeader puts in front of the plain data. On the wire it is
// 12 bytes, little-endian: "JEX" and a NUL byte, the version, the number of data bytes.
struct BlowfishDataHeader {
    static constexpr std::size_t kSize = 12;
    static constexpr std::uint32_t kVersion = 0x01000000;
    static constexpr char kTag[4] = {'J', 'E', 'X', '\0'};

    char tag[4];
    std::uint32_t version;
    std::uint32_t length;
};

// Source of the CBC initialisation vector (its first 8 bytes). Every deliverable that reads
// another's enciphered data must agree on it, so it never changes.
extern const binary_t CIPHER_IV;

// Password-based encryption of byte strings. The password enters as its UTF-8 bytes.
// Every call builds its own key schedule, so calls are reentrant.
class Cipher {
public:
    Cipher() = delete;

    // Blowfish, PKCS5, ECB.
    static EncryptStatus encryptData(const binary_t& input, binary_t& output, const string_t& password);
    static EncryptStatus encryptData(const binary_t& input, binary_t& output, const string_t& password,
                                     CryptType type, CryptPaddingType padding, CryptMode mode);

    // Blowfish, PKCS5, ECB. On a result other than Success the output must not be used.
    static DecryptStatus decryptData(const binary_t& input, binary_t& output, const string_t& password);
    static DecryptStatus decryptData(const binary_t& input, binary_t& output, const string_t& password,
                                     CryptType type, CryptPaddingType padding, CryptMode mode);

private:
    // Cipher steps: `length` bytes (a multiple of 8) from `in` into `out`, which may be the
    // same buffer. False when the step cannot run.
    static bool runStep(CryptType type, const unsigned char* in, unsigned char* out, std::size_t length,
                        const binary_t& key, CryptMode mode, bool encrypt);
    static bool doBlowfish(const unsigned char* in, unsigned char* out, std::size_t length,
                           const binary_t& key, CryptMode mode, bool encrypt);
    static bool doTripleDES2(const unsigned char* in, unsigned char* out, std::size_t length,
                             const binary_t& key, CryptMode mode, bool encrypt);
    static bool doTripleDES3(const unsigned char* in, unsigned char* out, std::size_t length,
                             const binary_t& key, CryptMode mode, bool encrypt);
};

} // namespace jex::crypto
