// A project packed into an application archive: every listed file under its path in the
// project folder, a generated project.xml unless the project has its own, the target written
// whole or not at all; Python's zipfile reads what is written.

#include "context_support.h"
#include "project_tree_support.h"
#include "support/log_capture.h"
#include "support/process.h"
#include "widgets_app_support.h"

#include <jex_ide/project/project_archive.h>
#include <jex_ide/project/project_files.h>
#include <jex_ide/project/project_info.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>

namespace jex::test {
namespace {

using namespace objects::ide;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

const QString kPython = QStringLiteral("/usr/bin/python3");

// Each entry of the archive as "name size y-m-d h:m:s", then "!" and the bytes of one entry.
const char kListEntries[] = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for info in z.infolist():
        print(info.filename, info.file_size, "%d-%d-%d %d:%d:%d" % info.date_time)
    sys.stdout.flush()
    sys.stdout.buffer.write(b"!" + z.read(sys.argv[2]))
)PY";

class ProjectArchive : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(kPython))
            GTEST_SKIP() << "no " << kPython.toStdString();
        ASSERT_TRUE(createProjectFile(projects.hooks, QStringLiteral("shop"), projects.path("shop")));
        project = projects.project();
        projects.hooks.askArchiveTarget = [this](const QString& start, QString& target, QString& password) {
            asked.push_back(start);
            target = answerTarget;
            password = answerPassword;
            return answerAccept;
        };
    }
    QFilterTreeWidgetItem* list(int category, int type, const QString& relative, const QByteArray& bytes) {
        if (!bytes.isNull()) {
            EXPECT_TRUE(projects.write("shop/" + relative, bytes));
        }
        QFilterTreeWidgetItem* item = addFileItem(projects.hooks, project->child(category), type, projects.path("shop/" + relative));
        item->setData(0, ItemRole::Name, QFileInfo(relative).fileName());
        updateItemText(item);
        return item;
    }
    // The entries python lists, and the bytes of the one named.
    std::pair<QString, QByteArray> python(const QString& archive, const QString& entry) {
        QProcess process;
        const ProgramRun run = runProgram(process, kPython, {"-c", kListEntries, archive, entry});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        const QByteArray out = run.out.toUtf8();
        const int bang = out.indexOf('!');
        return {QString::fromUtf8(out.left(bang)).trimmed(), out.mid(bang + 1)};
    }
    std::vector<QString> archiveLog(const LogRecorder& log) const { return log.find(LogLevel::Info, LogType::Archive, QString()); }

    ProjectTree projects;
    QFilterTreeWidgetItem* project = nullptr;
    std::vector<QString> asked;
    QString answerTarget;
    QString answerPassword;
    bool answerAccept = true;
};

TEST_F(ProjectArchive, AProjectWithoutFilesGivesOneGeneratedProjectXml) {
    answerTarget = projects.path("out.vesk");
    LogRecorder log;
    EXPECT_TRUE(makeArchive(projects.hooks, projects.path("shop/shop.qdp")));
    EXPECT_EQ(asked, std::vector<QString>{projects.path("shop/shop.vesk")});
    EXPECT_EQ(projects.messageTexts(), std::vector<std::string>{"Successfully archived"});
    EXPECT_EQ(archiveLog(log), (std::vector<QString>{"Archiving..." + answerTarget, "  /project.xml", "Successfully archived"}));
    const auto [entries, body] = python(answerTarget, "project.xml");
    EXPECT_TRUE(entries.startsWith(QStringLiteral("project.xml %1 ").arg(generateProjectXml(project).size()))) << entries.toStdString();
    EXPECT_EQ(entries.count(QLatin1Char('\n')), 0) << "one entry";
    EXPECT_EQ(body, generateProjectXml(project));
}

