#include "context_support.h"
#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/logging/callstack.h>

#include <QTextCodec>

#include <array>
#include <stdexcept>
#include <string>

using namespace jex;
using jex::test::ContextWorld;
using jex::test::TestActor;

namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// What the services of one context did, in order: "<event> <slot>".
std::vector<std::string>* gJournal = nullptr;

void note(const char* event, ActorServiceKind kind) {
    if (gJournal)
        gJournal->push_back(std::string(event) + " " + std::to_string(int(kind)));
}

class RecordingService : public ActorService {
public:
    RecordingService(ActorContext& c, ActorServiceKind kind) : ActorService(c), mKind(kind) { note("create", kind); }
    ~RecordingService() override { note("destroy", mKind); }
    void setup() override { note("setup", mKind); }
    void dispose() override { note("dispose", mKind); }

private:
    ActorServiceKind mKind;
};

// The real reference manager in its slot, recording like the others.
class RecordingObjectManager : public ObjectManager {
public:
    explicit RecordingObjectManager(ActorContext& c) : ObjectManager(c) { note("create", kServiceKind); }
    ~RecordingObjectManager() override { note("destroy", kServiceKind); }
    void setup() override {
        note("setup", kServiceKind);
        ObjectManager::setup();
    }
    void dispose() override {
        note("dispose", kServiceKind);
        ObjectManager::dispose();
    }
};

// Installs recording factories in every slot for the test and puts the real ones back.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJournal = &journal;
        for (std::size_t i = 0; i < kActorServiceCount; ++i) {
            const auto kind = ActorServiceKind(i);
            ActorServiceRegistry::Factory f;
            if (kind == ActorServiceKind::ObjectManager)
                f = [](ActorContext& c) { return std::make_unique<RecordingObjectManager>(c); };
            else
                f = [this, kind](ActorContext& c) -> std::unique_ptr<ActorService> {
                    if (kind == throwInCreate)
                        throw std::runtime_error("create failed");
                    return std::make_unique<RecordingService>(c, kind);
                };
            saved[i] = ActorServiceRegistry::exchange(kind, std::move(f));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < kActorServiceCount; ++i)
            ActorServiceRegistry::exchange(ActorServiceKind(i), std::move(saved[i]));
        gJournal = nullptr;
    }

    static std::vector<std::string> events(const char* event, std::initializer_list<int> kinds) {
        std::vector<std::string> out;
        for (int s : kinds)
            out.push_back(std::string(event) + " " + std::to_string(s));
        return out;
    }
    static std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::vector<std::string> journal;
    ActorServiceKind throwInCreate = ActorServiceKind(-1);
    std::array<ActorServiceRegistry::Factory, kActorServiceCount> saved;
};

const std::initializer_list<int> kForward = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const std::initializer_list<int> kReverse = {8, 7, 6, 5, 4, 3, 2, 1, 0};

TEST_F(ServicesTest, BootCreatesAndSetsUpInOrderShutdownDisposesTwiceAndDestroysInReverse) {
    test::LogRecorder log;
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    ActorContext& context = actor.context();
    {
        auto scope = context.enter();
        context.setup();
    }
    EXPECT_EQ(journal, concat({events("create", kForward), events("setup", kForward)}));
    EXPECT_TRUE(context.hasServices());
    EXPECT_EQ(&context.referenceManager(), static_cast<ReferenceManager*>(&context.objectManager()));

    journal.clear();
    context.dispose();
    EXPECT_EQ(journal, concat({events("dispose", kReverse), events("dispose", kReverse), events("destroy", kReverse)}));
    EXPECT_FALSE(context.hasServices());

    EXPECT_EQ(log.find(LogLevel::Info, LogType::Runtime, QStringLiteral("ActorContext : bootup start")),
              std::vector<QString>{QStringLiteral("ActorContext : bootup start (API Version : 5)")});
    const auto finished = log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("ActorContext : bootup finished at "));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(QRegExp(QStringLiteral("ActorContext : bootup finished at \\d+\\[msec\\]")).exactMatch(finished[0]))
        << finished[0].toStdString();

    // The destructor's shut-down finds nothing left: one "shutdown OK" line in all.
    journal.clear();
    context.dispose();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.find(LogLevel::Info, LogType::Runtime, QStringLiteral("ActorContext : shutdown OK")).size(), 1u);
}

