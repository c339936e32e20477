#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/global_settings.h>

#include "settings_support.h"
#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <array>
#include <vector>

using namespace jex;
using Level = ContextProperty::Level;

namespace {

const auto* const world = ::testing::AddGlobalTestEnvironment(new test::SettingsWorld);

qname_t key(const char16_t* text) { return qname_t::fromString(string_t(text)); }

binary_t bytes(const char* text) { return binary_t(QByteArray(text)); }

// A store whose levels the test chooses: any level may be missing.
class TestStore final : public ContextProperty {
public:
    explicit TestStore(std::initializer_list<Level> levels) {
        for (Level level : levels)
            mElements[static_cast<std::size_t>(level)] = std::make_unique<InMemoryElement>();
    }
    InMemoryElement& at(Level level) { return *mElements[static_cast<std::size_t>(level)]; }

protected:
    Element* element(Level level) const override { return mElements[static_cast<std::size_t>(level)].get(); }

private:
    std::array<std::unique_ptr<InMemoryElement>, LevelCount> mElements;
};

TEST(ContextPropertyPermission, FollowsTheLevelRules) {
    struct Case {
        Level level;
        const char16_t* key;
        bool allowed;
    };
    const Case cases[] = {
        {Level::BuiltIn, u"system.platform", true},
        {Level::PerActorDefault, u"security.file.level", true},
        {Level::System, u"system.os.name", true},
        {Level::PerActorSystem, u"app.login.host", true},
        {Level::SettingsFile, u"system.platform", false},
        {Level::SettingsFile, u"security.file.level", true},
        {Level::SettingsFile, u"app.settings.style", true},
        {Level::PerUser, u"SYSTEM.anything", false},
        // Kept across runs for every application: no script may loosen a security rule there.
        {Level::PerUser, u"security.file.level", false},
        {Level::PerUser, u"Security.class.object.eval", false},
        {Level::PerUser, u"app.settings.debug_port", true},
        {Level::Script, u"app.http.timeout", true},
        {Level::Script, u"app.cache.mode", true},
        {Level::Script, u"app.coredump.mode", true},
        {Level::Script, u"App.Compatibility.Focus.Prioritize_Position", true},
        {Level::Script, u"app.compat_norvanev.forward_root_to_frame", true},
        {Level::Script, u"app.settings.style", false},
        {Level::Script, u"app.http", false},
        {Level::Script, u"security.file.level", false},
        {Level::Script, u"System.platform", false},
        {Level::Script, u"myapp.colour", true},
        {Level::Script, u"plain", true},
        // An imported settings file obeys the script's rules.
        {Level::PerActorImport, u"security.file.level", false},
        {Level::PerActorImport, u"system.platform", false},
        {Level::PerActorImport, u"app.settings.style", false},
        {Level::PerActorImport, u"app.http.timeout", true},
        {Level::PerActorImport, u"myapp.colour", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContextProperty::hasPermission(c.level, key(c.key)), c.allowed)
            << "level " << int(c.level) << " key " << QString::fromUtf16(c.key).toStdString();
    }
}

TEST(ContextPropertyPermissionDeathTest, UnknownLevelEndsTheProcess) {
    TestStore store{Level::Script};
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            store.set(static_cast<Level>(8), key(u"a.b"), Primitive::Integer(1));
        },
        "assert\\(false\\) failed \\[unknown ContextProperty\u3000level\\]\\.");
}

TEST(ContextPropertyStore, GetTakesTheHighestNonVoidLevel) {
    TestStore store{Level::BuiltIn, Level::SettingsFile, Level::Script};
    store.at(Level::BuiltIn).set(key(u"a.x"), Primitive::Integer(1));
    store.at(Level::Script).set(key(u"a.x"), Primitive());
    EXPECT_EQ(store.get(key(u"A.X"), Primitive::Integer(-1)), Primitive::Integer(1));
    EXPECT_TRUE(store.get(Level::Script, key(u"a.x"), Primitive::Integer(-1)).isVoid());
    EXPECT_TRUE(store.at(Level::Script).has(key(u"a.x")));

    store.at(Level::SettingsFile).set(key(u"a.x"), Primitive::Integer(2));
    EXPECT_EQ(store.get(key(u"a.x"), Primitive()), Primitive::Integer(2));
    EXPECT_EQ(store.get(key(u"a.missing"), Primitive::Integer(-1)), Primitive::Integer(-1));
}

TEST(ContextPropertyStore, GetWithAMissingLevelGivesTheDefault) {
    TestStore store{Level::BuiltIn};
    store.at(Level::BuiltIn).set(key(u"a.x"), Primitive::Integer(1));
    EXPECT_EQ(store.get(Level::PerUser, key(u"a.x"), Primitive::Integer(7)), Primitive::Integer(7));
    EXPECT_TRUE(store.get(Level::BuiltIn, key(u"a.y"), Primitive::Integer(7)).isVoid());
}

