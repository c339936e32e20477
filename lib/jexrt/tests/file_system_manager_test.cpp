#include "context_support.h"
#include "support/files.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/file_system_mounter.h>
#include <jexrt/runtime/global_settings.h>

#include <jex/types/host_locator.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

namespace jex {
namespace {

using test::ContextWorld;

// This program needs only the application context, not the class-model fixtures.
const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);
using Target = FileSystemMounter::FindTarget;

QString perUserDirectory() {
    return GlobalSettings::get(qname_t::fromString(string_t(u"app.path.per_user_directory")), Primitive())
        .toQString();
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

VirtualPath vp(const char16_t* text) {
    return VirtualPath(string_t(text));
}

std::vector<QString> names(const std::vector<FileSystemMounter::Entry>& entries) {
    std::vector<QString> out;
    for (const auto& entry : entries)
        out.push_back(entry.first);
    return out;
}

// The per-user folders of these tests lie in the settings world's temporary directory.
TEST(FileSystemManagerTest, PerUserFoldersAreMadeOnFirstQuery) {
    const QString base = perUserDirectory();
    ASSERT_FALSE(base.isEmpty());
    ASSERT_FALSE(base.startsWith(QDir::homePath() + QStringLiteral("/.")))
        << "the tests must never write into the real home";
    FileSystemManager& manager = ContextWorld::app().fileSystemManager();

    struct Case {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {manager.queryPublicRootPath().q_str(), base + QStringLiteral("/public_root")},
        {manager.queryCoreDumpDirPath().q_str(), base + QStringLiteral("/coreDump")},
        {manager.queryPerUserDirectory(QStringLiteral("/a/b/c")).path(), base + QStringLiteral("/a/b/c")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QDir::cleanPath(c.path), QDir::cleanPath(c.expected));
        EXPECT_TRUE(QFileInfo(c.path).isDir()) << c.path.toStdString();
    }
}

// The response cache lives in the XDG cache folder, apart from the data, and is made on first query.
TEST(FileSystemManagerTest, CacheFolderIsTheXdgCacheFolder) {
    const QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    ASSERT_FALSE(cacheHome.isEmpty()) << "the tests must never write into the real cache";
    const QString path = ContextWorld::app().fileSystemManager().queryCacheDirectoryPath().q_str();
    EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    EXPECT_TRUE(QDir::cleanPath(path).startsWith(QDir::cleanPath(cacheHome) + QLatin1Char('/'))) << path.toStdString();
    EXPECT_FALSE(QDir::cleanPath(path).startsWith(QDir::cleanPath(perUserDirectory()))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
}

TEST(FileSystemManagerTest, PrivateRootsAreNamedByOrigin) {
    FileSystemManager& manager = ContextWorld::app().fileSystemManager();
    const QString base = perUserDirectory() + QStringLiteral("/private_root/");
    const std::pair<const char*, const char*> cases[] = {
        {"https://apps.example.com/start.jex", "https_apps.example.com"},
        {"https://apps.example.com:8443/start.jex", "https_apps.example.com_8443"},
        {"http://[::1]:80/x", "http_%3a%3a1_80"},
        {"file:///home/user/a.jex", "file_"},
    };
    for (const auto& [url, folder] : cases) {
        const QString path = manager.queryPrivateRootPath(HostLocator(QUrl(QString::fromLatin1(url)))).q_str();
        EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(base + QString::fromLatin1(folder))) << url;
        EXPECT_TRUE(QFileInfo(path).isDir()) << url;
    }
    EXPECT_NE(manager.queryPrivateRootPath(HostLocator(QUrl(QStringLiteral("https://h.example")))),
              manager.queryPrivateRootPath(HostLocator(QUrl(QStringLiteral("https://h.example:443")))));
}

TEST(FileSystemManagerTest, TheLastDialogFolderFollowsThePathGiven) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    test::writeTree(temp.path(), {{QStringLiteral("docs/a.txt"), "a"}});
    FileSystemManager manager;
    const QDir docs(temp.filePath(QStringLiteral("docs")));

    manager.setLastDialogPath(docs.path());
    EXPECT_EQ(manager.lastDialogPath(), docs) << "an existing folder";
    manager.setLastDialogPath(temp.path());
    manager.setLastDialogPath(docs.filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(manager.lastDialogPath(), docs) << "a file: its folder";
    manager.setLastDialogPath(temp.path());
    manager.setLastDialogPath(docs.filePath(QStringLiteral("new.txt")));
    EXPECT_EQ(manager.lastDialogPath(), docs) << "a file not made yet: the folder that would hold it";
    if (QFileInfo::exists(QStringLiteral("/dev/null"))) {
        manager.setLastDialogPath(QStringLiteral("/dev/null"));
        EXPECT_EQ(manager.lastDialogPath(), docs) << "neither file nor folder: no change";
    }
}

TEST(FileSystemManagerTest, TheLastDialogFolderSurvivesARestart) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        FileSystemManager manager;
        manager.setup();
        EXPECT_EQ(manager.lastDialogPath(), QDir(manager.queryPublicRootPath().q_str()))
            << "without a stored folder the public root";
        manager.setLastDialogPath(temp.path());
        manager.dispose();
    }
    EXPECT_EQ(AppSettings().value(QStringLiteral("filesystem/last_dialog_path")).toString(), temp.path());
    FileSystemManager next;
    next.setup();
    EXPECT_EQ(next.lastDialogPath(), QDir(temp.path()));
    AppSettings().remove(QStringLiteral("filesystem/last_dialog_path"));
}

class FileSystemMounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        test::writeTree(mTemp.path(), {
                                          {QStringLiteral("root/readme.txt"), "r"},
                                          {QStringLiteral("root/Notes.TXT"), "n"},
                                          {QStringLiteral("root/data.bin"), "b"},
                                          {QStringLiteral("root/img/real.png"), "x"},
                                          {QStringLiteral("root/sub/inner.txt"), "i"},
                                          {QStringLiteral("data/doc.txt"), "d"},
                                          {QStringLiteral("images/a.png"), "a"},
                                          {QStringLiteral("outside/secret.txt"), "s"},
                                      });
        mounter.setRootDir(QDir(dir(u"root")));
    }

    QString dir(const char16_t* name) const { return QDir(mTemp.path()).absoluteFilePath(QString::fromUtf16(name)); }

    QTemporaryDir mTemp;
    FileSystemMounter mounter;
};

TEST_F(FileSystemMounterTest, DeepestMountWins) {
    mounter.mount(vp(u"/data"), QDir(dir(u"data")));
    mounter.mount(vp(u"/data/img/"), QDir(dir(u"images")));
    struct Case {
        const char* path;
        QString expected;
    };
    const Case cases[] = {
        {"/data/img/a.png", dir(u"images") + QStringLiteral("/a.png")},
        {"/DATA/IMG/a.png", dir(u"images") + QStringLiteral("/a.png")},
        {"/data/doc.txt", dir(u"data") + QStringLiteral("/doc.txt")},
        {"/data/imgs/x", dir(u"data") + QStringLiteral("/imgs/x")},
        {"/data", dir(u"data")},
        {"/data/", dir(u"data") + QStringLiteral("/")},
        {"/readme.txt", dir(u"root") + QStringLiteral("/readme.txt")},
        {"/", dir(u"root") + QStringLiteral("/")},
        {"\\data\\img\\b", dir(u"images") + QStringLiteral("/b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mounter.mapPath(QString::fromLatin1(c.path)), native(c.expected)) << c.path;
    EXPECT_EQ(mounter.getFileInfo(vp(u"/data/img/a.png")).size(), 1);
}

TEST_F(FileSystemMounterTest, DotDotNeverLeavesTheVirtualTree) {
    mounter.mount(vp(u"/data"), QDir(dir(u"data")));
    ASSERT_TRUE(mounter.setCurrent(QStringLiteral("/data")));
    const QString root = native(dir(u"root"));
    const QString data = native(dir(u"data"));
    struct Case {
        const char* path;
        QString expected;
    };
    const Case cases[] = {
        {"..", root},
        {"../..", root},
        {"../../../outside/secret.txt", root + native(QStringLiteral("/outside/secret.txt"))},
        {"/../../outside", root + native(QStringLiteral("/outside"))},
        {"..\\..\\..\\outside", root + native(QStringLiteral("/outside"))},
        {"a/../../../..", root},
        {"./././..//..", root},
        {"x/../doc.txt", data + native(QStringLiteral("/doc.txt"))},
        {"/data/../data/../../..", root},
    };
    for (const Case& c : cases) {
        const QString mapped = mounter.mapPath(QString::fromLatin1(c.path));
        EXPECT_EQ(mapped, c.expected) << c.path;
        EXPECT_TRUE(mapped.startsWith(root) || mapped.startsWith(data)) << c.path;
    }
    EXPECT_FALSE(mounter.setCurrent(QStringLiteral("../../outside"))) << "the root holds no folder 'outside'";
    EXPECT_EQ(mounter.current(), QStringLiteral("/data"));
}

TEST_F(FileSystemMounterTest, ALinkNeverLeadsOutOfTheRootOrTheMount) {
    const QDir root(dir(u"root"));
    ASSERT_TRUE(QFile::link(dir(u"outside"), root.filePath(QStringLiteral("out"))));
    ASSERT_TRUE(QFile::link(dir(u"outside/secret.txt"), root.filePath(QStringLiteral("secret.txt"))));
    ASSERT_TRUE(QFile::link(dir(u"nowhere"), root.filePath(QStringLiteral("dangling"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("sub")), root.filePath(QStringLiteral("inside"))));
    ASSERT_TRUE(QFile::link(root.path(), QDir(dir(u"data")).filePath(QStringLiteral("up"))));
    mounter.mount(vp(u"/data"), QDir(dir(u"data")));

    for (const char* refused : {"/out", "/out/", "/out/secret.txt", "/out/new/file", "/secret.txt", "/dangling",
                                "/dangling/x", "/data/up", "/data/up/readme.txt"})
        EXPECT_EQ(mounter.mapPath(QString::fromLatin1(refused)), QString()) << refused;
    EXPECT_EQ(mounter.mapPath(QStringLiteral("/inside/inner.txt")), native(root.filePath(QStringLiteral("inside/inner.txt"))))
        << "a link that stays inside serves its path";
    EXPECT_EQ(mounter.mapPath(QStringLiteral("/data/doc.txt")), native(dir(u"data") + QStringLiteral("/doc.txt")));
    EXPECT_EQ(mounter.mapPath(QStringLiteral("/sub/new/file")), native(root.filePath(QStringLiteral("sub/new/file"))))
        << "paths that do not exist yet map as before";
    EXPECT_FALSE(mounter.getFileInfo(vp(u"/out/secret.txt")).exists());
    EXPECT_FALSE(mounter.setCurrent(QStringLiteral("/out")));
    EXPECT_TRUE(mounter.findFiles(vp(u"/out/"), Target::Files | Target::Directories).empty());
    EXPECT_TRUE(mounter.findFiles(vp(u"/out/*.txt"), Target::Files).empty());
}

// The disk reads a name up to its NUL: a path holding one would reach the link or the shorter
// name before it, which no check saw. Such a path maps to nothing, for every library that maps.
TEST_F(FileSystemMounterTest, APathHoldingANulMapsToNothing) {
    const QDir root(dir(u"root"));
    ASSERT_TRUE(QFile::link(dir(u"outside/secret.txt"), root.filePath(QStringLiteral("secret.txt"))));
    ASSERT_TRUE(QFile::link(dir(u"outside"), root.filePath(QStringLiteral("out"))));
    mounter.mount(vp(u"/data"), QDir(dir(u"data")));
    const QChar nul(0);
    for (const QString& path : {QStringLiteral("/secret.txt") + nul, QStringLiteral("/out") + nul + QStringLiteral("/x"),
                                QStringLiteral("/readme.txt") + nul, QStringLiteral("/data/doc.txt") + nul + QLatin1Char('x')})
        EXPECT_EQ(mounter.mapPath(path), QString()) << path.toStdString();
    EXPECT_FALSE(mounter.setCurrent(QStringLiteral("/sub") + nul));
    EXPECT_TRUE(mounter.findFiles(VirtualPath(string_t(QStringLiteral("/out") + nul + QStringLiteral("/*"))),
                                  Target::Files | Target::Directories)
                    .empty());
}

TEST_F(FileSystemMounterTest, CurrentDirectoryMovesOnlyToExistingFolders) {
    EXPECT_EQ(mounter.current(), QStringLiteral("/"));
    EXPECT_TRUE(mounter.setCurrent(QStringLiteral("sub")));
    EXPECT_EQ(mounter.current(), QStringLiteral("/sub"));
    EXPECT_EQ(mounter.mapPath(QStringLiteral("inner.txt")), native(dir(u"root") + QStringLiteral("/sub/inner.txt")));
    EXPECT_FALSE(mounter.setCurrent(QStringLiteral("missing")));
    EXPECT_FALSE(mounter.setCurrent(QStringLiteral("inner.txt"))) << "a file is no folder";
    EXPECT_EQ(mounter.current(), QStringLiteral("/sub"));
    EXPECT_EQ(mounter.toAbsolutePath(QStringLiteral("../img/")).toString().q_str(), QStringLiteral("/img/"));
}

TEST_F(FileSystemMounterTest, MountTableKeepsOneEntryPerPath) {
    EXPECT_FALSE(mounter.isMountPoint(vp(u"/data")));
    mounter.mount(vp(u"/data/"), QDir(dir(u"data")));
    EXPECT_TRUE(mounter.isMountPoint(vp(u"/data")));
    EXPECT_TRUE(mounter.isMountPoint(vp(u"/Data/")));
    EXPECT_FALSE(mounter.isMountPoint(vp(u"/data/x")));
    mounter.mount(vp(u"/DATA"), QDir(dir(u"images")));
    const FileSystemMounter::MountTable table = mounter.mountPoints();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->second, QDir(dir(u"images"))) << "mounting again replaces the folder";
    EXPECT_FALSE(table.begin()->first.hasLastSeparater());
}

TEST_F(FileSystemMounterTest, UnmountIsRefusedWhileTheCurrentDirectoryIsInside) {
    mounter.mount(vp(u"/data"), QDir(dir(u"data")));
    mounter.mount(vp(u"/data/img"), QDir(dir(u"images")));
    ASSERT_TRUE(mounter.setCurrent(QStringLiteral("/data/img")));
    EXPECT_FALSE(mounter.unmount(vp(u"/data")));
    EXPECT_FALSE(mounter.unmount(vp(u"/data/img")));
    EXPECT_EQ(mounter.mountPoints().size(), 2u);
    EXPECT_TRUE(mounter.unmount(vp(u"/elsewhere"))) << "nothing mounted there: nothing to refuse";
    ASSERT_TRUE(mounter.setCurrent(QStringLiteral("/")));
    EXPECT_TRUE(mounter.unmount(vp(u"/data")));
    EXPECT_EQ(mounter.mountPoints().size(), 1u);
}

TEST_F(FileSystemMounterTest, ListingGoesThroughTheMounts) {
    mounter.mount(vp(u"/img"), QDir(dir(u"images")));
    mounter.mount(vp(u"/docs"), QDir(dir(u"data")));
    mounter.mount(vp(u"/docs/deeper"), QDir(dir(u"data")));

    const auto all = mounter.findFiles(vp(u"/"), Target::Files | Target::Directories);
    const std::vector<QString> expected = {QStringLiteral("data.bin"), QStringLiteral("Notes.TXT"),
                                           QStringLiteral("readme.txt"), QStringLiteral("sub"),
                                           QStringLiteral("docs"), QStringLiteral("img")};
    EXPECT_EQ(names(all), expected) << "real entries by name, the shadowed real img only once, as the mount";
    EXPECT_EQ(all.back().second.absoluteFilePath(), QDir(dir(u"images")).absolutePath());

    const std::vector<QString> files = {QStringLiteral("data.bin"), QStringLiteral("Notes.TXT"),
                                        QStringLiteral("readme.txt")};
    EXPECT_EQ(names(mounter.findFiles(vp(u"/"), Target::Files)), files);
    const std::vector<QString> dirs = {QStringLiteral("sub"), QStringLiteral("docs"), QStringLiteral("img")};
    EXPECT_EQ(names(mounter.findFiles(vp(u"/"), Target::Directories)), dirs);

    const std::vector<QString> inDocs = {QStringLiteral("doc.txt"), QStringLiteral("deeper")};
    EXPECT_EQ(names(mounter.findFiles(vp(u"/docs/"), Target::Files | Target::Directories)), inDocs);
}

TEST_F(FileSystemMounterTest, AWildcardListsMatchingFilesAndMountPoints) {
    mounter.mount(vp(u"/a.txt.d"), QDir(dir(u"data")));
    mounter.mount(vp(u"/b.TXT"), QDir(dir(u"data")));
    mounter.mount(vp(u"/c.txt"), QDir(dir(u"data")));
    const std::vector<QString> expected = {QStringLiteral("Notes.TXT"), QStringLiteral("readme.txt"),
                                           QStringLiteral("c.txt")};
    EXPECT_EQ(names(mounter.findFiles(vp(u"/*.txt"), Target::Files | Target::Directories)), expected)
        << "files ignore case; mount points match exactly";
    const std::vector<QString> one = {QStringLiteral("readme.txt")};
    EXPECT_EQ(names(mounter.findFiles(vp(u"/readme.txt"), Target::Files)), one);
    EXPECT_TRUE(mounter.findFiles(vp(u"/nothing*"), Target::Files | Target::Directories).empty());
}

} // namespace
} // namespace jex