TEST_F(ServicesTest, DestructionShutsAContextDownThatWasNeverDisposed) {
    test::LogRecorder log;
    {
        TestActor actor(ContextWorld::app(), AppContext::mainLooper());
        auto scope = actor.context().enter();
        actor.context().setup();
        journal.clear();
    }
    EXPECT_EQ(journal, concat({events("dispose", kReverse), events("dispose", kReverse), events("destroy", kReverse)}));
    EXPECT_EQ(log.find(LogLevel::Info, LogType::Runtime, QStringLiteral("ActorContext : shutdown OK")).size(), 1u);
}

TEST_F(ServicesTest, AFailingConstructorDestroysTheServicesMadeSoFarInReverseAndLeavesNoServices) {
    throwInCreate = ActorServiceKind::CacheManager;
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    auto scope = actor.context().enter();
    EXPECT_THROW(actor.context().setup(), std::runtime_error);
    EXPECT_EQ(journal, concat({events("create", {0, 1, 2, 3, 4}), events("destroy", {4, 3, 2, 1, 0})}));
    EXPECT_FALSE(actor.context().hasServices());
}

class ThrowingSetup : public ActorService {
public:
    using ActorService::ActorService;
    void setup() override { throw std::runtime_error("setup failed"); }
    void dispose() override { note("dispose", ActorServiceKind::ResourceLoader); }
};

TEST_F(ServicesTest, AFailingSetupKeepsTheServicesForDispose) {
    // TearDown puts the real factory back.
    ActorServiceRegistry::exchange(ActorServiceKind::ResourceLoader,
                                   [](ActorContext& c) { return std::make_unique<ThrowingSetup>(c); });
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    auto scope = actor.context().enter();
    EXPECT_THROW(actor.context().setup(), std::runtime_error);
    EXPECT_EQ(journal, concat({events("create", {0, 1, 2, 3, 4, 5, 7, 8}), events("setup", {0, 1, 2, 3, 4, 5})}));
    EXPECT_TRUE(actor.context().hasServices());
    journal.clear();
    actor.context().dispose();
    EXPECT_EQ(journal.front(), "dispose 8");
    EXPECT_FALSE(actor.context().hasServices());
}

TEST_F(ServicesTest, BootFillsTheActorsSettingsFromItsLoginUrl) {
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    ActorContext& context = actor.context();
    context.setInitialLoginURL(QUrl(QStringLiteral("https://apps.example:8443/main.jex")));
    auto scope = context.enter();
    context.setup();
    EXPECT_EQ(context.property().get(qname_t::fromString(string_t(u"app.login.port")), Primitive()).toInteger(), 8443);
    EXPECT_EQ(context.property().get(qname_t::fromString(string_t(u"app.login.host")), Primitive()).toString(),
              string_t(u"apps.example"));
}

TEST(ActorContextDeathTest, ServiceAccessWithoutServicesAndASecondBootAreFatal) {
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    ActorContext& context = actor.context();
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            context.objectManager();
        },
        "assert\\(mServices\\) failed\\.");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            auto scope = context.enter();
            context.setup();
            context.setup();
        },
        "assert\\(!mServices\\) failed\\.");
    {
        auto scope = context.enter();
        context.setup();
        context.dispose();
    }
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            context.referenceManager();
        },
        "assert\\(mServices\\) failed\\.");
}

