#pragma once

#include "deflate.h"
#include "vesk_archive.h"

#include <QIODevice>
#include <QString>

#include <cstdint>

namespace jex::archive {

// Writes the archive container to a device as entries come: bodies wait in a batch, which is
// compressed (and enciphered) at once, spread over worker threads when there is enough work,
// and then written out in entry order and released; the directory records stay until the end.
class CArcPacker final : public VESKArchive {
public:
    // An empty password writes an archive without password block and without encipherment.
    // `batchBytes`: the body bytes that may wait for compression together (memory follows it);
    // `maxOutput`: the most bytes the device may take.
    // A plain ZIP writes UTF-8 names and deflates at zlib's default level, as other writers do.
    CArcPacker(const string_t& password, QIODevice& out, std::uint64_t batchBytes, std::uint64_t maxOutput,
               ZipFlavour flavour = ZipFlavour::Archive);

    // Builds the password block text; false when the archive cannot carry the password.
    bool start(const string_t& passwordBlockKey);
    // Adds the next entry (callers add them in entry order); false fails the whole write.
    bool addFile(const string_t& name, std::int64_t modifiedSecondsSince1970, const binary_t& body);
    // Adds the next entry with the body read from `source` to its end, compressed and written
    // as it is read, so that memory does not follow the body; the device must be able to seek
    // back to the entry's header. False fails the whole write.
    bool addStream(const string_t& name, std::int64_t modifiedSecondsSince1970, QIODevice& source);
    // Writes what is left, the directory and the end record; false when a body cannot be
    // compressed or enciphered, the result does not fit the format's fields or the device
    // refuses bytes.
    bool finish();
    // Why a call failed, where it was the entry's name (in English); empty otherwise.
    const QString& failure() const { return mFailure; }
    // A failure found by the caller (a body it could not read), said as the packer's own are.
    void setFailure(const QString& why) { mFailure = why; }

private:
    // CRC-32, deflate and encipherment of one record, whose `stored` holds the body on entry
    // and the stored data on success.
    bool compressRecord(CArcCentralDir& record, Deflater& deflater) const;
    bool compressBatch();
    bool writeBatch();
    // The entry's record without its body: name, date and method; false when the archive holds
    // no more entries or cannot store the name.
    bool nameRecord(const string_t& name, std::int64_t modifiedSecondsSince1970, CArcCentralDir& record);
    bool put(const void* bytes, std::size_t length);
    // Says why the device took no more (when nothing was said yet); false.
    bool deviceFailed();

    QIODevice& mOut;
    const ZipFlavour mFlavour;
    const std::uint64_t mBatchBytes;
    const std::uint64_t mMaxOutput;
    std::uint64_t mOffset = 0;       // bytes written so far
    std::size_t mFirstPending = 0;   // the first record whose data is not written yet
    std::uint64_t mPendingBytes = 0; // body bytes of the pending records
    QString mFailure;
};

} // namespace jex::archive
