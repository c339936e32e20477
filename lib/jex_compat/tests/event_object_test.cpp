// The previous generation's event objects: the number and name their constructors take, the
// properties scripts attach, the source fixed by the first issuer, what a clone keeps, and the
// two kinds the system raises with their name and number preset.

#include "compat_actor_support.h"

#include <jex_compat/objects/event_object.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CompatEvents : public CompatValueScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatEvents, Reports) {
    EXPECT_EQ(run(GetParam().source), GetParam().expected);
}

const ScriptCase kCases[] = {
    {"a name, a number, both or neither",
     "var a = new JEX::Compatible::V51::System::Event(\"Timer\"); var b = new JEX::Compatible::V51::System::Event(37); var c = new JEX::Compatible::V51::System::Event(37, \"Timer\"); var d = new JEX::Compatible::V51::System::Event();\n"
     "out.report(a.eventName, a.reason, b.eventName, b.reason, c.eventName, c.reason, d.eventName, d.reason);\n",
     {"\"Timer\" 0 \"\" 37 \"Timer\" 37 \"\" 0"}},
    {"a native string names the event and a number text numbers it",
     "var a = new JEX::Compatible::V51::System::Event(new JEX::Common::Core::NativeString(\"12\")); var b = new JEX::Compatible::V51::System::Event(12.7);\n"
     "out.report(a.eventName, a.reason, b.eventName, b.reason);\n",
     {"\"12\" 0 \"\" 12"}},
    {"name and number are written, the source is not",
     "var e = new JEX::Compatible::V51::System::Event(1); e.eventName = \"Clicked\"; e.reason = \"22\"; out.report(e.eventName, e.reason, e.from);\n"
     "e.from = e;\n",
     {"\"Clicked\" 22 null",
      "! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Compatible::V51::System::Event, from)"}},
    {"an added property is read-only unless told, and a second one replaces it",
     "var e = new JEX::Compatible::V51::System::Event(1); e._addProperty(\"x\", 1); out.report(e.x);\n"
     "try { e.x = 5; } catch (err) { out.report(err.message); }\n"
     "e._addProperty(\"x\", 2, true); e.x = 3; out.report(e.x);\n",
     {"1", "\"PropertyAccess_NonWritableProperty(JEX::Compatible::V51::System::Event, x)\"", "3"}},
    {"the number is the default property", "var e = new JEX::Compatible::V51::System::Event(63); out.report(e + 1);\n", {"64"}},
};
INSTANTIATE_TEST_SUITE_P(Members, CompatEvents, ::testing::ValuesIn(kCases));

objects::compatible::EventObject& eventOf(const Reference::Local<IJEXObject>& object) {
    return dynamic_cast<objects::compatible::EventObject&>(*object);
}

Reference::Local<IJEXObject> made(ActorContext& context, const char16_t* cls, std::vector<Variant>&& args) {
    return context.classManager().get(qn(cls)).instantiation(std::move(args), symbol_t(), symbol_t(), false);
}

// The first issuer stays the source; a clone keeps name, source and number, not the handler.
TEST_F(CompatValueScript, TheFirstSourceStaysAndACloneKeepsItButNotTheHandler) {
    std::vector<Variant> args;
    args.emplace_back(Primitive::Integer(37));
    args.emplace_back(Primitive::String(u"Timer"));
    const Reference::Local<IJEXObject> event = made(context(), u"JEX::Compatible::V51::System::Event", std::move(args));
    const Reference::Local<IJEXObject> first = context().makeRecordObject();
    const Reference::Local<IJEXObject> second = context().makeRecordObject();
    EXPECT_TRUE(eventOf(event).getAllSpecialEventProperty().empty());
    eventOf(event).updateEventFrom(first);
    eventOf(event).updateEventFrom(second);
    eventOf(event).updatePreviousEventHandled(second);
    EXPECT_EQ(eventOf(event).eventFrom().get(), first.get());

    const Reference::Local<IJEXObject> clone = event->clone();
    EXPECT_EQ(eventOf(clone).eventName(), sym(u"Timer"));
    EXPECT_EQ(eventOf(clone).reason(), 37);
    EXPECT_EQ(eventOf(clone).eventFrom().get(), first.get());
    EXPECT_TRUE(eventOf(clone).eventPreviousHandled().empty());
}

class CompatRaisedEvents : public CompatWindowScript {};

// The kinds the system raises come named and numbered; a clone of one stays so.
TEST_F(CompatRaisedEvents, DropAndFocusOperationEventsComeNamedAndNumbered) {
    EXPECT_EQ(run(kExtension4Groups +
                  "var d = new JEX::Compatible::V51::Extension4::DroppedEvent();\n"
                  "var f = new JEX::Compatible::V51::Standard::FocusOperationEvent();\n"
                  "out.report(d.eventName, d.reason, f.eventName, f.reason, d.from);\n"),
              std::vector<std::string>{"\"Dropped\" 50 \"FocusOperation\" 53 null"});
    const Reference::Local<IJEXObject> dropped =
        made(context(), u"JEX::Compatible::V51::Extension4::DroppedEvent", {});
    EXPECT_TRUE(eventOf(dropped).getAllSpecialEventProperty().empty());
    const Reference::Local<IJEXObject> clone = dropped->clone();
    EXPECT_EQ(eventOf(clone).eventName(), sym(u"Dropped"));
    EXPECT_EQ(eventOf(clone).reason(), 50);
}

} // namespace
} // namespace jex::test
