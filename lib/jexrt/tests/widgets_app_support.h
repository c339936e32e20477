#pragma once

// A widget application for the whole test program. Test programs that boot an application
// context register this environment first, so widgets can be made while the context is built.

#include <gtest/gtest.h>

#include <QApplication>

namespace jex::test {

class WidgetsApp : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "jexrt_widgets_test";
        static char* argv[] = {name, nullptr};
        mApp = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete mApp;
        mApp = nullptr;
    }

private:
    QApplication* mApp = nullptr;
};

} // namespace jex::test
