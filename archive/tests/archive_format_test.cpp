// The container's byte layout: what the writer produces and which of its rules the reader holds.

#include "archive_support.h"
#include "support/log_capture.h"

#include <jex/archive/archive.h>
#include <jex/crypto/cipher.h>

#include <gtest/gtest.h>

#include <QByteArray>

using namespace jex;
using namespace jex::archive;
using namespace jex::archive::testing;
using jex::test::LogRecorder;

namespace {

constexpr std::uint16_t kTime102030 = 10 * 2048 + 20 * 32 + (30 / 2 + 1);
constexpr std::uint16_t kDate20200517 = (2020 - 1980) * 512 + 5 * 32 + 17;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray le16b(std::uint16_t v) {
    QByteArray b(2, 0);
    put16(b, 0, v);
    return b;
}

TEST(ArchiveFormat, OneEntryWithoutPasswordIsExactlyTheDocumentedBytes) {
    const QByteArray bytes = *save(string_t(), {{u"/a.txt", "abc"}});
    const QByteArray time = le16b(kTime102030), date = le16b(kDate20200517);

    QByteArray expected;
    expected += hex("504B0304") + hex("1400") + hex("0000") + hex("0800") + time + date;
    expected += hex("C2412435") + hex("05000000") + hex("03000000") + hex("0500") + hex("0000");
    expected += "a.txt";
    expected += hex("4B4C4A0600");
    expected += hex("504B0102") + hex("170B") + hex("1400") + hex("0000") + hex("0800") + time + date;
    expected += hex("C2412435") + hex("05000000") + hex("03000000") + hex("0500") + hex("0000");
    expected += hex("0000") + hex("0000") + hex("0000") + hex("00000000") + hex("00000000");
    expected += "a.txt";
    expected += hex("504B0506") + hex("0000") + hex("0000") + hex("0100") + hex("0100");
    expected += hex("33000000") + hex("28000000") + hex("0000");

    ASSERT_EQ(bytes.size(), 113);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(ArchiveFormat, EmptyArchiveIsTheEndRecordAloneAndReadsBackEmpty) {
    const binary_t bytes = Archive::create(string_t())->saveToBinary();
    EXPECT_EQ(bytes->toHex(), hex("504B0506000000000000000000000000000000000000").toHex());
    auto loaded = Archive::loadFromBinary(bytes);
    EXPECT_FALSE(loaded->hasPassword());
    EXPECT_TRUE(loaded->getEntryList().empty());
}

TEST(ArchiveFormat, EmptyArchiveWithPasswordStartsWithTheBlockAndReadsBackWithoutPassword) {
    const QByteArray bytes = *Archive::create(string_t(u"pw"))->saveToBinary();
    EXPECT_EQ(le32(bytes, 0), 0x74934573u);
    EXPECT_EQ(le32(bytes, endRecordAt(bytes)), 0x06054B50u);
    EXPECT_FALSE(Archive::loadFromBinary(binary_t(bytes))->hasPassword());
}

TEST(ArchiveFormat, EntriesAreWrittenInCaseFoldedPathOrder) {
    const QByteArray bytes =
        *save(string_t(), {{u"/b.txt", "1"}, {u"/A/c.txt", "2"}, {u"/a.txt", "3"}, {u"/a", "4"}});
    QList<QByteArray> names;
    int at = centralDirAt(bytes);
    for (int i = 0; i < 4; ++i) {
        const int n = le16(bytes, at + 28);
        names << bytes.mid(at + 46, n);
        at += 46 + n;
    }
    EXPECT_EQ(names, (QList<QByteArray>{"a", "A/c.txt", "a.txt", "b.txt"}));
}

struct DosCase {
    int second;
    std::uint16_t field; // the seconds field written
    QTime readBack;
};

void PrintTo(const DosCase& c, std::ostream* os) {
    *os << c.second;
}

class ArchiveDosTime : public ::testing::TestWithParam<DosCase> {};

TEST_P(ArchiveDosTime, SecondsFieldIsHalfPlusOneAndReadsBackDoubled) {
    const DosCase& c = GetParam();
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/t.txt", "x", localDate(2021, 3, 4, 10, 20, c.second)));
    const QByteArray bytes = *archive->saveToBinary();
    EXPECT_EQ(le16(bytes, 10) & 31, c.field);
    EXPECT_EQ(le16(bytes, 12), (2021 - 1980) * 512 + 3 * 32 + 4);

    const date_t back = Archive::loadFromBinary(binary_t(bytes))->findEntry(vp(u"/t.txt"))->lastModified();
    ASSERT_TRUE(back.valid());
    EXPECT_EQ(back->toLocalTime().date(), QDate(2021, 3, 4));
    EXPECT_EQ(back->toLocalTime().time(), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Seconds, ArchiveDosTime,
                         ::testing::Values(DosCase{0, 1, QTime(10, 20, 2)}, DosCase{1, 1, QTime(10, 20, 2)},
                                           DosCase{30, 16, QTime(10, 20, 32)},
                                           DosCase{58, 30, QTime(10, 21, 0)}, DosCase{59, 30, QTime(10, 21, 0)}));

TEST(ArchiveFormat, DatesOutsideTheDosRangeAreClampedNotWrapped) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/old.txt", "x", localDate(1970, 6, 1, 12, 0, 0)));
    archive->addEntry(makeEntry(u"/new.txt", "y", localDate(2200, 6, 1, 12, 0, 0)));
    auto loaded = Archive::loadFromBinary(archive->saveToBinary());
    EXPECT_EQ(loaded->findEntry(vp(u"/old.txt"))->lastModified()->toLocalTime().date(), QDate(1980, 1, 1));
    EXPECT_EQ(loaded->findEntry(vp(u"/new.txt"))->lastModified()->toLocalTime().date().year(), 2108 - 1);
}

TEST(ArchiveFormat, EntryWithoutDateIsWrittenWithTheCurrentTime) {
    auto archive = Archive::create(string_t());
    archive->addEntry(Entry::create(vp(u"/n.txt"), bytesOf("x")));
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const date_t back = Archive::loadFromBinary(archive->saveToBinary())->findEntry(vp(u"/n.txt"))->lastModified();
    ASSERT_TRUE(back.valid());
    EXPECT_GE(back.toTimeT(), before - 2);
    EXPECT_LE(back.toTimeT(), QDateTime::currentSecsSinceEpoch() + 2);
}

// --- password ---

binary_t decipherWith(const QByteArray& data, const string_t& key) {
    binary_t out;
    EXPECT_EQ(crypto::Cipher::decryptData(binary_t(data), out, key, crypto::CryptType::Blowfish,
                                          crypto::CryptPaddingType::DataHeader, crypto::CryptMode::ECB),
              crypto::DecryptStatus::Success);
    return out;
}

TEST(ArchivePassword, BlockSitsBetweenDirectoryAndEndRecordAndEveryEntryIsEnciphered) {
    const string_t password(u"secret");
    const QByteArray bytes = *save(password, {{u"/a.txt", "abc"}, {u"/b.txt", QByteArray(5000, 'z')}});
    const int end = endRecordAt(bytes);
    const int cd = static_cast<int>(le32(bytes, end + 16));
    const int cdSize = static_cast<int>(le32(bytes, end + 12));
    const int block = cd + cdSize;

    EXPECT_EQ(le32(bytes, block), 0x74934573u);
    EXPECT_EQ(le32(bytes, block + 4), 0xFFFFFFFFu);
    const int textLength = static_cast<int>(le32(bytes, block + 8));
    EXPECT_EQ(block + 12 + textLength, end);
    EXPECT_EQ(bytes.at(end - 1), '\0');
    const QByteArray base64 = bytes.mid(block + 12, textLength - 1);
    EXPECT_EQ(decipherWith(QByteArray::fromBase64(base64), string_t(Archive::kDefaultPasswordBlockKey)).str(),
              password);

    // Each entry: flag bit 0, stored data deciphers under the password to the raw deflate.
    int at = cd;
    for (const QByteArray& body : {QByteArray("abc"), QByteArray(5000, 'z')}) {
        EXPECT_EQ(le16(bytes, at + 8), 1);
        const int n = le16(bytes, at + 28);
        const int local = static_cast<int>(le32(bytes, at + 42));
        const int stored = static_cast<int>(le32(bytes, at + 20));
        EXPECT_EQ(le16(bytes, local + 6), 1);
        EXPECT_EQ(stored % 8, 0);
        EXPECT_EQ(le32(bytes, at + 24), static_cast<std::uint32_t>(body.size()));
        const binary_t deflated = decipherWith(bytes.mid(local + 30 + n, stored), password);
        EXPECT_EQ(qUncompress(QByteArray(4, 0) + *deflated).size(), 0) << "raw deflate has no zlib header";
        at += 46 + n;
    }

    auto loaded = Archive::loadFromBinary(binary_t(bytes));
    EXPECT_TRUE(loaded->hasPassword());
    EXPECT_EQ(*loaded->findEntry(vp(u"/b.txt"))->body(), QByteArray(5000, 'z'));
}

TEST(ArchivePassword, RoundTripsUpToTheLongestPasswordAndRefusesLonger) {
    const struct {
        QString password;
        bool saves;
    } cases[] = {
        {QString("p"), true},
        {QString::fromUtf8("パスワード"), true},
        {QString(740, 'k'), true},
        {QString(738, 'k') + QChar(0xE9), true}, // 740 UTF-8 bytes
        {QString(741, 'k'), false},
        {QString(739, 'k') + QChar(0xE9), false}, // 741 UTF-8 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.size());
        auto archive = Archive::create(string_t(c.password));
        archive->addEntry(makeEntry(u"/a.txt", "abc"));
        LogRecorder log;
        const binary_t bytes = archive->saveToBinary();
        if (!c.saves) {
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(log.texts(), QStringList{"Archive : save failed"});
            continue;
        }
        ASSERT_FALSE(bytes.empty());
        auto loaded = Archive::loadFromBinary(bytes);
        EXPECT_TRUE(loaded->hasPassword());
        ASSERT_TRUE(loaded->findEntry(vp(u"/a.txt")));
        EXPECT_EQ(*loaded->findEntry(vp(u"/a.txt"))->body(), "abc");
        // Re-saving keeps the password it found.
        auto again = Archive::loadFromBinary(loaded->saveToBinary());
        EXPECT_TRUE(again->hasPassword());
        EXPECT_EQ(*again->findEntry(vp(u"/a.txt"))->body(), "abc");
        EXPECT_TRUE(log.entries().empty());
    }
}

TEST(ArchivePassword, BlockKeyIsASettingWithTheDocumentedDefault) {
    EXPECT_EQ(Archive::passwordBlockKey(), string_t(u"wqpemz48tvn"));
    Archive::setPasswordBlockKey(string_t(u"otherkey123"));
    const binary_t bytes = save(string_t(u"pw"), {{u"/a.txt", "abc"}});
    EXPECT_TRUE(Archive::loadFromBinary(bytes)->hasPassword());
    Archive::setPasswordBlockKey(string_t(Archive::kDefaultPasswordBlockKey));

    // Under another key the block does not decode: no password, so no enciphered entry reads.
    LogRecorder log;
    auto loaded = Archive::loadFromBinary(bytes);
    EXPECT_FALSE(loaded->hasPassword());
    EXPECT_TRUE(loaded->getEntryList().empty());
    EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
}

TEST(ArchivePassword, CuttingTheBlockOutLeavesNoPasswordAndNoEntries) {
    QByteArray bytes = *save(string_t(u"pw"), {{u"/a.txt", "abc"}, {u"/b.txt", "def"}});
    const int end = endRecordAt(bytes);
    const int block = static_cast<int>(le32(bytes, end + 16) + le32(bytes, end + 12));
    bytes.remove(block, end - block);
    LogRecorder log;
    auto loaded = Archive::loadFromBinary(binary_t(bytes));
    EXPECT_FALSE(loaded->hasPassword());
    EXPECT_TRUE(loaded->getEntryList().empty());
    EXPECT_EQ(log.entries().size(), 2u);
    for (const auto& line : log.entries()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.type, LogType::Archive);
    }
}

TEST(ArchivePassword, DamagedBlockLeavesNoPasswordButKeepsReading) {
    QByteArray bytes = *save(string_t(u"pw"), {{u"/a.txt", "abc"}});
    const int end = endRecordAt(bytes);
    const int block = static_cast<int>(le32(bytes, end + 16) + le32(bytes, end + 12));
    for (auto damage : {+4, +8}) {
        SCOPED_TRACE(damage);
        QByteArray broken = bytes;
        // A flag word without sign bit, or a length that does not reach the end record.
        broken[block + damage + (damage == 4 ? 3 : 0)] = damage == 4 ? 0x7F : broken[block + damage] + 1;
        LogRecorder log;
        auto loaded = Archive::loadFromBinary(binary_t(broken));
        EXPECT_FALSE(loaded->hasPassword());
        EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
    }
}

// --- reader rules ---

TEST(ArchiveReader, RefusalMarkerInFrontOfTheEndRecordRefusesEverything) {
    const QByteArray good = *save(string_t(), {{u"/a.txt", "abc"}, {u"/mark.txt", "x"}});
    const QByteArray marked = renamed(good, "mark", QByteArray::fromHex("73459373"));
    ASSERT_NE(marked, good);
    LogRecorder log;
    auto loaded = Archive::loadFromBinary(binary_t(marked));
    EXPECT_TRUE(loaded->getEntryList().empty());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(Archive::loadFromBinary(binary_t(good))->getEntryList().size(), 2u);
}

TEST(ArchiveReader, StoredNamesAreNormalisedToVirtualPaths) {
    const struct {
        QByteArray placeholder, stored;
        const char16_t* path;
    } cases[] = {
        {"a_b.txt", "a\\b.txt", u"/a/b.txt"},
        {"xxxxxb.txt", "x/../b.txt", u"/b.txt"},
        {"xxxxxxb.txt", "../../b.txt", u"/b.txt"},
        {"x/./y.txt", "x/./y.txt", u"/x/y.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        const string_t path(QString("/") + QString::fromLatin1(c.placeholder));
        const QByteArray bytes = renamed(*save(string_t(), {{path, "body"}}), c.placeholder, c.stored);
        auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->entryName().toString(), string_t(c.path));
        EXPECT_EQ(*entries[0]->body(), "body");
    }
}

TEST(ArchiveReader, NamesDifferingOnlyInCaseGiveOneEntryTheLaterRecords) {
    const QByteArray bytes = renamed(*save(string_t(), {{u"/a.txt", "first"}, {u"/b.txt", "second"}}), "b.txt", "A.TXT");
    auto entries = Archive::loadFromBinary(binary_t(bytes))->getEntryList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(*entries[0]->body(), "second");
    EXPECT_EQ(entries[0]->entryName().toString(), string_t(u"/A.TXT"));
}

TEST(ArchiveReader, StoredEntriesWithVersionTenOrTwentyAreRead) {
    // A stored entry as other tools write it: method 0, version needed 10 (or 20), body as is.
    QByteArray bytes = *save(string_t(), {{u"/s.txt", "abc"}});
    const int cd = centralDirAt(bytes);
    QByteArray rebuilt = bytes.left(30 + 5) + "abc" + bytes.mid(cd);
    const int newCd = 30 + 5 + 3;
    put16(rebuilt, newCd + 6, 10);
    put16(rebuilt, newCd + 10, 0);
    put32(rebuilt, newCd + 20, 3);
    put32(rebuilt, endRecordAt(rebuilt) + 16, newCd);
    for (const std::uint16_t version : {10, 20}) {
        put16(rebuilt, newCd + 6, version);
        auto loaded = Archive::loadFromBinary(binary_t(rebuilt));
        ASSERT_TRUE(loaded->findEntry(vp(u"/s.txt"))) << version;
        EXPECT_EQ(*loaded->findEntry(vp(u"/s.txt"))->body(), "abc");
    }

    // Stored with a version beyond what the archiver reads, or deflated with version 10, is not
    // accepted.
    for (auto [method, version] : {std::pair<int, int>{0, 45}, {0, 9}, {8, 10}}) {
        QByteArray other = method == 0 ? rebuilt : bytes;
        const int at = centralDirAt(other);
        put16(other, at + 6, static_cast<std::uint16_t>(version));
        LogRecorder log;
        EXPECT_TRUE(Archive::loadFromBinary(binary_t(other))->getEntryList().empty());
        EXPECT_EQ(log.texts(), QStringList{"Archive : load 's.txt' failed"});
    }
}

TEST(ArchiveReader, WrongCrcOrLengthFailsOnlyThatEntry) {
    const QByteArray bytes = *save(string_t(), {{u"/a.txt", "abc"}, {u"/b.txt", "def"}});
    const int cd = centralDirAt(bytes);
    for (int field : {16, 24}) {
        SCOPED_TRACE(field);
        QByteArray broken = bytes;
        put32(broken, cd + field, le32(broken, cd + field) + 1);
        LogRecorder log;
        auto entries = Archive::loadFromBinary(binary_t(broken))->getEntryList();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->entryName().toString(), string_t(u"/b.txt"));
        EXPECT_EQ(log.texts(), QStringList{"Archive : load 'a.txt' failed"});
    }
}

} // namespace
