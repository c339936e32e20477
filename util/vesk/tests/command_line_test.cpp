#include "command_line.h"

#include "support/files.h"
#include "support/log_capture.h"
#include "support/qt_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace jex::vesk {
namespace {

using jex::test::LogRecorder;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

class ParseArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        qunsetenv(kPasswordVariable);
        // Relative output names land in the current folder; keep them inside the sandbox.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(temp.path()));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("project/sub")));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        qunsetenv(kPasswordVariable);
    }

    // A regular file and a folder holding a file, in the current folder.
    void writeTreeHere() {
        jex::test::writeTree(temp.path(), {{QStringLiteral("file.vesk"), QByteArray("old")},
                                           {QStringLiteral("folder/keep.txt"), QByteArray("keep")}});
    }

    ArchiverParams parse(QStringList args) {
        args.prepend(QStringLiteral("vesk"));
        return parseArguments(args);
    }

    QTemporaryDir temp;
    QString previous;
    LogRecorder log;
};

std::vector<QString> strings(const std::vector<string_t>& values) {
    return std::vector<QString>(values.begin(), values.end());
}

TEST_F(ParseArgumentsTest, DefaultsToArchiveModeWithOutputNamedAfterTarget) {
    const ArchiverParams p = parse({QStringLiteral("project")});
    EXPECT_FALSE(p.failed);
    EXPECT_EQ(p.mode, ArchiverMode::Archive);
    EXPECT_EQ(p.targetPath.q_str(), QStringLiteral("project"));
    EXPECT_EQ(p.outputPath.q_str(), QStringLiteral("project.vesk"));
    EXPECT_TRUE(p.cryptoKey.empty());
    EXPECT_TRUE(p.ignoreFileExtensions.empty());
    EXPECT_FALSE(p.isRemoveComment);
    EXPECT_FALSE(p.isVerboseMode);
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("param : targetPath = project")));
}

TEST_F(ParseArgumentsTest, CopiesEveryOption) {
    const ArchiverParams p = parse({QStringLiteral("-k"), QStringLiteral("pw"), QStringLiteral("-o"),
                                    QStringLiteral("out.vesk"), QStringLiteral("-i"), QStringLiteral("bak,tmp"),
                                    QStringLiteral("-c"), QStringLiteral("-v"), QStringLiteral("project")});
    ASSERT_FALSE(p.failed);
    EXPECT_EQ(p.cryptoKey.q_str(), QStringLiteral("pw"));
    EXPECT_EQ(p.outputPath.q_str(), QStringLiteral("out.vesk"));
    EXPECT_EQ(strings(p.ignoreFileExtensions), (std::vector<QString>{QStringLiteral("bak"), QStringLiteral("tmp")}));
    EXPECT_TRUE(p.isRemoveComment);
    EXPECT_TRUE(p.isVerboseMode);
    // The key is announced but its value never reaches the log.
    EXPECT_TRUE(log.has(LogLevel::Debug, QStringLiteral("param : cryptoKey")));
    EXPECT_FALSE(log.mentions(QStringLiteral("pw")));
    EXPECT_FALSE(log.mentions(QStringLiteral("info : outputPath")));
}

TEST_F(ParseArgumentsTest, CompactedOptionsAndAttachedValues) {
    const ArchiverParams p = parse({QStringLiteral("-cv"), QStringLiteral("-kpw"), QStringLiteral("project")});
    ASSERT_FALSE(p.failed);
    EXPECT_TRUE(p.isRemoveComment);
    EXPECT_TRUE(p.isVerboseMode);
    EXPECT_EQ(p.cryptoKey.q_str(), QStringLiteral("pw"));
}

TEST_F(ParseArgumentsTest, IgnoreListKeepsEmptyPartsAndRepeats) {
    const ArchiverParams p = parse({QStringLiteral("-i"), QStringLiteral("bak,,tmp"), QStringLiteral("-i"),
                                    QStringLiteral("BAK"), QStringLiteral("project")});
    ASSERT_FALSE(p.failed);
    EXPECT_EQ(strings(p.ignoreFileExtensions), (std::vector<QString>{QStringLiteral("bak"), QString(),
                                                                      QStringLiteral("tmp"), QStringLiteral("BAK")}));
}

TEST_F(ParseArgumentsTest, ModeSelection) {
    const struct {
        QStringList args;
        ArchiverMode mode;
    } cases[] = {
        {{QStringLiteral("project")}, ArchiverMode::Archive},
        {{QStringLiteral("-x"), QStringLiteral("a.vesk")}, ArchiverMode::Extract},
        {{QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("project")},
         ArchiverMode::Export},
        {{QStringLiteral("-e"), QStringLiteral("-x"), QStringLiteral("a.vesk")}, ArchiverMode::Extract},
        {{QStringLiteral("-xe"), QStringLiteral("a.vesk")}, ArchiverMode::Extract},
    };
    for (const auto& c : cases) {
        const ArchiverParams p = parse(c.args);
        EXPECT_FALSE(p.failed) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.mode, c.mode) << c.args.join(' ').toStdString();
    }
}

