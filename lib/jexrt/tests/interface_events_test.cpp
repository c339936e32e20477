#include "case_names.h"
#include "event_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_series.h>
#include <jexrt/runtime/actor.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using Arguments = IJEXObject::EventArguments;

Variant number(long long value) {
    return Variant(Primitive::Integer(value));
}

class IssueEvent : public EventTest {
protected:
    explicit IssueEvent(ContextOptions options = ContextOptions::None) : EventTest(options) {}

    // The event object that the last handler call was given.
    TestEvent& lastEvent() {
        EXPECT_FALSE(calls.empty());
        return dynamic_cast<TestEvent&>(*calls.back().argument);
    }
};

TEST_F(IssueEvent, ByNameFillsTheArgumentsAndReadsTheInOutOnesBack) {
    Arguments arguments = {{sym(u"a"), number(1)}};
    Arguments inOut = {{sym(u"changed"), number(2)}, {sym(u"hidden"), number(3)}, {sym(u"kept"), number(4)}};
    answers = {{"form.OnClick", number(99)}};
    std::unordered_map<symbol_t, Variant> seenArguments;
    bool readOnlyRefused = false;
    engine().addEventHook(button, sym(u"Click"),
                          [&](const Reference::Local<IJEXObject>&, const Reference::Local<IJEXObject>& event,
                              EventModel) {
                              // Asked again at the form's level: the first look counts.
                              if (seenArguments.empty())
                                  seenArguments = testEvent(event).getAllSpecialEventProperty();
                              readOnlyRefused = !event->property(sym(u"a"), -1).spec().isWritable();
                              event->property(sym(u"changed"), -1).set(number(20), false);
                              testEvent(event).hideProperty(sym(u"hidden"));
                              return std::optional<Variant>();
                          });

    const auto [handled, result] =
        IJEXObject::issueEvent(Reference::Local<IJEXObject>(button), sym(u"Click"), std::move(arguments), &inOut,
                               EventModel::Send);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 99);
    EXPECT_TRUE(arguments.empty()) << "the arguments went into the event";
    EXPECT_EQ(seenArguments.size(), 4u);
    EXPECT_EQ(seenArguments[sym(u"a")].toInteger(), 1);
    EXPECT_EQ(seenArguments[sym(u"kept")].toInteger(), 4);
    EXPECT_TRUE(readOnlyRefused);
    EXPECT_EQ(inOut[sym(u"changed")].toInteger(), 20);
    EXPECT_TRUE(inOut[sym(u"hidden")].isVoid()) << "a hidden argument comes back empty";
    EXPECT_EQ(inOut[sym(u"kept")].toInteger(), 4);
    EXPECT_EQ(lastEvent().eventName(), sym(u"Click"));
    EXPECT_EQ(lastEvent().eventFrom().get(), button.get());
}

TEST_F(IssueEvent, EmptyTargetDeliversNothing) {
    Arguments arguments = {{sym(u"a"), number(1)}};
    const auto [handled, result] = IJEXObject::issueEvent(Reference::Local<IJEXObject>(), sym(u"Click"),
                                                          std::move(arguments), nullptr, EventModel::Send);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_EQ(arguments.size(), 1u) << "nothing at all happens";
    EXPECT_NO_THROW(IJEXObject::postEvent(Reference::Local<IJEXObject>(), sym(u"Click"), {}));
    EXPECT_EQ(postedCount(Actor::PH_RT_EventPosted), 0u);
}

TEST_F(IssueEvent, PreparedObjectMustBeAnEvent) {
    for (const auto& object : {Reference::Local<IJEXObject>(), Reference::Local<IJEXObject>(form)}) {
        try {
            IJEXObject::issueEvent(object, EventModel::Send);
            ADD_FAILURE() << "nothing thrown";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_Script_NonPostableEvent(e)) << e.what();
        }
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(IssueEvent, PreparedEventIsLoggedUnlessItsSourceIsNoValidSender) {
    LogRecorder log;
    const auto event = eventFrom(button, u"Click");
    EXPECT_TRUE(IJEXObject::issueEvent(event, EventModel::Send).first);
    const QString entry = QStringLiteral("Event 'Click', from '") + button->makePathName(false).q_str() + "'";
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::Event, entry).size(), 1u);

    calls.clear();
    const auto dropped = eventFrom(button, u"Tap");
    form->removeChild(sym(u"button"));
    const auto [handled, result] = IJEXObject::issueEvent(dropped, EventModel::Send);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.find(LogLevel::Debug, LogType::Event, QStringLiteral("Event 'Tap'")).empty());
    EXPECT_FALSE(IJEXObject::issueEvent(eventFrom(Reference::Local<IJEXObject>(), u"Tap"), EventModel::Send).first);
}

