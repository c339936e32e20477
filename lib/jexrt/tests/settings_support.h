#pragma once

// A private world for tests of the settings: the user's configuration folders and the
// executable's folder lie in a temporary directory, so no test reads or writes the real
// user's settings. The product identity is fixed once per test program.

#include <jexrt/runtime/app_info.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace jex::test {

class SettingsWorld : public ::testing::Environment {
public:
    // The settings file "settings.jexconf" beside the executable, with "%ROOT%" standing for
    // the temporary directory; empty bytes write none.
    explicit SettingsWorld(QByteArray settingsFile = {}) : mSettingsFile(std::move(settingsFile)) {}

    void SetUp() override {
        ASSERT_TRUE(mRoot.isValid());
        const QDir root(mRoot.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("config")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("sysconfig")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("data")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("sysdata")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("cache")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))).constData(), 1);
        ::setenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysconfig"))).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))).constData(), 1);
        ::setenv("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("sysdata"))).constData(), 1);
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))).constData(), 1);
        if (!mSettingsFile.isEmpty()) {
            QFile file(root.filePath(QStringLiteral("bin/settings.jexconf")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray text = QByteArray(mSettingsFile).replace("%ROOT%", QFile::encodeName(mRoot.path()));
            ASSERT_EQ(file.write(text), text.size());
        }
        if (AppInfo::isInitialized())
            return;
        static QByteArray exe;
        exe = QFile::encodeName(root.filePath(QStringLiteral("bin/norvane")));
        const char* argv[] = {exe.constData()};
        AppInfo::initialize(1, argv, false, QUuid(QStringLiteral("{5c1f0a52-7d1e-4b8e-9a57-1d2b3c4d5e6f}")),
                            {u"Norvane", u"Norvane KQ", u"Norvane", u"NorvaneKQ"}, u"1.4.2", u"", 0x01040200, 20856,
                            {u"Norvane Works", u"Norvane Works Ltd.", u"NorvaneWorks", u"NorvaneWorksLtd."},
                            u"norvane.example", ApiSet::Desktop, 1, 8, 0x200000);
    }

    QString path(const QString& relative) const { return QDir(mRoot.path()).filePath(relative); }

private:
    QByteArray mSettingsFile;
    QTemporaryDir mRoot;
};

} // namespace jex::test
