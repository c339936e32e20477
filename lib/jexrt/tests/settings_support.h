#pragma once

// A private world for tests of the settings: the user's configuration folders, the runtime
// folder and the executable's folder lie in a temporary directory, so no test reads or writes
// the real user's settings, and nothing is left in the system's folders. The product identity is fixed once per test program. The directory is made
// at the set-up, not when the program starts: a run of the program as a test's child (a death
// test's, or one that stands in for another program) that ends at once or dies leaves none
// behind. A world set up in such a child lies inside its parent's, which goes with the parent.

#include <jexrt/runtime/app_info.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace jex::test {

class SettingsWorld : public ::testing::Environment {
public:
    // The settings file "settings.jexconf" beside the executable, with "%ROOT%" standing for
    // the temporary directory; empty bytes write none. The user's store holds the entries
    // given, written before anything reads the settings (as the user's before a start).
    using StoreEntries = std::vector<std::pair<QString, QString>>;
    explicit SettingsWorld(QByteArray settingsFile = {}, StoreEntries userStore = {})
        : mSettingsFile(std::move(settingsFile)), mUserStore(std::move(userStore)) {}

    void SetUp() override;

    QString path(const QString& relative) const { return QDir(mRoot->path()).filePath(relative); }

private:
    QByteArray mSettingsFile;
    StoreEntries mUserStore;
    std::optional<QTemporaryDir> mRoot;
};

} // namespace jex::test
