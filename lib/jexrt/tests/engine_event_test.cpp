#include "event_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/bytecode.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using EngineEvent = EventTest;

Variant text(const char16_t* value) {
    return Variant(Primitive::String(string_t(value)));
}
Variant flag(bool value) {
    return Variant(Primitive::Boolean(value));
}

TEST_F(EngineEvent, DispatchRunsGenericThenSpecificHandlerUpThePath) {
    struct Case {
        const char* name;
        std::map<std::string, Variant> answers;
        const char16_t* event;
        std::vector<std::string> calls;
        bool handled;
        std::string result; // "" for void
    };
    const std::vector<Case> cases = {
        {"specific handler's result", {{"form.OnClick", text(u"done")}}, u"Click",
         {"form.OnEvent", "form.OnClick"}, true, "done"},
        {"OnEvent false goes on", {{"form.OnEvent", flag(false)}, {"form.OnClick", text(u"late")}}, u"Click",
         {"form.OnEvent", "form.OnClick"}, true, "late"},
        {"OnEvent true consumes", {{"form.OnEvent", flag(true)}, {"form.OnClick", text(u"never")}}, u"Click",
         {"form.OnEvent"}, false, ""},
        {"no handler up to the root", {}, u"Tap", {"form.OnEvent", "root.OnEvent"}, false, ""},
        {"root's OnEvent consumes", {{"root.OnEvent", flag(true)}}, u"Tap", {"form.OnEvent", "root.OnEvent"}, false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = c.answers;
        calls.clear();
        const auto event = eventFrom(button, c.event);
        const std::size_t collections = postedCount(Actor::PH_RT_ReserveGC);
        const auto [handled, result] = engine().sendEventObject(event);
        EXPECT_EQ(postedCount(Actor::PH_RT_ReserveGC), collections + (c.handled ? 1 : 0))
            << "a handled event is followed by a collection step";
        EXPECT_EQ(callNames(), c.calls);
        EXPECT_EQ(handled, c.handled);
        if (c.result.empty())
            EXPECT_TRUE(result.isVoid());
        else
            EXPECT_EQ(str(result.toString()), c.result);
        for (const HandlerCall& call : calls)
            EXPECT_EQ(call.argument, event.get()) << "the event is the handler's only argument";
    }
}

TEST_F(EngineEvent, EventIssuedAgainResumesAboveItsLastHandler) {
    const auto top = make(*both, u"top");
    root->removeChild(sym(u"form"));
    top->appendChild(form, sym(u"form"), Handle::Id());
    root->appendChild(top, sym(u"top"), Handle::Id());
    answers = {{"form.OnClick", text(u"form")}, {"top.OnClick", text(u"top")}};

    const auto event = eventFrom(button, u"Click");
    EXPECT_EQ(str(engine().sendEventObject(event).second.toString()), "form");
    EXPECT_EQ(testEvent(event).eventPreviousHandled().handleId(), form.handleId());

    calls.clear();
    EXPECT_EQ(str(engine().sendEventObject(event).second.toString()), "top");
    EXPECT_EQ(callNames(), (std::vector<std::string>{"top.OnEvent", "top.OnClick"}));

    // Handled at the top already: only the root is left, and it has no "OnClick".
    calls.clear();
    const auto [handled, result] = engine().sendEventObject(event);
    EXPECT_FALSE(handled);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"root.OnEvent"}));
    EXPECT_EQ(testEvent(event).eventPreviousHandled().handleId(), root.handleId());

    // Above the root there is nothing.
    calls.clear();
    EXPECT_FALSE(engine().sendEventObject(event).first);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EngineEvent, HandlersSeeTheEventBeingHandledAndHowItCame) {
    EXPECT_EQ(engine().getHandlingEventObject().first.get(), nullptr);
    EXPECT_EQ(engine().getHandlingEventObject().second, EventModel::Post);

    const auto sent = eventFrom(button, u"Click");
    engine().sendEventObject(sent);
    ASSERT_EQ(calls.size(), 2u);
    for (const HandlerCall& call : calls) {
        EXPECT_EQ(call.handlingEvent, sent.get());
        EXPECT_EQ(call.handlingModel, EventModel::Send);
    }
    EXPECT_EQ(engine().getStackDepth(), 0u) << "the event frames are gone";
    EXPECT_EQ(engine().getHandlingEventObject().first.get(), nullptr);

    calls.clear();
    const auto posted = eventFrom(button, u"Click");
    engine().postEventObject(posted);
    ASSERT_TRUE(engine().executePostedEvent());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].handlingEvent, posted.get());
    EXPECT_EQ(calls[1].handlingModel, EventModel::Post);
}

