// What a class library's ELF file says of itself, read without opening the file as a library:
// its GNU build identity (what its class index is checked against) and the files it links.

#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/files/regular_file.h>

#include <QFile>

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace jex::plugin {

namespace {

constexpr qint64 kMaxNoteBytes = 1 << 16;
constexpr qint64 kMaxDynamicBytes = 1 << 16;
constexpr qint64 kMaxStringBytes = 1 << 20;
// A needed entry is a file name or a path, at most this long on the supported systems (PATH_MAX).
constexpr Elf64_Xword kMaxNameBytes = 4096;

template <typename T>
bool readAt(QFile& file, qint64 offset, T* out, qint64 size = sizeof(T)) {
    return file.seek(offset) && file.read(reinterpret_cast<char*>(out), size) == size;
}

// The build identity among the notes of one segment; empty when there is none.
QByteArray findBuildId(const QByteArray& notes) {
    qint64 at = 0;
    while (at + qint64(sizeof(Elf64_Nhdr)) <= notes.size()) {
        Elf64_Nhdr header;
        std::memcpy(&header, notes.constData() + at, sizeof header);
        const qint64 nameAt = at + qint64(sizeof header);
        const qint64 descAt = nameAt + ((qint64(header.n_namesz) + 3) & ~qint64(3));
        const qint64 end = descAt + ((qint64(header.n_descsz) + 3) & ~qint64(3));
        if (end > notes.size() || end <= at)
            return QByteArray();
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 &&
            std::memcmp(notes.constData() + nameAt, "GNU", 4) == 0)
            return notes.mid(descAt, header.n_descsz).toHex();
        at = end;
    }
    return QByteArray();
}

// The program headers of a 64-bit ELF file; empty when it is none or cannot be read.
std::vector<Elf64_Phdr> segmentsOf(QFile& file) {
    Elf64_Ehdr elf;
    if (!readAt(file, 0, &elf) || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64 ||
        elf.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    std::vector<Elf64_Phdr> segments(elf.e_phnum);
    if (!segments.empty() && !readAt(file, qint64(elf.e_phoff), segments.data(), qint64(segments.size() * sizeof(Elf64_Phdr))))
        return {};
    return segments;
}

// The file offset of a loaded address; -1 when no loaded segment holds it.
qint64 offsetOf(const std::vector<Elf64_Phdr>& segments, Elf64_Addr address) {
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
            return qint64(segment.p_offset + (address - segment.p_vaddr));
    }
    return -1;
}

} // namespace

std::vector<QString> Loader::linkedFiles(const QString& path) {
    QFile file(path);
    // Each read is one small piece at its own place: no buffer to fill around it.
    if (!files::openRegularFile(file, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const std::vector<Elf64_Phdr> segments = segmentsOf(file);
    const auto dynamic = std::find_if(segments.begin(), segments.end(), [](const Elf64_Phdr& s) { return s.p_type == PT_DYNAMIC; });
    if (dynamic == segments.end() || qint64(dynamic->p_filesz) > kMaxDynamicBytes)
        return {};
    std::vector<Elf64_Dyn> entries(dynamic->p_filesz / sizeof(Elf64_Dyn));
    if (!readAt(file, qint64(dynamic->p_offset), entries.data(), qint64(entries.size() * sizeof(Elf64_Dyn))))
        return {};
    Elf64_Addr table = 0;
    Elf64_Xword tableSize = 0;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_STRTAB)
            table = entry.d_un.d_ptr;
        else if (entry.d_tag == DT_STRSZ)
            tableSize = entry.d_un.d_val;
    }
    const qint64 tableAt = offsetOf(segments, table);
    if (tableAt < 0 || tableSize == 0 || qint64(tableSize) > kMaxStringBytes)
        return {};
    // Only the needed names, not the whole table: a library's table holds every name it
    // exports and uses, most of a megabyte for the runtime.
    std::vector<QString> names;
    QByteArray name;
    for (const Elf64_Dyn& entry : entries) {
        if (entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= tableSize)
            continue;
        name.resize(int(std::min<Elf64_Xword>(kMaxNameBytes, tableSize - entry.d_un.d_val)));
        if (!readAt(file, tableAt + qint64(entry.d_un.d_val), name.data(), name.size()))
            return {};
        names.push_back(QString::fromUtf8(name.constData(), int(qstrnlen(name.constData(), uint(name.size())))));
    }
    return names;
}

QByteArray ClassIndex::buildId(const QString& path) {
    QFile file(path);
    if (!files::openRegularFile(file))
        return QByteArray();
    for (const Elf64_Phdr& segment : segmentsOf(file)) {
        if (segment.p_type != PT_NOTE || segment.p_filesz == 0 || qint64(segment.p_filesz) > kMaxNoteBytes)
            continue;
        QByteArray notes(qint64(segment.p_filesz), Qt::Uninitialized);
        if (!readAt(file, qint64(segment.p_offset), notes.data(), notes.size()))
            return QByteArray();
        const QByteArray id = findBuildId(notes);
        if (!id.isEmpty())
            return id;
    }
    return QByteArray();
}

std::vector<ClassIndex::Link> ClassIndex::mappedLinks(const QString& libraryPath) {
    // The build identity of every mapped file by its file name, from the notes in memory; a
    // name that two mapped files bear names neither.
    struct Mapped {
        QByteArray id;
        bool twice = false;
    };
    std::map<QByteArray, Mapped> mapped;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const char* slash = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            if (!slash)
                return 0;
            QByteArray id;
            for (ElfW(Half) i = 0; i < info->dlpi_phnum && id.isEmpty(); ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_NOTE && segment.p_memsz <= Elf64_Xword(kMaxNoteBytes))
                    id = findBuildId(QByteArray::fromRawData(
                        reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr), int(segment.p_memsz)));
            }
            auto [entry, added] = static_cast<std::map<QByteArray, Mapped>*>(data)->try_emplace(QByteArray(slash + 1));
            entry->second.twice = !added;
            entry->second.id = id;
            return 0;
        },
        &mapped);
    std::vector<Link> links;
    for (const QString& name : Loader::linkedFiles(libraryPath)) {
        const auto found = mapped.find(QFile::encodeName(name));
        if (found == mapped.end() || found->second.twice || found->second.id.isEmpty())
            return {};
        links.push_back({name, found->second.id});
    }
    return links;
}

} // namespace jex::plugin
