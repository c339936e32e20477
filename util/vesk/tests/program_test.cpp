// Runs the built archiver on temporary folders and checks its files, output and exit codes.

#include "archiver_modes.h"
#include "archiver_params.h"
#include "command_line.h"

#include "support/address_sanitizer.h"
#include "support/files.h"
#include "support/process.h"
#include "support/qt_app.h"

#include <jex/archive/archive.h>
#include <jex/crypto/cipher.h>
#include <jex/types/codepage.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace jex::vesk {
namespace {

using jex::test::ProgramRun;
using jex::test::readBytes;
using jex::test::readTree;
using jex::test::Tree;
using jex::test::writeTree;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication);

const Tree kProject = {
    {QStringLiteral("project.xml"), QByteArray("<project/>")},
    {QStringLiteral("main.jex"), QByteArray("var a = \"#x\" # note\n/* block\n */b\n")},
    {QStringLiteral("img/logo.png"), QByteArray("\x89PNG # not a comment", 20)},
    {QStringLiteral("img/deep/style.css"), QByteArray("a { } /* keep */\n")},
    {QStringLiteral("lib/util.jex60"), QByteArray("x # drop\n")},
    {QStringLiteral(".hidden"), QByteArray("secret")},
    {QStringLiteral(".git/config"), QByteArray("[core]")},
    {QStringLiteral("notes.bak"), QByteArray("old")},
    {QStringLiteral("README"), QByteArray("no suffix")},
    {QStringLiteral("x.bak.old"), QByteArray("kept")},
};

// The peak resident memory (KiB) of one run of the archiver, from Python's wait4.
struct MeasuredRun {
    long peakKiB = -1;
    int code = -1;
};

QString lines(const ProgramRun& run) { return run.out + run.err; }

// A tree as lines of its paths and bodies, readable where two trees differ.
std::string listing(const Tree& tree) {
    std::string text;
    for (const auto& [path, bytes] : tree)
        text += path.toStdString() + " = " + bytes.toPercentEncoding().toStdString() + "\n";
    return text;
}

class VeskProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        work = temp.filePath(QStringLiteral("work"));
        project = temp.filePath(QStringLiteral("project"));
        ASSERT_TRUE(QDir().mkpath(work));
        writeTree(project, kProject);
    }
    // Qt reads names as text and cannot remove a file whose name is none, which some tests make:
    // the tree goes by its names' bytes, whatever the test left.
    void TearDown() override {
        ::nftw(QFile::encodeName(temp.path()).constData(),
               [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }

    // The archiver in the work folder, with a known locale and no password from outside.
    ProgramRun vesk(const QStringList& args, const QProcessEnvironment& extra = {},
                    std::chrono::milliseconds timeout = std::chrono::minutes(1)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QString::fromLatin1(kPasswordVariable));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        return jex::test::runProgram(process, QStringLiteral(VESK_PROGRAM), args, timeout);
    }

    MeasuredRun measured(const QStringList& args) {
        const char* script = R"PY(
import os, subprocess, sys
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
print(usage.ru_maxrss, os.waitstatus_to_exitcode(status))
)PY";
        QProcess process;
        process.setWorkingDirectory(work);
        const ProgramRun run = jex::test::runProgram(
            process, QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), QString::fromLatin1(script), QStringLiteral(VESK_PROGRAM)} + args);
        const QStringList fields = run.out.trimmed().split(QLatin1Char(' '));
        MeasuredRun result;
        if (run.code == 0 && fields.size() == 2) {
            result.peakKiB = fields[0].toLong();
            result.code = fields[1].toInt();
        }
        return result;
    }

    QString inWork(const char* name) const { return QDir(work).filePath(QString::fromUtf8(name)); }

    // The archiver packing the project into `out`, or exporting it there.
    ProgramRun packOrExport(bool exporting, const QString& out) {
        QStringList args{QStringLiteral("-o"), out, project};
        if (exporting)
            args.prepend(QStringLiteral("-e"));
        return vesk(args);
    }

    // Another program run in the work folder (or another), in the locale the archiver runs in.
    ProgramRun peer(const QString& program, const QStringList& args, const QString& folder = QString()) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.isEmpty() ? work : folder);
        return jex::test::runProgram(process, program, args);
    }

    // The files that unzip and python's zipfile extract from an archive of the work folder
    // (each after testing every entry's CRC), by the program's name.
    std::vector<std::pair<QString, Tree>> extractedByPeers(const char* archive) {
        std::vector<std::pair<QString, Tree>> trees;
        const QString name = inWork(archive);
        const QString byUnzip = temp.filePath(QStringLiteral("by-unzip"));
        const QString byPython = temp.filePath(QStringLiteral("by-python"));
        QDir(byUnzip).removeRecursively();
        QDir(byPython).removeRecursively();
        const ProgramRun tested = peer(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), name});
        EXPECT_EQ(tested.code, 0) << lines(tested).toStdString();
        // -n: a second entry of one name is left out rather than asked about.
        const ProgramRun unzipped =
            peer(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-qn"), name, QStringLiteral("-d"), byUnzip});
        EXPECT_EQ(unzipped.code, 0) << lines(unzipped).toStdString();
        trees.emplace_back(QStringLiteral("unzip"), readTree(byUnzip));
        const ProgramRun python = peer(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral("-c"),
                                        QStringLiteral("import sys, zipfile\n"
                                                       "z = zipfile.ZipFile(sys.argv[1])\n"
                                                       "assert z.testzip() is None\n"
                                                       "z.extractall(sys.argv[2])\n"),
                                        name, byPython});
        EXPECT_EQ(python.code, 0) << lines(python).toStdString();
        trees.emplace_back(QStringLiteral("python3 zipfile"), readTree(byPython));
        return trees;
    }

    // The names that zip, zipinfo and python's zipfile list in an archive of the work folder,
    // sorted, by the program's name. zip shows a name that the archive flags as UTF-8 with its
    // characters as "#U" and four hexadecimal digits, or "#L" and six beyond the BMP.
    std::vector<std::pair<QString, QStringList>> listedByPeers(const char* archive) {
        const QString name = inWork(archive);
        const auto listed = [](const ProgramRun& run, const QString& indent) {
            static const QRegularExpression escaped(QStringLiteral("#U([0-9a-f]{4})|#L([0-9a-f]{6})"));
            QStringList names;
            for (const QString& line : run.out.split(QLatin1Char('\n'))) {
                if (!line.startsWith(indent) || line.trimmed().isEmpty() || line.startsWith(indent + QLatin1Char(' ')))
                    continue;
                QString shown = line.mid(indent.size());
                for (QRegularExpressionMatch m; (m = escaped.match(shown)).hasMatch();) {
                    const char32_t code = m.captured(1).isEmpty() ? m.captured(2).toUInt(nullptr, 16) : m.captured(1).toUInt(nullptr, 16);
                    shown.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&code, 1));
                }
                names << shown;
            }
            names.sort();
            return names;
        };
        return {
            {QStringLiteral("zip -sf"), listed(peer(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-sf"), name}), QStringLiteral("  "))},
            {QStringLiteral("zipinfo -1"), listed(peer(QStringLiteral("/usr/bin/zipinfo"), {QStringLiteral("-1"), name}), QString())},
            {QStringLiteral("python3 namelist"),
             listed(peer(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import sys, zipfile\nprint('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))"), name}),
                    QString())},
        };
    }

    static bool havePeers() {
        for (const char* program : {"/usr/bin/zip", "/usr/bin/unzip", "/usr/bin/zipinfo", "/usr/bin/python3"})
            if (!QFileInfo::exists(QString::fromLatin1(program)))
                return false;
        return true;
    }

    // The project as archive and export modes see it: no hidden files.
    static Tree visibleProject() {
        Tree tree = kProject;
        tree.erase(QStringLiteral(".hidden"));
        tree.erase(QStringLiteral(".git/config"));
        return tree;
    }

    QTemporaryDir temp;
    QString work;
    QString project;
};

// ----- command line refusals -----

TEST_F(VeskProgramTest, HelpPrintsOptionsAndSucceeds) {
    for (const char* option : {"-h", "--help"}) {
        const ProgramRun run = vesk({QString::fromLatin1(option)});
        EXPECT_EQ(run.code, ExitSuccess) << option;
        for (const char* part : {"-k <key>", "--key-file <path>", "-o <out_file>", "-i <ignore_extentions>", "-c", "-e",
                                 "-x", "-v", "dir", "対象フォルダ", "指定フォルダ以下をアーカイブしVESKファイルを作成します",
                                 "アーカイブファイルを持つ人には内容を何も隠しません"})
            EXPECT_TRUE(run.out.contains(QString::fromUtf8(part))) << option << " lacks " << part;
    }
    EXPECT_TRUE(QDir(work).isEmpty());
}

TEST_F(VeskProgramTest, CommandLineRefusalsExitWithOne) {
    const QString badTarget = QString::fromUtf8("Error : 対象ディレクトリが不正です");
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{}, badTarget},
        {{project, project}, badTarget},
        {{QString()}, badTarget},
        {{QStringLiteral("-z"), project}, QStringLiteral("Unknown option 'z'")},
        {{project, QStringLiteral("-k")}, QStringLiteral("Missing value after '-k'")},
        {{project, QStringLiteral("-i")}, QStringLiteral("Missing value after '-i'")},
        {{QStringLiteral("-e"), project}, QString::fromUtf8("Error : オプションe指定時はoも併せて指定して下さい")},
        {{QStringLiteral("-e"), QStringLiteral("-o"), project + QStringLiteral("/OUT"), project},
         QString::fromUtf8("Error : 対象フォルダまたはその階層下を出力フォルダに指定することはできません")},
        {{QStringLiteral("-k"), QStringLiteral("a"), QStringLiteral("--key-file"), QStringLiteral("k.txt"), project},
         QString::fromUtf8("は同時に指定できません")},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vesk(c.args);
        EXPECT_EQ(run.code, ExitCommandLine) << c.args.join(' ').toStdString();
        EXPECT_TRUE(lines(run).contains(c.expected)) << lines(run).toStdString();
        // Debug entries never reach the console.
        EXPECT_FALSE(run.out.contains(QStringLiteral(">>>"))) << run.out.toStdString();
    }
    EXPECT_TRUE(QDir(work).isEmpty());
    EXPECT_EQ(readTree(project), kProject);
}

TEST_F(VeskProgramTest, ExportBesideTargetWithSharedPrefixIsAccepted) {
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("empty/inner")));
    const QString sibling = temp.filePath(QStringLiteral("project2"));
    const ProgramRun run = vesk({QStringLiteral("-e"), QStringLiteral("-o"), sibling, project});
    EXPECT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("エクスポートが完了しました")));
    EXPECT_EQ(readTree(sibling), visibleProject());
    // Export copies folders as such, empty ones included; hidden ones stay behind.
    EXPECT_TRUE(QFileInfo(QDir(sibling).filePath(QStringLiteral("empty/inner"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(sibling).filePath(QStringLiteral(".git"))));
}

// ----- archive and extract -----

TEST_F(VeskProgramTest, ArchiveAndExtractRoundTrip) {
    ProgramRun run = vesk({project});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("アーカイブが完了しました")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("gather :")));  // detail lines need -v
    ASSERT_TRUE(QFileInfo(inWork("project.vesk")).isFile());

    const auto archive = archive::Archive::loadFromBinary(readBytes(inWork("project.vesk")));
    EXPECT_FALSE(archive->hasPassword());
    EXPECT_EQ(archive->getEntryList().size(), visibleProject().size());
    const auto main = archive->findEntry(VirtualPath(string_t(u"/main.jex")));
    ASSERT_TRUE(main);
    EXPECT_EQ(*main->body(), kProject.at(QStringLiteral("main.jex")));  // no -c: unchanged

    run = vesk({QStringLiteral("-x"), QStringLiteral("project.vesk")});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("解凍が完了しました")));
    EXPECT_EQ(readTree(inWork("project")), visibleProject());
}

