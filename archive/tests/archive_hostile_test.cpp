// The reader trusts nothing in the bytes: damaged, truncated or hostile archives give missing
// entries or an empty archive, never a crash, a hang or an allocation the data cannot justify.

#include "archive_support.h"
#include "support/log_capture.h"
#include "support/case_names.h"

#include <jex/archive/archive.h>
#include <jex/archive/archive_stream.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

using namespace jex;
using namespace jex::archive;
using namespace jex::archive::testing;
using jex::test::LogRecorder;

namespace {

// Restores the extraction budget a test changed.
class BudgetGuard {
public:
    explicit BudgetGuard(std::size_t bytes) { Archive::setMaxExtractedBytes(bytes); }
    ~BudgetGuard() { Archive::setMaxExtractedBytes(Archive::kDefaultMaxExtractedBytes); }
};

QByteArray twoEntries(const string_t& password = string_t()) {
    return *save(password, {{u"/a.txt", "alpha alpha alpha"}, {u"/b.txt", "bravo"}});
}

// Offsets of the central directory records of an archive written by this library.
std::vector<int> records(const QByteArray& bytes) {
    std::vector<int> at;
    const int count = le16(bytes, endRecordAt(bytes) + 10);
    int pos = centralDirAt(bytes);
    for (int i = 0; i < count; ++i) {
        at.push_back(pos);
        pos += 46 + le16(bytes, pos + 28);
    }
    return at;
}

TEST(ArchiveHostile, EveryTruncationAndEveryFlippedByteLoadsWithoutCrashing) {
    for (const QByteArray& good : {twoEntries(), twoEntries(string_t(u"pw"))}) {
        LogRecorder log; // keeps the expected error lines off the console
        for (int n = 0; n < good.size(); ++n)
            Archive::loadFromBinary(binary_t(good.left(n)));
        for (int i = 0; i < good.size(); ++i) {
            for (unsigned char mask : {0x01, 0x80, 0xFF}) {
                QByteArray bad = good;
                bad[i] = static_cast<char>(bad[i] ^ mask);
                auto archive = Archive::loadFromBinary(binary_t(bad));
                // Whatever survives must be what was written.
                for (const auto& entry : archive->getEntryList()) {
                    const QByteArray body = *entry->body();
                    EXPECT_TRUE(body == "alpha alpha alpha" || body == "bravo") << i;
                }
            }
        }
    }
}

// Stands for "ten bytes before the end of the file" in a field case.
constexpr std::uint32_t kNearEnd = 0xFEEDFEED;

struct FieldCase {
    const char* what;
    int field; // offset inside the central directory record of a.txt
    std::uint32_t value;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    jex::test::printCaseName(os, c.what);
}

class ArchiveHostileField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ArchiveHostileField, LyingFieldFailsOnlyThatEntry) {
    const FieldCase& c = GetParam();
    QByteArray bytes = twoEntries();
    const int record = records(bytes)[0];
    const std::uint32_t value = c.value == kNearEnd ? static_cast<std::uint32_t>(bytes.size() - 10) : c.value;
    if (c.field == 20 || c.field == 24 || c.field == 42)
        put32(bytes, record + c.field, value);
    else
        put16(bytes, record + c.field, static_cast<std::uint16_t>(value));
    LogRecorder log;
    const auto start = std::chrono::steady_clock::now();
    auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(*entries[0]->body(), "bravo");
    EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ArchiveHostileField,
    ::testing::Values(FieldCase{"compressed size past the end", 20, 0x7FFFFFF0},
                      FieldCase{"compressed size of 4 GiB", 20, 0xFFFFFFFF},
                      FieldCase{"uncompressed size of 4 GiB", 24, 0xFFFFFFFF},
                      FieldCase{"uncompressed size past the deflate ratio", 24, 50u << 20},
                      FieldCase{"local header past the end", 42, 0xFFFFFFF0},
                      FieldCase{"local header ten bytes before the end", 42, kNearEnd},
                      FieldCase{"local header without its signature", 42, 3},
                      FieldCase{"unknown method", 10, 12}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ArchiveHostile, LocalHeaderNameRunningPastTheEndFailsTheEntry) {
    QByteArray bytes = twoEntries();
    put16(bytes, 26, 0xFFFF); // a.txt's local name length
    LogRecorder log;
    auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->entryName().toString(), string_t(u"/b.txt"));
}

