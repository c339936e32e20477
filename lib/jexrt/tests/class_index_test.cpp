// A class library's index: written from the opened library, read back for the same build
// only; the build identity is the one binutils reads, and stripping (as the installer
// strips) keeps it; anything else is refused with its reason. The files a library links are
// read from the same file as binutils reads them; the index names them with the identities
// of the files mapped when it was written, and the loader binds a library's symbols at their
// first calls only where all of that still holds.

#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <iterator>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

const string_t kLibrary(u"jexrt_test_class_library");

QString libraryFile(const char16_t* name) {
    return plugin::Loader::libraryPath(string_t(name)).q_str();
}

// What readelf prints as the file's needed entries, in order.
std::vector<QString> readelfNeeded(const QString& path) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), path});
    EXPECT_TRUE(readelf.waitForFinished(30000));
    std::vector<QString> names;
    static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    for (auto it = needed.globalMatch(QString::fromLatin1(readelf.readAll())); it.hasNext();)
        names.push_back(it.next().captured(1));
    return names;
}

// A file that starts as an ELF file and is none.
QString notAnElfFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("text.so"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x7f" "ELF but not really");
    return path;
}

// What readelf prints as the file's build identity.
QByteArray readelfBuildId(const QString& path) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-n"), path});
    EXPECT_TRUE(readelf.waitForFinished(30000));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]+)")).match(QString::fromLatin1(readelf.readAll()));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

TEST(ClassIndex, ItsBuildIdentityIsBinutilsAndStrippingKeepsIt) {
    const QString library = libraryFile(u"jexrt_test_class_library");
    const QByteArray id = plugin::ClassIndex::buildId(library);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(id, readelfBuildId(library));
    EXPECT_NE(plugin::ClassIndex::buildId(libraryFile(u"jexrt_no_entry_point")), id);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stripped = dir.filePath(QStringLiteral("libstripped.so"));
    ASSERT_TRUE(QFile::copy(library, stripped));
    EXPECT_EQ(QProcess::execute(QStringLiteral("strip"), {stripped}), 0);
    EXPECT_NE(QFile(stripped).size(), QFile(library).size());
    EXPECT_EQ(plugin::ClassIndex::buildId(stripped), id);
    // Not an ELF file, or none at all.
    const QString text = notAnElfFile(dir);
    EXPECT_TRUE(plugin::ClassIndex::buildId(text).isEmpty());
    EXPECT_TRUE(plugin::ClassIndex::buildId(dir.filePath(QStringLiteral("none.so"))).isEmpty());
}

TEST(ClassIndex, ALibrarysLinkedFilesAreTheNeededEntriesBinutilsReads) {
    const QString library = libraryFile(u"jexrt_test_class_library");
    const std::vector<QString> linked = plugin::Loader::linkedFiles(library);
    EXPECT_EQ(linked, readelfNeeded(library));
    EXPECT_NE(std::find(linked.begin(), linked.end(), QStringLiteral("libjexrt.so")), linked.end());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = notAnElfFile(dir);
    EXPECT_TRUE(plugin::Loader::linkedFiles(text).empty());
    EXPECT_TRUE(plugin::Loader::linkedFiles(dir.filePath(QStringLiteral("none.so"))).empty());
}