TEST_F(IssueEvent, PostQueuesAndSendRunsAtOnce) {
    answers = {{"form.OnClick", number(5)}};
    IJEXObject::postEvent(Reference::Local<IJEXObject>(button), sym(u"Click"), {{sym(u"n"), number(1)}});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(postedCount(Actor::PH_RT_EventPosted), 1u);

    const auto [handled, result] =
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(button), sym(u"Click"), {}, nullptr);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 5);
    EXPECT_EQ(calls.size(), 2u);

    EXPECT_TRUE(engine().executePostedEvent());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(lastEvent().getAllSpecialEventProperty()[sym(u"n")].toInteger(), 1);
    EXPECT_EQ(calls.back().handlingModel, EventModel::Post);

    // A model that is neither delivers nothing.
    calls.clear();
    const auto other = IJEXObject::issueEvent(eventFrom(button, u"Click"), EventModel(7));
    EXPECT_FALSE(other.first);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(engine().executePostedEvent());
}

// A send asks whether it is heard, then walks to its handler: what the first found serves the
// walk of that send, not a later walk of another event from the same sender.
TEST_F(IssueEvent, WhatAHeardSendFoundServesNoOtherEventOfItsSender) {
    for (const char16_t* other : {u"Other", u"Click"}) {
        const bool click = string_t(other) == string_t(u"Click");
        EXPECT_TRUE(IJEXObject::sendEvent(Reference::Local<IJEXObject>(button), sym(u"Click"), {}, nullptr).first);
        EXPECT_TRUE(engine().sendIsHeard(button, sym(u"Click")));
        calls.clear();
        EXPECT_EQ(engine().sendEventObject(eventFrom(button, other)).first, click);
        EXPECT_EQ(callNames(), click ? (std::vector<std::string>{"form.OnEvent", "form.OnClick"})
                                     : (std::vector<std::string>{"form.OnEvent", "root.OnEvent"}))
            << str(string_t(other));
    }
}

class IssueEventCompat : public IssueEvent {
protected:
    IssueEventCompat() : IssueEvent(ContextOptions::CompatMode) {}
};

TEST_F(IssueEventCompat, SendIsPostedAndHandledLater) {
    answers = {{"form.OnClick", number(5)}};
    Arguments inOut = {{sym(u"x"), number(1)}};
    const auto [handled, result] =
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(button), sym(u"Click"), {}, &inOut);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(inOut[sym(u"x")].toInteger(), 1);
    EXPECT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent", "form.OnClick"}));
}

TEST_F(IssueEventCompat, ASeriesPostsEachEvent) {
    EventSeries clicks(button, sym(u"Click"));
    EXPECT_TRUE(clicks.heard());
    EXPECT_FALSE(clicks.send({{sym(u"x"), number(1)}}).first);
    EXPECT_FALSE(clicks.send({{sym(u"x"), number(2)}}).first);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(postedCount(Actor::PH_RT_EventPosted), 2u);
    EXPECT_TRUE(engine().executePostedEvent());
    EXPECT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent", "form.OnClick", "form.OnEvent", "form.OnClick"}));
    EXPECT_EQ(lastEvent().getAllSpecialEventProperty()[sym(u"x")].toInteger(), 2);
}

