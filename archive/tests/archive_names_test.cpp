// Entry names are stored so that they read back: in the locale's own encoding, flagged as
// UTF-8 (bit 11) where that encoding is UTF-8, and a name the encoding cannot hold fails the
// write with a line that names it instead of being stored as another name.

#include "archive_support.h"
#include "support/log_capture.h"

#include <jex/archive/archive.h>
#include <jex/archive/entry_name.h>

#include <gtest/gtest.h>

#include <QTextCodec>

#include <cstdlib>
#include <vector>

using namespace jex;
using namespace jex::archive;
using namespace jex::archive::testing;
using jex::test::LogRecorder;

namespace {

// Archives made on Windows name their entries in the ANSI code page: here the Japanese one.
const bool kJapaneseCodePage = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

// The locale's encoding for the scope of a test; Qt's own choice again afterwards.
class LocaleEncoding {
public:
    explicit LocaleEncoding(const char* name) { QTextCodec::setCodecForLocale(QTextCodec::codecForName(name)); }
    ~LocaleEncoding() { QTextCodec::setCodecForLocale(nullptr); }
};

// Every directory record of an archive: its flags and its name bytes.
struct Record {
    std::uint16_t flags;
    QByteArray name;
};

std::vector<Record> recordsOf(const QByteArray& bytes) {
    std::vector<Record> records;
    const int end = endRecordAt(bytes);
    int at = centralDirAt(bytes);
    for (int i = 0; i < le16(bytes, end + 10); ++i) {
        const int nameLength = le16(bytes, at + 28);
        records.push_back({le16(bytes, at + 8), bytes.mid(at + 46, nameLength)});
        // The local header carries the same flags.
        EXPECT_EQ(le16(bytes, int(le32(bytes, at + 42)) + 6), records.back().flags);
        at += 46 + nameLength + le16(bytes, at + 30) + le16(bytes, at + 32);
    }
    return records;
}

// The body of an entry; "<none>" when there is no such entry.
QByteArray bodyOf(const Archive& archive, const char16_t* path) {
    const auto entry = archive.findEntry(vp(path));
    return entry ? *entry->body() : QByteArray("<none>");
}

std::vector<QString> pathsOf(const Archive& archive) {
    std::vector<QString> paths;
    for (const auto& entry : archive.getEntryList())
        paths.push_back(entry->entryName().toString().q_str());
    return paths;
}

// The names of the issue: two of them were one name, "??.txt", in the C locales.
TEST(ArchiveNames, NamesOutsideAsciiAreStoredInUtf8WithItsFlagAndReadBack) {
    LocaleEncoding utf8("UTF-8");
    const binary_t bytes = save(string_t(), {{string_t(u"/\u65e5\u672c.txt"), "one"},
                                             {string_t(u"/\u4e2d\u56fd.txt"), "two"},
                                             {string_t(u"/sub/\u00fc \U0001F600.jex"), "three"},
                                             {string_t(u"/plain.txt"), "four"}});
    ASSERT_FALSE(bytes.empty());
    const std::vector<Record> records = recordsOf(*bytes);
    ASSERT_EQ(records.size(), 4u);
    const std::pair<const char*, std::uint16_t> expected[] = {
        {"plain.txt", 0},
        {"sub/\xC3\xBC \xF0\x9F\x98\x80.jex", 0x0800},
        {"\xE4\xB8\xAD\xE5\x9B\xBD.txt", 0x0800},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", 0x0800},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, QByteArray(expected[i].first)) << i;
        EXPECT_EQ(records[i].flags, expected[i].second) << i;
    }
    const auto archive = Archive::loadFromBinary(bytes);
    EXPECT_EQ(pathsOf(*archive), (std::vector<QString>{QStringLiteral("/plain.txt"), QString::fromUtf16(u"/sub/\u00fc \U0001F600.jex"),
                                                       QString::fromUtf16(u"/\u4e2d\u56fd.txt"), QString::fromUtf16(u"/\u65e5\u672c.txt")}));
    EXPECT_EQ(bodyOf(*archive, u"/\u65e5\u672c.txt"), QByteArray("one"));
    EXPECT_EQ(bodyOf(*archive, u"/\u4e2d\u56fd.txt"), QByteArray("two"));
}

// Where the locale's encoding is not UTF-8, a name it holds is stored in it without the flag;
// one it cannot hold is no "?" but a failed write whose line names it. So is a name that no
// encoding stores whole.
TEST(ArchiveNames, ANameTheEncodingCannotHoldFailsTheWriteAndIsNamed) {
    {
        LocaleEncoding latin1("ISO-8859-1");
        const binary_t bytes = save(string_t(), {{string_t(u"/caf\u00e9.txt"), "x"}});
        const std::vector<Record> records = recordsOf(*bytes);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].name, QByteArray("caf\xE9.txt"));
        EXPECT_EQ(records[0].flags, 0);
        EXPECT_EQ(pathsOf(*Archive::loadFromBinary(bytes)), std::vector<QString>{QString::fromUtf16(u"/caf\u00e9.txt")});

