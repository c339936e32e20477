// The file system's changes on disk: creating folders, deleting, copying and renaming, with
// their questions and error boxes answered off screen, the message flags that leave them
// out, and what is never deleted, copied over itself or followed.

#include "actor_support.h"
#include "file_system_support.h"
#include "support/disk_limit.h"
#include "support/fifo.h"
#include "support/log_capture.h"

#include <jexrt/runtime/actor_manager.h>

#include <jexc/common/source_holder.h>

#include <jex/threading/thread_looper.h>

#include <QClipboard>

#include <QFile>
#include <QFileInfo>

namespace jex::test {
namespace {

using Answer = BoxAnswerer::Answer;

class FileChanges : public FileSystemScript {
protected:
    void SetUp() override {
        mRoot = publicRoot();
        QDir(mRoot).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(mRoot));
        writeTree(mRoot, {{QStringLiteral("keep.txt"), "k"}, {QStringLiteral("src/a.txt"), "a"},
                          {QStringLiteral("src/deep/b.txt"), "b"}, {QStringLiteral("dest/old.txt"), "o"}});
    }
    QString at(const char* path) const { return mRoot + QLatin1Char('/') + QString::fromLatin1(path); }

    QString mRoot;
};

TEST_F(FileChanges, TheEmptyPathIsTheRootAndIsNeverDeleted) {
    BoxAnswerer boxes({Answer{QMessageBox::Ok}});
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.deleteFile(\"\"), fs.deleteFile(\"\", 3));"),
              (std::vector<std::string>{"false false"}));
    ASSERT_EQ(boxes.seen.size(), 1u) << "flags 3 show no box";
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("<h3>Cannot delete root folder</h3>"));
    EXPECT_TRUE(boxes.seen[0].title.isEmpty());
}

TEST_F(FileChanges, PathsThatReachTheRootOrAMountAreNeverDeleted) {
    QTemporaryDir mounted;
    writeTree(mounted.path(), {{QStringLiteral("m.txt"), "m"}});
    ASSERT_TRUE(QFile::link(mRoot, at("self")));
    setDiskLevel(0);
    BoxAnswerer boxes;
    EXPECT_EQ(run("var fs = new FileSystem(); fs.changeFolder(\"src\");\n"
                  "out.report(fs.deleteFile(\"/\", 3), fs.deleteFile(\"..\", 3), fs.deleteFile(\"/.\", 3), "
                  "fs.deleteFile(\"../self/\", 3));\n"
                  "var p = new FileSystem(1); p.mount(\"p\", \"/m\", " +
                  quoted(mounted.path()) + "); out.report(p.deleteFile(\"/m\", 3), p.deleteFile(\"/M/\", 3));"),
              (std::vector<std::string>{"false false false false", "false false"}));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(QFileInfo::exists(at("keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(mounted.path() + QStringLiteral("/m.txt")));
}

TEST_F(FileChanges, DeletingAsksFirstAndEscapesThePath) {
    writeTree(mRoot, {{QStringLiteral("<b>.txt"), "x"}});
    BoxAnswerer boxes({Answer{QMessageBox::No}, Answer{QMessageBox::Yes}});
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.deleteFile(\"<b>.txt\"), fs.deleteFile(\"src\"));"),
              (std::vector<std::string>{"false true"}));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Confirm Delete File"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("<h3>Would you like to delete file?</h3><hr>") +
                                      QDir::toNativeSeparators(at("&lt;b&gt;.txt")) + QStringLiteral("<hr>"));
    EXPECT_EQ(boxes.seen[1].title, QStringLiteral("Confirm Delete Folder"));
    EXPECT_TRUE(QFileInfo::exists(at("<b>.txt")));
    EXPECT_FALSE(QFileInfo::exists(at("src")));
}

TEST_F(FileChanges, DeletingALinkRemovesOnlyTheLink) {
    ASSERT_TRUE(QFile::link(at("src"), at("alias")));
    EXPECT_EQ(run("out.report(new FileSystem().deleteFile(\"alias\", 3));"), (std::vector<std::string>{"true"}));
    EXPECT_FALSE(QFileInfo(at("alias")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(at("src/a.txt")));
}

TEST_F(FileChanges, AMissingFileIsAskedAboutThenReported) {
    BoxAnswerer boxes({Answer{QMessageBox::Yes}, Answer{QMessageBox::Ok}});
    EXPECT_EQ(run("out.report(new FileSystem().deleteFile(\"none.txt\"), new FileSystem().deleteFile(\"none\", 3));"),
              (std::vector<std::string>{"false false"}));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(boxes.seen[1].text.startsWith(QStringLiteral("<h3>File cannot be deleted</h3>")));
}

TEST_F(FileChanges, CopyingAFolderMergesAndNeverFollowsLinks) {
    QTemporaryDir outside;
    writeTree(outside.path(), {{QStringLiteral("secret.txt"), "s"}});
    ASSERT_TRUE(QFile::link(outside.path(), at("src/out")));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/secret.txt"), at("src/secret.txt")));
    ASSERT_TRUE(QFile::link(at("src/deep"), at("src/again")));
    BoxAnswerer boxes;
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.copy(\"src\", \"copy\", 3), fs.copy(\"src\", \"dest\", 3));"),
              (std::vector<std::string>{"true true"}));
    EXPECT_TRUE(boxes.seen.empty());
    const Tree copied = readTree(at("copy"));
    EXPECT_EQ(copied, (Tree{{QStringLiteral("a.txt"), "a"}, {QStringLiteral("deep/b.txt"), "b"}}));
    EXPECT_FALSE(QFileInfo::exists(at("copy/out"))) << "a link is neither followed nor copied";
    EXPECT_EQ(readTree(at("dest")),
              (Tree{{QStringLiteral("old.txt"), "o"}, {QStringLiteral("src/a.txt"), "a"},
                    {QStringLiteral("src/deep/b.txt"), "b"}}));
}

TEST_F(FileChanges, AFolderIsNeverCopiedIntoItselfOrOntoItsParent) {
    BoxAnswerer boxes({Answer{QMessageBox::Ok}, Answer{QMessageBox::Ok}, Answer{QMessageBox::Ok}});
    EXPECT_EQ(run("var fs = new FileSystem();\n"
                  "out.report(fs.copy(\"src\", \"src/deep\"), fs.copy(\"src\", \"/SRC/\"), fs.copy(\"src/deep\", \"src\"));"),
              (std::vector<std::string>{"false false false"}));
    ASSERT_EQ(boxes.seen.size(), 3u);
    for (const SeenBox& box : boxes.seen)
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("<h3>The source and destination file names are the same</h3>")))
            << box.text.toStdString();
}

