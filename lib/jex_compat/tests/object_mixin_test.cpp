// The previous generation's object members on a class that takes the object mixin: numbered
// events, the event hook that adds an event's number, sending with a result record, the
// one-shot timer, and the member tests and child helpers.

#include "compat_actor_support.h"

#include <jex_compat/objects/object.h>

#include <jexrt/runtime/class.h>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// A node that reports the events it handles, with their number where they carry one.
const std::string kNode =
    "namespace T {\n"
    "  class Node extends JEX::Common::Core::Object mixin JEX::Compatible::V51::System::ObjectBase {\n"
    "    function OnClicked(e) { root.out.report(\"Clicked\", e.reason); return true; }\n"
    "    function OnLoadBreak(e) { root.out.report(\"LoadBreak\", e.reason); }\n"
    "    function OnTouch(e) { root.out.report(\"Touch\", e.reason); }\n"
    "    function OnCustom(e) { root.out.report(\"Custom\", e.reason, e.a, e.b.name); }\n"
    "    function OnTap(e) { root.out.report(\"Tap\", e.reason); }\n"
    "    function OnObjectTimer(e) { root.out.report(\"ObjectTimer\"); }\n"
    "    function size() { return 3; }\n"
    "  }\n"
    "}\n"
    "T::Node node { T::Node inner; }\n";

class CompatObjectMixin : public CompatWindowScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CompatObjectMixin, Reports) {
    EXPECT_EQ(run(kNode + GetParam().source), GetParam().expected);
}

const ScriptCase kEvents[] = {
    {"a number alone takes its first event name", "node.postEvent(22); node.postEvent(18); node.postEvent(21);\n",
     {"\"Clicked\" 22", "\"LoadBreak\" 18", "\"Touch\" 21"}},
    // Outside a handler the host's own postEvent has no event to pass on.
    {"a number without a name passes on the event being handled", "node.postEvent(5000);\n",
     {"! SYS-100:6 Script_NonPostableEvent"}},
    {"a name given with the number", "node.postEvent(22, \"Tap\"); node.postEvent(22, \"\");\n",
     {"\"Tap\" 22", "! SYS-100:6 Script_NonPostableEvent"}},
    {"the hook gives a core event its number, and keeps one it has",
     "node.postEvent(new JEX::Common::Core::Event(\"clicked\"));\n"
     "node.postEvent(new JEX::Common::Core::Event(\"Tap\"));\n",
     {"\"Clicked\" 22", "\"Tap\" null"}},
    {"sending reports whether the event was handled and its answer",
     "var r = node._sendEvent(new JEX::Compatible::V51::System::Event(22, \"Clicked\"));\n"
     "out.report(r.handled.value, r.value.value);\n"
     "var s = node._sendEvent(new JEX::Compatible::V51::System::Event(\"Nobody\"));\n"
     "out.report(s.handled.value, s.value.value);\n",
     {"\"Clicked\" 22", "1 1", "0 0"}},
    {"sending anything but a compatibility event is refused",
     "node._sendEvent(new JEX::Common::Core::Event(\"Clicked\"));\n",
     {"! SYS-23:5 MethodAccess_InvalidArgs(T::Node, _sendEvent)"}},
};
INSTANTIATE_TEST_SUITE_P(Events, CompatObjectMixin, ::testing::ValuesIn(kEvents));

