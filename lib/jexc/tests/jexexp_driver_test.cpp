// The jexexp program as a build runs it: arguments, exit status and what it reports.

#include "support/files.h"
#include "support/process.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

const QByteArray kDefinition = "namespace D : d { 1. C { 2. E (x) } }\n";

jex::test::ProgramRun jexexp(const QStringList& args) {
    QProcess process;
    return jex::test::runProgram(process, QStringLiteral(JEXEXP_PROGRAM), args);
}

class JexexpDriver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(name); }
    void write(const char* name, const QByteArray& bytes) const {
        jex::test::writeTree(dir.path(), {{QString::fromLatin1(name), bytes}});
    }
    QStringList outputs(const char* definition) const { return {path(definition), path("x.h"), path("x.cpp")}; }

    QTemporaryDir dir;
};

TEST_F(JexexpDriver, WrongArgumentsShowTheUsage) {
    const QStringList cases[] = {{}, {"a.def"}, {"a.def", "a.h"}, {"a", "b", "c", "d"}, {"--quiet"}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const auto run = jexexp(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.startsWith("usage: jexexp")) << run.err.toStdString();
    }
    const auto help = jexexp({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.err.startsWith("usage: jexexp"));
}

TEST_F(JexexpDriver, UnreadableDefinitionIsRefused) {
    write("bad.def", "namespace \xFF\xFE : d {}\n");
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.def"));
    struct Case {
        const char* definition;
        QString error;
    } cases[] = {
        {"missing.def", "jexexp: cannot read " + path("missing.def") + "\n"},
        {"folder.def", "jexexp: cannot read " + path("folder.def") + "\n"},
        {"bad.def", "jexexp: " + path("bad.def") + " is not UTF-8 text\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const auto run = jexexp(outputs(c.definition));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(QFileInfo::exists(path("x.h")));
    }
}

TEST_F(JexexpDriver, WritesTheOutputsAndReportsWhatChanged) {
    write("x.def", "\xEF\xBB\xBF" + kDefinition);  // a byte-order mark is allowed
    const auto first = jexexp(outputs("x.def"));
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, "dirizid : updating x.h\ndirizid : updating x.cpp\ndirizid : updating x.csv\n");
    EXPECT_EQ(jex::test::readBytes(path("x.csv")), "\"D-1:2\",\"e-D\",\"C_E(%1)\"\n");

    const auto again = jexexp(outputs("x.def"));
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err, "");

    QFile::remove(path("x.csv"));
    const auto quiet = jexexp(QStringList{"--quiet"} + outputs("x.def"));
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(QFileInfo(path("x.csv")).isFile());
}

TEST_F(JexexpDriver, RejectedDefinitionsFailWithTheirMessage) {
    write("syntax.def", "}\n");
    write("type.def", "namespace D : d { 1. C { 2. E (real x) } }\n");
    struct Case {
        const char* definition;
        QString error;
    } cases[] = {
        {"syntax.def", "\n" + path("syntax.def") + "(1): 不正な'}'です。 (ファイル先頭を処理中)[1, 1]\n"},
        {"type.def", "parse error : invalid parameter type'real' at D-1:2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const auto run = jexexp(QStringList{"--quiet"} + outputs(c.definition));
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(QFileInfo::exists(path("x.h")));
    }
}

TEST_F(JexexpDriver, OutputThatCannotBeWrittenFails) {
    write("x.def", kDefinition);
    const auto run = jexexp({path("x.def"), path("none/x.h"), path("x.cpp")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "cannot open file'" + path("none/x.h") + "'\n");
    EXPECT_FALSE(QFileInfo::exists(path("x.cpp")));
}

} // namespace
