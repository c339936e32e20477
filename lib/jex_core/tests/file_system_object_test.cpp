// The file system's roots and virtual paths, the File object and the queries, on real
// folders of a private world: where roots lie, how virtual paths map (links included), the
// current folder, path texts, opening, reading and writing files, file records, listings,
// the hidden length query and temporary files.

#include <jex_core/objects/file_object.h>
#include <jex_core/objects/file_system_object.h>

#include "file_system_support.h"
#include "support/disk_limit.h"
#include "support/fifo.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/method.h>

#include <QFile>
#include <QFileInfo>


namespace jex::test {
namespace {

using objects::core::FileObject;
using objects::core::FileSystemObject;

TEST(FileSystemDeclaration, DeclaresItsMembersAndEnumerations) {
    const ClassSpec& spec = FileSystemObject::spec();
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::FileSystem"));
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"pathName"));
    EXPECT_EQ(spec.methods(false).size(), 19u);
    EXPECT_EQ(spec.methods(true).size(), 6u);
    ASSERT_EQ(spec.enums().size(), 4u);
    EXPECT_EQ(spec.enums()[1].name(), sym(u"OpenMode"));
    EXPECT_TRUE(spec.methods(false).back().apiInfo().isHidden()) << "<getLength>";
    EXPECT_EQ(std::uint32_t(FileObject::spec().features()), 0x200u);
    EXPECT_EQ(FileObject::spec().defaultPropertyName(), sym(u"isValid"));
}

class FileSystemPaths : public FileSystemScript {};

TEST_F(FileSystemPaths, RootsLieUnderThePerUserDirectory) {
    const QString perUser = perUserDirectory();
    EXPECT_TRUE(perUser.startsWith(privateHome()) || !perUser.startsWith(QDir::homePath()));
    const std::string root = quoted(QDir::toNativeSeparators(perUser + QStringLiteral("/public_root")));
    const std::string mine = quoted(QDir::toNativeSeparators(perUser + QStringLiteral("/private_root/file_")));
    EXPECT_EQ(run("out.report(new FileSystem().mapPath(\"\"), new FileSystem(2).mapPath(\"\"));"
                  "out.report(new FileSystem(1).mapPath(\"\"), new FileSystem().pathName);"),
              (std::vector<std::string>{root + " " + root, mine + " \"/\""}));
}

TEST_F(FileSystemPaths, VirtualPathsMapInsideTheRoot) {
    const QString root = publicRoot();
    const auto mapped = [&root](const char* rest) { return quoted(QDir::toNativeSeparators(root + rest)); };
    struct Case {
        const char* vpath;
        std::string expected;
    };
    const Case cases[] = {
        {"a/b", mapped("/a/b")},          {"/a/b", mapped("/a/b")},   {"../../x", mapped("/x")},
        {"a\\\\b", mapped("/a/b")},       {"/", mapped("/")},         {"docs/", mapped("/docs/")},
        {"C:\\\\data", mapped("/C:/data")}, {"a/./../../b", mapped("/b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(std::string("new FileSystem().mapPath(\"") + c.vpath + "\")"), c.expected) << c.vpath;
}

TEST_F(FileSystemPaths, ALinkLeadingOutOfTheRootIsAnIncorrectPath) {
    QTemporaryDir outside;
    writeTree(outside.path(), {{QStringLiteral("secret.txt"), "s"}});
    const QString link = publicRoot() + QStringLiteral("/escape");
    ASSERT_TRUE(QFile::link(outside.path(), link));
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.findFiles(\"escape/\").length);\n"
                  "fs.open(\"escape/secret.txt\", 1);"),
              (std::vector<std::string>{"0", "! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"}));
    QFile::remove(link);
}

