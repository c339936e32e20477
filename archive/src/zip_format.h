#pragma once

// Byte layout of the archive container: a ZIP subset (deflate, optional encipherment) with a
// password block between the central directory and the end record.

#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace jex::archive::zip {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralDirSignature = 0x02014B50;
constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::uint32_t kPasswordBlockMarker = 0x74934573;
// What other writers put in front of the end record when the counts or offsets outgrow it.
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
// Never written; a reader that meets it in front of the end record refuses the bytes.
constexpr std::uint32_t kRefusalMarker = 0x73934573;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralDirSize = 46;
constexpr std::size_t kEndRecordSize = 22;
// The fields local headers and central records share (see CArcEntryFields).
constexpr std::size_t kEntryFieldsSize = 26;
constexpr std::size_t kPasswordBlockHeaderSize = 12;
// How far in front of the end record the password block is looked for.
constexpr std::size_t kPasswordSearchWindow = 1024;

constexpr std::uint16_t kVersionMadeBy = 0x0B17;
constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionStored = 10;
// The highest "version needed" a plain ZIP reader accepts (what ZIP64 writers put).
constexpr std::uint16_t kVersionZip64 = 45;
// Names in UTF-8 (general purpose flag bit 11).
constexpr std::uint16_t kFlagUtf8Names = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kFlagEnciphered = 0x0001;
constexpr std::uint32_t kPasswordBlockFlagWord = 0xFFFFFFFF;

constexpr std::size_t kMaxEntries = 0xFFFF;
constexpr std::size_t kMaxNameBytes = 0xFFFF;
// Deflate never expands more than about 1032:1; a header that claims more is lying.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

inline std::uint16_t read16(const unsigned char* p) noexcept { return qFromLittleEndian<quint16>(p); }
inline std::uint32_t read32(const unsigned char* p) noexcept { return qFromLittleEndian<quint32>(p); }
inline std::uint64_t read64(const unsigned char* p) noexcept { return qFromLittleEndian<quint64>(p); }
inline unsigned char* put16(unsigned char* p, std::uint16_t v) noexcept {
    qToLittleEndian<quint16>(v, p);
    return p + 2;
}
inline unsigned char* put32(unsigned char* p, std::uint32_t v) noexcept {
    qToLittleEndian<quint32>(v, p);
    return p + 4;
}

} // namespace jex::archive::zip
