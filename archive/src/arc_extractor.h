#pragma once

#include "byte_source.h"
#include "deflate.h"
#include "vesk_archive.h"

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>

namespace jex::archive {

// Reads the archive container from its source. Nothing in the bytes is trusted: every record,
// header and data range is checked against the real size, allocations are bounded by the data
// that is really there and by the extraction budget, and no two entries may share stored
// bytes. Only one entry's data is held at a time.
class CArcExtractor final : public VESKArchive {
public:
    // `budget`: the most body bytes that all extractions together may produce; `entryLimit`:
    // the most one entry may produce.
    CArcExtractor(const ByteSource& source, std::size_t budget, ZipFlavour flavour = ZipFlavour::Archive,
                  std::size_t entryLimit = SIZE_MAX);

    // Finds the end record and the password and reads the central directory; false when the
    // bytes are not an archive.
    bool open(const string_t& passwordBlockKey);

    const string_t& password() const { return mPassword; }
    std::size_t entryCount() const { return mEntries.size(); }
    // The stored name of a record, as readEntryName reads it (UTF-8 in a plain ZIP).
    QString entryName(std::size_t index) const;
    // Whether a record stands for a folder (its name ends in a separator, as other tools
    // write folders); a folder has no body.
    bool isFolder(std::size_t index) const;
    // The body and date of a record; false when the entry cannot be extracted, and then
    // failure() tells why.
    bool extract(std::size_t index, binary_t& body, date_t& lastModified);
    // The same written to `out` as it is read and inflated, so that one entry's memory stays
    // bounded whatever its size; what was written before a failure is no entry.
    bool extractTo(std::size_t index, QIODevice& out, date_t& lastModified);
    const char* failure() const { return mFailure; }

private:
    bool findEndRecord(std::uint64_t& at) const;
    // False when a refusal marker lies in front of the end record.
    bool findPassword(std::uint64_t endRecordAt, const string_t& passwordBlockKey);
    void decodePasswordText(const unsigned char* text, std::size_t length, const string_t& passwordBlockKey);
    // The count, size and offset of the directory from a ZIP64 end record in front of the end
    // record, where the end record's own fields are full and there is one.
    void readZip64EndRecord(std::uint64_t endRecordAt);
    bool readCentralDirectory(std::uint64_t endRecordAt);
    bool readRecord(std::uint64_t& pos, CArcCentralDir& record) const;
    bool readLocalHeader(const CArcCentralDir& record, std::uint64_t& dataAt) const;
    // Marks [begin, end) as the bytes of one entry; false when another entry already has any.
    bool claim(std::uint64_t begin, std::uint64_t end);
    // Where an entry's data lies and how it is stored, checked before any of it is read.
    struct EntryData {
        std::uint64_t dataAt = 0;
        bool deflated = false;
        bool enciphered = false;
    };
    bool openEntry(const CArcCentralDir& record, EntryData& entry);
    // The sizes an entry declares against what its data (of `dataLength` bytes) can produce, the
    // budget and the limit of one entry.
    bool checkSize(const CArcCentralDir& record, std::uint64_t dataLength, bool deflated);
    // The size and CRC of what an entry produced against what it declares; then its date.
    bool finishEntry(const CArcCentralDir& record, std::uint64_t produced, std::uint32_t crc, date_t& lastModified);
    // Notes why an extraction failed; false.
    bool fail(const char* why);

    ByteSource mSource;
    std::size_t mBudget;
    ZipFlavour mFlavour;
    std::size_t mEntryLimit;
    std::uint64_t mEntryCount = 0;
    std::uint64_t mDirectorySize = 0;
    std::uint64_t mDirectoryOffset = 0;
    std::map<std::uint64_t, std::uint64_t> mClaimed; // begin -> end of the entries read so far
    Inflater mInflater;
    // The last DOS fields converted: entries of one archive mostly share them, and each
    // conversion asks the C library for the time zone again.
    std::uint32_t mLastDosStamp = 0;
    date_t mLastDate;
    bool mHaveLastDate = false;
    const char* mFailure = "";
};

} // namespace jex::archive