TEST_F(VeskProgramTest, VerboseWritesDetailLines) {
    const ProgramRun run = vesk({QStringLiteral("-v"), project});
    ASSERT_EQ(run.code, ExitSuccess);
    for (const char* part : {"info : outputPath => project.vesk", "gather : from = ", "gather : found dir  = ",
                             "gather : found file = ", "archive : out=project.vesk", "archive : file=img/logo.png",
                             "archive : saving"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(run.out.contains(QStringLiteral(".hidden")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("param :")));
}

TEST_F(VeskProgramTest, DefaultOutputNames) {
    ASSERT_EQ(vesk({project + QLatin1Char('/')}).code, ExitSuccess);
    EXPECT_TRUE(QFileInfo(inWork("new.vesk")).isFile());
    ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("new.vesk")}).code, ExitSuccess);
    EXPECT_TRUE(QFileInfo(inWork("new/main.jex")).isFile());
}

TEST_F(VeskProgramTest, IgnoredSuffixes) {
    const struct {
        const char* value;
        std::vector<const char*> ignored;
    } cases[] = {
        {"bak,,tmp", {"notes.bak", "README"}},
        {"BAK", {"notes.bak"}},
        {"PNG,css", {"img/logo.png", "img/deep/style.css"}},
    };
    for (const auto& c : cases) {
        const QString out = inWork("ignored.vesk");
        const ProgramRun run = vesk({QStringLiteral("-i"), QString::fromUtf8(c.value), QStringLiteral("-o"), out, project});
        ASSERT_EQ(run.code, ExitSuccess) << c.value;
        const auto archive = archive::Archive::loadFromBinary(readBytes(out));
        Tree expected = visibleProject();
        for (const char* name : c.ignored)
            expected.erase(QString::fromUtf8(name));
        std::vector<QString> names;
        for (const auto& entry : archive->getEntryList())
            names.push_back(entry->entryName().toString().q_str().mid(1));
        std::vector<QString> wanted;
        for (const auto& item : expected)
            wanted.push_back(item.first);
        std::sort(names.begin(), names.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted) << c.value;
    }
}

TEST_F(VeskProgramTest, RemoveCommentsOnlyFromScriptSources) {
    Tree expected = visibleProject();
    expected[QStringLiteral("main.jex")] = QByteArray("var a = \"#x\" \nb\n");
    expected[QStringLiteral("lib/util.jex60")] = QByteArray("x \n");

    ASSERT_EQ(vesk({QStringLiteral("-c"), project}).code, ExitSuccess);
    ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("unpacked"), QStringLiteral("project.vesk")}).code,
              ExitSuccess);
    EXPECT_EQ(readTree(inWork("unpacked")), expected);

    ASSERT_EQ(vesk({QStringLiteral("-c"), QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("exported"), project}).code,
              ExitSuccess);
    EXPECT_EQ(readTree(inWork("exported")), expected);
    EXPECT_EQ(readTree(project), kProject);  // the sources stay as they were
}

