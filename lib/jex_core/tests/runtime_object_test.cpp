// The Runtime class as scripts use it: the environment, programs started without a shell
// (detached, with their output and end as events), opening
// files behind "security.file.level" and its "Security Warning" box (answered off screen,
// the desktop's opening intercepted), and the remembered file types.

#include "file_system_support.h"

#include <jexrt/runtime/app_settings.h>

#include <jex/types/host_locator.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>
#include <vector>

namespace jex::test {
namespace {

// Takes what the desktop would open, so that no program starts.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    OpenRecorder() {
        for (const char* scheme : {"file", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenRecorder() override {
        for (const char* scheme : {"file", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

class RuntimeScript : public FileSystemScript {
protected:
    void SetUp() override { AppSettings().remove(QStringLiteral("runtime")); }
    void TearDown() override { AppSettings().remove(QStringLiteral("runtime")); }

    void setFileLevel(int level) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(u"security.file.level")),
                                             Primitive::Integer(level)));
    }

    // Handles events until a reported line starts with the prefix; bounded, never a sleep.
    bool waitForLine(const std::string& prefix) {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            for (const std::string& line : lines)
                if (line.rfind(prefix, 0) == 0)
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }

    QString writeFile(const QString& name, bool executable) {
        const QString path = QDir(publicRoot()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

};

// Reports the code and sub-code of what the statement raised.
std::string caught(const std::string& statement) {
    return "try { " + statement + "; out.report(\"none\"); } catch (e) { out.report(e.code, e.subCode); }\n";
}

TEST_F(RuntimeScript, EnvironmentUnsetIsVoidEmptyIsTheEmptyString) {
    ::unsetenv("NV_UNSET_VAR");
    ::setenv("NV_EMPTY_VAR", "", 1);
    EXPECT_EQ(run("out.report(Runtime.getEnv(\"NV_UNSET_VAR\") == null, Runtime.getEnv(\"NV_EMPTY_VAR\").value);"),
              std::vector<std::string>{"true \"\""});
    ::unsetenv("NV_EMPTY_VAR");
    EXPECT_FALSE(run("out.report(Runtime.getHostName());").front().empty());
}

TEST_F(RuntimeScript, UserNameFallsBackFromUserToUsernameToUnknown) {
    const QByteArray user = qgetenv("USER");
    const QByteArray username = qgetenv("USERNAME");
    const struct {
        const char* user;
        const char* username;
        const char* expected;
    } cases[] = {
        {"alice", "bob", "\"alice\""}, {"", "bob", "\"bob\""}, {nullptr, "bob", "\"bob\""}, {"", nullptr, "\"(unknown)\""}};
    for (const auto& c : cases) {
        c.user ? ::setenv("USER", c.user, 1) : ::unsetenv("USER");
        c.username ? ::setenv("USERNAME", c.username, 1) : ::unsetenv("USERNAME");
        EXPECT_EQ(evaluate("Runtime.getUserName()"), c.expected);
    }
    qputenv("USER", user);
    username.isNull() ? qunsetenv("USERNAME") : qputenv("USERNAME", username);
}

TEST_F(RuntimeScript, TheLevelIsCheckedBeforeTheArgumentsAndBadModesAreRefused) {
    setFileLevel(2);
    EXPECT_EQ(run(caught("new Runtime().exec(\"/bin/true\", \"\", \"\", 9)") +
                  caught("Runtime.syncExec(\"/bin/true\", \"\", 9)") + caught("Runtime.shellOpen(\"/x.pdf\")")),
              (std::vector<std::string>{"80 1", "80 1", "80 1"}));
    setFileLevel(0);
    EXPECT_EQ(run(caught("new Runtime().exec(\"/bin/true\", \"\", \"\", 0)") +
                  caught("new Runtime().exec(\"/bin/true\", \"\", \"\", 4)") +
                  caught("Runtime.syncExec(\"/bin/true\", \"\", 1, -2)") +
                  caught("Runtime.syncExec(\"no-such-program-here\")")),
              (std::vector<std::string>{"23 5", "23 5", "23 5", "1 3"}));
}

TEST_F(RuntimeScript, ExecRaisesOutputAndOneEndWithTheExitCode) {
    setFileLevel(0);
    ASSERT_EQ(run("Runtime rt {\n"
                  "  function OnProcessOutput(e) { root.out.report(\"output\", e.processId, e.data); }\n"
                  "  function OnEndProcess(e) { root.out.report(\"end\", e.processId, e.exitCode); }\n"
                  "}\n"
                  "out.report(rt.exec(\"/bin/sh\", \"-c 'echo hi; exit 3'\", \"p1\"));\n"),
              std::vector<std::string>{"true"});
    ASSERT_TRUE(waitForLine("\"end\""));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("\"output\" \"p1\"", 0), 0u) << lines[1];
    EXPECT_EQ(*values[1][2].getPrimitive().toBinary(), QByteArray("hi\n"));
    EXPECT_EQ(lines[2], "\"end\" \"p1\" 3");
}

TEST_F(RuntimeScript, TheArgumentTextBecomesAnArgumentListNoShellSeesIt) {
    setFileLevel(0);
    ASSERT_EQ(run("Runtime rt { function OnProcessOutput(e) { root.out.report(e.data); }\n"
                  "  function OnEndProcess(e) { root.out.report(\"end\"); } }\n"
                  "rt.exec(\"/bin/echo\", \"a;b '$HOME x' `id`\", \"p\");\n"),
              std::vector<std::string>{});
    ASSERT_TRUE(waitForLine("\"end\""));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(*values[0][0].getPrimitive().toBinary(), QByteArray("a;b $HOME x `id`\n"));
}

TEST_F(RuntimeScript, ShellOpenRefusesExecutablesAtEveryLevelAndMissingFiles) {
    setFileLevel(0);
    OpenRecorder recorder;
    writeFile(QStringLiteral("prog"), true);
    writeFile(QStringLiteral("doc.pdf"), false);
    EXPECT_EQ(run(caught("Runtime.shellOpen(\"/prog\")") + caught("Runtime.shellOpen(\"/missing.pdf\")") +
                  "out.report(Runtime.shellOpen(\"/doc.pdf\"));\n"),
              (std::vector<std::string>{"80 1", "1 3", "true"}));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0].fileName(), QStringLiteral("doc.pdf"));
}

// A path the file system refuses opens nothing: one holding a NUL (the disk would read
// "doc.pdf"), one through a link out of the root.
TEST_F(RuntimeScript, ShellOpenRefusesAPathTheFileSystemRefuses) {
    setFileLevel(0);
    OpenRecorder recorder;
    writeFile(QStringLiteral("doc.pdf"), false);
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), QDir(publicRoot()).filePath(QStringLiteral("out"))));
    QFile(outside.filePath(QStringLiteral("x.pdf"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(run(caught("Runtime.shellOpen(\"/doc.pdf\" + String.fromCharCode(0) + \".txt\")") +
                  caught("Runtime.shellOpen(\"/out/x.pdf\")")),
              (std::vector<std::string>{"1 2", "1 2"}));
    EXPECT_TRUE(recorder.opened.empty());
    QFile::remove(QDir(publicRoot()).filePath(QStringLiteral("out")));
}

TEST_F(RuntimeScript, ARememberedFileTypeCoversItsOriginAndSuffixOnly) {
    setFileLevel(1);
    OpenRecorder recorder;
    writeFile(QStringLiteral("a<b>.pdf"), false);
    writeFile(QStringLiteral("c.pdf"), false);
    writeFile(QStringLiteral("d.txt"), false);
    writeFile(QStringLiteral("plain"), false);
    {
        BoxAnswerer boxes({{QMessageBox::Ok, true}, {QMessageBox::Cancel}, {QMessageBox::Ok}});
        EXPECT_EQ(run("out.report(Runtime.shellOpen(\"/a<b>.pdf\"), Runtime.shellOpen(\"/c.pdf\"),"
                      " Runtime.shellOpen(\"/d.txt\"), Runtime.shellOpen(\"/plain\"));",
                      QUrl(QStringLiteral("http://apps.example:8080/start.jex"))),
                  std::vector<std::string>{"true true false true"});
        ASSERT_EQ(boxes.seen.size(), 3u) << "the remembered pdf is not asked about again";
        EXPECT_EQ(boxes.unplanned, 0);
        EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Security Warning"));
        EXPECT_TRUE(boxes.seen[0].hadCheckBox);
        EXPECT_TRUE(boxes.seen[0].informative.contains(QStringLiteral("<hr>a&lt;b&gt;.pdf<hr>")))
            << boxes.seen[0].informative.toStdString();
        EXPECT_FALSE(boxes.seen[2].hadCheckBox) << "a file without suffix is asked about every time";
    }
    const QString origin = HostLocator(QUrl(QStringLiteral("http://apps.example:8080/start.jex"))).toFilePathString().q_str();
    EXPECT_TRUE(AppSettings().value(QStringLiteral("runtime/extension/") + origin + QStringLiteral("/pdf")).toBool());
    EXPECT_FALSE(AppSettings().contains(QStringLiteral("runtime/extension/") + origin + QStringLiteral("/txt")));
    {
        BoxAnswerer boxes({BoxAnswerer::Answer{QMessageBox::Cancel}});
        EXPECT_EQ(run("out.report(Runtime.shellOpen(\"/c.pdf\"));", QUrl(QStringLiteral("http://apps.example:8081/s.jex"))),
                  std::vector<std::string>{"false"});
        EXPECT_EQ(boxes.seen.size(), 1u) << "another port asks again";
    }
}

TEST_F(RuntimeScript, ALinkResolvesAgainstTheSourceAndAPageOpensWithoutAQuestion) {
    setFileLevel(1);
    OpenRecorder recorder;
    BoxAnswerer boxes;
    EXPECT_EQ(run("out.report(Runtime.shellLink(\"docs/\"), Runtime.shellLink(\"http://other.example/\"));",
                  QUrl(QStringLiteral("http://apps.example:8080/app/start.jex"))),
              std::vector<std::string>{"true true"});
    EXPECT_TRUE(boxes.seen.empty());
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("http://apps.example:8080/app/docs/")));
    EXPECT_EQ(recorder.opened[1], QUrl(QStringLiteral("http://other.example/")));
}

TEST_F(RuntimeScript, BelowLevelZeroExecAsksAsAtLevelOne) {
    setFileLevel(-1);
    BoxAnswerer boxes({BoxAnswerer::Answer{QMessageBox::Cancel}});
    EXPECT_EQ(run("out.report(new Runtime().exec(\"/bin/true\"));"), std::vector<std::string>{"false"});
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(boxes.seen[0].hadCheckBox);
    EXPECT_TRUE(boxes.seen[0].informative.contains(QStringLiteral("/bin/true")) ||
                boxes.seen[0].informative.contains(QStringLiteral("/usr/bin/true")));
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }

#include "runtime_object_test.moc"
