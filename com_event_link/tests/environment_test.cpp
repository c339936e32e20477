// The environment class: file version notes, the installed runtime the machine's registry
// names, and the program that serves a file type, read through the classes root.

#include "installed_runtime.h"
#include "make_object.h"
#include "private_session.h"

#include <merrow/com.h>
#include <merrow/file_version.h>
#include <merrow/interfaces.h>
#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

// This program's own version, which the tests read back.
NORVANE_FILE_VERSION_NOTE(10, 0, 19041, 1);

namespace merrow {
namespace {

namespace fileversion = norvane::fileversion;
namespace registry = norvane::registry;
using registry::Root;

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new test::PrivateSession);

const QString kFirstKey = QStringLiteral("SOFTWARE\\BRACKWELL\\Norvane");
const QString kSecondKey = QStringLiteral("SOFTWARE\\Brackwell\\Norvane");

QString self() { return QCoreApplication::applicationFilePath(); }
// An ELF file of the build without a version note.
QString unversioned() { return QCoreApplication::applicationDirPath() + QStringLiteral("/libnorvane_com.so"); }

void registerRuntime(const QString& key, const QString& home, const QString& file) {
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, key, QStringLiteral("HOME"), home));
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, key, QStringLiteral("FILE"), file));
}
void registerRuntime(const QString& key, const QString& program) {
    registerRuntime(key, QFileInfo(program).path(), QFileInfo(program).fileName());
}

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        registry::removeKey(Root::LocalMachine, QStringLiteral("SOFTWARE"));
        registry::removeKey(Root::LocalMachine, QStringLiteral("Software"));
        com::takeErrorInfo(nullptr, nullptr);
        mEnv = test::make<INorvaneEnv>(CLSID_NorvaneEnv, IID_INorvaneEnv);
        ASSERT_NE(mEnv, nullptr);
    }
    void TearDown() override {
        if (mEnv)
            mEnv->Release();
    }

    HRESULT version(QString* text) {
        *text = QStringLiteral("stale");
        return mEnv->GetVersion(text);
    }
    HRESULT versionOf(const QString& extension, QString* text) {
        *text = QStringLiteral("stale");
        return mEnv->GetVersionEx(extension, text);
    }

    INorvaneEnv* mEnv = nullptr;
};

TEST(FileVersion, ANoteGivesItsFixedFileVersion) {
    const std::uint32_t size = fileversion::versionInfoSize(self());
    ASSERT_EQ(size, sizeof(fileversion::FixedFileInfo));
    std::vector<char> data(size);
    EXPECT_FALSE(fileversion::readVersionInfo(self(), size - 1, data.data())) << "too small a buffer";
    ASSERT_TRUE(fileversion::readVersionInfo(self(), size, data.data()));
    fileversion::FixedFileInfo fixed{};
    ASSERT_TRUE(fileversion::rootBlock(data.data(), size, &fixed));
    EXPECT_EQ(fixed.fileVersionMS, 0x000A0000u);
    EXPECT_EQ(fixed.fileVersionLS, 0x4A610001u);
    EXPECT_FALSE(fileversion::rootBlock(data.data(), size - 1, &fixed));
    data[0] ^= 1;
    EXPECT_FALSE(fileversion::rootBlock(data.data(), size, &fixed)) << "not the signature";
}

