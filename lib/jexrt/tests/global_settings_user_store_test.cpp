// The user's own store of settings as the user may edit it: a security key it keeps is read
// from the file, and no script can write it there.

#include <jexrt/runtime/global_settings.h>

#include "settings_support.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>

using namespace jex;
using Level = ContextProperty::Level;

namespace {

const auto* const world = static_cast<const test::SettingsWorld*>(
    ::testing::AddGlobalTestEnvironment(new test::SettingsWorld("app.path.per_user_directory = \"%ROOT%/user\"\n")));

const qname_t& allowed() {
    static const qname_t key = qname_t::fromString(string_t(u"security.external_execution"));
    return key;
}

TEST(GlobalSettingsUserStore, ReadsExternalExecutionThatScriptsCannotWrite) {
    // Written by hand before the store's first read.
    QSettings(world->path(QStringLiteral("user/ProfileStore/NorvaneKQ.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("security/external_execution"), true);
    ActorContextProperty p;
    EXPECT_EQ(p.get(Level::PerUser, allowed(), Primitive()), Primitive::True());
    EXPECT_EQ(p.get(Level::BuiltIn, allowed(), Primitive()), Primitive::False());
    EXPECT_EQ(GlobalSettings::get(allowed(), Primitive()), Primitive::True());
    EXPECT_FALSE(GlobalSettings::setPerUserSettings(allowed(), Primitive::False()));
    EXPECT_FALSE(p.set(Level::PerUser, allowed(), Primitive::False()));
    EXPECT_FALSE(p.set(Level::Script, allowed(), Primitive::False()));
    EXPECT_EQ(GlobalSettings::get(allowed(), Primitive()), Primitive::True());
}

} // namespace
