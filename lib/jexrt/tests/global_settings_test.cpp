#include <jexrt/runtime/global_settings.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_info.h>

#include "settings_support.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

using namespace jex;
using Level = ContextProperty::Level;

namespace {

const auto* const world = static_cast<const test::SettingsWorld*>(::testing::AddGlobalTestEnvironment(
    new test::SettingsWorld("app.path.per_user_directory = \"%ROOT%/moved\"\n"
                            "system.platform = \"fake\"\n"
                            "security.file.level = 3\n"
                            "this line = = is broken\n"
                            "custom.key = 5\n")));

qname_t key(const char16_t* text) { return qname_t::fromString(string_t(text)); }

QString iniFile() { return world->path(QStringLiteral("moved/ProfileStore/NorvaneKQ.ini")); }

TEST(GlobalSettings, BuiltInDefaults) {
    struct Case {
        const char16_t* key;
        Primitive value;
    };
    const Case cases[] = {
        {u"app.settings.cache_size", Primitive::Integer(0)},
        {u"app.settings.cache_enabled", Primitive::True()},
        {u"security.disk.level", Primitive::Integer(1)},
        {u"security.external_execution", Primitive::False()},
        {u"security.class.object.eval", Primitive::True()},
        {u"security.network.self_signed_certificate", Primitive::False()},
        {u"security.netwowk.self_signed_certificate", Primitive::False()},
        {u"app.settings.debug_enabled", Primitive::False()},
        {u"app.login.startup_url", Primitive::String(u"")},
        {u"app.http.autoload_system_client_certificate", Primitive::True()},
        {u"app.settings.graphics_driver", Primitive::Integer(1)},
        {u"app.settings.alpha_buffer_size", Primitive::False()},
        {u"app.local_debugger.enabled", Primitive::False()},
        {u"app.settings.style", Primitive::String(u"default")},
        {u"app.settings.browser.script_enabled", Primitive::True()},
        {u"app.settings.browser.popup_enabled", Primitive::True()},
        {u"app.settings.browser.cookie_policy", Primitive::Integer(1)},
        {u"app.settings.browser.http_cache_type", Primitive::Integer(1)},
        {u"app.settings.browser.plugin_enabled", Primitive::True()},
        {u"app.settings.browser.image_autoload", Primitive::True()},
        {u"app.settings.browser.toolbar_visible", Primitive::True()},
    };
    for (const Case& c : cases) {
        const Primitive got = GlobalSettings::get(key(c.key), Primitive());
        EXPECT_EQ(got.type(), c.value.type()) << QString::fromUtf16(c.key).toStdString();
        EXPECT_EQ(got, c.value) << QString::fromUtf16(c.key).toStdString();
    }
    ActorContextProperty p;
    EXPECT_EQ(p.get(Level::BuiltIn, key(u"app.path.per_user_directory"), Primitive()).toQString(),
              QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0));
    EXPECT_EQ(p.get(Level::BuiltIn, key(u"app.path.all_user_directory"), Primitive()).toQString(),
              QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(1));
}

TEST(GlobalSettings, SystemFacts) {
    EXPECT_EQ(GlobalSettings::get(key(u"app.info.name"), Primitive()), Primitive::String(u"Norvane KQ"));
    EXPECT_EQ(GlobalSettings::get(key(u"app.info.version"), Primitive()), Primitive::String(u"1.4.2"));
    EXPECT_EQ(GlobalSettings::get(key(u"app.info.private_build_no"), Primitive()), Primitive::Integer(20856));
    EXPECT_EQ(GlobalSettings::get(key(u"app.info.executable_path"), Primitive()).toQString(),
              world->path(QStringLiteral("bin/norvane")));
    EXPECT_EQ(GlobalSettings::get(key(u"app.library.qt.version"), Primitive()), Primitive::String(u"5.15.8"));
    EXPECT_EQ(GlobalSettings::get(key(u"system.os.name"), Primitive()), Primitive::String(PlatformInfo::os()));
    // Level 6 always holds the key, so the settings file cannot change it.
    EXPECT_NE(GlobalSettings::get(key(u"system.platform"), Primitive()), Primitive::String(u"fake"));
}

TEST(GlobalSettings, SettingsFileBesideTheExecutable) {
    EXPECT_EQ(GlobalSettings::get(key(u"Security.File.Level"), Primitive()), Primitive::Integer(3));
    EXPECT_EQ(GlobalSettings::get(key(u"custom.key"), Primitive()), Primitive::Integer(5));
    ActorContextProperty p;
    EXPECT_EQ(p.get(Level::SettingsFile, key(u"system.platform"), Primitive()), Primitive::String(u"fake"));
    EXPECT_EQ(p.get(Level::BuiltIn, key(u"security.file.level"), Primitive()), Primitive::Integer(1));
}

TEST(GlobalSettings, PerUserStoreFollowsTheMovedUserFolder) {
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.debug_port"), Primitive()), Primitive::Integer(18888));
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.debug_port"), Primitive::Integer(20000)));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.debug_port"), Primitive()), Primitive::Integer(20000));

    ASSERT_TRUE(QFileInfo::exists(iniFile()));
    QSettings ini(iniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("settings/debug/port")).toInt(), 20000);
}

