#include "context_support.h"
#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jex/logging/log.h>
#include <jex/types/conversion_mode.h>
#include <jex/types/primitive.h>
#include <jex/types/thread_marks.h>

#include <QTimer>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace jex;
using jex::test::ContextWorld;
using jex::test::TestActor;

namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

jex_exception makeError(std::int64_t code) {
    return jex_exception(namespace_t::fromString(string_t(u"Test::Scope")), code, 1, string_t(u"failure"),
                         string_t(u"failure"));
}

class ActorScopeTest : public ::testing::Test {
public:
    TestActor a{ContextWorld::app(), AppContext::mainLooper()};
    TestActor b{ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, ContextOptions::CompatMode};
};

TEST_F(ActorScopeTest, NestedScopesOfOneActorCountInOneEntry) {
    EXPECT_TRUE(AppContext::activeActorContext().isNull());
    {
        auto outer = a.context().enter();
        {
            auto inner = a.context().enter();
            EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 2u);
        }
        EXPECT_EQ(AppContext::activeActorContext(), a.address());
        EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 1u);
    }
    EXPECT_TRUE(AppContext::activeActorContext().isNull());
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 0u);
}

TEST_F(ActorScopeTest, ScopesSetAndRestoreTheLogIdAndConversionMode) {
    Log::setCurrentUuid(QUuid());
    {
        auto sa = a.context().enter();
        EXPECT_EQ(Log::getCurrentUuid(), a.address().uuid());
        EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::Current);
        {
            auto sb = b.context().enter();
            EXPECT_EQ(Log::getCurrentUuid(), b.address().uuid());
            EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::CompatV);
            EXPECT_EQ(AppContext::activeActorContext(), b.address());
        }
        EXPECT_EQ(Log::getCurrentUuid(), a.address().uuid());
        EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::Current);
        EXPECT_EQ(AppContext::activeActorContext(), a.address());
    }
    EXPECT_TRUE(Log::getCurrentUuid().isNull());
}

// The thread's stack as the runtime's own callers reach it.
struct ActorStack : AppContext {
    using AppContext::popCurrentActorContext;
    using AppContext::pushCurrentActorContext;
};

// What is in force when a scope of A is entered on top of it.
struct InnerScopeCase {
    const char* name;
    // Enters what the case is about; gives what leaves it again.
    std::function<std::function<void()>(ActorScopeTest&)> outer;
};

// The scope's end as a case gives it.
std::function<void()> leaving(ActorContextScope&& scope) {
    auto held = std::make_shared<ActorContextScope>(std::move(scope));
    return [held] { held->reset(); };
}

class InnerScopeCases : public ActorScopeTest, public ::testing::WithParamInterface<InnerScopeCase> {};

TEST_P(InnerScopeCases, AScopeGivesItsActorsMarksAndLeavesThoseItFound) {
    setThreadMarks({});
    const std::function<void()> leave = GetParam().outer(*this);
    // Leaving gives back the id of the actor innermost before, and the mode found.
    const QUuid previousId = AppContext::activeActorContext().uuid();
    const ConversionMode foundMode = getThreadLocalConvertionMode();
    {
        auto inner = a.context().enter();
        EXPECT_EQ(Log::getCurrentUuid(), a.address().uuid());
        EXPECT_EQ(getThreadLocalConvertionMode(), ConversionMode::Current);
        EXPECT_EQ(AppContext::activeActorContext(), a.address());
        EXPECT_EQ(AppContext::innermostActorContext(), &a.context());
    }
    EXPECT_EQ(Log::getCurrentUuid(), previousId);
    EXPECT_EQ(getThreadLocalConvertionMode(), foundMode);
    leave();
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 0u);
    EXPECT_EQ(AppContext::innermostActorContext(), nullptr);
    setThreadMarks({});
}

INSTANTIATE_TEST_SUITE_P(
    Outer, InnerScopeCases,
    ::testing::Values(
        InnerScopeCase{"Nothing", [](ActorScopeTest&) { return std::function<void()>([] {}); }},
        InnerScopeCase{"AScopeOfTheSameActor", [](ActorScopeTest& t) { return leaving(t.a.context().enter()); }},
        InnerScopeCase{"AScopeOfAnotherActorInCompatMode",
                       [](ActorScopeTest& t) { return leaving(t.b.context().enter()); }},
        // Pushed without marks: a scope on it sets its own.
        InnerScopeCase{"AnEntryOfTheSameActorPushedWithoutMarks",
                       [](ActorScopeTest& t) {
                           ActorStack::pushCurrentActorContext(t.a.address(), &t.a.context());
                           return std::function<void()>(
                               [&t] { ActorStack::popCurrentActorContext(t.a.address()); });
                       }},
        // The marks its scope set were changed since.
        InnerScopeCase{"AScopeOfTheSameActorWithAnotherIdSince",
                       [](ActorScopeTest& t) {
                           std::function<void()> leave = leaving(t.a.context().enter());
                           Log::setCurrentUuid(t.b.address().uuid());
                           return leave;
                       }},
        InnerScopeCase{"AScopeOfTheSameActorWithAnotherModeSince",
                       [](ActorScopeTest& t) {
                           std::function<void()> leave = leaving(t.a.context().enter());
                           setThreadLocalConvertionMode(ConversionMode::CompatV);
                           return leave;
                       }}),
    [](const ::testing::TestParamInfo<InnerScopeCase>& info) { return std::string(info.param.name); });