TEST_F(FileSystemPaths, TheCurrentFolderMovesToExistingFoldersOnly) {
    QDir(publicRoot()).mkpath(QStringLiteral("docs/sub"));
    EXPECT_EQ(run("var fs = new FileSystem(); out.report(fs.changeFolder(\"missing\"), fs.pathName);"
                  "out.report(fs.changeFolder(\"docs/\"), fs.pathName, fs.mapPath(\"sub\"));"),
              (std::vector<std::string>{
                  "false \"/\"",
                  "true \"/docs/\" " + quoted(QDir::toNativeSeparators(publicRoot() + QStringLiteral("/docs/sub")))}));
}

class MakePathCases : public FileSystemScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(MakePathCases, IsAPureTextOperation) {
    EXPECT_EQ(evaluate(std::string("new FileSystem().makePath(") + GetParam().expression + ")"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MakePathCases,
    ::testing::Values(ExpressionCase{"\"a\", \"b\"", "\"a/b\""}, ExpressionCase{"\"/a\", \"b/\"", "\"/a/b/\""},
                      ExpressionCase{"\"a\", \"..\", \"..\", \"c\"", "\"c\""}, ExpressionCase{"\"\", \"a\"", "\"/a\""},
                      ExpressionCase{"\"a\", \"./b\"", "\"a/b\""}, ExpressionCase{"\"a\", \"\"", "\"a/\""},
                      ExpressionCase{"\"a\", \"..\"", "\"\""}, ExpressionCase{"\"\\\\x\", \"y\"", "\"x/y\""}));

class FileObjects : public FileSystemScript {};

TEST_F(FileObjects, ReadLinesKeepTheirEnds) {
    writeTree(publicRoot(), {{QStringLiteral("lines.txt"), QByteArray("a\r\nb")}});
    EXPECT_EQ(run("var f = new FileSystem().open(\"lines.txt\", 1);\n"
                  "out.report(f.readLine() == \"a\\r\\n\", f.readLine(), f.readLine() == null, f.isEof);\n"
                  "f.seek(1); out.report(f.read(0).length, f.read().length, f.read().length, f.position);\n"
                  "f.close(); out.report(f.isValid); f.read();"),
              (std::vector<std::string>{"true \"b\" true true", "0 3 0 4", "false",
                                        "! JEX::Common::Core::File-1:1 General_NotOpen"}));
}

TEST_F(FileObjects, WritesTheStreamRuleBytesAndChecksTheMode) {
    EXPECT_EQ(run("var fs = new FileSystem(); var f = fs.open(\"out.bin\", 2);\n"
                  "out.report(f.write(1), f.write(\"A\"), f.write(true), f.fileName); f.close();\n"
                  "out.report(fs.getFileInfo(\"out.bin\").length + 0); fs.open(\"out.bin\", 1).write(1);"),
              (std::vector<std::string>{"true true true \"out.bin\"", "9",
                                        "! JEX::Common::Core::File-1:3 General_NotWriteMode"}));
    EXPECT_EQ(readBytes(publicRoot() + QStringLiteral("/out.bin")), QByteArray("\x01\0\0\0\0\0\0\0A", 9));
}

TEST_F(FileObjects, AWriteOnlyFileIsNotRead) {
    EXPECT_EQ(run("new FileSystem().open(\"wo.bin\", 2).read();"),
              (std::vector<std::string>{"! JEX::Common::Core::File-1:2 General_NotReadMode"}));
}

TEST_F(FileObjects, AppendModeAddsToTheEnd) {
    writeTree(publicRoot(), {{QStringLiteral("log.txt"), QByteArray("x")}});
    EXPECT_EQ(run("var f = new FileSystem().open(\"log.txt\", 6); out.report(f.write(\"yz\")); f.close();"),
              (std::vector<std::string>{"true"}));
    EXPECT_EQ(readBytes(publicRoot() + QStringLiteral("/log.txt")), QByteArray("xyz"));
}

// OPEN_APPEND alone is a write at the end, as Qt's open makes it, on every road that writes
// into the file: its own write, a stream over it, a converter over it; a file that does not
// exist yet is made.
TEST_F(FileObjects, AppendAloneWritesAtTheEndOnEveryRoad) {
    struct Road {
        const char* what;
        const char* writes; // with f the file opened to append
    };
    const Road roads[] = {
        {"its own write", "out.report(f.write(\"yz\")); f.close();"},
        {"a stream", "var s = new ByteStream(f); s.write(\"yz\"); s.close(); out.report(true);"},
        {"a converter", "var c = new TextConverter(f, \"UTF-8\", \"UTF-8\"); c.write(\"yz\"); c.close(); "
                        "out.report(true);"},
    };
    for (const Road& road : roads) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (existing ? ", an existing file" : ", a new file"));
            const QString path = publicRoot() + QStringLiteral("/log.txt");
            QFile::remove(path);
            if (existing)
                writeTree(publicRoot(), {{QStringLiteral("log.txt"), QByteArray("x")}});
            lines.clear();
            EXPECT_EQ(run(std::string("var f = new FileSystem().open(\"log.txt\", FileSystem.OPEN_APPEND);\n") +
                          road.writes),
                      (std::vector<std::string>{"true"}));
            EXPECT_EQ(readBytes(path), existing ? QByteArray("xyz") : QByteArray("yz"));
        }
    }
    lines.clear();
    EXPECT_EQ(run("new FileSystem().open(\"log.txt\", 4).read();"),
              (std::vector<std::string>{"! JEX::Common::Core::File-1:2 General_NotReadMode"}));
}

