// The application ends when its last actor and its last previous-generation tab are gone.
// A program of its own: the quit mark of the application context cannot be taken back.

#include "actor_support.h"

#include <jex/threading/thread_looper.h>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

struct RegistryAccess : ActorManager {
    static void registerAdditional(ActorManager& m, const ActorAddress& a) {
        (m.*&RegistryAccess::registerAdditionalActor)(a);
    }
    static void unregisterAdditional(ActorManager& m, const ActorAddress& a) {
        (m.*&RegistryAccess::unregisterAdditionalActor)(a);
    }
};

TEST(ActorManagerQuitTest, LastActorOrTabToLeaveQuitsTheApplication) {
    AppContext& app = ContextWorld::app();
    ActorManager& manager = app.actorManager();
    ThreadLooper looper;
    ASSERT_FALSE(app.isQuitting());

    const ActorAddress tab = ActorAddress::create();
    RegistryAccess::registerAdditional(manager, tab);
    auto journal = std::make_shared<Journal>();
    auto actor = std::make_shared<ProbeActor>(looper, journal);
    manager.startActor(actor);
    ASSERT_TRUE(journal->waitForCount("started", 1));
    EXPECT_EQ(manager.count(), 1u);

    const ActorAddress address = actor->address();
    actor.reset();
    manager.unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    ASSERT_TRUE(journal->waitForCount("destroyed", 1));
    // The open tab keeps the application alive; removing an unknown address changes nothing.
    EXPECT_EQ(manager.count(), 0u);
    EXPECT_FALSE(app.isQuitting());
    RegistryAccess::unregisterAdditional(manager, ActorAddress::create());
    EXPECT_FALSE(app.isQuitting());

    RegistryAccess::unregisterAdditional(manager, tab);
    EXPECT_TRUE(app.isQuitting());
    // The window clean-up it leaves on the main looper runs later without harm.
    QCoreApplication::processEvents();
}

} // namespace
} // namespace jex::test
