#include "arc_packer.h"

#include "dos_time.h"
#include "zip_format.h"

#include <jex/archive/archive.h>
#include <jex/archive/entry_name.h>
#include <jex/crypto/cipher.h>
#include <jex/crypto/header_cipher_stream.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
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

bool CArcPacker::nameRecord(const string_t& name, std::int64_t modifiedSecondsSince1970, CArcCentralDir& record) {
    if (mEntries.size() >= kMaxEntries) {
        mFailure = QStringLiteral("an archive holds at most %1 entries").arg(kMaxEntries);
        return false;
    }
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
    return true;
}

bool CArcPacker::addFile(const string_t& name, std::int64_t modifiedSecondsSince1970, const binary_t& body) {
    CArcCentralDir record;
    if (!nameRecord(name, modifiedSecondsSince1970, record))
        return false;
    record.uncompressedSize = static_cast<std::uint32_t>(body.size());
    record.stored = body; // shared, not copied; replaced by the stored data when compressed
    mPendingBytes += body.size();
    mEntries.push_back(std::move(record));
    return mPendingBytes < mBatchBytes || writeBatch();
}

bool CArcPacker::addStream(const string_t& name, std::int64_t modifiedSecondsSince1970, QIODevice& source) {
    // What waits goes first, in entry order; then this entry's header, its data as it is read
    // and compressed, and the header again with the sizes and CRC now known.
    CArcCentralDir record;
    if (!nameRecord(name, modifiedSecondsSince1970, record) || !writeBatch())
        return false;
    if (mOut.isSequential()) {
        mFailure = QStringLiteral("the archive's device cannot go back to an entry's header");
        return false;
    }
    record.localHeaderOffset = static_cast<std::uint32_t>(mOffset);
    unsigned char header[kLocalHeaderSize];
    const auto putHeader = [&] {
        unsigned char* p = put32(header, kLocalHeaderSignature);
        record.writeFields(p);
        return put(header, sizeof header) && put(record.nameBytes.data(), record.nameLength);
    };
    if (!putHeader())
        return false;
    const std::uint64_t dataStart = mOffset;
    std::unique_ptr<crypto::HeaderCipherStream> cipher;
    if (!mPassword.empty()) {
        cipher = std::make_unique<crypto::HeaderCipherStream>(mPassword);
        const unsigned char room[crypto::HeaderCipherStream::kHeadSize] = {};
        if (!put(room, sizeof room))
            return false;
        record.flags |= kFlagEnciphered;
    }

    StreamDeflater deflater(mFlavour == ZipFlavour::PlainZip ? Z_DEFAULT_COMPRESSION : 9);
    constexpr qint64 kPiece = qint64(1) << 20;
    binary_t piece;
    binary_t compressed;
    binary_t enciphered;
    std::uint64_t read = 0;
    std::uint32_t crc = 0;
    for (bool last = false; !last;) {
        piece.resize(std::size_t(kPiece));
        const qint64 got = source.read(reinterpret_cast<char*>(piece.data()), kPiece);
        if (got < 0) {
            mFailure = QStringLiteral("the file of '%1' could not be read: %2").arg(name.q_str(), source.errorString());
            return false;
        }
        last = got == 0 || source.atEnd();
        read += std::uint64_t(got);
        if (read > UINT32_MAX) {
            mFailure = QStringLiteral("the file of '%1' is larger than the 4 GiB an entry holds").arg(name.q_str());
            return false;
        }
        crc = static_cast<std::uint32_t>(::crc32_z(crc, piece.data(), std::size_t(got)));
        if (!deflater.compress(piece.data(), std::size_t(got), last, compressed))
            return false;
        const binary_t* out = &compressed;
        if (cipher) {
            if (!cipher->append(compressed.data(), compressed.size(), enciphered)) {
                mFailure = QStringLiteral("the file of '%1' compresses to more than the 2 GiB an enciphered entry holds")
                               .arg(name.q_str());
                return false;
            }
            out = &enciphered;
        }
        if (!put(out->data(), out->size()))
            return false;
    }
    if (cipher) {
        unsigned char head[crypto::HeaderCipherStream::kHeadSize];
        cipher->finish(enciphered, head);
        if (!put(enciphered.data(), enciphered.size()) || !mOut.seek(qint64(dataStart))
            || mOut.write(reinterpret_cast<const char*>(head), sizeof head) != qint64(sizeof head))
            return deviceFailed();
    }
    const std::uint64_t end = mOffset;

    record.crc32 = crc;
    record.uncompressedSize = static_cast<std::uint32_t>(read);
    record.compressedSize = static_cast<std::uint32_t>(end - dataStart);
    mOffset = record.localHeaderOffset;
    if (!mOut.seek(qint64(mOffset)) || !putHeader() || !mOut.seek(qint64(end)))
        return deviceFailed();
    mOffset = end;
    mEntries.push_back(std::move(record));
    mFirstPending = mEntries.size();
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
    if (length > mMaxOutput - std::min(mOffset, mMaxOutput)) {
        mFailure = QStringLiteral("the archive would pass the %1 bytes its format holds").arg(mMaxOutput);
        return false;
    }
    if (length && mOut.write(static_cast<const char*>(bytes), static_cast<qint64>(length)) != qint64(length))
        return deviceFailed();
    mOffset += length;
    return true;
}

bool CArcPacker::deviceFailed() {
    if (mFailure.isEmpty())
        mFailure = QStringLiteral("the archive could not be written: %1").arg(mOut.errorString());
    return false;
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
