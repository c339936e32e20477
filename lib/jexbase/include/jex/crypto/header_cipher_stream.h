#pragma once

#include <jex/crypto/blowfish_engine.h>
#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>

namespace jex::crypto {

// Blowfish in ECB mode with the data header in front (CryptPaddingType::DataHeader), piece by
// piece: the bytes are those Cipher::encryptData gives for the whole data, without holding it.
// The header, which carries the data's length, lies in the first two blocks, which are known
// only at the end: the caller leaves room for them (kHeadSize bytes), writes what `append` and
// `finish` give after it, and then `head` in its place.
class HeaderCipherStream {
public:
    static constexpr std::size_t kHeadSize = 16;
    // The most data bytes, as encryptData takes them.
    static constexpr std::uint64_t kMaxData = 0x7FFFFFFF - kHeadSize;

    explicit HeaderCipherStream(const string_t& password);

    // Takes more data; `out` is given the blocks after the first two that are whole now.
    // False once the data would pass kMaxData.
    bool append(const unsigned char* data, std::size_t length, binary_t& out);
    // Gives the last block, completed with zero bytes (none when the data ended on a block),
    // and `head` the first two blocks. Nothing may be appended after it.
    void finish(binary_t& out, unsigned char (&head)[kHeadSize]);

private:
    BlowfishEngine mEngine;
    unsigned char mHead[kHeadSize] = {};
    unsigned char mPartial[8] = {};
    std::size_t mPartialLength = 0;
    std::uint64_t mLength = 0;
};

// The other way: deciphers what HeaderCipherStream (or encryptData with the data header) wrote,
// piece by piece, with the checks of Cipher::decryptData: the whole length given first must be
// whole blocks past the header, whose tag, version and data length are read from the first
// two blocks; only the data bytes the header counts come out.
class HeaderDecipherStream {
public:
    HeaderDecipherStream(const string_t& password, std::uint64_t total);

    // Whether the whole length can be such data at all.
    bool valid() const { return mValid; }
    // Takes the next enciphered bytes; `out` is given the plain data bytes that are known now.
    // False when the bytes are no data of this kind (a wrong tag, a newer version, a length the
    // data does not hold) or run past the whole length.
    bool append(const unsigned char* data, std::size_t length, binary_t& out);
    // Whether the whole length came and the header was read.
    bool finished() const { return mValid && mTaken == mTotal && mHeadFilled == HeaderCipherStream::kHeadSize; }

private:
    BlowfishEngine mEngine;
    std::uint64_t mTotal;
    std::uint64_t mTaken = 0;
    std::uint64_t mDataLeft = 0;
    unsigned char mHead[HeaderCipherStream::kHeadSize] = {};
    std::size_t mHeadFilled = 0;
    unsigned char mPartial[8] = {};
    std::size_t mPartialLength = 0;
    bool mValid;
};

} // namespace jex::crypto