TEST_F(VeskProgramTest, ExtractWinsOverExport) {
    ASSERT_EQ(vesk({project}).code, ExitSuccess);
    const ProgramRun run = vesk({QStringLiteral("-e"), QStringLiteral("-x"), QStringLiteral("project.vesk")});
    EXPECT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_EQ(readTree(inWork("project")), visibleProject());
}

TEST_F(VeskProgramTest, ArchiveIntoTargetLeavesOldArchiveOut) {
    const QString out = QDir(project).filePath(QStringLiteral("self.vesk"));
    ASSERT_EQ(vesk({QStringLiteral("-o"), out, project}).code, ExitSuccess);
    const QByteArray first = readBytes(out);
    ASSERT_EQ(vesk({QStringLiteral("-o"), out, project}).code, ExitSuccess);
    const auto archive = archive::Archive::loadFromBinary(readBytes(out));
    EXPECT_FALSE(archive->findEntry(VirtualPath(string_t(u"/self.vesk"))));
    EXPECT_EQ(archive->getEntryList().size(), visibleProject().size());
    EXPECT_EQ(readBytes(out).size(), first.size());
}

TEST_F(VeskProgramTest, ExtractOfWhatIsNoWholeArchiveFails) {
    ASSERT_EQ(vesk({project}).code, ExitSuccess);
    const QByteArray good = readBytes(inWork("project.vesk"));
    QByteArray damaged = good;
    const int firstData = 30 + qFromLittleEndian<quint16>(good.constData() + 26);
    damaged[firstData + 1] = static_cast<char>(damaged[firstData + 1] ^ 0x55);
    // An end record that says the archive holds nothing, before the records it holds.
    QByteArray countedEmpty = good;
    const int end = countedEmpty.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GT(end, 0);
    countedEmpty.replace(end + 8, 4, QByteArray(4, '\0'));
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
        const char* message;
    } cases[] = {
        {"text", QByteArray("not an archive at all"), ExitReadFailed, "はアーカイブではありません"},
        {"random", random, ExitReadFailed, "はアーカイブではありません"},
        {"empty", QByteArray(), ExitReadFailed, "はアーカイブではありません"},
        {"truncated", good.left(good.size() - 10), ExitReadFailed, "はアーカイブではありません"},
        {"damaged", damaged, ExitExtractFailed, "' failed: its "},
        {"counted empty", countedEmpty, ExitReadFailed, "はアーカイブではありません"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".vesk");
        writeTree(work, {{name, c.bytes}});
        const ProgramRun run = vesk({QStringLiteral("-x"), name});
        EXPECT_EQ(run.code, c.code) << c.name << lines(run).toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.message))) << c.name << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QString::fromUtf8("解凍が完了しました"))) << c.name;
    }
}

TEST_F(VeskProgramTest, ExtractsWhatZipWritesFolderEntriesIncluded) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/zip")))
        GTEST_SKIP() << "no zip";
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("empty/inner")));
    QProcess zip;
    zip.setWorkingDirectory(temp.path());
    // -r stores "project/", "project/img/" and the other folders as entries of their own.
    const ProgramRun zipped = jex::test::runProgram(
        zip, QStringLiteral("/usr/bin/zip"), {QStringLiteral("-q"), QStringLiteral("-r"), inWork("p.zip"), QStringLiteral("project")});
    ASSERT_EQ(zipped.code, 0) << lines(zipped).toStdString();
    ASSERT_TRUE(readBytes(inWork("p.zip")).contains("project/img/"));

    const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("p.zip")});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_EQ(readTree(inWork("out/project")), kProject);
    EXPECT_TRUE(QFileInfo(inWork("out/project/empty/inner")).isDir());
}

// ----- passwords -----

// Deciphers the stored data of the first entry under the password.
bool firstEntryOpensWith(const QByteArray& bytes, const char* password) {
    if (bytes.size() < 30)
        return false;
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    if ((qFromLittleEndian<quint16>(header + 6) & 1) == 0)
        return false;
    const quint32 stored = qFromLittleEndian<quint32>(header + 18);
    const quint16 nameLength = qFromLittleEndian<quint16>(header + 26);
    const binary_t data = bytes.mid(30 + nameLength, static_cast<int>(stored));
    binary_t plain;
    return crypto::Cipher::decryptData(data, plain, string_t(QString::fromUtf8(password)), crypto::CryptType::Blowfish,
                                       crypto::CryptPaddingType::DataHeader,
                                       crypto::CryptMode::ECB) == crypto::DecryptStatus::Success;
}

TEST_F(VeskProgramTest, PasswordFromOptionFileOrEnvironment) {
    writeTree(work, {{QStringLiteral("key.txt"), QByteArray("s3cret\n")}});
    QProcessEnvironment withVariable;
    withVariable.insert(QString::fromLatin1(kPasswordVariable), QStringLiteral("s3cret"));

    const struct {
        const char* name;
        QStringList args;
        QProcessEnvironment env;
    } cases[] = {
        {"option", {QStringLiteral("-k"), QStringLiteral("s3cret")}, {}},
        {"file", {QStringLiteral("--key-file"), QStringLiteral("key.txt")}, {}},
        {"variable", {}, withVariable},
    };
    for (const auto& c : cases) {
        const QString out = inWork(c.name) + QStringLiteral(".vesk");
        const ProgramRun run = vesk(c.args + QStringList{QStringLiteral("-o"), out, project}, c.env);
        ASSERT_EQ(run.code, ExitSuccess) << c.name << lines(run).toStdString();
        const QByteArray bytes = readBytes(out);
        EXPECT_TRUE(firstEntryOpensWith(bytes, "s3cret")) << c.name;
        EXPECT_FALSE(firstEntryOpensWith(bytes, "other")) << c.name;
        const auto archive = archive::Archive::loadFromBinary(bytes);
        EXPECT_TRUE(archive->hasPassword()) << c.name;
        EXPECT_EQ(archive->getEntryList().size(), visibleProject().size()) << c.name;

        // Extracting needs no key: the archive carries it.
        const QString folder = inWork(c.name) + QStringLiteral("-x");
        ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), folder, out}).code, ExitSuccess);
        EXPECT_EQ(readTree(folder), visibleProject()) << c.name;
    }

    // Without any of them the archive has no password.
    ASSERT_EQ(vesk({QStringLiteral("-o"), QStringLiteral("plain.vesk"), project}).code, ExitSuccess);
    EXPECT_FALSE(archive::Archive::loadFromBinary(readBytes(inWork("plain.vesk")))->hasPassword());
}

TEST_F(VeskProgramTest, KeyHasNoEffectOnExport) {
    const ProgramRun run = vesk({QStringLiteral("-k"), QStringLiteral("pw"), QStringLiteral("-e"), QStringLiteral("-o"),
                          QStringLiteral("out"), project});
    ASSERT_EQ(run.code, ExitSuccess);
    EXPECT_EQ(readTree(inWork("out")), visibleProject());
}

// ----- the output path -----

TEST_F(VeskProgramTest, ExistingFileAtOutputIsReplaced) {
    writeTree(work, {{QStringLiteral("project.vesk"), QByteArray("old")}});
    ASSERT_EQ(vesk({project}).code, ExitSuccess);
    EXPECT_EQ(archive::Archive::loadFromBinary(readBytes(inWork("project.vesk")))->getEntryList().size(),
              visibleProject().size());
}

