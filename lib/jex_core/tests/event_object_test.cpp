// The event class "JEX::Common::Core::Event" and the objects' "postEvent": events made by
// scripts and by the runtime, delivered at once or from the actor's queue to handlers written
// in script, passed on by handlers, and the refusals of what cannot be posted.

#include <jex_core/objects/event_object.h>

#include "core_script_support.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_series.h>
#include <jexrt/interfaces/listed_event.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/vm/name_cache.h>

namespace jex::test {
namespace {

using objects::core::EventObject;

// A tree outer -> panel -> (button, other) under the root. Both nodes handle "Click": they
// report who handles what from whom to "out", then answer their "answer", or with "passOn"
// set pass the event on and answer what that gives. "Bump" counts its in-out argument up.
const std::string kTree =
    "namespace T {\n"
    "  class Node extends JEX::Common::Core::Object {\n"
    "    property sink { get { return s; } set(v) { s = v; } var s = null; }\n"
    "    property answer { get { return a; } set(v) { a = v; } var a = null; }\n"
    "    property passOn { get { return p; } set(v) { p = v; } var p = false; }\n"
    "    function OnClick(e) {\n"
    "      sink.report(name + \" handles \" + e.eventName + \" from \" + e.from.name);\n"
    "      if (passOn) return postEvent();\n"
    "      return answer;\n"
    "    }\n"
    "    function OnBump(e) { e.count = e.count + 1; return e.count; }\n"
    "  }\n"
    "}\n"
    "T::Node outer { T::Node panel { JEX::Common::Core::Object button; JEX::Common::Core::Object other; } }\n"
    "outer.sink = out; outer.panel.sink = out; outer.answer = \"outer\"; outer.panel.answer = \"panel\";\n"
    "var button = outer.panel.button;\n"
    "var e = new JEX::Common::Core::Event(\"Click\");\n";

class EventScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(EventScript, Reports) {
    EXPECT_EQ(run(GetParam().source), GetParam().expected);
}

const ScriptCase kMaking[] = {
    {"a new event has its name and no sender",
     "var e = new JEX::Common::Core::Event(\"Click\");\n"
     "out.report(e.eventName, e.from, e.className, e == \"Click\");\n",
     {"\"Click\" null \"JEX::Common::Core::Event\" true"}},
    {"the name is the text of any value", "out.report(new JEX::Common::Core::Event(12).eventName);\n", {"\"12\""}},
    {"the name is required", "new JEX::Common::Core::Event();\n",
     {"! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Core::Event, <init>)"}},
    {"name and sender cannot be assigned", "var e = new JEX::Common::Core::Event(\"A\"); e.eventName = \"B\";\n",
     {"! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Core::Event, eventName)"}},
};
INSTANTIATE_TEST_SUITE_P(Making, EventScript, ::testing::ValuesIn(kMaking));

const ScriptCase kSending[] = {
    {"posting runs the handler at once and gives its result; the poster becomes the sender",
     kTree + "out.report(button.postEvent(e));\nout.report(e.from.name);\n",
     {"\"panel handles Click from button\"", "\"panel\"", "\"button\""}},
    {"true as second argument sends as well", kTree + "out.report(button.postEvent(e, true));\n",
     {"\"panel handles Click from button\"", "\"panel\""}},
    {"posted again from another object, the event keeps its sender and goes on above its last handler",
     kTree + "button.postEvent(e);\nout.report(outer.panel.other.postEvent(e));\nout.report(e.from.name);\n",
     {"\"panel handles Click from button\"", "\"outer handles Click from button\"", "\"outer\"", "\"button\""}},
    {"a handler passes the event on with postEvent() and gets the next handler's result",
     kTree + "outer.panel.passOn = true;\nout.report(button.postEvent(e));\n",
     {"\"panel handles Click from button\"", "\"outer handles Click from button\"", "\"outer\""}},
    {"passed on with nobody above, the result is null",
     kTree + "outer.passOn = true;\nout.report(outer.postEvent(e));\n",
     {"\"outer handles Click from outer\"", "null"}},
    {"an event nobody handles gives null",
     kTree + "out.report(button.postEvent(new JEX::Common::Core::Event(\"Tap\")));\n", {"null"}},
};
INSTANTIATE_TEST_SUITE_P(Sending, EventScript, ::testing::ValuesIn(kSending));

const ScriptCase kRefused[] = {
    {"a number", kTree + "button.postEvent(1);\n", {"! SYS-100:6 Script_NonPostableEvent"}},
    {"a string", kTree + "button.postEvent(\"Click\");\n", {"! SYS-100:6 Script_NonPostableEvent"}},
    {"null", kTree + "button.postEvent(null);\n", {"! SYS-100:6 Script_NonPostableEvent"}},
    {"an object that is no event", kTree + "button.postEvent(outer);\n", {"! SYS-100:6 Script_NonPostableEvent"}},
    {"no event outside a handler", kTree + "button.postEvent();\n", {"! SYS-100:6 Script_NonPostableEvent"}},
    {"the refusal leaves the event untouched",
     kTree + "try { button.postEvent(5, true); } catch SYS-100 (x) { out.report(x.subCode, e.from); }\n",
     {"6 null"}},
};
INSTANTIATE_TEST_SUITE_P(Refused, EventScript, ::testing::ValuesIn(kRefused));

// --- queued delivery, driven the way the actor drains its queue ---

class QueuedEvents : public CoreScript {
protected:
    explicit QueuedEvents(ContextOptions options = ContextOptions::None) : CoreScript(options) {}

