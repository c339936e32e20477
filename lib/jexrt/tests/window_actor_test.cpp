// A window actor: made by the actor manager in a tab of a main window, it boots on the main
// looper in window mode, and the tab knows it.

#include "context_support.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include "widgets_app_support.h"

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace jex::test {
namespace {

// The widget application comes before the context world: the context makes widgets as it boots.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class WindowActorTest : public ::testing::Test {
protected:
    void SetUp() override { mWindow = MainWindow::make(ContextWorld::app(), MainWindow::WindowMode::Normal); }
    void TearDown() override {
        manager().broadcast(ActorAddress(), Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "an actor did not finish";
        delete mWindow.data();
    }

    static ActorManager& manager() { return ContextWorld::app().actorManager(); }

    // No start script and no class libraries: the window's root class comes from a class
    // library, and a script needs a root.
    static Actor::InitParams bareParams() {
        Actor::InitParams params;
        params.classLibraries.emplace();
        return params;
    }

    // Lets the main looper deliver until the condition holds (false after 10 s).
    static bool deliverUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QPointer<MainWindow> mWindow;
};

TEST_F(WindowActorTest, BootsInItsTabOnTheMainLooper) {
    BaseWidget* tab = mWindow->addTab(QString(), QIcon(), -1);
    const ActorAddress address = manager().makeWindowActor(ActorAddress(), tab, bareParams());

    // Made on the main looper's thread: started when the call returns.
    const std::shared_ptr<Actor> actor = manager().findSameThreadActor(address);
    ASSERT_NE(actor, nullptr) << "registered and living on the main looper";
    EXPECT_EQ(actor->state(), ActorState::Running);
    EXPECT_EQ(actor->group(), address) << "a null group makes it head its own";
    EXPECT_EQ(actor->context().mode(), ContextMode::Window);
    EXPECT_EQ(&actor->looper(), static_cast<Looper*>(&AppContext::mainLooper()));

    EXPECT_EQ(tab->actorAddress(), address);
    EXPECT_EQ(mWindow->currentActorAddress(), address);
    EXPECT_EQ(mWindow->findActorAddress(tab->holderId()), address);
    EXPECT_EQ(ContextWorld::app().windowManager().findActorAddress(tab->holderId()), address);

    manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "it finishes on the main looper";
}

TEST_F(WindowActorTest, AStartThatFailsIsThrownToTheCallerWhenAskedAndTheActorEnds) {
    BaseWidget* tab = mWindow->addTab(QString(), QIcon(), -1);
    Actor::InitParams params = bareParams();
    params.url = QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.jex"));
    EXPECT_THROW(manager().makeWindowActor(ActorAddress(), tab, std::move(params), ActorManager::StartFailure::Thrown),
                 jex_exception);
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the failed actor finishes";
}

TEST_F(WindowActorTest, EachTabHostsItsOwnActor) {
    BaseWidget* first = mWindow->addTab(QStringLiteral("first"), QIcon(), -1);
    BaseWidget* second = mWindow->addTab(QStringLiteral("second"), QIcon(), -1);
    const ActorAddress a = manager().makeWindowActor(ActorAddress(), first, bareParams());
    const ActorAddress b = manager().makeWindowActor(a, second, bareParams());

    EXPECT_NE(a, b);
    EXPECT_EQ(manager().count(), 2u);
    EXPECT_EQ(first->actorAddress(), a);
    EXPECT_EQ(second->actorAddress(), b);
    EXPECT_EQ(manager().findSameThreadActor(b)->group(), a) << "joins the given group";
    EXPECT_EQ(mWindow->currentActorAddress(), b);
}

} // namespace
} // namespace jex::test