TEST(ClassIndex, HoldsTheUnnamedRecordsClassesAndReadsBackForItsBuildOnly) {
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(kLibrary, nullptr);
    ASSERT_TRUE(loader);
    const QString library = libraryFile(u"jexrt_test_class_library");
    const QByteArray id = plugin::ClassIndex::buildId(library);
    const QByteArray text = plugin::ClassIndex::write(*loader, library);
    QString reason;
    const std::optional<plugin::ClassIndex> index = plugin::ClassIndex::parse(text, id, &reason);
    ASSERT_TRUE(index) << reason.toStdString();
    const plugin::SpecList specs = loader->getSpecs(symbol_t());
    ASSERT_EQ(index->entries().size(), specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(index->entries()[i].name, specs[i].first->name());
        EXPECT_EQ(index->entries()[i].super, specs[i].first->super());
        EXPECT_EQ(index->entries()[i].mode, specs[i].second);
    }
    // The unnamed record brings extras, which every actor needs from its start.
    EXPECT_EQ(index->extrasNeed(), plugin::ExtrasNeed::EveryActor);
    EXPECT_EQ(loader->extrasNeed(symbol_t(string_t(u"NoSuchRecord"))), plugin::ExtrasNeed::None);
    EXPECT_TRUE(plugin::ClassIndex::indexPath(library).endsWith(QStringLiteral("/libjexrt_test_class_library.classes")));

    struct Case {
        const char* what;
        QByteArray text;
        QByteArray id;
        const char* reason;
    };
    const QByteArray head = "norvane class index 1\nbuild " + id + "\nextras none\n";
    const Case refused[] = {
        {"another build", text, "00" + id, "written for another build of the library"},
        {"a library without identity", text, QByteArray(), "written for another build of the library"},
        {"another format", "norvane class index 2\nbuild " + id + "\n", id, "not a class index"},
        {"cut short", text.left(text.size() - 1), id, "not a class index"},
        {"empty", QByteArray(), id, "not a class index"},
        {"no extras line", "norvane class index 1\nbuild " + id + "\nconsole\tA::B\t\n", id, "line 3 is malformed"},
        {"an unknown need", "norvane class index 1\nbuild " + id + "\nextras some\n", id, "line 3 is malformed"},
        {"a field missing", head + "console\tA::B\n", id, "line 4 is malformed"},
        {"an unknown mode", head + "console\tA::B\t\ndialog\tA::C\t\n", id, "line 5 is malformed"},
        {"no name", head + "window\t\tA::B\n", id, "line 4 is malformed"},
        {"a field too many", head + "console\tA::B\tA::C\tA::D\n", id, "line 4 is malformed"},
        {"no field at all", head + "console\tA::B\t\n\n", id, "line 5 is malformed"},
        {"a link without identity", head + "links libjexrt.so=\nconsole\tA::B\t\n", id, "line 4 is malformed"},
        {"a link without name", head + "links =00ff\n", id, "line 4 is malformed"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(plugin::ClassIndex::parse(c.text, c.id, &why));
        EXPECT_EQ(why, QString::fromLatin1(c.reason));
    }
    QString why;
    const std::optional<plugin::ClassIndex> empty = plugin::ClassIndex::parse(head, id, &why);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries().empty());
    EXPECT_EQ(empty->extrasNeed(), plugin::ExtrasNeed::None);
    // Classes that share a base, and one without.
    const std::optional<plugin::ClassIndex> shared = plugin::ClassIndex::parse(
        head + "console\tA::Base\t\nwindow\tA::One\tA::Base\nconsole\tB::Two\tA::Base\nconsole\tB::Three\tB::Two\n", id,
        &why);
    ASSERT_TRUE(shared) << why.toStdString();
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"A::Base", nullptr}, {u"A::One", u"A::Base"}, {u"B::Two", u"A::Base"}, {u"B::Three", u"B::Two"}};
    ASSERT_EQ(shared->entries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const plugin::ClassIndex::Entry& entry = shared->entries()[i];
        EXPECT_EQ(entry.name, qname_t::fromString(string_t(expected[i].first)));
        EXPECT_EQ(entry.super, expected[i].second ? qname_t::fromString(string_t(expected[i].second)) : qname_t());
        EXPECT_EQ(entry.mode, i == 1 ? ContextMode::Window : ContextMode::Console);
    }
    const std::optional<plugin::ClassIndex> compat =
        plugin::ClassIndex::parse("norvane class index 1\nbuild " + id + "\nextras compat\n", id, &why);
    ASSERT_TRUE(compat);
    EXPECT_EQ(compat->extrasNeed(), plugin::ExtrasNeed::CompatActors);
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

TEST(ClassIndex, NamesEachLinkedFileWithTheIdentityOfTheFileMappedUnderItsName) {
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(kLibrary, nullptr);
    ASSERT_TRUE(loader);
    const QString library = libraryFile(u"jexrt_test_class_library");
    QString reason;
    const std::optional<plugin::ClassIndex> index =
        plugin::ClassIndex::parse(plugin::ClassIndex::write(*loader, library), plugin::ClassIndex::buildId(library), &reason);
    ASSERT_TRUE(index) << reason.toStdString();
    const std::vector<QString> needed = readelfNeeded(library);
    ASSERT_EQ(index->links().size(), needed.size());
    for (std::size_t i = 0; i < needed.size(); ++i) {
        SCOPED_TRACE(needed[i].toStdString());
        EXPECT_EQ(index->links()[i].name, needed[i]);
        EXPECT_FALSE(index->links()[i].buildId.isEmpty());
        // The runtime is mapped from the program's folder.
        if (needed[i] == QStringLiteral("libjexrt.so")) {
            EXPECT_EQ(index->links()[i].buildId, plugin::ClassIndex::buildId(libraryFile(u"jexrt")));
        }
    }
    EXPECT_EQ(index->links(), plugin::ClassIndex::mappedLinks(library));
}

