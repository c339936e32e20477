// scripts/run as a user calls it from any folder: the launcher gets the script path as the
// caller wrote it, in the caller's folder. The command runs in a copy of the checkout's layout
// whose set-up, build and launcher are stand-ins, so that nothing is installed or built.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

bool writeScript(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

class RunScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTree.isValid() && mCaller.isValid());
        const QDir tree(mTree.path());
        ASSERT_TRUE(tree.mkpath(QStringLiteral("scripts")) && tree.mkpath(QStringLiteral("build/bin")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUN_SCRIPT), tree.filePath(QStringLiteral("scripts/run"))));
        ASSERT_TRUE(writeScript(tree.filePath(QStringLiteral("scripts/setup")), "exit 0\n"));
        ASSERT_TRUE(writeScript(tree.filePath(QStringLiteral("scripts/build")), "exit 0\n"));
        // The stand-in launcher tells where it ran and what it was given.
        ASSERT_TRUE(writeScript(tree.filePath(QStringLiteral("build/bin/norvane")),
                                "#!/bin/sh\npwd\nfor a in \"$@\"; do echo \"$a\"; done\n"));
    }

    QStringList run(const QStringList& args) {
        QProcess process;
        process.setWorkingDirectory(mCaller.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The stand-in tree has only build/: another tree the test itself runs under (the
        // sanitizer run's JEX_BUILD_DIR) is no tree of the stand-in's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("JEX_BUILD_DIR"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("bash"), QStringList{QDir(mTree.path()).filePath(QStringLiteral("scripts/run"))} + args);
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir mTree;
    QTemporaryDir mCaller;
};

TEST_F(RunScript, RelativePathIsTheCallersOwn) {
    const QStringList out = run({QStringLiteral("-logLevel"), QStringLiteral("d"), QStringLiteral("app/main.jex")});
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(QDir(out[0]).canonicalPath(), QDir(mCaller.path()).canonicalPath());
    EXPECT_EQ(out.mid(1), (QStringList{QStringLiteral("-logLevel"), QStringLiteral("d"), QStringLiteral("app/main.jex")}));
}

TEST_F(RunScript, WithoutArgumentsTheExampleOfTheCheckoutRuns) {
    const QStringList out = run({});
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1], QDir(mTree.path()).filePath(QStringLiteral("examples/hello.jex")));
}

} // namespace
