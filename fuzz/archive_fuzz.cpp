// Reads arbitrary bytes as an archive. The first byte picks the mode:
//  even: the rest is the archive as it stands (no password unless the bytes carry a block);
//  odd:  the rest makes a genuine password archive (bodies cut from the input), whose bytes are
//        then damaged by (offset, value) pairs from the input, so the enciphered paths get
//        archives that really decode and then fail in every later step.
// Loaded archives are saved again, which must work whatever was read.

#include <jex/archive/archive.h>
#include <jex/archive/archive_stream.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using jex::binary_t;
using jex::string_t;
using jex::VirtualPath;
using jex::archive::Archive;
using jex::archive::ArchiveReader;
using jex::archive::Entry;

// Every entry read whole and read piece by piece into a device: both succeed with the same
// bytes and date, or both fail.
void bothReadingsAgree(const binary_t& bytes) {
    constexpr std::size_t kBudget = std::size_t(64) << 20;
    ArchiveReader whole(bytes, kBudget);
    ArchiveReader pieces(bytes, kBudget);
    const bool opened = whole.open();
    if (pieces.open() != opened)
        __builtin_trap();
    if (!opened)
        return;
    for (std::size_t i = 0; i < whole.entryCount(); ++i) {
        binary_t body;
        jex::date_t wholeDate;
        jex::date_t piecesDate;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const bool read = whole.extract(i, body, wholeDate);
        if (pieces.extractTo(i, out, piecesDate) != read)
            __builtin_trap();
        if (read && (out.data() != QByteArray(reinterpret_cast<const char*>(body.data()), int(body.size())) ||
                     wholeDate.toTimeT() != piecesDate.toTimeT()))
            __builtin_trap();
    }
}

void loadAndSave(const binary_t& bytes) {
    bothReadingsAgree(bytes);
    auto archive = Archive::loadFromBinary(bytes);
    for (const auto& entry : archive->getEntryList())
        archive->findEntry(entry->entryName());
    archive->queryProjectXml();
    archive->saveToBinary();
}

binary_t passwordArchive(const std::uint8_t* data, std::size_t size, std::size_t& used) {
    auto archive = Archive::create(string_t(u"fuzz password"));
    const std::size_t count = size ? 1 + data[0] % 4 : 0;
    used = size ? 1 : 0;
    for (std::size_t i = 0; i < count && used < size; ++i) {
        const std::size_t wanted = data[used++];
        const std::size_t length = std::min(wanted, size - used);
        archive->addEntry(Entry::create(VirtualPath(string_t(QString("/e%1.txt").arg(i))),
                                        binary_t::fromBytes(data + used, length)));
        used += length;
    }
    return archive->saveToBinary();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool damagedPasswordArchive = data[0] & 1;
    ++data, --size;
    if (!damagedPasswordArchive) {
        loadAndSave(binary_t::fromBytes(data, size));
        return 0;
    }
    std::size_t used = 0;
    binary_t bytes = passwordArchive(data, size, used);
    for (std::size_t i = used; i + 3 <= size && !bytes.empty(); i += 3) {
        const std::size_t at = (std::size_t(data[i]) << 8 | data[i + 1]) % bytes.size();
        bytes[at] = data[i + 2];
    }
    loadAndSave(bytes);
    return 0;
}
