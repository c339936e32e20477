// Something other than a file in the place of the administrator's settings file beside the
// launcher or of the user's own stores: it is not read (the read of a FIFO would wait for a
// writer for ever), a warning names it, the defaults serve, and it is still there afterwards.
// The FIFOs of the test let a wrong read through at once, so that a failure shows instead of
// hanging.

#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/global_settings.h>

#include "settings_support.h"
#include "support/fifo.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStandardPaths>

using namespace jex;

namespace {

const auto* const world =
    static_cast<const test::SettingsWorld*>(::testing::AddGlobalTestEnvironment(new test::SettingsWorld));

qname_t key(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

bool warned(const test::CaptureSink& log, const QString& path) {
    return !log.find(LogLevel::Warning, LogType::App, path).empty();
}

bool isFifo(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// The first use of the settings reads the settings file and the user's store.
TEST(GlobalSettingsFifo, FifosAsTheSettingsFileAndTheUsersStoreAreWarnedOfAndLeftUnread) {
    const QString settingsFile = world->path(QStringLiteral("bin/settings.jexconf"));
    const QString userStore = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0) +
                              QStringLiteral("/ProfileStore/NorvaneKQ.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userStore).path()));
    const test::Fifo adminFifo(settingsFile);
    const test::Fifo userFifo(userStore);
    ASSERT_TRUE(adminFifo.made && userFifo.made);
    const test::LogRecorder log;

    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.debug_port"), Primitive()), Primitive::Integer(18888));
    EXPECT_TRUE(warned(log, settingsFile)) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(warned(log, userStore)) << log.texts().join(u'\n').toStdString();
    // A value the user sets holds for the run; nothing takes the FIFO's place.
    EXPECT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.debug_port"), Primitive::Integer(18999)));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.debug_port"), Primitive()), Primitive::Integer(18999));
    EXPECT_TRUE(isFifo(userStore));
}

TEST(GlobalSettingsFifo, AFifoAsTheApplicationsStoreIsWarnedOfAndKept) {
    const QDir folder(world->path(QStringLiteral("app")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("ProfileStore")));
    const QString store = folder.filePath(QStringLiteral("ProfileStore/NorvaneKQ.ini"));
    const test::Fifo fifo(store);
    ASSERT_TRUE(fifo.made);
    const test::LogRecorder log;
    {
        AppSettings settings(folder);
        EXPECT_FALSE(settings.contains(QStringLiteral("a")));
        settings.setValue(QStringLiteral("a"), 1);
        settings.sync();
        EXPECT_EQ(settings.value(QStringLiteral("a")).toInt(), 1);
    }
    EXPECT_TRUE(warned(log, store)) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(isFifo(store));
}

} // namespace