TEST_F(ParseArgumentsTest, DefaultOutputNames) {
    const struct {
        QStringList args;
        const char* output;
    } cases[] = {
        {{QStringLiteral("C:/work/project")}, "project.vesk"},
        {{QStringLiteral("project/sub")}, "sub.vesk"},
        {{QStringLiteral("project/")}, "new.vesk"},
        // An archive goes into the folder of its name without ".vesk", in any letter case.
        {{QStringLiteral("-x"), QStringLiteral("app.vesk")}, "app"},
        {{QStringLiteral("-x"), QStringLiteral("dir/app.vesk")}, "app"},
        {{QStringLiteral("-x"), QStringLiteral("dir/App.VESK")}, "App"},
        {{QStringLiteral("-x"), QStringLiteral("app.zip")}, "app.zip.vesk"},
        {{QStringLiteral("-x"), QStringLiteral(".vesk")}, ".vesk.vesk"},
    };
    for (const auto& c : cases) {
        const ArchiverParams p = parse(c.args);
        ASSERT_FALSE(p.failed) << c.output;
        EXPECT_EQ(p.outputPath.q_str(), QString::fromUtf8(c.output));
    }
}

TEST_F(ParseArgumentsTest, VerboseAnnouncesDefaultOutput) {
    parse({QStringLiteral("-v"), QStringLiteral("project")});
    EXPECT_TRUE(log.has(LogLevel::Info, QStringLiteral("info : outputPath => project.vesk")));
}

TEST_F(ParseArgumentsTest, RefusesBadTargets) {
    const QStringList cases[] = {
        {},
        {QStringLiteral("project"), QStringLiteral("other")},
        {QString()},
        {QStringLiteral("-v")},
    };
    for (const QStringList& args : cases) {
        LogRecorder local;
        const ArchiverParams p = parse(args);
        EXPECT_TRUE(p.failed) << args.join(' ').toStdString();
        EXPECT_TRUE(local.has(LogLevel::Error, QString::fromUtf8("Error : 対象ディレクトリが不正です")));
    }
}

TEST_F(ParseArgumentsTest, ParserRefusals) {
    const QStringList cases[] = {
        {QStringLiteral("-z"), QStringLiteral("project")},
        {QStringLiteral("project"), QStringLiteral("-k")},
        {QStringLiteral("project"), QStringLiteral("-o")},
        {QStringLiteral("--key"), QStringLiteral("x"), QStringLiteral("project")},
    };
    for (const QStringList& args : cases) {
        const ArchiverParams p = parse(args);
        EXPECT_TRUE(p.failed) << args.join(' ').toStdString();
        EXPECT_FALSE(p.helpShown);
    }
}

TEST_F(ParseArgumentsTest, ExportNeedsOutput) {
    const ArchiverParams p = parse({QStringLiteral("-e"), QStringLiteral("project")});
    EXPECT_TRUE(p.failed);
    EXPECT_TRUE(log.has(LogLevel::Error, QString::fromUtf8("Error : オプションe指定時はoも併せて指定して下さい")));
}

TEST_F(ParseArgumentsTest, ExportOutputMustLieOutsideTarget) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("linked")));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("project")), QStringLiteral("link")));
    const struct {
        const char* output;
        bool refused;
    } cases[] = {
        {"project", true},          {"PROJECT", true},       {"project/out", true},
        {"Project/Sub/deeper", true}, {"./project/../project/x", true}, {"link/out", true},
        {"project2", false},        {"out", false},          {"linked/project", false},
    };
    const QString refusal = QString::fromUtf8("Error : 対象フォルダまたはその階層下を出力フォルダに指定することはできません");
    for (const auto& c : cases) {
        LogRecorder local;
        const ArchiverParams p =
            parse({QStringLiteral("-e"), QStringLiteral("-o"), QString::fromUtf8(c.output), QStringLiteral("project")});
        EXPECT_EQ(p.failed, c.refused) << c.output;
        EXPECT_EQ(local.has(LogLevel::Error, refusal), c.refused) << c.output;
    }
}

