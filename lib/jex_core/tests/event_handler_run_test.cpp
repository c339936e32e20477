// A script handler of an event that native code sends, as a widget sends its input: the
// handler's run is the outermost one of the actor, so everything an outermost run keeps
// holds for it: the script's exception handler, the input guard under the configured
// time-out, the debugger's breakpoints, and events handled while it runs.

#include "core_script_support.h"

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/input_hook.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// The lines where the debugger would pause; it goes on at once.
class PauseRecorder : public DebugInterface {
public:
    using DebugInterface::DebugInterface;

    int performBreakPointReached(const string_t&, compiler::common::LinePosition position) override {
        pausedAt.push_back(position.line());
        return kContinue;
    }

    std::vector<std::int64_t> pausedAt;
};

// Installed before the actor boots, restored after it is gone.
struct PauseRecorderInstalled {
    PauseRecorderInstalled()
        : saved(ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, [](ActorContext& c) {
              return std::make_unique<PauseRecorder>(c);
          })) {}
    ~PauseRecorderInstalled() { ActorServiceRegistry::exchange(ActorServiceKind::DebugInterface, std::move(saved)); }
    ActorServiceRegistry::Factory saved;
};

// The guards the engine takes around its runs, asked as the input hook asks them.
struct InputGuards : InputHook {
    using InputHook::inputGuardHitTest;
    // Drops every unlocked guard, so that earlier runs cannot answer.
    static void forgetUnlocked() { inputGuardHitTest(Clock::now() + std::chrono::hours(24)); }
};

// An actor whose "out.report" also notes when, and at which stack depth, each line came.
class HandlerRun : private PauseRecorderInstalled, public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    struct Report {
        std::string line;
        InputHook::Clock::time_point at;
        std::uint64_t depth;
    };

    explicit HandlerRun(ContextOptions options = ContextOptions::None)
        : mActor(options, ApiVersion(5), {string_t(u"jex_core")}), mScope(mActor.context().enter()) {
        context().setup();
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) {
            reports.push_back({reportedLine(args), InputHook::Clock::now(), context().engine().getStackDepth()});
        });
    }

    ActorContext& context() { return mActor.context(); }
    PauseRecorder& debugger() { return static_cast<PauseRecorder&>(context().debugInterface()); }

    // Runs the start script after a first line that gives handlers the reporter as
    // "T::Out.sink"; the lines of its escaping exception, if any.
    std::vector<std::string> login(const std::string& source) {
        std::vector<std::string> escaped;
        loginScript(context(),
                    "namespace T { class Out { static property sink { get { return s; } set(x) { s = x; } var s = null; } "
                    "} } T::Out.sink = out;\n" +
                        source,
                    escaped);
        return escaped;
    }
    // "Tick" sent to the root's child `name` as a widget sends its input.
    IJEXObject::EventResult tick(const char16_t* name) {
        return IJEXObject::sendEvent(context().rootObject()->getChild(sym(name)), sym(u"Tick"), {}, nullptr);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> shown;
        for (const Report& r : reports)
            shown.push_back(r.line);
        return shown;
    }
    void setSetting(const char16_t* key, Primitive value) {
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(key)), value));
    }

    std::vector<Report> reports;
};

const char* const kThrowingHandler =
    "JEX::Common::Core::Object sender;\n"
    "sender { function OnTick(e) { T::Out.sink.report(\"tick\"); throw new JEX::Common::Core::Exception(\"App::Err\", 4, 1, "
    "\"boom\"); } }\n";

TEST_F(HandlerRun, AnExceptionItsHandlerTakesEndsTheSendWell) {
    ASSERT_EQ(login(std::string("function onException(e) { out.report(\"caught \" + e.message); return true; }\n") +
                    kThrowingHandler),
              std::vector<std::string>{});
    for (int send = 0; send < 2; ++send) {
        reports.clear();
        const IJEXObject::EventResult result = tick(u"sender");
        EXPECT_TRUE(result.first) << "the handler was found";
        EXPECT_EQ(lines(), (std::vector<std::string>{"\"tick\"", "\"caught boom\""}));
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
        EXPECT_FALSE(context().engine().isAborted());
    }
}

