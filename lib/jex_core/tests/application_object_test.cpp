// The script class "JEX::Common::Core::Application": its declaration, the read-only facts and
// enumerations, the context properties and user settings, and invoke with its host services.

// The widget application first: the cache dialog of these tests needs it.
#include "widgets_first_support.h"

#include <jex_core/objects/application_object.h>

#include "core_script_support.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/member_spec.h>

#include <jexrt/widgets/cache_settings_dialog.h>

#include <QApplication>
#include <QTimer>
#include <QVersionNumber>

#include <algorithm>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::Application;

TEST(ApplicationDeclaration, IsAnIndirectClassOfStaticMembersOnly) {
    const ClassSpec& spec = Application::spec();
    EXPECT_EQ(&spec, &Application::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Application"));
    EXPECT_EQ(spec.super(), qn(u"__builtin::__Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Indirect);
    EXPECT_TRUE(spec.methods(false).empty());
    EXPECT_TRUE(spec.properties(false).empty());
    EXPECT_TRUE(spec.events().empty());

    const std::vector<PropertySpec>& properties = spec.properties(true);
    ASSERT_EQ(properties.size(), 7u);
    EXPECT_EQ(properties[0].name(), sym(u"DESIGNTIME"));
    EXPECT_EQ(properties[6].name(), sym(u"DEBUGBUILD"));
    for (const PropertySpec& p : properties)
        EXPECT_EQ(p.apiInfo().isHidden(), p.name() == sym(u"DEBUGBUILD")) << str(p.name().str());

    const std::vector<MethodSpec>& methods = spec.methods(true);
    ASSERT_EQ(methods.size(), 26u);
    EXPECT_EQ(methods.front().name(), sym(u"login"));
    EXPECT_EQ(methods.back().name(), sym(u"_changeNorvaneVCompatProfile"));
    for (const MethodSpec& m : methods) {
        const bool hidden = m.name() == sym(u"invoke") || m.name().str().q_str().startsWith(QLatin1Char('_'));
        EXPECT_EQ(m.apiInfo().isHidden(), hidden) << str(m.name().str());
    }

    ASSERT_EQ(spec.enums().size(), 2u);
    EXPECT_EQ(spec.enums()[0].name(), sym(u"CacheMode"));
    EXPECT_EQ(spec.enums()[0].type(), EnumType::Flag);
    EXPECT_EQ(spec.enums()[1].name(), sym(u"LoginTarget"));
    EXPECT_EQ(spec.enums()[1].type(), EnumType::Enum);
    ASSERT_EQ(spec.enums()[1].constants().size(), 13u);
    EXPECT_EQ(spec.enums()[1].constants()[12].value(), Primitive::Integer(12));
}

class ApplicationScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ApplicationScript, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

const ScriptCase kFacts[] = {
    // This runtime reports itself as the platform its scripts were written for.
    {"OperatingSystem", "out.report(Application.OS_WINDOWS, Application.OS_MAC, Application.OS_LINUX);",
     {"true false false"}},
    {"BuildAndModes", "out.report(Application.DEBUGBUILD, Application.DESIGNTIME, Application.DEBUGTIME);",
     {"false false false"}},
    {"ApiVersion", "out.report(Application.APIVERSION);", {"5"}},
    {"Targets", "out.report(Application.TARGET_SELF, Application.TARGET_PDFWINDOW, Application.TARGET_PSSWINDOW);",
     {"0 8 12"}},
    {"CacheModes", "out.report(Application.CACHE_OFF, Application.CACHE_NETWORK, Application.CACHE_LOCALFILE);",
     {"0 1 2"}},
    {"NoInstances", "var a = new Application();",
     {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Core::Application)"}},
};
INSTANTIATE_TEST_SUITE_P(Facts, ApplicationScript, ::testing::ValuesIn(kFacts));

const ScriptCase kProperties[] = {
    {"ScriptWritableKeyIsReadBack",
     "Application.setProperty(\"app.http.timeout\", 7); out.report(Application.getProperty(\"APP.HTTP.TIMEOUT\"));",
     {"7"}},
    {"SecurityKeyIsRefusedSilently",
     "Application.setProperty(\"security.file.level\", 0);"
     " out.report(Application.getProperty(\"security.file.level\"));",
     {"1"}},
    {"OwnKeysAreFree",
     "Application.setProperty(\"my.colour\", \"red\"); out.report(Application.getProperty(\"my.colour\"));",
     {"\"red\""}},
    {"PropertiesListDottedKeysWithDefaults",
     "var p = Application.getProperties(); out.report(p[\"app.http.timeout\"], p[\"security.file.level\"]);",
     {"3600 1"}},
};
INSTANTIATE_TEST_SUITE_P(Properties, ApplicationScript, ::testing::ValuesIn(kProperties));

const ScriptCase kInvoke[] = {
    {"NamesIgnoreCase", "out.report(Application.invoke(\"NORVANE.APPLICATION.BROWSER.ISWEBBROWSERTOOLBARVISIBLE\"));",
     {"true"}},
    {"ToolbarSettingIsReadAsBoolean",
     "out.report(Application.invoke(\"norvane.application.browser.isWebBrowserToolbarVisible\", 1, 2));", {"true"}},
    {"UserSettingRoundTrip",
     "out.report(Application.invoke(\"norvane.application.config.setUserSetting\", \"app.settings.cache_size\", 64),"
     " Application.invoke(\"norvane.application.config.getUserSetting\", \"app.settings.cache_size\"));",
     {"true 64"}},
    {"SetUserSettingWithoutValueIsFalse",
     "out.report(Application.invoke(\"norvane.application.config.setUserSetting\", \"app.settings.cache_size\"));",
     {"false"}},
    {"SystemAndSecurityKeysAreNotStored",
     "out.report(Application.invoke(\"norvane.application.config.setUserSetting\", \"system.x\", 1),"
     " Application.invoke(\"norvane.application.config.setUserSetting\", \"security.file.level\", 0),"
     " Application.getProperty(\"security.file.level\"));",
     {"false false 1"}},
    // A console actor has no window and so no main menu.
    {"MainMenuOfAConsoleActorIsNothing", "out.report(Application.invoke(\"norvane.application.popupMainMenu\"));",
     {"null"}},
};
INSTANTIATE_TEST_SUITE_P(Invoke, ApplicationScript, ::testing::ValuesIn(kInvoke));

class ApplicationValues : public CoreScript {};

TEST_F(ApplicationValues, AbsentKeyIsNullForGetPropertyAndVoidForTheUserSetting) {
    // One report each; the reporter shows null as its empty text and void as "null".
    ASSERT_EQ(run("out.report(Application.getProperty(\"no.such.key\"));\n"
                  "out.report(Application.invoke(\"norvane.application.config.getUserSetting\", \"no.such.key\"));\n"
                  "out.report(Application.invoke(\"norvane.application.config.getUserSetting\"));\n"
                  "out.report(Application.invoke(\"no.such.service\", 1, 2));\n"),
              std::vector<std::string>({"", "null", "null", "null"}));
    ASSERT_EQ(values.size(), 4u);
    ASSERT_EQ(values[0].size(), 1u);
    EXPECT_TRUE(values[0][0].getPrimitive().isNull());
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_TRUE(values[i].at(0).getPrimitive().isVoid()) << i;
}

// The cache settings dialog opens modally and is gone once closed; the script gets nothing back.
TEST_F(ApplicationValues, ShowCacheManagerRunsTheCacheDialogUntilItIsClosed) {
    QStringList seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* dialog = qobject_cast<CacheSettingsDialog*>(QApplication::activeModalWidget())) {
            seen << dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start(0);
    EXPECT_EQ(run("out.report(Application.invoke(\"norvane.application.config.showCacheManager\"));\n"),
              std::vector<std::string>{"null"});
    EXPECT_EQ(seen, QStringList{QStringLiteral("Cache Settings")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<CacheSettingsDialog*>(w) != nullptr; }))
        << "deleted on close";
}

TEST_F(ApplicationValues, PropertySetInOneActorIsNotSeenInAnother) {
    ShellActor other(ContextOptions::None, ApiVersion(5), {string_t(u"jex_core")});
    {
        ActorContextScope scope = other.context().enter();
        other.context().setup();
    }
    ASSERT_EQ(run("Application.setProperty(\"app.http.timeout\", 9);"
                  " out.report(Application.getProperty(\"app.http.timeout\"));"),
              std::vector<std::string>({"9"}));
    const qname_t timeout = qname_t::fromString(string_t(u"app.http.timeout"));
    EXPECT_EQ(other.context().property().get(timeout, Primitive()), Primitive::Integer(3600));
    {
        ActorContextScope scope = other.context().enter();
        other.context().dispose();
    }
}

TEST_F(ApplicationValues, CompatibilityProfileTakesAVersionNumber) {
    ASSERT_TRUE(run("Application._changeNorvaneVCompatProfile(\"5.1\");").empty());
    EXPECT_EQ(context().getCompatProfileVersion(), QVersionNumber(5, 1));
    ASSERT_TRUE(run("Application._changeNorvaneVCompatProfile(\"no version\");").empty());
    EXPECT_TRUE(context().getCompatProfileVersion().isNull());
}

// The compatibility targets come with API version 5, the print-stream targets with 4.
class ApplicationAtApiFour : public CoreScript {
protected:
    ApplicationAtApiFour() : CoreScript(ContextOptions::None, ApiVersion(4)) {}
};
class ApplicationAtApiThree : public CoreScript {
protected:
    ApplicationAtApiThree() : CoreScript(ContextOptions::None, ApiVersion(3)) {}
};

TEST_F(ApplicationAtApiFour, HasThePrintStreamTargetsButNotTheCompatibilityOnes) {
    EXPECT_EQ(evaluate("Application.TARGET_PSSTAB"), "11");
    EXPECT_EQ(evaluate("Application.APIVERSION"), "4");
    // A constant of a later version is not there: the name reads as nothing, like an unknown one.
    EXPECT_EQ(evaluate("Application.TARGET_COMPATTAB"), "null");
}

TEST_F(ApplicationAtApiThree, HasNeitherThePrintStreamNorTheCompatibilityTargets) {
    EXPECT_EQ(evaluate("Application.TARGET_PSSWINDOW"), "null");
    EXPECT_EQ(evaluate("Application.TARGET_PDFTAB"), "7");
}

} // namespace
} // namespace jex::test
