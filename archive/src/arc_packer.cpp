#include "arc_packer.h"

#include "dos_time.h"
#include "zip_format.h"

#include <jex/archive/archive.h>
#include <jex/crypto/cipher.h>
#include <jex/types/codepage.h>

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

// The most a byte array holds; the whole archive must fit in one.
constexpr std::uint64_t kMaxOutput = INT_MAX - 64;
// Body bytes from which compression is spread over threads, and the most threads used.
constexpr std::uint64_t kParallelThreshold = 1 << 20;
constexpr std::size_t kMaxWorkers = 16;

bool encipher(const binary_t& plain, binary_t& out, const string_t& key) {
    return crypto::Cipher::encryptData(plain, out, key, crypto::CryptType::Blowfish,
                                       crypto::CryptPaddingType::DataHeader, crypto::CryptMode::ECB)
           == crypto::EncryptStatus::Success;
}

} // namespace

CArcPacker::CArcPacker(const string_t& password, std::size_t expectedEntries) {
    mPassword = password;
    mEntries.reserve(std::min(expectedEntries, kMaxEntries));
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
    record.nameBytes = toLocal8(name);
    const std::size_t nul = record.nameBytes.find('\0');
    if (nul != std::string::npos)
        record.nameBytes.resize(nul);
    if (record.nameBytes.size() > kMaxNameBytes)
        return false;
    record.nameLength = static_cast<std::uint16_t>(record.nameBytes.size());

    const DosDateTime dos = toDosDateTime(modifiedSecondsSince1970);
    record.modTime = dos.time;
    record.modDate = dos.date;
    record.method = kMethodDeflate;
    record.versionNeeded = kVersionDeflate;
    record.versionMadeBy = kVersionMadeBy;
    record.uncompressedSize = static_cast<std::uint32_t>(body.size());
    record.stored = body; // shared, not copied; replaced by the stored data when compressed
    mBodyTotal += body.size();
    mEntries.push_back(std::move(record));
    return true;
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
        record.flags = kFlagEnciphered;
    }
    if (record.stored.size() > UINT32_MAX)
        return false;
    record.compressedSize = static_cast<std::uint32_t>(record.stored.size());
    return true;
}

bool CArcPacker::compressAll() {
    const std::size_t count = mEntries.size();
    // Level-9 deflate runs at a few MB/s, so big archives use every core; small ones are not
    // worth a thread start.
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = mBodyTotal < kParallelThreshold ? 1 : std::min({hardware, count, kMaxWorkers});

    // Largest bodies first, so one big file does not start last and run alone.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (workers > 1)
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return mEntries[a].uncompressedSize > mEntries[b].uncompressedSize;
        });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        try {
            Deflater deflater;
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

bool CArcPacker::finish(binary_t& out) {
    if (!compressAll())
        return false;
    std::uint64_t localTotal = 0, storedTotal = 0, centralTotal = 0;
    for (const CArcCentralDir& record : mEntries) {
        localTotal += kLocalHeaderSize + record.nameLength;
        centralTotal += kCentralDirSize + record.nameLength;
        storedTotal += record.compressedSize;
    }
    const std::uint64_t blockSize = mPasswordText.empty() ? 0 : kPasswordBlockHeaderSize + mPasswordText.size();
    const std::uint64_t total = localTotal + storedTotal + centralTotal + blockSize + kEndRecordSize;
    // Offsets and sizes are 32-bit fields; a byte array holds less than that anyway.
    if (total > kMaxOutput)
        return false;

    mBytes.resize(static_cast<std::size_t>(total));
    unsigned char* const begin = mBytes.data();
    unsigned char* p = begin;
    for (CArcCentralDir& record : mEntries) {
        record.localHeaderOffset = static_cast<std::uint32_t>(p - begin);
        p = put32(p, kLocalHeaderSignature);
        p = record.writeFields(p); // no extra field: its length is 0
        std::memcpy(p, record.nameBytes.data(), record.nameLength);
        p += record.nameLength;
        if (record.compressedSize)
            std::memcpy(p, record.stored.data(), record.compressedSize);
        p += record.compressedSize;
        // The stored data is in the output now; holding it twice would double the peak.
        record.stored.clear();
    }

    mCentralDirOffset = static_cast<std::uint32_t>(p - begin);
    for (const CArcCentralDir& record : mEntries) {
        p = put32(p, kCentralDirSignature);
        p = put16(p, record.versionMadeBy);
        p = record.writeFields(p);
        p = put16(p, 0); // comment
        p = put16(p, 0); // disk number start
        p = put16(p, 0); // internal attributes
        p = put32(p, 0); // external attributes
        p = put32(p, record.localHeaderOffset);
        std::memcpy(p, record.nameBytes.data(), record.nameLength);
        p += record.nameLength;
    }
    mCentralDirSize = static_cast<std::uint32_t>(p - begin) - mCentralDirOffset;

    if (!mPasswordText.empty()) {
        p = put32(p, kPasswordBlockMarker);
        p = put32(p, kPasswordBlockFlagWord);
        p = put32(p, static_cast<std::uint32_t>(mPasswordText.size()));
        std::memcpy(p, mPasswordText.data(), mPasswordText.size());
        p += mPasswordText.size();
    }

    mTotalEntries = mEntriesOnDisk = static_cast<std::uint16_t>(mEntries.size());
    p = put32(p, kEndRecordSignature);
    p = put16(p, mDiskNumber);
    p = put16(p, mCentralDirDisk);
    p = put16(p, mEntriesOnDisk);
    p = put16(p, mTotalEntries);
    p = put32(p, mCentralDirSize);
    p = put32(p, mCentralDirOffset);
    p = put16(p, 0); // comment
    JEX_ASSERT(p == begin + total);

    out = std::move(mBytes);
    mBytes = binary_t();
    return true;
}

} // namespace jex::archive
