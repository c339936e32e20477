#pragma once

// The in-memory model shared by the archive writer and reader.

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jex::archive {

// Archive: the archive container (names in the locale's encoding, see entry_name.h, a password
// block, enciphered entries).
// PlainZip: a ZIP file as other programs write it (office documents): UTF-8 names, no password
// block, no encipherment, any "version needed" up to ZIP64's.
enum class ZipFlavour { Archive, PlainZip };

// The fields a local header and a central directory record both carry, stored in the same
// order in each.
class CArcEntryFields {
public:
    CArcEntryFields() = default;
    CArcEntryFields(const CArcEntryFields&) = default;
    CArcEntryFields(CArcEntryFields&&) noexcept = default;
    CArcEntryFields& operator=(const CArcEntryFields&) = default;
    CArcEntryFields& operator=(CArcEntryFields&&) noexcept = default;
    virtual ~CArcEntryFields() = default;

    // From "version needed" to "extra field length": zip::kEntryFieldsSize bytes at `p`.
    void readFields(const unsigned char* p);
    // Returns the position after them.
    unsigned char* writeFields(unsigned char* p) const;

    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t modTime = 0;
    std::uint16_t modDate = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
};

// One local header.
class CArcLocalHeader : public CArcEntryFields {};

// One central directory record with the entry's name bytes; writing also keeps its stored
// (compressed, maybe enciphered) data until that is written out.
class CArcCentralDir : public CArcEntryFields {
public:
    std::uint16_t versionMadeBy = 0;
    std::uint16_t commentLength = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;

    // The name as stored (see entry_name.h).
    std::string nameBytes;
    // Writing: the stored data.
    binary_t stored;
};

using CArcEntryList = std::vector<CArcCentralDir>;

// State common to the writer and the reader: the password, the password block text, the end
// record's fields and the directory records.
class VESKArchive {
public:
    virtual ~VESKArchive() = default;

protected:
    string_t mPassword;
    binary_t mPasswordText; // Base64 of the enciphered password and a closing NUL

    std::uint16_t mDiskNumber = 0;
    std::uint16_t mCentralDirDisk = 0;
    std::uint16_t mEntriesOnDisk = 0;
    std::uint16_t mTotalEntries = 0;
    std::uint32_t mCentralDirSize = 0;
    std::uint32_t mCentralDirOffset = 0;

    CArcEntryList mEntries;
};

} // namespace jex::archive
