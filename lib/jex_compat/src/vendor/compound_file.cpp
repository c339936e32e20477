// The compound file container: writing one stream in sectors of 512 bytes, with the sector
// allocation table and its extension sectors as the stream needs them, and reading a stream
// back through the table or, for a small stream, through the mini stream.

#include "compound_file.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace jex::vendor {

namespace {

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;
constexpr int kEntrySize = 128;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void put16(QByteArray& b, int at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, int at, std::uint32_t v) { qToLittleEndian(v, b.data() + at); }
std::uint16_t get16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }
std::uint32_t get32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }

// A directory entry of a stream or the root storage.
QByteArray directoryEntry(const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                          std::uint32_t size) {
    QByteArray e(kEntrySize, '\0');
    const QString cut = name.left(31);
    for (int i = 0; i < cut.size(); ++i)
        put16(e, 2 * i, cut.at(i).unicode());
    put16(e, 0x40, std::uint16_t(2 * (cut.size() + 1)));
    e[0x42] = char(type);
    e[0x43] = 1; // black
    put32(e, 0x44, kNoStream);
    put32(e, 0x48, kNoStream);
    put32(e, 0x4C, child);
    put32(e, 0x74, start);
    put32(e, 0x78, size);
    return e;
}

QByteArray unusedEntry() {
    QByteArray e(kEntrySize, '\0');
    put32(e, 0x44, kNoStream);
    put32(e, 0x48, kNoStream);
    put32(e, 0x4C, kNoStream);
    return e;
}

// A compound file read for its streams; a chain goes through each sector once at most, so that
// what is read of it is bounded by the file.
class CompoundReader {
public:
    explicit CompoundReader(const QByteArray& file) : mFile(file) {}

    bool open(QString& why) {
        if (mFile.size() < 512 || std::memcmp(mFile.constData(), kSignature, 8) != 0) {
            why = QStringLiteral("the file is no compound file (its first bytes are not those of one)");
            return false;
        }
        const std::uint16_t shift = get16(mFile, 0x1E), miniShift = get16(mFile, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6 || get16(mFile, 0x1C) != 0xFFFE) {
            why = QStringLiteral("the compound file's header is damaged");
            return false;
        }
        mSectorSize = 1u << shift;
        // The sectors that lie wholly in the file after the header; a sector cut short counts as
        // none, so that every read of one stays inside the file.
        mSectorCount = std::uint32_t(std::max<qsizetype>(0, (mFile.size() - qsizetype(mSectorSize)) / mSectorSize));
        // The sector numbers of the allocation table: 109 in the header, the rest in a chain of
        // extension sectors.
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < kHeaderDifat; ++i)
            fatSectors.push_back(get32(mFile, 0x4C + 4 * i));
        std::uint32_t difat = get32(mFile, 0x44);
        std::vector<bool> seen(mSectorCount, false);
        while (difat != kEndOfChain && difat != kFreeSector) {
            if (!sectorInFile(difat) || seen[difat])
                return damaged(why);
            seen[difat] = true;
            const qsizetype at = offsetOf(difat);
            const std::uint32_t perSector = mSectorSize / 4 - 1;
            for (std::uint32_t i = 0; i < perSector; ++i)
                fatSectors.push_back(get32(mFile, at + 4 * i));
            difat = get32(mFile, at + 4 * perSector);
        }
        const std::uint32_t fatCount = get32(mFile, 0x2C);
        if (fatCount > mSectorCount + 1)
            return damaged(why);
        for (std::uint32_t i = 0; i < fatCount && i < fatSectors.size(); ++i) {
            const std::uint32_t s = fatSectors[i];
            if (!sectorInFile(s))
                return damaged(why);
            const qsizetype at = offsetOf(s);
            for (std::uint32_t k = 0; k < mSectorSize / 4; ++k)
                mFat.push_back(get32(mFile, at + 4 * k));
        }
        // The directory, then the mini stream and its table when there is one.
        if (!readChain(get32(mFile, 0x30), std::nullopt, mDirectory))
            return damaged(why);
        if (mDirectory.size() < kEntrySize)
            return damaged(why);
        const std::uint32_t miniFatStart = get32(mFile, 0x3C);
        if (miniFatStart != kEndOfChain && miniFatStart != kFreeSector) {
            QByteArray miniFat;
            if (!readChain(miniFatStart, std::nullopt, miniFat))
                return damaged(why);
            for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
                mMiniFat.push_back(get32(miniFat, at));
        }
        mMiniCutoff = get32(mFile, 0x38);
        return true;
    }

    // The entry index of a stream of the root storage, -1 for none.
    int findStream(const QString& name) const {
        // The root's children lie in a tree of siblings under the root's child entry.
        std::vector<std::uint32_t> pending{get32(mDirectory, 0x4C)};
        std::vector<bool> seen(std::size_t(mDirectory.size() / kEntrySize), false);
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id == kNoStream || id >= seen.size() || seen[id])
                continue;
            seen[id] = true;
            const qsizetype at = qsizetype(id) * kEntrySize;
            // The name's length counts its bytes with the closing NUL.
            const int units = std::max(0, std::min<int>(get16(mDirectory, at + 0x40), 64) / 2 - 1);
            QString entryName;
            for (int i = 0; i < units; ++i)
                entryName += QChar(char16_t(get16(mDirectory, at + 2 * i)));
            if (mDirectory.at(at + 0x42) == 2 && entryName.compare(name, Qt::CaseInsensitive) == 0)
                return int(id);
            pending.push_back(get32(mDirectory, at + 0x44));
            pending.push_back(get32(mDirectory, at + 0x48));
        }
        return -1;
    }

    bool stream(int id, QByteArray& out, QString& why) const {
        const qsizetype at = qsizetype(id) * kEntrySize;
        const std::uint32_t start = get32(mDirectory, at + 0x74);
        const std::uint32_t size = get32(mDirectory, at + 0x78);
        if (size < mMiniCutoff) {
            // A small stream lies in the mini stream, which is the root entry's own stream.
            QByteArray mini;
            if (!readChain(get32(mDirectory, 0x74), get32(mDirectory, 0x78), mini) ||
                !readMiniChain(mini, start, size, out))
                return damaged(why);
            return true;
        }
        if (!readChain(start, size, out))
            return damaged(why);
        return true;
    }

