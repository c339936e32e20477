#include <jex/crypto/provider_cipher.h>

#include <jex/crypto/hasher.h>

#include "crypto/evp_cipher.h"

#include <QByteArray>

namespace jex::crypto {
namespace {

constexpr int kBlock = 8;

int keyLength(ProviderAlgorithm algorithm) {
    switch (algorithm) {
    case ProviderAlgorithm::Des: return 8;
    case ProviderAlgorithm::TripleDes: return 24;
    case ProviderAlgorithm::TripleDes112:
    case ProviderAlgorithm::Rc2: return 16;
    }
    return 0;
}

bool evpAlgorithm(ProviderAlgorithm algorithm, detail::EvpAlgorithm& evp) {
    switch (algorithm) {
    case ProviderAlgorithm::Des: evp = detail::EvpAlgorithm::DesCbc; return true;
    case ProviderAlgorithm::TripleDes: evp = detail::EvpAlgorithm::TripleDesCbc; return true;
    case ProviderAlgorithm::TripleDes112: evp = detail::EvpAlgorithm::TwoKeyTripleDesCbc; return true;
    case ProviderAlgorithm::Rc2: evp = detail::EvpAlgorithm::Rc2Cbc; return true;
    }
    return false;
}

QByteArray md5(const QByteArray& bytes) { return *Hasher::hashData(HashType::MD5, binary_t(bytes)); }

// One pass over whole blocks; false when the cipher library refuses.
bool run(ProviderAlgorithm algorithm, const std::string& password, QByteArray& blocks, bool encrypt) {
    detail::EvpAlgorithm evp;
    if (!evpAlgorithm(algorithm, evp))
        return false;
    const binary_t key = ProviderCipher::deriveKey(algorithm, password);
    const unsigned char iv[kBlock] = {};
    auto* bytes = reinterpret_cast<unsigned char*>(blocks.data());
    return detail::evpCrypt(evp, key.data(), static_cast<int>(key.size()), iv, bytes, bytes,
                            static_cast<std::size_t>(blocks.size()), encrypt);
}

} // namespace

binary_t ProviderCipher::deriveKey(ProviderAlgorithm algorithm, const std::string& password) {
    const int length = keyLength(algorithm);
    QByteArray material = md5(QByteArray(password.data(), static_cast<int>(password.size())));
    if (length > material.size()) {
        // The provider's rule for keys longer than the digest: the digest over 64 bytes of 0x36
        // and of 0x5C, each digested again, one after the other.
        QByteArray inner(64, '\x36'), outer(64, '\x5C');
        for (int i = 0; i < material.size(); ++i) {
            inner[i] = static_cast<char>(inner[i] ^ material[i]);
            outer[i] = static_cast<char>(outer[i] ^ material[i]);
        }
        material = md5(inner) + md5(outer);
    }
    material.truncate(length);
    if (algorithm != ProviderAlgorithm::Rc2) {
        // Odd parity in the low bit of every DES key byte.
        for (char& byte : material) {
            const unsigned high = static_cast<unsigned char>(byte) & 0xFEu;
            byte = static_cast<char>(high | ((__builtin_popcount(high) & 1) ? 0u : 1u));
        }
    }
    return binary_t(std::move(material));
}

ProviderStatus ProviderCipher::encrypt(ProviderAlgorithm algorithm, const std::string& password, binary_t& data) {
    const int pad = kBlock - data->size() % kBlock;
    QByteArray blocks = *data;
    blocks.append(pad, static_cast<char>(pad));
    if (!run(algorithm, password, blocks, true))
        return ProviderStatus::BadAlgorithm;
    data = std::move(blocks);
    return ProviderStatus::Success;
}

ProviderStatus ProviderCipher::decrypt(ProviderAlgorithm algorithm, const std::string& password, binary_t& data) {
    detail::EvpAlgorithm evp;
    if (!evpAlgorithm(algorithm, evp))
        return ProviderStatus::BadAlgorithm;
    if (data->isEmpty() || data->size() % kBlock != 0)
        return ProviderStatus::BadData;
    QByteArray blocks = *data;
    if (!run(algorithm, password, blocks, false))
        return ProviderStatus::BadAlgorithm;
    const int pad = static_cast<unsigned char>(blocks.back());
    if (pad < 1 || pad > kBlock)
        return ProviderStatus::BadData;
    for (int i = blocks.size() - pad; i < blocks.size(); ++i)
        if (static_cast<unsigned char>(blocks[i]) != pad)
            return ProviderStatus::BadData;
    blocks.chop(pad);
    data = std::move(blocks);
    return ProviderStatus::Success;
}

} // namespace jex::crypto
