// A window actor: made by the actor manager in a tab of a main window, it boots on the main
// looper in window mode, and the tab knows it.

#include "context_support.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/window_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include "loopback_http_server.h"
#include "widget_event_count.h"
#include "widgets_app_support.h"

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <vector>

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

TEST_F(WindowActorTest, AStartThatFailsAtOnceGoesToTheObserverBeforeTheCallReturnsAndTheActorEnds) {
    BaseWidget* tab = mWindow->addTab(QString(), QIcon(), -1);
    Actor::InitParams params = bareParams();
    params.url = QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.jex"));
    std::vector<ActorManager::StartOutcome> outcomes;
    QString failure;
    manager().makeWindowActor(ActorAddress(), tab, std::move(params),
                              [&](ActorManager::StartOutcome outcome, const jex_exception* e) {
                                  outcomes.push_back(outcome);
                                  if (e)
                                      failure = e->message().q_str();
                              });
    EXPECT_EQ(outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Failed});
    EXPECT_TRUE(failure.contains(QStringLiteral("/nowhere/missing.jex"))) << failure.toStdString();
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the failed actor finishes";
    EXPECT_EQ(outcomes.size(), 1u) << "told once";
}

// A form laid into the actor's shown tab just before the actor stops: Qt would show it, with
// every control, once the event loop comes round, but its widgets go with the actor unshown.
TEST_F(WindowActorTest, AFormLaidIntoItsShownTabJustBeforeItStopsGoesUnshown) {
    mWindow->show();
    BaseWidget* tab = mWindow->addTab(QString(), QIcon(), -1);
    const ActorAddress address = manager().makeWindowActor(ActorAddress(), tab, bareParams());
    QWidget* root = manager().findSameThreadActor(address)->shell().rootWidget();
    ASSERT_TRUE(deliverUntil([root] { return root->isVisible(); }));
    if (!root->layout())
        new QVBoxLayout(root);
    QPointer<QWidget> form = new QWidget;
    for (int i = 0; i < 300; ++i)
        new QLabel(QStringLiteral("label"), form);
    root->layout()->addWidget(form);
    const WidgetEventCount shows(form, QEvent::Show);

    manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "it finishes";
    EXPECT_TRUE(form.isNull()) << "the form goes with the actor";
    EXPECT_EQ(shows.count(), 0);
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

// A start script from a server that accepted the request and has not answered yet.
class WindowActorLoading : public WindowActorTest {
protected:
    struct Heard {
        std::vector<ActorManager::StartOutcome> outcomes;
        QString failure;
    };

    // Starts an actor on the script at `path` of the server, in a new tab, with an observer
    // unless `reported`; `timeout` bounds the wait in seconds (0: the default, none).
    ActorAddress startLoading(const QString& path, bool reported = false, int timeout = 0) {
        tab = mWindow->addTab(QString(), QIcon(), -1);
        // A script runs under a root object, whose class comes from the UI class library.
        Actor::InitParams params;
        params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core"), string_t(u"jex_ui")});
        params.url = server.url(path);
        if (timeout > 0)
            params.properties.emplace(qname_t::fromString(string_t(u"app.http.timeout")), Primitive::Integer(timeout));
        ActorManager::StartObserver observer;
        if (!reported)
            observer = [this](ActorManager::StartOutcome outcome, const jex_exception* e) {
                heard.outcomes.push_back(outcome);
                if (e)
                    heard.failure = e->message().q_str();
            };
        return manager().makeWindowActor(ActorAddress(), tab, std::move(params), std::move(observer));
    }
    QLabel* openingText() const {
        QWidget* panel = tab ? tab->openingPanel() : nullptr;
        return panel ? panel->findChild<QLabel*>(QStringLiteral("openingText")) : nullptr;
    }
    QPushButton* cancelButton() const {
        QWidget* panel = tab ? tab->openingPanel() : nullptr;
        return panel ? panel->findChild<QPushButton*>(QStringLiteral("openingCancel")) : nullptr;
    }
    bool heldArrived() { return deliverUntil([this] { return !server.held.empty(); }); }

    LoopbackHttpServer server{[](const HttpExchange& exchange) {
        HttpAnswer answer;
        answer.hold = exchange.target.startsWith("/slow");
        answer.status = exchange.target == "/missing.jex" ? 404 : 200;
        answer.body = "var opened = 1;\n";
        return answer;
    }};
    QPointer<BaseWidget> tab;
    Heard heard;
};

TEST_F(WindowActorLoading, TheStartReturnsAtOnceWithTheTabSayingWhatItOpensAndRunsTheScriptWhenItComes) {
    const ActorAddress address = startLoading(QStringLiteral("/slow.jex"));
    const std::shared_ptr<Actor> actor = manager().findSameThreadActor(address);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->state(), ActorState::Running);
    EXPECT_TRUE(std::static_pointer_cast<JEXvmActor>(actor)->isLoadingStartScript());
    EXPECT_TRUE(heard.outcomes.empty()) << "nothing has settled yet";
    ASSERT_NE(openingText(), nullptr);
    EXPECT_EQ(openingText()->text(), QStringLiteral("Opening %1 ...").arg(server.url(QStringLiteral("/slow.jex")).toString()));
    ASSERT_NE(cancelButton(), nullptr);
    EXPECT_EQ(cancelButton()->text(), QStringLiteral("Cancel"));

    // The event loop runs meanwhile: a timer of someone else's fires.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    EXPECT_TRUE(deliverUntil([&fired] { return fired; }));
    ASSERT_TRUE(heldArrived());
    EXPECT_TRUE(heard.outcomes.empty());

    HttpAnswer answer;
    answer.body = "var opened = 1;\n";
    LoopbackHttpServer::answer(server.held[0], answer);
    ASSERT_TRUE(deliverUntil([this] { return !heard.outcomes.empty(); })) << "the script came";
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Started})
        << heard.failure.toStdString();
    EXPECT_FALSE(std::static_pointer_cast<JEXvmActor>(actor)->isLoadingStartScript());
    EXPECT_TRUE(deliverUntil([this] { return tab->openingPanel() == nullptr; })) << "the tab says it no more";
    EXPECT_EQ(manager().count(), 1u) << "the actor runs on";
}