TEST_F(VeskProgramTest, NeverRemovesAFolderAtTheOutput) {
    const Tree precious = {{QStringLiteral("keep.txt"), QByteArray("data")}, {QStringLiteral("a/b.txt"), QByteArray("b")}};
    const QString folder = inWork("precious");
    writeTree(folder, precious);
    const QString target = inWork("file.txt");
    writeTree(work, {{QStringLiteral("file.txt"), QByteArray("t")}});
    ASSERT_TRUE(QFile::link(target, inWork("link.vesk")));

    const QStringList cases[] = {
        {QStringLiteral("-o"), folder, project},
        {QStringLiteral("-o"), project, project},
        {QStringLiteral("-o"), temp.path(), project},
        {QStringLiteral("-o"), QStringLiteral("."), project},
        {QStringLiteral("-o"), QStringLiteral("link.vesk"), project},
        {QStringLiteral("-x"), QStringLiteral("-o"), folder, QStringLiteral("file.txt")},
        {QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("file.txt"), QStringLiteral("file.txt")},
        {QStringLiteral("-e"), QStringLiteral("-o"), folder, project},
        {QStringLiteral("-e"), QStringLiteral("-o"), temp.path(), project},
    };
    for (const QStringList& args : cases) {
        const ProgramRun run = vesk(args);
        EXPECT_EQ(run.code, ExitCommandLine) << args.join(' ').toStdString();
        EXPECT_FALSE(run.out.contains(QString::fromUtf8("出力準備中"))) << args.join(' ').toStdString();
    }
    EXPECT_EQ(readTree(folder), precious);
    EXPECT_EQ(readTree(project), kProject);
    EXPECT_EQ(readBytes(target), QByteArray("t"));
    EXPECT_TRUE(QFileInfo(inWork("link.vesk")).isSymLink());
}

TEST_F(VeskProgramTest, OutputStaysAsItWasUntilTheRunSucceeds) {
    writeTree(work, {{QStringLiteral("junk.vesk"), QByteArray("not an archive")}});
    ASSERT_EQ(vesk({QStringLiteral("-o"), QStringLiteral("good.vesk"), project}).code, ExitSuccess);
    QByteArray damaged = readBytes(inWork("good.vesk"));
    const int firstData = 30 + qFromLittleEndian<quint16>(damaged.constData() + 26);
    damaged[firstData + 1] = static_cast<char>(damaged[firstData + 1] ^ 0x55);
    writeTree(work, {{QStringLiteral("damaged.vesk"), damaged}});
    const QString missing = temp.filePath(QStringLiteral("nothing"));
    // Extraction never replaces a file (see ExtractNeverReplacesWhatIsAtTheOutput): its
    // failures must leave no output at all.
    const struct {
        QStringList args;
        int code;
        bool replacesAFile;
    } cases[] = {
        {{QStringLiteral("-x"), QStringLiteral("nothere.vesk")}, ExitReadFailed, false},
        {{QStringLiteral("-x"), QStringLiteral("junk.vesk")}, ExitReadFailed, false},
        {{QStringLiteral("-x"), QStringLiteral("damaged.vesk")}, ExitExtractFailed, false},
        {{missing}, ExitArchiveFailed, true},
        {{QStringLiteral("-e"), missing}, ExitExportFailed, true},
    };
    for (const auto& c : cases) {
        const QString old = inWork("old");
        if (c.replacesAFile)
            writeTree(work, {{QStringLiteral("old"), QByteArray("precious")}});
        const ProgramRun run = vesk(c.args + QStringList{QStringLiteral("-o"), old});
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString() << lines(run).toStdString();
        if (c.replacesAFile)
            EXPECT_EQ(readBytes(old), QByteArray("precious")) << c.args.join(' ').toStdString();
        else
            EXPECT_FALSE(QFileInfo::exists(old)) << c.args.join(' ').toStdString();
    }
    // Nothing is left beside the output either.
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);

    // A successful run replaces an old archive in the project, but never one of its files.
    const QString main = QDir(project).filePath(QStringLiteral("main.jex"));
    ProgramRun run = vesk({QStringLiteral("-o"), main, project});
    EXPECT_EQ(run.code, ExitCommandLine) << lines(run).toStdString();
    EXPECT_EQ(readTree(project), kProject);
    const QString self = QDir(project).filePath(QStringLiteral("self.vesk"));
    ASSERT_TRUE(QFile::copy(inWork("good.vesk"), self));
    run = vesk({QStringLiteral("-o"), self, project});
    EXPECT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
}

// A file larger than a batch of bodies is packed as it is read, and extracted as its entry is
// read: each run's memory stays well below the file's size (where it held the body and its
// compressed form, twice the file), with a password and without, whether the file compresses
// or not (a piece of one that does inflates to a thousand times its size), and what is packed
// reads back whole, in vesk, unzip and python.
TEST_F(VeskProgramTest, ALargeFilePacksAndExtractsInMemoryBoundedBelowItsSize) {
    constexpr int kSize = 48 << 20;
    for (const bool compresses : {false, true}) {
        QByteArray big(kSize, '\0');
        if (!compresses)
            QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(big.data()), kSize / 4);
        Tree tree = visibleProject();
        tree[QStringLiteral("media/big.bin")] = big;
        writeTree(project, {{QStringLiteral("media/big.bin"), big}});
        for (const char* password : {"", "secret"}) {
            const std::string what = std::string(compresses ? "zeros" : "random bytes") + ", password '" + password + "'";
            QStringList args{QStringLiteral("-o"), QStringLiteral("big.vesk"), project};
            if (*password)
                args << QStringLiteral("-k") << QString::fromLatin1(password);
            const MeasuredRun run = measured(args);
            ASSERT_EQ(run.code, ExitSuccess) << what;
            // The sanitizer's allocator keeps freed blocks resident: only the system's shows
            // what the program holds.
            if (!test::kAddressSanitizer) {
                EXPECT_LT(run.peakKiB, 40 * 1024) << what;
            }
            QDir(inWork("out")).removeRecursively();
            QStringList extract{QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("big.vesk")};
            if (*password)
                extract << QStringLiteral("-k") << QString::fromLatin1(password);
            const MeasuredRun extracted = measured(extract);
            ASSERT_EQ(extracted.code, ExitSuccess) << what;
            if (!test::kAddressSanitizer) {
                EXPECT_LT(extracted.peakKiB, 40 * 1024) << "extracting, " << what;
            }
            EXPECT_TRUE(readTree(inWork("out")) == tree) << what;
            if (!*password && havePeers()) {
                for (const auto& [peerName, peerTree] : extractedByPeers("big.vesk"))
                    EXPECT_TRUE(peerTree == tree) << peerName.toStdString() << ", " << what;
            }
        }
    }
}

// The format counts its entries in 16 bits: a project of more files is refused before anything
// is written, in words that say so, where the archive failed with "save failed" and no reason.
TEST_F(VeskProgramTest, AProjectOfMoreFilesThanAnArchiveHoldsIsRefusedSayingSo) {
    const QString many = temp.filePath(QStringLiteral("many"));
    ASSERT_TRUE(QDir().mkpath(many));
    for (int i = 0; i < 65536; ++i) {
        QFile file(QStringLiteral("%1/f%2").arg(many).arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const ProgramRun run = vesk({QStringLiteral("-o"), QStringLiteral("many.vesk"), many});
    EXPECT_EQ(run.code, ExitArchiveFailed) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : プロジェクトのファイルは65536個あり、アーカイブに入る65535個を超えるため、アーカイブできません")))
        << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inWork("many.vesk")));
}