TEST(ActorContextTest, AccessorsReportTheConstructionArguments) {
    TestActor console(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console,
                      ContextOptions::DebuggingEnabled | ContextOptions::CompatMode);
    const ActorContext& c = console.context();
    EXPECT_EQ(c.mode(), ContextMode::Console);
    EXPECT_EQ(std::uint8_t(c.apiVersion()), 5);
    EXPECT_EQ(c.apiSet(), ApiSet::Desktop);
    EXPECT_TRUE(c.options(ContextOptions::DebuggingEnabled | ContextOptions::IdeMode));
    EXPECT_FALSE(c.options(ContextOptions::IdeMode));
    EXPECT_TRUE(c.isCompatMode());
    EXPECT_EQ(c.address(), console.address());
    EXPECT_TRUE(c.isActorThread());
    EXPECT_FALSE(c.isFinishing());
    console.setFinishing();
    EXPECT_TRUE(c.isFinishing());
    EXPECT_TRUE(*c.finishFlag());
    EXPECT_EQ(c.getNativeStringCodec(), QTextCodec::codecForLocale());
    EXPECT_EQ(c.defaultExceptionClass().str(), string_t(u"JEX::Common::Core::Exception"));
    EXPECT_TRUE(c.getCompatProfileVersion().isNull());
    EXPECT_TRUE(c.getSourceURL().isEmpty());

    TestActor window(ContextWorld::app(), AppContext::mainLooper());
    EXPECT_EQ(window.context().getNativeStringCodec()->name(), QByteArray("UTF-8"));
    EXPECT_FALSE(window.context().isCompatMode());
    window.context().setCompatProfileVersion(QVersionNumber(5, 1));
    EXPECT_EQ(window.context().getCompatProfileVersion(), QVersionNumber(5, 1));
}

TEST(ActorContextTest, AnActorWithoutGroupHeadsItsOwnGroup) {
    TestActor head(ContextWorld::app(), AppContext::mainLooper());
    EXPECT_EQ(head.group(), head.address());
    TestActor member(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, ContextOptions::None,
                     head.address());
    EXPECT_EQ(member.group(), head.address());
    EXPECT_NE(member.address(), head.address());
}

TEST(ActorContextTest, TheRootClassFollowsModeAndCompatibility) {
    struct Row {
        ContextMode mode;
        ContextOptions options;
        const char16_t* root;
    };
    const Row rows[] = {
        {ContextMode::Console, ContextOptions::None, u"JEX::Common::Core::Record"},
        {ContextMode::Console, ContextOptions::CompatMode, u"JEX::Common::Core::Record"},
        {ContextMode::Window, ContextOptions::None, u"JEX::Common::UI::Root"},
        {ContextMode::Window, ContextOptions::IdeMode | ContextOptions::DebuggingEnabled, u"JEX::Common::UI::Root"},
        {ContextMode::Window, ContextOptions::CompatMode, u"JEX::Compatible::V51::Standard::Root"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ActorContext::rootClassName(r.mode, r.options).str(), string_t(r.root));
}

TEST(ActorContextDeathTest, ARootForAnUnknownModeIsFatal) {
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            ActorContext::rootClassName(ContextMode(3), ContextOptions::None);
        },
        "assert\\(false\\) failed\\.");
}

// Uses about 4 KiB of stack per level.
std::size_t descend(int levels, const ActorContext& context) {
    volatile char pad[4096];
    pad[0] = char(levels);
    if (levels > 0)
        return descend(levels - 1, context) + pad[0];
    context.throwCppStackOverflowIfNeeded();
    return 0;
}

TEST(ActorContextTest, TheNativeStackGuardThrowsNearTheLimit) {
    // The test world's limit is 0x200000 bytes; the guard fires above 90 % of it.
    CppCallStack::setStackBottom();
    TestActor actor(ContextWorld::app(), AppContext::mainLooper());
    test::LogRecorder log;
    EXPECT_NO_THROW(descend(16, actor.context()));
    try {
        descend(500, actor.context());
        ADD_FAILURE() << "no stack overflow reported";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_Script_StackOverFlow(e));
    }
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("ActorContext : Native Stack Overflow")).size(),
              1u);
}

} // namespace
