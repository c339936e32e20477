#pragma once

// A private world for tests of the settings: the user's configuration folders and the
// executable's folder lie in a temporary directory, so no test reads or writes the real
// user's settings. The product identity is fixed once per test program.

#include <jexrt/runtime/app_info.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace jex::test {

class SettingsWorld : public ::testing::Environment {
public:
    // The settings file "settings.jexconf" beside the executable, with "%ROOT%" standing for
    // the temporary directory; empty bytes write none.
    explicit SettingsWorld(QByteArray settingsFile = {}) : mSettingsFile(std::move(settingsFile)) {}

    void SetUp() override;

    QString path(const QString& relative) const { return QDir(mRoot.path()).filePath(relative); }

private:
    QByteArray mSettingsFile;
    QTemporaryDir mRoot;
};

} // namespace jex::test