TEST(GlobalSettings, PerUserValuesTakeTheTableTypes) {
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.graphics_driver"), Primitive::String(u"2")));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.graphics_driver"), Primitive()), Primitive::Integer(2));
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.debug_enabled"), Primitive::Integer(1)));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.debug_enabled"), Primitive()), Primitive::True());
    // The settings application's start page and local debugger switch.
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.login.startup_url"), Primitive::String(u"blank")));
    EXPECT_EQ(GlobalSettings::get(key(u"app.login.startup_url"), Primitive()), Primitive::String(u"blank"));
    EXPECT_EQ(AppContext::defaultLoginJEX(), QUrl(QStringLiteral("assets:/internal/rt/home/blank.jex")));
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.local_debugger.enabled"), Primitive::Integer(1)));
    EXPECT_EQ(GlobalSettings::get(key(u"app.local_debugger.enabled"), Primitive()), Primitive::True());

    QSettings ini(iniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("settings/graphics/driver")).toLongLong(), 2);
    EXPECT_TRUE(ini.value(QStringLiteral("settings/debug/enabled")).toBool());
    EXPECT_EQ(ini.value(QStringLiteral("settings/login/startup_url")).toString(), QStringLiteral("blank"));
    EXPECT_TRUE(ini.value(QStringLiteral("settings/debug/local_enabled")).toBool());
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.login.startup_url"), Primitive::String(u"")));
    EXPECT_EQ(AppContext::defaultLoginJEX(), QUrl(QStringLiteral("assets:/internal/rt/home/login.jex")));
}

TEST(GlobalSettings, PerUserStoreRefusesWhatItDoesNotKeep) {
    // A value its setting refuses would only be refused at the next start: it is not stored.
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.graphics_driver"), Primitive::Integer(0)));
    EXPECT_FALSE(GlobalSettings::setPerUserSettings(key(u"app.settings.graphics_driver"), Primitive::Integer(3)));
    EXPECT_FALSE(GlobalSettings::setPerUserSettings(key(u"app.settings.debug_port"), Primitive::Integer(70000)));
    EXPECT_FALSE(GlobalSettings::setPerUserSettings(key(u"app.settings.log_level"), Primitive::String(u"loud")));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.graphics_driver"), Primitive()), Primitive::Integer(0));
    EXPECT_EQ(QSettings(iniFile(), QSettings::IniFormat).value(QStringLiteral("settings/graphics/driver")).toInt(), 0);

    EXPECT_FALSE(GlobalSettings::setPerUserSettings(key(u"app.settings.style"), Primitive::String(u"fusion")));
    EXPECT_FALSE(GlobalSettings::setPerUserSettings(key(u"system.platform"), Primitive::String(u"x")));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.style"), Primitive()), Primitive::String(u"default"));

    ActorContextProperty p;
    EXPECT_TRUE(ContextProperty::hasPermission(Level::PerUser, key(u"app.settings.style")));
    EXPECT_FALSE(p.set(Level::PerUser, key(u"app.settings.style"), Primitive::String(u"fusion")));
    EXPECT_TRUE(p.set(Level::PerUser, key(u"app.settings.cache_size"), Primitive::Integer(64)));
    EXPECT_EQ(GlobalSettings::get(key(u"app.settings.cache_size"), Primitive()), Primitive::Integer(64));
    EXPECT_TRUE(p.set(Level::PerUser, key(u"app.settings.cache_size"), Primitive::Integer(0)));
}

TEST(GlobalSettings, GetAllListsThePerUserKeysVoidWhenUnset) {
    ActorContextProperty p;
    const ContextProperty::Map all = p.getAll();
    // Never written by any test: the user's level reports it void above the built-in default.
    ASSERT_EQ(all.count(key(u"app.settings.alpha_buffer_size")), 1u);
    EXPECT_TRUE(all.at(key(u"app.settings.alpha_buffer_size")).isVoid());
    EXPECT_TRUE(p.get(Level::PerUser, key(u"app.settings.alpha_buffer_size"), Primitive::Integer(-1)).isVoid());
    EXPECT_EQ(all.at(key(u"app.settings.style")), Primitive::String(u"default"));
    EXPECT_EQ(all.at(key(u"custom.key")), Primitive::Integer(5));
    EXPECT_TRUE(all.count(key(u"system.os.kernel_version")));
}

TEST(GlobalSettings, WritesObeyTheLevelRules) {
    ActorContextProperty p;
    EXPECT_FALSE(p.set(Level::SettingsFile, key(u"system.platform"), Primitive::String(u"x")));
    EXPECT_TRUE(p.set(Level::SettingsFile, key(u"custom.other"), Primitive::Integer(1)));
    EXPECT_TRUE(p.set(Level::System, key(u"system.extra"), Primitive::Integer(2)));
    EXPECT_EQ(GlobalSettings::get(key(u"custom.other"), Primitive()), Primitive::Integer(1));
    EXPECT_EQ(GlobalSettings::get(key(u"system.extra"), Primitive()), Primitive::Integer(2));
}

} // namespace