TEST_F(EngineEvent, PostedEventsRunInOrderOneAtATime) {
    answers = {{"form.OnEvent", flag(true)}};
    std::vector<Reference::Local<IJEXObject>> events = {eventFrom(button, u"A"), eventFrom(form, u"B"),
                                                        eventFrom(button, u"C")};
    std::vector<Engine::event_id_t> ids;
    for (const auto& event : events)
        ids.push_back(engine().postEventObject(event));
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_TRUE(calls.empty()) << "posting runs nothing";
    ASSERT_EQ(postedCount(Actor::PH_RT_EventPosted), 3u);
    for (const auto& posted : actor().posted) {
        if (posted.header != Actor::PH_RT_EventPosted)
            continue;
        EXPECT_EQ(posted.sender, context().address());
        EXPECT_EQ(posted.delayMs, 0);
    }

    // The queue keeps the events alive on its own.
    std::vector<IJEXObject*> raw;
    for (const auto& event : events)
        raw.push_back(event.get());
    events.clear();
    context().referenceManager().fullGC(false);

    const std::size_t collections = postedCount(Actor::PH_RT_ReserveGC);
    ASSERT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(calls.back().argument, raw[0]);
    EXPECT_EQ(postedCount(Actor::PH_RT_ReserveGC), collections + 1) << "a collection step follows each posted event";
    ASSERT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(calls.back().argument, raw[1]);
    ASSERT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(calls.back().argument, raw[2]);
    EXPECT_FALSE(engine().executePostedEvent());
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent", "form.OnEvent", "form.OnEvent"}));
}

TEST_F(EngineEvent, AbortedOrFinishingEngineDeliversNothing) {
    const auto queued = eventFrom(button, u"Click");
    engine().postEventObject(queued);
    actor().setFinishing();
    EXPECT_FALSE(engine().sendEventObject(eventFrom(button, u"Click")).first);
    EXPECT_FALSE(engine().executePostedEvent());
    EXPECT_TRUE(calls.empty());
    engine().postEventObject(eventFrom(button, u"Click"));
    EXPECT_EQ(postedCount(Actor::PH_RT_EventPosted), 2u) << "posting still queues";
}

TEST_F(EngineEvent, SendNeedsALiveEventWithAValidSource) {
    EXPECT_FALSE(engine().sendEventObject(Reference::Local<IJEXObject>()).first);
    EXPECT_FALSE(engine().sendEventObject(eventFrom(Reference::Local<IJEXObject>(), u"Click")).first);

    // A source cut off from the root is no valid event sender.
    const auto event = eventFrom(button, u"Click");
    form->removeChild(sym(u"button"));
    const auto [handled, result] = engine().sendEventObject(event);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EngineEvent, HandlerErrorsPassOutAndTheFramesGo) {
    answers = {{"form.OnClick", text(u"throw")}};
    LogRecorder log;
    EXPECT_THROW(engine().sendEventObject(eventFrom(button, u"Click")), jex_exception);
    EXPECT_TRUE(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("exec : send failed")).size() == 1);
    EXPECT_EQ(engine().getStackDepth(), 0u);

    engine().postEventObject(eventFrom(button, u"Click"));
    EXPECT_THROW(engine().executePostedEvent(), jex_exception);
    EXPECT_EQ(engine().getStackDepth(), 0u);
    EXPECT_FALSE(engine().executePostedEvent()) << "the failed event left the queue";
}