    // Runs every queued event, as the actor does on its event-posted message; the lines the
    // handlers report join those of the script.
    void drain() {
        while (context().engine().executePostedEvent()) {
        }
    }

    std::size_t postedMessages() {
        std::size_t count = 0;
        for (const auto& posted : dynamic_cast<TestActor&>(context().actor()).posted)
            count += posted.header == Actor::PH_RT_EventPosted ? 1 : 0;
        return count;
    }
};

TEST_F(QueuedEvents, FalseAsSecondArgumentQueuesAndTheHandlerRunsLater) {
    EXPECT_EQ(run(kTree + "out.report(button.postEvent(e, false), e.from.name);\n"),
              (std::vector<std::string>{"null \"button\""}));
    EXPECT_EQ(postedMessages(), 1u);
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"null \"button\"", "\"panel handles Click from button\""}));
}

TEST_F(QueuedEvents, PassingOnAQueuedEventQueuesItAgain) {
    run(kTree + "outer.panel.passOn = true;\nbutton.postEvent(e, false);\n");
    ASSERT_TRUE(context().engine().executePostedEvent());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"panel handles Click from button\""}));
    EXPECT_EQ(postedMessages(), 2u) << "passed on through the queue";
    ASSERT_TRUE(context().engine().executePostedEvent());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"\"panel handles Click from button\"", "\"outer handles Click from button\""}));
    EXPECT_FALSE(context().engine().executePostedEvent());
}

// An object made with new is connected to no object of the tree: its events are not delivered,
// at once or from the queue, and the log says so once for the object in a W line that names
// it, the event and what connects it; appended to an object of the tree, it takes them.
TEST_F(QueuedEvents, AnObjectMadeWithNewIsToldUnconnectedOnceAndTakesItsEventsOnceAppended) {
    LogRecorder log(true, [](LogLevel level, LogType) { return level == LogLevel::Warning; });
    const auto said = [&log] { return log.find(LogLevel::Warning, LogType::Event, QStringLiteral("is not delivered")); };
    const std::string classes =
        "namespace T {\n"
        "  class Poker extends JEX::Common::Core::Object { function OnPoke(e) { Keep.sink.report(\"poked \" + name); } }\n"
        "  class Keep {\n"
        "    static property p { get { return v; } set(x) { v = x; } var v = null; }\n"
        "    static property sink { get { return s; } set(x) { s = x; } var s = null; }\n"
        "  }\n"
        "}\n";
    EXPECT_EQ(run(classes + "T::Keep.sink = out; T::Keep.p = new T::Poker();\n"
                            "out.report(T::Keep.p.postEvent(new Event(\"Poke\"), true));\n"
                            "T::Keep.p.postEvent(new Event(\"Poke\"), true);\n"
                            "T::Keep.p.postEvent(new Event(\"Poke\"), false);\n"
                            "new T::Poker().postEvent(new Event(\"Tap\"), true);\n"),
              (std::vector<std::string>{"null"}));
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"null"})) << "no handler ran";
    const std::vector<QString> first = said();
    ASSERT_EQ(first.size(), 1u) << "once for the object, not for each event nor for one that has no handler";
    for (const char* part : {"'Poke'", "(T::Poker)", "made with new", "append"})
        EXPECT_TRUE(first.front().contains(QLatin1String(part))) << part << ": " << first.front().toStdString();
    EXPECT_EQ(run("//.append(T::Keep.p, \"poker\");\n"
                  "T::Keep.p.postEvent(new Event(\"Poke\"), true);\n"
                  "T::Keep.p.postEvent(new Event(\"Poke\"), false);\n"),
              (std::vector<std::string>{"\"poked poker\""}));
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"poked poker\"", "\"poked poker\""}));
    EXPECT_EQ(said().size(), 1u);
}

