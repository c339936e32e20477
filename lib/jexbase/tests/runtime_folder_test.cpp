// The runtime folder that a program names for itself when its environment names none: the
// user's private folder in the temporary folder, and never a folder or link of someone else's.

#include <jex/platform/runtime_folder.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class RuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        mSavedTemp = qgetenv("TMPDIR");
        mSavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(mTemp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        mShared = mTemp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    }
    void TearDown() override {
        qputenv("TMPDIR", mSavedTemp);
        if (mSavedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", mSavedRuntime);
    }

    QTemporaryDir mTemp;
    QByteArray mSavedTemp, mSavedRuntime;
    QString mShared;
};

TEST_F(RuntimeFolder, WithoutOneTheUsersPrivateFolderIsMadeAndNamed) {
    const QString named = jex::provideRuntimeFolder();
    EXPECT_EQ(named, mShared);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), mShared);
    EXPECT_TRUE(QFileInfo(mShared).isDir());
    EXPECT_EQ(modeOf(mShared), 0700u);
    // A second program started the same way shares it.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(jex::provideRuntimeFolder(), mShared);
}

TEST_F(RuntimeFolder, ANamedFolderIsLeftAsItIs) {
    const QString own = mTemp.filePath(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(own));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own));
    EXPECT_EQ(jex::provideRuntimeFolder(), own);
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), own);
    EXPECT_FALSE(QFileInfo::exists(mShared));
    // An empty value names none.
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(jex::provideRuntimeFolder(), mShared);
}

TEST_F(RuntimeFolder, AnOpenFolderOfTheUsersIsMadePrivate) {
    ASSERT_EQ(::mkdir(QFile::encodeName(mShared).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(mShared).constData(), 0755), 0);
    EXPECT_EQ(jex::provideRuntimeFolder(), mShared);
    EXPECT_EQ(modeOf(mShared), 0700u);
}

// Whatever lies at the shared path and is not a folder of the user's own is left alone: the
// program gets a new private folder beside it.
TEST_F(RuntimeFolder, WhatIsNotTheUsersOwnFolderIsLeftAndAPrivateOneServes) {
    const QString elsewhere = mTemp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    const struct {
        const char* name;
        std::function<bool()> make;
        bool needsRoot;
    } cases[] = {
        {"a link to a folder", [&] { return QFile::link(elsewhere, mShared); }, false},
        {"a file", [&] { QFile file(mShared); return file.open(QIODevice::WriteOnly); }, false},
        {"another user's folder",
         [&] {
             return QDir().mkpath(mShared) && ::chown(QFile::encodeName(mShared).constData(), 65534, 65534) == 0;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        ASSERT_TRUE(c.make());
        qunsetenv("XDG_RUNTIME_DIR");
        const QString named = jex::provideRuntimeFolder();
        EXPECT_TRUE(named.startsWith(mShared + QStringLiteral("-"))) << named.toStdString();
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), named);
        EXPECT_TRUE(QFileInfo(named).isDir());
        EXPECT_EQ(modeOf(named), 0700u);
        EXPECT_EQ(modeOf(elsewhere), 0755u);
        if (QFileInfo(mShared).isSymLink() || !QFileInfo(mShared).isDir())
            QFile::remove(mShared);
        else
            QDir().rmdir(mShared);
        QDir().rmdir(named);
    }
}

} // namespace
