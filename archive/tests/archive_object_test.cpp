// Archive and Entry as callers use them: keys, order, replacement, the project file query.

#include "archive_support.h"
#include "support/log_capture.h"

#include <jex/archive/archive.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace jex;
using namespace jex::archive;
using namespace jex::archive::testing;
using jex::test::LogRecorder;

namespace {

QStringList paths(const Archive::EntryList& entries) {
    QStringList out;
    for (const auto& entry : entries)
        out << entry->entryName().toString();
    return out;
}

TEST(ArchiveEntry, DefaultAndCreatedEntries) {
    const Entry plain;
    EXPECT_EQ(plain.entryName().count(), 0u);
    EXPECT_TRUE(plain.body().empty());
    EXPECT_FALSE(plain.lastModified().valid());

    auto entry = Entry::create(vp(u"/dir/file.txt/"), bytesOf("data"));
    EXPECT_FALSE(entry->entryName().hasLastSeparater());
    EXPECT_EQ(entry->entryName().toString(), string_t(u"/dir/file.txt"));
    EXPECT_EQ(*entry->body(), "data");
    EXPECT_FALSE(entry->lastModified().valid());
    entry->setLastModified(localDate(2022, 1, 2, 3, 4, 5));
    EXPECT_EQ(entry->lastModified(), localDate(2022, 1, 2, 3, 4, 5));
}

TEST(ArchiveObject, CreateStartsEmptyAndPasswordDecidesHasPassword) {
    EXPECT_FALSE(Archive::create(string_t())->hasPassword());
    auto archive = Archive::create(string_t(u"pw"));
    EXPECT_TRUE(archive->hasPassword());
    EXPECT_TRUE(archive->getEntryList().empty());
}

TEST(ArchiveObject, FindIgnoresLetterCaseAndNullEntriesAreIgnored) {
    auto archive = Archive::create(string_t());
    auto entry = makeEntry(u"/project.xml", "<p/>");
    archive->addEntry(entry);
    archive->addEntry(nullptr);
    EXPECT_EQ(archive->findEntry(vp(u"/PROJECT.xml")), entry);
    EXPECT_EQ(archive->findEntry(vp(u"project.xml")), entry);
    EXPECT_EQ(archive->findEntry(vp(u"/other.xml")), nullptr);
    EXPECT_EQ(archive->getEntryList().size(), 1u);
}

TEST(ArchiveObject, AddingAnEqualPathReplacesAndSavesTheNewEntrysName) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/a.txt", "old"));
    auto replacement = makeEntry(u"/A.txt", "new");
    archive->addEntry(replacement);
    ASSERT_EQ(archive->getEntryList().size(), 1u);
    EXPECT_EQ(archive->findEntry(vp(u"/a.txt")), replacement);

    const QByteArray bytes = *archive->saveToBinary();
    EXPECT_EQ(bytes.mid(30, 5), "A.txt");
    auto loaded = Archive::loadFromBinary(binary_t(bytes));
    EXPECT_EQ(*loaded->findEntry(vp(u"/a.txt"))->body(), "new");
}

TEST(ArchiveObject, RemoveTakesOutEqualPathsOnly) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/a.txt", "1"));
    archive->addEntry(makeEntry(u"/b.txt", "2"));
    archive->removeEntry(vp(u"/missing"));
    archive->removeEntry(vp(u"/B.TXT"));
    EXPECT_EQ(paths(archive->getEntryList()), QStringList{"/a.txt"});
}

TEST(ArchiveObject, EntryListIsInCaseFoldedPathOrder) {
    auto archive = Archive::create(string_t());
    for (const char16_t* p : {u"/b.txt", u"/A/c.txt", u"/a.txt", u"/a"})
        archive->addEntry(makeEntry(p, "x"));
    EXPECT_EQ(paths(archive->getEntryList()), (QStringList{"/a", "/A/c.txt", "/a.txt", "/b.txt"}));
}

TEST(ArchiveObject, OneEntryMaySitInSeveralArchives) {
    auto entry = makeEntry(u"/shared.bin", "s");
    auto first = Archive::create(string_t());
    auto second = Archive::create(string_t(u"pw"));
    first->addEntry(entry);
    second->addEntry(entry);
    EXPECT_EQ(first->findEntry(vp(u"/shared.bin")), second->findEntry(vp(u"/shared.bin")));
}