TEST_F(EngineEvent, SendAndPostAreLogged) {
    LogRecorder log;
    engine().sendEventObject(eventFrom(button, u"Click"));
    engine().postEventObject(eventFrom(button, u"Tap"));
    engine().executePostedEvent();
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("exec : send ev=Click from:")).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("exec : post ev=Tap")).size(), 1u);
}

TEST_F(EngineEvent, HooksRunFirstAndMayHandle) {
    std::vector<std::string> seen;
    const auto passing = engine().addEventHook(
        form, sym(u"Click"),
        [&seen](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&, EventModel model) {
            seen.push_back("pass:" + str(target->name().str()) + (model == EventModel::Send ? ":send" : ":post"));
            return std::optional<Variant>();
        });
    const auto handling = engine().addEventHook(
        form, sym(u"Click"),
        [&seen](const Reference::Local<IJEXObject>&, const Reference::Local<IJEXObject>&, EventModel) {
            seen.push_back("handle");
            return std::optional<Variant>(Variant(Primitive::Integer(7)));
        });
    EXPECT_NE(passing, handling);

    // The source's own hooks: none for the button, so its handlers (none) and then the form's.
    const auto [handled, result] = engine().sendEventObject(eventFrom(form, u"Click"));
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"pass:form:send", "handle"}));
    EXPECT_TRUE(calls.empty()) << "a hook that handles ends the dispatch";

    seen.clear();
    engine().removeEventHook(handling);
    engine().removeEventHook(handling);
    engine().removeEventHook(Engine::event_hook_id_t(987654321));
    answers = {{"form.OnClick", text(u"script")}};
    EXPECT_EQ(str(engine().sendEventObject(eventFrom(form, u"Click")).second.toString()), "script");
    EXPECT_EQ(seen, (std::vector<std::string>{"pass:form:send"}));

    seen.clear();
    engine().removeEventHook(passing);
    engine().sendEventObject(eventFrom(form, u"Click"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(EngineEvent, HooksOfTheFirstTargetAreAskedAtEveryLevel) {
    std::vector<std::string> targets;
    Engine::event_hook_id_t self;
    self = engine().addEventHook(
        button, sym(u"Tap"),
        [&](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&, EventModel) {
            targets.push_back(str(target->name().str()));
            return std::optional<Variant>();
        });
    engine().sendEventObject(eventFrom(button, u"Tap"));
    EXPECT_EQ(targets, (std::vector<std::string>{"button", "form", "root"}));

    // A hook may take itself away while the dispatch runs.
    targets.clear();
    engine().addEventHook(button, sym(u"Tap"),
                          [&](const Reference::Local<IJEXObject>&, const Reference::Local<IJEXObject>&, EventModel) {
                              engine().removeEventHook(self);
                              return std::optional<Variant>();
                          });
    engine().sendEventObject(eventFrom(button, u"Tap"));
    EXPECT_EQ(targets, (std::vector<std::string>{"button"}));
}

TEST_F(EngineEvent, CallableChildShadowsTheHandlerMethod) {
    SpecDraft callable(u"T::Callable");
    callable.base(u"__builtin::__Object").with(ClassFeature::ScriptDefined).method(u"<invoke>");
    std::unique_ptr<Class> cls = Class::make(context(), keep(callable), testObjectFactory(), {});
    cls->registerMemberMethod(
        sym(u"<invoke>"), ApiVersion::undefined,
        [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(string_t(u"child"))); },
        NodeType::Normal);
    const Class& callableClass = manager().registerClass(std::move(cls), false);
    form->appendChild(make(callableClass, u"OnClick"), sym(u"OnClick"), Handle::Id());
    answers = {{"form.OnClick", text(u"method")}};

    EXPECT_EQ(str(engine().sendEventObject(eventFrom(button, u"Click")).second.toString()), "child");
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent"}));

    const auto child = engine().findInvocable(form, sym(u"OnClick"), -1);
    EXPECT_EQ(child.second.get(), form->getChild(sym(u"OnClick")).get());
    const auto method = engine().findInvocable(form, sym(u"OnClick"), 5);
    EXPECT_TRUE(method.first);
    EXPECT_FALSE(method.second) << "a depth asks for the object's own method";
    EXPECT_FALSE(engine().findInvocable(form, sym(u"OnNothing"), -1).first);
}

// Sends from native code under a root that handles nothing: root -> form(OnEvent, OnClick)
// -> button, and root -> side -> leaf (all plain but the form). A send that nothing would see
// makes no event object and ends as it would with one.
class QuietSends : public EventTest {
public:
    // For the cases' set-ups.
    using EventTest::actor;
    using EventTest::button;
    using EventTest::make;

    QuietSends() : EventTest(ContextOptions::None, false) {
        side = make(*plain, u"side");
        root->appendChild(side, sym(u"side"), Handle::Id());
        leaf = make(*plain, u"leaf");
        side->appendChild(leaf, sym(u"leaf"), Handle::Id());
    }

    void hook(const Reference::Local<IJEXObject>& on, const char16_t* event, std::optional<Variant> answer) {
        engine().addEventHook(on, sym(event),
                              [this, answer](const Reference::Local<IJEXObject>& target,
                                             const Reference::Local<IJEXObject>&, EventModel) {
                                  calls.push_back({"hook@" + str(target->name().str())});
                                  return answer;
                              });
    }

    // A class whose objects are callable: they answer "child".
    const Class& callable() {
        SpecDraft draft(u"T::Callable");
        draft.base(u"__builtin::__Object").with(ClassFeature::ScriptDefined).method(u"<invoke>");
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        cls->registerMemberMethod(
            sym(u"<invoke>"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(string_t(u"child"))); },
            NodeType::Normal);
        return manager().registerClass(std::move(cls), false);
    }

    Reference::Local<IJEXObject> side;
    Reference::Local<IJEXObject> leaf;
};