private:
    static bool damaged(QString& why) {
        why = QStringLiteral("the compound file is damaged (a sector chain leads outside the file, loops or ends "
                             "short of its stream)");
        return false;
    }
    bool sectorInFile(std::uint32_t s) const { return s < mSectorCount; }
    qsizetype offsetOf(std::uint32_t s) const { return qsizetype(s + 1) * mSectorSize; }

    // The bytes of a chain of sectors, the first `size` of them when a size is given; false for a
    // chain that leaves the file, comes back to a sector it went through, or ends short of `size`.
    bool readChain(std::uint32_t s, std::optional<std::uint32_t> size, QByteArray& out) const {
        out.clear();
        std::vector<bool> seen(mSectorCount, false);
        while (s != kEndOfChain && !(size && std::uint32_t(out.size()) >= *size)) {
            if (s >= mFat.size() || !sectorInFile(s) || seen[s])
                return false;
            seen[s] = true;
            out.append(mFile.constData() + offsetOf(s), mSectorSize);
            s = mFat[s];
        }
        if (size) {
            if (std::uint32_t(out.size()) < *size)
                return false;
            out.truncate(qsizetype(*size));
        }
        return true;
    }
    bool readMiniChain(const QByteArray& mini, std::uint32_t s, std::uint32_t size, QByteArray& out) const {
        out.clear();
        constexpr std::uint32_t kMiniSector = 64;
        const std::uint32_t sectors = std::uint32_t(mini.size() / kMiniSector);
        std::vector<bool> seen(sectors, false);
        while (std::uint32_t(out.size()) < size) {
            if (s >= sectors || s >= mMiniFat.size() || seen[s])
                return false;
            seen[s] = true;
            out.append(mini.constData() + qsizetype(s) * kMiniSector, kMiniSector);
            s = mMiniFat[s];
        }
        out.truncate(qsizetype(size));
        return true;
    }

    const QByteArray& mFile;
    std::uint32_t mSectorSize = 512;
    std::uint32_t mSectorCount = 0;
    std::uint32_t mMiniCutoff = kMiniStreamCutoff;
    std::vector<std::uint32_t> mFat, mMiniFat;
    QByteArray mDirectory;
};

} // namespace

