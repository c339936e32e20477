#pragma once

// A registry of the test's own: the user's file below a temporary configuration folder and
// the machine's beside it, so no test reads or writes a real one.

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace norvane::installer::test {

class PrivateRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mRoot.isValid());
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(mRoot.filePath("config")).constData(), 1);
        registry::setMachineFolder(mRoot.filePath("machine"));
    }
    // What the test wrote reaches its folder before the folder goes: the registry keeps its
    // files open for the process and would otherwise write them (and their folders) at its end.
    void TearDown() override {
        registry::flush();
        registry::setMachineFolder(QString());
    }

    // The person's home and desktop data lie in the test's folder too, as the programs that a
    // run starts see them.
    void usePrivateDesktop() const {
        ::setenv("HOME", QFile::encodeName(mRoot.filePath("home")).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(mRoot.filePath("data")).constData(), 1);
        ::setenv("XDG_DATA_DIRS", QFile::encodeName(mRoot.filePath("sysdata") + ":/usr/share").constData(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    }

    QTemporaryDir mRoot;
};

} // namespace norvane::installer::test
