#include "arc_packer.h"

#include "dos_time.h"
#include "zip_format.h"

#include <jex/archive/archive.h>
#include <jex/archive/entry_name.h>
#include <jex/crypto/cipher.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace jex::archive {

using namespace zip;

namespace {

// Body bytes from which compression is spread over threads, and the most threads used.
constexpr std::uint64_t kParallelThreshold = 1 << 20;
constexpr std::size_t kMaxWorkers = 16;

bool encipher(const binary_t& plain, binary_t& out, const string_t& key) {
    return crypto::Cipher::encryptData(plain, out, key, crypto::CryptType::Blowfish,
                                       crypto::CryptPaddingType::DataHeader, crypto::CryptMode::ECB)
           == crypto::EncryptStatus::Success;
}

} // namespace

CArcPacker::CArcPacker(const string_t& password, QIODevice& out, std::uint64_t batchBytes, std::uint64_t maxOutput,
                       ZipFlavour flavour)
    : mOut(out), mFlavour(flavour), mBatchBytes(batchBytes), mMaxOutput(std::min<std::uint64_t>(maxOutput, UINT32_MAX)) {
    mPassword = password;
}

bool CArcPacker::start(const string_t& passwordBlockKey) {
    if (mPassword.empty())
        return true;
    const binary_t passwordBytes = binary_t::fromString(mPassword);
    // A longer password gives a block that readers do not search far enough to find.
    if (passwordBytes.size() > Archive::kMaxPasswordBytes)
        return false;
    binary_t enciphered;
    if (!encipher(passwordBytes, enciphered, passwordBlockKey))
        return false;
    mPasswordText = enciphered->toBase64();
    mPasswordText->append('\0');
    return true;
}

bool CArcPacker::addFile(const string_t& name, std::int64_t modifiedSecondsSince1970, const binary_t& body) {
    if (mEntries.size() >= kMaxEntries)
        return false;

    CArcCentralDir record;
    if (mFlavour == ZipFlavour::PlainZip) {
        const QByteArray utf8 = name.q_str().toUtf8();
        record.nameBytes.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            record.flags = kFlagUtf8Names;
        const std::size_t nul = record.nameBytes.find('\0');
        if (nul != std::string::npos)
            record.nameBytes.resize(nul);
        if (record.nameBytes.size() > kMaxNameBytes)
            return false;
    } else {
        // A name written as another one (a "?" for a character the encoding lacks) would
        // read back as that one, and two such names as one entry: it is refused instead.
        StoredEntryName stored;
        if (!storeEntryName(name.q_str(), stored)) {
            mFailure = QStringLiteral("the name '%1' cannot be written in the encoding %2").arg(name.q_str(), entryNameEncoding());
            return false;
        }
        record.nameBytes = std::move(stored.bytes);
        if (stored.utf8)
            record.flags = kFlagUtf8Names;
    }
    record.nameLength = static_cast<std::uint16_t>(record.nameBytes.size());

    const DosDateTime dos = toDosDateTime(modifiedSecondsSince1970);
    record.modTime = dos.time;
    record.modDate = dos.date;
    record.method = kMethodDeflate;
    record.versionNeeded = kVersionDeflate;
    record.versionMadeBy = kVersionMadeBy;
    record.uncompressedSize = static_cast<std::uint32_t>(body.size());
    record.stored = body; // shared, not copied; replaced by the stored data when compressed
    mPendingBytes += body.size();
    mEntries.push_back(std::move(record));
    return mPendingBytes < mBatchBytes || writeBatch();
}

bool CArcPacker::compressRecord(CArcCentralDir& record, Deflater& deflater) const {
    const binary_t body = std::move(record.stored);
    record.crc32 = static_cast<std::uint32_t>(::crc32_z(0, body.data(), body.size()));
    if (!deflater.compress(body, record.stored))
        return false;
    if (!mPassword.empty()) {
        binary_t enciphered;
        if (!encipher(record.stored, enciphered, mPassword))
            return false;
        record.stored = std::move(enciphered);
        record.flags |= kFlagEnciphered;
    }
    if (record.stored.size() > UINT32_MAX)
        return false;
    record.compressedSize = static_cast<std::uint32_t>(record.stored.size());
    return true;
}

