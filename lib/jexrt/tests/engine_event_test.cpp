#include "event_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/jex5/bytecode.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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
        {"the event before again", {{"form.OnClick", text(u"again")}}, u"Click", {"form.OnEvent", "form.OnClick"},
         true, "again"},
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

// A handler that sends another event: while that one is handled it is the event being handled,
// and once its handlers have returned the first one is again.
TEST_F(EngineEvent, AnEventSentFromAHandlerIsTheOneHandledUntilItsHandlersReturn) {
    SpecDraft draft(u"T::Relay");
    draft.base(u"__builtin::__Object").method(u"OnClick");
    std::unique_ptr<Class> relayClass = Class::make(context(), keep(draft), testObjectFactory(), {});
    Reference::Local<IJEXObject> sender;
    Reference::Local<IJEXObject> tap;
    std::vector<IJEXObject*> seenByRelay;
    relayClass->registerMemberMethod(
        sym(u"OnClick"), ApiVersion::undefined,
        [&](IJEXObject*, std::vector<Variant>&&) {
            seenByRelay.push_back(engine().getHandlingEventObject().first.get());
            tap = eventFrom(sender, u"Tap");
            engine().sendEventObject(tap);
            seenByRelay.push_back(engine().getHandlingEventObject().first.get());
            return Variant();
        },
        NodeType::Normal);
    const Reference::Local<IJEXObject> relay = make(manager().registerClass(std::move(relayClass), false), u"relay");
    root->appendChild(relay, sym(u"relay"), Handle::Id());
    sender = make(*plain, u"sender");
    relay->appendChild(sender, sym(u"sender"), Handle::Id());

    const auto click = eventFrom(sender, u"Click");
    engine().sendEventObject(click);
    ASSERT_EQ(callNames(), (std::vector<std::string>{"root.OnEvent"})) << "the root hears the tap";
    EXPECT_EQ(calls[0].handlingEvent, tap.get());
    EXPECT_EQ(seenByRelay, (std::vector<IJEXObject*>{click.get(), click.get()}));
    EXPECT_EQ(engine().getHandlingEventObject().first.get(), nullptr);
}

// Every event is handled under an Event frame of its own, whether the one before it returned,
// failed or sent another from its handler: a new frame id, the actor's root as its target, not
// traced, beneath its handler's frames.
TEST_F(EngineEvent, EachEventIsHandledUnderAnEventFrameOfItsOwn) {
    SpecDraft draft(u"T::Marked");
    draft.base(u"__builtin::__Object").method(u"OnClick").method(u"OnTap");
    std::unique_ptr<Class> markedClass = Class::make(context(), keep(draft), testObjectFactory(), {});
    struct Seen {
        std::uint64_t frameId;
        bool traced;
        IJEXObject* target;
        std::uint64_t depth;
        bool operator==(const Seen& o) const { return traced == o.traced && target == o.target && depth == o.depth; }
    };
    std::vector<Seen> seen;
    Reference::Local<IJEXObject> sender;
    enum class Then { Return, Throw, Send } then = Then::Return;
    const auto look = [&] {
        seen.push_back({engine().getStackTop(vm::StackDigestOption::Simple).frameId,
                        !engine().getStackTrace(vm::StackDigestOption::Simple).empty(),
                        engine().getTargetObject().get(), engine().getStackDepth()});
    };
    markedClass->registerMemberMethod(
        sym(u"OnClick"), ApiVersion::undefined,
        [&](IJEXObject*, std::vector<Variant>&&) {
            look();
            if (then == Then::Throw)
                throw exceptions::SYS::General_UnknownError(string_t(u"from a handler"));
            if (then == Then::Send)
                engine().sendEventObject(eventFrom(sender, u"Tap"));
            return Variant();
        },
        NodeType::Normal);
    markedClass->registerMemberMethod(
        sym(u"OnTap"), ApiVersion::undefined,
        [&](IJEXObject*, std::vector<Variant>&&) {
            look();
            return Variant();
        },
        NodeType::Normal);
    const Reference::Local<IJEXObject> marked = make(manager().registerClass(std::move(markedClass), false), u"marked");
    root->appendChild(marked, sym(u"marked"), Handle::Id());
    sender = make(*plain, u"sender");
    marked->appendChild(sender, sym(u"sender"), Handle::Id());

    for (const Then step : {Then::Return, Then::Throw, Then::Send, Then::Return}) {
        then = step;
        if (step == Then::Throw)
            EXPECT_THROW(engine().sendEventObject(eventFrom(sender, u"Click")), jex_exception);
        else
            EXPECT_TRUE(engine().sendEventObject(eventFrom(sender, u"Click")).first);
        EXPECT_EQ(engine().getStackDepth(), 0u);
    }
    IJEXObject* const rootObject = context().rootObject().get();
    const auto marker = [&](std::uint64_t depth) {
        return Seen{0, false, rootObject, depth};
    };
    EXPECT_EQ(seen, (std::vector<Seen>{marker(1), marker(1), marker(1), marker(2), marker(1)}));
    std::vector<std::uint64_t> ids;
    for (const Seen& s : seen)
        ids.push_back(s.frameId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each event's frame has an id of its own";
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
    EXPECT_TRUE(log.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("exec : send failed")).size() == 1);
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

TEST_F(EngineEvent, HooksChangedDuringAWalkCountFromTheNextLevel) {
    std::vector<std::string> seen;
    const auto noting = [&seen](std::string who) {
        return [&seen, who](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&,
                            EventModel) {
            seen.push_back(who + ":" + str(target->name().str()));
            return std::optional<Variant>();
        };
    };
    Engine::event_hook_id_t later;
    Engine::event_hook_id_t first;
    first = engine().addEventHook(
        button, sym(u"Tap"),
        [&](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&, EventModel) {
            const std::string at = str(target->name().str());
            seen.push_back("first:" + at);
            if (at == "button") {
                engine().removeEventHook(later);
                engine().addEventHook(button, sym(u"Tap"), noting("added"));
            } else if (at == "form") {
                // Taken away while it runs: the walk still holds what it runs.
                engine().removeEventHook(first);
            }
            return std::optional<Variant>();
        });
    later = engine().addEventHook(button, sym(u"Tap"), noting("later"));

    engine().sendEventObject(eventFrom(button, u"Tap"));
    // A level runs the hooks there were when it began; what a hook changed shows from the next.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:button", "later:button", "first:form", "added:form",
                                              "added:root"}));

    seen.clear();
    engine().sendEventObject(eventFrom(button, u"Tap"));
    EXPECT_EQ(seen, (std::vector<std::string>{"added:button", "added:form", "added:root"}));
}

TEST_F(EngineEvent, CallableChildShadowsTheHandlerMethod) {
    form->appendChild(make(callable(), u"OnClick"), sym(u"OnClick"), Handle::Id());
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
