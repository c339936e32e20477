#include "crypto/evp_cipher.h"

#include <jex/crypto/openssl.h>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

namespace jex::crypto::detail {
namespace {

struct Algorithms {
    EVP_CIPHER* blowfishCbc;
    EVP_CIPHER* tripleDesEcb;
    EVP_CIPHER* tripleDesCbc;
    EVP_CIPHER* desCbc;
    EVP_CIPHER* twoKeyTripleDesCbc;
    EVP_CIPHER* rc2Cbc;
};

// Fetched once for the life of the process, so a call pays no provider look-up.
const Algorithms& algorithms() noexcept {
    static const Algorithms fetched = [] {
        // Blowfish, single DES and RC2 live in the legacy provider. Loading a provider by name keeps the
        // default one from loading by itself, so it is named as well.
        JEX_OPENSSL(OSSL_PROVIDER_load)(nullptr, "legacy");
        JEX_OPENSSL(OSSL_PROVIDER_load)(nullptr, "default");
        return Algorithms{JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "BF-CBC", nullptr),
                          JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "DES-EDE3-ECB", nullptr),
                          JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "DES-EDE3-CBC", nullptr),
                          JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "DES-CBC", nullptr),
                          JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "DES-EDE-CBC", nullptr),
                          JEX_OPENSSL(EVP_CIPHER_fetch)(nullptr, "RC2-CBC", nullptr)};
    }();
    return fetched;
}

const EVP_CIPHER* cipherOf(EvpAlgorithm algorithm) noexcept {
    const Algorithms& all = algorithms();
    switch (algorithm) {
    case EvpAlgorithm::BlowfishCbc: return all.blowfishCbc;
    case EvpAlgorithm::TripleDesEcb: return all.tripleDesEcb;
    case EvpAlgorithm::TripleDesCbc: return all.tripleDesCbc;
    case EvpAlgorithm::DesCbc: return all.desCbc;
    case EvpAlgorithm::TwoKeyTripleDesCbc: return all.twoKeyTripleDesCbc;
    case EvpAlgorithm::Rc2Cbc: return all.rc2Cbc;
    }
    return nullptr;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { JEX_OPENSSL(EVP_CIPHER_CTX_free)(context); }
};

} // namespace

bool evpCrypt(EvpAlgorithm algorithm, const unsigned char* key, int keyLength, const unsigned char* iv,
              const unsigned char* in, unsigned char* out, std::size_t length, bool encrypt) noexcept {
    const EVP_CIPHER* cipher = cipherOf(algorithm);
    if (!cipher || length % 8 != 0 || length > INT_MAX)
        return false;
    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(JEX_OPENSSL(EVP_CIPHER_CTX_new)());
    if (!context)
        return false;
    const int enc = encrypt ? 1 : 0;
    // The key length is set between the two initialisations: Blowfish takes any length.
    if (!JEX_OPENSSL(EVP_CipherInit_ex2)(context.get(), cipher, nullptr, nullptr, enc, nullptr)
        || !JEX_OPENSSL(EVP_CIPHER_CTX_set_key_length)(context.get(), keyLength)
        || !JEX_OPENSSL(EVP_CipherInit_ex2)(context.get(), nullptr, key, iv, enc, nullptr)
        || !JEX_OPENSSL(EVP_CIPHER_CTX_set_padding)(context.get(), 0))
        return false;
    int written = 0, last = 0;
    return JEX_OPENSSL(EVP_CipherUpdate)(context.get(), out, &written, in, static_cast<int>(length))
        && JEX_OPENSSL(EVP_CipherFinal_ex)(context.get(), out + written, &last);
}

} // namespace jex::crypto::detail
