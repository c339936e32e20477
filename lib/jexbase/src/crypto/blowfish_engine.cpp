#include <jex/crypto/blowfish_engine.h>

#include "crypto/blowfish_tables.h"

#include <QtEndian>

#include <cstring>

namespace jex::crypto {

void BlowfishEngine::initialize(const unsigned char* key, std::size_t keyLength) noexcept {
    static const unsigned char zeroKey = 0;
    if (keyLength == 0) {
        // The cyclic key read below needs at least one byte.
        key = &zeroKey;
        keyLength = 1;
    }
    std::memcpy(_p, detail::kBlowfishInitP, sizeof _p);
    std::memcpy(_s, detail::kBlowfishInitS, sizeof _s);

    std::size_t j = 0;
    for (std::uint32_t& p : _p) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word = (word << 8) | key[j];
            j = j + 1 == keyLength ? 0 : j + 1;
        }
        p ^= word;
    }

    std::uint32_t left = 0, right = 0;
    for (std::size_t i = 0; i < 18; i += 2) {
        encipherBlock(left, right);
        _p[i] = left;
        _p[i + 1] = right;
    }
    for (auto& box : _s) {
        for (std::size_t i = 0; i < 256; i += 2) {
            encipherBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void BlowfishEngine::encipherBlock(std::uint32_t& left, std::uint32_t& right) const noexcept {
    std::uint32_t l = left ^ _p[0], r = right;
    for (int i = 1; i < 17; i += 2) {
        r ^= f(l) ^ _p[i];
        l ^= f(r) ^ _p[i + 1];
    }
    left = r ^ _p[17];
    right = l;
}

void BlowfishEngine::decipherBlock(std::uint32_t& left, std::uint32_t& right) const noexcept {
    std::uint32_t l = left ^ _p[17], r = right;
    for (int i = 16; i > 0; i -= 2) {
        r ^= f(l) ^ _p[i];
        l ^= f(r) ^ _p[i - 1];
    }
    left = r ^ _p[0];
    right = l;
}

namespace {

// One block in the engine's byte order: two little-endian words, left half first.
template <bool Encipher>
inline void runBlock(const BlowfishEngine& engine, const unsigned char* in, unsigned char* out) noexcept {
    std::uint32_t left = qFromLittleEndian<std::uint32_t>(in);
    std::uint32_t right = qFromLittleEndian<std::uint32_t>(in + 4);
    if (Encipher)
        engine.encipherBlock(left, right);
    else
        engine.decipherBlock(left, right);
    qToLittleEndian(left, out);
    qToLittleEndian(right, out + 4);
}

} // namespace

std::size_t BlowfishEngine::encode(const unsigned char* in, unsigned char* out, std::size_t length) const noexcept {
    const std::size_t whole = length & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8)
        runBlock<true>(*this, in + i, out + i);
    if (whole == length)
        return length;
    unsigned char last[8] = {};
    std::memcpy(last, in + whole, length - whole);
    runBlock<true>(*this, last, out + whole);
    return whole + 8;
}

void BlowfishEngine::decode(const unsigned char* in, unsigned char* out, std::size_t length) const noexcept {
    const std::size_t whole = length & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8)
        runBlock<false>(*this, in + i, out + i);
    if (whole == length)
        return;
    unsigned char last[8] = {};
    std::memcpy(last, in + whole, length - whole);
    runBlock<false>(*this, last, last);
    std::memcpy(out + whole, last, length - whole);
}

} // namespace jex::crypto