class CompatQueuedEvents : public QueuedEvents {
protected:
    CompatQueuedEvents() : QueuedEvents(ContextOptions::CompatMode) {}
};

TEST_F(CompatQueuedEvents, WithoutSecondArgumentTheEventIsQueued) {
    EXPECT_EQ(run(kTree + "out.report(button.postEvent(e));\n"), (std::vector<std::string>{"null"}));
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"null", "\"panel handles Click from button\""}));
}

// A send with listed arguments is queued as one with mapped arguments is: nothing runs at the
// send, and the handler sees the arguments when the queue runs.
TEST_F(CompatQueuedEvents, AListedSendIsQueuedWithItsArguments) {
    run(kTree + "outer { function OnTap(e) { sink.report(\"tap from \" + e.from.name, e.row, e.column); } }\n");
    const Reference::Local<IJEXObject> button =
        context().rootObject()->getChild(sym(u"outer"))->getChild(sym(u"panel"))->getChild(sym(u"button"));
    ASSERT_TRUE(button);
    const symbol_t row = sym(u"row"), column = sym(u"column");
    const std::size_t before = postedMessages();
    lines.clear();
    EXPECT_FALSE(sendListedEvent(Reference::Local<IJEXObject>(button), sym(u"Tap"),
                                 {{row, Variant(Primitive::Integer(2))}, {column, Variant(Primitive::Integer(3))}})
                     .first);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(postedMessages(), before + 1);
    drain();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"tap from button\" 2 3"}));
}

// --- the event object as the runtime and other libraries use it ---

class EventNative : public CoreScript {
protected:
    EventNative() { run(kTree); }

    Reference::Local<IJEXObject> child(const Reference::Local<IJEXObject>& parent, const char16_t* name) {
        Reference::Local<IJEXObject> found = parent->getChild(sym(name));
        EXPECT_TRUE(found) << str(string_t(name));
        return found;
    }
    Reference::Local<IJEXObject> outer() { return child(context().rootObject(), u"outer"); }
    Reference::Local<IJEXObject> panel() { return child(outer(), u"panel"); }
    Reference::Local<IJEXObject> button() { return child(panel(), u"button"); }

    static EventObject& eventOf(const Reference::Local<IJEXObject>& event) {
        auto* ev = dynamic_cast<EventObject*>(event.get());
        EXPECT_NE(ev, nullptr);
        return *ev;
    }
};

TEST_F(EventNative, DeclarationIsACloneableObjectNamedByItsEventName) {
    const ClassSpec& spec = EventObject::spec();
    EXPECT_EQ(&spec, &EventObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Event"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable) << "events never cross to another actor";
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"eventName"));
    ASSERT_EQ(spec.properties(false).size(), 2u);
    EXPECT_EQ(spec.properties(false)[0].name(), sym(u"eventName"));
    EXPECT_EQ(spec.properties(false)[1].name(), sym(u"from"));
    for (const PropertySpec& property : spec.properties(false))
        EXPECT_EQ(property.modifiers(), PropertyModifier::Readable);
    ASSERT_EQ(spec.methods(false).size(), 1u);
    EXPECT_EQ(spec.methods(false)[0].name(), sym(u"<init>"));
    EXPECT_EQ(spec.methods(false)[0].minArgs(), 1u);
    EXPECT_TRUE(spec.events().empty());
}

TEST_F(EventNative, TheActorsEventFactoryMakesThisClass) {
    const auto event = context().makeEventObject(sym(u"Click"), button());
    EventObject& ev = eventOf(event);
    EXPECT_EQ(ev.eventName(), sym(u"Click"));
    EXPECT_EQ(ev.eventFrom().get(), button().get());
    EXPECT_TRUE(ev.eventPreviousHandled().empty());
    EXPECT_TRUE(ev.getAllSpecialEventProperty().empty());

    // The first sender stays.
    ev.updateEventFrom(outer());
    EXPECT_EQ(ev.eventFrom().get(), button().get());
}

