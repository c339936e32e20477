#include "class_support.h"
#include "dump_reader.h"
#include "support/log_capture.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/locale_manager.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <map>
#include <stdexcept>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {


// --- the writer ---

class DumpWriter : public ClassModelTest {
protected:
    Bytes write(const std::function<void(Dump&)>& body) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            Dump dump(context(), buffer);
            body(dump);
        }
        mHeader = buffer.data().left(16);
        return streamOf(buffer.data());
    }
    QByteArray mHeader;
};

TEST_F(DumpWriter, HeaderThenOneFinishedStream) {
    const Bytes stream = write([](Dump&) {});
    const QByteArray expected = QByteArray("CORB\x01\x00\x03\x21", 8) +
                                QByteArray("\x00\x02\x04\x01", 4) /* 0x01040200 */ +
                                QByteArray("\x01\x00\x00\x00", 4);
    EXPECT_EQ(mHeader.toHex(), expected.toHex());
    EXPECT_TRUE(stream.empty());
}

TEST_F(DumpWriter, FieldsAreFramedAndEscaped) {
    const Bytes cc4(4, 0xCC), cc8(8, 0xCC), aa4(4, 0xAA);
    const Bytes stream = write([&](Dump& dump) {
        DumpSection section(dump, 0, 0x01);
        section.writeTaggedString(2, string_t(u"ABC"));
        section.writeTaggedBinary(3, cc4.data(), 4);
        section.writeTaggedBinary(4, cc8.data(), 8);
        section.writeTaggedBinary(5, aa4.data(), 4);
        section.writeTaggedInt(6, -1);
        section.writeTaggedInt64(7, 0x0102030405060708);
        section.writeTaggedByte(8, 0x7F);
    });
    const Bytes expected{
        0xCC, 0xCC, 0xCC, 0xCC, 1, 0, 0, 0, 0x01,                               // begin, id 1, kind
        2, 0, 3, 0, 0, 0, 0x41, 0x42, 0x43,                                     // "ABC"
        3, 0, 4, 0, 0, 0, 0xCC, 0xCC, 0xCC, 0x33, 0xCC, 0x33,                   // CC x4
        4, 0, 8, 0, 0, 0, 0xCC, 0xCC, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0xCC, 0xCC, 0x33, 0xCC, 0x33,
        5, 0, 4, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0x55, 0xAA, 0x55,                   // AA x4
        6, 4, 0xFF, 0xFF, 0xFF, 0xFF,
        7, 8, 8, 7, 6, 5, 4, 3, 2, 1,
        8, 1, 0x7F,
        0, 0xAA, 0xAA, 0xAA, 0xAA};                                             // terminator, end
    EXPECT_EQ(stream, expected);
}

TEST_F(DumpWriter, SectionIdsCountUpAndClosedSectionsIgnoreWrites) {
    const Bytes stream = write([](Dump& dump) {
        GeneralDumpSection first(dump);
        first.close();
        first.writeTaggedInt(1, 5);
        EnvironmentDumpSection second(dump);
    });
    ChunkReader reader(stream);
    const auto chunks = reader.chunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].id, 1);
    EXPECT_TRUE(chunks[0].fields.empty());
    EXPECT_EQ(chunks[1].id, 2);
    EXPECT_EQ(chunks[1].kind, 0x02);
    EXPECT_TRUE(reader.rest().empty());
}

TEST_F(DumpWriter, ClassNumbersInOrderOfIssue) {
    write([](Dump& dump) {
        EXPECT_EQ(dump.classNumber(qn(u"A::X")), 0);
        EXPECT_EQ(dump.issueClassNumber(qn(u"A::X")), 1);
        EXPECT_EQ(dump.issueClassNumber(qn(u"A::Y")), 2);
        EXPECT_EQ(dump.issueClassNumber(qn(u"A::X")), 1);
        EXPECT_EQ(dump.classNumber(qn(u"A::Y")), 2);
    });
}

// --- the driver ---

