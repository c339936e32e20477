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

// The fields of one local header and where its name, extra field and data lie.
class CArcLocalHeader {
public:
    CArcLocalHeader() = default;
    CArcLocalHeader(const CArcLocalHeader&) = default;
    CArcLocalHeader(CArcLocalHeader&&) noexcept = default;
    CArcLocalHeader& operator=(const CArcLocalHeader&) = default;
    CArcLocalHeader& operator=(CArcLocalHeader&&) noexcept = default;
    virtual ~CArcLocalHeader() = default;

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
    const unsigned char* name = nullptr;
    const unsigned char* extra = nullptr;
    const unsigned char* data = nullptr;
};

// The fields of one central directory record. Reading points into the archive bytes;
// writing keeps the entry's name bytes and its stored (compressed, maybe enciphered) data.
class CArcCentralDir {
public:
    CArcCentralDir() = default;
    CArcCentralDir(const CArcCentralDir&) = default;
    CArcCentralDir(CArcCentralDir&&) noexcept = default;
    CArcCentralDir& operator=(const CArcCentralDir&) = default;
    CArcCentralDir& operator=(CArcCentralDir&&) noexcept = default;
    virtual ~CArcCentralDir() = default;

    std::uint16_t versionMadeBy = 0;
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
    std::uint16_t commentLength = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;

    // Reading: views into the archive bytes.
    const unsigned char* name = nullptr;
    const unsigned char* extra = nullptr;
    const unsigned char* comment = nullptr;

    // Writing: the name in the local 8-bit encoding and the stored data.
    std::string nameBytes;
    binary_t stored;
};

using CArcEntryList = std::vector<CArcCentralDir>;

// State common to the writer and the reader: the working bytes, the password, the password
// block text, the end record's fields and the directory records.
class VESKArchive {
public:
    virtual ~VESKArchive() = default;

protected:
    binary_t mBytes;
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