TEST_F(EventNative, AnEventWithoutSenderIsNeverHandled) {
    const auto event = context().makeEventObject(sym(u"Click"), Reference::Local<IJEXObject>());
    EXPECT_FALSE(eventOf(event).eventFrom());
    const auto [handled, result] = context().engine().sendEventObject(event);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(event->property(sym(u"from"), -1).get().isNullReference() ||
                event->property(sym(u"from"), -1).get().getPrimitive().isNull());
}

TEST_F(EventNative, SpecialEventPropertiesAreReplacedByName) {
    const auto event = context().makeEventObject(sym(u"Click"), button());
    EventObject& ev = eventOf(event);
    ev.addSpecialEventProperty(sym(u"x"), Variant(Primitive::Integer(1)), true);
    ev.addSpecialEventProperty(sym(u"y"), Variant(Primitive::Integer(5)), false);
    ev.addSpecialEventProperty(sym(u"x"), Variant(Primitive::Integer(2)), false);

    const auto snapshot = ev.getAllSpecialEventProperty();
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot.at(sym(u"x")).toInteger(), 2);
    EXPECT_EQ(snapshot.at(sym(u"y")).toInteger(), 5);
    const Property::Accessor x = event->property(sym(u"x"), -1);
    ASSERT_TRUE(x);
    EXPECT_FALSE(x.spec().isWritable()) << "the writability is replaced too";
    EXPECT_EQ(x.get().toInteger(), 2);
}

// Each event with an argument would otherwise make its declaration again; a shared one must
// still keep each event's spelling of the name and its writability.
TEST_F(EventNative, ArgumentsOfOneNameShareADeclarationThatKeepsSpellingAndWritability) {
    struct Case {
        const char16_t* name;
        bool writable;
    };
    const Case cases[] = {{u"Row", false}, {u"Row", false}, {u"row", false}, {u"Row", true}, {u"Row", false}};
    std::vector<Reference::Local<IJEXObject>> events;
    std::vector<const PropertySpec*> specs;
    for (const Case& c : cases) {
        events.push_back(context().makeEventObject(sym(u"Click"), button()));
        eventOf(events.back()).addSpecialEventProperty(sym(c.name), Variant(Primitive::Integer(1)), c.writable);
        const Property::Accessor row = events.back()->property(sym(u"ROW"), -1);
        ASSERT_TRUE(row);
        EXPECT_EQ(str(row.spec().name().str()), str(string_t(c.name)));
        EXPECT_EQ(row.spec().isWritable(), c.writable);
        specs.push_back(&row.spec());
    }
    EXPECT_EQ(specs[0], specs[1]) << "one declaration for the same name";
    EXPECT_NE(specs[0], specs[2]);
    EXPECT_NE(specs[0], specs[3]);
    EXPECT_EQ(str(events[0]->property(sym(u"row"), -1).spec().name().str()), "Row")
        << "a later spelling leaves the earlier event's alone";
    EXPECT_EQ(str(events[4]->property(sym(u"row"), -1).spec().name().str()), "Row");
}

TEST_F(EventNative, AWritableArgumentChangedByAScriptHandlerGoesBackToTheIssuer) {
    IJEXObject::EventArguments inOut = {{sym(u"count"), Variant(Primitive::Integer(1))}};
    const auto [handled, result] =
        IJEXObject::sendEvent(button(), sym(u"Bump"), {{sym(u"fixed"), Variant(Primitive::Integer(7))}}, &inOut);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 2);
    EXPECT_EQ(inOut[sym(u"count")].toInteger(), 2);
}

// An event's arguments are members of the new event object alone: the handler's names on the
// tree (its node's properties, the sink's method, the sender's name) stay remembered, and only
// what it reads from the event itself is looked up again, as for an event without arguments.
TEST_F(EventNative, ArgumentsOfAnEventAddNoLookUpOfTheHandlersOtherNames) {
    const auto lookUpsOverThreeSends = [this](bool withArguments) {
        const auto send = [&](int k) {
            IJEXObject::EventArguments arguments;
            if (withArguments)
                arguments = {{sym(u"n"), Variant(Primitive::Integer(k))}, {sym(u"m"), Variant(Primitive::Integer(-k))}};
            EXPECT_TRUE(IJEXObject::sendEvent(button(), sym(u"Click"), std::move(arguments), nullptr).first);
        };
        send(0); // the first run finds every name
        const std::uint64_t before = context().nameCache().rememberedCount();
        for (int k = 1; k <= 3; ++k)
            send(k);
        return context().nameCache().rememberedCount() - before;
    };
    const std::uint64_t plain = lookUpsOverThreeSends(false);
    EXPECT_EQ(lookUpsOverThreeSends(true), plain);
    EXPECT_LE(plain, 3u * 2u) << "only the event's own eventName and from each time";
    EXPECT_EQ(lines.size(), 8u);
}