TEST_F(ProjectArchive, ListedFilesGoUnderTheirPathsAndTheProjectsOwnXmlWins) {
    const QByteArray own("<?xml version=\"1.0\"?><project><startup src=\"main.jex\"/></project>");
    list(8, ItemType::File, "Project.XML", own);
    list(4, ItemType::JexFile, "lib/util.jex", "var util = 1;\n");
    list(3, ItemType::Class, "unsaved.jex", QByteArray())->setData(0, ItemRole::Path, QString());
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 8));
    QFile util(projects.path("shop/lib/util.jex"));
    ASSERT_TRUE(util.open(QIODevice::ReadWrite) && util.setFileTime(stamp, QFileDevice::FileModificationTime));
    util.close();
    answerTarget = projects.path("shop/shop.vesk");
    answerPassword = QString();
    LogRecorder log;
    ASSERT_TRUE(makeArchive(projects.hooks, projects.path("shop/shop.qdp")));
    EXPECT_EQ(archiveLog(log), (std::vector<QString>{"Archiving..." + answerTarget, "  /lib/util.jex", "  /Project.XML",
                                                     "Successfully archived"}));
    const auto [entries, body] = python(answerTarget, "Project.XML");
    // The archive's two-second clock does not make the file older than it is.
    const QString first = entries.split(QLatin1Char('\n')).value(0);
    EXPECT_TRUE(first == "lib/util.jex 14 2021-3-4 5:6:8" || first == "lib/util.jex 14 2021-3-4 5:6:10") << first.toStdString();
    EXPECT_TRUE(entries.split(QLatin1Char('\n')).value(1).startsWith(QStringLiteral("Project.XML %1 ").arg(own.size())));
    EXPECT_EQ(entries.count(QLatin1Char('\n')), 1) << "no generated project.xml, no unsaved file";
    EXPECT_EQ(body, own);
    EXPECT_FALSE(archive::Archive::loadFromBinary(binary_t(projects.read("shop/shop.vesk")))->hasPassword());
}

TEST_F(ProjectArchive, APasswordEnciphersTheArchive) {
    answerTarget = projects.path("secret.vesk");
    answerPassword = QStringLiteral("s3cret pass");
    ASSERT_TRUE(makeArchive(projects.hooks, projects.path("shop/shop.qdp")));
    const auto loaded = archive::Archive::loadFromBinary(binary_t(projects.read("secret.vesk")));
    EXPECT_TRUE(loaded->hasPassword());
    const auto entry = loaded->findEntry(VirtualPath(string_t(u"/project.xml")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QByteArray(entry->body()), generateProjectXml(project));
}

TEST_F(ProjectArchive, CancelAndFailuresLeaveTheTargetAsItWas) {
    const QByteArray before("an older archive");
    ASSERT_TRUE(projects.write("out.vesk", before));
    answerTarget = projects.path("out.vesk");
    answerAccept = false;
    {
        LogRecorder log;
        EXPECT_FALSE(makeArchive(projects.hooks, projects.path("shop/shop.qdp"))) << "a cancel makes no archive";
        EXPECT_TRUE(archiveLog(log).empty());
        EXPECT_TRUE(projects.messages.empty());
    }
    answerAccept = true;
    const struct {
        const char* name;
        QString projectId;
        QString target;
        const char* message;
    } cases[] = {
        {"no such project", projects.path("other/other.qdp"), answerTarget, "File can not be created"},
        {"empty target", projects.path("shop/shop.qdp"), QString(), "File can not be created"},
        {"target folder missing", projects.path("shop/shop.qdp"), projects.path("none/out.vesk"), "File can not be created"},
        {"listed file outside", projects.path("shop/shop.qdp"), answerTarget, "File cannot be opened"},
        {"listed file gone", projects.path("shop/shop.qdp"), answerTarget, "File cannot be opened"},
    };
    ASSERT_TRUE(projects.write("logo.png", "png"));
    ASSERT_TRUE(projects.write("shop/logo.png", "inside"));
    QFilterTreeWidgetItem* outside = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "listed file outside")
            outside = list(5, ItemType::Image, "../logo.png", QByteArray());
        if (std::string(c.name) == "listed file gone") {
            delete outside;
            list(4, ItemType::JexFile, "a.jex", "var a;");
            list(4, ItemType::JexFile, "gone.jex", QByteArray());
        }
        projects.messages.clear();
        answerTarget = c.target;
        LogRecorder log;
        EXPECT_FALSE(makeArchive(projects.hooks, c.projectId));
        EXPECT_EQ(projects.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(archiveLog(log).back(), "Archiving failed");
        EXPECT_EQ(projects.read("out.vesk"), before);
        if (std::string(c.name) == "listed file outside") {
            // Clamped to the root it would have replaced the project's own logo.png.
            EXPECT_EQ(archiveLog(log).at(1), "  " + projects.path("logo.png") + " lies outside the project folder");
        }
        if (std::string(c.name) == "listed file gone") {
            EXPECT_EQ(archiveLog(log), (std::vector<QString>{"Archiving..." + answerTarget, "  /a.jex", "  /gone.jex",
                                                             "Archiving failed"}));
        }
    }
    EXPECT_EQ(QDir(projects.path(QString())).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

} // namespace
} // namespace jex::test
