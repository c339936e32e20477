#pragma once

// File version information on this platform. Linux programs carry no version resources, so
// ours carry an ELF note of their own: the section ".note.norvane.version" (type SHT_NOTE)
// holds one note with the owner "Norvane" and the type 1 whose descriptor is the file's
// version information. Its root block is the fixed file information below, three 32-bit words
// in the byte order of the file's machine:
//
//   signature      0xFEEF04BD
//   fileVersionMS  major << 16 | minor
//   fileVersionLS  build << 16 | revision
//
// A file without that note (or one that is not an ELF file of this machine's byte order) has
// version information of size 0. A program embeds its note with NORVANE_FILE_VERSION_NOTE.

#include <QString>

#include <QtGlobal>

#include <cstdint>

// Also the name the embedding attribute needs as a literal.
#define NORVANE_FILE_VERSION_SECTION ".note.norvane.version"

namespace norvane::fileversion {

inline constexpr std::uint32_t kNoteType = 1;
inline constexpr std::uint32_t kSignature = 0xFEEF04BDu;

struct FixedFileInfo {
    std::uint32_t signature;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
};

// The whole note as it lies in the section: the ELF note header, the owner padded to four
// bytes, the descriptor.
struct VersionNote {
    std::uint32_t ownerSize;
    std::uint32_t descriptorSize;
    std::uint32_t type;
    char owner[8];
    FixedFileInfo fixed;
};

constexpr VersionNote versionNote(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                                  std::uint16_t revision) {
    return {8,
            sizeof(FixedFileInfo),
            kNoteType,
            {'N', 'o', 'r', 'v', 'a', 'n', 'e', '\0'},
            {kSignature, std::uint32_t(major) << 16 | minor, std::uint32_t(build) << 16 | revision}};
}

// The size of the file's version information in bytes; 0 when it has none.
Q_DECL_EXPORT std::uint32_t versionInfoSize(const QString& file);
// Copies the file's version information into `data`, which holds `size` bytes; false when the
// file has none or it does not fit.
Q_DECL_EXPORT bool readVersionInfo(const QString& file, std::uint32_t size, void* data);
// The root block of version information read above; false when it holds none.
Q_DECL_EXPORT bool rootBlock(const void* data, std::uint32_t size, FixedFileInfo* fixed);

} // namespace norvane::fileversion

// Places the program's version note; used once, at namespace scope, in one source of the program.
#define NORVANE_FILE_VERSION_NOTE(major, minor, build, revision)                                                    \
    [[gnu::used, gnu::section(NORVANE_FILE_VERSION_SECTION)]] alignas(4) const ::norvane::fileversion::VersionNote \
        norvaneFileVersionNote = ::norvane::fileversion::versionNote(major, minor, build, revision)