class CoreDump : public ClassModelTest {
protected:
    QString dumpPath() const { return mDir.filePath(AppInfo::appName().shortId.q_str() + QStringLiteral(".core")); }
    string_t dir() const { return string_t(mDir.path()); }
    std::vector<Chunk> readChunks(Bytes* rest = nullptr) {
        QFile file(dumpPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("CORB"));
        const Bytes stream = streamOf(bytes);
        ChunkReader reader(stream);
        auto chunks = reader.chunks();
        if (rest)
            *rest = reader.rest();
        return chunks;
    }
    QTemporaryDir mDir;
};

TEST_F(CoreDump, WithoutExceptionWritesAllBuildableSections) {
    define(SpecDraft(u"Test::Base"));
    define(SpecDraft(u"Test::Derived").base(u"Test::Base"));
    LogRecorder log;
    context().coreDump(nullptr, dir());
    EXPECT_TRUE(context().isCoreDumping());

    Bytes rest;
    const auto chunks = readChunks(&rest);
    EXPECT_TRUE(rest.empty());
    ASSERT_GE(chunks.size(), 4u);
    const Chunk& general = chunks[0];
    EXPECT_EQ(general.kind, 0x01);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4}), general.tagOrder);
    EXPECT_EQ(general.field(1).size, 8);
    EXPECT_EQ(general.field(2).text(), dumpPath());
    EXPECT_EQ(general.field(3).text(), QString());
    EXPECT_EQ(general.field(4).text(), QCoreApplication::arguments().join(QLatin1Char(' ')));

    const Chunk& env = chunks[1];
    EXPECT_EQ(env.kind, 0x02);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 13, 8, 14, 7, 33, 6, 11}), env.tagOrder);
    EXPECT_EQ(env.field(8).text(), AppInfo::appName().longName.q_str());
    EXPECT_EQ(env.field(14).text(), AppInfo::appVersion().q_str());
    EXPECT_EQ(env.field(11).text(), QString::number(AppInfo::privateBuild()));
    EXPECT_EQ(env.field(6).text(), context().localeManager().locale().name());
    EXPECT_FALSE(env.field(6).text().isEmpty());

    // One class section per registered class; a base's number names the base.
    std::map<QString, std::pair<std::int32_t, std::int32_t>> classes;
    for (const Chunk& c : chunks) {
        if (c.kind != 0x23)
            continue;
        auto number = [&](std::uint8_t tag) {
            const Bytes& v = c.field(tag).value;
            return std::int32_t(v[0] | v[1] << 8 | v[2] << 16 | std::uint32_t(v[3]) << 24);
        };
        classes[c.field(2).text()] = {number(1), number(3)};
    }
    ASSERT_EQ(classes.count(QStringLiteral("Test::Derived")), 1u);
    EXPECT_EQ(classes[QStringLiteral("Test::Base")].second, -1);
    EXPECT_EQ(classes[QStringLiteral("Test::Derived")].second, classes[QStringLiteral("Test::Base")].first);

    EXPECT_TRUE(log.has(LogLevel::Info, QStringLiteral("Dump : coreDump start @") + dumpPath()) ||
                log.mentions(QStringLiteral("Dump : coreDump start @") + dumpPath()));
    EXPECT_FALSE(log.mentions(QStringLiteral("Dump : exception => ")));
    EXPECT_TRUE(log.mentions(QStringLiteral("Dump : processing - Class Section")));
    EXPECT_TRUE(log.mentions(QStringLiteral("Dump : processing - Object Section")));
    const auto done = log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Dump : succeeded. @"));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done.front().endsWith(QStringLiteral("[msec]")));
}

TEST_F(CoreDump, ExceptionMessageAndLine) {
    const jex_exception error(namespace_t::fromString(string_t(u"SYS")), 7, 1, string_t(u"broken pipe"),
                              string_t(u"broken pipe"));
    LogRecorder log;
    context().coreDump(&error, dir());
    EXPECT_EQ(readChunks().at(0).field(3).text(), QStringLiteral("broken pipe"));
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("Dump : exception => ")).size(), 1u);
}