        LogRecorder log;
        EXPECT_TRUE(save(string_t(), {{string_t(u"/a.txt"), "a"}, {string_t(u"/\u65e5\u672c.txt"), "b"}}).empty());
        EXPECT_EQ(log.find(LogLevel::Error, LogType::Archive,
                           QString::fromUtf16(u"Archive : save failed: the name '\u65e5\u672c.txt' cannot be written in the encoding ISO-8859-1"))
                      .size(),
                  1u)
            << log.texts().join('\n').toStdString();
    }
    LocaleEncoding utf8("UTF-8");
    const QString lone = QStringLiteral("half") + QChar(0xD800) + QStringLiteral(".txt");
    StoredEntryName stored;
    EXPECT_FALSE(storeEntryName(lone, stored));
    EXPECT_FALSE(storeEntryName(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), stored));
    EXPECT_FALSE(storeEntryName(QString(0x10000, QLatin1Char('n')), stored));
    EXPECT_TRUE(storeEntryName(QString(0xFFFF, QLatin1Char('n')), stored));
    LogRecorder log;
    EXPECT_TRUE(save(string_t(), {{string_t(QLatin1Char('/') + lone), "x"}}).empty());
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Archive, QStringLiteral("Archive : save failed: the name '") + lone +
                                                              QStringLiteral("' cannot be written in the encoding UTF-8"))
                  .size(),
              1u)
        << log.texts().join('\n').toStdString();
}

// Names without the flag are read in the locale's encoding (zip on this system writes its
// UTF-8 names so); bytes that form no text there are the Windows code page's, as an archive
// made on Windows names its entries.
TEST(ArchiveNames, NamesWithoutTheFlagAreReadInTheLocalesEncodingElseInTheWindowsCodePage) {
    ASSERT_TRUE(kJapaneseCodePage);
    LocaleEncoding utf8("UTF-8");
    QByteArray bytes = *save(string_t(), {{string_t(u"/yyyyyy.txt"), "utf8"}, {string_t(u"/xxxx.txt"), "cp932"}});
    // Flags cleared, as zip writes them; one name in UTF-8, one in the Japanese Windows code page.
    int at = centralDirAt(bytes);
    for (int i = 0; i < 2; ++i) {
        put16(bytes, at + 8, 0);
        put16(bytes, int(le32(bytes, at + 42)) + 6, 0);
        at += 46 + le16(bytes, at + 28);
    }
    bytes = renamed(bytes, "yyyyyy.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt");
    bytes = renamed(bytes, "xxxx.txt", "\x92\x86\x8D\x91.txt");
    const auto archive = Archive::loadFromBinary(binary_t(bytes));
    EXPECT_EQ(archive->getEntryList().size(), 2u);
    EXPECT_EQ(bodyOf(*archive, u"/\u65e5\u672c.txt"), QByteArray("utf8"));
    EXPECT_EQ(bodyOf(*archive, u"/\u4e2d\u56fd.txt"), QByteArray("cp932"));
    EXPECT_EQ(readEntryName("\x93\xFA\x96\x7B.txt", 8, false), QString::fromUtf16(u"\u65e5\u672c.txt"));
    EXPECT_EQ(readEntryName("\xE6\x97\xA5\xE6\x9C\xAC.txt", 10, false), QString::fromUtf16(u"\u65e5\u672c.txt"));
    EXPECT_EQ(readEntryName("\xE6\x97\xA5\xE6\x9C\xAC.txt", 10, true), QString::fromUtf16(u"\u65e5\u672c.txt"));
    // A flag on bytes that are no UTF-8 is not taken at its word; a name ends at a NUL.
    EXPECT_EQ(readEntryName("\x93\xFA\x96\x7B.txt", 8, true), QString::fromUtf16(u"\u65e5\u672c.txt"));
    EXPECT_EQ(readEntryName("main.jex\0.txt", 13, false), QStringLiteral("main.jex"));
    EXPECT_EQ(readEntryName("\0x", 2, true), QString());
}

} // namespace