// The test library copied into a folder of its own, with an index beside it.
TEST(ClassIndex, SymbolsAreBoundAtFirstCallsOnlyWhereTheIndexWasWrittenForTheFilesMappedNow) {
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(kLibrary, nullptr);
    ASSERT_TRUE(loader);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString library = dir.filePath(QStringLiteral("libcopy.so"));
    ASSERT_TRUE(QFile::copy(libraryFile(u"jexrt_test_class_library"), library));
    const QByteArray written = plugin::ClassIndex::write(*loader, library);
    const QByteArray id = plugin::ClassIndex::buildId(library);
    const plugin::ClassIndex::Link first = plugin::ClassIndex::mappedLinks(library).at(0);
    const QByteArray firstLink = QFile::encodeName(first.name) + '=' + first.buildId;
    ASSERT_TRUE(written.contains("\nlinks " + firstLink));

    struct Case {
        const char* what;
        std::optional<QByteArray> index; // none: no index beside the library
        bool lazily;
    };
    QByteArray withoutLinks = written;
    withoutLinks.remove(withoutLinks.indexOf("links "), withoutLinks.indexOf('\n', withoutLinks.indexOf("links ")) -
                                                              withoutLinks.indexOf("links ") + 1);
    QByteArray otherIdentity = written;
    otherIdentity.replace("links " + firstLink, "links " + QFile::encodeName(first.name) + "=00" + first.buildId);
    QByteArray extraLink = written;
    extraLink.replace("links " + firstLink, "links " + firstLink + " libnot-linked.so=00ff");
    QByteArray otherBuild = written;
    otherBuild.replace("build " + id, "build 00" + id);
    const Case cases[] = {
        {"the written index", written, true},
        {"no index", std::nullopt, false},
        {"an index without links", withoutLinks, false},
        {"another identity of a linked file", otherIdentity, false},
        {"a file the library does not link", extraLink, false},
        {"an index of another build", otherBuild, false},
    };
    const QString indexFile = plugin::ClassIndex::indexPath(library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(indexFile);
        if (c.index)
            writeFile(indexFile, *c.index);
        EXPECT_EQ(plugin::ClassIndex::bindsAsWritten(library), c.lazily);
    }
}

// A library that does not fit fails its load, with the loader's reason, whatever index is beside it.
TEST(ClassIndex, ALibraryCallingAFunctionNoLibraryDefinesFailsItsLoad) {
    string_t error;
    EXPECT_FALSE(plugin::Loader::load(string_t(u"jexrt_unresolved_symbol"), &error));
    EXPECT_NE(error.q_str().indexOf(QStringLiteral("jexTestFunctionNoLibraryDefines")), -1) << error.q_str().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString library = dir.filePath(QStringLiteral("libunresolved.so"));
    ASSERT_TRUE(QFile::copy(libraryFile(u"jexrt_unresolved_symbol"), library));
    // An index of its build whose links name another identity of one linked file.
    const std::vector<plugin::ClassIndex::Link> links = plugin::ClassIndex::mappedLinks(library);
    ASSERT_FALSE(links.empty());
    QByteArray text = "norvane class index 1\nbuild " + plugin::ClassIndex::buildId(library) + "\nextras none\nlinks";
    for (std::size_t i = 0; i < links.size(); ++i)
        text += ' ' + QFile::encodeName(links[i].name) + '=' + (i == 0 ? "00" : "") + links[i].buildId;
    writeFile(plugin::ClassIndex::indexPath(library), text + '\n');
    ASSERT_FALSE(plugin::ClassIndex::bindsAsWritten(library));
    QString reason;
    EXPECT_EQ(plugin::Loader::openFunction(library, "jexClassLibraryEntryPoint", &reason), nullptr);
    EXPECT_NE(reason.indexOf(QStringLiteral("jexTestFunctionNoLibraryDefines")), -1) << reason.toStdString();
}

} // namespace
} // namespace jex::test
