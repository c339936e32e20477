#pragma once

// The one application object of a test program, made before its first test: the installer's
// core and scripts need one, and its widgets an application with a screen (offscreen unless
// the program sets a platform first).

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace norvane::installer::test {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "installer_test";
        static char* argv[] = {name, nullptr};
        mApp = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { mApp.reset(); }

private:
    std::unique_ptr<QApplication> mApp;
};

inline ::testing::Environment* const kApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace norvane::installer::test
