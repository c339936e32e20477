// Application's services on the calling actor: the clipboard, waiting with its event
// processing, the tick count, and the object counters.

// The widget application first: the clipboard needs it.
#include "widgets_first_support.h"

#include <jex_core/objects/application_object.h>

#include "actor_support.h"
#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_manager.h>

#include <jexc/common/source_holder.h>

#include <jex/threading/thread_looper.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace jex::test {
namespace {

class ApplicationServices : public CoreScript {
protected:
    std::chrono::steady_clock::time_point asked;
};

TEST_F(ApplicationServices, PasteGivesWhatCopyPut) {
    ASSERT_EQ(run("Application.copyString(\"from a script \\u00e9\"); out.report(Application.pasteString());"),
              std::vector<std::string>({"\"from a script \xc3\xa9\""}));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("from a script \xc3\xa9"));
    QApplication::clipboard()->setText(QStringLiteral("set elsewhere"));
    EXPECT_EQ(evaluate("Application.pasteString()"), "\"set elsewhere\"");
}

TEST_F(ApplicationServices, AnActorOnAWorkerThreadReachesTheClipboardThroughTheMainThread) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ThreadLooper worker;
    worker.aquire();
    Actor::InitParams params(compiler::common::SourceHolder(
        QUrl(QStringLiteral("file:///test/worker.jex")),
        string_t(u"Application.copyString(Application.pasteString() + \" and from a worker\");")));
    params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core")});
    ActorManager& manager = ContextWorld::app().actorManager();
    const ActorAddress address = manager.makeConsoleActor(ActorAddress(), worker, std::move(params));
    EXPECT_TRUE(pumpUntil(
        [] { return QApplication::clipboard()->text() == QStringLiteral("before and from a worker"); }));
    manager.unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    EXPECT_TRUE(pumpUntil([&manager] { return manager.count() == 0; }));
}

TEST_F(ApplicationServices, SleepOfZeroOrLessReturnsAtOnce) {
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(run("Application.sleep(0); Application.sleep(-1); Application._sleep(-5);").empty());
    EXPECT_LT(timer.elapsed(), 50);
}

TEST_F(ApplicationServices, TheTickCountGrowsWithASleep) {
    run("var a = Application._getTickCount(); Application.sleep(1); var b = Application._getTickCount();"
        " out.report(a >= 0, b - a);");
    ASSERT_EQ(values.size(), 1u) << (lines.empty() ? std::string() : lines.back());
    EXPECT_TRUE(values[0][0].toBoolean());
    const double grown = values[0][1].toNumber();
    EXPECT_GE(grown, 1000.0);
    EXPECT_LT(grown, 1300.0);
}

TEST_F(ApplicationServices, AFinishingActorStopsWaiting) {
    std::thread finisher([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        asked = std::chrono::steady_clock::now();
        finishActor();
    });
    ASSERT_TRUE(run("Application.sleep(10);").empty());
    const auto left = std::chrono::steady_clock::now();
    finisher.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(left - asked).count(), 150);
}

TEST_F(ApplicationServices, AFailureOfAHandlerThatRanWhileWaitingSurfacesFromTheWait) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] { context().holdException(exceptions::SYS::Internal_NotImplemented(string_t(u"while waiting"))); },
        Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(run("try { Application.sleep(5); } catch (e) { out.report(e.message); }"),
              std::vector<std::string>({"\"Internal_NotImplemented(while waiting)\""}));
    EXPECT_LT(timer.elapsed(), 1000) << "the wait ends with the failure";
}

TEST_F(ApplicationServices, ObjectCountsAndStatistics) {
    EXPECT_EQ(evaluate("Application._getObjectCount(\"NoSuchClass\")"), "0");
    ASSERT_EQ(run("var keep = new Map(); var also = new Map(); Application._gc(true);"
                  " out.report(Application._getObjectCount(\"Map\"), Application._getObjectCount() > 0);"),
              std::vector<std::string>({"2 true"}));
    ASSERT_EQ(run("var s = Application._getObjectStatistics(); var found = 0;"
                  " for (var i = 0; i < s.length; i++) {"
                  "   if (s[i].clsName == \"JEX::Common::Core::Record\") found = s[i].count; }"
                  " out.report(s.length > 0, found > 0);"),
              std::vector<std::string>({"true true"}));
}

TEST_F(ApplicationServices, EventProcessingRunsWhatIsPending) {
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(run("Application._processEvents(true);").empty());
    EXPECT_TRUE(ran);
    ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(run("Application.syncObject(); Application._processEvents(); Application._gc();").empty());
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace jex::test
