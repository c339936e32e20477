#include <jex/crypto/cipher.h>

#include <jex/crypto/blowfish_engine.h>
#include <jex/types/assert.h>

#include "crypto/evp_cipher.h"

#include <QtEndian>

#include <climits>
#include <cstring>

namespace jex::crypto {

namespace {

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t DES_KEY_SZ = 8;

bool isSupported(CryptType type, CryptPaddingType padding, CryptMode mode) noexcept {
    const bool typeOk = type == CryptType::Blowfish || type == CryptType::TripleDES2 || type == CryptType::TripleDES3;
    const bool paddingOk = padding == CryptPaddingType::DataHeader || padding == CryptPaddingType::Raw
                           || padding == CryptPaddingType::PKCS5;
    const bool modeOk = mode == CryptMode::ECB || mode == CryptMode::CBC;
    return typeOk && paddingOk && modeOk;
}

binary_t keyBytes(const string_t& password) { return binary_t::fromString(password, nullptr); }

// The chaining block of every CBC pass; CIPHER_IV itself is never changed.
void initialVector(unsigned char (&iv)[DES_KEY_SZ]) {
    JEX_ASSERT(DES_KEY_SZ <= CIPHER_IV.size());
    std::memcpy(iv, CIPHER_IV.data(), DES_KEY_SZ);
}

// Triple-DES key material: the key bytes cut or filled with zero bytes to `size`.
void fitKey(const binary_t& key, unsigned char* material, std::size_t size) noexcept {
    const std::size_t used = key.size() < size ? key.size() : size;
    if (used)
        std::memcpy(material, key.data(), used);
    std::memset(material + used, 0, size - used);
}

bool tripleDes(const unsigned char (&material)[3 * DES_KEY_SZ], const unsigned char* in, unsigned char* out,
               std::size_t length, CryptMode mode, bool encrypt) {
    switch (mode) {
    case CryptMode::ECB:
        return detail::evpCrypt(detail::EvpAlgorithm::TripleDesEcb, material, sizeof material, nullptr, in, out,
                                length, encrypt);
    case CryptMode::CBC: {
        unsigned char iv[DES_KEY_SZ];
        initialVector(iv);
        return detail::evpCrypt(detail::EvpAlgorithm::TripleDesCbc, material, sizeof material, iv, in, out,
                                length, encrypt);
    }
    }
    return false;
}

void writeHeader(unsigned char* at, std::uint32_t dataLength) noexcept {
    std::memcpy(at, BlowfishDataHeader::kTag, sizeof BlowfishDataHeader::kTag);
    qToLittleEndian(BlowfishDataHeader::kVersion, at + 4);
    qToLittleEndian(dataLength, at + 8);
}

BlowfishDataHeader readHeader(const unsigned char* at) noexcept {
    BlowfishDataHeader header;
    std::memcpy(header.tag, at, sizeof header.tag);
    header.version = qFromLittleEndian<std::uint32_t>(at + 4);
    header.length = qFromLittleEndian<std::uint32_t>(at + 8);
    return header;
}

} // namespace

EncryptStatus Cipher::encryptData(const binary_t& input, binary_t& output, const string_t& password) {
    return encryptData(input, output, password, CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB);
}

DecryptStatus Cipher::decryptData(const binary_t& input, binary_t& output, const string_t& password) {
    return decryptData(input, output, password, CryptType::Blowfish, CryptPaddingType::PKCS5, CryptMode::ECB);
}

EncryptStatus Cipher::encryptData(const binary_t& input, binary_t& output, const string_t& password,
                                  CryptType type, CryptPaddingType padding, CryptMode mode) {
    if (!isSupported(type, padding, mode))
        return EncryptStatus::Failure;
    // Shares the bytes, so they survive when `output` is the same object as `input`.
    const binary_t in = input;
    const std::size_t header = padding == CryptPaddingType::DataHeader ? BlowfishDataHeader::kSize : 0;
    const std::size_t partial = (header + in.size()) % kBlockSize;
    const std::size_t fill = padding == CryptPaddingType::PKCS5 ? kBlockSize - partial
                             : partial != 0                     ? kBlockSize - partial
                                                                : 0;
    const std::size_t total = header + in.size() + fill;
    if (total > static_cast<std::size_t>(INT_MAX))
        return EncryptStatus::Failure;

    // Header, data and fill are laid out in the output and enciphered in place.
    output.resize(total);
    unsigned char* plain = output.data();
    if (header)
        writeHeader(plain, static_cast<std::uint32_t>(in.size()));
    if (!in.empty())
        std::memcpy(plain + header, in.data(), in.size());
    std::memset(plain + header + in.size(), padding == CryptPaddingType::PKCS5 ? static_cast<int>(fill) : 0, fill);

    return runStep(type, plain, plain, total, keyBytes(password), mode, true) ? EncryptStatus::Success
                                                                             : EncryptStatus::Failure;
}

DecryptStatus Cipher::decryptData(const binary_t& input, binary_t& output, const string_t& password,
                                  CryptType type, CryptPaddingType padding, CryptMode mode) {
    if (!isSupported(type, padding, mode))
        return DecryptStatus::InvalidData;
    const std::size_t length = input.size();
    if (padding == CryptPaddingType::DataHeader && length <= BlowfishDataHeader::kSize)
        return DecryptStatus::InvalidData;
    // Cipher text is whole blocks, and PKCS5 always leaves at least one; anything else
    // cannot have come from encryptData.
    if (length % kBlockSize != 0 || (padding == CryptPaddingType::PKCS5 && length == 0))
        return DecryptStatus::InvalidData;

    const binary_t in = input;
    output.resize(length);
    unsigned char* plain = output.data();
    if (!runStep(type, in.data(), plain, length, keyBytes(password), mode, false))
        return DecryptStatus::InvalidData;

    switch (padding) {
    case CryptPaddingType::PKCS5: {
        // Only the count byte is examined; 0 removes nothing. The length is at least 8.
        const unsigned char count = plain[length - 1];
        if (count > kBlockSize)
            return DecryptStatus::InvalidData;
        output.resize(length - count);
        break;
    }
    case CryptPaddingType::Raw:
        break;
    case CryptPaddingType::DataHeader: {
        const BlowfishDataHeader header = readHeader(plain);
        if (std::memcmp(header.tag, BlowfishDataHeader::kTag, sizeof header.tag) != 0)
            return DecryptStatus::InvalidData;
        if (header.version > BlowfishDataHeader::kVersion)
            return DecryptStatus::UnsupportedVersion;
        if (length < std::uint64_t(header.length) + BlowfishDataHeader::kSize)
            return DecryptStatus::InvalidData;
        std::memmove(plain, plain + BlowfishDataHeader::kSize, header.length);
        output.resize(header.length);
        break;
    }
    }
    return DecryptStatus::Success;
}

bool Cipher::runStep(CryptType type, const unsigned char* in, unsigned char* out, std::size_t length,
                     const binary_t& key, CryptMode mode, bool encrypt) {
    switch (type) {
    case CryptType::Blowfish: return doBlowfish(in, out, length, key, mode, encrypt);
    case CryptType::TripleDES2: return doTripleDES2(in, out, length, key, mode, encrypt);
    case CryptType::TripleDES3: return doTripleDES3(in, out, length, key, mode, encrypt);
    }
    return false;
}

bool Cipher::doBlowfish(const unsigned char* in, unsigned char* out, std::size_t length, const binary_t& key,
                        CryptMode mode, bool encrypt) {
    switch (mode) {
    case CryptMode::ECB: {
        BlowfishEngine engine;
        engine.initialize(key.data(), key.size());
        if (encrypt)
            engine.encode(in, out, length);
        else
            engine.decode(in, out, length);
        return true;
    }
    case CryptMode::CBC: {
        // An empty password acts as one zero byte, as it does for the ECB engine.
        static const unsigned char zeroKey = 0;
        const bool empty = key.empty();
        unsigned char iv[DES_KEY_SZ];
        initialVector(iv);
        return detail::evpCrypt(detail::EvpAlgorithm::BlowfishCbc, empty ? &zeroKey : key.data(),
                                empty ? 1 : static_cast<int>(key.size()), iv, in, out, length, encrypt);
    }
    }
    return false;
}

bool Cipher::doTripleDES2(const unsigned char* in, unsigned char* out, std::size_t length, const binary_t& key,
                          CryptMode mode, bool encrypt) {
    // K1, K2, K1.
    unsigned char material[3 * DES_KEY_SZ];
    fitKey(key, material, 2 * DES_KEY_SZ);
    std::memcpy(material + 2 * DES_KEY_SZ, material, DES_KEY_SZ);
    return tripleDes(material, in, out, length, mode, encrypt);
}

bool Cipher::doTripleDES3(const unsigned char* in, unsigned char* out, std::size_t length, const binary_t& key,
                          CryptMode mode, bool encrypt) {
    unsigned char material[3 * DES_KEY_SZ];
    fitKey(key, material, 3 * DES_KEY_SZ);
    return tripleDes(material, in, out, length, mode, encrypt);
}

} // namespace jex::crypto