// A message that reaches the actor while its script is on its way is handed to the script once
// it has run: here it asks the script to quit.
TEST_F(WindowActorLoading, AMessageThatComesBeforeTheScriptWaitsForIt) {
    const ActorAddress address = startLoading(QStringLiteral("/slow.jex"));
    ASSERT_TRUE(heldArrived());
    EXPECT_EQ(manager().postMessage(ActorAddress(), {address},
                                    {{symbol_t(string_t(u"command")), binary_t(QByteArrayLiteral("stop"))}}),
              1u);
    // Delivered, as far as the mailbox goes, before the script is there.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    ASSERT_TRUE(deliverUntil([&turned] { return turned; }));
    ASSERT_EQ(manager().count(), 1u);

    HttpAnswer answer;
    answer.body = "function OnInterContextMessage(e) {\n"
                  "    if (str(e.param[\"command\"]) == \"stop\")\n"
                  "        _quit();\n"
                  "}\n";
    LoopbackHttpServer::answer(server.held[0], answer);
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the script had the message";
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Started})
        << heard.failure.toStdString();
}

TEST_F(WindowActorLoading, ScriptsThatComeAtOnceStillStartBeforeTheCallReturns) {
    // A file and an answer over the network both go through the same start; only the one that
    // has to wait for a server returns before it ends.
    startLoading(QStringLiteral("/missing.jex"));
    EXPECT_TRUE(heard.outcomes.empty()) << "the network is waited for";
    ASSERT_TRUE(deliverUntil([this] { return !heard.outcomes.empty(); }));
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Failed});
    EXPECT_TRUE(heard.failure.contains(QStringLiteral("404"))) << heard.failure.toStdString();
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the failed actor finishes";
}

TEST_F(WindowActorLoading, CancelEndsTheStartAsAFailureAndClosesTheConnection) {
    startLoading(QStringLiteral("/slow.jex"));
    ASSERT_TRUE(heldArrived());
    ASSERT_NE(cancelButton(), nullptr);
    cancelButton()->click();
    ASSERT_TRUE(deliverUntil([this] { return !heard.outcomes.empty(); }));
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Failed});
    EXPECT_TRUE(heard.failure.contains(QStringLiteral("request is canceled"))) << heard.failure.toStdString();
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the actor finishes";
    EXPECT_TRUE(deliverUntil([this] { return server.held[0].isNull(); })) << "the connection is closed";
}

TEST_F(WindowActorLoading, ACancelledStartWithoutObserverTakesItsTabAlong) {
    startLoading(QStringLiteral("/slow.jex"), true);
    ASSERT_TRUE(heldArrived());
    ASSERT_NE(cancelButton(), nullptr);
    EXPECT_EQ(mWindow->tabCount(), 1);
    cancelButton()->click();
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the actor finishes";
    EXPECT_TRUE(deliverUntil([this] { return tab.isNull(); })) << "its tab goes";
    EXPECT_TRUE(mWindow.isNull() || mWindow->tabCount() == 0) << "with the last tab the window may go too";
}

TEST_F(WindowActorLoading, StoppedWhileItsScriptIsOnItsWayTheStartEndsAndTheConnectionCloses) {
    const ActorAddress address = startLoading(QStringLiteral("/slow.jex"));
    ASSERT_TRUE(heldArrived());
    manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(deliverUntil([] { return manager().count() == 0; })) << "the actor finishes";
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Ended});
    EXPECT_TRUE(deliverUntil([this] { return server.held[0].isNull(); })) << "the connection is closed";
    EXPECT_EQ(tab->openingPanel(), nullptr);
}

TEST_F(WindowActorLoading, AServerThatNeverAnswersEndsTheStartAtTheTimeLimit) {
    startLoading(QStringLiteral("/slow.jex"), false, 1);
    ASSERT_TRUE(deliverUntil([this] { return !heard.outcomes.empty(); }));
    EXPECT_EQ(heard.outcomes, std::vector<ActorManager::StartOutcome>{ActorManager::StartOutcome::Failed});
    EXPECT_TRUE(heard.failure.contains(QStringLiteral("the server did not answer within 1 s"))) << heard.failure.toStdString();
}

} // namespace
} // namespace jex::test