TEST_F(EventNative, AHandlerCannotAssignAReadOnlyArgument) {
    const auto event = context().makeEventObject(sym(u"Bump"), button());
    eventOf(event).addSpecialEventProperty(sym(u"count"), Variant(Primitive::Integer(1)), false);
    try {
        context().engine().sendEventObject(event);
        ADD_FAILURE() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_PropertyAccess_NonWritableProperty(e)) << e.what();
    }
    EXPECT_EQ(eventOf(event).getAllSpecialEventProperty().at(sym(u"count")).toInteger(), 1);
}

TEST_F(EventNative, AfterAHandlerRanTheSameEventGoesOnFromItsParent) {
    const auto event = context().makeEventObject(sym(u"Click"), button());
    EXPECT_EQ(str(context().engine().sendEventObject(event).second.toString()), "panel");
    EXPECT_EQ(eventOf(event).eventPreviousHandled().handleId(), panel().handleId());
    EXPECT_EQ(str(context().engine().sendEventObject(event).second.toString()), "outer");
    EXPECT_EQ(eventOf(event).eventPreviousHandled().handleId(), outer().handleId());

    eventOf(event).updatePreviousEventHandled(Reference::Local<IJEXObject>());
    EXPECT_TRUE(eventOf(event).eventPreviousHandled().empty());
    EXPECT_EQ(str(context().engine().sendEventObject(event).second.toString()), "panel") << "from the sender again";
}

// An event readied for a new send (rearmed, as a series does, or parked as the actor's spare)
// has no last handler: it goes out from its sender again. A last handler held only by a local
// reference is then weakly referenced by the event no longer, and none, held strongly or not,
// is kept alive by it.
TEST_F(EventNative, AnEventReadiedForANewSendHasNoLastHandlerAndHoldsNone) {
    run("JEX::Common::Core::Object extra;\n");
    ReferenceManager& references = context().referenceManager();
    struct Case {
        const char* handler;
        bool park;
    };
    for (const Case c : {Case{"in the tree, rearmed", false}, Case{"in the tree, parked", true},
                         Case{"held by a local, rearmed", false}, Case{"held by a local, parked", true}}) {
        SCOPED_TRACE(c.handler);
        const bool local = std::string(c.handler).find("local") != std::string::npos;
        Reference::Local<IJEXObject> handler = local ? outer()->clone() : child(context().rootObject(), u"extra");
        const Handle::Id handlerId = handler.handleId();
        // Its children's links to it are weak references too.
        const std::uint64_t weakBefore = references.getWeakReferencedCount(handlerId);
        const auto event = context().makeEventObject(sym(u"Click"), button());
        EventObject& ev = eventOf(event);
        ev.updatePreviousEventHandled(handler);
        ASSERT_EQ(ev.eventPreviousHandled().handleId(), handlerId);
        ASSERT_TRUE(c.park ? ev.park() : ev.rearm());
        EXPECT_TRUE(ev.eventPreviousHandled().empty());
        if (local) {
            EXPECT_EQ(references.getWeakReferencedCount(handlerId), weakBefore);
        }
        if (c.park)
            ev.updateEventFrom(button());
        EXPECT_EQ(str(context().engine().sendEventObject(event).second.toString()), "panel") << "from the sender";
        EXPECT_EQ(ev.eventPreviousHandled().handleId(), panel().handleId());
        ASSERT_TRUE(ev.rearm());
        ev.updatePreviousEventHandled(handler);
        ASSERT_TRUE(ev.rearm());
        handler.reset();
        if (!local) {
            ASSERT_TRUE(context().rootObject()->removeChild(sym(u"extra")));
        }
        references.fullGC(false);
        EXPECT_FALSE(references.isValidHandle(handlerId)) << "the event holds its last handler in no way";
        if (!local)
            run("JEX::Common::Core::Object extra;\n");
    }
}

