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

// The whole blocks of what waited (`partial`, fewer than a block) and what came, into `out`;
// what is left of a block waits in `partial`.
void wholeBlocks(unsigned char (&partial)[kStreamBlock], std::size_t& partialLength, const unsigned char* data,
                 std::size_t length, binary_t& out) {
    const std::size_t whole = (partialLength + length) / kStreamBlock * kStreamBlock;
    if (whole == 0) {
        std::memcpy(partial + partialLength, data, length);
        partialLength += length;
        out.resize(0);
        return;
    }
    out.resize(whole);
    std::memcpy(out.data(), partial, partialLength);
    const std::size_t used = whole - partialLength;
    std::memcpy(out.data() + partialLength, data, used);
    partialLength = length - used;
    std::memcpy(partial, data + used, partialLength);
}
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
    wholeBlocks(mPartial, mPartialLength, data, length, out);
    mEngine.encode(out.data(), out.data(), out.size());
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

HeaderDecipherStream::HeaderDecipherStream(const string_t& password, std::uint64_t total)
    : mTotal(total), mValid(total % kStreamBlock == 0 && total > BlowfishDataHeader::kSize) {
    const binary_t key = binary_t::fromString(password, nullptr);
    mEngine.initialize(key.data(), key.size());
}

bool HeaderDecipherStream::append(const unsigned char* data, std::size_t length, binary_t& out) {
    out.resize(0);
    if (!mValid || length > mTotal - mTaken)
        return false;
    mTaken += length;
    wholeBlocks(mPartial, mPartialLength, data, length, out);
    const std::size_t whole = out.size();
    if (whole == 0)
        return true;
    unsigned char* plain = out.data();
    mEngine.decode(plain, plain, whole);

    std::size_t at = 0;
    if (mHeadFilled < HeaderCipherStream::kHeadSize) {
        at = std::min(HeaderCipherStream::kHeadSize - mHeadFilled, whole);
        std::memcpy(mHead + mHeadFilled, plain, at);
        mHeadFilled += at;
        if (mHeadFilled < HeaderCipherStream::kHeadSize) {
            out.resize(0);
            return true;
        }
        // The header: its tag, a version this library reads, a length the data holds.
        if (std::memcmp(mHead, BlowfishDataHeader::kTag, sizeof BlowfishDataHeader::kTag) != 0 ||
            qFromLittleEndian<std::uint32_t>(mHead + 4) > BlowfishDataHeader::kVersion)
            return false;
        mDataLeft = qFromLittleEndian<std::uint32_t>(mHead + 8);
        if (mDataLeft > mTotal - BlowfishDataHeader::kSize)
            return false;
        // The data bytes in the header's second block come first: they end this call's share.
        at -= kDataInHead;
    }
    const std::size_t shown = std::size_t(std::min<std::uint64_t>(whole - at, mDataLeft));
    mDataLeft -= shown;
    std::memmove(plain, plain + at, shown);
    out.resize(shown);
    return true;
}

} // namespace jex::crypto