TEST_F(FileChanges, AFileIsNeverCopiedOrRenamedOntoItself) {
    BoxAnswerer boxes;
    EXPECT_EQ(run("var fs = new FileSystem();\n"
                  "out.report(fs.copy(\"keep.txt\", \"keep.txt\", 3), fs.copy(\"keep.txt\", \"/\", 3), "
                  "fs.rename(\"keep.txt\", \"./keep.txt\", 3));"),
              (std::vector<std::string>{"false false false"}));
    EXPECT_EQ(readBytes(at("keep.txt")), QByteArray("k"));
}

TEST_F(FileChanges, CopyingIntoAMissingFolderAsksToCreateIt) {
    BoxAnswerer boxes({Answer{QMessageBox::Yes}, Answer{QMessageBox::Yes}});
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.copy(\"keep.txt\", \"new/deeper/k.txt\"));"
                  "out.report(fs.copy(\"keep.txt\", \"dest/old.txt\"));"),
              (std::vector<std::string>{"true", "true"}));
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Confirm Create Folder"));
    EXPECT_EQ(boxes.seen[1].title, QStringLiteral("Confirm File Replace"));
    EXPECT_EQ(readBytes(at("new/deeper/k.txt")), QByteArray("k"));
    EXPECT_EQ(readBytes(at("dest/old.txt")), QByteArray("k"));
}

TEST_F(FileChanges, RenamingMovesIntoAnExistingFolder) {
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.rename(\"keep.txt\", \"dest\", 3), fs.createFolder(\"made\"), "
                  "fs.createFolder(\"no/parent\"), fs.isFile(\"dest/keep.txt\"));"),
              (std::vector<std::string>{"true true false true"}));
    EXPECT_FALSE(QFileInfo::exists(at("keep.txt")));
}

// What a copy would replace stays as it was when the copy fails: a missing source, a source
// that is no regular file, a disk that fills up half-way.
TEST_F(FileChanges, AFailedCopyLeavesTheTargetAsItWas) {
    writeTree(mRoot, {{QStringLiteral("big.bin"), QByteArray(100000, 'b')}});
    const Fifo fifo(at("pipe"));
    ASSERT_TRUE(fifo.made);
    {
        const DiskLimit full(4096);
        EXPECT_EQ(run("var fs = new FileSystem();\n"
                      "out.report(fs.copy(\"missing\", \"keep.txt\", 3), fs.copy(\"big.bin\", \"keep.txt\", 3), "
                      "fs.copy(\"pipe\", \"dest/old.txt\", 3), fs.copy(\"big.bin\", \"dest\", 3));"),
                  (std::vector<std::string>{"false false false false"}));
    }
    EXPECT_EQ(readBytes(at("keep.txt")), QByteArray("k"));
    EXPECT_EQ(readBytes(at("dest/old.txt")), QByteArray("o"));
    EXPECT_EQ(QDir(at("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.txt")})
        << "no half-written copy is left beside the target";
}

// A rename of nothing replaces nothing; a rename onto a file replaces it in one step, and a
// folder may take a file's place.
TEST_F(FileChanges, ARenameOfNothingKeepsTheTarget) {
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.rename(\"missing\", \"keep.txt\", 3));"),
              (std::vector<std::string>{"false"}));
    EXPECT_EQ(readBytes(at("keep.txt")), QByteArray("k"));
}

