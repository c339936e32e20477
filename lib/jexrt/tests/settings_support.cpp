#include "settings_support.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>

namespace jex::test {

namespace {

// The world of the test program's run that started this one, if any.
constexpr char kParentWorld[] = "JEX_TEST_SETTINGS_WORLD";

} // namespace

void SettingsWorld::SetUp() {
    const QString parent = qEnvironmentVariable(kParentWorld);
    if (parent.isEmpty() || !QDir(parent).exists()) {
        mRoot.emplace();
        ::setenv(kParentWorld, QFile::encodeName(mRoot->path()).constData(), 1);
    } else {
        mRoot.emplace(QDir(parent).filePath(QStringLiteral("child-XXXXXX")));
    }
    ASSERT_TRUE(mRoot->isValid());
    const QDir root(mRoot->path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("config")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("sysconfig")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("sysdata")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("cache")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    // The runtime folder too (the sockets, and what the sound system keeps), private as it must be.
    ASSERT_TRUE(root.mkpath(QStringLiteral("runtime")));
    ASSERT_TRUE(QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(QStringLiteral("runtime"))).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))).constData(), 1);
    ::setenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysconfig"))).constData(), 1);
    ::setenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))).constData(), 1);
    ::setenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysdata"))).constData(), 1);
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))).constData(), 1);
    if (!mSettingsFile.isEmpty()) {
        QFile file(root.filePath(QStringLiteral("bin/settings.jexconf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray text = QByteArray(mSettingsFile).replace("%ROOT%", QFile::encodeName(mRoot->path()));
        ASSERT_EQ(file.write(text), text.size());
    }
    if (!AppInfo::isInitialized()) {
        static QByteArray exe;
        exe = QFile::encodeName(root.filePath(QStringLiteral("bin/norvane")));
        const char* argv[] = {exe.constData()};
        AppInfo::initialize(1, argv, false, QUuid(QStringLiteral("{5c1f0a52-7d1e-4b8e-9a57-1d2b3c4d5e6f}")),
                            {u"Norvane", u"Norvane KQ", u"Norvane", u"NorvaneKQ"}, u"1.4.2", u"", 0x01040200, 20856,
                            {u"Norvane Works", u"Norvane Works Ltd.", u"NorvaneWorks", u"NorvaneWorksLtd."},
                            u"norvane.example", ApiSet::Desktop, 1, 8, 0x200000);
    }
    if (!mUserStore.empty()) {
        // Where the global settings look for it in this world.
        QSettings store(QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0) +
                            QStringLiteral("/ProfileStore/") + AppInfo::appName().longId.q_str() +
                            QStringLiteral(".ini"),
                        QSettings::IniFormat);
        for (const auto& [key, value] : mUserStore)
            store.setValue(key, value);
    }
}

} // namespace jex::test