// A series remembers the handlers its sends found: one that comes or goes between sends, or
// during a send above the object the send has reached, is found as a single send finds it.
TEST_F(IssueEvent, ASeriesFindsTheHandlersThatComeAndGoWhileItSends) {
    answers = {{"form.OnClick", number(7)}};
    const Class& callableClass = callable();
    bool connectAbove = false;
    engine().addEventHook(button, sym(u"Click"),
                          [&](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&,
                              EventModel) {
                              if (connectAbove && target.get() == button.get()) {
                                  connectAbove = false;
                                  form->appendChild(make(callableClass, u"OnClick"), sym(u"OnClick"), Handle::Id());
                              }
                              return std::optional<Variant>();
                          });
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string answer;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> both = {"form.OnEvent", "form.OnClick"};
    const std::vector<Step> steps = {
        {"the form's handler", [] {}, "7", both},
        {"a callable child of the sender connected",
         [&] { button->appendChild(make(callableClass, u"OnClick"), sym(u"OnClick"), Handle::Id()); }, "child", {}},
        {"and disconnected", [&] { button->removeChild(sym(u"OnClick")); }, "7", both},
        {"one connected on the form while the send is on its way", [&] { connectAbove = true; }, "child",
         {"form.OnEvent"}},
        {"and disconnected", [&] { form->removeChild(sym(u"OnClick")); }, "7", both},
    };
    EventSeries clicks(button, sym(u"Click"));
    ASSERT_TRUE(clicks.heard());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        calls.clear();
        step.change();
        const auto [handled, result] = clicks.send({{sym(u"x"), number(1)}});
        EXPECT_TRUE(handled);
        EXPECT_EQ(str(result.toString()), step.answer);
        EXPECT_EQ(callNames(), step.calls);
    }
}

// A series asks its sender again once a link has changed anywhere: a sender taken out of the
// tree, or whose ancestor is, sends nothing more, and one put back sends again.
TEST_F(IssueEvent, ASeriesSendsNothingOnceItsSenderOrAnAncestorLeavesTheTree) {
    answers = {{"form.OnClick", number(7)}};
    EventSeries clicks(button, sym(u"Click"));
    ASSERT_TRUE(clicks.heard());
    const auto sendOne = [&] { return clicks.send({{sym(u"x"), number(1)}}).first; };
    EXPECT_TRUE(sendOne());
    form->removeChild(sym(u"button"));
    EXPECT_FALSE(sendOne()) << "the sender left its form";
    form->appendChild(button, sym(u"button"), Handle::Id());
    EXPECT_TRUE(sendOne()) << "the sender is back";
    root->removeChild(sym(u"form"));
    EXPECT_FALSE(sendOne()) << "the sender's form left the root";
}

TEST_F(IssueEventCompat, UnlinkedSourceStillReachesItsLastParent) {
    const auto event = eventFrom(button, u"Click");
    form->removeChild(sym(u"button"));
    ASSERT_FALSE(button->getParent());
    EXPECT_TRUE(IJEXObject::issueEvent(event, EventModel::Send).first);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent", "form.OnClick"}));
}

// Handlers written in script: methods of a script class whose objects stand in the tree.
class ScriptHandlers : public IssueEvent {
protected:
    ScriptHandlers() {
        for (const char16_t* name : {u"JEX::Common::Core::Object", u"JEX::Common::Core::Record"}) {
            SpecDraft draft(name);
            draft.base(u"__builtin::__Object");
            manager().registerClass(Class::make(context(), keep(draft), base.factory(), {}), false);
        }
        const auto unit = compileModule(QStringLiteral(
            "namespace H {\n"
            "  class Panel {\n"
            "    function OnEvent(e) { return e.stop; }\n"
            "    function OnClick(e) { e.count = e.count + 1; return e.x * 2; }\n"
            "  }\n"
            "}\n"));
        vm::StackFrame frame(context(), vm::StackFrame::Mode::Normal, unit, jex5::code_section_id_t(0),
                             Reference::Local<IJEXObject>(), namespace_t());
        engine().prepareNamespace(frame, jex5::ns_section_id_t(0));
        panel = manager().get(qn(u"H::Panel")).instantiation({}, sym(u"panel"), symbol_t(), false);
        form->removeChild(sym(u"button"));
        panel->appendChild(button, sym(u"button"), Handle::Id());
        root->appendChild(panel, sym(u"panel"), Handle::Id());
    }

    Reference::Local<IJEXObject> panel;
};

