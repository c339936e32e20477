#include "arc_extractor.h"

#include "dos_time.h"
#include "zip_format.h"

#include <jex/crypto/cipher.h>
#include <jex/types/codepage.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace jex::archive {

using namespace zip;

namespace {

bool decipher(const unsigned char* data, std::size_t length, binary_t& out, const string_t& key) {
    if (length > static_cast<std::size_t>(INT_MAX))
        return false;
    // Borrows the bytes in place: the cipher only reads its input.
    const binary_t in(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(length)));
    return crypto::Cipher::decryptData(in, out, key, crypto::CryptType::Blowfish,
                                       crypto::CryptPaddingType::DataHeader, crypto::CryptMode::ECB)
           == crypto::DecryptStatus::Success;
}

} // namespace

CArcExtractor::CArcExtractor(const binary_t& bytes, std::size_t budget) : mBudget(budget) { mBytes = bytes; }

bool CArcExtractor::open(const string_t& passwordBlockKey) {
    std::size_t endAt = 0;
    if (!findEndRecord(endAt))
        return false;
    const unsigned char* end = mBytes.data() + endAt;
    mDiskNumber = read16(end + 4);
    mCentralDirDisk = read16(end + 6);
    mEntriesOnDisk = read16(end + 8);
    mTotalEntries = read16(end + 10);
    mCentralDirSize = read32(end + 12);
    mCentralDirOffset = read32(end + 16);
    if (!findPassword(endAt, passwordBlockKey))
        return false;
    return readCentralDirectory();
}

bool CArcExtractor::findEndRecord(std::size_t& at) const {
    const std::size_t size = mBytes.size();
    if (size < kEndRecordSize)
        return false;
    const unsigned char* bytes = mBytes.data();
    // From the last place an end record fits down to offset 1; offset 0 is never looked at.
    for (std::size_t pos = size - kEndRecordSize; pos >= 1; --pos) {
        if (bytes[pos] == 'P' && read32(bytes + pos) == kEndRecordSignature) {
            at = pos;
            return true;
        }
    }
    return false;
}

bool CArcExtractor::findPassword(std::size_t endRecordAt, const string_t& passwordBlockKey) {
    const unsigned char* bytes = mBytes.data();
    for (std::size_t step = 0; step < kPasswordSearchWindow && step < endRecordAt; ++step) {
        const std::size_t pos = endRecordAt - step;
        const std::uint32_t value = read32(bytes + pos);
        if (value == kRefusalMarker)
            return false;
        if (value != kPasswordBlockMarker)
            continue;
        const std::size_t textAt = pos + kPasswordBlockHeaderSize;
        if (textAt <= endRecordAt && read32(bytes + pos + 8) == endRecordAt - textAt
            && static_cast<std::int32_t>(read32(bytes + pos + 4)) < 0)
            decodePasswordText(bytes + textAt, endRecordAt - textAt, passwordBlockKey);
        return true;
    }
    return true;
}

void CArcExtractor::decodePasswordText(const unsigned char* text, std::size_t length,
                                       const string_t& passwordBlockKey) {
    // The text ends at its NUL byte, and never past the block.
    const auto* nul = static_cast<const unsigned char*>(std::memchr(text, 0, length));
    const std::size_t textLength = nul ? static_cast<std::size_t>(nul - text) : length;
    const QString base64 = fromLocal8(reinterpret_cast<const char*>(text), textLength);
    const binary_t enciphered = QByteArray::fromBase64(base64.toUtf8());
    binary_t plain;
    if (!decipher(enciphered.data(), enciphered.size(), plain, passwordBlockKey))
        return;
    mPassword = plain.str();
}

bool CArcExtractor::readCentralDirectory() {
    const std::size_t size = mBytes.size();
    const unsigned char* bytes = mBytes.data();
    std::size_t pos = mCentralDirOffset;
    if (pos > size)
        return false;
    // The count comes from the file: reserve no more records than the bytes can hold.
    mEntries.reserve(std::min<std::size_t>(mTotalEntries, (size - pos) / kCentralDirSize));
    for (std::size_t i = 0; i < mTotalEntries; ++i) {
        if (size - pos < kCentralDirSize)
            return false;
        const unsigned char* r = bytes + pos;
        if (read32(r) != kCentralDirSignature)
            return false;
        CArcCentralDir record;
        record.versionMadeBy = read16(r + 4);
        record.readFields(r + 6);
        record.commentLength = read16(r + 32);
        record.diskNumberStart = read16(r + 34);
        record.internalAttributes = read16(r + 36);
        record.externalAttributes = read32(r + 38);
        record.localHeaderOffset = read32(r + 42);
        const std::size_t variable =
            std::size_t(record.nameLength) + record.extraLength + record.commentLength;
        if (size - pos - kCentralDirSize < variable)
            return false;
        record.name = r + kCentralDirSize;
        record.extra = record.name + record.nameLength;
        record.comment = record.extra + record.extraLength;
        mEntries.push_back(std::move(record));
        pos += kCentralDirSize + variable;
    }
    return true;
}

