// The profile store as scripts use it: one INI file per server and profile name in the
// per-user directory (read back by Python's configparser), typed values, groups, and names
// that would leave the folder refused.

#include "core_script_support.h"
#include "private_home.h"

#include <jexrt/runtime/file_system_manager.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace jex::test {
namespace {

const auto* const kHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

const QUrl kServer(QStringLiteral("http://apps.example:8080/start.jex"));

class ProfileStoreScript : public CoreScript {
protected:
    void SetUp() override { ASSERT_TRUE(folder().removeRecursively() || !folder().exists()); }

    QDir folder() {
        return QDir(context().fileSystemManager().queryPerUserDirectory(QString()).filePath(QStringLiteral("ProfileStore")));
    }
};

TEST_F(ProfileStoreScript, WithoutANameTheDefaultProfileOfTheServerOpens) {
    EXPECT_EQ(run("out.report(new ProfileStore().appName, new ProfileStore(\"\").appName, new ProfileStore(\"p\").appName);",
                  kServer),
              std::vector<std::string>{"\"default\" \"default\" \"p\""});
    EXPECT_EQ(run("new ProfileStore().setValue(\"k\", 1);", kServer), std::vector<std::string>{});
    EXPECT_TRUE(folder().exists(QStringLiteral("http_apps.example_8080+default.ini")))
        << folder().entryList().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ProfileStoreScript, ValuesComeBackWithTheirTypes) {
    ASSERT_EQ(run("var p = new ProfileStore(\"t\");\n"
                  "p.setValue(\"i\", 42); p.setValue(\"d\", new Date(2010, 1, 1)); p.setValue(\"b\", new ByteArray(65, 66));\n"
                  "p.setValue(\"s\", \"text\");\n"
                  "var q = new ProfileStore(\"t\");\n"
                  "out.report(q.getValue(\"i\"), q.getValue(\"d\"), q.getValue(\"b\"), q.getValue(\"s\"),"
                  " q.getValue(\"none\", 7), q.getValue(\"none\"));",
                  kServer)
                  .size(),
              1u);
    ASSERT_EQ(values[0].size(), 6u);
    EXPECT_TRUE(values[0][0].getPrimitive().isInteger());
    EXPECT_EQ(values[0][0].getPrimitive().toInteger(), 42);
    EXPECT_TRUE(values[0][1].getPrimitive().isDate());
    EXPECT_TRUE(values[0][2].getPrimitive().isBinary());
    EXPECT_EQ(*values[0][2].getPrimitive().toBinary(), QByteArray("AB"));
    EXPECT_EQ(str(values[0][3].getPrimitive().toString()), "text");
    EXPECT_EQ(values[0][4].getPrimitive().toInteger(), 7);
    EXPECT_TRUE(values[0][5].getPrimitive().isVoid());
}

TEST_F(ProfileStoreScript, AGroupKeyIsAnIniSectionAndRemovingTheGroupRemovesIt) {
    ASSERT_EQ(run("var p = new ProfileStore(\"g\"); p.setValue(\"g/k\", \"v\"); p.setValue(\"top\", 1);\n"
                  "var keys = p.getAllKeys(); out.report(keys.length, p.hasKey(\"g/k\"));",
                  kServer),
              std::vector<std::string>{"2 true"});
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\nc=configparser.RawConfigParser()\nc.read(sys.argv[1])\n"
                                 "print(' '.join(c.sections()), 'k' in c['g'])"),
                  folder().filePath(QStringLiteral("http_apps.example_8080+g.ini"))});
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("General g True"));
    EXPECT_EQ(run("var p = new ProfileStore(\"g\"); p.removeKey(\"g\"); out.report(p.hasKey(\"g/k\"), p.hasKey(\"top\"));"
                  "p.removeAll(); out.report(p.getAllKeys().length, p.hasKey(\"top\"));",
                  kServer),
              (std::vector<std::string>{"false true", "0 false"}));
}

TEST_F(ProfileStoreScript, AnotherPortSeesNothing) {
    ASSERT_EQ(run("new ProfileStore(\"shared\").setValue(\"k\", 5);", kServer), std::vector<std::string>{});
    EXPECT_EQ(run("out.report(new ProfileStore(\"shared\").getValue(\"k\"));", kServer), std::vector<std::string>{"5"});
    EXPECT_EQ(run("out.report(new ProfileStore(\"shared\").hasKey(\"k\"));",
                  QUrl(QStringLiteral("http://apps.example:8081/start.jex"))),
              std::vector<std::string>{"false"});
}

TEST_F(ProfileStoreScript, NamesThatLeaveTheFolderAndEmptyKeysAreRefused) {
    EXPECT_EQ(run("var names = [\"../x\", \"a/b\", \"a\\\\b\", \"..\"];\n"
                  "for (var i in names) { try { new ProfileStore(names[i]); out.report(\"opened\"); }"
                  " catch (e) { out.report(e.code, e.subCode); } }\n"
                  "try { new ProfileStore().setValue(\"\", 1); } catch (e) { out.report(e.code, e.subCode); }",
                  kServer),
              (std::vector<std::string>{"23 5", "23 5", "23 5", "23 5", "23 5"}));
    EXPECT_TRUE(folder().entryList(QDir::Files).filter(QStringLiteral("x")).isEmpty());
}

} // namespace
} // namespace jex::test
