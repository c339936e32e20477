#pragma once

// HOME for a test program: a temporary folder, so that nothing a test runs reads or writes
// the real user's home (the settings world already moves the XDG folders).

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace jex::test {

inline QString privateHome() {
    static QTemporaryDir home;
    return home.path();
}

inline void usePrivateHome() { ::setenv("HOME", QFile::encodeName(privateHome()).constData(), 1); }

// For programs whose main is gtest's: registered before the other environments.
class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override { usePrivateHome(); }
};

} // namespace jex::test