const ScriptCase kMembers[] = {
    {"the short class name as a native string",
     "var r = new JEX::Compatible::V51::System::Record(); out.report(r.className, node.className);\n",
     {"Record Node"}},
    {"member tests and object test",
     "out.report(node.hasProperty(node, \"name\"), node.hasMethod(node, \"SIZE\"), node.hasMethod(null, \"size\"));\n"
     "out.report(node.isObject(0), node.isObject(\"\"), node.isObject(null), node.isObject(node));\n",
     {"true true false", "false false false true"}},
    {"a method is found as a reference where no child has the name",
     "out.report(node.findObject(\"inner\").name, node.findObject(\"size\")(), node.findChild(\"size\"));\n"
     "out.report(node.inner.findObject(\"size\", 3)(), node.inner.findObject(\"size\", 1));\n",
     {"\"inner\" 3 null", "3 null"}},
    {"the named children as an Array, each under its name, unnamed ones and values left out",
     "node.append(new JEX::Common::Core::Object()); node.append(new JEX::Common::Core::Object(), \"second\");\n"
     "var a = node.getChildObjects(); var keys = [];\n"
     "for (var k in a) keys.push(k);\n"
     "out.report(a.className, a.length, keys.join(), a[\"inner\"] ==& node.inner, a[\"second\"] ==& node.second);\n"
     "out.report(node.inner.getChildObjects().length, a.getChildObjects().length);\n",
     {"Array 2 \"inner,second\" true true", "0 0"}},
    {"on the compatibility classes too",
     "JEX::Compatible::V51::System::Record r { JEX::Compatible::V51::System::Number n; JEX::Common::Core::Object o; }\n"
     "var a = r.getChildObjects(); out.report(a.length, a[\"n\"] ==& r.n, a[\"o\"] ==& r.o);\n"
     "out.report(new JEX::Compatible::V51::System::Exception(\"RTM\", 13, \"x\").getChildObjects().length);\n",
     {"2 true true", "0"}},
};
INSTANTIATE_TEST_SUITE_P(Members, CompatObjectMixin, ::testing::ValuesIn(kMembers));

TEST_F(CompatWindowScript, AnEventsChildrenBecomeItsPropertiesAndLeaveIt) {
    ASSERT_EQ(run(kNode), std::vector<std::string>{});
    std::vector<Variant> made;
    made.emplace_back(Primitive::Integer(7));
    made.emplace_back(Primitive::String(u"Custom"));
    const Reference::Local<IJEXObject> event = context().classManager()
                                                   .get(qn(u"JEX::Compatible::V51::System::Event"))
                                                   .instantiation(std::move(made), symbol_t(), symbol_t(), false);
    event->appendChild(context().makeNumberObject(5), sym(u"a"), Handle::Id());
    event->appendChild(context().classManager().get(qn(u"JEX::Common::Core::Object")).instantiation({}, symbol_t(),
                                                                                                   symbol_t(), false),
                       sym(u"b"), Handle::Id());
    std::vector<Variant> posted;
    posted.emplace_back(event);
    context().rootObject()->getChild(sym(u"node"))->method(sym(u"postEvent"), -1).invoke(std::move(posted), false);
    EXPECT_EQ(lines, std::vector<std::string>{"\"Custom\" 7 5 \"b\""});
    EXPECT_EQ(event->getChildrenCount(IJEXObject::EnumChildrenMode::None), 0u);
}

// The mixin part's one-shot timer behind "_setTimer".
const QTimer& timerOf(ActorContext& context) {
    Reference::Local<IJEXObject> node = context.rootObject()->getChild(sym(u"node"));
    auto& part = dynamic_cast<objects::compatible::Object&>(
        Class::getMixinObjectFromSpec(*node, objects::compatible::Object::spec()));
    EXPECT_NE(part.timer(), nullptr);
    return *part.timer();
}

TEST_F(CompatWindowScript, ASecondTimerReplacesTheFirstAndOneEventArrives) {
    ASSERT_EQ(run(kNode + "node._setTimer(0.5);\n"), std::vector<std::string>{});
    const QTimer& timer = timerOf(context());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(timer.interval(), 500);
    run("node._setTimer(2); node._setTimer(0.0015);\n");
    EXPECT_EQ(timer.interval(), 1);
    lines.clear();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !lines.empty(); }, 5000));
    EXPECT_EQ(lines, std::vector<std::string>{"\"ObjectTimer\""});
    EXPECT_FALSE(timer.isActive());
    run("node._setTimer(-1);\n");
    EXPECT_FALSE(timer.isActive());
}

} // namespace
} // namespace jex::test
