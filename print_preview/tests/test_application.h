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