// A dump never takes the name of anything the folder holds (another actor's or another
// process's dump, a link, a folder): it takes the next number past the highest there, and what
// was there stays as it was.
TEST(CoreDumpNames, EachDumpKeepsAFileOfItsOwn) {
    const QString base = AppInfo::appName().shortId.q_str();
    const struct {
        std::vector<QString> there;
        QString made;
    } cases[] = {
        {{}, base + QStringLiteral(".core")},
        {{base + QStringLiteral(".core")}, base + QStringLiteral("-2.core")},
        {{base + QStringLiteral(".core"), base + QStringLiteral("-2.core")}, base + QStringLiteral("-3.core")},
        // Numbers go on past the highest, also after the first was removed.
        {{base + QStringLiteral("-4.core")}, base + QStringLiteral("-5.core")},
        {{base + QStringLiteral("-x.core"), base + QStringLiteral("-9999999999.core")}, base + QStringLiteral(".core")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& name : c.there) {
            QFile other(dir.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("another dump");
        }
        ShellActor actor;
        const ActorContextScope scope = actor.context().enter();
        actor.context().coreDump(nullptr, string_t(dir.path()));
        QFile made(dir.filePath(c.made));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        EXPECT_TRUE(made.readAll().startsWith("CORB"));
        for (const QString& name : c.there) {
            QFile other(dir.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            EXPECT_EQ(other.readAll(), QByteArray("another dump")) << name.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), int(c.there.size()) + 1);
    }
}

// Two actors that fail one after the other in one folder: the second dump goes beside the
// first, each naming its own file; a link or a folder under the first name is passed over.
TEST_F(CoreDump, ASecondActorsDumpGoesBesideTheFirst) {
    ASSERT_TRUE(QFile::link(mDir.filePath(QStringLiteral("nowhere")), dumpPath()));
    ASSERT_TRUE(QDir(mDir.path()).mkdir(AppInfo::appName().shortId.q_str() + QStringLiteral("-2.core")));
    context().coreDump(nullptr, dir());
    ShellActor other;
    {
        const ActorContextScope scope = other.context().enter();
        other.context().coreDump(nullptr, dir());
    }
    for (const char* number : {"-3", "-4"}) {
        const QString path = mDir.filePath(AppInfo::appName().shortId.q_str() + QLatin1String(number) + ".core");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const Bytes stream = streamOf(file.readAll());
        EXPECT_EQ(ChunkReader(stream).chunks().at(0).field(2).text(), path);
    }
    EXPECT_FALSE(QFileInfo::exists(mDir.filePath(QStringLiteral("nowhere"))));
}

TEST_F(CoreDump, SecondCallWritesAndLogsNothing) {
    context().coreDump(nullptr, dir());
    ASSERT_TRUE(QFile::remove(dumpPath()));
    LogRecorder log;
    context().coreDump(nullptr, dir());
    EXPECT_FALSE(QFile::exists(dumpPath()));
    EXPECT_FALSE(log.mentions(QStringLiteral("Dump : ")));
}

// A folder where no dump can be made: the warning says that none was written, where, and why,
// and the log names no dump that would be there; the context dumps no more.
struct DumpFolderFailure {
    const char* name;
    enum Kind { Missing, AFile, ReadOnly } kind;
    const char* reason;
};

void PrintTo(const DumpFolderFailure& failure, std::ostream* out) { *out << failure.name; }

class CoreDumpFailure : public CoreDump, public ::testing::WithParamInterface<DumpFolderFailure> {};

TEST_P(CoreDumpFailure, IsSaidAtWarningWithTheReason) {
    const DumpFolderFailure& c = GetParam();
    if (c.kind == DumpFolderFailure::ReadOnly && ::geteuid() == 0)
        GTEST_SKIP() << "the super-user writes into any folder";
    const QString folder = mDir.filePath(QStringLiteral("coreDump"));
    switch (c.kind) {
    case DumpFolderFailure::Missing:
        break;
    case DumpFolderFailure::AFile: {
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case DumpFolderFailure::ReadOnly:
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    }
    LogRecorder log;
    context().coreDump(nullptr, string_t(folder));
    const QString path = folder + QLatin1Char('/') + AppInfo::appName().shortId.q_str() + QStringLiteral(".core");
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime,
                       QStringLiteral("Dump : no core dump was written: \"%1\" could not be made (%2)")
                           .arg(path, QLatin1String(c.reason)))
                  .size(),
              1u)
        << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log.mentions(QStringLiteral("coreDump start")));
    EXPECT_FALSE(log.mentions(QStringLiteral("Dump : processing")));
    context().coreDump(nullptr, dir());
    EXPECT_FALSE(QFile::exists(dumpPath()));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Folders, CoreDumpFailure,
                         ::testing::Values(DumpFolderFailure{"AFolderThatIsNotThere", DumpFolderFailure::Missing,
                                                             "No such file or directory"},
                                           DumpFolderFailure{"AFileInTheFoldersPlace", DumpFolderFailure::AFile,
                                                             "Not a directory"},
                                           DumpFolderFailure{"AFolderThisUserMayNotWrite", DumpFolderFailure::ReadOnly,
                                                             "Permission denied"}),
                         [](const ::testing::TestParamInfo<DumpFolderFailure>& info) { return info.param.name; });

