#include <jexrt/runtime/shell.h>

#include "support/log_capture.h"

#include "widgets_app_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace jex;

namespace {

const auto* const app = ::testing::AddGlobalTestEnvironment(new jex::test::WidgetsApp);

using FinishFlag = std::shared_ptr<std::atomic<bool>>;

class ShellTest : public ::testing::Test {
protected:
    Shell shell{ActorAddress::create()};
    FinishFlag finished = std::make_shared<std::atomic<bool>>(false);

    ActorStatusNotifier notify(ContextStatus status) { return ActorStatusNotifier(shell, finished, status); }
};

TEST_F(ShellTest, ShowsTheHighestPushedStatus) {
    EXPECT_EQ(shell.status(), ContextStatus::Idle);
    ActorStatusNotifier busy = notify(ContextStatus::Busy);
    ActorStatusNotifier net = notify(ContextStatus::NetworkUp);
    EXPECT_EQ(shell.status(), ContextStatus::NetworkUp);
    EXPECT_EQ(shell.shownStatus(), ContextStatus::NetworkUp);
    net.dispose();
    EXPECT_EQ(shell.shownStatus(), ContextStatus::Busy);
    net.dispose(); // twice is harmless
    busy.dispose();
    EXPECT_EQ(shell.status(), ContextStatus::Idle);
    EXPECT_EQ(shell.shownStatus(), ContextStatus::Idle);
}

TEST_F(ShellTest, MovedNotifiersEndTheirStatusOnce) {
    ActorStatusNotifier a = notify(ContextStatus::FileAccess);
    ActorStatusNotifier b(std::move(a));
    EXPECT_EQ(shell.status(), ContextStatus::FileAccess);
    a.dispose(); // the source no longer owns the status
    EXPECT_EQ(shell.status(), ContextStatus::FileAccess);

    ActorStatusNotifier c = notify(ContextStatus::Paused);
    c = std::move(b); // ends Paused, takes over FileAccess
    EXPECT_EQ(shell.status(), ContextStatus::FileAccess);
    c = ActorStatusNotifier();
    EXPECT_EQ(shell.status(), ContextStatus::Idle);
}

TEST_F(ShellTest, NotifierOfAFinishedActorLeavesTheShellAlone) {
    ActorStatusNotifier n = notify(ContextStatus::Busy);
    finished->store(true);
    n.dispose();
    EXPECT_EQ(shell.status(), ContextStatus::Busy);
}

TEST_F(ShellTest, AbortedIsFinal) {
    test::CaptureSink sink;
    Log::addLogger(&sink);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    shell.setAbortStatus();
    EXPECT_EQ(shell.shownStatus(), ContextStatus::Aborted);
    {
        ActorStatusNotifier n = notify(ContextStatus::Busy);
        EXPECT_EQ(shell.shownStatus(), ContextStatus::Aborted);
    }
    shell.stopIndicator();
    EXPECT_EQ(shell.shownStatus(), ContextStatus::Aborted);
    EXPECT_EQ(shell.status(), ContextStatus::Aborted);
    Log::removeLogger(&sink);
    EXPECT_EQ(sink.texts().count(QStringLiteral("ActorContext : status is already aborted. cannot change status.")), 3);
}

TEST_F(ShellTest, IndicatorModeChangeKeepsTheShownStatus) {
    ActorStatusNotifier n = notify(ContextStatus::NetworkDown);
    shell.setIndicatorMode(IndicatorMode(ShowBusy | LargeOverlay));
    EXPECT_EQ(shell.indicatorMode(), IndicatorMode(ShowBusy | LargeOverlay));
    EXPECT_EQ(shell.shownStatus(), ContextStatus::NetworkDown);
    shell.stopIndicator();
    EXPECT_EQ(shell.shownStatus(), ContextStatus::Idle);
    EXPECT_EQ(shell.status(), ContextStatus::NetworkDown); // the stack is unchanged
}

TEST(ShellRepaint, IntervalFollowsTheLastRepaint) {
    EXPECT_EQ(Shell::repaintIntervalFor(0), 50);
    EXPECT_EQ(Shell::repaintIntervalFor(2), 50);
    EXPECT_EQ(Shell::repaintIntervalFor(4), 60);
    EXPECT_EQ(Shell::repaintIntervalFor(30000), 300000);
}

TEST_F(ShellTest, CallbacksRunInIdOrderAndCanBeRemoved) {
    std::vector<int> calls;
    shell.registerForceRepaintCalback([&] { calls.push_back(1); });
    const Shell::CallbackId second = shell.registerForceRepaintCalback([&] { calls.push_back(2); });
    shell.registerForceRepaintCalback([&] { calls.push_back(3); });
    shell.forceRepaint();
    shell.unregisterForceRepaintCallback(second);
    shell.unregisterForceRepaintCallback(second);
    shell.forceRepaint();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
    EXPECT_GE(shell.repaintInterval(), 50);
}

TEST_F(ShellTest, ForceRepaintDoesNothingOffTheGuiThread) {
    int calls = 0;
    shell.registerForceRepaintCalback([&] { ++calls; });
    std::thread([&] { shell.forceRepaint(); }).join();
    EXPECT_EQ(calls, 0);
}

class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(ShellTest, RepaintTargetsAreRepaintedThroughTheirWindowOnce) {
    CountingWindow window;
    auto* child = new QWidget(&window);
    window.resize(40, 40);
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(window.windowHandle()->isExposed());
    shell.registerForceRepaintTarget(child);
    shell.registerForceRepaintTarget(child);
    shell.registerForceRepaintTarget(&window);
    int before = window.paints;
    shell.forceRepaint();
    EXPECT_EQ(window.paints, before + 1); // one window, one repaint

    shell.unregisterForceRepaintTarget(child);
    before = window.paints;
    shell.forceRepaint();
    EXPECT_EQ(window.paints, before + 1); // still registered by itself

    shell.unregisterForceRepaintTarget(&window);
    before = window.paints;
    shell.forceRepaint();
    EXPECT_EQ(window.paints, before);
}

TEST_F(ShellTest, DeletedTargetsAreSkipped) {
    auto window = std::make_unique<QWidget>();
    shell.registerForceRepaintTarget(new QWidget(window.get()));
    window.reset();
    shell.forceRepaint();
    shell.unregisterForceRepaintTarget(nullptr);
    SUCCEED(); // no access to the deleted window
}

TEST_F(ShellTest, IntervalThreadRaisesTheRepaintRequest) {
    std::atomic<int> calls{0};
    shell.registerForceRepaintCalback([&] { ++calls; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        shell.repaintIfNecessary();
        std::this_thread::yield();
    }
    EXPECT_GE(calls.load(), 1);
}

// The request made when the thread starts is pending, or comes soon: either way the byte's
// repaint bit goes up, and only that bit.
TEST_F(ShellTest, IntervalThreadRaisesTheRepaintBitOfTheSignalledByte) {
    SlowRoad road;
    shell.signalRepaintsTo(&road);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!road.any(SlowRoad::kRepaint) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    shell.signalRepaintsTo(nullptr);
    EXPECT_TRUE(road.any(SlowRoad::kRepaint));
    EXPECT_FALSE(road.any(static_cast<std::uint8_t>(~SlowRoad::kRepaint)));
}

TEST(ShellLife, DisposeStopsTheIntervalThreadAndMayRunTwice) {
    Shell shell(ActorAddress::create());
    shell.dispose();
    shell.dispose();
    EXPECT_EQ(shell.context(), nullptr);
}

} // namespace