// "DIR/" is the folder DIR for extraction and export, as it is for unzip -d: the run succeeds
// and a second one is refused only because the folder is there now. A run that fails leaves
// none of the parent folders it made, so that the retry meets nothing of it.
TEST_F(VeskProgramTest, AnOutputFolderGivenWithItsLastSlashIsThatFolder) {
    ASSERT_EQ(vesk({project}).code, ExitSuccess);
    QByteArray damaged = readBytes(inWork("project.vesk"));
    const int firstData = 30 + qFromLittleEndian<quint16>(damaged.constData() + 26);
    damaged[firstData + 1] = static_cast<char>(damaged[firstData + 1] ^ 0x55);
    writeTree(work, {{QStringLiteral("damaged.vesk"), damaged}});
    const struct {
        const char* name;
        QStringList args;
        int code;
    } cases[] = {
        {"extract", {QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("ex/"), QStringLiteral("project.vesk")}, ExitSuccess},
        {"export", {QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("exp//"), project}, ExitSuccess},
        {"damaged", {QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("new/deep/ex/"), QStringLiteral("damaged.vesk")},
         ExitExtractFailed},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vesk(c.args);
        EXPECT_EQ(run.code, c.code) << c.name << "\n" << lines(run).toStdString();
    }
    EXPECT_EQ(readTree(inWork("ex")), visibleProject());
    EXPECT_EQ(readTree(inWork("exp")), visibleProject());
    EXPECT_FALSE(QFileInfo::exists(inWork("new"))) << "the failed run's parent folders are left behind";
    // The retries: the folders are there now, and only that refuses them.
    ProgramRun again = vesk(cases[0].args);
    EXPECT_EQ(again.code, ExitCommandLine) << lines(again).toStdString();
    EXPECT_TRUE(again.out.contains(QString::fromUtf8("は既にあるフォルダです"))) << again.out.toStdString();
    again = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("new/deep/ex/"), QStringLiteral("project.vesk")});
    EXPECT_EQ(again.code, ExitSuccess) << lines(again).toStdString();
    EXPECT_EQ(readTree(inWork("new/deep/ex")), visibleProject());
}

// A file or folder whose name is no text in the locale's encoding cannot be named by a path,
// so neither it nor what such a folder holds can be packed or exported: each is named, the
// bytes that are no character as \xHH, and the run fails, never a success that lacks them.
// What was at the output stays as it was, and a renamed project then packs whole.
TEST_F(VeskProgramTest, NamesThatAreNoTextAreNamedAndTheRunFails) {
    const QByteArray root = QFile::encodeName(project);
    ASSERT_EQ(::mkdir((root + "/dir\xFE").constData(), 0755), 0);
    for (const QByteArray& name : {QByteArray("/bad\xFFname.txt"), QByteArray("/dir\xFE/inner.txt"),
                                   QByteArray("/\xE6\x97\xA5\xE6\x97.txt")}) {
        const int fd = ::open((root + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    writeTree(work, {{QStringLiteral("old.vesk"), QByteArray("precious")}});
    const struct {
        const char* name;
        QStringList args;
        int code;
        const char* done;
    } cases[] = {
        {"archive", {QStringLiteral("-o"), QStringLiteral("old.vesk"), project}, ExitArchiveFailed, "アーカイブできません"},
        {"export", {QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("exported"), project}, ExitExportFailed,
         "エクスポートできません"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vesk(c.args);
        EXPECT_EQ(run.code, c.code) << c.name << "\n" << lines(run).toStdString();
        const QString done = QString::fromUtf8(c.done);
        for (const QString& expected :
             {QStringLiteral("Error : ファイル%1/bad\\xFFname.txtの名前は文字として読めないため、%2").arg(project, done),
              QStringLiteral("Error : フォルダ%1/dir\\xFEの名前は文字として読めないため、その中身ごと%2").arg(project, done),
              QStringLiteral("Error : ファイル%1/日\\xE6\\x97.txtの名前は文字として読めないため、%2").arg(project, done)})
            EXPECT_TRUE(run.out.contains(expected)) << c.name << ": " << expected.toStdString() << "\n" << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QString::fromUtf8("が完了しました"))) << c.name;
    }
    EXPECT_EQ(readBytes(inWork("old.vesk")), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(inWork("exported")));

    ASSERT_EQ(::rename((root + "/bad\xFFname.txt").constData(), (root + "/bad-name.txt").constData()), 0);
    ASSERT_EQ(::rename((root + "/dir\xFE").constData(), (root + "/dir-fe").constData()), 0);
    ASSERT_EQ(::rename((root + "/\xE6\x97\xA5\xE6\x97.txt").constData(), (root + "/日.txt").constData()), 0);
    const ProgramRun renamed = vesk({QStringLiteral("-o"), QStringLiteral("old.vesk"), project});
    ASSERT_EQ(renamed.code, ExitSuccess) << lines(renamed).toStdString();
    if (havePeers()) {
        for (const auto& [peerName, names] : listedByPeers("old.vesk")) {
            EXPECT_TRUE(names.contains(QStringLiteral("bad-name.txt"))) << peerName.toStdString();
            EXPECT_TRUE(names.contains(QStringLiteral("dir-fe/inner.txt"))) << peerName.toStdString();
            EXPECT_TRUE(names.contains(QStringLiteral("日.txt"))) << peerName.toStdString();
        }
    }
}

// A file whose name is no text but whose suffix is one the run ignores is left out as every file
// of that suffix is: nothing stops the archive or the export for it.
TEST_F(VeskProgramTest, ANameThatIsNoTextWithAnIgnoredSuffixIsLeftOutAsTheOthers) {
    const QByteArray root = QFile::encodeName(project);
    for (const char* name : {"/old\xFF.bak", "/NOTES\xFF"}) {
        const int fd = ::open((root + name).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    // An empty suffix in the list is that of the files without one.
    const QStringList ignoring{QStringLiteral("-i"), QStringLiteral("BAK,")};
    const ProgramRun packed = vesk(ignoring + QStringList{QStringLiteral("-o"), inWork("ignoring.vesk"), project});
    EXPECT_EQ(packed.code, ExitSuccess) << lines(packed).toStdString();
    const ProgramRun exported = vesk(ignoring + QStringList{QStringLiteral("-e"), QStringLiteral("-o"), inWork("ignoring"), project});
    EXPECT_EQ(exported.code, ExitSuccess) << lines(exported).toStdString();
    for (const ProgramRun* run : {&packed, &exported})
        EXPECT_FALSE(run->out.contains(QString::fromUtf8("の名前は文字として読めない"))) << run->out.toStdString();
    // Without the suffix ignored it is named, and the run fails.
    const ProgramRun named = vesk({QStringLiteral("-o"), inWork("named.vesk"), project});
    EXPECT_EQ(named.code, ExitArchiveFailed) << lines(named).toStdString();
    EXPECT_TRUE(named.out.contains(QStringLiteral("old\\xFF.bak")) && named.out.contains(QStringLiteral("NOTES\\xFF")))
        << named.out.toStdString();
}

// "vesk -x -o main.jex app.vesk", a slip of the finger, must not cost the script: whatever is
// at the output of an extraction (a file, a link, a folder) stays, and the run is refused.
TEST_F(VeskProgramTest, ExtractNeverReplacesWhatIsAtTheOutput) {
    ASSERT_EQ(vesk({QStringLiteral("-o"), QStringLiteral("app.vesk"), project}).code, ExitSuccess);
    writeTree(work, {{QStringLiteral("main.jex"), QByteArray("print(1);")}});
    ASSERT_TRUE(QDir(work).mkpath(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(inWork("main.jex"), inWork("link.jex")));
    ASSERT_TRUE(QFile::link(inWork("nothing"), inWork("dangling.jex")));
    const struct {
        const char* output;
        const char* words;
    } cases[] = {
        {"main.jex", "は既にあるファイルです。展開先にはまだないフォルダを指定して下さい"},
        {"link.jex", "は既にあるファイルです。"},
        {"dangling.jex", "は既にあるファイルです。"},
        {"folder", "は既にあるフォルダです。"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QString::fromUtf8(c.output), QStringLiteral("app.vesk")});
        EXPECT_EQ(run.code, ExitCommandLine) << c.output << lines(run).toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : 展開先") + QString::fromUtf8(c.output) + QString::fromUtf8(c.words)))
            << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QString::fromUtf8("解凍が完了しました"))) << c.output;
    }
    EXPECT_EQ(readBytes(inWork("main.jex")), QByteArray("print(1);"));
    EXPECT_TRUE(QFileInfo(inWork("link.jex")).isSymLink());
    EXPECT_TRUE(QFileInfo(inWork("dangling.jex")).isSymLink());
    EXPECT_TRUE(QDir(inWork("folder")).isEmpty());
    // A new name is extracted into as before.
    ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("fresh"), QStringLiteral("app.vesk")}).code, ExitSuccess);
    EXPECT_EQ(readTree(inWork("fresh")), visibleProject());
}