// A name as long as the disk takes, ASCII or not: the copy that replaces the file at close is
// named so that it fits too, so the file can be written again and again.
TEST_F(FileObjects, AFileOfANameAsLongAsTheDiskTakesIsWrittenAgain) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString names[] = {QString(248, QLatin1Char('a')), QString(250, QLatin1Char('b')),
                             QString(255, QLatin1Char('c')), emoji.repeated(63) + QStringLiteral("abc")};
    const QString folder = publicRoot() + QStringLiteral("/long");
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::string path = "\"long/" + name.toStdString() + "\"";
        lines.clear();
        EXPECT_EQ(run("var fs = new FileSystem();\n"
                      "var texts = [\"first\", \"second\", \"third\"];\n"
                      "for (var i in texts) {\n"
                      "  var f = fs.open(" + path + ", FileSystem.OPEN_WRITE); f.write(texts[i]); f.close();\n"
                      "}\n"
                      "out.report(fs.open(" + path + ", 1).read().length);"),
                  (std::vector<std::string>{"5"}));
        EXPECT_EQ(readBytes(folder + QLatin1Char('/') + name), QByteArray("third"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{name})
            << "no copy left beside it";
    }
}

// A name longer than the disk takes names no file that can be made or found: open refuses it
// at once, naming its length, in every mode.
TEST_F(FileObjects, ANameLongerThanTheDiskTakesIsRefusedAtOpen) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString names[] = {QString(256, QLatin1Char('d')), emoji.repeated(64)};
    for (const QString& name : names) {
        for (const int mode : {1, 2, 3, 4}) {
            SCOPED_TRACE(mode);
            lines.clear();
            EXPECT_EQ(run("var f = new FileSystem().open(\"" + name.toStdString() + "\", " + std::to_string(mode) +
                          "); f.write(\"x\"); f.close();"),
                      (std::vector<std::string>{"! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath(a name "
                                                "of 256 bytes is longer than the disk takes (255 bytes))"}));
        }
    }
    EXPECT_EQ(QDir(publicRoot()).entryList({QStringLiteral("dd*")}, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(FileObjects, ScriptsCannotMakeOne) {
    EXPECT_EQ(run("new File();"),
              (std::vector<std::string>{"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::File)"}));
}

TEST_F(FileObjects, AStreamReadsAFileWhole) {
    writeTree(publicRoot(), {{QStringLiteral("ten.bin"), QByteArray("0123456789")}});
    EXPECT_EQ(run("var s = new ByteStream(new FileSystem().open(\"ten.bin\", 1));\n"
                  "out.report(s.read(4).length, s.read().length); s.close(true);"),
              (std::vector<std::string>{"4 6"}));
}

// The native object, for devices no script path reaches.
Reference::Local<FileObject> nativeFile(ActorContext& context, const QString& path, QIODevice::OpenMode mode) {
    const Class& cls = Class::getClassFromSpec(context, FileObject::spec());
    return Reference::Local<FileObject>::make(context, cls, symbol_t(), QString(), path, mode, false);
}

Variant call(IJEXObject& object, const char16_t* member, std::vector<Variant> args = {}) {
    return object.method(sym(member), -1).invoke(std::move(args), false);
}

TEST_F(FileObjects, AWriteTheDiskDoesNotTakeIsAFailure) {
    const Reference::Local<FileObject> file =
        nativeFile(context(), publicRoot() + QStringLiteral("/limited.bin"), QIODevice::ReadWrite);
    ASSERT_TRUE(file->getFile().isOpen());
    const DiskLimit full(2);
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(string_t(u"data")));
    EXPECT_FALSE(call(*file, u"write", std::move(args)).toBoolean());
}

// Only regular files are opened: the open of a FIFO would wait for its other end for ever.
TEST_F(FileObjects, AFifoOrAFolderIsNeverOpened) {
    ASSERT_TRUE(QDir().mkpath(publicRoot() + QStringLiteral("/folder")));
    const Fifo fifo(publicRoot() + QStringLiteral("/pipe"));
    ASSERT_TRUE(fifo.made);
    EXPECT_EQ(run("var fs = new FileSystem();\n"
                  "out.report(fs.open(\"pipe\", 1).isValid, fs.open(\"pipe\", 2).isValid, fs.open(\"pipe\", 3).isValid, "
                  "fs.open(\"pipe\", 4).isValid, fs.open(\"folder\", 2).isValid, fs.open(\"new.txt\", 4).isValid);"),
              (std::vector<std::string>{"false false false false false true"}));
    EXPECT_TRUE(QFileInfo(publicRoot() + QStringLiteral("/pipe")).exists()) << "the FIFO is not replaced";
}

TEST_F(FileObjects, AReadPastTheBinaryLimitIsAnIOError) {
    const QString path = publicRoot() + QStringLiteral("/sparse.bin");
    {
        QFile sparse(path);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64(3) << 30)) << "a sparse file of 3 GiB takes no room";
    }
    // The error names the limit and what was asked, on the file and on a stream that reads it.
    EXPECT_EQ(run("var f = new FileSystem().open(\"sparse.bin\", 1); out.report(f.read(4).length); f.read();"),
              (std::vector<std::string>{"4", "! JEX::Common::Core::Stream-1:6 General_IOError(3221225468 bytes are "
                                             "more than a binary value holds (2147483622 bytes))"}));
    lines.clear();
    EXPECT_EQ(run("new ByteStream(new FileSystem().open(\"sparse.bin\", 1)).read();"),
              (std::vector<std::string>{"! JEX::Common::Core::Stream-1:6 General_IOError(3221225472 bytes are more "
                                        "than a binary value holds (2147483622 bytes))"}));
    QFile::remove(path);
}

