// The GNU build identity of an ELF file, read from its note segments without opening the file
// as a library: what a library's class index is checked against.

#include <jexrt/runtime/class_index.h>

#include <QFile>

#include <elf.h>

#include <cstring>

namespace jex::plugin {

namespace {

constexpr qint64 kMaxNoteBytes = 1 << 16;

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

} // namespace

QByteArray ClassIndex::buildId(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    Elf64_Ehdr elf;
    if (!readAt(file, 0, &elf) || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64 ||
        elf.e_phentsize != sizeof(Elf64_Phdr))
        return QByteArray();
    for (Elf64_Half i = 0; i < elf.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!readAt(file, qint64(elf.e_phoff) + qint64(i) * qint64(sizeof segment), &segment))
            return QByteArray();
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

} // namespace jex::plugin
