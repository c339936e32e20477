#pragma once

// A registered window actor for the web views' tests: the UI and extra libraries loaded, its
// root widget on a base widget of the test's own, a form started by the test, lines reported
// by its scripts, and waits that run the event loop for at most twenty seconds. The tests run
// on the Xvfb display of their own program's second run.

#include "app_world_support.h"
#include "core_script_support.h"
#include "registered_core_actor.h"
#include "support/log_capture.h"
#include "support/xvfb_rerun.h"

#include <jex_ui/objects/display_object.h>

#include <jex_ui_extra/widgets/web_view_support.h>

#include <jexrt/runtime/object_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QWebEngineView>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

namespace jex::test {

// As the launcher prepares it before any application object exists: web views draw only with
// shared contexts. Each program sets it in its own static start, before its application world.
static const bool kWebSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true), true);

class WebActorTest : public ::testing::Test {
protected:
    // Libraries built on the extra library name themselves in moreLibraries.
    explicit WebActorTest(std::vector<string_t> moreLibraries = {}) : mLibraries(std::move(moreLibraries)) {
        mLibraries.insert(mLibraries.begin(), {string_t(u"jex_core"), string_t(u"jex_ui"), string_t(u"jex_ui_extra")});
    }

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of the program's second run";
        mActor = std::make_shared<CoreActor>(ApplicationWorld::app(), ContextMode::Window, mLibraries);
        ApplicationWorld::app().actorManager().startActor(mActor);
        mScope.emplace(context().enter());
        mActor->shell().setup(context(), &mBase);
        context().setup();
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) { lines.push_back(reportedLine(args)); });
        mBase.resize(400, 300);
        mBase.show();
    }
    void TearDown() override {
        if (!mActor)
            return;
        context().dispose();
        mActor->shell().dispose();
        mScope.reset();
        const ActorAddress address = mActor->address();
        mActor.reset();
        ApplicationWorld::app().actorManager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
    }

    ActorContext& context() { return mActor->context(); }

    // The lines the source reported, then the exception that ended it, if any.
    std::vector<std::string> run(const std::string& source) {
        lines.clear();
        loginScript(context(), source, lines);
        context().objectManager().syncObject(false);
        return lines;
    }

    objects::ui::DisplayObject* object(const char* path) {
        Reference::Local<IJEXObject> current = context().rootObject();
        for (const QString& part : QString::fromLatin1(path).split(QLatin1Char('.')))
            current = current ? current->getChild(symbol_t(string_t(part))) : Reference::Local<IJEXObject>();
        return current ? dynamic_cast<objects::ui::DisplayObject*>(current.get()) : nullptr;
    }

    // Runs the event loop until `count` loads of the view have finished.
    static bool loaded(QWebEngineView* view, int count = 1) {
        QSignalSpy spy(view, &QWebEngineView::loadFinished);
        while (spy.count() < count)
            if (!spy.wait(20000))
                return false;
        return true;
    }

    // Runs the event loop until the condition holds.
    static bool eventually(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }

    std::size_t reported(const std::string& line) const { return std::size_t(std::count(lines.begin(), lines.end(), line)); }

    // Runs a start script that sets the page of the View at `path` and then fails, so that
    // nothing shows its form: once the page has loaded, the render widget that the engine made
    // for it is hooked, and no trace of that was logged beside the script's error.
    template <class View>
    void expectAFailedStartToHookTheRenderWidgetSilently(const std::string& source, const char* path) {
        LogRecorder log;
        lines.clear();
        loginScript(context(), source, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines.front().find("MethodAccess_MethodNotFound"), std::string::npos) << lines.front();
        auto* view = dynamic_cast<View*>(object(path));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(loaded(view->webView()));
        QWidget* render = objects::ui::renderWidgetOf(view->webView());
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(render->objectName(), QStringLiteral("jex-htmlview-render"));
        const std::vector<QString> traces = log.find(LogLevel::Warning, LogType::Other, QStringLiteral("setupComponent"));
        EXPECT_TRUE(traces.empty()) << traces.front().toStdString();
    }

    std::vector<std::string> lines;

    BaseWidget& base() { return mBase; }

private:
    std::vector<string_t> mLibraries;
    BaseWidget mBase;
    std::shared_ptr<CoreActor> mActor;
    std::optional<ActorContextScope> mScope;
    std::deque<ClassSpec> mSpecs;
};

} // namespace jex::test
