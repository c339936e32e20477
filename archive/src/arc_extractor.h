#pragma once

#include "deflate.h"
#include "vesk_archive.h"

#include <QString>

#include <cstddef>
#include <map>

namespace jex::archive {

// Reads the archive container in place. Nothing in the bytes is trusted: every record, header
// and data range is checked against the real size, allocations are bounded by the data that
// is really there and by the extraction budget, and no two entries may share stored bytes.
class CArcExtractor final : public VESKArchive {
public:
    // `budget`: the most body bytes that all extractions together may produce.
    CArcExtractor(const binary_t& bytes, std::size_t budget);

    // Finds the end record and the password and reads the central directory; false when the
    // bytes are not an archive.
    bool open(const string_t& passwordBlockKey);

    const string_t& password() const { return mPassword; }
    std::size_t entryCount() const { return mEntries.size(); }
    // The stored name of a record, decoded from the local 8-bit encoding.
    QString entryName(std::size_t index) const;
    // The body and date of a record; false when the entry cannot be extracted.
    bool extract(std::size_t index, binary_t& body, date_t& lastModified);

private:
    bool findEndRecord(std::size_t& at) const;
    // False when a refusal marker lies in front of the end record.
    bool findPassword(std::size_t endRecordAt, const string_t& passwordBlockKey);
    void decodePasswordText(const unsigned char* text, std::size_t length, const string_t& passwordBlockKey);
    bool readCentralDirectory();
    bool readLocalHeader(const CArcCentralDir& record, CArcLocalHeader& header) const;
    // Marks [begin, end) as the bytes of one entry; false when another entry already has any.
    bool claim(std::size_t begin, std::size_t end);
    bool inflateBody(const CArcCentralDir& record, const unsigned char* data, std::size_t length, binary_t& body);

    std::size_t mBudget;
    std::map<std::size_t, std::size_t> mClaimed; // begin -> end of the entries read so far
    Inflater mInflater;
    // The last DOS fields converted: entries of one archive mostly share them, and each
    // conversion asks the C library for the time zone again.
    std::uint32_t mLastDosStamp = 0;
    date_t mLastDate;
    bool mHaveLastDate = false;
};

} // namespace jex::archive
