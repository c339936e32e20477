#pragma once

#include <QApplication>

// The one widget application of a test program (fonts, pictures and scenes need it).
inline QApplication& testApplication()
{
    static int argc = 1;
    static char name[] = "printwell_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

#include <gtest/gtest.h>

#include <memory>

// An application that ends before the program does, for programs whose widgets start threads
// of their own (the web engine, the print dialogs): they must go down with the application, not
// in the program's static destruction. Web views draw only with shared contexts, set before the
// application exists.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    int argc = 1;
    char name[16] = "printwell_test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};