TEST(FileVersion, FilesWithoutTheNoteHaveNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile program(self());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray image = program.readAll();
    // A copy whose section headers lie beyond its end, one whose note says it is longer than
    // its section, one whose note is of another type, and files that are no ELF programs.
    const QByteArray header("\x0c\0\0\0\x01\0\0\0Norvane\0", 16);
    const int at = image.indexOf(header);
    ASSERT_GT(at, 0);
    QByteArray overlong = image;
    overlong.replace(at, 4, QByteArray("\xff\xff\0\0", 4));
    QByteArray otherType = image;
    otherType[at + 4] = 2;
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {{"truncated", image.left(image.size() / 2)}, {"overlong", overlong}, {"other type", otherType},
                 {"text", "HOME=FILE"},
                 {"magic", "\x7f" "ELF"}, {"empty", ""}};
    for (const auto& file : files) {
        QFile out(dir.filePath(QString::fromLatin1(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.content);
        out.close();
        EXPECT_EQ(fileversion::versionInfoSize(out.fileName()), 0u) << file.name;
        char buffer[64];
        EXPECT_FALSE(fileversion::readVersionInfo(out.fileName(), sizeof buffer, buffer)) << file.name;
    }
    EXPECT_EQ(fileversion::versionInfoSize(unversioned()), 0u);
    EXPECT_EQ(fileversion::versionInfoSize(dir.filePath(QStringLiteral("missing"))), 0u);
    EXPECT_EQ(fileversion::versionInfoSize(dir.path()), 0u) << "a folder";
}

TEST(InstalledRuntime, FolderAndFileSizes) {
    // A folder of `size` bytes, "/ddd...".
    const auto folder = [](int size) { return QLatin1Char('/') + QString(size - 1, QLatin1Char('d')); };
    const struct {
        QString home;
        const char* file;
        QString expected;
    } cases[] = {
        {QStringLiteral("/"), "opt/prog", {}}, // two bytes with its zero
        {QStringLiteral("/."), "opt/prog", QStringLiteral("/./opt/prog")}, // three; the separator added
        {QStringLiteral("/opt/"), "prog", {}}, // a file name of five bytes with its zero
        {QStringLiteral("/opt/"), "progs", QStringLiteral("/opt/progs")}, // six; no second separator
        {QString(), "progs", {}},
        {folder(4096), "progs", {}},                                     // the folder alone overflows
        {folder(4095), "progs", {}},                                     // the separator fills the buffer
        {folder(4090), "progs", {}},                                     // the file's zero overflows
        {folder(4089), "progs", folder(4089) + QStringLiteral("/progs")}, // exactly the buffer
        {folder(4089) + QLatin1Char('/'), "progs", folder(4089) + QStringLiteral("/progs")},
    };
    for (const auto& row : cases) {
        registerRuntime(kSecondKey, row.home, QString::fromLatin1(row.file));
        EXPECT_EQ(installedRuntime({kSecondKey}), row.expected)
            << row.home.size() << " " << row.home.left(8).toStdString() << " " << row.file;
    }
    registry::removeKey(Root::LocalMachine, QStringLiteral("SOFTWARE"));
}

TEST(InstalledRuntime, TheFirstKeyThatExistsDecides) {
    registry::removeKey(Root::LocalMachine, QStringLiteral("SOFTWARE"));
    EXPECT_EQ(installedRuntime({kFirstKey, kSecondKey}), QString());
    registerRuntime(kSecondKey, QStringLiteral("/opt/b"), QStringLiteral("second"));
    EXPECT_EQ(installedRuntime({kFirstKey, kSecondKey}), QStringLiteral("/opt/b/second"));
    ASSERT_TRUE(registry::createKey(Root::LocalMachine, kFirstKey));
    EXPECT_EQ(installedRuntime({kFirstKey, kSecondKey}), QString()) << "a first key without values";
    registerRuntime(kFirstKey, QStringLiteral("/opt/a"), QStringLiteral("first"));
    EXPECT_EQ(installedRuntime({kFirstKey, kSecondKey}), QStringLiteral("/opt/a/first"));
    registry::removeKey(Root::LocalMachine, QStringLiteral("SOFTWARE"));
}

TEST_F(Environment, HasNoErrorInformationInterface) {
    void* errors = nullptr;
    EXPECT_EQ(mEnv->QueryInterface(IID_ISupportErrorInfo, &errors), E_NOINTERFACE);
    EXPECT_EQ(errors, nullptr);
}

TEST_F(Environment, GetVersionOfTheInstalledRuntime) {
    QString text;
    EXPECT_EQ(version(&text), S_OK);
    EXPECT_EQ(text, QString()) << "nothing registered";

    registerRuntime(kSecondKey, self());
    EXPECT_EQ(version(&text), S_OK);
    EXPECT_EQ(text, QStringLiteral("10.0.19041.1"));

    registerRuntime(kFirstKey, QStringLiteral(NORVANE_EXECUTABLE));
    EXPECT_EQ(version(&text), S_OK);
    EXPECT_EQ(text, QStringLiteral("1.4.2.20856")) << "the launcher, under the first key";

    registerRuntime(kFirstKey, unversioned());
    EXPECT_EQ(version(&text), E_FAIL);
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(com::takeErrorInfo(nullptr, nullptr)) << "E_FAIL sets no error information";

    registerRuntime(kFirstKey, QFileInfo(self()).path() + QStringLiteral("/missing_program"));
    EXPECT_EQ(version(&text), E_FAIL);
}

TEST_F(Environment, GetVersionExFollowsTheFileTypeToItsServer) {
    const QString server = QStringLiteral("\\protocol\\StdFileEditing\\server");
    // The longest ProgID a 256-byte buffer holds, and one more.
    const QString longest(255, QLatin1Char('P'));
    const QString tooLong = longest + QLatin1Char('P');
    // Default values of the classes root: extensions with their ProgIDs, ProgIDs' servers.
    const std::pair<QString, QString> values[] = {
        {QStringLiteral(".ver"), QStringLiteral("Ver.File")},
        {QStringLiteral("Ver.File") + server, self()},
        {QStringLiteral(".empty"), QString()},
        {QStringLiteral(".noserver"), QStringLiteral("No.Server")},
        {QStringLiteral("No.Server\\protocol\\StdFileEditing\\verb"), QStringLiteral("0")},
        {QStringLiteral(".short"), QStringLiteral("Short")},
        {QStringLiteral("Short") + server, QStringLiteral("./p")},
        {QStringLiteral(".shortest"), QStringLiteral("Shortest")},
        {QStringLiteral("Shortest") + server, QStringLiteral("./pp")},
        {QStringLiteral(".plain"), QStringLiteral("Plain")},
        {QStringLiteral("Plain") + server, unversioned()},
        {QStringLiteral(".long"), longest},
        {longest + server, self()},
        {QStringLiteral(".longer"), tooLong},
        {tooLong + server, self()},
    };
    for (const auto& [key, value] : values)
        ASSERT_TRUE(registry::setValue(Root::ClassesRoot, key, QString(), value));
    // Servers of three and four bytes, "./p" and "./pp", both this program.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"p", "pp"})
        ASSERT_TRUE(QFile::link(self(), folder.filePath(QString::fromLatin1(name))));
    const struct Working {
        QString before = QDir::currentPath();
        ~Working() { QDir::setCurrent(before); }
    } working;
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The user's classes come first.
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, QStringLiteral("Software\\Classes\\.mine"), QString(),
                                   QStringLiteral("Ver.File")));

    const struct {
        const char* extension;
        const char* expected;
    } cases[] = {
        {".ver", "10.0.19041.1"},
        {".mine", "10.0.19041.1"},
        {".missing", ""},          // no key for the extension
        {".empty", ""},            // an empty ProgID
        {".noserver", ""},         // no server key below the ProgID
        {".short", ""},            // a server path of four bytes with its zero
        {".shortest", "10.0.19041.1"},
        {".plain", ""},            // a server without version information
        {".long", "10.0.19041.1"}, // a ProgID that fills its buffer
        {".longer", ""},           // one byte more
        {"", ""},
    };
    for (const auto& row : cases) {
        QString text;
        EXPECT_EQ(versionOf(QString::fromLatin1(row.extension), &text), S_OK) << row.extension;
        EXPECT_EQ(text, QString::fromLatin1(row.expected)) << row.extension;
    }
    registry::removeKey(Root::CurrentUser, QStringLiteral("Software\\Classes"));
    registry::removeKey(Root::LocalMachine, QStringLiteral("Software\\Classes"));
}

} // namespace
} // namespace merrow