QByteArray compoundFileOf(const QString& streamName, const QByteArray& stream) {
    constexpr std::uint32_t kSector = 512, kPerFatSector = kSector / 4, kPerDifatSector = kPerFatSector - 1;
    // A stream below the cutoff would belong in the mini stream: it is padded to the cutoff
    // instead, as a book's stream always is, so that every stream lies in whole sectors.
    QByteArray data = stream;
    if (std::uint32_t(data.size()) < kMiniStreamCutoff)
        data.append(QByteArray(int(kMiniStreamCutoff) - data.size(), '\0'));
    const std::uint32_t streamSectors = std::uint32_t((data.size() + kSector - 1) / kSector);
    // The table and its extension sectors count themselves too: grow them until they fit.
    std::uint32_t fatSectors = 1, difatSectors = 0;
    for (;;) {
        const std::uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        const std::uint32_t needFat = (total + kPerFatSector - 1) / kPerFatSector;
        const std::uint32_t needDifat =
            needFat > std::uint32_t(kHeaderDifat) ? (needFat - kHeaderDifat + kPerDifatSector - 1) / kPerDifatSector : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const std::uint32_t directorySector = streamSectors, firstFat = streamSectors + 1;
    const std::uint32_t firstDifat = firstFat + fatSectors;
    const std::uint32_t total = firstDifat + difatSectors;

    QByteArray file(qsizetype(total + 1) * kSector, '\0');
    std::memcpy(file.data(), kSignature, 8);
    put16(file, 0x18, 0x003E);
    put16(file, 0x1A, 0x0003);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, fatSectors);
    put32(file, 0x30, directorySector);
    put32(file, 0x38, kMiniStreamCutoff);
    put32(file, 0x3C, kEndOfChain);
    put32(file, 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(file, 0x48, difatSectors);
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(file, 0x4C + 4 * i, std::uint32_t(i) < fatSectors ? firstFat + std::uint32_t(i) : kFreeSector);
    const auto sectorAt = [](std::uint32_t s) { return qsizetype(s + 1) * kSector; };

    std::memcpy(file.data() + sectorAt(0), data.constData(), std::size_t(data.size()));
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                           directoryEntry(streamName, 2, kNoStream, 0, std::uint32_t(data.size())) + unusedEntry() +
                           unusedEntry();
    std::memcpy(file.data() + sectorAt(directorySector), directory.constData(), std::size_t(directory.size()));

    std::vector<std::uint32_t> fat(std::size_t(fatSectors) * kPerFatSector, kFreeSector);
    for (std::uint32_t s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? s + 1 : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (std::uint32_t s = 0; s < fatSectors; ++s)
        fat[firstFat + s] = kFatSector;
    for (std::uint32_t s = 0; s < difatSectors; ++s)
        fat[firstDifat + s] = kDifatSector;
    for (std::size_t i = 0; i < fat.size(); ++i)
        put32(file, int(sectorAt(firstFat) + qsizetype(4 * i)), fat[i]);
    // The table's sectors past the header's 109, 127 to an extension sector, each naming the next.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        const qsizetype at = sectorAt(firstDifat + d);
        for (std::uint32_t k = 0; k < kPerDifatSector; ++k) {
            const std::uint32_t n = kHeaderDifat + d * kPerDifatSector + k;
            put32(file, int(at + 4 * k), n < fatSectors ? firstFat + n : kFreeSector);
        }
        put32(file, int(at + 4 * kPerDifatSector), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    return file;
}

bool streamOfCompoundFile(const QByteArray& file, const QString& streamName, QByteArray& stream, QString& why) {
    CompoundReader reader(file);
    if (!reader.open(why))
        return false;
    const int id = reader.findStream(streamName);
    if (id < 0) {
        why = QStringLiteral("the compound file holds no \"%1\" stream").arg(streamName);
        return false;
    }
    return reader.stream(id, stream, why);
}

bool compoundFileHasStream(const QByteArray& file, const QString& streamName) {
    CompoundReader reader(file);
    QString why;
    return reader.open(why) && reader.findStream(streamName) >= 0;
}

} // namespace jex::vendor