TEST_F(ParseArgumentsTest, OnlyARegularFileMayStandAtTheOutput) {
    writeTreeHere();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("sub.vesk")));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("file.vesk")), QStringLiteral("link.vesk")));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("missing")), QStringLiteral("dangling.vesk")));
    const struct {
        QStringList args;
        bool refused;
    } cases[] = {
        {{QStringLiteral("-o"), QStringLiteral("file.vesk"), QStringLiteral("project")}, false},
        {{QStringLiteral("-o"), QStringLiteral("folder"), QStringLiteral("project")}, true},
        {{QStringLiteral("-o"), QStringLiteral("link.vesk"), QStringLiteral("project")}, true},
        {{QStringLiteral("-o"), QStringLiteral("dangling.vesk"), QStringLiteral("project")}, true},
        {{QStringLiteral("-o"), QStringLiteral("project"), QStringLiteral("project")}, true},
        {{QStringLiteral("-o"), QStringLiteral("."), QStringLiteral("project")}, true},
        {{QStringLiteral("-o"), temp.path(), QStringLiteral("project/sub")}, true},
        {{QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("folder"), QStringLiteral("file.vesk")}, true},
        {{QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("folder"), QStringLiteral("project")}, true},
        {{QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("file.vesk"), QStringLiteral("project")}, false},
        // The default name finds a folder of that name in the current folder.
        {{QStringLiteral("project/sub")}, true},
    };
    for (const auto& c : cases) {
        const ArchiverParams p = parse(c.args);
        EXPECT_EQ(p.failed, c.refused) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("folder/keep.txt")).exists());
}

// Extraction needs a folder that is not there yet: the message says so rather than that the
// folder cannot be deleted.
TEST_F(ParseArgumentsTest, ExtractIntoAnExistingFolderAsksForANewOne) {
    writeTreeHere();
    const ArchiverParams p = parse({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("folder"), QStringLiteral("file.vesk")});
    EXPECT_TRUE(p.failed);
    EXPECT_TRUE(log.mentions(QString::fromUtf8("Error : 展開先folderは既にあるフォルダです。展開先にはまだないフォルダを指定して下さい")))
        << log.texts().join('\n').toStdString();
    EXPECT_FALSE(log.mentions(QString::fromUtf8("削除できません")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("folder/keep.txt")).exists());
}

TEST_F(ParseArgumentsTest, ExtractOutputMustNotBeTheArchive) {
    writeTreeHere();
    const ArchiverParams p = parse({QStringLiteral("-x"), QStringLiteral("-o"), temp.filePath(QStringLiteral("file.vesk")),
                                    QStringLiteral("./file.vesk")});
    EXPECT_TRUE(p.failed);
}

TEST_F(ParseArgumentsTest, KeySources) {
    jex::test::writeTree(temp.path(), {{QStringLiteral("key.txt"), QByteArray("s\xC3\xA9" "cret pw\r\n\n")}});

    qputenv(kPasswordVariable, "from-env");
    EXPECT_EQ(parse({QStringLiteral("project")}).cryptoKey.q_str(), QStringLiteral("from-env"));
    EXPECT_EQ(parse({QStringLiteral("-k"), QStringLiteral("given"), QStringLiteral("project")}).cryptoKey.q_str(),
              QStringLiteral("given"));
    const ArchiverParams fromFile = parse({QStringLiteral("--key-file"), QStringLiteral("key.txt"), QStringLiteral("project")});
    EXPECT_FALSE(fromFile.failed);
    EXPECT_EQ(fromFile.cryptoKey.q_str(), QString::fromUtf8("s\xC3\xA9" "cret pw"));
    EXPECT_FALSE(log.mentions(QStringLiteral("from-env")));
    EXPECT_FALSE(log.mentions(QStringLiteral("cret pw")));

    qunsetenv(kPasswordVariable);
    EXPECT_TRUE(parse({QStringLiteral("project")}).cryptoKey.empty());
}

TEST_F(ParseArgumentsTest, KeyRefusals) {
    jex::test::writeTree(temp.path(), {{QStringLiteral("empty.txt"), QByteArray("\r\n")},
                                       {QStringLiteral("huge.txt"), QByteArray(10000, 'k')}});

    const QStringList cases[] = {
        {QStringLiteral("-k"), QStringLiteral("pw"), QStringLiteral("--key-file"), QStringLiteral("empty.txt"),
         QStringLiteral("project")},
        {QStringLiteral("--key-file"), QStringLiteral("missing.txt"), QStringLiteral("project")},
        {QStringLiteral("--key-file"), QStringLiteral("empty.txt"), QStringLiteral("project")},
        {QStringLiteral("--key-file"), QStringLiteral("huge.txt"), QStringLiteral("project")},
        {QStringLiteral("--key-file"), QStringLiteral("project"), QStringLiteral("project")},
    };
    for (const QStringList& args : cases)
        EXPECT_TRUE(parse(args).failed) << args.join(' ').toStdString();
}

TEST_F(ParseArgumentsTest, KeyFileFromPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const char key[] = "piped\n";
    ASSERT_EQ(::write(fds[1], key, sizeof key - 1), static_cast<ssize_t>(sizeof key - 1));
    ::close(fds[1]);
    const ArchiverParams p = parse({QStringLiteral("--key-file"), QStringLiteral("/dev/fd/%1").arg(fds[0]),
                                    QStringLiteral("project")});
    ::close(fds[0]);
    EXPECT_FALSE(p.failed);
    EXPECT_EQ(p.cryptoKey.q_str(), QStringLiteral("piped"));
}

} // namespace
} // namespace jex::vesk