QString CArcExtractor::entryName(std::size_t index) const {
    const CArcCentralDir& record = mEntries[index];
    return fromLocal8(reinterpret_cast<const char*>(record.name), record.nameLength);
}

bool CArcExtractor::readLocalHeader(const CArcCentralDir& record, CArcLocalHeader& header) const {
    const std::size_t size = mBytes.size();
    const std::size_t pos = record.localHeaderOffset;
    if (pos > size || size - pos < kLocalHeaderSize)
        return false;
    const unsigned char* h = mBytes.data() + pos;
    if (read32(h) != kLocalHeaderSignature)
        return false;
    header.readFields(h + 4);
    const std::size_t variable = std::size_t(header.nameLength) + header.extraLength;
    if (size - pos - kLocalHeaderSize < variable)
        return false;
    header.name = h + kLocalHeaderSize;
    header.extra = header.name + header.nameLength;
    header.data = header.extra + header.extraLength;
    return true;
}

bool CArcExtractor::claim(std::size_t begin, std::size_t end) {
    // Entries that share bytes are how small files expand into huge ones (and how one
    // enciphered blob gets deciphered thousands of times); no honest writer makes them.
    auto next = mClaimed.lower_bound(begin);
    if (next != mClaimed.end() && next->first < end)
        return false;
    if (next != mClaimed.begin() && std::prev(next)->second > begin)
        return false;
    mClaimed.emplace_hint(next, begin, end);
    return true;
}

bool CArcExtractor::inflateBody(const CArcCentralDir& record, const unsigned char* data, std::size_t length,
                                binary_t& body) {
    const std::uint64_t declared = record.uncompressedSize;
    // Allocate only what the data can really produce and the budget still allows; the stream
    // cannot write past the buffer, so a lying header ends in a length mismatch, not a flood.
    if (declared > std::uint64_t(length) * kMaxDeflateRatio + 1024 || declared > mBudget)
        return false;
    return mInflater.decompress(data, length, static_cast<std::size_t>(declared) + 8, body);
}

bool CArcExtractor::extract(std::size_t index, binary_t& body, date_t& lastModified) {
    const CArcCentralDir& record = mEntries[index];
    const bool deflated = record.method == kMethodDeflate && record.versionNeeded == kVersionDeflate;
    const bool stored = record.method == kMethodStored && record.versionNeeded == kVersionStored;
    if (!deflated && !stored)
        return false;

    CArcLocalHeader header;
    if (!readLocalHeader(record, header))
        return false;
    const std::size_t dataAt = static_cast<std::size_t>(header.data - mBytes.data());
    if (record.compressedSize > mBytes.size() - dataAt)
        return false;
    if (!claim(record.localHeaderOffset, dataAt + record.compressedSize))
        return false;

    const unsigned char* data = header.data;
    std::size_t length = record.compressedSize;
    binary_t deciphered;
    if (record.flags & kFlagEnciphered) {
        // Stored entries are never enciphered, and without a password nothing deciphers.
        if (stored || mPassword.empty() || !decipher(data, length, deciphered, mPassword))
            return false;
        data = deciphered.data();
        length = deciphered.size();
    }

    if (deflated) {
        if (!inflateBody(record, data, length, body))
            return false;
    } else {
        if (length != record.uncompressedSize || length > mBudget)
            return false;
        body = binary_t::fromBytes(data, length);
    }
    if (body.size() != record.uncompressedSize
        || ::crc32_z(0, body.data(), body.size()) != record.crc32)
        return false;

    mBudget -= body.size();
    const std::uint32_t stamp = std::uint32_t(record.modDate) << 16 | record.modTime;
    if (!mHaveLastDate || stamp != mLastDosStamp) {
        mLastDate = fromDosDateTime(record.modTime, record.modDate);
        mLastDosStamp = stamp;
        mHaveLastDate = true;
    }
    lastModified = mLastDate;
    return true;
}

} // namespace jex::archive