TEST(ContextPropertyStore, SetObeysPermissionAndMissingElements) {
    TestStore store{Level::PerUser, Level::Script};
    EXPECT_FALSE(store.set(Level::PerUser, key(u"system.x"), Primitive::Integer(1)));
    EXPECT_FALSE(store.at(Level::PerUser).has(key(u"system.x")));
    EXPECT_FALSE(store.set(Level::PerUser, key(u"security.file.level"), Primitive::Integer(0)));
    EXPECT_FALSE(store.at(Level::PerUser).has(key(u"security.file.level")));
    EXPECT_FALSE(store.set(Level::SettingsFile, key(u"a.x"), Primitive::Integer(1)));
    EXPECT_TRUE(store.set(Level::Script, key(u"app.http.timeout"), Primitive::Integer(60)));
    EXPECT_FALSE(store.set(Level::Script, key(u"app.settings.style"), Primitive::Integer(1)));
    EXPECT_EQ(store.get(key(u"app.http.timeout"), Primitive()), Primitive::Integer(60));
}

TEST(ContextPropertyStore, GetAllTakesTheFirstLevelToReportAKey) {
    TestStore store{Level::BuiltIn, Level::Script, Level::PerActorSystem};
    store.at(Level::BuiltIn).set(key(u"a.x"), Primitive::Integer(1));
    store.at(Level::BuiltIn).set(key(u"a.y"), Primitive::Integer(2));
    store.at(Level::Script).set(key(u"A.Y"), Primitive());
    store.at(Level::PerActorSystem).set(key(u"a.z"), Primitive::Integer(3));
    const ContextProperty::Map all = store.getAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at(key(u"a.x")), Primitive::Integer(1));
    EXPECT_TRUE(all.at(key(u"a.y")).isVoid()); // a reported void stands like any value
    EXPECT_EQ(all.at(key(u"a.z")), Primitive::Integer(3));
}

TEST(InMemoryElement, ForEachVisitsEveryKeyAndMayReenter) {
    ContextProperty::InMemoryElement e;
    e.set(key(u"a.one"), Primitive::Integer(1));
    e.set(key(u"a.two"), Primitive::Integer(2));
    e.set(key(u"A.ONE"), Primitive::Integer(11)); // the same key
    std::vector<long long> seen;
    e.forEach([&](const qname_t& k, const Primitive& v) {
        seen.push_back(v.toInteger());
        EXPECT_EQ(e.get(k), v); // the lock is recursive
    });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<long long>{2, 11}));
    e.forEach({});
}

TEST(InMemoryElement, LoadTextKeepsKeysTheSecondTextDoesNotSet) {
    ContextProperty::InMemoryElement e;
    ASSERT_TRUE(e.loadText(QUrl(), bytes("a.x = 1\na.y = \"first\"\n")));
    ASSERT_TRUE(e.loadText(QUrl(), bytes("a.y = \"second\"\na.z = true\n")));
    EXPECT_EQ(e.get(key(u"a.x")), Primitive::Integer(1));
    EXPECT_EQ(e.get(key(u"a.y")), Primitive::String(u"second"));
    EXPECT_EQ(e.get(key(u"a.z")), Primitive::True());
}

TEST(InMemoryElement, SyntaxErrorsDoNotFailTheLoad) {
    ContextProperty::InMemoryElement e;
    EXPECT_TRUE(e.loadText(QUrl(), bytes("a.good = 5\n= = broken ===\na.also = 6\n")));
    EXPECT_EQ(e.get(key(u"a.good")), Primitive::Integer(5));
    EXPECT_EQ(e.get(key(u"a.also")), Primitive::Integer(6));
}