TEST(ArchiveHostile, DamagedDirectoryMeansNotAnArchive) {
    const QByteArray good = twoEntries();
    const int end = endRecordAt(good);
    const struct {
        const char* what;
        int at;
        std::uint32_t value;
        bool wide;
    } cases[] = {
        {"directory offset past the end", end + 16, 0xFFFFFF00, true},
        {"directory offset at the end record", end + 16, static_cast<std::uint32_t>(end), true},
        {"more entries than records", end + 10, 0xFFFF, false},
        {"name length past the end", records(good)[1] + 28, 0xFFFF, false},
        {"comment length past the end", records(good)[1] + 32, 0x4000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        if (c.wide)
            put32(bytes, c.at, c.value);
        else
            put16(bytes, c.at, static_cast<std::uint16_t>(c.value));
        LogRecorder log;
        auto archive = Archive::loadFromBinary(binary_t(bytes));
        EXPECT_TRUE(archive->getEntryList().empty());
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(ArchiveHostile, EntriesSharingStoredBytesAreRefused) {
    // Two directory records over one local header: the classic way to multiply a small file.
    QByteArray bytes = twoEntries();
    const std::vector<int> at = records(bytes);
    put32(bytes, at[1] + 42, 0);
    put32(bytes, at[1] + 16, le32(bytes, at[0] + 16));
    put32(bytes, at[1] + 20, le32(bytes, at[0] + 20));
    put32(bytes, at[1] + 24, le32(bytes, at[0] + 24));
    LogRecorder log;
    auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->entryName().toString(), string_t(u"/a.txt"));
    EXPECT_EQ(log.texts(), QStringList{"Archive : load 'b.txt' failed"});
}

TEST(ArchiveHostile, ExtractionStopsAtTheBudget) {
    // Three 4 MiB bodies of zeros deflate to a few KiB each; a 10 MiB budget takes two.
    const QByteArray zeros(4 << 20, '\0');
    const binary_t bytes = save(string_t(), {{u"/1.bin", zeros}, {u"/2.bin", zeros}, {u"/3.bin", zeros}});
    ASSERT_LT(bytes.size(), 64u << 10);
    {
        BudgetGuard budget(10u << 20);
        LogRecorder log;
        auto entries = Archive::loadFromBinary(bytes)->getEntryList();
        EXPECT_EQ(entries.size(), 2u);
        EXPECT_EQ(log.texts(), QStringList{"Archive : load '3.bin' failed"});
    }
    EXPECT_EQ(Archive::loadFromBinary(bytes)->getEntryList().size(), 3u);
}

// An end record whose count leaves out records that the directory holds is a lie: such an
// archive is refused, not read as empty or short.
TEST(ArchiveHostile, ACountThatLeavesOutRecordsRefusesTheArchive) {
    for (const std::uint16_t count : {0, 1}) {
        QByteArray bytes = twoEntries();
        put16(bytes, endRecordAt(bytes) + 8, count);
        put16(bytes, endRecordAt(bytes) + 10, count);
        ArchiveReader reader{binary_t(bytes), SIZE_MAX};
        EXPECT_FALSE(reader.open()) << count;
    }
}

// A failed extraction says why.
TEST(ArchiveHostile, AFailedExtractionSaysWhy) {
    const QByteArray zeros(4 << 20, '\0');
    const binary_t many = save(string_t(), {{u"/1.bin", zeros}, {u"/2.bin", zeros}});
    QByteArray badCrc = twoEntries();
    put32(badCrc, records(badCrc)[0] + 16, le32(badCrc, records(badCrc)[0] + 16) + 1);
    const struct {
        binary_t bytes;
        std::size_t budget;
        const char* why;
    } cases[] = {
        {many, 6u << 20, "the archive's entries together would pass the size limit of the extraction"},
        {binary_t(badCrc), SIZE_MAX, "its checksum does not match its data"},
    };
    for (const auto& c : cases) {
        ArchiveReader reader{c.bytes, c.budget};
        ASSERT_TRUE(reader.open());
        binary_t body;
        date_t date;
        bool failed = false;
        for (std::size_t i = 0; i < reader.entryCount() && !failed; ++i)
            failed = !reader.extract(i, body, date);
        ASSERT_TRUE(failed) << c.why;
        EXPECT_EQ(reader.failure(), QString::fromLatin1(c.why));
    }
}

TEST(ArchiveHostile, BodyLongerThanDeclaredIsCutAtTheBoundAndRefused) {
    // The header claims 3 bytes for a body of 5000: inflate stops at the bound.
    QByteArray bytes = *save(string_t(), {{u"/a.txt", QByteArray(5000, 'q')}});
    put32(bytes, 22, 3);
    put32(bytes, records(bytes)[0] + 24, 3);
    LogRecorder log;
    EXPECT_TRUE(Archive::loadFromBinary(binary_t(bytes))->getEntryList().empty());
    EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
}

TEST(ArchiveHostile, PasswordBlockWithoutNulOrWithGarbageLeavesNoPassword) {
    const QByteArray good = twoEntries(string_t(u"pw"));
    const int end = endRecordAt(good);
    const int block = static_cast<int>(le32(good, end + 16) + le32(good, end + 12));
    for (char fill : {'A', '\xFF', '\0'}) {
        QByteArray bytes = good;
        for (int i = block + 12; i < end; ++i)
            bytes[i] = fill;
        LogRecorder log;
        auto archive = Archive::loadFromBinary(binary_t(bytes));
        EXPECT_FALSE(archive->hasPassword());
        EXPECT_TRUE(archive->getEntryList().empty());
        EXPECT_EQ(log.entries().size(), 2u);
    }
}

TEST(ArchiveHostile, EnciphericFlagOnAStoredEntryOrWithoutPasswordFails) {
    QByteArray bytes = twoEntries();
    put16(bytes, records(bytes)[0] + 8, 1);
    LogRecorder log;
    auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
}

TEST(ArchiveHostile, EntryCountLimitOfTheFormat) {
    auto archive = Archive::create(string_t());
    for (int i = 0; i < 65535; ++i)
        archive->addEntry(Entry::create(VirtualPath(string_t(QString("/f%1").arg(i))), binary_t()));
    const binary_t full = archive->saveToBinary();
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(Archive::loadFromBinary(full)->getEntryList().size(), 65535u);

    archive->addEntry(Entry::create(vp(u"/one-too-many"), binary_t()));
    LogRecorder log;
    EXPECT_TRUE(archive->saveToBinary().empty());
    EXPECT_EQ(log.texts(), QStringList{"Archive : save failed: an archive holds at most 65535 entries"});
}

} // namespace