TEST_F(FileChanges, ARenameReplacesAFileAndAFolderTakesAFilesPlace) {
    EXPECT_EQ(run("var fs = new FileSystem();\n"
                  "out.report(fs.rename(\"keep.txt\", \"dest/old.txt\", 3), fs.rename(\"src\", \"dest/old.txt\", 3));"),
              (std::vector<std::string>{"true true"}));
    EXPECT_EQ(readTree(at("dest")),
              (Tree{{QStringLiteral("old.txt/a.txt"), "a"}, {QStringLiteral("old.txt/deep/b.txt"), "b"}}));
    EXPECT_FALSE(QFileInfo::exists(at("keep.txt")));
}

// An actor on a worker thread makes no box and no dialog: a widget belongs to the GUI thread.
// Its question goes to the log and is answered as a closed box is, so the file stays; its file
// dialog counts as cancelled.
// Entries whose names are as long as the disk takes are replaced like any other (the copy
// or the entry set aside beside them is named to fit); a name longer than that is said, with
// its length, in the box of the change that could not be made.
TEST_F(FileChanges, LongNamesAreReplacedAndANameTooLongIsSaidWithItsLength) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    for (const QString& name : {QString(250, QLatin1Char('f')), QString(255, QLatin1Char('g')),
                                emoji.repeated(63) + QStringLiteral("abc")}) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const std::string quotedName = "\"" + name.toStdString() + "\"";
        writeTree(mRoot, {{name, "old"}});
        BoxAnswerer boxes;
        // NOCONFIRM: the questions are answered yes, and a failure would show its box.
        EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.copy(\"keep.txt\", " + quotedName + ", 1));"),
                  (std::vector<std::string>{"true"}));
        EXPECT_EQ(readBytes(mRoot + QLatin1Char('/') + name), QByteArray("k")) << "a file copied over it";
        lines.clear();
        EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.copy(\"src\", " + quotedName + ", 1));"),
                  (std::vector<std::string>{"true"}));
        EXPECT_TRUE(QFileInfo(mRoot + QLatin1Char('/') + name + QStringLiteral("/deep/b.txt")).isFile())
            << "a folder copied over it, the file set aside meanwhile";
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
        QDir(mRoot + QLatin1Char('/') + name).removeRecursively();
        EXPECT_EQ(QDir(mRoot).entryList({name.left(200) + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << "nothing left beside it";
        lines.clear();
    }

    const QString tooLong(256, QLatin1Char('h'));
    const std::string quotedName = "\"" + tooLong.toStdString() + "\"";
    const QString said = QStringLiteral("<p>a name of 256 bytes is longer than the disk takes (255 bytes)</p>");
    BoxAnswerer boxes({Answer{QMessageBox::Ok}, Answer{QMessageBox::Ok}, Answer{QMessageBox::Ok}});
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.copy(\"keep.txt\", " + quotedName + ", 1), fs.copy(\"src\", " +
                  quotedName + ", 1), fs.rename(\"keep.txt\", " + quotedName + ", 1));"),
              (std::vector<std::string>{"false false false"}));
    ASSERT_EQ(boxes.seen.size(), 3u);
    const QString detail = QStringLiteral("<hr>") + QDir::toNativeSeparators(mRoot + QLatin1Char('/') + tooLong) +
                           QStringLiteral("<hr>") + said;
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("<h3>File cannot be copied</h3>") + detail);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("<h3>File or Folder cannot be copied</h3>") + detail);
    EXPECT_EQ(boxes.seen[2].text, QStringLiteral("<h3>File or Folder cannot be renamed</h3>") + detail);
    EXPECT_EQ(readBytes(at("keep.txt")), QByteArray("k"));
}

TEST_F(FileChanges, AnActorOnAWorkerThreadAsksInTheLogAndMakesNoBox) {
    QApplication::clipboard()->setText(QString());
    BoxAnswerer boxes;
    const LogRecorder log;
    ThreadLooper worker;
    worker.aquire();
    Actor::InitParams params(compiler::common::SourceHolder(
        QUrl(QStringLiteral("file:///test/worker.jex")),
        string_t(u"var kept = \"deleted \" + str(new FileSystem().deleteFile(\"keep.txt\"));\n"
                 u"Application.copyString(kept + \", chose '\" + FileSystem.folderDialog(\"Pick\") + \"'\");")));
    params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core")});
    ActorManager& manager = ContextWorld::app().actorManager();
    const ActorAddress address = manager.makeConsoleActor(ActorAddress(), worker, std::move(params));
    EXPECT_TRUE(pumpUntil([] { return QApplication::clipboard()->text() == QStringLiteral("deleted false, chose ''"); }))
        << QApplication::clipboard()->text().toStdString();
    manager.unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(pumpUntil([&manager] { return manager.count() == 0; }));
    EXPECT_TRUE(boxes.seen.empty()) << "a box was made on the worker thread";
    EXPECT_EQ(log.find(LogLevel::Info, LogType::Runtime, QStringLiteral("Would you like to delete file?")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("no file dialog")).size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(at("keep.txt")));
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