TEST(InMemoryElement, LoadFileReadsAFileAndRefusesAMissingOne) {
    const QString path = static_cast<const test::SettingsWorld*>(world)->path(QStringLiteral("load_file.jexconf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("app.http.timeout = 90\n");
    }
    ContextProperty::InMemoryElement e;
    EXPECT_TRUE(e.loadFile(path));
    EXPECT_EQ(e.get(key(u"app.http.timeout")), Primitive::Integer(90));
    EXPECT_FALSE(e.loadFile(path + QStringLiteral(".missing")));
    EXPECT_EQ(e.get(key(u"app.http.timeout")), Primitive::Integer(90));
}

struct LoginCase {
    const char* url;
    long long port;
};

TEST(ActorContextProperty, InitializeFillsTheActorLevels) {
    const LoginCase cases[] = {
        {"https://example.com/app/start.jex", 443},
        {"http://example.com/app/start.jex", 80},
        {"http://example.com:8080/a.jex", 8080},
        {"assets:/internal/rt/login.jex", 0},
    };
    for (const LoginCase& c : cases) {
        ActorContextProperty p;
        p.initialize(QUrl(QString::fromLatin1(c.url)), QStringLiteral("ja_JP"));
        EXPECT_EQ(p.get(Level::PerActorSystem, key(u"app.login.port"), Primitive()), Primitive::Integer(c.port))
            << c.url;
        EXPECT_EQ(p.get(key(u"app.login.scheme"), Primitive()).toQString(), QUrl(QString::fromLatin1(c.url)).scheme());
    }
    ActorContextProperty p;
    p.initialize(QUrl(QStringLiteral("https://Example.COM/start.jex")), QStringLiteral("ja_JP"));
    EXPECT_EQ(p.get(key(u"app.i18n.language"), Primitive()), Primitive::String(u"ja_JP"));
    EXPECT_EQ(p.get(key(u"app.login.host"), Primitive()), Primitive::String(u"example.com"));
    EXPECT_EQ(p.get(key(u"app.http.timeout"), Primitive()), Primitive::Integer(3600));
    EXPECT_EQ(p.get(key(u"app.coredump.mode"), Primitive()), Primitive::Integer(1));
    EXPECT_EQ(p.get(key(u"app.compatibility.api_version"), Primitive()), Primitive::Integer(8));
    EXPECT_EQ(p.get(key(u"app.compatibility.focus.prioritize_position"), Primitive()), Primitive::False());
    EXPECT_EQ(p.get(key(u"app.compat_norvanev.forward_root_to_frame"), Primitive()), Primitive::True());
    EXPECT_EQ(p.get(key(u"app.cache.mode"), Primitive()), Primitive::Integer(1));
}

TEST(ActorContextProperty, ApiVersionWrittenBeforeBootUpStaysAboveTheDefault) {
    ActorContextProperty p;
    ASSERT_TRUE(p.set(Level::PerActorSystem, key(u"app.compatibility.api_version"), Primitive::Integer(5)));
    p.initialize(QUrl(QStringLiteral("http://h/")), QStringLiteral("en_US"));
    EXPECT_EQ(p.get(key(u"app.compatibility.api_version"), Primitive()), Primitive::Integer(5));
}

TEST(ActorContextProperty, CacheModeFollowsTheUsersCacheSwitch) {
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::False()));
    ActorContextProperty p;
    p.initialize(QUrl(QStringLiteral("http://h/")), QStringLiteral("en_US"));
    EXPECT_EQ(p.get(key(u"app.cache.mode"), Primitive()), Primitive::Integer(0));
    EXPECT_TRUE(p.set(Level::Script, key(u"app.cache.mode"), Primitive::Integer(1)));
    EXPECT_EQ(p.get(key(u"app.cache.mode"), Primitive()), Primitive::Integer(1));
    ASSERT_TRUE(GlobalSettings::setPerUserSettings(key(u"app.settings.cache_enabled"), Primitive::True()));
}

TEST(ActorContextProperty, ReachesTheGlobalLevels) {
    ActorContextProperty p;
    EXPECT_EQ(p.get(Level::BuiltIn, key(u"app.settings.debug_port"), Primitive()), Primitive::Integer(18888));
    EXPECT_FALSE(p.get(Level::System, key(u"system.os.name"), Primitive()).isVoid());
    // The actor's levels start empty.
    EXPECT_TRUE(p.get(Level::Script, key(u"app.http.timeout"), Primitive::Integer(-1)).isVoid());
}

TEST(ActorContextProperty, OnlyTheFirstImportTakesEffect) {
    ActorContextProperty p;
    string_t error;
    ASSERT_TRUE(p.loadPerActorImport(QUrl(QStringLiteral("http://h/a.jexconf")), bytes("myapp.x = 1\n"), &error));
    EXPECT_FALSE(p.loadPerActorImport(QUrl(QStringLiteral("http://h/b.jexconf")), bytes("myapp.x = 2\nmyapp.y = 3\n"),
                                      &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.get(Level::PerActorImport, key(u"myapp.x"), Primitive()), Primitive::Integer(1));
    EXPECT_TRUE(p.get(Level::PerActorImport, key(u"myapp.y"), Primitive()).isVoid());
}

TEST(ActorContextProperty, AnImportCannotOverrideSecurityOrSystemKeys) {
    ActorContextProperty p;
    ASSERT_TRUE(p.loadPerActorImport(QUrl(QStringLiteral("http://h/a.jexconf")),
                                     bytes("security.file.level = 9\n"
                                           "Security.class.object.eval = false\n"
                                           "system.platform = \"fake\"\n"
                                           "app.path.per_user_directory = \"/tmp/elsewhere\"\n"
                                           "app.http.timeout = 30\n"
                                           "myapp.colour = \"red\"\n"),
                                     nullptr));
    EXPECT_EQ(p.get(key(u"security.file.level"), Primitive()), Primitive::Integer(1));
    EXPECT_EQ(p.get(key(u"security.class.object.eval"), Primitive()), Primitive::True());
    EXPECT_NE(p.get(key(u"system.platform"), Primitive()), Primitive::String(u"fake"));
    EXPECT_NE(p.get(key(u"app.path.per_user_directory"), Primitive()), Primitive::String(u"/tmp/elsewhere"));
    EXPECT_EQ(p.get(key(u"app.http.timeout"), Primitive()), Primitive::Integer(30));
    EXPECT_EQ(p.get(key(u"myapp.colour"), Primitive()), Primitive::String(u"red"));
}

} // namespace