TEST_F(ScriptHandlers, ScriptHandlerGivesTheResultAndChangesInOutArguments) {
    Arguments inOut = {{sym(u"count"), number(1)}};
    const auto [handled, result] = IJEXObject::sendEvent(
        Reference::Local<IJEXObject>(button), sym(u"Click"),
        {{sym(u"x"), number(21)}, {sym(u"stop"), Variant(Primitive::Boolean(false))}}, &inOut);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 42);
    EXPECT_EQ(inOut[sym(u"count")].toInteger(), 2);
    EXPECT_EQ(engine().getStackDepth(), 0u);
}

TEST_F(ScriptHandlers, ScriptOnEventReturningTrueConsumesTheEvent) {
    Arguments inOut = {{sym(u"count"), number(1)}};
    const auto [handled, result] = IJEXObject::sendEvent(
        Reference::Local<IJEXObject>(button), sym(u"Click"),
        {{sym(u"x"), number(21)}, {sym(u"stop"), Variant(Primitive::Boolean(true))}}, &inOut);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(result.isVoid());
    EXPECT_EQ(inOut[sym(u"count")].toInteger(), 1) << "OnClick did not run";
    EXPECT_TRUE(calls.empty()) << "the panel consumed it before the root";
}

// Sends from native code under a root that handles nothing: root -> form(OnEvent, OnClick)
// -> button, and root -> side -> leaf (all plain but the form). A send that nothing would see
// makes no event object and ends as it would with one.
class QuietSends : public EventTest {
public:
    // For the cases' set-ups.
    using EventTest::actor;
    using EventTest::button;
    using EventTest::callable;
    using EventTest::engine;
    using EventTest::form;
    using EventTest::make;
    using EventTest::root;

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
    answers = {{"form.OnClick", Variant(Primitive::String(string_t(u"form")))}};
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
                         [](const ::testing::TestParamInfo<QuietCase>& info) { return caseName(info.param.name); });

// A send found unheard is answered again from what its walk met, until something it met
// changes: a handler that comes on the sender or above it, the sender moved under a handler,
// a hook; a handler that goes leaves the send unheard again. Each case sends twice before
// its change (the second answered from the first's walk) and once after it.
struct HeardAgainCase {
    const char* name;
    std::function<void(QuietSends&)> change;
    bool heard;
    // Whether another event is heard after the change: a generic handler hears every event.
    bool otherHeard;
};

void PrintTo(const HeardAgainCase& c, std::ostream* os) { *os << c.name; }

class HeardAgainCases : public QuietSends, public ::testing::WithParamInterface<HeardAgainCase> {};

TEST_P(HeardAgainCases, AnUnheardSendIsAskedAgainOnceWhatItsWalkMetChanges) {
    const HeardAgainCase& c = GetParam();
    // One record of the name, as a widget gives its sends.
    const symbol_t tap = sym(u"Tap");
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(engine().sendIsHeard(leaf, tap));
        EXPECT_FALSE(IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr).first);
    }
    EXPECT_TRUE(engine().sendIsKnownUnheard(leaf.handleId().id(), tap)) << "a widget's next send would end at once";
    c.change(*this);
    if (c.heard) {
        EXPECT_FALSE(engine().sendIsKnownUnheard(leaf.handleId().id(), tap)) << "the change is seen before any walk";
    }
    EXPECT_EQ(engine().sendIsHeard(leaf, tap), c.heard);
    EXPECT_EQ(engine().sendIsHeard(leaf, tap), c.heard);
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr);
    EXPECT_EQ(eventsMade, c.heard ? 1u : 0u);
    EXPECT_EQ(engine().sendIsHeard(leaf, sym(u"Other")), c.otherHeard) << "another event's walk is its own";
}

