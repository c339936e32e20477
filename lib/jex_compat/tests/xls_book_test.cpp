// Books of the older Excel format (BIFF8) and their compound file, read and written on their own:
// bytes that a damaged or hostile file holds (chains that loop, sizes the file cannot hold) are
// refused.

#include "vendor/compound_file.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

std::uint32_t get32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
void put32(QByteArray& b, qsizetype at, std::uint32_t v) {
    qToLittleEndian(v, b.data() + at);
}
// Where a sector of a compound file of 512-byte sectors begins.
qsizetype sectorAt(std::uint32_t s) {
    return qsizetype(s + 1) * 512;
}
// Where the directory entry `id` begins, the directory being one sector.
qsizetype entryAt(const QByteArray& file, int id) {
    return sectorAt(get32(file, 0x30)) + 128 * id;
}
// Where the allocation table's entry of sector `s` is, the table being one sector.
qsizetype fatEntryAt(const QByteArray& file, std::uint32_t s) {
    return sectorAt(get32(file, 0x4C)) + 4 * qsizetype(s);
}

TEST(CompoundFile, ChainsThatLoopOrLeaveTheFileAreDamaged) {
    const QByteArray stream = QByteArray("book bytes ") + QByteArray(200, 'x');
    const QByteArray good = vendor::compoundFileOf(QStringLiteral("Workbook"), stream);
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"a chain that comes back to its first sector", [](QByteArray& f) { put32(f, fatEntryAt(f, 0), 0); }},
        {"a chain that goes past the file's end", [](QByteArray& f) { put32(f, fatEntryAt(f, 3), 5000); }},
        {"a stream of 4 GB", [](QByteArray& f) { put32(f, entryAt(f, 1) + 0x78, 0xFFFFFFFF); }},
        {"a stream longer than its chain", [](QByteArray& f) { put32(f, entryAt(f, 1) + 0x78, 4097); }},
        {"a directory that leads back to itself",
         [](QByteArray& f) { put32(f, fatEntryAt(f, get32(f, 0x30)), get32(f, 0x30)); }},
        {"table extension sectors in a loop",
         [](QByteArray& f) {
             put32(f, 0x44, 7);
             put32(f, 0x48, 1);
             put32(f, sectorAt(7) + 508, 7);
         }},
        {"a small stream whose chain in the mini stream loops",
         [](QByteArray& f) {
             // The root's stream is the first eight sectors; its table is the last of them, whose
             // first entry names itself.
             put32(f, entryAt(f, 0) + 0x74, 0);
             put32(f, entryAt(f, 0) + 0x78, 4096);
             put32(f, 0x3C, 7);
             put32(f, sectorAt(7), 0);
             put32(f, entryAt(f, 1) + 0x74, 0);
             put32(f, entryAt(f, 1) + 0x78, 200);
         }},
    };
    QByteArray read;
    QString why;
    ASSERT_TRUE(vendor::streamOfCompoundFile(good, QStringLiteral("Workbook"), read, why)) << why.toStdString();
    EXPECT_TRUE(read.startsWith(stream));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = good;
        c.damage(file);
        why.clear();
        EXPECT_FALSE(vendor::streamOfCompoundFile(file, QStringLiteral("Workbook"), read, why));
        EXPECT_TRUE(why.startsWith(QLatin1String("the compound file is damaged"))) << why.toStdString();
    }
}

} // namespace
} // namespace jex::test
