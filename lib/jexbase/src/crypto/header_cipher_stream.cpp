#include <jex/crypto/header_cipher_stream.h>

#include <jex/crypto/cipher.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace jex::crypto {

namespace {
constexpr std::size_t kStreamBlock = 8;
// The data bytes that share the first two blocks with the header.
constexpr std::size_t kDataInHead = HeaderCipherStream::kHeadSize - BlowfishDataHeader::kSize;
} // namespace

HeaderCipherStream::HeaderCipherStream(const string_t& password) {
    // The password's bytes as encryptData takes them.
    const binary_t key = binary_t::fromString(password, nullptr);
    mEngine.initialize(key.data(), key.size());
    std::memcpy(mHead, BlowfishDataHeader::kTag, sizeof BlowfishDataHeader::kTag);
    qToLittleEndian(BlowfishDataHeader::kVersion, mHead + 4);
}

bool HeaderCipherStream::append(const unsigned char* data, std::size_t length, binary_t& out) {
    out.resize(0);
    if (length > kMaxData - mLength)
        return false;
    if (mLength < kDataInHead) {
        const std::size_t taken = std::min<std::size_t>(length, kDataInHead - std::size_t(mLength));
        std::memcpy(mHead + BlowfishDataHeader::kSize + mLength, data, taken);
        mLength += taken;
        data += taken;
        length -= taken;
    }
    mLength += length;
    if (mPartialLength + length < kStreamBlock) {
        std::memcpy(mPartial + mPartialLength, data, length);
        mPartialLength += length;
        return true;
    }
    // The partial block completed, then every whole block; what is left waits.
    const std::size_t whole = (mPartialLength + length) / kStreamBlock * kStreamBlock;
    out.resize(whole);
    unsigned char* at = out.data();
    std::memcpy(at, mPartial, mPartialLength);
    std::memcpy(at + mPartialLength, data, whole - mPartialLength);
    const std::size_t used = whole - mPartialLength;
    mPartialLength = length - used;
    std::memcpy(mPartial, data + used, mPartialLength);
    mEngine.encode(at, at, whole);
    return true;
}

void HeaderCipherStream::finish(binary_t& out, unsigned char (&head)[kHeadSize]) {
    out.resize(0);
    if (mPartialLength) {
        out.resize(kStreamBlock);
        mEngine.encode(mPartial, out.data(), mPartialLength);
        mPartialLength = 0;
    }
    qToLittleEndian(static_cast<std::uint32_t>(mLength), mHead + 8);
    mEngine.encode(mHead, head, kHeadSize);
}

} // namespace jex::crypto