const HeardAgainCase kHeardAgainCases[] = {
    {"a callable child named after the handler on the sender",
     [](QuietSends& t) { t.leaf->appendChild(t.make(t.callable(), u"OnTap"), sym(u"OnTap"), Handle::Id()); }, true, false},
    {"a generic callable child on the root, two levels up",
     [](QuietSends& t) { t.root->appendChild(t.make(t.callable(), u"OnEvent"), sym(u"OnEvent"), Handle::Id()); },
     true, true},
    {"the sender moved under a parent with a generic handler",
     [](QuietSends& t) {
         t.side->removeChild(sym(u"leaf"));
         t.form->appendChild(t.leaf, sym(u"leaf"), Handle::Id());
     },
     true, true},
    {"a hook of the sender", [](QuietSends& t) { t.hook(t.leaf, u"Tap", std::nullopt); }, true, false},
    {"a handler that came and went",
     [](QuietSends& t) {
         t.side->appendChild(t.make(t.callable(), u"OnTap"), sym(u"OnTap"), Handle::Id());
         EXPECT_TRUE(t.engine().sendIsHeard(t.leaf, sym(u"Tap")));
         t.side->removeChild(sym(u"OnTap"));
     },
     false, false},
    {"a child of another name", [](QuietSends& t) { t.side->appendChild(t.make(t.callable(), u"OnTip"), sym(u"OnTip"), Handle::Id()); },
     false, false},
};
INSTANTIATE_TEST_SUITE_P(Sends, HeardAgainCases, ::testing::ValuesIn(kHeardAgainCases),
                         [](const ::testing::TestParamInfo<HeardAgainCase>& info) { return caseName(info.param.name); });

// A send found unheard is answered again without its walk, and ends as the first did: no
// event, no handler, a void result, its arguments taken and its in-out arguments as they were.
// A widget's sends come in turns of a few (a click's press, release and touch): an unheard send
// stays known while another unheard send of the same sender comes between, whatever its name.
TEST_F(QuietSends, AnUnheardSendStaysKnownWhileAnotherOfItsSenderComesBetween) {
    const symbol_t tap = sym(u"Tap");
    const std::uint64_t serial = leaf.handleId().id();
    for (int i = 0; i < 40; ++i) {
        const symbol_t other(string_t(QStringLiteral("Other%1").arg(i)));
        for (const symbol_t* name : {&tap, &other})
            EXPECT_FALSE(engine().sendIsHeard(leaf, *name));
        EXPECT_TRUE(engine().sendIsKnownUnheard(serial, other)) << i;
        EXPECT_TRUE(engine().sendIsKnownUnheard(serial, tap)) << i;
    }
    EXPECT_EQ(eventsMade, 0u);
}

TEST_F(QuietSends, AnUnheardSendAskedAgainEndsAsTheFirstDid) {
    const symbol_t tap = sym(u"Tap");
    for (int i = 0; i < 3; ++i) {
        IJEXObject::EventArguments inOut = {{sym(u"count"), Variant(Primitive::Integer(1))}};
        IJEXObject::EventArguments arguments = {{sym(u"x"), Variant(Primitive::Integer(2))}};
        const auto [handled, result] =
            IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, std::move(arguments), &inOut);
        EXPECT_FALSE(handled) << "send " << i;
        EXPECT_TRUE(result.isVoid()) << "send " << i;
        EXPECT_TRUE(arguments.empty()) << "send " << i << ": the arguments are taken";
        EXPECT_EQ(inOut[sym(u"count")].toInteger(), 1) << "send " << i;
    }
    EXPECT_EQ(eventsMade, 0u);
    EXPECT_TRUE(calls.empty());
}

// The lines a send writes make it heard: a send found unheard before is heard once the runtime
// or the event log would write it, and unheard again when neither would.
struct LoggedCase {
    const char* name;
    LogType type;
    LogLevel level;
};

void PrintTo(const LoggedCase& c, std::ostream* os) { *os << c.name; }

class LoggedSendCases : public QuietSends, public ::testing::WithParamInterface<LoggedCase> {};

TEST_P(LoggedSendCases, AnUnheardSendIsHeardWhileItsLinesAreWritten) {
    const symbol_t tap = sym(u"Tap");
    const LoggedCase& c = GetParam();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr).first);
    const LogLevel before = Log::getLogLevel(c.type);
    Log::setLogLevel(c.type, c.level);
    const bool known = engine().sendIsKnownUnheard(leaf.handleId().id(), tap);
    const bool heard = engine().sendIsHeard(leaf, tap);
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr);
    Log::setLogLevel(c.type, before);
    EXPECT_FALSE(known) << "a widget's send is not cut short while its lines are written";
    EXPECT_TRUE(heard);
    EXPECT_EQ(eventsMade, 1u) << "the logged send made its event";
    EXPECT_FALSE(engine().sendIsHeard(leaf, tap));
    EXPECT_TRUE(engine().sendIsKnownUnheard(leaf.handleId().id(), tap));
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr);
    EXPECT_EQ(eventsMade, 1u);
}

