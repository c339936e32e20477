#include "event_support.h"
#include "vm_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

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

} // namespace
} // namespace jex::test