TEST_F(EventNative, AClonedEventStartsAgainAtTheSender) {
    const auto event = context().makeEventObject(sym(u"Click"), button());
    eventOf(event).addSpecialEventProperty(sym(u"x"), Variant(Primitive::Integer(3)), true);
    context().engine().sendEventObject(event);
    ASSERT_FALSE(eventOf(event).eventPreviousHandled().empty());

    const auto copy = event->clone();
    EventObject& clone = eventOf(copy);
    EXPECT_NE(copy.get(), event.get());
    EXPECT_EQ(clone.eventName(), sym(u"Click"));
    EXPECT_EQ(clone.eventFrom().get(), button().get());
    EXPECT_TRUE(clone.eventPreviousHandled().empty());
    const auto snapshot = clone.getAllSpecialEventProperty();
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot.at(sym(u"x")).toInteger(), 3);
    EXPECT_EQ(str(context().engine().sendEventObject(copy).second.toString()), "panel");
}

TEST_F(EventNative, TheEventKeepsItsSenderAliveButNotItsLastHandler) {
    Reference::Local<IJEXObject> sender = outer()->clone();
    const Handle::Id senderId = sender.handleId();
    const auto event = context().makeEventObject(sym(u"Click"), sender);
    Reference::Local<IJEXObject> handler = outer()->clone();
    eventOf(event).updatePreviousEventHandled(handler);
    sender.reset();
    handler.reset();
    context().referenceManager().fullGC(false);
    EXPECT_TRUE(Reference::Local<IJEXObject>(senderId));
    EXPECT_EQ(eventOf(event).eventFrom().handleId(), senderId);
    EXPECT_FALSE(eventOf(event).eventPreviousHandled().toLocal());
}

// Events are made, filled and released for every change a sheet or widget reports, and what
// one leaves behind serves the next: a handler that keeps its event and gives it a member of
// its own still finds that event as it was, whatever was sent after it, singly or in a series.
TEST_F(EventNative, AnEventAHandlerKeptStaysItsOwnThroughTheEventsSentAfterIt) {
    run("namespace K {\n"
        "  class Keeper extends JEX::Common::Core::Object {\n"
        "    property kept { get { return k; } set(v) { k = v; } var k = null; }\n"
        "    function OnKeep(e) {\n"
        "      if (kept == null) { kept = e; e.append(new JEX::Common::Core::Object(), \"mark\"); }\n"
        "      return e.row;\n"
        "    }\n"
        "  }\n"
        "}\n"
        "K::Keeper keeper;\n");
    const Reference::Local<IJEXObject> keeper = child(context().rootObject(), u"keeper");
    const symbol_t keep = sym(u"Keep");
    const symbol_t row = sym(u"row");
    const symbol_t column = sym(u"column");
    EventSeries series(keeper, keep);
    ASSERT_TRUE(series.heard());
    for (int k = 0; k < 300; ++k) {
        const Variant r(Primitive::Integer(k));
        const Variant c(Primitive::Integer(-k));
        const IJEXObject::EventResult sent =
            k % 2 == 0 ? IJEXObject::sendEvent(Reference::Local<IJEXObject>(keeper), keep, {{row, r}, {column, c}}, nullptr)
                       : series.send({{row, r}, {column, c}});
        ASSERT_TRUE(sent.first) << k;
        EXPECT_EQ(sent.second.toInteger(), k) << "each handler call reads its own event's row";
        if (k % 50 == 0)
            context().referenceManager().fullGC(false);
    }
    context().referenceManager().fullGC(false);

    const Variant keptValue = keeper->property(sym(u"kept"), -1).get();
    ASSERT_TRUE(keptValue.isReference());
    const Reference::Local<IJEXObject>& kept = keptValue.getReference();
    EventObject& ev = eventOf(kept);
    EXPECT_EQ(ev.eventName(), keep);
    EXPECT_EQ(ev.eventFrom().get(), keeper.get());
    EXPECT_EQ(kept->property(row, -1).get().toInteger(), 0);
    EXPECT_EQ(kept->property(column, -1).get().toInteger(), 0);
    const auto arguments = ev.getAllSpecialEventProperty();
    EXPECT_EQ(arguments.size(), 2u);
    EXPECT_TRUE(kept->getChild(sym(u"mark"))) << "the member the handler added";
    std::size_t children = 0;
    kept->enumChildren([&children](Reference::Local<IJEXObject>&&) { ++children; }, IJEXObject::EnumChildrenMode::None);
    EXPECT_EQ(children, 1u);
}

} // namespace
} // namespace jex::test
