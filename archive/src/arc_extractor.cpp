#include "arc_extractor.h"

#include "dos_time.h"
#include "zip_format.h"

#include <jex/archive/entry_name.h>
#include <jex/crypto/cipher.h>
#include <jex/crypto/header_cipher_stream.h>
#include <jex/types/codepage.h>

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace jex::archive {

using namespace zip;

namespace {

// How much of the source the end-record search reads at a time.
constexpr std::size_t kSearchChunk = 64 * 1024;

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

CArcExtractor::CArcExtractor(const ByteSource& source, std::size_t budget, ZipFlavour flavour, std::size_t entryLimit)
    : mSource(source), mBudget(budget), mFlavour(flavour), mEntryLimit(entryLimit) {}

bool CArcExtractor::open(const string_t& passwordBlockKey) {
    std::uint64_t endAt = 0;
    if (!findEndRecord(endAt))
        return false;
    binary_t end;
    if (!mSource.read(endAt, kEndRecordSize, end))
        return false;
    mDiskNumber = read16(end.data() + 4);
    mCentralDirDisk = read16(end.data() + 6);
    mEntriesOnDisk = read16(end.data() + 8);
    mTotalEntries = read16(end.data() + 10);
    mCentralDirSize = read32(end.data() + 12);
    mCentralDirOffset = read32(end.data() + 16);
    mEntryCount = mTotalEntries;
    mDirectorySize = mCentralDirSize;
    mDirectoryOffset = mCentralDirOffset;
    readZip64EndRecord(endAt);
    if (mFlavour == ZipFlavour::Archive && !findPassword(endAt, passwordBlockKey))
        return false;
    return readCentralDirectory(endAt);
}

bool CArcExtractor::findEndRecord(std::uint64_t& at) const {
    const std::uint64_t size = mSource.size();
    if (size < kEndRecordSize)
        return false;
    // From the last place an end record fits down to offset 1; offset 0 is never looked at.
    // Each chunk holds the candidate positions [low, high] and the 3 bytes after the last.
    std::uint64_t high = size - kEndRecordSize;
    binary_t chunk;
    for (;;) {
        const std::uint64_t low = high >= kSearchChunk ? high - kSearchChunk + 1 : 0;
        if (!mSource.read(low, static_cast<std::size_t>(high - low + 4), chunk))
            return false;
        const unsigned char* bytes = chunk.data();
        for (std::uint64_t pos = high + 1; pos-- > std::max<std::uint64_t>(low, 1);) {
            const unsigned char* p = bytes + (pos - low);
            if (*p == 'P' && read32(p) == kEndRecordSignature) {
                at = pos;
                return true;
            }
        }
        if (low <= 1)
            return false;
        high = low - 1;
    }
}

bool CArcExtractor::findPassword(std::uint64_t endRecordAt, const string_t& passwordBlockKey) {
    // Positions endRecordAt down to endRecordAt - 1023, never offset 0, each with its 4 bytes.
    const std::uint64_t steps = std::min<std::uint64_t>(kPasswordSearchWindow, endRecordAt);
    const std::uint64_t first = endRecordAt - steps + 1;
    binary_t window;
    if (steps == 0 || !mSource.read(first, static_cast<std::size_t>(endRecordAt - first + 4), window))
        return true;
    const unsigned char* bytes = window.data();
    for (std::uint64_t step = 0; step < steps; ++step) {
        const std::uint64_t pos = endRecordAt - step;
        const unsigned char* p = bytes + (pos - first);
        const std::uint32_t value = read32(p);
        if (value == kRefusalMarker)
            return false;
        if (value != kPasswordBlockMarker)
            continue;
        const std::uint64_t textAt = pos + kPasswordBlockHeaderSize;
        if (textAt <= endRecordAt && read32(p + 8) == endRecordAt - textAt
            && static_cast<std::int32_t>(read32(p + 4)) < 0)
            decodePasswordText(bytes + (textAt - first), static_cast<std::size_t>(endRecordAt - textAt),
                               passwordBlockKey);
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

bool CArcExtractor::readRecord(std::uint64_t& pos, CArcCentralDir& record) const {
    binary_t fixed;
    if (!mSource.read(pos, kCentralDirSize, fixed))
        return false;
    const unsigned char* r = fixed.data();
    if (read32(r) != kCentralDirSignature)
        return false;
    record.versionMadeBy = read16(r + 4);
    record.readFields(r + 6);
    record.commentLength = read16(r + 32);
    record.diskNumberStart = read16(r + 34);
    record.internalAttributes = read16(r + 36);
    record.externalAttributes = read32(r + 38);
    record.localHeaderOffset = read32(r + 42);
    const std::size_t variable = std::size_t(record.nameLength) + record.extraLength + record.commentLength;
    binary_t name;
    if (!mSource.read(pos + kCentralDirSize, variable, name))
        return false;
    record.nameBytes.assign(reinterpret_cast<const char*>(name.data()), record.nameLength);
    pos += kCentralDirSize + variable;
    return true;
}

void CArcExtractor::readZip64EndRecord(std::uint64_t endRecordAt) {
    if (mTotalEntries != 0xFFFF && mCentralDirSize != UINT32_MAX && mCentralDirOffset != UINT32_MAX)
        return;
    binary_t locator, record;
    if (endRecordAt < kZip64LocatorSize || !mSource.read(endRecordAt - kZip64LocatorSize, kZip64LocatorSize, locator)
        || read32(locator.data()) != kZip64LocatorSignature)
        return;
    const std::uint64_t at = read64(locator.data() + 8);
    if (at > endRecordAt - kZip64LocatorSize || !mSource.read(at, kZip64EndRecordSize, record)
        || read32(record.data()) != kZip64EndRecordSignature)
        return;
    mEntryCount = read64(record.data() + 32);
    mDirectorySize = read64(record.data() + 40);
    mDirectoryOffset = read64(record.data() + 48);
}

bool CArcExtractor::readCentralDirectory(std::uint64_t endRecordAt) {
    std::uint64_t pos = mDirectoryOffset;
    if (pos > mSource.size())
        return false;
    // The count comes from the file: reserve no more records than the bytes can hold.
    mEntries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(mEntryCount, (mSource.size() - pos) / kCentralDirSize)));
    for (std::uint64_t i = 0; i < mEntryCount; ++i) {
        CArcCentralDir record;
        if (!readRecord(pos, record))
            return false;
        mEntries.push_back(std::move(record));
    }

    // Writers that know no ZIP64 keep only the low 16 bits of a larger count; the directory's
    // size still tells where its records end. Records found there in whole multiples of
    // 65,536 are the rest of the count.
    const std::uint64_t directoryEnd = mDirectoryOffset + mDirectorySize;
    if (directoryEnd > endRecordAt || pos >= directoryEnd)
        return true;
    const std::size_t counted = mEntries.size();
    CArcCentralDir record;
    while (pos < directoryEnd && readRecord(pos, record))
        mEntries.push_back(std::move(record));
    // Whole records beyond a count they do not complete: the count lies (an archive that says
    // it is empty, say, while it holds entries).
    const std::size_t beyond = mEntries.size() - counted;
    if (beyond % 0x10000 != 0)
        return false;
    if (pos != directoryEnd)
        mEntries.resize(counted);
    return true;
}

QString CArcExtractor::entryName(std::size_t index) const {
    const CArcCentralDir& record = mEntries[index];
    const std::string& name = record.nameBytes;
    if (mFlavour == ZipFlavour::PlainZip)
        return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    return readEntryName(name.data(), name.size(), (record.flags & kFlagUtf8Names) != 0);
}

bool CArcExtractor::isFolder(std::size_t index) const {
    const std::string& name = mEntries[index].nameBytes;
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

bool CArcExtractor::readLocalHeader(const CArcCentralDir& record, std::uint64_t& dataAt) const {
    const std::uint64_t pos = record.localHeaderOffset;
    binary_t header;
    if (!mSource.read(pos, kLocalHeaderSize, header) || read32(header.data()) != kLocalHeaderSignature)
        return false;
    CArcLocalHeader fields;
    fields.readFields(header.data() + 4);
    const std::uint64_t variable = std::uint64_t(fields.nameLength) + fields.extraLength;
    if (mSource.size() - pos - kLocalHeaderSize < variable)
        return false;
    dataAt = pos + kLocalHeaderSize + variable;
    return true;
}

bool CArcExtractor::claim(std::uint64_t begin, std::uint64_t end) {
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

bool CArcExtractor::fail(const char* why) {
    mFailure = why;
    return false;
}

bool CArcExtractor::openEntry(const CArcCentralDir& record, EntryData& entry) {
    const bool plain = mFlavour == ZipFlavour::PlainZip;
    entry.deflated = record.method == kMethodDeflate &&
                     (plain ? record.versionNeeded <= kVersionZip64 : record.versionNeeded == kVersionDeflate);
    // A stored entry needs version 1.0; writers such as Python's zipfile mark it 2.0, the level
    // of everything the archiver reads.
    const bool stored = record.method == kMethodStored &&
                        (plain ? record.versionNeeded <= kVersionZip64
                               : record.versionNeeded >= kVersionStored && record.versionNeeded <= kVersionDeflate);
    if (!entry.deflated && !stored)
        return fail("its compression method or version is not one an archive uses");
    if (!readLocalHeader(record, entry.dataAt) || record.compressedSize > mSource.size() - entry.dataAt)
        return fail("its header or data lies outside the file");
    if (!claim(record.localHeaderOffset, entry.dataAt + record.compressedSize))
        return fail("its data overlaps another entry's");
    entry.enciphered = (record.flags & kFlagEnciphered) != 0;
    // Stored entries are never enciphered, and without a password nothing deciphers.
    if (entry.enciphered && (stored || plain || mPassword.empty()))
        return fail("it cannot be deciphered");
    return true;
}

bool CArcExtractor::checkSize(const CArcCentralDir& record, std::uint64_t dataLength, bool deflated) {
    const std::uint64_t declared = record.uncompressedSize;
    // Allocate only what the data can really produce and the budget still allows; the stream
    // cannot write past its bound, so a lying header ends in a length mismatch, not a flood.
    if (deflated && declared > dataLength * kMaxDeflateRatio + 1024)
        return fail("its size is more than its data can inflate to");
    if (declared > mBudget)
        return fail("the archive's entries together would pass the size limit of the extraction");
    if (declared > mEntryLimit)
        return fail("it is larger than an entry may be");
    return true;
}

bool CArcExtractor::finishEntry(const CArcCentralDir& record, std::uint64_t produced, std::uint32_t crc,
                                date_t& lastModified) {
    if (produced != record.uncompressedSize)
        return fail("its data inflates to another size than its own");
    if (crc != record.crc32)
        return fail("its checksum does not match its data");
    mBudget -= std::size_t(produced);
    const std::uint32_t stamp = std::uint32_t(record.modDate) << 16 | record.modTime;
    if (!mHaveLastDate || stamp != mLastDosStamp) {
        mLastDate = fromDosDateTime(record.modTime, record.modDate);
        mLastDosStamp = stamp;
        mHaveLastDate = true;
    }
    lastModified = mLastDate;
    return true;
}

bool CArcExtractor::extract(std::size_t index, binary_t& body, date_t& lastModified) {
    const CArcCentralDir& record = mEntries[index];
    EntryData entry;
    binary_t data;
    if (!openEntry(record, entry))
        return false;
    if (!mSource.read(entry.dataAt, record.compressedSize, data))
        return fail("its header or data lies outside the file");
    if (entry.enciphered) {
        binary_t deciphered;
        if (!decipher(data.data(), data.size(), deciphered, mPassword))
            return fail("it cannot be deciphered");
        data = std::move(deciphered);
    }
    if (!entry.deflated && data.size() != record.uncompressedSize)
        return fail("its stored data is not of its size");
    if (!checkSize(record, data.size(), entry.deflated))
        return false;
    if (entry.deflated) {
        if (!mInflater.decompress(data.data(), data.size(), static_cast<std::size_t>(record.uncompressedSize) + 8, body))
            return fail("its data is no deflate stream of its size");
    } else {
        // A view into an in-memory source must not outlive it: the body gets its own bytes.
        body = binary_t::fromBytes(data.data(), data.size());
    }
    return finishEntry(record, body.size(), static_cast<std::uint32_t>(::crc32_z(0, body.data(), body.size())),
                       lastModified);
}

bool CArcExtractor::extractTo(std::size_t index, QIODevice& out, date_t& lastModified) {
    const CArcCentralDir& record = mEntries[index];
    EntryData entry;
    if (!openEntry(record, entry))
        return false;
    std::unique_ptr<crypto::HeaderDecipherStream> cipher;
    if (entry.enciphered) {
        cipher = std::make_unique<crypto::HeaderDecipherStream>(mPassword, record.compressedSize);
        if (!cipher->valid())
            return fail("it cannot be deciphered");
    }
    if (!checkSize(record, record.compressedSize, entry.deflated))
        return false;
    const std::uint64_t declared = record.uncompressedSize;
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    StreamInflater inflater;
    binary_t piece;
    binary_t deciphered;
    std::uint64_t produced = 0;
    std::uint64_t inflating = 0; // the deflate stream's bytes
    std::uint32_t crc = 0;
    bool written = true;
    const auto take = [&](const unsigned char* bytes, std::size_t length) {
        crc = static_cast<std::uint32_t>(::crc32_z(crc, bytes, length));
        produced += length;
        written = out.write(reinterpret_cast<const char*>(bytes), qint64(length)) == qint64(length);
        return written;
    };
    for (std::uint64_t offset = 0; offset < record.compressedSize;) {
        const std::size_t length = std::size_t(std::min<std::uint64_t>(kPiece, record.compressedSize - offset));
        if (!mSource.read(entry.dataAt + offset, length, piece))
            return fail("its header or data lies outside the file");
        offset += length;
        const binary_t* data = &piece;
        if (cipher) {
            if (!cipher->append(piece.data(), piece.size(), deciphered))
                return fail("it cannot be deciphered");
            data = &deciphered;
        }
        if (entry.deflated) {
            inflating += data->size();
            if (!inflater.inflate(data->data(), data->size(), std::size_t(declared - produced), take))
                return fail(written ? "its data is no deflate stream of its size" : "its file could not be written");
        } else if (data->size() > declared - produced) {
            return fail("its stored data is not of its size");
        } else if (data->size() && !take(data->data(), data->size())) {
            return fail("its file could not be written");
        }
    }
    // A stream that gave the entry's bytes is taken as the whole reading takes it, ended or not:
    // its size and CRC are the entry's checks.
    if (cipher && !cipher->finished())
        return fail("it cannot be deciphered");
    // No bytes are no deflate stream, not even an empty one.
    if (entry.deflated && inflating == 0)
        return fail("its data is no deflate stream of its size");
    return finishEntry(record, produced, crc, lastModified);
}

} // namespace jex::archive
