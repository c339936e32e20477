// A path that holds a NUL character, given to every member of the file system that takes a
// path: the disk reads a name only up to its NUL, so such a path would name another entry
// than the one every check looked at (a link out of the root, a shorter name). Each member
// refuses it before the disk is touched, in the public root, the private root and a mounted
// folder alike.

#include <jex_core/objects/file_system_object.h>

#include "file_system_support.h"

#include <jexrt/runtime/app_settings.h>

#include <QFile>
#include <QFileInfo>

namespace jex::test {
namespace {

enum class Root { Public, Private, Mounted };

const char* const kRefused = "! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath";

// A member call; "%P" stands for the folder the links lie in (as a virtual path), "N" is the
// script variable holding a NUL and "%O" the outside folder as a quoted real path.
struct MemberCase {
    const char* member;
    std::string call;
};

const MemberCase kMembers[] = {
    {"open to read", "fs.open(\"%P/lfile\" + N, 1);"},
    {"open to read and write", "fs.open(\"%P/lfile\" + N, 3).write(\"x\");"},
    {"open to write", "var f = fs.open(\"%P/lfile\" + N, 2); f.write(\"x\"); f.close();"},
    {"open to append", "fs.open(\"%P/dangling\" + N, 4).write(\"x\");"},
    {"open a name cut short", "var f = fs.open(\"%P/n\" + N + \"ul.txt\", 2); f.write(\"x\"); f.close();"},
    {"findFiles", "out.report(fs.findFiles(\"%P/ldir\" + N + \"/*\").length);"},
    {"exists", "out.report(fs.exists(\"%P/lfile\" + N));"},
    {"isFile", "out.report(fs.isFile(\"%P/lfile\" + N));"},
    {"isFolder", "out.report(fs.isFolder(\"%P/ldir\" + N));"},
    {"getFileInfo", "out.report(fs.getFileInfo(\"%P/lfile\" + N).length);"},
    {"getVolumeInfo", "out.report(fs.getVolumeInfo(\"%P/ldir\" + N).totalSpace > 0);"},
    {"mapPath", "out.report(fs.mapPath(\"%P/lfile\" + N));"},
    {"changeFolder", "out.report(fs.changeFolder(\"%P/ldir\" + N), fs.pathName);"},
    {"createFolder", "out.report(fs.createFolder(\"%P/ldir\" + N + \"/made\"));"},
    {"deleteFile", "out.report(fs.deleteFile(\"%P/lfile\" + N, 3));"},
    {"copy from", "out.report(fs.copy(\"%P/lfile\" + N, \"%P/copied.txt\", 3));"},
    {"copy to", "out.report(fs.copy(\"%P/inside.txt\", \"%P/lfile\" + N, 3));"},
    {"rename from", "out.report(fs.rename(\"%P/lfile\" + N, \"%P/moved.txt\", 3));"},
    {"rename to", "out.report(fs.rename(\"%P/inside.txt\", \"%P/dangling\" + N, 3));"},
    {"mount at", "out.report(fs.mount(\"p\", \"/other\" + N, %O));"},
    {"mount a folder", "out.report(fs.mount(\"p\", \"/other\", %O + N + \"/x\"));"},
    {"unmount", "fs.unmount(\"/m\" + N);"},
    {"createTempFile", "out.report(FileSystem.createTempFile(\"t\" + N + \"/x\").isValid);"},
    {"getFileIcon", "out.report(FileSystem.getFileIcon(\"txt\" + N).length);"},
};

class NulPaths : public FileSystemScript, public ::testing::WithParamInterface<Root> {
protected:
    void SetUp() override {
        AppSettings().remove(QStringLiteral("filesystem/mount"));
        ASSERT_TRUE(mOutside.isValid() && mMounted.isValid());
        mFolder = GetParam() == Root::Public    ? publicRoot()
                  : GetParam() == Root::Private ? privateRoot()
                                                : mMounted.path();
        setDiskLevel(0);
    }

    void TearDown() override {
        QDir(mFolder).removeRecursively();
        AppSettings().remove(QStringLiteral("filesystem/mount"));
    }

    // The outside folder and the links' folder as each case finds them: a file and a folder
    // outside, and in the folder a file of its own and links to the outside.
    void prepare() {
        for (const QString& folder : {mOutside.path(), mFolder}) {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        writeTree(mOutside.path(), {{QStringLiteral("secret.txt"), "s"}, {QStringLiteral("dir/a.txt"), "a"}});
        writeTree(mFolder, {{QStringLiteral("inside.txt"), "i"}});
        const std::pair<const char*, const char*> links[] = {
            {"lfile", "secret.txt"}, {"dangling", "missing.txt"}, {"ldir", "dir"}};
        for (const auto& [name, target] : links)
            ASSERT_TRUE(QFile::link(mOutside.filePath(QString::fromLatin1(target)),
                                    QDir(mFolder).filePath(QString::fromLatin1(name))));
    }

    // What the disk holds: each file outside with its bytes, then the entries of the links'
    // folder.
    std::string disk() const {
        std::string shown;
        for (const auto& [path, bytes] : readTree(mOutside.path()))
            shown += path.toStdString() + "=" + bytes.toStdString() + " ";
        shown += "|";
        for (const QString& name : QDir(mFolder).entryList(
                 QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            shown += " " + name.toStdString();
        return shown;
    }

    std::string script(const MemberCase& c) {
        std::string text = std::string("var N = String.fromCharCode(0); var fs = new FileSystem(") +
                           (GetParam() == Root::Public ? "0" : "1") + ");\n";
        if (GetParam() == Root::Mounted)
            text += "fs.mount(\"p\", \"/m\", " + quoted(mMounted.path()) + ");\n";
        text += c.call;
        const std::pair<const char*, std::string> names[] = {
            {"%P", GetParam() == Root::Mounted ? "/m" : ""}, {"%O", quoted(mOutside.path())}};
        for (const auto& [name, value] : names)
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, 2, value);
        return text;
    }

    QTemporaryDir mOutside;
    QTemporaryDir mMounted;
    QString mFolder;
};

TEST_P(NulPaths, EveryMemberRefusesThePathAndTouchesNothing) {
    for (const MemberCase& c : kMembers) {
        SCOPED_TRACE(c.member);
        prepare();
        const std::string before = disk();
        // Nothing is reported before the refusal.
        EXPECT_EQ(run(script(c)), std::vector<std::string>{kRefused});
        EXPECT_EQ(disk(), before);
    }
}

TEST_P(NulPaths, TheHiddenLengthQueryRefusesThePath) {
    prepare();
    run(script({"a file system", "out.report(fs);"}));
    ASSERT_EQ(values.size(), 1u);
    IJEXObject* fs = values[0][0].object();
    ASSERT_NE(fs, nullptr);
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(
        string_t(QString::fromLatin1(GetParam() == Root::Mounted ? "/m/lfile" : "/lfile") + QChar(0))));
    EXPECT_EQ(called(context(), values[0][0], u"<getLength>", std::move(args)), kRefused);
}

INSTANTIATE_TEST_SUITE_P(Roots, NulPaths, ::testing::Values(Root::Public, Root::Private, Root::Mounted),
                         [](const ::testing::TestParamInfo<Root>& info) {
                             return std::string(info.param == Root::Public    ? "Public"
                                                : info.param == Root::Private ? "Private"
                                                                              : "Mounted");
                         });

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
