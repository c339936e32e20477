// The nested event loop of an actor: its result, held exceptions surfacing when it returns,
// nesting and its running state. Runs under the runtime's own application object.

#include "app_world_support.h"
#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/jex_event_loop.h>

#include <QTimer>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

class NestedEventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        mActor = std::make_shared<ProbeActor>(ApplicationWorld::app(), AppContext::mainLooper(), mJournal);
        ApplicationWorld::app().actorManager().startActor(mActor);
        ASSERT_EQ(mJournal->count("started"), 1u);
    }
    void TearDown() override {
        const ActorAddress address = mActor->address();
        mActor.reset();
        ApplicationWorld::app().actorManager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(pumpUntil([this] { return mJournal->count("destroyed") == 1; }));
    }

    ActorContext& context() { return mActor->context(); }
    // Work for the main thread's next turn of events, as an event handler would run.
    static void later(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }
    static jex_exception failure(const char16_t* text) {
        return exceptions::SYS::Internal_NotImplemented(string_t(text));
    }

    std::shared_ptr<Journal> mJournal = std::make_shared<Journal>();
    std::shared_ptr<ProbeActor> mActor;
};

TEST_F(NestedEventLoopTest, ExitCodeAndRunningState) {
    JEXEventLoop loop(context());
    EXPECT_FALSE(loop.isRunning());
    bool runningInside = false;
    later([&loop, &runningInside] {
        runningInside = loop.isRunning();
        loop.exit(5);
    });
    EXPECT_EQ(loop.exec(), 5);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(loop.isRunning());

    // Ending a loop that does not run changes nothing; `quit` gives 0 and a loop may run again.
    loop.exit(9);
    later([&loop] { loop.quit(); });
    EXPECT_EQ(loop.exec(), 0);
}

TEST_F(NestedEventLoopTest, ExceptionHeldWhileRunningIsThrownWhenTheLoopEnds) {
    JEXEventLoop loop(context());
    bool keptRunning = false;
    later([this] { context().holdException(failure(u"from a handler")); });
    later([&loop, &keptRunning] {
        keptRunning = loop.isRunning();
        loop.exit(3);
    });
    try {
        loop.exec();
        FAIL() << "the held exception was not thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(QString(e.what()).contains(QStringLiteral("from a handler"))) << e.what();
    }
    EXPECT_TRUE(keptRunning);
    EXPECT_FALSE(context().isExceptionHolded());
}

TEST_F(NestedEventLoopTest, NestedLoopsReturnInnerFirstAndTheFirstReturnTakesTheException) {
    JEXEventLoop outer(context());
    std::vector<std::string> order;
    later([&] {
        JEXEventLoop inner(context());
        later([&] {
            context().holdException(failure(u"held inside"));
            inner.quit();
        });
        try {
            inner.exec();
            order.push_back("inner returned");
        } catch (const jex_exception&) {
            order.push_back("inner threw");
        }
        EXPECT_TRUE(outer.isRunning());
        outer.exit(2);
    });
    EXPECT_EQ(outer.exec(), 2);
    order.push_back("outer returned");
    EXPECT_EQ(order, (std::vector<std::string>{"inner threw", "outer returned"}));
}

TEST_F(NestedEventLoopTest, ActorGoneWhenTheLoopReturnsIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            JEXEventLoop loop(context());
            later([this, &loop] {
                ApplicationWorld::app().actorManager().unicast(ActorAddress(), mActor->address(),
                                                               Parcel(Actor::PH_Actor_Stop));
                pumpUntil([this] { return mJournal->count("finishing") == 1; });
                loop.quit();
            });
            loop.exec();
        },
        "assert\\(act\\) failed");
}

} // namespace
} // namespace jex::test