TEST_F(CoreDump, DisposedContextWritesGeneralAndEnvironmentOnly) {
    define(SpecDraft(u"Test::Base"));
    context().dispose();
    context().coreDump(nullptr, dir());
    const auto chunks = readChunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].field(6).text(), QString());
}

TEST_F(CoreDump, FailingObjectAbortsWithMarkerAndFinishedStream) {
    const Class& cls = define(SpecDraft(u"Test::Base"));
    auto object = this->object(cls);
    as(object).onDump = [] { throw std::runtime_error("object failed"); };
    LogRecorder log;
    context().coreDump(nullptr, dir());
    Bytes rest;
    readChunks(&rest);  // the stream still inflates to its end
    const QByteArray tail(reinterpret_cast<const char*>(rest.data()), int(rest.size()));
    EXPECT_EQ(tail, QByteArray("!!! aborted !!!"));
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("Dump : failed.")).size(), 1u);
    EXPECT_FALSE(log.mentions(QStringLiteral("Dump : succeeded.")));
    EXPECT_FALSE(context().isStackDigestMode());
}

// --- secrets of the command line ---

TEST(CoreDumpSecrets, CommandLineSecretsAreMasked) {
    struct Case {
        std::vector<const char16_t*> in;
        std::vector<const char16_t*> out;
    };
    const std::vector<Case> cases{
        {{u"norvane", u"--password", u"hunter2", u"start.jex"}, {u"norvane", u"--password", u"********", u"start.jex"}},
        {{u"norvane", u"--archivePassword=s3cret"}, {u"norvane", u"--archivePassword=********"}},
        {{u"vesk", u"-key", u"0123abcd", u"-o", u"x"}, {u"vesk", u"-key", u"********", u"-o", u"x"}},
        {{u"vesk", u"-k", u"0123abcd", u"dir"}, {u"vesk", u"-k", u"********", u"dir"}},
        {{u"norvane", u"--proxy", u"alice:pw@proxy.example:8080"}, {u"norvane", u"--proxy", u"********@proxy.example:8080"}},
        {{u"norvane", u"--proxy=http://alice:pw@proxy.example:8080"},
         {u"norvane", u"--proxy=http://********@proxy.example:8080"}},
        {{u"norvane", u"https://bob:pw@host.example/start.jex"}, {u"norvane", u"https://********@host.example/start.jex"}},
        {{u"norvane", u"--token"}, {u"norvane", u"--token"}},
        {{u"norvane", u"--debug", u"18888", u"/tmp/start.jex", u"--logLevel=3"},
         {u"norvane", u"--debug", u"18888", u"/tmp/start.jex", u"--logLevel=3"}},
    };
    for (const Case& c : cases) {
        std::vector<string_t> in(c.in.begin(), c.in.end());
        std::vector<string_t> expected(c.out.begin(), c.out.end());
        EXPECT_EQ(ActorContext::maskCommandLineSecrets(in), expected) << str(in.back());
    }
}

} // namespace