TEST_F(VeskProgramTest, OutputThatCannotBeRemovedExitsWithTwo) {
    // A regular file that nobody, not even the super-user, can remove.
    const QString fixed = QStringLiteral("/proc/version");
    const QFileInfo info(fixed);
    if (!info.isFile() || info.isSymLink())
        GTEST_SKIP() << "no /proc/version on this system";
    const ProgramRun run = vesk({QStringLiteral("-o"), fixed, project});
    EXPECT_EQ(run.code, ExitOutputInUse);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : 出力先ディレクトリを削除出来ませんでした")));
    EXPECT_FALSE(run.out.contains(QString::fromUtf8("収集中")));
}

// ----- failures of the modes -----

TEST_F(VeskProgramTest, ArchiveIntoMissingFolderExitsWithFour) {
    const ProgramRun run = vesk({QStringLiteral("-o"), QStringLiteral("missing/out.vesk"), project});
    EXPECT_EQ(run.code, ExitArchiveFailed);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : アーカイブに失敗しました")));
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("を書き込みモードで開けませんでした")));
    EXPECT_FALSE(QFileInfo::exists(inWork("missing")));
}

TEST_F(VeskProgramTest, UnreadableArchiveExitsWithFive) {
    const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("absent.vesk")});
    EXPECT_EQ(run.code, ExitReadFailed);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : ファイルabsent.veskを読み取りモードで開けませんでした")));
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : 読み取りに失敗しました")));
}

TEST_F(VeskProgramTest, ArchivesAreReadOnlyFromRegularFiles) {
    const QString fifo = inWork("pipe.vesk");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& source : {QStringLiteral("/dev/zero"), fifo}) {
        const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("out"), source},
                                    {}, std::chrono::seconds(20));
        EXPECT_EQ(run.code, ExitReadFailed) << source.toStdString() << lines(run).toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8("は通常のファイルではありません"))) << run.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(inWork("out")));
}

TEST_F(VeskProgramTest, ExtractBelowAFileExitsWithSix) {
    ASSERT_EQ(vesk({project}).code, ExitSuccess);
    writeTree(work, {{QStringLiteral("blocker"), QByteArray("file")}});
    const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("blocker/out"), QStringLiteral("project.vesk")});
    EXPECT_EQ(run.code, ExitExtractFailed);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("を作成出来ませんでした")));
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : 解凍に失敗しました")));
}

TEST_F(VeskProgramTest, ExportBelowAFileExitsWithThree) {
    writeTree(work, {{QStringLiteral("blocker"), QByteArray("file")}});
    const ProgramRun run = vesk({QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("blocker/out"), project});
    EXPECT_EQ(run.code, ExitExportFailed);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : ディレクトリ")));
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("Error : エクスポートに失敗しました")));
}

// ----- gathering -----

// A link's target is named as the link's folder really reads it, also where the folder is
// reached through another link (here only so: hidden folders are not gathered themselves).
TEST_F(VeskProgramTest, ASkippedRelativeLinkNamesWhereItReallyPoints) {
    writeTree(temp.filePath(QStringLiteral("outside")), {{QStringLiteral("secret.txt"), QByteArray("s")}});
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral(".real")));
    ASSERT_TRUE(QDir(project).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../outside"), QDir(project).filePath(QStringLiteral(".real/rel"))));
    ASSERT_TRUE(QFile::link(QDir(project).filePath(QStringLiteral(".real")), QDir(project).filePath(QStringLiteral("a/b/alias"))));
    const ProgramRun run = vesk({QStringLiteral("-e"), QStringLiteral("-o"), inWork("exported"), project});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("gather : skipped link = ") + QDir(project).filePath(QStringLiteral("a/b/alias/rel")) +
                                 QStringLiteral(" -> ") + QDir::cleanPath(temp.filePath(QStringLiteral("outside")))))
        << run.out.toStdString();
}