TEST_F(HandlerRun, AnExceptionItsHandlerLeavesPassesOutOfTheSend) {
    ASSERT_EQ(login(std::string("function onException(e) { out.report(\"seen \" + e.message); return false; }\n") +
                    kThrowingHandler),
              std::vector<std::string>{});
    EXPECT_THROW(tick(u"sender"), jex_exception);
    EXPECT_EQ(lines(), (std::vector<std::string>{"\"tick\"", "\"seen boom\""}));
    EXPECT_EQ(context().engine().getStackDepth(), 0u);
}

// Sent by script code, the handler's run is not the outermost one: its exception goes to the
// script's catch, not to the exception handler.
TEST_F(HandlerRun, AnExceptionOfAHandlerOfAScriptsSendReachesTheScriptsCatch) {
    ASSERT_EQ(login(std::string("function onException(e) { out.report(\"handler \" + e.message); return true; }\n") +
                    kThrowingHandler +
                    "try { sender.postEvent(new JEX::Common::Core::Event(\"Tick\")); }\n"
                    "catch (x) { out.report(\"catch \" + x.message); }\n"),
              std::vector<std::string>{});
    EXPECT_EQ(lines(), (std::vector<std::string>{"\"tick\"", "\"catch boom\""}));
}

TEST_F(HandlerRun, TheHandlersRunIsGuardedUnderTheConfiguredTimeOut) {
    ASSERT_EQ(login("JEX::Common::Core::Object sender;\n"
                    "sender { function OnTick(e) { T::Out.sink.report(\"tick\"); } }\n"),
              std::vector<std::string>{});
    struct Case {
        std::int64_t timeout;
        bool dropped; // whether an input made during the handler's run is dropped after it
        const char* why;
    };
    const Case cases[] = {
        {3600000, false, "an hour: an input made during the run is not late"},
        {0, true, "a time-out of 0: an input made during the run is dropped after it"},
        {3600000, false, "an hour again"},
    };
    for (const Case& c : cases) {
        InputGuards::forgetUnlocked();
        setSetting(u"app.input.timeout", Primitive::Integer(c.timeout));
        reports.clear();
        ASSERT_TRUE(tick(u"sender").first);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(!InputGuards::inputGuardHitTest(reports[0].at).empty(), c.dropped) << c.why;
    }
}

TEST_F(HandlerRun, AnEventHandledWhileAHandlerRunsRunsAboveItAndBothReturnTheirResults) {
    ASSERT_EQ(login("JEX::Common::Core::Object sender;\n"
                    "sender { function OnTock(e) { T::Out.sink.report(\"inner\"); return 8; } }\n"
                    "sender { function OnTick(e) {\n"
                    "  T::Out.sink.report(\"outer\");\n"
                    "  T::Out.sink.report(postEvent(new JEX::Common::Core::Event(\"Tock\")));\n"
                    "  T::Out.sink.report(\"outer again\");\n"
                    "  return 7; } }\n"),
              std::vector<std::string>{});
    for (int send = 0; send < 2; ++send) {
        reports.clear();
        const IJEXObject::EventResult result = tick(u"sender");
        EXPECT_TRUE(result.first);
        EXPECT_EQ(result.second.toInteger(), 7);
        EXPECT_EQ(lines(), (std::vector<std::string>{"\"outer\"", "\"inner\"", "8", "\"outer again\""}));
        ASSERT_EQ(reports.size(), 4u);
        // The event's frame and the handler's, then the inner event's two above them.
        EXPECT_EQ(reports[0].depth, 2u);
        EXPECT_EQ(reports[1].depth, 4u);
        EXPECT_EQ(reports[3].depth, 2u);
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

class DebuggedHandlerRun : public HandlerRun {
protected:
    DebuggedHandlerRun() : HandlerRun(ContextOptions::DebuggingEnabled) {}
};

TEST_F(DebuggedHandlerRun, ABreakpointInTheHandlerIsReachedAtEachSend) {
    ASSERT_EQ(login("JEX::Common::Core::Object sender;\n"
                    "sender { function OnTick(e) {\n"
                    "  T::Out.sink.report(\"tick\");\n"
                    "} }\n"),
              std::vector<std::string>{});
    // Lines count from 0 here, from 1 where the debugger pauses: the handler's report.
    context().debugInterface().addBreakPoint(string_t(u"file:///test/start.jex"), 3);
    for (int send = 0; send < 2; ++send) {
        ASSERT_TRUE(tick(u"sender").first);
        EXPECT_EQ(debugger().pausedAt, std::vector<std::int64_t>(send + 1, 4));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"\"tick\"", "\"tick\""}));
}

} // namespace
} // namespace jex::test
