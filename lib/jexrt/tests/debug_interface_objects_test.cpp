// What the debug interface tells the IDE about objects of classes: the call-time profile (names
// of objects' and classes' methods, constructors and invocations, durations in microseconds)
// and the content of objects whose class offers one.

#include "class_support.h"
#include "debug_receiver_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/performance_profiler.h>
#include <jexrt/runtime/shell.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class DebuggerProfile : public ClassModelTest {
protected:
    DebuggerProfile() : mButton(define(SpecDraft(u"T::Button").method(u"run"))) {
        context().appContext().setDebugReceiver(&mIde);
    }
    ~DebuggerProfile() override { context().appContext().setDebugReceiver(nullptr); }

    DebugInterface& debug() { return context().debugInterface(); }

    const Class& mButton;
    RecordingDebugReceiver mIde;
};

TEST_F(DebuggerProfile, MethodsAreNamedByTheirOwnerAndTimedInMicroseconds) {
    debug().enableProfiling(false);
    EXPECT_EQ(mIde.count("profiling"), 0) << "nothing runs, nothing is posted";

    const Reference::Local<IJEXObject> button = object(mButton);
    const QString path = button->makePathName(false).q_str();
    debug().enableProfiling(true);
    PerformanceProfiler& profiler = context().profiler();
    profiler.addCallTime(*button, sym(u"<init>"), 2999);
    profiler.addCallTime(*button, sym(u"<invoke>"), 1000);
    profiler.addCallTime(*button, sym(u"<<"), 1000);
    profiler.addCallTime(*button, sym(u"<"), 1000);
    profiler.addCallTime(*button, sym(u"run"), 4000);
    profiler.addCallTime(*button, sym(u"run"), 1500);
    debug().enableProfiling(false);
    ASSERT_EQ(mIde.count("profiling"), 1);
    const QJsonObject profile = mIde.last("profiling");

    const QJsonObject instances = profile.value(QStringLiteral("instance")).toObject();
    EXPECT_EQ(instances.keys(), (QStringList{path, path + QStringLiteral(".<<"), path + QStringLiteral(".constructor"),
                                             path + QStringLiteral(".run")}));
    const QJsonObject run = instances.value(path + QStringLiteral(".run")).toObject();
    EXPECT_EQ(run, (QJsonObject{{QStringLiteral("count"), 2}, {QStringLiteral("time"), 5}, {QStringLiteral("maxTime"), 4},
                                {QStringLiteral("minTime"), 1}}));
    EXPECT_EQ(instances.value(path + QStringLiteral(".constructor")).toObject().value(QStringLiteral("time")),
              QJsonValue(2));
    const QJsonObject classes = profile.value(QStringLiteral("class")).toObject();
    EXPECT_TRUE(classes.contains(QStringLiteral("T::Button.run"))) << classes.keys().join(' ').toStdString();
    EXPECT_TRUE(classes.contains(QStringLiteral("T::Button.constructor")));
}

TEST_F(DebuggerProfile, TheContentComesFromTheMemberTheClassNamesAndOnlyWhilePaused) {
    define(SpecDraft(u"T::Doc").property(u"text").meta(u"ide.debugger.showContent", sym(u"text")));
    const Class& page = define(SpecDraft(u"T::Page").base(u"T::Doc"));
    EXPECT_EQ(DebugInterface::showContentMember(page), sym(u"text")) << "inherited";
    EXPECT_TRUE(DebugInterface::showContentMember(mButton).empty());

    const Reference::Local<IJEXObject> object = this->object(page);
    object->property(sym(u"text"), -1).set(Variant(Primitive::String(u"the page")), false);
    const string_t handle(QString::number(object->handleId().id()));
    debug().requestContent(handle, 7);
    EXPECT_EQ(mIde.count("objectContent"), 0) << "a running actor answers nothing";

    const ActorStatusNotifier paused(context(), ContextStatus::Paused);
    debug().requestContent(handle, 7);
    EXPECT_EQ(mIde.last("objectContent"),
              (QJsonObject{{QStringLiteral("widgetId"), 7}, {QStringLiteral("content"), QStringLiteral("the page")}}));
    debug().requestContent(string_t(QString::number(this->object(mButton)->handleId().id())), 8);
    EXPECT_EQ(mIde.last("objectContent").value(QStringLiteral("content")), QJsonValue(QString())) << "no content";
    debug().requestContent(string_t(u"not a handle"), 9);
    EXPECT_EQ(mIde.last("objectContent").value(QStringLiteral("widgetId")), QJsonValue(9));
}

} // namespace
} // namespace jex::test
