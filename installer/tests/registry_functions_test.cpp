// The registry functions of the installer's scripts: which key paths they take, what each
// value type writes and reads back, and the log lines of their failures.

#include "application.h"
#include "installer_core.h"
#include "private_registry.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QQmlEngine>

namespace norvane::installer {
namespace {

using registry::Root;
using test::PrivateRegistry;

TEST(RegistryPaths, TakeTheListedRootsOnly) {
    const struct {
        const char* key;
        bool taken;
        Root root;
        const char* subKey;
    } cases[] = {
        {"HKLM\\Software\\A", true, Root::LocalMachine, "Software\\A"},
        {"HKEY_LOCAL_MACHINE\\Software\\A", true, Root::LocalMachine, "Software\\A"},
        {"HKCU/Software\\A/b", true, Root::CurrentUser, "Software\\A/b"},
        {"HKEY_CURRENT_USER\\A", true, Root::CurrentUser, "A"},
        {"HKCR\\.jex", true, Root::ClassesRoot, ".jex"},
        {"HKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\application/jex", true, Root::ClassesRoot,
         "MIME\\Database\\Content Type\\application/jex"},
        {"hklm\\Software\\A", false, Root::LocalMachine, ""},
        {"HKEY_USERS\\.DEFAULT\\A", false, Root::LocalMachine, ""},
        {"HKLM", false, Root::LocalMachine, ""},
        {"HKLM\\", false, Root::LocalMachine, ""},
        {"\\HKLM\\A", false, Root::LocalMachine, ""},
        {"", false, Root::LocalMachine, ""},
    };
    for (const auto& c : cases) {
        const auto path = RegistryFunctions::parse(QString::fromUtf8(c.key));
        ASSERT_EQ(path.has_value(), c.taken) << c.key;
        if (!path)
            continue;
        EXPECT_EQ(path->root, c.root) << c.key;
        EXPECT_EQ(path->subKey, QString::fromUtf8(c.subKey)) << c.key;
    }
}

class RegistryFunctionsTest : public PrivateRegistry {
protected:
    // The log lines written since the last call.
    QStringList newLines() {
        const QStringList lines = mCore.logLines().mid(mSeen);
        mSeen = mCore.logLines().size();
        return lines;
    }
    InstallerCore mCore{{}, false};
    int mSeen = static_cast<int>(mCore.logLines().size());
};

TEST_F(RegistryFunctionsTest, KeysAreCreatedTestedAndDeletedWithTheirTree) {
    const QString key = "HKCU\\Software\\Kestrane\\Test";
    EXPECT_FALSE(mCore.hasRegKey(key));
    ASSERT_TRUE(mCore.createRegKey(key + "\\Sub\\Deeper"));
    ASSERT_TRUE(mCore.setRegValue(key, "kept", "REG_SZ", "yes"));
    // Creating a key that exists leaves it as it was.
    EXPECT_TRUE(mCore.createRegKey(key));
    EXPECT_EQ(mCore.getRegValue(key, "kept"), QVariant("yes"));
    newLines();
    EXPECT_TRUE(mCore.deleteRegKey(key));
    EXPECT_FALSE(mCore.hasRegKey(key + "\\Sub\\Deeper"));
    EXPECT_FALSE(mCore.hasRegKey(key));
    newLines();
    EXPECT_FALSE(mCore.deleteRegKey(key));
    EXPECT_EQ(newLines(), (QStringList{"*** deleteRegKey : " + key, "*** deleteRegKey failed 2"}));
    EXPECT_FALSE(mCore.deleteRegKey("HKEY_USERS\\x"));
    EXPECT_EQ(newLines(), (QStringList{"*** deleteRegKey : HKEY_USERS\\x", "*** deleteRegKey failed 1"}));
    EXPECT_FALSE(mCore.createRegKey("hklm\\x"));
    EXPECT_EQ(newLines(), (QStringList{"*** createnRegKey : hklm\\x", "*** createnRegKey : failed 1"}));
}

TEST_F(RegistryFunctionsTest, AWriteIntoAMissingKeyFailsUntilTheKeyIsCreated) {
    const QString key = "HKCU\\Software\\Missing";
    EXPECT_FALSE(mCore.setRegValue(key, "v", "REG_SZ", "x"));
    EXPECT_EQ(newLines(), (QStringList{"*** writeRegValue : HKCU\\Software\\Missing.v", "*** openRegKey failed 2",
                                       "*** writeRegValue : failed"}));
    EXPECT_FALSE(mCore.hasRegKey(key));
    EXPECT_EQ(newLines(), QStringList{"*** openRegKey failed 2"});
    ASSERT_TRUE(mCore.createRegKey(key));
    EXPECT_EQ(newLines(), QStringList{"*** createnRegKey : " + key});
    EXPECT_TRUE(mCore.setRegValue(key, "v", "REG_SZ", "x"));
    EXPECT_EQ(mCore.getRegValue(key, "v"), QVariant("x"));
}

TEST_F(RegistryFunctionsTest, EachTypeReadsBackWhatWasWritten) {
    const QString key = "HKLM\\SOFTWARE\\Kestrane\\Types";
    ASSERT_TRUE(mCore.createRegKey(key));
    const struct {
        const char* name;
        const char* type;
        QVariant written;
        QVariant read;
    } cases[] = {
        {"text", "REG_SZ", QString("Norvane KQ"), QString("Norvane KQ")},
        {"", "REG_SZ", QString("default value"), QString("default value")},
        {"empty", "REG_SZ", QString(""), QString("")},
        // The null text, as a script's '' arrives.
        {"null", "REG_SZ", QString(), QString("")},
        {"no bytes", "REG_BINARY", QByteArray(), QByteArray("")},
        {"number as text", "REG_SZ", 42, QString("42")},
        {"expandable", "REG_EXPAND_SZ", QString("%HOME%/x"), QString("%HOME%/x")},
        {"bytes", "REG_BINARY", QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
        {"text as bytes", "REG_BINARY", QString("ä"), QByteArray("\xc3\xa4")},
        {"minus one", "REG_DWORD", -1.0, qint32(-1)},
        {"all bits", "REG_DWORD", 4294967295.0, qint32(-1)},
        {"large", "REG_QWORD", 1099511627776.0, qint64(1099511627776)},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(mCore.setRegValue(key, c.name, c.type, c.written)) << c.name;
    // In the run that wrote them, and read back from the file, where numbers are texts: the
    // type kept beside each value counts.
    for (const bool flushed : {false, true}) {
        if (flushed) {
            ASSERT_TRUE(registry::flush());
        }
        for (const auto& c : cases) {
            const QVariant read = mCore.getRegValue(key, c.name);
            EXPECT_EQ(read.userType(), c.read.userType()) << c.name << (flushed ? " from the file" : "");
            EXPECT_EQ(read, c.read) << c.name << (flushed ? " from the file" : "");
            EXPECT_TRUE(mCore.hasRegValue(key, c.name)) << c.name << (flushed ? " from the file" : "");
        }
    }
    EXPECT_FALSE(mCore.hasRegValue(key, "absent"));
    EXPECT_TRUE(mCore.getRegValue(key, "absent").isNull());
}

TEST_F(RegistryFunctionsTest, AnUnsupportedTypeWritesNothing) {
    const QString key = "HKCU\\Software\\Kestrane\\Types";
    ASSERT_TRUE(mCore.createRegKey(key));
    ASSERT_TRUE(mCore.setRegValue(key, "v", "REG_SZ", "before"));
    for (const char* type : {"REG_MULTI_SZ", "REG_NONE", "reg_sz", ""}) {
        newLines();
        EXPECT_FALSE(mCore.setRegValue(key, "v", type, "after")) << type;
        EXPECT_EQ(newLines(), QStringList{QStringLiteral("*** setRegValue : unsupported type ") + type});
        EXPECT_FALSE(mCore.setRegValue(key, "new", type, "after")) << type;
    }
    EXPECT_EQ(mCore.getRegValue(key, "v"), QVariant("before"));
    EXPECT_FALSE(registry::value(Root::CurrentUser, "Software\\Kestrane\\Types", "new").isValid());
}

TEST_F(RegistryFunctionsTest, ASlashAfterTheRootsSeparatorIsPartOfAKeysName) {
    ASSERT_TRUE(mCore.createRegKey("HKCR/MIME\\Database\\Content Type\\application/jexkqc"));
    EXPECT_EQ(registry::subkeys(Root::ClassesRoot, "MIME\\Database\\Content Type"), QStringList{"application/jexkqc"});
    EXPECT_TRUE(mCore.hasRegKey("HKCR\\MIME\\Database\\Content Type\\application/jexkqc"));
    EXPECT_FALSE(mCore.hasRegKey("HKCR\\MIME\\Database\\Content Type\\application"));
}

TEST_F(RegistryFunctionsTest, AnInstallationForOneUserWritesClassesOfTheUser) {
    mCore.recordRegistryWrites(true);
    ASSERT_TRUE(mCore.createRegKey("HKCR\\norvane"));
    ASSERT_TRUE(mCore.setRegValue("HKCR\\norvane", "", "REG_SZ", "URL:Norvane Protocol"));
    EXPECT_EQ(registry::value(Root::CurrentUser, "Software\\Classes\\norvane"), QVariant("URL:Norvane Protocol"));
    EXPECT_FALSE(registry::keyExists(Root::LocalMachine, "Software\\Classes\\norvane"));
    // The manifest lists the key it made, and nothing for the value inside it.
    ASSERT_EQ(mCore.manifest().keys.size(), 1u);
    EXPECT_EQ(mCore.manifest().keys[0], (RegistryEntry{Root::CurrentUser, "Software\\Classes\\norvane", ""}));
    EXPECT_TRUE(mCore.manifest().registryValues.empty());
}

TEST_F(RegistryFunctionsTest, ScriptsCallThemAndNothingIsRaised) {
    QJSEngine engine;
    QQmlEngine::setObjectOwnership(&mCore, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty("installer", engine.newQObject(&mCore));
    const QJSValue result = engine.evaluate(
        "var key = 'HKCU\\\\Software\\\\Script';"
        "var written = installer.setRegValue(key, 'n', 'REG_DWORD', -1);"
        "installer.createRegKey(key);"
        "installer.setRegValue(key, 'n', 'REG_DWORD', -1);"
        "installer.setRegValue(key, 'e', 'REG_SZ', '');"
        "[written, installer.getRegValue(key, 'n'), installer.getRegValue(key, 'missing'),"
        " installer.hasRegValue(key, 'n'), installer.getRegValue('HKEY_USERS\\\\x', ''),"
        " installer.hasRegValue(key, 'e'), installer.getRegValue(key, 'e')]");
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    EXPECT_FALSE(result.property(0).toBool());
    EXPECT_TRUE(result.property(1).isNumber());
    EXPECT_EQ(result.property(1).toInt(), -1);
    EXPECT_TRUE(result.property(2).isUndefined() || result.property(2).isNull());
    EXPECT_TRUE(result.property(3).toBool());
    EXPECT_TRUE(result.property(4).isUndefined() || result.property(4).isNull());
    // An empty text written in this run is there, as an empty text.
    EXPECT_TRUE(result.property(5).toBool());
    EXPECT_TRUE(result.property(6).isString());
    EXPECT_EQ(result.property(6).toString(), QString(""));
}

} // namespace
} // namespace norvane::installer