// What an archive may extract to grows with its size, from a floor that no small archive
// passes: a 10 MB archive of entries that inflate a thousandfold stops at 1 GiB.
TEST(VeskExtraction, TheBudgetIsAHundredTimesTheArchiveFromOneGiB) {
    EXPECT_EQ(extractionBudget(0), std::uint64_t(1) << 30);
    EXPECT_EQ(extractionBudget(10'000'000), std::uint64_t(1) << 30);
    EXPECT_EQ(extractionBudget(100'000'000), std::uint64_t(10'000'000'000));
    EXPECT_EQ(extractionBudget(UINT64_MAX), UINT64_MAX / 100 * 100);
}

// Links to folders of the project never take a folder's place: the real folder is packed
// under its own path whichever name sorts or lists first, and each link to it is said. A
// link to a folder that nothing else packs (a hidden one) is followed, once.
TEST_F(VeskProgramTest, EveryFolderIsPackedUnderItsOwnPathAndLinksToItAreSaid) {
    if (!havePeers())
        GTEST_SKIP() << "no zip, unzip, zipinfo or python3";
    const Tree added = {{QStringLiteral("real/mod.jex"), QByteArray("class Mod {}")},
                        {QStringLiteral("real/deep/x.jex"), QByteArray("x")},
                        {QStringLiteral("a_real/a.txt"), QByteArray("a")},
                        {QStringLiteral(".shared/util.jex"), QByteArray("u")}};
    writeTree(project, added);
    const QDir dir(project);
    const struct {
        const char* link;
        QString target;
    } links[] = {
        {"aa_link", QStringLiteral("real")},
        {"zz_link", dir.filePath(QStringLiteral("real"))},
        {"b_link", QStringLiteral("a_real")},
        {"img/deep_link", QStringLiteral("../real/deep")},
        {"lib1", QStringLiteral(".shared")},
        {"lib2", QStringLiteral(".shared")},
    };
    for (const auto& l : links)
        ASSERT_TRUE(QFile::link(l.target, dir.filePath(QString::fromLatin1(l.link)))) << l.link;
    Tree expected = visibleProject();
    for (const char* name : {"real/mod.jex", "real/deep/x.jex", "a_real/a.txt"})
        expected[QString::fromLatin1(name)] = added.at(QString::fromLatin1(name));
    expected[QStringLiteral("lib1/util.jex")] = added.at(QStringLiteral(".shared/util.jex"));
    const auto said = [&](const ProgramRun& run, const char* link, const char* target, const char* packedAs) {
        return run.out.contains(QStringLiteral("gather : skipped link = ") + dir.filePath(QString::fromLatin1(link)) +
                                QStringLiteral(" -> ") + dir.filePath(QString::fromLatin1(target)) +
                                QStringLiteral(", packed as ") + QString::fromLatin1(packedAs));
    };

    for (const bool exporting : {false, true}) {
        SCOPED_TRACE(exporting ? "export" : "archive");
        const QString out = inWork(exporting ? "exported" : "linked.vesk");
        const ProgramRun run = packOrExport(exporting, out);
        ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
        EXPECT_TRUE(said(run, "aa_link", "real", "real")) << run.out.toStdString();
        EXPECT_TRUE(said(run, "zz_link", "real", "real")) << run.out.toStdString();
        EXPECT_TRUE(said(run, "b_link", "a_real", "a_real")) << run.out.toStdString();
        EXPECT_TRUE(said(run, "img/deep_link", "real/deep", "real/deep")) << run.out.toStdString();
        EXPECT_TRUE(said(run, "lib2", ".shared", "lib1")) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("skipped link = ") + dir.filePath(QStringLiteral("lib1"))));
        if (exporting) {
            EXPECT_EQ(listing(readTree(out)), listing(expected));
            continue;
        }
        ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("unpacked"), out}).code, ExitSuccess);
        EXPECT_EQ(listing(readTree(inWork("unpacked"))), listing(expected));
        for (const auto& [tool, tree] : extractedByPeers("linked.vesk"))
            EXPECT_EQ(listing(tree), listing(expected)) << tool.toStdString();
        QStringList names;
        for (const auto& item : expected)
            names << item.first;
        names.sort();
        for (const auto& [tool, listed] : listedByPeers("linked.vesk"))
            EXPECT_EQ(listed.join('\n').toStdString(), names.join('\n').toStdString()) << tool.toStdString();
    }
}

// ----- entry names -----

// Files whose names lie outside ASCII: two of them the C locales once wrote as one name
// "??.txt", and one lies beyond the BMP.
const Tree kNamed = {{QString::fromUtf16(u"\u65e5\u672c.txt"), QByteArray("nihon")},
                     {QString::fromUtf16(u"\u4e2d\u56fd.txt"), QByteArray("chuugoku")},
                     {QString::fromUtf16(u"sub/\u00fc \u00e9.jex"), QByteArray("latin")},
                     {QString::fromUtf16(u"\U0001F600.txt"), QByteArray("beyond the BMP")}};

// Whatever the locale the archiver runs in, every file reads back under its own name in unzip,
// python's zipfile and the archiver itself, and zip, zipinfo and python list them so.
TEST_F(VeskProgramTest, NamesOutsideAsciiReadBackInEveryLocaleAndPeer) {
    if (!havePeers())
        GTEST_SKIP() << "no zip, unzip, zipinfo or python3";
    writeTree(project, kNamed);
    Tree expected = visibleProject();
    expected.insert(kNamed.begin(), kNamed.end());
    QStringList names;
    for (const auto& item : expected)
        names << item.first;
    names.sort();
    for (const char* locale : {"C.UTF-8", "C", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcessEnvironment env;
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        QFile::remove(inWork("names.vesk"));
        const ProgramRun run = vesk({QStringLiteral("-o"), QStringLiteral("names.vesk"), project}, env);
        ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
        for (const auto& [tool, tree] : extractedByPeers("names.vesk"))
            EXPECT_EQ(listing(tree), listing(expected)) << tool.toStdString();
        for (const auto& [tool, listed] : listedByPeers("names.vesk"))
            EXPECT_EQ(listed.join('\n').toStdString(), names.join('\n').toStdString()) << tool.toStdString();
        QDir(inWork("unpacked")).removeRecursively();
        ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("unpacked"), QStringLiteral("names.vesk")}, env).code,
                  ExitSuccess);
        EXPECT_EQ(listing(readTree(inWork("unpacked"))), listing(expected));
    }
}

// What zip writes (the names' bytes as they are on the disk, UTF-8 without the flag) and what
// python's zipfile writes (UTF-8 with the flag) the archiver extracts under the same names.
TEST_F(VeskProgramTest, ExtractsTheNamesThatZipAndPythonWrite) {
    if (!havePeers())
        GTEST_SKIP() << "no zip, unzip, zipinfo or python3";
    const QString source = temp.filePath(QStringLiteral("named"));
    writeTree(source, kNamed);
    const ProgramRun zipped =
        peer(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-qr"), inWork("by-zip.zip"), QStringLiteral(".")}, source);
    ASSERT_EQ(zipped.code, 0) << lines(zipped).toStdString();
    const ProgramRun python = peer(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import os, sys, zipfile\n"
                                                   "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                                   "    for folder, _, files in os.walk(sys.argv[1]):\n"
                                                   "        for f in files:\n"
                                                   "            p = os.path.join(folder, f)\n"
                                                   "            z.write(p, os.path.relpath(p, sys.argv[1]))\n"),
                                    source, inWork("by-python.zip")});
    ASSERT_EQ(python.code, 0) << lines(python).toStdString();
    for (const char* archive : {"by-zip.zip", "by-python.zip"}) {
        SCOPED_TRACE(archive);
        const QString out = inWork(archive) + QStringLiteral(".out");
        const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), out, inWork(archive)});
        ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
        EXPECT_EQ(listing(readTree(out)), listing(kNamed));
    }
}

// Names in the Japanese Windows code page, as archives made on Windows hold them, with the UTF-8
// flag or without it (a tool that sets it on any name), and a name with a NUL in it: in a
// Japanese locale each reads as its own name, in the C locale as the Western code page reads
// its bytes; the NUL ends a name, as the writer ends it, so that the file written is the one
// named, and a name that ends so on the name of another entry is said to be left out.
TEST_F(VeskProgramTest, NamesThatAreNoUtf8ReadInTheLocalesWindowsCodePage) {
    if (!havePeers())
        GTEST_SKIP() << "no zip, unzip, zipinfo or python3";
    const char* script = R"PY(
import struct, sys, zipfile
names = [n.encode('cp932') for n in ('中国.txt', '国中.txt', '日本.txt')] + [b'main.jex', b'main.jex\x00.txt']
# Written under stand-ins of the same lengths, then given their bytes and flags.
stand_ins = [(chr(ord('A') + i) * len(n)).encode() for i, n in enumerate(names)]
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for i, s in enumerate(stand_ins):
        z.writestr(s.decode(), 'body %d' % i)
data = bytearray(open(sys.argv[1], 'rb').read())
for s, n in zip(stand_ins, names):
    data = data.replace(s, n)
for signature, at in ((b'PK\x03\x04', 6), (b'PK\x01\x02', 8)):
    i = data.find(signature)
    while i >= 0:
        flags = struct.unpack_from('<H', data, i + at)[0]
        struct.pack_into('<H', data, i + at, flags | 0x800 if sys.argv[2] == 'flagged' else flags & ~0x800)
        i = data.find(signature, i + 4)
open(sys.argv[1], 'wb').write(data)
)PY";
    const auto cp1252 = [](const char* japanese) {
        return codecForCodePage(1252)->toUnicode(codecForCodePage(932)->fromUnicode(QString::fromUtf8(japanese)));
    };
    const struct {
        const char* locale;
        Tree expected;
    } cases[] = {
        {"ja_JP.UTF-8",
         {{QString::fromUtf8("中国.txt"), "body 0"}, {QString::fromUtf8("国中.txt"), "body 1"},
          {QString::fromUtf8("日本.txt"), "body 2"}, {QStringLiteral("main.jex"), "body 4"}}},
        {"C.UTF-8",
         {{cp1252("中国.txt"), "body 0"}, {cp1252("国中.txt"), "body 1"}, {cp1252("日本.txt"), "body 2"},
          {QStringLiteral("main.jex"), "body 4"}}},
    };
    for (const char* flag : {"unflagged", "flagged"}) {
        const QString archive = inWork(flag) + QStringLiteral(".zip");
        const ProgramRun made =
            peer(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), archive, flag});
        ASSERT_EQ(made.code, 0) << lines(made).toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(flag) + " " + c.locale);
            QProcessEnvironment env;
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
            const QString out = inWork(flag) + QLatin1Char('.') + QString::fromLatin1(c.locale);
            const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), out, archive}, env);
            ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
            EXPECT_EQ(listing(readTree(out)), listing(c.expected));
            EXPECT_EQ(run.out.count(QStringLiteral("extract : skipped file = ")), 1) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(
                QStringLiteral("extract : skipped file = main.jex, the later entry main.jex has the same path")))
                << run.out.toStdString();
        }
    }
}