TEST_F(ActorScopeTest, LeavingAnOuterScopeFirstRemovesItsEntryFromBelow) {
    auto sa = a.context().enter();
    auto sb = b.context().enter();
    sa.reset();
    EXPECT_EQ(AppContext::activeActorContext(), b.address());
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 0u);
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(b.address()), 1u);
    // The log id is the one A found when it was entered: none.
    EXPECT_TRUE(Log::getCurrentUuid().isNull());
    sb.reset();
    EXPECT_TRUE(AppContext::activeActorContext().isNull());
}

TEST_F(ActorScopeTest, AMovedScopeLeavesOnceAndResetIsIdempotent) {
    auto first = a.context().enter();
    ActorContextScope second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    first.reset();
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 1u);
    second.reset();
    second.reset();
    EXPECT_FALSE(second);
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 0u);
}

TEST_F(ActorScopeTest, AScopeIsFalseWhileItsActorIsFinishing) {
    auto scope = a.context().enter();
    EXPECT_TRUE(scope);
    a.setFinishing();
    EXPECT_FALSE(scope);
}

TEST_F(ActorScopeTest, ScopesBelongToTheirThread) {
    auto scope = a.context().enter();
    auto other = std::async(std::launch::async, [this] {
        std::vector<bool> seen;
        seen.push_back(AppContext::activeActorContext().isNull());
        seen.push_back(AppContext::isCallingActorContextAvailable(a.address()) == 0);
        auto there = a.context().enter(); // entered off the actor's thread
        seen.push_back(!static_cast<bool>(there));
        seen.push_back(AppContext::activeActorContext() == a.address());
        return seen;
    });
    EXPECT_EQ(other.get(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 1u);
}

TEST_F(ActorScopeTest, OnlyTheLatestHeldExceptionIsRethrownOnTheSameRecord) {
    test::LogRecorder log;
    const jex_exception first = makeError(1);
    const jex_exception second = makeError(2);
    a.context().holdException(first);
    a.context().holdException(second);
    EXPECT_TRUE(a.context().isExceptionHolded());
    try {
        a.context().checkAndRethrowException();
        ADD_FAILURE() << "nothing rethrown";
    } catch (const jex_exception& e) {
        EXPECT_EQ(e.info(), second.info());
    }
    EXPECT_FALSE(a.context().isExceptionHolded());
    EXPECT_NO_THROW(a.context().checkAndRethrowException());
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("ActorContext : holdException ")),
              (std::vector<QString>{QStringLiteral("ActorContext : holdException Test::Scope-1:1"),
                                    QStringLiteral("ActorContext : holdException Test::Scope-2:1")}));
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("ActorContext : rethrowException ")),
              std::vector<QString>{QStringLiteral("ActorContext : rethrowException Test::Scope-2:1")});
}

TEST_F(ActorScopeTest, EnterWithAHeldExceptionThrowsBeforeAnythingIsPushed) {
    a.context().holdException(makeError(3));
    EXPECT_THROW({ auto s = a.context().enter(); }, jex_exception);
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 0u);
    EXPECT_TRUE(AppContext::activeActorContext().isNull());
}

TEST_F(ActorScopeTest, ExceptionsHeldWhileEventsRunComeBackFromProcessEvents) {
    auto scope = a.context().enter();
    ActorContext& context = a.context();
    bool ranInScope = false;
    QTimer::singleShot(0, [&] {
        ranInScope = AppContext::activeActorContext() == a.address();
        context.holdException(makeError(4));
    });
    try {
        // Waiting for more events: the timer is due at once.
        AppContext::processEvents(1000, true);
        ADD_FAILURE() << "nothing rethrown";
    } catch (const jex_exception& e) {
        EXPECT_EQ(e.code(), 4);
    }
    EXPECT_TRUE(ranInScope);
    EXPECT_EQ(AppContext::isCallingActorContextAvailable(a.address()), 1u);
}

TEST_F(ActorScopeTest, EventProcessingIsThrottledTo50Ms) {
    auto scope = a.context().enter();
    int ran = 0;
    EXPECT_TRUE(a.context().processEventIfNecessary());
    QTimer::singleShot(0, [&] { ++ran; });
    EXPECT_FALSE(a.context().processEventIfNecessary());
    EXPECT_EQ(ran, 0);
}

TEST_F(ActorScopeTest, StackDigestModeNests) {
    const ActorContext& c = a.context();
    EXPECT_FALSE(c.isStackDigestMode());
    c.enterStackDigestMode();
    c.enterStackDigestMode();
    c.leaveStackDigestMode();
    EXPECT_TRUE(c.isStackDigestMode());
    c.leaveStackDigestMode();
    EXPECT_FALSE(c.isStackDigestMode());
}

using ActorScopeDeathTest = ActorScopeTest;

TEST_F(ActorScopeDeathTest, UnmatchedLeavingIsFatal) {
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            a.context().leaveStackDigestMode();
        },
        "assert\\(mStackDigestModeDepth > 0\\) failed\\.");
}

} // namespace
