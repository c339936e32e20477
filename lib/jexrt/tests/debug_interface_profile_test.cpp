// The call-time profile as the IDE's profiling pane reads it: names of objects' and classes'
// methods, constructors and invocations, and durations in microseconds.

#include "class_support.h"
#include "debug_receiver_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/performance_profiler.h>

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

} // namespace
} // namespace jex::test