TEST(ArchiveObject, RoundTripKeepsPathsBodiesAndDates) {
    auto archive = Archive::create(string_t());
    QByteArray large;
    for (int i = 0; i < 100000; ++i)
        large += QByteArray::number(i * 7919 % 1000);
    archive->addEntry(makeEntry(u"/img/logo.png", large, localDate(2019, 12, 31, 23, 59, 40)));
    archive->addEntry(makeEntry(u"/empty.txt", QByteArray()));
    archive->addEntry(makeEntry(u"/deep/er/path/x.jex", "main() {}"));

    auto loaded = Archive::loadFromBinary(archive->saveToBinary());
    EXPECT_EQ(paths(loaded->getEntryList()), (QStringList{"/deep/er/path/x.jex", "/empty.txt", "/img/logo.png"}));
    EXPECT_EQ(*loaded->findEntry(vp(u"/img/logo.png"))->body(), large);
    EXPECT_TRUE(loaded->findEntry(vp(u"/empty.txt"))->body().empty());
    EXPECT_EQ(loaded->findEntry(vp(u"/img/logo.png"))->lastModified(), localDate(2019, 12, 31, 23, 59, 42));
}

TEST(ArchiveObject, SavingIsDeterministicWhateverTheThreadsDo) {
    // Enough bytes for the writer to compress on several threads; the layout must not change.
    auto archive = Archive::create(string_t(u"pw"));
    for (int i = 0; i < 300; ++i)
        archive->addEntry(makeEntry(string_t(QString("/f%1.txt").arg(i)), QByteArray(i * 50, char('a' + i % 26))));
    archive->addEntry(makeEntry(u"/big.bin", QByteArray(3 << 20, 'b')));
    const binary_t first = archive->saveToBinary();
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(archive->saveToBinary(), first);
    auto loaded = Archive::loadFromBinary(first);
    ASSERT_EQ(loaded->getEntryList().size(), 301u);
    EXPECT_EQ(*loaded->findEntry(vp(u"/f299.txt"))->body(), QByteArray(299 * 50, char('a' + 299 % 26)));
}

TEST(ArchiveObject, ForeignBytesGiveAnEmptyArchiveWithoutLogLines) {
    LogRecorder log;
    for (const char* text : {"", "PK", "not an archive at all, just text", "PK\x05\x06"}) {
        auto archive = Archive::loadFromBinary(bytesOf(text));
        ASSERT_NE(archive, nullptr);
        EXPECT_FALSE(archive->hasPassword());
        EXPECT_TRUE(archive->getEntryList().empty());
    }
    EXPECT_TRUE(log.entries().empty());
}

// --- project file ---

TEST(ArchiveProjectXml, ParsesTheProjectFileWhateverItsLetterCase) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/Project.XML", "<project name=\"demo\"><start>main.jex</start></project>"));
    LogRecorder log;
    const QDomDocument document = archive->queryProjectXml();
    EXPECT_EQ(document.documentElement().tagName(), "project");
    EXPECT_EQ(document.documentElement().attribute("name"), "demo");
    EXPECT_TRUE(log.entries().empty());
}

TEST(ArchiveProjectXml, MissingFileGivesAnEmptyDocumentSilently) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/sub/project.xml", "<p/>"));
    LogRecorder log;
    EXPECT_TRUE(archive->queryProjectXml().isNull());
    EXPECT_TRUE(log.entries().empty());
}

TEST(ArchiveProjectXml, MalformedFileGivesAnEmptyDocumentAndAWarning) {
    auto archive = Archive::create(string_t());
    archive->addEntry(makeEntry(u"/project.xml", "<project>\n  <open>\n</project>"));
    LogRecorder log;
    EXPECT_TRUE(archive->queryProjectXml().isNull());
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].type, LogType::Runtime);
    EXPECT_TRUE(entries[0].text.startsWith("Archive : parsing '/project.xml' failed ["));
    EXPECT_TRUE(entries[0].text.contains(QRegularExpression("\\] @3,\\d+$"))) << entries[0].text.toStdString();
}

} // namespace
