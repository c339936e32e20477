// Blowfish throughput of the cipher. The reference figure to compare against is
// `openssl speed -evp bf-cbc` (add `-provider legacy -provider default` on OpenSSL 3).

#include <jex/crypto/cipher.h>

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

using jex::binary_t;
using jex::crypto::Cipher;
using jex::crypto::CryptMode;
using jex::crypto::CryptPaddingType;
using jex::crypto::CryptType;

// Each call includes its own key schedule (521 block encryptions), as callers pay it.
void blowfish(benchmark::State& state, CryptMode mode, bool encrypt) {
    const binary_t plain{QByteArray(static_cast<int>(state.range(0)), 'x')};
    binary_t cipher, out;
    Cipher::encryptData(plain, cipher, u"benchmark password", CryptType::Blowfish, CryptPaddingType::Raw, mode);
    for (auto _ : state) {
        if (encrypt)
            Cipher::encryptData(plain, out, u"benchmark password", CryptType::Blowfish, CryptPaddingType::Raw, mode);
        else
            Cipher::decryptData(cipher, out, u"benchmark password", CryptType::Blowfish, CryptPaddingType::Raw, mode);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_BlowfishEcbEncrypt(benchmark::State& state) { blowfish(state, CryptMode::ECB, true); }
void BM_BlowfishEcbDecrypt(benchmark::State& state) { blowfish(state, CryptMode::ECB, false); }
void BM_BlowfishCbcEncrypt(benchmark::State& state) { blowfish(state, CryptMode::CBC, true); }

BENCHMARK(BM_BlowfishEcbEncrypt)->Arg(64)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(BM_BlowfishEcbDecrypt)->Arg(64)->Arg(16 << 10)->Arg(1 << 20);
BENCHMARK(BM_BlowfishCbcEncrypt)->Arg(64)->Arg(16 << 10)->Arg(1 << 20);

} // namespace