bool CArcPacker::compressBatch() {
    const std::size_t count = mEntries.size() - mFirstPending;
    // Level-9 deflate runs at a few MB/s, so big archives use every core; small ones are not
    // worth a thread start.
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = mPendingBytes < kParallelThreshold ? 1 : std::min({hardware, count, kMaxWorkers});

    // Largest bodies first, so one big file does not start last and run alone.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), mFirstPending);
    if (workers > 1)
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return mEntries[a].uncompressedSize > mEntries[b].uncompressedSize;
        });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        try {
            Deflater deflater(mFlavour == ZipFlavour::PlainZip ? Z_DEFAULT_COMPRESSION : 9);
            for (std::size_t i; !failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
                if (!compressRecord(mEntries[order[i]], deflater))
                    failed.store(true);
            }
        } catch (const std::bad_alloc&) {
            failed.store(true);
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers - 1);
    try {
        while (threads.size() + 1 < workers)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than wanted: those that started and this one share the work.
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    return !failed.load();
}

bool CArcPacker::put(const void* bytes, std::size_t length) {
    if (length > mMaxOutput - std::min(mOffset, mMaxOutput))
        return false;
    if (length && mOut.write(static_cast<const char*>(bytes), static_cast<qint64>(length)) != qint64(length))
        return false;
    mOffset += length;
    return true;
}

bool CArcPacker::writeBatch() {
    if (!compressBatch())
        return false;
    unsigned char header[kLocalHeaderSize];
    for (; mFirstPending < mEntries.size(); ++mFirstPending) {
        CArcCentralDir& record = mEntries[mFirstPending];
        record.localHeaderOffset = static_cast<std::uint32_t>(mOffset);
        unsigned char* p = put32(header, kLocalHeaderSignature);
        record.writeFields(p); // no extra field: its length is 0
        if (!put(header, sizeof header) || !put(record.nameBytes.data(), record.nameLength)
            || !put(record.stored.data(), record.compressedSize))
            return false;
        // Written out: only the directory record stays.
        record.stored = binary_t();
    }
    mPendingBytes = 0;
    return true;
}

bool CArcPacker::finish() {
    if (!writeBatch())
        return false;
    mCentralDirOffset = static_cast<std::uint32_t>(mOffset);
    unsigned char fixed[kCentralDirSize];
    for (const CArcCentralDir& record : mEntries) {
        unsigned char* p = put32(fixed, kCentralDirSignature);
        p = put16(p, record.versionMadeBy);
        p = record.writeFields(p);
        p = put16(p, 0); // comment
        p = put16(p, 0); // disk number start
        p = put16(p, 0); // internal attributes
        p = put32(p, 0); // external attributes
        put32(p, record.localHeaderOffset);
        if (!put(fixed, sizeof fixed) || !put(record.nameBytes.data(), record.nameLength))
            return false;
    }
    mCentralDirSize = static_cast<std::uint32_t>(mOffset - mCentralDirOffset);

    if (!mPasswordText.empty()) {
        unsigned char block[kPasswordBlockHeaderSize];
        unsigned char* p = put32(block, kPasswordBlockMarker);
        p = put32(p, kPasswordBlockFlagWord);
        put32(p, static_cast<std::uint32_t>(mPasswordText.size()));
        if (!put(block, sizeof block) || !put(mPasswordText.data(), mPasswordText.size()))
            return false;
    }

    mTotalEntries = mEntriesOnDisk = static_cast<std::uint16_t>(mEntries.size());
    unsigned char end[kEndRecordSize];
    unsigned char* p = put32(end, kEndRecordSignature);
    p = put16(p, mDiskNumber);
    p = put16(p, mCentralDirDisk);
    p = put16(p, mEntriesOnDisk);
    p = put16(p, mTotalEntries);
    p = put32(p, mCentralDirSize);
    p = put32(p, mCentralDirOffset);
    put16(p, 0); // comment
    return put(end, sizeof end);
}

} // namespace jex::archive