const LoggedCase kLoggedCases[] = {
    {"the runtime log at verbose", LogType::Runtime, LogLevel::Verbose},
    {"the event log at debug", LogType::Event, LogLevel::Debug},
};
INSTANTIATE_TEST_SUITE_P(Sends, LoggedSendCases, ::testing::ValuesIn(kLoggedCases),
                         [](const ::testing::TestParamInfo<LoggedCase>& info) { return caseName(info.param.name); });

// A send found heard is answered again from its walk, up to the object that hears it, until
// something the walk met changes. Each case sends twice to a handler above the sender before its
// change (the second answered from the first's walk) and once after it.
struct KeptHeardCase {
    const char* name;
    // Given the class of the callable children, which the handler above the sender is of.
    std::function<void(QuietSends&, const Class&)> change;
    bool heard;
};

void PrintTo(const KeptHeardCase& c, std::ostream* os) { *os << c.name; }

class KeptHeardCases : public QuietSends, public ::testing::WithParamInterface<KeptHeardCase> {};

TEST_P(KeptHeardCases, AHeardSendIsAskedAgainOnceWhatItsWalkMetChanges) {
    const KeptHeardCase& c = GetParam();
    const Class& handlers = callable();
    side->appendChild(make(handlers, u"OnTap"), sym(u"OnTap"), Handle::Id());
    // A fresh record of the name for each ask, then one record throughout, as a widget
    // raises its event.
    const symbol_t tap = sym(u"Tap");
    for (const bool sameRecord : {false, true}) {
        const auto name = [&] { return sameRecord ? tap : sym(u"Tap"); };
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(engine().sendIsHeard(leaf, name()));
            EXPECT_TRUE(IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), name(), {}, nullptr).first);
        }
    }
    c.change(*this, handlers);
    for (const bool sameRecord : {true, false}) {
        const symbol_t name = sameRecord ? tap : sym(u"Tap");
        EXPECT_EQ(engine().sendIsHeard(leaf, name), c.heard) << sameRecord;
        EXPECT_EQ(engine().sendIsHeard(leaf, name), c.heard) << sameRecord;
    }
    const std::size_t made = eventsMade;
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), tap, {}, nullptr);
    EXPECT_EQ(eventsMade - made, c.heard ? 1u : 0u) << "an event is made only for a heard send";
}

const KeptHeardCase kKeptHeardCases[] = {
    {"the handler taken away", [](QuietSends& t, const Class&) { t.side->removeChild(sym(u"OnTap")); }, false},
    {"the sender moved out from under the handler",
     [](QuietSends& t, const Class&) {
         t.side->removeChild(sym(u"leaf"));
         t.root->appendChild(t.leaf, sym(u"leaf"), Handle::Id());
     },
     false},
    {"a generic handler come on the sender",
     [](QuietSends& t, const Class& handlers) {
         t.leaf->appendChild(t.make(handlers, u"OnEvent"), sym(u"OnEvent"), Handle::Id());
     },
     true},
    {"a child of another name come on the sender",
     [](QuietSends& t, const Class& handlers) {
         t.leaf->appendChild(t.make(handlers, u"OnTip"), sym(u"OnTip"), Handle::Id());
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(Sends, KeptHeardCases, ::testing::ValuesIn(kKeptHeardCases),
                         [](const ::testing::TestParamInfo<KeptHeardCase>& info) { return caseName(info.param.name); });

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

// Hooks of many events, most of them taken away again: a send of a kept one still reaches its
// hook (spelt in any case) at every level, and a send of a removed one makes no event.
TEST_F(QuietSends, HooksOfManyEventsAnswerAfterMostOfThemAreTakenAway) {
    constexpr int kEvents = 200;
    const auto eventName = [](int k, const char16_t* prefix) {
        return symbol_t(string_t(prefix) + string_t(QString::number(k)));
    };
    std::vector<std::string> seen;
    std::vector<Engine::event_hook_id_t> ids;
    for (int k = 0; k < kEvents; ++k) {
        ids.push_back(engine().addEventHook(
            leaf, eventName(k, u"Ev"),
            [&seen, k](const Reference::Local<IJEXObject>& target, const Reference::Local<IJEXObject>&, EventModel) {
                seen.push_back(std::to_string(k) + "@" + str(target->name().str()));
                return std::optional<Variant>();
            }));
    }
    const std::vector<int> kept = {7, 64, 130, 199};
    for (int k = 0; k < kEvents; ++k)
        if (std::find(kept.begin(), kept.end(), k) == kept.end())
            engine().removeEventHook(ids[std::size_t(k)]);

    for (int k = 0; k < kEvents; ++k) {
        const bool keeps = std::find(kept.begin(), kept.end(), k) != kept.end();
        for (const char16_t* prefix : {u"Ev", u"eV"}) {
            seen.clear();
            const std::size_t madeBefore = eventsMade;
            const auto [handled, result] =
                IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), eventName(k, prefix), {}, nullptr);
            EXPECT_FALSE(handled);
            const std::string n = std::to_string(k);
            const std::vector<std::string> expected =
                keeps ? std::vector<std::string>{n + "@leaf", n + "@side", n + "@root"} : std::vector<std::string>{};
            EXPECT_EQ(seen, expected) << "event " << k;
            EXPECT_EQ(eventsMade - madeBefore, keeps ? 1u : 0u) << "event " << k;
        }
    }

    for (int k : kept)
        engine().removeEventHook(ids[std::size_t(k)]);
    seen.clear();
    for (int k : kept)
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(leaf), eventName(k, u"Ev"), {}, nullptr);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(calls.empty());
}