TEST_F(FileObjects, TemporaryFilesArePlainNamedAndDistinct) {
    const std::vector<std::string> seen =
        run("var a = FileSystem.createTempFile(\"pfx\"); var b = FileSystem.createTempFile();\n"
            "out.report(a.isValid, b.isValid, a.pathName == b.pathName, a.fileName == a.pathName);\n"
            "out.report(a.write(\"x\"), a.seek(0), a.read().length);\n"
            "FileSystem.createTempFile(\"../escape\");");
    EXPECT_EQ(seen, (std::vector<std::string>{"true true false true", "true true 1",
                                              "! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"}));
}

TEST_F(FileObjects, ATemporaryFileNameHasNoFolder) {
    EXPECT_EQ(run("FileSystem.createTempFile(\"a/b\");"),
              (std::vector<std::string>{"! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"}));
}

TEST_F(FileObjects, AFileIconTypeIsAPlainName) {
    EXPECT_EQ(run("FileSystem.getFileIcon(\"../x\");"),
              (std::vector<std::string>{"! JEX::Common::Core::FileSystem-1:2 General_IncorrectPath"}));
}

TEST_F(FileObjects, FileIconsNeedTheImageClass) {
    EXPECT_EQ(run("FileSystem.getFileIcon(\"txt\");"),
              (std::vector<std::string>{"! SYS-21:1 ClassAccess_ClassNotFound(JEX::Common::UI::Image)"}));
}

