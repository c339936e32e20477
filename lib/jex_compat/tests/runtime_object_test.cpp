// The compatibility runtime object: the shell verbs behind the security check (the desktop's
// opening intercepted), folders, links and their schemes, and programs started by file type
// from the desktop's entries, with the types that only the lowest level may start.

#include "compat_actor_support.h"
#include "support/fifo.h"
#include "support/log_capture.h"

#include <jex_compat/objects/runtime_object.h>

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::RuntimeObject;

// Takes what the desktop would open, so that no program starts.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    OpenRecorder() {
        for (const char* scheme : {"file", "http", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenRecorder() override {
        for (const char* scheme : {"file", "http", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

class CompatRuntime : public CompatWindowScript {
protected:
    void SetUp() override {
        // The test world's data folders hold no MIME database: the system's is added behind them.
        oldDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", oldDataDirs + ":/usr/share");
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\nout.report(1);\n"),
                  std::vector<std::string>{"1"});
        root = QDir(context().fileSystemManager().queryPublicRootPath().q_str());
        lines.clear();
    }

    void setFileLevel(int level) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(u"security.file.level")),
                                             Primitive::Integer(level)));
    }

    QString writeFile(const QString& name, bool executable = false) {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    void TearDown() override { qputenv("XDG_DATA_DIRS", oldDataDirs); }

    QDir root;
    OpenRecorder recorder;
    QByteArray oldDataDirs;
};

#define RT "new JEX::Compatible::V51::Runtime::Runtime()"

TEST_F(CompatRuntime, ShellVerbsOpenOnlyWhatTheCheckLetsThrough) {
    setFileLevel(0);
    const QString document = writeFile(QStringLiteral("letter.txt"));
    writeFile(QStringLiteral("tool"), true);
    EXPECT_EQ(run("var r = " RT ";\n"
                  "out.report(r.shellOpen(\"letter.txt\"), r.shellEdit(\"letter.txt\", 4), r.shellPrint(\"letter.txt\"));\n"
                  "out.report(r.shellOpen(\"missing.txt\"), r.shellOpen(\"tool\"));\n"),
              (std::vector<std::string>{"true true false", "false false"}));
    EXPECT_EQ(recorder.opened, (std::vector<QUrl>{QUrl::fromLocalFile(document), QUrl::fromLocalFile(document)}));
}

TEST_F(CompatRuntime, ExploringTellsMissingPathsFromFiles) {
    setFileLevel(0);
    writeFile(QStringLiteral("plain.txt"));
    ASSERT_TRUE(root.mkpath(QStringLiteral("folder")));
    EXPECT_EQ(shortenedErrors(run("var r = " RT ";\n"
                                  "try { r.shellExplore(\"nothing\"); } catch (e) { out.report(e.category, e.code); }\n"
                                  "try { r.shellExplore(\"plain.txt\"); } catch (e) { out.report(e.code); }\n"
                                  "out.report(r.shellExplore(\"folder\"));\n")),
              (std::vector<std::string>{"\"RTM\" 13", "14", "true"}));
    EXPECT_EQ(recorder.opened, std::vector<QUrl>{QUrl::fromLocalFile(root.filePath(QStringLiteral("folder")))});
}

TEST_F(CompatRuntime, LinksOfOtherSchemesAndLocalFilesAboveTheLowestLevelAreRefused) {
    setFileLevel(1);
    writeFile(QStringLiteral("page.txt"));
    const std::string file = QUrl::fromLocalFile(root.filePath(QStringLiteral("page.txt"))).toString().toStdString();
    const ScriptCase cases[] = {
        {"ftp", "r.shellLink(\"ftp://x\");", {"! RTM-31"}},
        {"the scheme's case is ignored", "r.shellLink(\"FTP://x\");", {"! RTM-31"}},
        {"javascript", "r.shellLink(\"javascript:alert(1)\");", {"! RTM-31"}},
        {"a local file above level 0", "r.shellLink(\"" + file + "\");", {"! RTM-11"}},
    };
    for (const ScriptCase& c : cases)
        EXPECT_EQ(shortenedErrors(run("var r = " RT ";\n" + c.source + "\n")), c.expected) << c.what;
    setFileLevel(0);
    EXPECT_EQ(run("var r = " RT ";\nr.shellLink(\"MAILTO:a@example.com\"); r.shellLink(\"" + file +
                  "\"); out.report(2);\n"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(recorder.opened, (std::vector<QUrl>{QUrl(QStringLiteral("MAILTO:a@example.com")), QUrl(QString::fromStdString(file))}));
}

TEST_F(CompatRuntime, TheEnvironmentAndIdentifiersAreTheCoreRuntimes) {
    ::setenv("NV_COMPAT_SET", "v", 1);
    ::unsetenv("NV_COMPAT_UNSET");
    EXPECT_EQ(shortenedErrors(run("var r = " RT ";\n"
                                  "out.report(r.getEnv(\"NV_COMPAT_SET\"), r.getEnv(\"NV_COMPAT_UNSET\") == null);\n"
                                  "var id = r.getUUID(\"app1\"); out.report(id.length, id == r.getUUID(\"app1\"));\n"
                                  "out.report(r.deleteUuid(\"app1\"), r.deleteUuid(\"app1\"));\n"
                                  "r.getUUID(\"abcdefghijklmnopq\");\n")),
              (std::vector<std::string>{"v true", "36 true", "true false", "! SYS-23"}));
    ::unsetenv("NV_COMPAT_SET");
}

TEST_F(CompatRuntime, ProgramsAndScriptsStartOnlyAtTheLowestLevel) {
    for (const char* type : {"exe", "EXE", "bat", "sh", "py", "desktop", "../sh"})
        EXPECT_TRUE(RuntimeObject::isExecutableType(QString::fromLatin1(type))) << type;
    for (const char* type : {"txt", "pdf", "png"})
        EXPECT_FALSE(RuntimeObject::isExecutableType(QString::fromLatin1(type))) << type;
    setFileLevel(1);
    EXPECT_EQ(shortenedErrors(run("var r = " RT ";\n"
                                  "try { r.exec(\"EXE\", \"\"); } catch (e) { out.report(e.category, e.code); }\n"
                                  "r.exec(\"sh\", \"\");\n")),
              (std::vector<std::string>{"\"RTM\" 7", "! RTM-7"}));
}

// The desktop's entries of a private world: a default for plain text in "mimeapps.list" and
// an entry that declares PNG images.
class CompatRuntimePrograms : public CompatRuntime {
protected:
    void SetUp() override {
        CompatRuntime::SetUp();
        ASSERT_TRUE(world.isValid());
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", world.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", world.filePath(QStringLiteral("config")).toLocal8Bit());
        const QDir dir(world.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("data/applications")) && dir.mkpath(QStringLiteral("config")));
        write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/plain=missing.desktop;texter.desktop;\n");
        write(QStringLiteral("data/applications/texter.desktop"),
              "[Desktop Entry]\nType=Application\nName=T\nExec=\"/usr/bin/python3\" %f\n");
        write(QStringLiteral("data/applications/aaa-viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=V\nExec=true --view %U\nMimeType=image/x-nothing;image/png;\n");
    }
    void TearDown() override {
        CompatRuntime::TearDown();
        oldData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    void write(const QString& name, const char* text) {
        QFile file(world.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir world;
    QByteArray oldData, oldConfig;
};

TEST_F(CompatRuntimePrograms, TheDesktopsDefaultThenAnyDeclaringEntryStartsWithTheCommandLine) {
    EXPECT_EQ(RuntimeObject::associatedProgram(QStringLiteral("txt")), QStringLiteral("/usr/bin/python3"));
    EXPECT_EQ(RuntimeObject::associatedProgram(QStringLiteral("PNG")), QStandardPaths::findExecutable(QStringLiteral("true")));
    EXPECT_EQ(RuntimeObject::associatedProgram(QStringLiteral("no-such-type-here")), QString());
    setFileLevel(0);
    EXPECT_EQ(shortenedErrors(run("var r = " RT ";\n"
                                  "out.report(r.exec(\"txt\", \"-c pass\"));\n"
                                  "r.exec(\"nosuchtypehere\", \"\");\n")),
              (std::vector<std::string>{"true", "! RTM-7"}));
}

// A FIFO in place of "mimeapps.list" is passed over with a warning: its default no longer
// answers and the entries that declare a type still do.
TEST_F(CompatRuntimePrograms, AFifoInPlaceOfTheDefaultsIsPassedOver) {
    const QString list = world.filePath(QStringLiteral("config/mimeapps.list"));
    ASSERT_TRUE(QFile::remove(list));
    const Fifo pipe(list);
    ASSERT_TRUE(pipe.made);
    const LogRecorder log;
    EXPECT_EQ(RuntimeObject::associatedProgram(QStringLiteral("PNG")), QStandardPaths::findExecutable(QStringLiteral("true")));
    EXPECT_NE(RuntimeObject::associatedProgram(QStringLiteral("txt")), QStringLiteral("/usr/bin/python3"));
    EXPECT_FALSE(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("not a regular file, skipped - ") + list).empty())
        << log.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace jex::test

#include "runtime_object_test.moc"