// A series asks once whether anything hears it; a heard one sends each event with its own
// arguments, and stops sending once its sender is cut off from the tree.
TEST_F(QuietSends, ASeriesIsAskedOnceWhetherItIsHeardAndSendsEachEventWithItsArguments) {
    EventSeries quiet(leaf, sym(u"Tap"));
    EXPECT_FALSE(quiet.heard());
    EXPECT_FALSE(quiet.send({{sym(u"x"), number(1)}}).first);
    EXPECT_EQ(eventsMade, 0u);
    EXPECT_TRUE(calls.empty());

    answers = {{"form.OnClick", number(5)}};
    EventSeries clicks(button, sym(u"Click"));
    ASSERT_TRUE(clicks.heard());
    for (long long x : {1, 2}) {
        SCOPED_TRACE(x);
        const auto [handled, result] = clicks.send({{sym(u"x"), number(x)}, {sym(u"y"), number(10 * x)}});
        EXPECT_TRUE(handled);
        EXPECT_EQ(result.toInteger(), 5);
        ASSERT_FALSE(calls.empty());
        auto arguments = dynamic_cast<TestEvent&>(*calls.back().argument).getAllSpecialEventProperty();
        EXPECT_EQ(arguments.size(), 2u);
        EXPECT_EQ(arguments[sym(u"x")].toInteger(), x);
        EXPECT_EQ(arguments[sym(u"y")].toInteger(), 10 * x);
        EXPECT_FALSE(calls.back().argument->property(sym(u"x"), -1).spec().isWritable());
    }
    EXPECT_EQ(callNames(), (std::vector<std::string>{"form.OnEvent", "form.OnClick", "form.OnEvent", "form.OnClick"}));
    EXPECT_EQ(eventsMade, 2u);

    form->removeChild(sym(u"button"));
    EXPECT_FALSE(clicks.send({{sym(u"x"), number(3)}}).first);
    EXPECT_EQ(eventsMade, 2u);
    EXPECT_EQ(calls.size(), 4u);
}

// A sender that counts how often a send asks whether it may send.
class CountingSender : public SimpleObject {
public:
    using SimpleObject::SimpleObject;
    bool isValidEventSender() const override {
        ++asked;
        return SimpleObject::isValidEventSender();
    }
    mutable int asked = 0;
};

// root -> form(OnEvent, OnClick) -> sender, the sender counting its checks.
class SenderChecks : public EventTest {
public:
    // For the cases' changes of the tree.
    using EventTest::both;
    using EventTest::form;
    using EventTest::make;
    using EventTest::root;

