#pragma once

// The application object that event loops, QProcess and the command-line parser need: one
// for the whole test program. Register it with
//   ::testing::AddGlobalTestEnvironment(new jex::test::QtApplication)

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace jex::test {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance())
            return; // the program made its own; it stays the owner
        static int argc = 1;
        static char name[] = "jex_test";
        static char* argv[] = {name, nullptr};
        mApp = new QCoreApplication(argc, argv);
    }
    // Not a destructor's job: gtest deletes its environments during static destruction (also
    // in death-test children that never tear down), too late for Qt.
    void TearDown() override {
        if (QCoreApplication::instance() == mApp) // a test may have ended it already
            delete mApp;
        mApp = nullptr;
    }

private:
    QCoreApplication* mApp = nullptr;
};

} // namespace jex::test
