// The version note of an ELF file, found through its section headers. Every offset and size
// comes from the file, so each is checked against the file's length before it is used.

#include <merrow/file_version.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <elf.h>

namespace norvane::fileversion {

namespace {

// Where the note's descriptor lies in the mapped file.
struct Span {
    const uchar* data = nullptr;
    std::uint32_t size = 0;
};

bool within(quint64 offset, quint64 size, quint64 length) { return offset <= length && size <= length - offset; }

template <typename Header, typename Section>
Span findNote(const uchar* file, quint64 length) {
    if (length < sizeof(Header))
        return {};
    Header header;
    std::memcpy(&header, file, sizeof header);
    if (header.e_shentsize != sizeof(Section) || header.e_shstrndx >= header.e_shnum ||
        !within(header.e_shoff, quint64(header.e_shnum) * sizeof(Section), length))
        return {};
    auto section = [&](unsigned index) {
        Section entry;
        std::memcpy(&entry, file + header.e_shoff + quint64(index) * sizeof(Section), sizeof entry);
        return entry;
    };
    const Section names = section(header.e_shstrndx);
    if (!within(names.sh_offset, names.sh_size, length))
        return {};
    constexpr char kName[] = NORVANE_FILE_VERSION_SECTION;
    constexpr VersionNote kLayout = versionNote(0, 0, 0, 0);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Section notes = section(i);
        if (notes.sh_type != SHT_NOTE || !within(notes.sh_offset, notes.sh_size, length) ||
            notes.sh_name >= names.sh_size || names.sh_size - notes.sh_name < sizeof kName ||
            std::memcmp(file + names.sh_offset + notes.sh_name, kName, sizeof kName) != 0)
            continue;
        // The notes of the section, each header, owner and descriptor padded to four bytes.
        const uchar* at = file + notes.sh_offset;
        quint64 left = notes.sh_size;
        while (left >= sizeof(Elf32_Nhdr)) {
            Elf32_Nhdr note;
            std::memcpy(&note, at, sizeof note);
            const quint64 owner = (quint64(note.n_namesz) + 3) & ~quint64(3);
            const quint64 descriptor = (quint64(note.n_descsz) + 3) & ~quint64(3);
            if (sizeof note + owner > left || note.n_descsz > left - sizeof note - owner)
                break;
            if (note.n_type == kNoteType && note.n_namesz == kLayout.ownerSize &&
                std::memcmp(at + sizeof note, kLayout.owner, sizeof kLayout.owner) == 0)
                return {at + sizeof note + owner, note.n_descsz};
            const quint64 step = std::min(left, sizeof note + owner + descriptor);
            at += step;
            left -= step;
        }
    }
    return {};
}

// Runs `use` on the note's descriptor of the mapped file; false when the file has no note.
template <typename Use>
bool withNote(const QString& path, Use use) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < EI_NIDENT)
        return false;
    const quint64 length = quint64(file.size());
    const uchar* data = file.map(0, file.size());
    constexpr uchar kByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    if (!data || std::memcmp(data, ELFMAG, SELFMAG) != 0 || data[EI_DATA] != kByteOrder)
        return false;
    const Span note = data[EI_CLASS] == ELFCLASS64   ? findNote<Elf64_Ehdr, Elf64_Shdr>(data, length)
                      : data[EI_CLASS] == ELFCLASS32 ? findNote<Elf32_Ehdr, Elf32_Shdr>(data, length)
                                                     : Span{};
    if (!note.data)
        return false;
    use(note);
    return true;
}

} // namespace

std::uint32_t versionInfoSize(const QString& file) {
    std::uint32_t size = 0;
    withNote(file, [&](const Span& note) { size = note.size; });
    return size;
}

bool readVersionInfo(const QString& file, std::uint32_t size, void* data) {
    bool fits = false;
    withNote(file, [&](const Span& note) {
        fits = note.size <= size;
        if (fits)
            std::memcpy(data, note.data, note.size);
    });
    return fits;
}

bool rootBlock(const void* data, std::uint32_t size, FixedFileInfo* fixed) {
    if (size < sizeof(FixedFileInfo))
        return false;
    std::memcpy(fixed, data, sizeof *fixed);
    return fixed->signature == kSignature;
}

} // namespace norvane::fileversion