    SenderChecks() {
        SpecDraft draft(u"T::Counting");
        draft.base(u"__builtin::__Object");
        const Class& cls = manager().registerClass(
            Class::make(context(), keep(draft),
                        [](ActorContext& c, const Class& k, const symbol_t& subType) {
                            return Reference::Local<IJEXObject>(Reference::Local<CountingSender>::make(c, k, subType));
                        },
                        {}),
            false);
        sender = make(cls, u"sender");
        form->appendChild(sender, sym(u"sender"), Handle::Id());
    }

    int asked() const { return dynamic_cast<const CountingSender&>(*sender).asked; }

    Reference::Local<IJEXObject> sender;
    Reference::Local<IJEXObject> other;
};

TEST_F(SenderChecks, ASendAsksTheSenderOnceAndADeliveredPostAgain) {
    answers = {{"form.OnClick", number(7)}};
    const auto [handled, result] =
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(u"Click"), {{sym(u"a"), number(1)}}, nullptr);
    EXPECT_TRUE(handled);
    EXPECT_EQ(result.toInteger(), 7);
    EXPECT_EQ(asked(), 1) << "a heard send";
    {
        LogRecorder log;
        IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(u"Tap"), {}, nullptr);
        EXPECT_EQ(asked(), 2) << "a logged send";
    }
    IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(u"Tap"), {}, nullptr);
    EXPECT_EQ(asked(), 3) << "a send of an event with a generic handler only";
    IJEXObject::postEvent(Reference::Local<IJEXObject>(sender), sym(u"Click"), {});
    EXPECT_EQ(asked(), 4);
    EXPECT_TRUE(engine().executePostedEvent());
    EXPECT_EQ(asked(), 5) << "the sender may have left the tree while the event waited";
}

// A sender outside the actor's tree is refused by every road: nothing runs, nothing is queued,
// a post that was queued while the sender stood in the tree is dropped when it comes.
TEST_F(SenderChecks, ASenderOutsideTheTreeIsRefused) {
    struct Case {
        const char* name;
        std::function<void(SenderChecks&)> cut;
    };
    const std::vector<Case> cases = {
        {"cut off from its parent", [](SenderChecks& t) { t.form->removeChild(sym(u"sender")); }},
        {"under a tree of its own",
         [](SenderChecks& t) {
             t.form->removeChild(sym(u"sender"));
             t.other = t.make(*t.both, u"other");
             t.other->appendChild(t.sender, sym(u"sender"), Handle::Id());
         }},
        {"its parent cut off", [](SenderChecks& t) { t.root->removeChild(sym(u"form")); }},
    };
    answers = {{"form.OnClick", number(7)}, {"other.OnClick", number(8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IJEXObject::postEvent(Reference::Local<IJEXObject>(sender), sym(u"Click"), {});
        c.cut(*this);
        calls.clear();
        for (const bool logged : {false, true}) {
            SCOPED_TRACE(logged ? "logged" : "quiet");
            std::optional<LogRecorder> log;
            if (logged)
                log.emplace();
            IJEXObject::EventArguments inOut = {{sym(u"count"), number(1)}};
            const auto [handled, result] = IJEXObject::sendEvent(Reference::Local<IJEXObject>(sender), sym(u"Click"),
                                                                 {{sym(u"a"), number(1)}}, &inOut);
            EXPECT_FALSE(handled);
            EXPECT_TRUE(result.isVoid());
            EXPECT_EQ(inOut[sym(u"count")].toInteger(), 1);
            const std::size_t posted = postedCount(Actor::PH_RT_EventPosted);
            IJEXObject::postEvent(Reference::Local<IJEXObject>(sender), sym(u"Click"), {});
            EXPECT_EQ(postedCount(Actor::PH_RT_EventPosted), posted) << "a refused post is not queued";
            if (logged) {
                EXPECT_TRUE(log->find(LogLevel::Debug, LogType::Event, QStringLiteral("Event 'Click'")).empty());
            }
        }
        EXPECT_TRUE(engine().executePostedEvent()) << "the queued event is taken";
        EXPECT_FALSE(engine().executePostedEvent());
        EXPECT_TRUE(calls.empty());
        // Back in the tree for the next case.
        if (sender->getParent())
            sender->getParent()->removeChild(sym(u"sender"));
        if (!form->getParent())
            root->appendChild(form, sym(u"form"), Handle::Id());
        form->appendChild(sender, sym(u"sender"), Handle::Id());
    }
}

} // namespace
} // namespace jex::test