class FileQueries : public FileSystemScript {};

TEST_F(FileQueries, AFileRecordNamesItsParts) {
    writeTree(publicRoot(), {{QStringLiteral("docs/report.tar.gz"), QByteArray("12345")}});
    EXPECT_EQ(run("var i = new FileSystem().getFileInfo(\"docs/report.tar.gz\");\n"
                  "out.report(str(i.baseName), str(i.fullBaseName), str(i.suffix), str(i.fileName), i.length + 0);\n"
                  "out.report(i.isReadble + 0, i.isWritable + 0, i.isHidden + 0, i.lastAccesTime);\n"
                  "new FileSystem().getFileInfo(\"docs/none\");"),
              (std::vector<std::string>{"\"report\" \"report.tar\" \"gz\" \"report.tar.gz\" 5", "1 1 0 <JEX::Common::Core::Date>",
                                        "! JEX::Common::Core::FileSystem-1:5 General_FileNotFound"}));
}

TEST_F(FileQueries, TestsAndListingsFollowTheVirtualTree) {
    writeTree(publicRoot(), {{QStringLiteral("list/a.txt"), "a"}, {QStringLiteral("list/B.TXT"), "b"},
                             {QStringLiteral("list/c.bin"), "c"}, {QStringLiteral("list/sub/d.txt"), "d"}});
    EXPECT_EQ(run("var fs = new FileSystem(); fs.changeFolder(\"list/sub\");\n"
                  "out.report(fs.exists(\"d.txt\"), fs.isFile(\"d.txt\"), fs.isFolder(\"/list/sub\"), "
                  "fs.isFile(\"/list/sub\"));\n"
                  "var n = fs.findFiles(\"list/*.txt\", 1); out.report(n.length, str(n[0]), str(n[1]));\n"
                  "var all = fs.findFiles(\"list\"); out.report(all.length, str(all[3]));\n"
                  "out.report(fs.findFiles(\"list\", 2).length, fs.findFiles(\"list\", 4).length);"),
              (std::vector<std::string>{"true true true false", "2 \"a.txt\" \"B.TXT\"", "4 \"sub\"", "1 0"}));
}

TEST_F(FileQueries, TheHiddenLengthQueryMapsEveryPath) {
    writeTree(publicRoot(), {{QStringLiteral("len.bin"), QByteArray("abc")}});
    // A "drive" path in the working folder: before, it was read there, outside every root.
    QTemporaryDir work;
    writeTree(work.path(), {{QStringLiteral("C:/secret.txt"), QByteArray("12345")}});
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    run("var fs = new FileSystem(); out.report(fs);");
    ASSERT_EQ(values.size(), 1u);
    IJEXObject* fs = values[0][0].object();
    ASSERT_NE(fs, nullptr);
    const auto length = [fs](const char16_t* path) {
        std::vector<Variant> args;
        args.emplace_back(Primitive::String(string_t(path)));
        return call(*fs, u"<getLength>", std::move(args)).toInteger();
    };
    EXPECT_EQ(length(u"len.bin"), 3);
    EXPECT_EQ(length(u"missing"), -1);
    EXPECT_EQ(length(u"C:/secret.txt"), -1);
    EXPECT_EQ(length(u"C:\\secret.txt"), -1);
    QDir::setCurrent(previous);
}

TEST_F(FileQueries, AVolumeRecordDescribesTheRootsDisk) {
    EXPECT_EQ(run("var v = new FileSystem().getVolumeInfo(); out.report(v.totalSpace > 0, v.freeSpace >= 0);"),
              (std::vector<std::string>{"true true"}));
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) { return jex::test::runWithWidgets(argc, argv); }
