#pragma once

// The user's session of a test program: its configuration folder (the registry's user file)
// and its runtime folder (the running object table) lie in a temporary directory, and the
// machine's registry file beside them, so no test reads or writes the real ones.

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace merrow::test {

class PrivateSession : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(mRoot.isValid());
        const QDir root(mRoot.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("config")) && root.mkpath(QStringLiteral("runtime")));
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))).constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(QStringLiteral("runtime"))).constData(), 1);
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        norvane::registry::setMachineFolder(root.filePath(QStringLiteral("machine")));
        static int argc = 1;
        static char name[] = "merrow64_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            mApp = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { mApp.reset(); }

    static QString path(const char* relative);

private:
    QTemporaryDir mRoot;
    std::unique_ptr<QCoreApplication> mApp;
};

} // namespace merrow::test