// Entries that another tool wrote under paths that differ only in letter case are one file
// for the archive: the later one is extracted, and the one left out is said.
TEST_F(VeskProgramTest, AnEntryLeftOutForALaterOneOfTheSamePathIsSaid) {
    if (!havePeers())
        GTEST_SKIP() << "no zip, unzip, zipinfo or python3";
    const ProgramRun python = peer(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import sys, zipfile\n"
                                                   "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                   "    z.writestr('Read.me', 'first')\n"
                                                   "    z.writestr('read.ME', 'second')\n"),
                                    inWork("cases.zip")});
    ASSERT_EQ(python.code, 0) << lines(python).toStdString();
    const ProgramRun run = vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("cases"), QStringLiteral("cases.zip")});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("extract : skipped file = Read.me, the later entry read.ME has the same path")))
        << run.out.toStdString();
    EXPECT_EQ(listing(readTree(inWork("cases"))), listing({{QStringLiteral("read.ME"), QByteArray("second")}}));
}

// Two files that the archive holds as one entry (letter case alone tells them apart on this
// disk), and a name that the archive reads back as another path: the archive is written as its
// format holds them, the later of the two files under its own name and the other file under
// the path it reads back as, and each is said in a line that names the files.
TEST_F(VeskProgramTest, FilesThatShareAnEntryOrChangeTheirNameAreArchivedAsTheFormatHoldsThemAndSaid) {
    writeTree(project, {{QStringLiteral("Main.jex"), QByteArray("other")}, {QStringLiteral("a\\b.txt"), QByteArray("b")}});
    const ProgramRun run = vesk({QStringLiteral("-o"), QStringLiteral("shared.vesk"), project});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    const QDir dir(project);
    static const QRegularExpression skipped(
        QStringLiteral("^archive : skipped file = (.*), the later file (.*) has the same path in the archive$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch said = skipped.match(run.out);
    ASSERT_TRUE(said.hasMatch()) << run.out.toStdString();
    const QSet<QString> pair{said.captured(1), said.captured(2)};
    EXPECT_EQ(pair, (QSet<QString>{dir.filePath(QStringLiteral("Main.jex")), dir.filePath(QStringLiteral("main.jex"))}));
    EXPECT_EQ(run.out.count(QStringLiteral("archive : skipped file = ")), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("archive : file = ") + dir.filePath(QStringLiteral("a\\b.txt")) +
                                 QStringLiteral(" is archived as a/b.txt, since a backslash separates folders in an archive")))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Error :"))) << run.out.toStdString();

    Tree expected = visibleProject();
    expected.erase(QStringLiteral("main.jex"));
    const QString later = QFileInfo(said.captured(2)).fileName();
    expected[later] = later == QStringLiteral("Main.jex") ? QByteArray("other") : kProject.at(QStringLiteral("main.jex"));
    expected[QStringLiteral("a/b.txt")] = QByteArray("b");
    ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("shared.vesk")}).code,
              ExitSuccess);
    EXPECT_EQ(listing(readTree(inWork("out"))), listing(expected));
}

TEST_F(VeskProgramTest, LinkCycleInProjectEnds) {
    ASSERT_TRUE(QFile::link(project, QDir(project).filePath(QStringLiteral("img/loop"))));
    const ProgramRun run = vesk({project});
    ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
    EXPECT_EQ(archive::Archive::loadFromBinary(readBytes(inWork("project.vesk")))->getEntryList().size(),
              visibleProject().size());
}

TEST_F(VeskProgramTest, LinksOutOfTheProjectAreSkippedAndReported) {
    const QString outside = temp.filePath(QStringLiteral("outside"));
    writeTree(outside, {{QStringLiteral("secret.txt"), QByteArray("not for the archive")}});
    ASSERT_TRUE(QFile::link(outside, QDir(project).filePath(QStringLiteral("out-dir"))));
    ASSERT_TRUE(QFile::link(QDir(outside).filePath(QStringLiteral("secret.txt")), QDir(project).filePath(QStringLiteral("out-file"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), QDir(project).filePath(QStringLiteral("root"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nowhere/at/all"), QDir(project).filePath(QStringLiteral("dangling"))));
    // A link to nothing is no file and not listed at all; links that stay inside the project
    // are followed.
    ASSERT_TRUE(QFile::link(QDir(project).filePath(QStringLiteral("README")), QDir(project).filePath(QStringLiteral("img/readme-link"))));

    Tree expected = visibleProject();
    expected[QStringLiteral("img/readme-link")] = kProject.at(QStringLiteral("README"));
    for (const bool exporting : {false, true}) {
        const QString out = inWork(exporting ? "exported" : "linked.vesk");
        const ProgramRun run = packOrExport(exporting, out);
        ASSERT_EQ(run.code, ExitSuccess) << lines(run).toStdString();
        for (const char* name : {"out-dir", "out-file", "root"})
            EXPECT_TRUE(run.out.contains(QStringLiteral("gather : skipped link = ") + QDir(project).filePath(QString::fromLatin1(name))))
                << name << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("readme-link"))) << run.out.toStdString();
        if (exporting) {
            EXPECT_EQ(readTree(out), expected);
        } else {
            ASSERT_EQ(vesk({QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("unpacked"), out}).code, ExitSuccess);
            EXPECT_EQ(readTree(inWork("unpacked")), expected);
        }
    }
}

TEST_F(VeskProgramTest, MissingTargetFolderFails) {
    const QString missing = temp.filePath(QStringLiteral("nothing"));
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{missing}, ExitArchiveFailed},
        {{QStringLiteral("-e"), QStringLiteral("-o"), QStringLiteral("exported"), missing}, ExitExportFailed},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vesk(c.args);
        EXPECT_EQ(run.code, c.code) << lines(run).toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8("を発見できませんでした"))) << run.out.toStdString();
    }
    EXPECT_TRUE(QDir(work).isEmpty());
}

} // namespace
} // namespace jex::vesk