struct QuietCase {
    const char* name;
    // Gives the sender.
    std::function<Reference::Local<IJEXObject>(QuietSends&)> setUp;
    const char16_t* event;
    std::vector<std::string> calls;
    bool handled;
    std::string result; // "" for void
    std::size_t made;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietSendCases : public QuietSends, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietSendCases, AnEventIsMadeOnlyWhereSomethingSeesIt) {
    const QuietCase& c = GetParam();
    const Reference::Local<IJEXObject> sender = c.setUp(*this);
    answers = {{"form.OnClick", text(u"form")}};
    IJEXObject::EventArguments inOut = {{sym(u"count"), Variant(Primitive::Integer(1))}};
    IJEXObject::EventArguments arguments = {{sym(u"x"), Variant(Primitive::Integer(2))}};
    const auto [handled, result] =
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(c.event), std::move(arguments), &inOut);
    EXPECT_EQ(callNames(), c.calls);
    EXPECT_EQ(handled, c.handled);
    if (c.result.empty())
        EXPECT_TRUE(result.isVoid()) << str(result.toString());
    else
        EXPECT_EQ(str(result.toString()), c.result);
    EXPECT_EQ(eventsMade, c.made);
    EXPECT_TRUE(arguments.empty()) << "the arguments are taken";
    ASSERT_EQ(inOut.size(), 1u);
    EXPECT_EQ(inOut[sym(u"count")].toInteger(), 1) << "no handler changed the in-out argument";
}

const QuietCase kQuietCases[] = {
    {"nothing on the way up", [](QuietSends& t) { return t.leaf; }, u"Tap", {}, false, "", 0},
    {"a handler above", [](QuietSends& t) { return t.button; }, u"Click", {"form.OnEvent", "form.OnClick"}, true,
     "form", 1},
    {"only a generic handler above", [](QuietSends& t) { return t.button; }, u"Tap", {"form.OnEvent"}, false, "", 1},
    {"a hook of the sender that passes, asked at every level",
     [](QuietSends& t) {
         t.hook(t.leaf, u"Tap", std::nullopt);
         return t.leaf;
     },
     u"Tap", {"hook@leaf", "hook@side", "hook@root"}, false, "", 1},
    {"a hook of the sender that handles",
     [](QuietSends& t) {
         t.hook(t.leaf, u"Tap", Variant(Primitive::Integer(3)));
         return t.leaf;
     },
     u"Tap", {"hook@leaf"}, true, "3", 1},
    {"a hook of another object, which the send never asks",
     [](QuietSends& t) {
         t.hook(t.side, u"Tap", Variant(Primitive::Integer(3)));
         return t.leaf;
     },
     u"Tap", {}, false, "", 0},
    {"a hook of another event",
     [](QuietSends& t) {
         t.hook(t.leaf, u"Click", Variant(Primitive::Integer(3)));
         return t.leaf;
     },
     u"Tap", {}, false, "", 0},
    {"a callable child named after the handler, above the sender",
     [](QuietSends& t) {
         t.side->appendChild(t.make(t.callable(), u"OnTap"), sym(u"OnTap"), Handle::Id());
         return t.leaf;
     },
     u"Tap", {}, true, "child", 1},
    {"a sender cut off from the root",
     [](QuietSends& t) {
         t.side->removeChild(sym(u"leaf"));
         return t.leaf;
     },
     u"Tap", {}, false, "", 0},
    {"the actor finishing",
     [](QuietSends& t) {
         t.actor().setFinishing();
         return t.button;
     },
     u"Click", {}, false, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Sends, QuietSendCases, ::testing::ValuesIn(kQuietCases),
                         [](const ::testing::TestParamInfo<QuietCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What a send writes in the logs shows even where nothing handles the event.
TEST_F(QuietSends, ASendNobodyHandlesIsLoggedAsBefore) {
    {
        LogRecorder log;
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), sym(u"Tap"), {}, nullptr);
        EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("exec : send ev=Tap from:")).size(), 1u);
        EXPECT_EQ(log.find(LogLevel::Debug, LogType::Event, QStringLiteral("Event 'Tap', from '")).size(), 1u);
    }
    {
        LogRecorder log;
        Log::setLogLevel(LogType::Runtime, LogLevel::Warning);
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), sym(u"Tap"), {}, nullptr);
        EXPECT_EQ(log.find(LogLevel::Debug, LogType::Event, QStringLiteral("Event 'Tap', from '")).size(), 1u);
    }
    {
        LogRecorder log;
        Log::setLogLevel(LogType::Event, LogLevel::Warning);
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), sym(u"Tap"), {}, nullptr);
        EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Runtime, QStringLiteral("exec : send ev=Tap from:")).size(), 1u);
    }
    EXPECT_EQ(eventsMade, 3u);
    LogRecorder quietLog;
    Log::setLogLevel(LogLevel::Warning);
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), sym(u"Tap"), {}, nullptr);
    EXPECT_EQ(eventsMade, 3u) << "nothing logs it, nothing sees it";
}

TEST_F(EngineEvent, BrokenInvariantsEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            engine().addEventHook(form, sym(u"Click"), Engine::EventHook());
        },
        "assert\\(proc != nullptr\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            engine().postEventObject(Reference::Local<IJEXObject>());
        },
        "assert\\(ev\\) failed");
    // Queued events wait until no script code runs.
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            vm::StackFrame running(context(), vm::StackFrame::Mode::Normal,
                                   std::make_shared<const vm::Executable>(std::make_shared<const compiler::jex5::Bytecode>()),
                                   compiler::jex5::code_section_id_t(0), root, namespace_t());
            const Engine::PushedFrame pushed(engine(), running);
            engine().executePostedEvent();
        },
        "assert\\(mContextStack.empty\\(\\)\\) failed");
}

} // namespace
} // namespace jex::test
